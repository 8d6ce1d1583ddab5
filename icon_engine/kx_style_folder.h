#pragma once
// The styles folder: scanning its style files and naming new custom ones.
#include <string>
#include <vector>

#include "kx_style_record.h"

namespace kx {

struct TkxStyleFileEntry {
  std::string FileName;  // full path
  TkxStyleRecord Record;
  bool Custom = false;  // read from a "custom_*.sxsp" file
  std::string Checksum;  // of a custom style's bytes as read (StyleFileChecksum); empty for the others
};

// The styles of every "*.sxsp" regular file in the folder, in the folder's own order: the shipped
// ones first, then the "custom_*.sxsp" ones. Files that cannot be read or are not styles are
// left out; a missing folder gives none.
std::vector<TkxStyleFileEntry> ScanStyleFolder(const std::string& Folder);

// The folder's "custom_N.sxsp".
std::string CustomStyleFileName(const std::string& Folder, int N);

// Writes the record to the first "custom_N.sxsp", N counted from 1, that does not exist yet,
// created all at once and replacing nothing; returns its full path. Raises EFCreateError when
// the file cannot be created.
std::string CreateCustomStyleFile(const std::string& Folder, const TkxStyleRecord& Record);

}  // namespace kx
