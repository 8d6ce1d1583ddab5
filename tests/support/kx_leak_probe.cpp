// Forgets a pixbuf, a pixbuf loader and a cairo surface, as a fault in our code would. Run under
// LeakSanitizer with the project's suppressions, it must be reported: the suppressions may hide
// the libraries' one-time caches, never what our code fails to release.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>

namespace {

__attribute__((noinline)) void Forget() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  std::printf("made %p %p %p\n", static_cast<void*>(pixbuf), static_cast<void*>(loader), static_cast<void*>(surface));
}

}  // namespace

int main() {
  Forget();
  return 0;
}
