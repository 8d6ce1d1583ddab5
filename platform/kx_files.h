#pragma once
// Whole-file reading and writing: regular files only when reading, all-or-nothing when writing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

// The bytes of a regular file of at most MaxBytes bytes; nothing when the path names anything
// else (a folder, a device, a pipe), cannot be opened or read, or is larger.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& FileName, std::size_t MaxBytes);

// Replaces FileName with the bytes: a temporary file in the same folder is written, flushed and
// renamed over it. Raises EFCreateError naming the file on failure, leaving the old file as it was.
void WriteFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count);

// Creates FileName holding the bytes, all or nothing, never replacing an existing entry.
// Returns false when the name is taken; raises EFCreateError naming the file on other failures.
bool CreateFileAtomically(const std::string& FileName, const void* Bytes, std::size_t Count);

}  // namespace kx
