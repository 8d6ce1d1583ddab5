// Writes a .ico from six PNG files through the program's own writer, so that the whole process
// can be timed against other icon tools given the same pictures. Bench-only, never installed.
//   ico_write_driver OUT.ico P16.png P32.png P48.png P64.png P128.png P256.png
#include <cstdio>
#include <exception>
#include <memory>

#include "kx_canvas_cairo.h"
#include "kx_icon_engine.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s OUT.ico P16.png P32.png P48.png P64.png P128.png P256.png\n", argv[0]);
    return 2;
  }
  try {
    kx::InitializeCanvasCairo();
    std::unique_ptr<kx::TkxBitmap> b[6];
    for (int i = 0; i < 6; ++i) {
      b[i] = std::make_unique<kx::TkxBitmap>(1, 1);
      std::string reason;
      if (!b[i]->LoadFromFile(argv[2 + i], 0, &reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[2 + i], reason.c_str());
        return 1;
      }
    }
    kx::WriteIcoFile(*b[0], *b[1], *b[2], *b[3], *b[4], *b[5], argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
