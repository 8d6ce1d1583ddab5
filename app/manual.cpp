// Opening the manual through GIO, which asks the desktop for the default application of the
// file's type, as a file manager does on a double click.
#include "manual.h"

#include <gio/gio.h>

namespace vellumark {

std::string OpenManual(const std::string& File) {
  if (!g_file_test(File.c_str(), G_FILE_TEST_IS_REGULAR)) return "The manual \"" + File + "\" is missing.";
  gchar* uri = g_filename_to_uri(File.c_str(), nullptr, nullptr);
  if (!uri) return "The manual \"" + File + "\" cannot be named as a URI.";
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(uri, nullptr, &error);
  g_free(uri);
  if (opened) return {};
  std::string message = "The manual \"" + File + "\" cannot be opened";
  if (error) {
    message += std::string(": ") + error->message;
    g_error_free(error);
  }
  return message + ".";
}

}  // namespace vellumark
