#pragma once
// Another program's picture on the clipboard: a clipboard owner started in a process of its own
// (tests/support/kx_clipboard_source.cpp) that offers a file's bytes under a picture type until
// the test takes the clipboard back. Callers hold the display's "clipboard" lock.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kx_clipboard.h"
#include "kx_real_drag.h"

namespace kx::test {

class TClipboardOwner {
public:
  TClipboardOwner(const std::string& Program, const std::string& MimeType, const std::string& File)
      : child_({Program, MimeType, File}) {
    ready_ = child_.Started() && child_.ReadLine() == "ready";
  }
  // Taking the clipboard back ends the other program; the child then waits for it.
  ~TClipboardOwner() { SetClipboardText(u""); }
  TClipboardOwner(const TClipboardOwner&) = delete;
  TClipboardOwner& operator=(const TClipboardOwner&) = delete;

  bool Ready() const { return ready_; }

private:
  TChild child_;
  bool ready_ = false;
};

// Writes W x H straight RGBA bytes (top row first) as a PNG file.
inline bool WriteRgbaPng(const std::string& File, int W, int H, const std::vector<std::uint8_t>& Rgba) {
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_data(Rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, W, H, W * 4, nullptr, nullptr);
  const bool saved = gdk_pixbuf_save(pixbuf, File.c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  return saved;
}

}  // namespace kx::test
