#include "kx_pixel_convert.h"

#include <algorithm>

namespace kx {

void SwapRedBlue(std::uint32_t* Pixels, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) {
    const std::uint32_t v = Pixels[i];
    Pixels[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

void StraightRowToWords(const std::uint8_t* Src, int Channels, std::uint32_t* Dst, std::size_t Count) {
  if (Channels == 3) {
    for (std::size_t i = 0; i < Count; ++i, Src += 3)
      Dst[i] = 0xFF000000u | (std::uint32_t(Src[0]) << 16) | (std::uint32_t(Src[1]) << 8) | Src[2];
    return;
  }
  for (std::size_t i = 0; i < Count; ++i, Src += 4) {
    const unsigned a = Src[3];
    if (a == 255) {
      Dst[i] = 0xFF000000u | (std::uint32_t(Src[0]) << 16) | (std::uint32_t(Src[1]) << 8) | Src[2];
    } else if (a == 0) {
      Dst[i] = 0;
    } else {
      Dst[i] = (std::uint32_t(a) << 24) | (std::uint32_t(PremultiplyChannel(Src[0], a)) << 16) |
               (std::uint32_t(PremultiplyChannel(Src[1], a)) << 8) | PremultiplyChannel(Src[2], a);
    }
  }
}

void PremultipliedRowToWords(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i, Src += 4) {
    const std::uint8_t a = Src[3];
    Dst[i] = (std::uint32_t(a) << 24) | (std::uint32_t(std::min(Src[0], a)) << 16) |
             (std::uint32_t(std::min(Src[1], a)) << 8) | std::min(Src[2], a);
  }
}

void WordsToStraightRow(const std::uint32_t* Src, std::uint8_t* Dst, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i, Dst += 4) {
    const std::uint32_t v = Src[i];
    const unsigned a = v >> 24;
    const unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    if (a == 255) {
      Dst[0] = std::uint8_t(r);
      Dst[1] = std::uint8_t(g);
      Dst[2] = std::uint8_t(b);
    } else {
      Dst[0] = UnpremultiplyChannel(r, a);
      Dst[1] = UnpremultiplyChannel(g, a);
      Dst[2] = UnpremultiplyChannel(b, a);
    }
    Dst[3] = std::uint8_t(a);
  }
}

}  // namespace kx
