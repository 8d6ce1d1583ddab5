#include "kx_style_engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kx_agg_renderer.h"
#include "kx_canvas.h"
#include "kx_style_placement.h"

namespace kx {

namespace {

TkxRect WholeRect(const TkxBitmap& Bitmap) {
  return RectOf(0, 0, static_cast<float>(Bitmap.Width()), static_cast<float>(Bitmap.Height()));
}

TkxRect SquareRect(int N) { return RectOf(0, 0, static_cast<float>(N), static_cast<float>(N)); }

// Sets a canvas matrix for the life of the guard, then the identity again.
class CanvasMatrixGuard {
public:
  CanvasMatrixGuard(TkxCanvas& Canvas, const TkxMatrix& M) : canvas_(Canvas) { canvas_.SetMatrix(M); }
  ~CanvasMatrixGuard() { canvas_.SetMatrix(IdentityMatrix); }
  CanvasMatrixGuard(const CanvasMatrixGuard&) = delete;
  CanvasMatrixGuard& operator=(const CanvasMatrixGuard&) = delete;

private:
  TkxCanvas& canvas_;
};

void MakeTransparent(TkxBitmap& Bitmap, int N) {
  Bitmap.SetSize(N, N);
  Bitmap.Clear(0);
}

void Place(TkxBitmap& Dest, TkxBitmap& Crop, const TkxStyleGeometry& Geometry, int N) {
  switch (StyleKindOf(Geometry.Kind)) {
    case TkxStyleKind::Perspective: {
      MakeTransparent(Dest, N);
      // A degenerate quad leaves Dest transparent.
      TkxAggRenderer renderer;
      renderer.Attach(PixelsOf(Dest));
      renderer.TransformImage(PixelsOf(Crop), 0, 0, Crop.Width(), Crop.Height(),
                              StyleQuad(Geometry.Points, Dest.Width(), Dest.Height()));
      Dest.NeedsUpdate = true;
      break;
    }
    case TkxStyleKind::RotateMove: {
      MakeTransparent(Dest, N);
      if (TkxCanvas* canvas = Dest.Canvas()) {
        CanvasMatrixGuard matrix(*canvas, RotateMoveMatrix(Geometry.Angle, Geometry.OffsetX, Geometry.OffsetY, N));
        canvas->DrawBitmap(Crop, WholeRect(Crop), SquareRect(N), 1, false);
      }
      break;
    }
    case TkxStyleKind::Plain:
      Dest.Assign(Crop);
      break;
  }
}

// Draws Source of Picture into Dest with the canvas's best filter. That filter costs in
// proportion to the reduction, so a region many times larger than its place is first averaged
// down by whole blocks and the filter sees at most twice its size.
void DrawShrunk(TkxCanvas& Canvas, TkxBitmap& Picture, TkxRect Source, const TkxRect& Dest) {
  const int factor = BlockFactor(Source, Dest);
  if (factor < 2) {
    Canvas.DrawBitmap(Picture, Source, Dest, 1, false);
    return;
  }
  TkxBitmap reduced;
  BlockAverage(Picture, Source, factor, reduced);
  Canvas.DrawBitmap(reduced, Source, Dest, 1, false);
}

}  // namespace

TkxStyleGeometry GeometryOf(const TkxStyleRecord& Record) {
  return {Record.Kind, Record.Points, Record.OffsetX, Record.OffsetY, Record.Angle};
}

TkxPixelBuffer PixelsOf(TkxBitmap& Bitmap) {
  return {reinterpret_cast<std::uint8_t*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(), Bitmap.Width() * 4};
}

std::unique_ptr<TkxBitmap> DecodeStylePicture(const TkxStylePicture& Bytes) {
  TMemoryStream stream;
  if (!Bytes.empty()) stream.WriteBuffer(Bytes.data(), Bytes.size());
  stream.SetPosition(0);
  auto bitmap = std::make_unique<TkxBitmap>(1, 1, 1);
  if (Bytes.empty() || !bitmap->LoadFromStream(stream)) return nullptr;
  return bitmap;
}

std::unique_ptr<TkxBitmap> ReduceStylePicture(TkxBitmap& Picture, int N) {
  auto reduced = std::make_unique<TkxBitmap>(N, N, 1);
  reduced->Clear(0);
  if (TkxCanvas* canvas = reduced->Canvas()) DrawShrunk(*canvas, Picture, WholeRect(Picture), SquareRect(N));
  return reduced;
}

void BuildStyleCrop(TkxBitmap& Crop, TkxBitmap& Picture, const TkxRect& Selection, float ViewWidth, int N) {
  MakeTransparent(Crop, N);
  const auto placed = PlaceCrop(Selection, ViewWidth, Picture.Width(), Picture.Height(), N);
  if (!placed) return;
  if (TkxCanvas* canvas = Crop.Canvas()) DrawShrunk(*canvas, Picture, placed->Source, placed->Dest);
}

void ComposeStyledIcon(TkxBitmap& Dest, TkxBitmap& Crop, const TkxStyleGeometry& Geometry,
                       const TkxStylePictures& Pictures, int N, TkxTextureShift Shift) {
  Place(Dest, Crop, Geometry, N);
  // A plain placement keeps the crop's size; the steps below make it N x N.
  if (Dest.Width() != N || Dest.Height() != N) {
    auto placed = ReduceStylePicture(Dest, N);
    Dest.Assign(*placed);
  }
  if (Pictures.Texture) {
    ApplyTexture(PixelsOf(Dest), PixelsOf(*Pictures.Texture), Shift);
    Dest.NeedsUpdate = true;
  }
  if (Pictures.Mask) {
    ApplyMask(PixelsOf(Dest), PixelsOf(*Pictures.Mask));
    Dest.NeedsUpdate = true;
  }
  if (Pictures.Background) {
    // Dest over the background, both N x N.
    auto under = ReduceStylePicture(*Pictures.Background, N);
    if (TkxCanvas* canvas = under->Canvas()) canvas->DrawBitmap(Dest, WholeRect(Dest), SquareRect(N), 1, false);
    Dest.Assign(*under);
  }
  if (Pictures.Front)
    if (TkxCanvas* canvas = Dest.Canvas()) canvas->DrawBitmap(*Pictures.Front, WholeRect(*Pictures.Front), SquareRect(N), 1, false);
}

}  // namespace kx
