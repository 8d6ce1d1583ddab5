#include "kx_style_folder.h"

#include <glib.h>

#include <limits>
#include <memory>

#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_glib_memory.h"
#include "kx_streams.h"
#include "kx_style_file.h"

namespace kx {

namespace {

constexpr const char* CustomPrefix = "custom_";

std::string JoinPath(const std::string& Folder, const std::string& Name) {
  const TGString path(g_build_filename(Folder.c_str(), Name.c_str(), nullptr));
  return path.get();
}

// The entry names in the order the folder gives them ("." and ".." never appear).
std::vector<std::string> FolderNames(const std::string& Folder) {
  std::vector<std::string> names;
  std::unique_ptr<GDir, decltype(&g_dir_close)> dir(g_dir_open(Folder.c_str(), 0, nullptr), g_dir_close);
  if (!dir) return names;
  while (const gchar* name = g_dir_read_name(dir.get())) names.emplace_back(name);
  return names;
}

}  // namespace

std::vector<TkxStyleFileEntry> ScanStyleFolder(const std::string& Folder) {
  const std::vector<std::string> names = FolderNames(Folder);
  std::vector<TkxStyleFileEntry> entries;
  for (const bool custom : {false, true}) {
    for (const std::string& name : names) {
      if (!g_pattern_match_simple("*.sxsp", name.c_str())) continue;
      if (g_str_has_prefix(name.c_str(), CustomPrefix) != custom) continue;
      const std::string path = JoinPath(Folder, name);
      // Only a custom style is ever rewritten, so only its bytes need a checksum.
      std::string checksum;
      if (auto record = LoadStyleRecordFile(path, custom ? &checksum : nullptr))
        entries.push_back({path, std::move(*record), custom, std::move(checksum)});
    }
  }
  return entries;
}

std::string CustomStyleFileName(const std::string& Folder, int N) {
  return JoinPath(Folder, CustomPrefix + std::to_string(N) + ".sxsp");
}

std::string CreateCustomStyleFile(const std::string& Folder, const TkxStyleRecord& Record) {
  TMemoryStream stream;
  WriteStyleRecord(stream, Record);
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    const std::string path = CustomStyleFileName(Folder, n);
    if (PathExists(path)) continue;
    // A name taken since the test (or a dangling link) moves on to the next number.
    if (CreateFileAtomically(path, stream.Memory(), stream.Bytes().size())) return path;
  }
  throw EFCreateError("Unable to create file \"" + CustomStyleFileName(Folder, std::numeric_limits<int>::max()) +
                      "\": no free name");
}

}  // namespace kx
