#pragma once
// Files dropped on a control from another program. The drop site takes GTK's "text/uri-list"
// and hands the local files to the control's DragOver and DragDrop with a TDroppedFiles as the
// drag source.
#include <string>
#include <string_view>
#include <vector>

#include "kx_rtti.h"

namespace kx {

class TControl;

class TDroppedFiles : public TObject {
public:
  // The dropped files in their order, as local paths.
  std::vector<std::u16string> Files;
};

// The local files named by a "text/uri-list" text; lines that are comments, empty, or name no
// local file are skipped.
std::vector<std::u16string> FilesFromUriList(std::string_view UriList);

// Makes the control's widget a drop site for files from other programs.
void AcceptDroppedFiles(TControl* Control);

}  // namespace kx
