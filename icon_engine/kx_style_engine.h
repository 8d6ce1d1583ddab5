#pragma once
// Composing a styled icon from a picture region: the crop, the placement by kind, then texture,
// mask, background and front. Works on bitmaps alone; the style list item supplies the pictures.
#include <array>
#include <cstdint>
#include <memory>

#include "kx_bitmap.h"
#include "kx_geometry.h"
#include "kx_pixel_buffer.h"
#include "kx_style_pixels.h"
#include "kx_style_record.h"

namespace kx {

struct TkxStyleGeometry {
  std::uint8_t Kind = 0;
  std::array<TkxPoint, 4> Points{};
  float OffsetX = 0;
  float OffsetY = 0;
  float Angle = 0;
};
TkxStyleGeometry GeometryOf(const TkxStyleRecord& Record);

// The decoration pictures of the size being composed; null where the style has none.
struct TkxStylePictures {
  TkxBitmap* Texture = nullptr;
  TkxBitmap* Mask = nullptr;
  TkxBitmap* Background = nullptr;
  TkxBitmap* Front = nullptr;
};

// The bitmap's pixels as a buffer view. Whoever writes through it sets NeedsUpdate.
TkxPixelBuffer PixelsOf(TkxBitmap& Bitmap);

// A slot's picture as a bitmap; null when the bytes do not decode, so the slot counts as absent.
std::unique_ptr<TkxBitmap> DecodeStylePicture(const TkxStylePicture& Bytes);
// The whole picture drawn scaled into a new N x N bitmap.
std::unique_ptr<TkxBitmap> ReduceStylePicture(TkxBitmap& Picture, int N);

// Makes Crop the N x N region of Picture that Selection marks (in the coordinates of a picture
// view ViewWidth wide), transparent where the selection leaves the picture, and wholly
// transparent when it marks no region.
void BuildStyleCrop(TkxBitmap& Crop, TkxBitmap& Picture, const TkxRect& Selection, float ViewWidth, int N);

// Makes Dest the N x N styled icon of the crop: placed by the geometry's kind, then the texture
// (t by Shift), the mask, the background under it and the front over it, each scaled to N x N
// when it is of another size. A missing picture skips its step.
void ComposeStyledIcon(TkxBitmap& Dest, TkxBitmap& Crop, const TkxStyleGeometry& Geometry,
                       const TkxStylePictures& Pictures, int N, TkxTextureShift Shift);

}  // namespace kx
