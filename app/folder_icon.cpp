// Folder icons through GIO's metadata store (the gvfs metadata service on the session bus).
#include "folder_icon.h"

#include <gio/gio.h>

#include <memory>

#include "kx_files.h"
#include "kx_glib_memory.h"

namespace vellumark {

namespace {

constexpr const char* CustomIconAttribute = "metadata::custom-icon";

using TFilePtr = kx::TGObjectRef<GFile>;

// Takes ownership of Error: the text is copied out before the error is freed. A null error gives
// "unknown error".
std::string TakeMessage(GError* Error) {
  std::string text = Error && Error->message ? Error->message : "unknown error";
  if (Error) g_error_free(Error);
  return text;
}

}  // namespace

TFolderIconOutcome SetFolderIcon(const std::string& Folder, kx::TkxBitmap& Picture) {
  TFolderIconOutcome out;
  // The test for an empty name also protects Folder.back() below, which needs at least one
  // character.
  if (Folder.empty() || !kx::IsFolder(Folder)) {
    out.Result = TFolderIconResult::NotAFolder;
    out.Message = "\"" + Folder + "\" is not a folder.";
    return out;
  }
  const std::string picture = Folder + (Folder.back() == '/' ? "" : "/") + FolderIconFileName;
  // The codec writes a temporary file beside the target and renames it over the target.
  std::string reason;
  // The picture is written before the attribute, so a failed write leaves the folder's present
  // icon attribute alone.
  if (!Picture.SaveToFile(picture, {}, &reason)) {
    out.Result = TFolderIconResult::NotSaved;
    out.Message = "Cannot write \"" + picture + "\"" + (reason.empty() ? std::string(".") : " (" + reason + ").");
    return out;
  }
  out.PictureFile = picture;
  TFilePtr folder(g_file_new_for_path(Folder.c_str()));
  TFilePtr icon(g_file_new_for_path(picture.c_str()));
  const kx::TGString uri(g_file_get_uri(icon.get()));
  GError* error = nullptr;
  const gboolean ok = g_file_set_attribute_string(folder.get(), CustomIconAttribute, uri.get(),
                                                  G_FILE_QUERY_INFO_NONE, nullptr, &error);
  if (!ok) {
    // PictureFile stays filled in for this result, because the picture remains on disk.
    out.Result = TFolderIconResult::NoMetadata;
    out.Message = "The icon picture was saved as \"" + picture +
                  "\", but this system keeps no folder metadata (" + TakeMessage(error) +
                  "), so file managers will not show it as the folder's icon.";
    return out;
  }
  out.Result = TFolderIconResult::Set;
  return out;
}

std::string FolderCustomIcon(const std::string& Folder) {
  TFilePtr folder(g_file_new_for_path(Folder.c_str()));
  const kx::TGObjectRef<GFileInfo> info(
      g_file_query_info(folder.get(), CustomIconAttribute, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  // No error is requested from GIO, so an unreadable folder and a missing one both end here as an
  // empty string.
  if (!info) return {};
  const char* value = g_file_info_get_attribute_string(info.get(), CustomIconAttribute);
  // The attribute's text belongs to info; it is copied into the returned string before info is
  // released.
  return value ? value : "";
}

}  // namespace vellumark
