/*
 * Checks which dropped files count as pictures, using real files in a temporary folder, and how
 * the program's paths and the dialog filter text are built from plain strings.
 */
#include <gtest/gtest.h>

#include "kx_temp_folder.h"
#include "picture_files.h"

namespace {

// No mask here spells "*.Png", so e.Png is accepted only if case is ignored.
const std::string masks = "*.jpg;*.jpeg;*.png;*.bmp;*.JPG;*.PNG";

TEST(PictureFiles, DropsAcceptedByTheFirstFile) {
  kx::test::TempFolder dir;
  for (const char* n : {"a.png", "b.JPG", "c.txt", "d.jp", "noext", "e.Png"}) dir.Write(n, "x");
  // A folder whose name fits "*.png" shows that a matching name alone is not enough.
  g_mkdir(dir.File("folder.png").c_str(), 0700);
  struct Case {
    std::vector<std::string> files;
    bool accepted;
  } cases[] = {
      {{dir.File("a.png")}, true},
      {{dir.File("b.JPG")}, true},      // upper case extension, lower-cased
      {{dir.File("e.Png")}, true},
      {{dir.File("c.txt"), dir.File("a.png")}, false},  // only the first file counts
      {{dir.File("d.jp")}, false},      // a part of a mask is no mask
      {{dir.File("noext")}, false},
      {{dir.File("missing.png")}, false},
      {{dir.File("folder.png")}, false},
      {{}, false},
  };
  // The message tests for an empty list first, because files[0] would be undefined there.
  for (const Case& c : cases)
    EXPECT_EQ(vellumark::AcceptsPictureDrop(c.files, masks), c.accepted) << (c.files.empty() ? "" : c.files[0]);
}

TEST(PictureFiles, PathsBesideTheProgram) {
  const std::string dir = vellumark::ExecutableDir();
  // Needs an executable named test_app in the returned folder, so renaming the test program breaks
  // this.
  EXPECT_TRUE(g_file_test((dir + "/test_app").c_str(), G_FILE_TEST_IS_EXECUTABLE)) << dir;
  EXPECT_EQ(vellumark::StartupPictureOf("/opt/vm"), "/opt/vm/styles/default.jpg");
  EXPECT_EQ(vellumark::StyleFolderOf("/opt/vm"), "/opt/vm/styles/");
  EXPECT_EQ(vellumark::PictureFilter("*.png;*.bmp"), "All Images|*.png;*.bmp");
}

}  // namespace
