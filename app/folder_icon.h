#pragma once
// Setting a folder's icon the way Linux file managers read it: the picture saved as a PNG inside
// the folder and the folder's GIO metadata attribute "metadata::custom-icon" pointing at it.
#include <string>

#include "kx_bitmap.h"

namespace vellumark {

// The name of the picture inside the folder.
inline constexpr const char* FolderIconFileName = ".folder-icon.png";

enum class TFolderIconResult {
  Set,          // picture saved and attribute set
  NotAFolder,   // nothing written
  NotSaved,     // the picture could not be written; nothing changed
  NoMetadata,   // the picture is saved but the system keeps no metadata for the folder
};

struct TFolderIconOutcome {
  TFolderIconResult Result = TFolderIconResult::NotAFolder;
  std::string PictureFile;  // full path of the saved picture, when saved
  std::string Message;      // what went wrong, for the user
};

// Saves Picture as the folder's icon picture and points the folder's metadata at it.
TFolderIconOutcome SetFolderIcon(const std::string& Folder, kx::TkxBitmap& Picture);

// The metadata attribute of the folder, empty when it has none or it cannot be read.
std::string FolderCustomIcon(const std::string& Folder);

}  // namespace vellumark
