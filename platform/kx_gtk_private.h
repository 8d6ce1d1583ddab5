#pragma once
// Helpers shared by the platform's GTK sources; not for use above the platform.
#include <glib.h>

#include <string>

namespace kx::gtk_detail {

// Owns a GLib string (g_free).
class TGString {
public:
  explicit TGString(gchar* S) : s_(S) {}
  TGString(const TGString&) = delete;
  TGString& operator=(const TGString&) = delete;
  ~TGString() { g_free(s_); }
  const gchar* get() const { return s_; }
  std::string str() const { return s_ ? std::string(s_) : std::string(); }

private:
  gchar* s_;
};

}  // namespace kx::gtk_detail
