#include "kx_style_pixels.h"

#include <algorithm>
#include <cstring>

#include "kx_color.h"

namespace kx {

namespace {

TkxColor LoadPixel(const std::uint8_t* P) {
  TkxColor c;
  std::memcpy(&c, P, 4);
  return c;
}
void StorePixel(std::uint8_t* P, TkxColor C) { std::memcpy(P, &C, 4); }

// Bytes of a pixel in memory order B, G, R, A.
constexpr int BlueByte = 0, GreenByte = 1, RedByte = 2, AlphaByte = 3;

}  // namespace

// Both steps work on straight colour: unpremultiply, change, premultiply, so a pixel is never
// premultiplied twice. A pixel the step would not change (t = 0, mask 255) is left untouched,
// sparing it the rounding of the round trip.

void ApplyTexture(const TkxPixelBuffer& Dest, const TkxPixelBuffer& Texture, TkxTextureShift Shift) {
  if (Dest.IsEmpty() || Texture.IsEmpty()) return;
  const int base = Texture.Pixel(0, 0)[BlueByte];
  const int width = std::min(Dest.Width, Texture.Width), height = std::min(Dest.Height, Texture.Height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* d = Dest.Row(y);
    const std::uint8_t* t = Texture.Row(y);
    for (int x = 0; x < width; ++x, d += 4, t += 4) {
      float shift = 0;
      if (Shift == TkxTextureShift::FromGreen)
        shift = (t[GreenByte] - 128) / 128.0f;
      else if (base != 0)
        shift = static_cast<float>(t[BlueByte] - base) / static_cast<float>(base);
      if (shift == 0) continue;
      StorePixel(d, PremultiplyColor(AdjustHSL(UnpremultiplyColor(LoadPixel(d)), 0, 0, shift)));
    }
  }
}

void ApplyMask(const TkxPixelBuffer& Dest, const TkxPixelBuffer& Mask) {
  if (Dest.IsEmpty() || Mask.IsEmpty()) return;
  const int width = std::min(Dest.Width, Mask.Width), height = std::min(Dest.Height, Mask.Height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* d = Dest.Row(y);
    const std::uint8_t* m = Mask.Row(y);
    for (int x = 0; x < width; ++x, d += 4, m += 4) {
      const unsigned red = m[RedByte];
      if (red == 255) continue;
      // Round(alpha / 255 * red / 255 * 255); the quotient is never exactly half-way.
      const unsigned alpha = (d[AlphaByte] * red + 127) / 255;
      const TkxColor straight = UnpremultiplyColor(LoadPixel(d));
      StorePixel(d, PremultiplyColor((straight & 0x00FFFFFFu) | alpha << 24));
    }
  }
}

}  // namespace kx
