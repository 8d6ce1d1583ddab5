#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frm_main.h"
#include "kx_application.h"
#include "kx_dialog_hook.h"
#include "kx_selection_drag.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"
#include "startup.h"

namespace {

using vellumark::TIconSize;

// The first pixel where two bitmaps differ by more than Tolerance in a channel, or "".
std::string Difference(kx::TkxBitmap& Got, kx::TkxBitmap& Expected, int Tolerance) {
  if (Got.Width() != Expected.Width() || Got.Height() != Expected.Height())
    return "size " + std::to_string(Got.Width()) + "x" + std::to_string(Got.Height());
  for (int y = 0; y < Got.Height(); ++y)
    for (int x = 0; x < Got.Width(); ++x) {
      const kx::TkxColor a = Got.Scanline(y)[x], b = Expected.Scanline(y)[x];
      for (int s = 0; s < 32; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > Tolerance)
          return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

// The real main window with the shipped styles: a picture through the open dialog, the selection
// moved, a style picked, then saved in each format and read back by the checkers and the codec.
TEST(EndToEnd, SavedIconsEqualThePreview) {
  vellumark::RunStartupRegistrations();
  kx::Application().Initialize();
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  const char* data = std::getenv("KX_TEST_DATA");
  ASSERT_NE(data, nullptr);
  form->LoadStyleList(std::string(data) + "/../../styles/");
  ASSERT_GE(form->StyleCount(), 2);

  // A picture with a gradient, so that the region chosen shows.
  kx::TkxBitmap picture;
  picture.SetSize(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) picture.Scanline(y)[x] = 0xFF000000u | (std::uint32_t(x * 255 / 639) << 16) | std::uint32_t(y * 255 / 479);
  ASSERT_TRUE(picture.SaveToFile(dir.File("picture.png")));
  hook.AnswerFile(dir.File("picture.png"));
  form->btnLoadClick(nullptr);
  ASSERT_TRUE(form->layoutControls->Enabled());

  kx::TkxBitmap& p256 = *form->Preview(TIconSize::Size256)->Bitmap();
  kx::TkxBitmap before;
  before.Assign(p256);
  kx::test::DragSelectionBy(*form->selectionSource, -100, -80);
  form->listStyle->SetItemIndex(1);
  form->listStyleChange(form->listStyle);
  ASSERT_EQ(p256.Width(), 256);
  EXPECT_NE(Difference(p256, before, 0), "") << "the preview did not change";

  auto save = [&](int format, const std::string& name) {
    form->popupFormat->SetItemIndex(format);
    hook.AnswerFile(dir.File(name));
    form->btnSaveClick(nullptr);
  };
  save(2, "icon.png");
  save(1, "icon.ico");
  save(0, "icon.icns");
  EXPECT_TRUE(hook.Messages().empty());

  kx::TkxBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.File("icon.png")));
  EXPECT_EQ(Difference(back, p256, 0), "") << "png";

  ASSERT_TRUE(kx::test::HaveTool("icotool", "icoutils"));
  const std::string icoOut = dir.File("ico");
  std::filesystem::create_directory(icoOut);
  const auto ico = kx::test::RunTool({"icotool", "-x", "-w", "256", "-o", icoOut, dir.File("icon.ico")});
  ASSERT_EQ(ico.ExitStatus, 0) << ico.Err;
  std::string extracted;
  for (const auto& e : std::filesystem::directory_iterator(icoOut)) extracted = e.path().string();
  ASSERT_TRUE(back.LoadFromFile(extracted)) << extracted;
  EXPECT_EQ(Difference(back, p256, 0), "") << "ico";

  ASSERT_TRUE(kx::test::HaveTool("icns2png", "icnsutils"));
  const std::string icnsOut = dir.File("icns");
  std::filesystem::create_directory(icnsOut);
  const auto icns = kx::test::RunTool({"icns2png", "-x", "-o", icnsOut, dir.File("icon.icns")});
  ASSERT_EQ(icns.ExitStatus, 0) << icns.Out << icns.Err;
  extracted.clear();
  for (const auto& e : std::filesystem::directory_iterator(icnsOut))
    if (e.path().filename().string().find("256x256") != std::string::npos) extracted = e.path().string();
  ASSERT_TRUE(back.LoadFromFile(extracted)) << icns.Out;
  // The JPEG 2000 element is lossless; straight colour read back premultiplied may round by one.
  EXPECT_EQ(Difference(back, p256, 1), "") << "icns";
}

}  // namespace
