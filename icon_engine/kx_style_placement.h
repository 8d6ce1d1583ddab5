#pragma once
// Where a style puts the picture region: the crop rectangles, the rotate-and-move matrix and the
// perspective quad.
#include <array>
#include <optional>

#include "kx_agg_renderer.h"
#include "kx_geometry.h"

namespace kx {

// The picture rectangle Source (picture pixels, inside the picture) is drawn into the rectangle
// Dest of the N x N crop.
struct TkxCropPlacement {
  TkxRect Source;
  TkxRect Dest;
};

// Selection is in the picture view's coordinates, the view ViewWidth wide showing the picture
// with its aspect kept. The selection is fitted into N x N, scaled to cover the crop and centred;
// what lies beyond the picture is cut from both rectangles at the same scale, so it stays
// transparent. Nothing when no region is left to draw (an empty selection or view, or a
// selection wholly beyond the picture).
std::optional<TkxCropPlacement> PlaceCrop(const TkxRect& Selection, float ViewWidth, int PictureWidth,
                                          int PictureHeight, int N);

// Rotation by Angle degrees about the top-left corner, then a move by (N OffsetX, N OffsetY).
TkxMatrix RotateMoveMatrix(float Angle, float OffsetX, float OffsetY, int N);

// The quad of Points (fractions of the icon) in the pixels of a Width x Height icon.
TkxQuad StyleQuad(const std::array<TkxPoint, 4>& Points, int Width, int Height);

}  // namespace kx
