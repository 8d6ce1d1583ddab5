// Program paths and the picture-file rules of the open dialog and of drops.
#include "picture_files.h"

#include <glib.h>

#include <algorithm>

#include "kx_files.h"
#include "kx_filter.h"
#include "kx_glib_memory.h"

namespace vellumark {

// Derives the program's paths from the folder of the running executable and decides which dropped
// files count as pictures. The style folder, start-up picture and manual hang off that folder,
// while the user's own styles live under the user data directory. The codec masks feed both the
// dialog filter and the drop check.
std::string ExecutableDir() {
  const kx::TGString self(g_file_read_link("/proc/self/exe", nullptr));
  // If the link cannot be read, paths become relative to the working directory.
  if (!self.get()) return ".";
  return kx::TGString(g_path_get_dirname(self.get())).str();
}

std::string StyleFolderOf(const std::string& ExeDir) { return ExeDir + "/styles/"; }

std::string StartupPictureOf(const std::string& ExeDir) { return StyleFolderOf(ExeDir) + "default.jpg"; }

std::string CustomStyleFolder() {
  return kx::TGString(g_build_filename(g_get_user_data_dir(), "vellumark", "styles", nullptr)).str() + "/";
}

std::string ManualOf(const std::string& ExeDir) { return ExeDir + "/manual.md"; }

std::string CodecMasks() {
  // Without a registered filter class the mask list is empty, and AcceptsPictureDrop then refuses
  // every file.
  if (!kx::CurrentFilterClass || !kx::CurrentFilterClass->Create) return {};
  auto filter = kx::CurrentFilterClass->Create();
  return filter ? filter->GetFileTypes() : std::string();
}

std::string PictureFilter(const std::string& CodecMasks) { return "All Images|" + CodecMasks; }

bool AcceptsPictureDrop(const std::vector<std::string>& Files, const std::string& CodecMasks) {
  if (Files.empty()) return false;
  // Only the first file decides; the others are not looked at.
  const std::string& first = Files.front();
  if (!kx::IsRegularFile(first)) return false;
  const auto slash = first.find_last_of('/');
  const auto dot = first.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/pic" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = first.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Whole masks only: ".jp" must not match "*.jpg".
  std::size_t start = 0;
  while (start <= CodecMasks.size()) {
    std::size_t end = CodecMasks.find(';', start);
    if (end == std::string::npos) end = CodecMasks.size();
    const std::string mask = CodecMasks.substr(start, end - start);
    // Only the file's extension was lowercased, so masks must be lower case to match.
    if (mask.size() > 1 && mask[0] == '*' && mask.substr(1) == ext) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace vellumark
