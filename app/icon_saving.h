#pragma once
// Saving the previews in the chosen format: .icns, .ico or a 256-px PNG.
#include <optional>
#include <string>

#include "kx_bitmap.h"

namespace vellumark {

// The save formats in the order of the format list.
// In the order of the main window's format list.
enum class TSaveFormat { MacIcon = 0, WindowsIcon = 1, PngImage = 2, FolderIcon = 3 };
// The format at an index of the format list; nothing for an index that names none.
std::optional<TSaveFormat> SaveFormatAt(int Index);

// The previews by size.
struct TIconPreviews {
  kx::TkxBitmap* P16 = nullptr;
  kx::TkxBitmap* P32 = nullptr;
  kx::TkxBitmap* P48 = nullptr;
  kx::TkxBitmap* P64 = nullptr;
  kx::TkxBitmap* P128 = nullptr;
  kx::TkxBitmap* P256 = nullptr;
};

// FileName with ".png" appended unless it already ends in ".png" (any case): a PNG export is
// always written as PNG.
std::string WithPngExtension(const std::string& FileName);

// Writes the previews as a .icns (16, 32, 48, 128, 256), a .ico (all six) or the 256 preview as
// PNG to FileName, which is replaced only by a complete file. Raises an exception naming the file
// on any failure.
void SaveIconFile(TSaveFormat Format, const TIconPreviews& Previews, const std::string& FileName);

// SaveIconFile, with a failure shown to the user in an error message box; true when saved.
bool SaveIconFileReporting(TSaveFormat Format, const TIconPreviews& Previews, const std::string& FileName);

}  // namespace vellumark
