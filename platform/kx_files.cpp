#include "kx_files.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "kx_exceptions.h"

namespace kx {

namespace {

[[noreturn]] void RaiseCreateError(const std::string& FileName, const std::string& Reason) {
  throw EFCreateError("Unable to create file \"" + FileName + "\": " + Reason);
}

bool WriteAll(int Fd, const void* Bytes, std::size_t Count) {
  const auto* p = static_cast<const std::uint8_t*>(Bytes);
  while (Count > 0) {
    const ssize_t n = ::write(Fd, p, Count);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    p += n;
    Count -= static_cast<std::size_t>(n);
  }
  return true;
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& FileName) {
  gchar* dir = g_path_get_dirname(FileName.c_str());
  std::string out = dir;
  g_free(dir);
  return out;
}

std::string DescriptorName(int Fd) { return "/proc/self/fd/" + std::to_string(Fd); }

bool DescriptorNamesWork() { return ::access("/proc/self/fd", X_OK) == 0; }

// A file being written beside its target, visible under the target's name only once complete.
// Where the file system allows, it has no name at all until then (O_TMPFILE), so a write cut
// short leaves nothing; else it is a named temporary that the destructor removes.
class TPendingFile {
public:
  explicit TPendingFile(const std::string& Target) : target_(Target) {
#ifdef O_TMPFILE
    if (DescriptorNamesWork()) {
      const int fd = ::open(FolderOf(Target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fd_ = fd;
        return;
      }
      // Other errors (a missing or read-only folder) would recur below and are reported there.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) RaiseCreateError(Target, std::strerror(errno));
    }
#endif
    named_ = Target + ".XXXXXX";
    fd_ = g_mkstemp_full(named_.data(), O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      named_.clear();
      RaiseCreateError(Target, std::strerror(errno));
    }
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;
  ~TPendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlink(named_.c_str());
  }

  // Writes, applies Mode when given, flushes to disk.
  void Fill(const void* Bytes, std::size_t Count, std::optional<mode_t> Mode) {
    if (!WriteAll(fd_, Bytes, Count) || (Mode && ::fchmod(fd_, *Mode) != 0) || ::fsync(fd_) != 0)
      RaiseCreateError(target_, std::strerror(errno));
  }

  // Gives the complete file the name Name, which must not exist; false with errno set when it
  // cannot (EEXIST: the name is taken).
  bool LinkAs(const std::string& Name) {
    if (!named_.empty()) return ::link(named_.c_str(), Name.c_str()) == 0;
    return ::linkat(AT_FDCWD, DescriptorName(fd_).c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  // Puts the complete file in place of the target, replacing what stands there.
  void ReplaceTarget() {
    std::string visible = named_;
    if (visible.empty()) {
      // An unnamed file cannot be renamed: it gets a temporary name for the instant of the rename.
      for (int attempt = 0;; ++attempt) {
        visible = target_ + "." + std::to_string(g_random_int()) + ".tmp";
        if (LinkAs(visible)) break;
        if (errno != EEXIST || attempt > 100) RaiseCreateError(target_, std::strerror(errno));
      }
      named_ = visible;
    }
    if (::rename(visible.c_str(), target_.c_str()) != 0) RaiseCreateError(target_, std::strerror(errno));
    named_.clear();
  }

private:
  std::string target_;
  std::string named_;  // the temporary's name while it has one
  int fd_ = -1;
};

}  // namespace

bool IsRegularFile(const std::string& FileName) {
  struct stat info {};
  return ::stat(FileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0;
}

TRegularFile::TRegularFile(const std::string& FileName) : path_(FileName) {
  // Anything but a regular file is refused before it is opened (opening a device can act on it).
  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0) {
    reason_ = std::strerror(errno);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    reason_ = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return;
  }
  // Opened without blocking so a pipe or a terminal returns at once; the descriptor, not the
  // name, is checked, so a name swapped in between cannot slip past.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  if (::fstat(fd, &info) != 0) {
    reason_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    reason_ = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

TRegularFile::~TRegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string TRegularFile::ReopenName() const {
  return fd_ >= 0 && DescriptorNamesWork() ? DescriptorName(fd_) : path_;
}

std::optional<std::vector<std::uint8_t>> TRegularFile::ReadRange(std::uint64_t Offset, std::size_t Count) const {
  if (fd_ < 0) return std::nullopt;
  const std::uint64_t available = Offset < size_ ? size_ - Offset : 0;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(Count, available)));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(Offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& FileName, std::size_t MaxBytes) {
  const TRegularFile file(FileName);
  if (!file.IsOpen() || file.Size() > MaxBytes) return std::nullopt;
  // What the file held when it was opened; bytes appended since are not read.
  return file.ReadPrefix(static_cast<std::size_t>(file.Size()));
}

void WriteFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count) {
  // A file replaced keeps its permission bits; a new one takes the usual ones under the umask.
  std::optional<mode_t> mode;
  struct stat old {};
  if (::stat(FileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  TPendingFile pending(FileName);
  pending.Fill(Bytes, Count, mode);
  pending.ReplaceTarget();
}

bool CreateFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count) {
  // The complete file is linked to the target's name: the link fails when the name exists, so
  // nothing is ever replaced and the target never exists half-written.
  TPendingFile pending(FileName);
  pending.Fill(Bytes, Count, std::nullopt);
  if (pending.LinkAs(FileName)) return true;
  if (errno == EEXIST) return false;
  RaiseCreateError(FileName, std::strerror(errno));
}

}  // namespace kx
