#pragma once
// Test helper: a fresh folder under the system's temporary folder, removed with its contents.
#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::test {

class TempFolder {
public:
  TempFolder() {
    gchar* path = g_dir_make_tmp("kx-test-XXXXXX", nullptr);
    if (!path) throw std::runtime_error("cannot make a temporary folder");
    path_ = path;
    g_free(path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { RemoveTree(path_); }

  const std::string& Path() const { return path_; }
  std::string File(const std::string& Name) const { return path_ + "/" + Name; }

  void Write(const std::string& Name, const std::string& Bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // at once. An existing file is replaced.
    std::ofstream(File(Name), std::ios::binary) << Bytes;
  }
  std::string Read(const std::string& Name) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(File(Name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the folder, in no particular order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (GDir* dir = g_dir_open(path_.c_str(), 0, nullptr)) {
      while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
      g_dir_close(dir);
    }
    return names;
  }

  // Removes a file, or a folder with everything in it (a link is removed, not followed).
  static void RemoveTree(const std::string& Path) {
    if (g_file_test(Path.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(Path.c_str(), G_FILE_TEST_IS_SYMLINK)) {
      if (GDir* dir = g_dir_open(Path.c_str(), 0, nullptr)) {
        while (const gchar* name = g_dir_read_name(dir)) RemoveTree(Path + "/" + name);
        g_dir_close(dir);
      }
      g_rmdir(Path.c_str());
    } else {
      g_unlink(Path.c_str());
    }
  }

private:
  std::string path_;
};

}  // namespace kx::test
