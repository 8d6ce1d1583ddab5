#pragma once
// Whole-file reading and writing: regular files only when reading, all-or-nothing when writing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

// A regular file opened for reading. The path is opened without blocking (a pipe or a device
// neither stalls nor acts) and the open descriptor is checked, so what was checked is what is
// read. Closed by the destructor.
class TRegularFile {
public:
  // Opens FileName; Reason tells why when it is not open (IsOpen false).
  explicit TRegularFile(const std::string& FileName);
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;
  ~TRegularFile();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Reason() const { return reason_; }
  int Descriptor() const { return fd_; }
  // The size when it was opened.
  std::uint64_t Size() const { return size_; }
  // A name that opens this same file again ("/proc/self/fd/N"), or the path it was opened by
  // when the system has no such names.
  std::string ReopenName() const;
  // Up to MaxBytes bytes from the start; nothing when reading fails.
  std::optional<std::vector<std::uint8_t>> ReadPrefix(std::size_t MaxBytes) const { return ReadRange(0, MaxBytes); }
  // Up to Count bytes from Offset (fewer at the end of the file); nothing when reading fails.
  std::optional<std::vector<std::uint8_t>> ReadRange(std::uint64_t Offset, std::size_t Count) const;

private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
  std::string reason_;
};

// What a path names, following symbolic links: a regular file, a folder, or anything at all.
bool IsRegularFile(const std::string& FileName);
bool IsFolder(const std::string& Path);
bool PathExists(const std::string& Path);

// The bytes of a regular file of at most MaxBytes bytes; nothing when the path names anything
// else (a folder, a device, a pipe), cannot be opened or read, or is larger.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& FileName, std::size_t MaxBytes);

// Replaces FileName with the bytes, keeping the permission bits of the file it replaces. The bytes
// go to an unnamed temporary file in the same folder where the file system offers one (so a save
// cut short leaves nothing behind), else to a named one, are flushed, and the file is renamed over
// the target. Raises EFCreateError naming the file and the system's reason on failure, leaving
// the old file as it was.
void WriteFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count);

// Creates FileName holding the bytes, all or nothing, never replacing an existing entry.
// Returns false when the name is taken; raises EFCreateError naming the file on other failures.
bool CreateFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count);

}  // namespace kx
