#pragma once
// The pixel routines of the bitmap effects: the stack blur and the colour and mask helpers, all
// on premultiplied TkxBitmap pixels.
#include <cstdint>
#include <vector>

#include "kx_bitmap.h"

namespace kx {

// Radii above this are blurred with this radius: the running sums and the exact division stay
// within their integer ranges.
constexpr int kMaxBlurRadius = 2000;

// The stack blur in place: horizontal then vertical pass, edges clamped; nothing when Radius < 1.
// With WithAlpha off the alpha channel is kept as it was.
void BlurBitmap(TkxBitmap& Bitmap, int Radius, bool WithAlpha = true);
// Every pixel with alpha a > 0 becomes PremultiplyColor(ColorWithOpacity(Color, a / 255)).
void ColorizeBitmap(TkxBitmap& Bitmap, TkxColor Color);
// Each pixel's alpha, row-major.
std::vector<std::uint8_t> AlphaMask(const TkxBitmap& Bitmap);
// Fades each pixel (x, y) by the mask value m at (x - DX, y - DY): the effect is erased where the
// object itself is opaque.
void FadeUnderMask(TkxBitmap& Bitmap, const std::vector<std::uint8_t>& Mask, int DX, int DY);

}  // namespace kx
