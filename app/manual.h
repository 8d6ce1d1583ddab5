#pragma once
// The program's short manual, shown in the desktop's viewer for its file type.
#include <string>

namespace vellumark {

// Opens File with the desktop's default application; empty when it opened, else what went
// wrong, for the user.
std::string OpenManual(const std::string& File);

}  // namespace vellumark
