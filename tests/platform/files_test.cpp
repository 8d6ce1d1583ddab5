/*
 * Exercises file reading and writing against real entries: plain files, folders, pipes, links and
 * a device. Reading either takes a whole file within a size limit or goes through TRegularFile,
 * which holds the opened file or the reason it was refused. Writing has two atomic forms, one that
 * replaces the target and one that returns false when the name is taken, and both raise
 * EFCreateError when the system refuses. Every test makes its own temporary folder, so no test
 * depends on files left by another.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_temp_folder.h"

namespace kx {
namespace {

using test::TempFolder;

std::string AsText(const std::vector<std::uint8_t>& Bytes) { return {Bytes.begin(), Bytes.end()}; }

// The limit is inclusive: the five bytes are read with a limit of 5, while a limit of 4 gives
// nothing at all and not a shortened file. A link is followed and judged by its target.
TEST(Files, ReadRegularFileTakesOnlyRegularFilesWithinTheLimit) {
  TempFolder folder;
  folder.Write("five", "12345");
  folder.Write("empty", "");
  ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink(folder.File("five").c_str(), folder.File("link").c_str()), 0);

  struct Case {
    std::string name;
    std::size_t limit;
    bool read;
    std::string bytes;
  };
  const Case cases[] = {
      {"five", 5, true, "12345"},   {"five", 100, true, "12345"}, {"five", 4, false, ""},
      {"empty", 0, true, ""},       {"link", 5, true, "12345"},   {"folder", 100, false, ""},
      {"pipe", 100, false, ""},     {"missing", 100, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " limit " + std::to_string(c.limit));
    const auto bytes = ReadRegularFile(folder.File(c.name), c.limit);
    // An empty file gives a value with no bytes, and a refused one gives no value, so the two must
    // be told apart here before the bytes are read.
    ASSERT_EQ(bytes.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(AsText(*bytes), c.bytes);
    }
  }
}

TEST(Files, RegularFileOpensOnlyRegularFilesWithoutBlocking) {
  TempFolder folder;
  folder.Write("five", "12345");
  ASSERT_EQ(::mkfifo(folder.File("pipe.png").c_str(), 0644), 0);
  // The link itself is harmless to open, so this checks that the type is taken from what it leads
  // to.
  ASSERT_EQ(::symlink("/dev/zero", folder.File("zero.png").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0755), 0);
  struct Case {
    std::string name;
    bool open;
    std::string reason;
  };
  // A pipe with no writer would block a plain open; a device would be read forever.
  const Case cases[] = {
      {"five", true, ""},
      {"pipe.png", false, "it is not a regular file"},
      {"zero.png", false, "it is not a regular file"},
      {"folder", false, "it is a folder"},
      {"missing", false, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRegularFile file(folder.File(c.name));
    EXPECT_EQ(file.IsOpen(), c.open);
    // For the missing file the reason is the system's own error text; an opened file has an empty
    // reason.
    EXPECT_EQ(file.Reason(), c.reason);
  }
  const TRegularFile file(folder.File("five"));
  EXPECT_EQ(file.Size(), 5u);
  EXPECT_EQ(AsText(*file.ReadPrefix(3)), "123");
  // A prefix always starts at the beginning: after reading "123", the next call gives all of
  // "12345" and not just "45". Asking for more than there is gives what there is.
  EXPECT_EQ(AsText(*file.ReadPrefix(100)), "12345");
  // The name for reopening reaches the file that was checked, even once its path names another.
  ASSERT_EQ(::rename(folder.File("five").c_str(), folder.File("moved").c_str()), 0);
  folder.Write("five", "other");
  EXPECT_EQ(AsText(*ReadRegularFile(file.ReopenName(), 100)), "12345");
}

// The 0444 case matters because replacing an entry needs write permission on its folder, not on
// the old file, so a read-only target is replaced too and stays read-only.
TEST(Files, ReplacedFileKeepsItsPermissionBits) {
  TempFolder folder;
  const std::string text = "new";
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0755)}) {
    SCOPED_TRACE(std::to_string(mode));
    folder.Write("target", "old");
    ASSERT_EQ(::chmod(folder.File("target").c_str(), mode), 0);
    WriteFileAtomically(folder.File("target"), text.data(), text.size());
    struct stat info {};
    ASSERT_EQ(::stat(folder.File("target").c_str(), &info), 0);
    // The mask drops the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(folder.Read("target"), "new");
    // The target is the only name left, so no working file stays behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"target"});
  }
  // A new file takes the umask's bits.
  const mode_t mask = ::umask(022);
  // The umask belongs to the whole process, so it is put back right after this write.
  WriteFileAtomically(folder.File("fresh"), text.data(), text.size());
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(folder.File("fresh").c_str(), &info), 0);
  // The usual 0666 for a new file, less the mask 022, gives 0644.
  EXPECT_EQ(info.st_mode & 07777, mode_t(0644));
}

TEST(Files, WriteIntoAReadOnlyFolderGivesTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder folder;
  ASSERT_EQ(::mkdir(folder.File("locked").c_str(), 0555), 0);
  const std::string text = "new";
  for (bool create : {false, true}) {
    try {
      if (create)
        CreateFileAtomically(folder.File("locked/a"), text.data(), text.size());
      else
        WriteFileAtomically(folder.File("locked/a"), text.data(), text.size());
      // Not a fatal failure, which would leave the test before the folder is made writable again
      // below.
      ADD_FAILURE() << "no error raised";
    } catch (const EFCreateError& e) {
      EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
  }
  ::chmod(folder.File("locked").c_str(), 0755);
}

TEST(Files, WriteFileAtomicallyReplacesTheFileAndLeavesNothingElse) {
  TempFolder folder;
  folder.Write("target", "old contents");
  const std::string text = "new";
  WriteFileAtomically(folder.File("target"), text.data(), text.size());
  EXPECT_EQ(folder.Read("target"), "new");
  // A size of zero is a valid write and makes an empty file.
  WriteFileAtomically(folder.File("fresh"), text.data(), 0);
  EXPECT_EQ(folder.Read("fresh"), "");
  auto names = folder.Names();
  // A folder lists its names in no fixed order, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fresh", "target"}));
}

TEST(Files, FailedAtomicWriteRaisesAndKeepsTheOldEntry) {
  TempFolder folder;
  ASSERT_EQ(::mkdir(folder.File("busy").c_str(), 0755), 0);
  folder.Write("busy/inside", "kept");
  const std::string text = "new";
  // A folder with something in it cannot be replaced by a file, so the write fails at its target,
  // and both the folder and its contents must survive.
  EXPECT_THROW(WriteFileAtomically(folder.File("busy"), text.data(), text.size()), EFCreateError);
  EXPECT_EQ(folder.Read("busy/inside"), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"busy"});
  try {
    WriteFileAtomically(folder.File("no/such/place"), text.data(), text.size());
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    // The message must carry the path that was asked for.
    EXPECT_NE(std::string(e.what()).find(folder.File("no/such/place")), std::string::npos) << e.what();
  }
}

// A taken name is an expected outcome and returns false; only a real failure, such as a missing
// folder, raises.
TEST(Files, CreateFileAtomicallyNeverReplaces) {
  TempFolder folder;
  const std::string first = "first", second = "second";
  EXPECT_TRUE(CreateFileAtomically(folder.File("one"), first.data(), first.size()));
  EXPECT_EQ(folder.Read("one"), "first");
  EXPECT_FALSE(CreateFileAtomically(folder.File("one"), second.data(), second.size()));
  EXPECT_EQ(folder.Read("one"), "first");
  // A dangling link still takes the name.
  ASSERT_EQ(::symlink(folder.File("nowhere").c_str(), folder.File("dangling").c_str()), 0);
  // A check that followed the link would find nothing there and take the name as free.
  EXPECT_FALSE(CreateFileAtomically(folder.File("dangling"), second.data(), second.size()));
  auto names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "one"}));
  EXPECT_THROW(CreateFileAtomically(folder.File("no/such/place"), first.data(), first.size()), EFCreateError);
}

}  // namespace
}  // namespace kx
