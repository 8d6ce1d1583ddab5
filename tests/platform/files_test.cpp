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
    ASSERT_EQ(bytes.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(AsText(*bytes), c.bytes);
    }
  }
}

TEST(Files, WriteFileAtomicallyReplacesTheFileAndLeavesNothingElse) {
  TempFolder folder;
  folder.Write("target", "old contents");
  const std::string text = "new";
  WriteFileAtomically(folder.File("target"), text.data(), text.size());
  EXPECT_EQ(folder.Read("target"), "new");
  WriteFileAtomically(folder.File("fresh"), text.data(), 0);
  EXPECT_EQ(folder.Read("fresh"), "");
  auto names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fresh", "target"}));
}

TEST(Files, FailedAtomicWriteRaisesAndKeepsTheOldEntry) {
  TempFolder folder;
  ASSERT_EQ(::mkdir(folder.File("busy").c_str(), 0755), 0);
  folder.Write("busy/inside", "kept");
  const std::string text = "new";
  EXPECT_THROW(WriteFileAtomically(folder.File("busy"), text.data(), text.size()), EFCreateError);
  EXPECT_EQ(folder.Read("busy/inside"), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"busy"});
  try {
    WriteFileAtomically(folder.File("no/such/place"), text.data(), text.size());
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find(folder.File("no/such/place")), std::string::npos) << e.what();
  }
}

TEST(Files, CreateFileAtomicallyNeverReplaces) {
  TempFolder folder;
  const std::string first = "first", second = "second";
  EXPECT_TRUE(CreateFileAtomically(folder.File("one"), first.data(), first.size()));
  EXPECT_EQ(folder.Read("one"), "first");
  EXPECT_FALSE(CreateFileAtomically(folder.File("one"), second.data(), second.size()));
  EXPECT_EQ(folder.Read("one"), "first");
  // A dangling link still takes the name.
  ASSERT_EQ(::symlink(folder.File("nowhere").c_str(), folder.File("dangling").c_str()), 0);
  EXPECT_FALSE(CreateFileAtomically(folder.File("dangling"), second.data(), second.size()));
  auto names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "one"}));
  EXPECT_THROW(CreateFileAtomically(folder.File("no/such/place"), first.data(), first.size()), EFCreateError);
}

}  // namespace
}  // namespace kx
