#pragma once
// The per-pixel decoration steps of a style, on premultiplied BGRA pixels.
#include "kx_pixel_buffer.h"

namespace kx {

// How a texture pixel gives the lightness shift t: from its green, t = (green - 128) / 128 (the
// 48-pixel thumbnails), or from its blue against the blue b of the texture's top-left pixel,
// t = (blue - b) / b, with t = 0 when b is 0 (the full-size icon).
enum class TkxTextureShift { FromGreen, FromBlueBase };

// Shifts the lightness of every pixel of Dest by the t of the texture pixel at the same place.
// Dest pixels outside the texture are left as they are.
void ApplyTexture(const TkxPixelBuffer& Dest, const TkxPixelBuffer& Texture, TkxTextureShift Shift);

// Multiplies the alpha of every pixel of Dest by red / 255 of the mask pixel at the same place,
// rounded, scaling the colour with it. Dest pixels outside the mask are left as they are.
void ApplyMask(const TkxPixelBuffer& Dest, const TkxPixelBuffer& Mask);

}  // namespace kx
