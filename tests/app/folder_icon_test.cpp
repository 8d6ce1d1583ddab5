#include <gtest/gtest.h>
#include <glib.h>

#include <cstdlib>
#include <string>

#include "folder_icon.h"
#include "kx_canvas_cairo.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"

namespace {

// GIO keeps folder metadata through the gvfs metadata service on the session bus. Without a bus
// the test runs itself again under a private one (dbus-run-session), with its own metadata store.
bool HaveSessionBus() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

void RunUnderPrivateBus(const std::string& Filter) {
  ASSERT_TRUE(kx::test::HaveTool("dbus-run-session", "dbus"));
  kx::test::TempFolder data;
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  ASSERT_NE(self, nullptr);
  const std::string program = self;
  g_free(self);
  const auto r = kx::test::RunTool({"env", "XDG_DATA_HOME=" + data.Path(), "dbus-run-session", "--", program,
                                    "--gtest_filter=" + Filter});
  ASSERT_TRUE(r.Started) << r.Err;
  EXPECT_EQ(r.ExitStatus, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("[  PASSED  ] 1 test."), std::string::npos) << r.Out;
}

void MakeRedSquare(kx::TkxBitmap& B) {
  B.SetSize(256, 256);
  B.Clear(0xFFCC2020);
}

TEST(FolderIcon, PictureSavedAndMetadataPointsAtIt) {
  if (!HaveSessionBus()) return RunUnderPrivateBus("FolderIcon.PictureSavedAndMetadataPointsAtIt");
  kx::InitializeCanvasCairo();
  kx::test::TempFolder folder;
  kx::TkxBitmap picture;
  MakeRedSquare(picture);
  const auto out = vellumark::SetFolderIcon(folder.Path(), picture);
  ASSERT_EQ(out.Result, vellumark::TFolderIconResult::Set) << out.Message;
  EXPECT_EQ(out.PictureFile, folder.File(vellumark::FolderIconFileName));

  // The saved picture reads back as the preview.
  kx::TkxBitmap back;
  ASSERT_TRUE(back.LoadFromFile(out.PictureFile));
  ASSERT_EQ(back.Width(), 256);
  EXPECT_EQ(back.Scanline(128)[128], 0xFFCC2020u);

  // What a file manager reads: the attribute, as gio shows it.
  gchar* uri = g_filename_to_uri(out.PictureFile.c_str(), nullptr, nullptr);
  const std::string expected = uri;
  g_free(uri);
  EXPECT_EQ(vellumark::FolderCustomIcon(folder.Path()), expected);
  ASSERT_TRUE(kx::test::HaveTool("gio", "libglib2.0-bin"));
  const auto info = kx::test::RunTool({"gio", "info", "-a", "metadata::custom-icon", folder.Path()});
  EXPECT_NE(info.Out.find("metadata::custom-icon: " + expected), std::string::npos) << info.Out << info.Err;

  // Setting it again replaces the picture and keeps the attribute.
  picture.Clear(0xFF2020CC);
  ASSERT_EQ(vellumark::SetFolderIcon(folder.Path(), picture).Result, vellumark::TFolderIconResult::Set);
  ASSERT_TRUE(back.LoadFromFile(out.PictureFile));
  EXPECT_EQ(back.Scanline(0)[0], 0xFF2020CCu);
}

TEST(FolderIcon, RefusesWhatIsNotAFolder) {
  kx::InitializeCanvasCairo();
  kx::test::TempFolder folder;
  folder.Write("plain.txt", "x");
  kx::TkxBitmap picture;
  MakeRedSquare(picture);
  for (const std::string& path : {folder.File("plain.txt"), folder.File("missing"), std::string()}) {
    const auto out = vellumark::SetFolderIcon(path, picture);
    EXPECT_EQ(out.Result, vellumark::TFolderIconResult::NotAFolder) << path;
    EXPECT_FALSE(out.Message.empty());
  }
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST(FolderIcon, UnwritableFolderChangesNothing) {
  kx::InitializeCanvasCairo();
  // A folder that nobody may write in, not even the superuser.
  kx::TkxBitmap picture;
  MakeRedSquare(picture);
  const auto out = vellumark::SetFolderIcon("/proc", picture);
  EXPECT_EQ(out.Result, vellumark::TFolderIconResult::NotSaved);
  // The message carries the system's reason after the file's name.
  EXPECT_EQ(out.Message.rfind("Cannot write \"/proc/.folder-icon.png\" (Unable to create file", 0), 0u) << out.Message;
  EXPECT_TRUE(out.PictureFile.empty());
  EXPECT_FALSE(g_file_test("/proc/.folder-icon.png", G_FILE_TEST_EXISTS));
}

}  // namespace
