// The local files named by a dropped "text/uri-list".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_file_drop.h"

namespace kx {
namespace {

// Percent escapes stand for UTF-8 bytes, so "%C3%A9" becomes the single character U+00E9. An entry
// that gives no local file is skipped and the ones after it still count.
TEST(FileDropTest, UriListsGiveTheirLocalFilesInOrder) {
  struct Case {
    const char* name;
    const char* list;
    std::vector<std::u16string> files;
  };
  const Case cases[] = {
      {"one file", "file:///tmp/a.png\r\n", {u"/tmp/a.png"}},
      {"two files, no final line end", "file:///tmp/a.png\r\nfile:///home/u/b.jpg", {u"/tmp/a.png", u"/home/u/b.jpg"}},
      {"escapes are decoded", "file:///tmp/my%20picture%C3%A9.png\r\n", {u"/tmp/my picture\u00e9.png"}},
      {"comments and blank lines skipped", "# from a file manager\r\n\r\nfile:///x.png\r\n", {u"/x.png"}},
      {"remote and malformed entries skipped", "http://example.org/a.png\r\nnot a uri\r\nfile:///ok.png\r\n", {u"/ok.png"}},
      {"another host is not a local file", "file://otherhost/tmp/a.png\r\n", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesFromUriList(c.list), c.files) << c.name;
}

}  // namespace
}  // namespace kx
