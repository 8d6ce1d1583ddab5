#include "kx_files.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kx_exceptions.h"

namespace kx {

namespace {

class FileDescriptor {
public:
  explicit FileDescriptor(int Fd) : fd_(Fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int Get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

private:
  int fd_;
};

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

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& FileName, std::size_t MaxBytes) {
  // Anything but a regular file is refused before it is opened (opening a device can act on
  // it); the check is repeated on the descriptor, opened without blocking, in case the entry
  // was swapped in between.
  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileDescriptor fd(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) return std::nullopt;
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > MaxBytes) return std::nullopt;

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      // The file may have grown since fstat; read on, still within the limit.
      if (bytes.size() >= MaxBytes) {
        std::uint8_t probe;
        const ssize_t n = ::read(fd.Get(), &probe, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 0) return std::nullopt;
        break;
      }
      bytes.resize(std::min(MaxBytes, bytes.size() + 65536));
    }
    const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void WriteFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count) {
  GError* error = nullptr;
  if (!g_file_set_contents_full(FileName.c_str(), static_cast<const gchar*>(Bytes), static_cast<gssize>(Count),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0666, &error)) {
    const std::string reason = error ? error->message : "write failed";
    g_clear_error(&error);
    RaiseCreateError(FileName, reason);
  }
}

bool CreateFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count) {
  // The bytes go to a temporary file beside the target, which is then hard-linked to the
  // target's name: the link fails when the name exists, so nothing is ever replaced and the
  // target never exists half-written.
  std::string temporary = FileName + ".XXXXXX";
  FileDescriptor fd(g_mkstemp_full(temporary.data(), O_RDWR | O_CLOEXEC, 0666));
  if (fd.Get() < 0) RaiseCreateError(FileName, std::strerror(errno));
  struct TemporaryRemover {
    const std::string& path;
    ~TemporaryRemover() { ::unlink(path.c_str()); }
  } remover{temporary};

  if (!WriteAll(fd.Get(), Bytes, Count) || ::fsync(fd.Get()) != 0) {
    const std::string reason = std::strerror(errno);
    RaiseCreateError(FileName, reason);
  }
  if (!fd.Close()) RaiseCreateError(FileName, std::strerror(errno));
  if (::link(temporary.c_str(), FileName.c_str()) != 0) {
    if (errno == EEXIST) return false;
    RaiseCreateError(FileName, std::strerror(errno));
  }
  return true;
}

}  // namespace kx
