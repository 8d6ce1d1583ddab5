#pragma once
// Owners of what GLib hands out: TGMemory<T> frees with g_free (strings, buffers), TGObjectRef<T>
// drops a GObject reference; TGString is a string owner that reads as std::string.
#include <glib-object.h>

#include <memory>
#include <string>

namespace kx {

struct TGFree {
  void operator()(void* P) const { g_free(P); }
};

struct TGObjectUnref {
  void operator()(void* P) const {
    if (P) g_object_unref(P);
  }
};

template <typename T> using TGMemory = std::unique_ptr<T, TGFree>;
template <typename T> using TGObjectRef = std::unique_ptr<T, TGObjectUnref>;

class TGString {
public:
  explicit TGString(gchar* S) : s_(S) {}
  const gchar* get() const { return s_.get(); }
  std::string str() const { return s_ ? std::string(s_.get()) : std::string(); }

private:
  TGMemory<gchar> s_;
};

}  // namespace kx
