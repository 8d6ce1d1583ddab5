#include "kx_style_placement.h"

#include <cmath>

namespace kx {

std::optional<TkxCropPlacement> PlaceCrop(const TkxRect& Selection, float ViewWidth, int PictureWidth,
                                          int PictureHeight, int N) {
  if (!(ViewWidth > 0) || PictureWidth <= 0 || PictureHeight <= 0 || N <= 0) return std::nullopt;
  const float s = static_cast<float>(PictureWidth) / ViewWidth;
  TkxRect p = Selection;
  ScaleRect(p, s, s);
  if (!(WidthOf(p) > 0) || !(HeightOf(p) > 0) || !std::isfinite(WidthOf(p)) || !std::isfinite(HeightOf(p)))
    return std::nullopt;

  const TkxRect square = RectOf(0, 0, static_cast<float>(N), static_cast<float>(N));
  TkxRect d = p;
  FitRect(d, square);
  const float m = MaxSingle(N / WidthOf(d), N / HeightOf(d));
  d = RectOf(0, 0, WidthOf(d) * m, HeightOf(d) * m);
  CenterRect(d, square);

  // Picture pixels to crop pixels, per axis. For a square selection both are 1 / k of the fit;
  // a selection of another shape is scaled unevenly by the cover step, and cutting it by 1 / k
  // would stretch what remains.
  const float sx = WidthOf(d) / WidthOf(p), sy = HeightOf(d) / HeightOf(p);
  const float wp = static_cast<float>(PictureWidth), hp = static_cast<float>(PictureHeight);
  if (p.Left < 0) {
    d.Left += -p.Left * sx;
    p.Left = 0;
  }
  if (p.Right > wp) {
    d.Right -= (p.Right - wp) * sx;
    p.Right = wp;
  }
  if (p.Top < 0) {
    d.Top += -p.Top * sy;
    p.Top = 0;
  }
  if (p.Bottom > hp) {
    d.Bottom -= (p.Bottom - hp) * sy;
    p.Bottom = hp;
  }
  if (!(WidthOf(p) > 0) || !(HeightOf(p) > 0)) return std::nullopt;
  return TkxCropPlacement{p, d};
}

TkxMatrix RotateMoveMatrix(float Angle, float OffsetX, float OffsetY, int N) {
  TkxMatrix move = IdentityMatrix;
  move.m31 = static_cast<float>(N) * OffsetX;
  move.m32 = static_cast<float>(N) * OffsetY;
  TkxMatrix result;
  MatrixMultiply(RotationMatrix(DegToRad(Angle)), move, result);
  return result;
}

TkxQuad StyleQuad(const std::array<TkxPoint, 4>& Points, int Width, int Height) {
  TkxQuad quad;
  for (int i = 0; i < 4; ++i) {
    quad[2 * i] = static_cast<double>(Width) * Points[i].X;
    quad[2 * i + 1] = static_cast<double>(Height) * Points[i].Y;
  }
  return quad;
}

}  // namespace kx
