#pragma once
// The style file format (.sxsp): reading and writing one style record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kx_streams.h"
#include "kx_style_record.h"

namespace kx {

inline constexpr std::string_view StyleFileMagic = "SX_STYLE_FILE_4";
// Larger pictures, and larger files, are refused by the reader and the writer alike.
inline constexpr std::size_t MaxStylePictureBytes = std::size_t{16} << 20;
// A style picture may declare at most this many pixels a side; a larger one makes its file
// malformed.
inline constexpr std::uint32_t MaxStylePictureSide = 4096;
inline constexpr std::size_t MaxStyleFileBytes = std::size_t{64} << 20;

// A 32-bit little-endian length and that many bytes. The reader raises EReadError when the
// length is negative or more than the stream holds.
std::string ReadStr(TStream& Stream);
void WriteStr(TStream& Stream, std::string_view Text);

// Reads a whole style file from the stream's position. Nothing when the magic differs or any
// part of the file is missing, negative or beyond its limits.
std::optional<TkxStyleRecord> ReadStyleRecord(TStream& Stream);

// Writes a complete style file: the same placement in all eight sections, the pictures (all but
// the shadow) only in the seventh. Raises EWriteError for a picture over MaxStylePictureBytes.
void WriteStyleRecord(TStream& Stream, const TkxStyleRecord& Record);

// Reads a style file; nothing when it is not a regular file, cannot be read or is not a style.
// Checksum, when given, receives the checksum of the bytes read (StyleFileChecksum).
std::optional<TkxStyleRecord> LoadStyleRecordFile(const std::string& FileName, std::string* Checksum = nullptr);

// A checksum of a style file's bytes: two reads of the same file give the same text.
std::string StyleFileChecksum(const void* Bytes, std::size_t Count);

// Replaces the file with the record only when it still holds the bytes whose checksum is
// Expected (nobody replaced or removed it since it was read); returns false and writes nothing
// otherwise. Checksum receives the checksum of the new file. Raises as SaveStyleRecordFile.
bool ReplaceUnchangedStyleFile(const std::string& FileName, const std::string& Expected, const TkxStyleRecord& Record,
                               std::string& Checksum);

// Replaces the file atomically (see WriteFileAtomically).
void SaveStyleRecordFile(const std::string& FileName, const TkxStyleRecord& Record);

}  // namespace kx
