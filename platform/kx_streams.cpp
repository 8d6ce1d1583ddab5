/*
 * Moves bytes between memory, files and other streams through one small set of primitives: Read,
 * Write and Seek. ReadBuffer, WriteBuffer, GetSize and CopyFrom are built on those, so a concrete
 * stream may transfer less than was asked and callers still get all-or-exception behaviour. The
 * memory stream keeps its bytes in a vector with a separate position, while the file stream leaves
 * the position to the descriptor. Loading and saving a memory stream by file name opens a
 * temporary file stream and goes through the same stream-to-stream path.
 */
#include "kx_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "kx_exceptions.h"

namespace kx {

// Measured by seeking to the end, so the old position is saved first and restored afterwards.
std::int64_t TStream::GetSize() {
  const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, std::size_t Count) {
  auto* p = static_cast<std::uint8_t*>(Buffer);
  std::size_t done = 0;
  while (done < Count) {
    const std::size_t n = Read(p + done, Count - done);
    // Zero bytes means no progress is possible, so it ends the loop with an exception; a short but
    // non-zero read just continues. A Count of 0 never gets here.
    if (n == 0) throw EReadError("Stream read error");
    done += n;
  }
}

void TStream::WriteBuffer(const void* Buffer, std::size_t Count) {
  const auto* p = static_cast<const std::uint8_t*>(Buffer);
  std::size_t done = 0;
  while (done < Count) {
    const std::size_t n = Write(p + done, Count - done);
    if (n == 0) throw EWriteError("Stream write error");
    done += n;
  }
}

// A Count of 0 means the whole source from its start, whatever its position; any other Count
// copies from the current position. The result is the number of bytes copied.
std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  // The buffer is capped at 64 KB: 150000 bytes go as 65536, 65536 and 18928.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(Count, 65536)));
  std::int64_t left = Count;
  while (left > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
    Source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= static_cast<std::int64_t>(n);
  }
  return Count;
}

// ---- TMemoryStream

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  // Seek may leave the position past the end; this test also keeps the unsigned subtraction below
  // from wrapping.
  if (pos_ >= data_.size()) return 0;
  const std::size_t n = std::min(Count, data_.size() - pos_);
  std::memcpy(Buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  // Returning early keeps an empty write from growing the data when the position lies past the
  // end.
  if (Count == 0) return 0;
  // Any gap is filled with zeros: with 4 bytes held and the position at 10, writing 2 gives 12
  // bytes, of which 4 to 9 are zero.
  if (pos_ + Count > data_.size()) data_.resize(pos_ + Count);
  std::memcpy(data_.data() + pos_, Buffer, Count);
  pos_ += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  switch (Origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = static_cast<std::int64_t>(pos_); break;
    case TSeekOrigin::soEnd: base = static_cast<std::int64_t>(data_.size()); break;
  }
  std::int64_t target = base + Offset;
  // A target before the start is clamped to 0, but one past the end is kept.
  if (target < 0) target = 0;
  pos_ = static_cast<std::size_t>(target);
  return target;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  data_.resize(static_cast<std::size_t>(NewSize));
  // Shrinking pulls the position back to the new end; growing adds zero bytes and leaves it alone.
  pos_ = std::min(pos_, data_.size());
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
  Source.SetPosition(0);
  const std::int64_t size = Source.GetSize();
  // Read into a separate vector first, so a failed read leaves the current contents and position
  // untouched.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  if (!bytes.empty()) Source.ReadBuffer(bytes.data(), bytes.size());
  data_ = std::move(bytes);
  pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, TFileMode::fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& Dest) const {
  // Writes everything from the first byte, ignoring and not moving this stream's own position.
  if (!data_.empty()) Dest.WriteBuffer(data_.data(), data_.size());
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, TFileMode::fmCreate);
  SaveToStream(file);
}

// ---- TStringStream

TStringStream::TStringStream(std::string_view Text) {
  WriteBuffer(Text.data(), Text.size());
  // Rewinds after the write so that the first read starts at the text's beginning.
  SetPosition(0);
}

std::string TStringStream::DataString() const {
  return std::string(reinterpret_cast<const char*>(Memory()), Bytes().size());
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : fileName_(FileName) {
  int flags = O_CLOEXEC;
  switch (Mode) {
    case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
    case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  fd_ = ::open(FileName.c_str(), flags, 0644);
  struct stat st {};
  // Opening a directory read-only succeeds on POSIX systems, so it is rejected here.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
    // Set after close, which may itself change errno, because the message below is built from it.
    errno = EISDIR;
  }
  if (fd_ < 0) {
    const std::string reason = std::strerror(errno);
    if (Mode == TFileMode::fmCreate)
      throw EFCreateError("Unable to create file \"" + FileName + "\": " + reason);
    throw EFOpenError("Unable to open file \"" + FileName + "\": " + reason);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
  for (;;) {
    const ssize_t n = ::read(fd_, Buffer, Count);
    if (n >= 0) return static_cast<std::size_t>(n);
    // A call interrupted by a signal is retried; other errors return 0, which ReadBuffer turns
    // into EReadError.
    if (errno != EINTR) return 0;
  }
}

std::size_t TFileStream::Write(const void* Buffer, std::size_t Count) {
  for (;;) {
    const ssize_t n = ::write(fd_, Buffer, Count);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  int whence = SEEK_SET;
  if (Origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (Origin == TSeekOrigin::soEnd) whence = SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(Offset), whence);
  if (r < 0) throw EStreamError("Seek failed on \"" + fileName_ + "\"");
  return r;
}

void TFileStream::SetSize(std::int64_t NewSize) {
  // ftruncate does not move the file offset, so unlike the memory stream the position can end up
  // past the new end.
  if (::ftruncate(fd_, static_cast<off_t>(NewSize)) != 0)
    throw EWriteError("Unable to resize \"" + fileName_ + "\"");
}

}  // namespace kx
