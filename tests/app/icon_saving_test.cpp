/*
 * Saves icons into a temporary folder through SaveIconFileReporting and reads them back, PNG with
 * the bitmap loader and the icon containers with the command line tools icotool and icns2png. The
 * fixture paints one bitmap for each size and hands the tests a set of pointers to them. For
 * refused saves a dialog hook records the message, so the tests can check its text and that the
 * folder is as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "icon_saving.h"
#include "kx_canvas_cairo.h"
#include "kx_dialog_hook.h"
#include "kx_icon_pictures.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"

namespace {

using vellumark::TSaveFormat;

class IconSaving : public testing::Test {
protected:
  void SetUp() override {
    kx::InitializeCanvasCairo();
    for (int i = 0; i < 6; ++i) {
      const int n = sizes[i];
      bitmaps[i].SetSize(n, n);
      // 256 is 0x100, so the largest preview is filled with 0xFF000100, a value no other size has;
      // EachFormatReadsBack relies on this to tell which preview was written.
      bitmaps[i].Clear(0xFF000000u | std::uint32_t(n));  // each size carries its size in blue
    }
    previews = {&bitmaps[0], &bitmaps[1], &bitmaps[2], &bitmaps[3], &bitmaps[4], &bitmaps[5]};
  }
  const int sizes[6] = {16, 32, 48, 64, 128, 256};
  kx::TkxBitmap bitmaps[6];
  vellumark::TIconPreviews previews;
  kx::test::TempFolder dir;
};

TEST_F(IconSaving, PngNameAlwaysEndsInPng) {
  struct Case {
    const char* in;
    // The extension is added, not swapped: "a.jpg" becomes "a.jpg.png". Case is ignored and kept,
    // and "png" without a dot does not count as an extension.
    const char* out;
  } cases[] = {{"a.png", "a.png"}, {"a.PNG", "a.PNG"}, {"a", "a.png"}, {"a.jpg", "a.jpg.png"}, {"png", "png.png"}};
  for (const Case& c : cases) EXPECT_EQ(vellumark::WithPngExtension(c.in), c.out);
}

TEST_F(IconSaving, EachFormatReadsBack) {
  // PNG: the 256 preview, as PNG even when the chosen name says otherwise.
  ASSERT_TRUE(vellumark::SaveIconFileReporting(TSaveFormat::PngImage, previews, dir.File("icon.bmp")));
  kx::TkxBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.File("icon.bmp.png")));
  EXPECT_EQ(back.Width(), 256);
  EXPECT_EQ(back.Scanline(3)[3], 0xFF000100u);
  // Byte 0 of a PNG file is the non-text byte 0x89, so the letters are compared from byte 1.
  EXPECT_EQ(dir.Read("icon.bmp.png").substr(1, 3), "PNG");

  ASSERT_TRUE(vellumark::SaveIconFileReporting(TSaveFormat::WindowsIcon, previews, dir.File("icon.ico")));
  ASSERT_TRUE(kx::test::HaveTool("icotool", "icoutils"));
  const auto ico = kx::test::RunTool({"icotool", "-l", dir.File("icon.ico")});
  // The space after the number makes the whole width match, so 16 would not be found in 160.
  for (int n : sizes)
    EXPECT_NE(ico.Out.find("--width=" + std::to_string(n) + " "), std::string::npos) << ico.Out;

  ASSERT_TRUE(vellumark::SaveIconFileReporting(TSaveFormat::MacIcon, previews, dir.File("icon.icns")));
  ASSERT_TRUE(kx::test::HaveTool("icns2png", "icnsutils"));
  const auto icns = kx::test::RunTool({"icns2png", "-l", dir.File("icon.icns")});
  // ic08 is the icns element type for a 256 x 256 picture.
  EXPECT_NE(icns.Out.find("ic08"), std::string::npos) << icns.Out;
}

TEST_F(IconSaving, FailuresAreShownAndLeaveTheOldFile) {
  kx::TDialogTestHook hook;
  dir.Write("kept.ico", "old");
  // Each message gives the system's reason.
  struct Case {
    TSaveFormat format;
    std::string file;
    // For the /proc paths only the quoted name and the colon are expected, which leaves the
    // system's own wording open.
    std::u16string reason;
  } cases[] = {
      {TSaveFormat::WindowsIcon, "/proc/kx-test.ico", u"/proc/kx-test.ico\": "},
      {TSaveFormat::MacIcon, dir.File("no such folder/x.icns"), u"No such file or directory"},
      {TSaveFormat::PngImage, "/proc/kx-test.png", u"/proc/kx-test.png\": "},
      {TSaveFormat::PngImage, dir.File("no such folder/x.png"), u"No such file or directory"},
      {TSaveFormat::FolderIcon, dir.File("kept.ico"), u"not saved to a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Emptied for each case, so that the count of one below covers this save alone.
    hook.Requests.clear();
    EXPECT_FALSE(vellumark::SaveIconFileReporting(c.format, previews, c.file));
    ASSERT_EQ(hook.Requests.size(), 1u);
    const auto& r = hook.Requests[0];
    EXPECT_EQ(r.Kind, kx::TDialogRequestKind::drMessage);
    EXPECT_EQ(r.Type, kx::TMsgDlgType::mtError);
    // rfind from position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(r.Text.rfind(u"The icon was not saved: ", 0), 0u);
    EXPECT_NE(r.Text.find(c.reason), std::u16string::npos) << kx::Utf16ToUtf8(r.Text);
  }
  EXPECT_EQ(dir.Read("kept.ico"), "old");
}

TEST_F(IconSaving, MissingPreviewIsAFailureNotACrash) {
  kx::TDialogTestHook hook;
  previews.P48 = nullptr;
  EXPECT_FALSE(vellumark::SaveIconFileReporting(TSaveFormat::WindowsIcon, previews, dir.File("x.ico")));
  // Not even a partly written x.ico may stay behind.
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
