#pragma once
// Where the program finds its files, and which picture files it takes.
#include <string>
#include <vector>

namespace vellumark {

// The folder of the running program, without a trailing "/".
std::string ExecutableDir();
// The styles folder beside the program, with its trailing "/", and the start-up picture in it.
std::string StyleFolderOf(const std::string& ExeDir);
std::string StartupPictureOf(const std::string& ExeDir);
// The user's own styles folder, with its trailing "/": "vellumark/styles" in the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share). Custom styles are written there, so that they
// outlive the program's folder.
std::string CustomStyleFolder();
// The program's short manual, shipped beside it.
std::string ManualOf(const std::string& ExeDir);

// The file masks of the current image codec ("*.png;*.jpg;..."), empty without one.
std::string CodecMasks();

// The open dialog's filter: "All Images|" and the codec's file masks.
std::string PictureFilter(const std::string& CodecMasks);

// Whether a drag that lists Files may drop a picture: at least one file, the first one exists as
// a regular file, and its extension in lower case (with the dot) occurs in the codec's masks.
bool AcceptsPictureDrop(const std::vector<std::string>& Files, const std::string& CodecMasks);

}  // namespace vellumark
