// Fuzzes the decoding of a picture offered on the clipboard, as PNG and as JPEG: a picture that
// decodes has the size its words say and holds premultiplied words (no channel above alpha).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kx_clipboard.h"

namespace {

// Decoding pictures near the real bound takes seconds; the bound itself is the same code.
constexpr long long kFuzzedPixels = 1 << 20;

void Check(bool Holds) {
  if (!Holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  for (const char* type : {"image/png", "image/jpeg"}) {
    kx::TClipboardPicture picture;
    if (!kx::DecodeClipboardPicture(type, Data, Size, picture, kFuzzedPixels)) {
      Check(picture.Pixels.empty());
      continue;
    }
    Check(picture.Width > 0 && picture.Height > 0);
    Check(std::size_t(picture.Width) * std::size_t(picture.Height) == picture.Pixels.size());
    Check(picture.Pixels.size() <= std::size_t(kFuzzedPixels));
    for (std::uint32_t w : picture.Pixels) {
      const std::uint32_t a = w >> 24;
      Check(((w >> 16) & 0xFF) <= a && ((w >> 8) & 0xFF) <= a && (w & 0xFF) <= a);
    }
  }
  return 0;
}
