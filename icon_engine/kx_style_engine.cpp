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

// The whole-block factor by which Source may shrink before it is still twice its place.
int BoxFactor(const TkxRect& Source, const TkxRect& Dest) {
  const float dw = WidthOf(Dest), dh = HeightOf(Dest);
  if (!(dw > 0) || !(dh > 0)) return 1;
  const float ratio = MinSingle(WidthOf(Source) / dw, HeightOf(Source) / dh) / 2;
  return ratio >= 2 ? static_cast<int>(ratio) : 1;
}

// Averages Factor x Factor blocks of the whole pixels under Source into Reduced (premultiplied
// words average exactly), and maps Source into Reduced's pixels.
void BoxReduce(const TkxBitmap& Picture, TkxRect& Source, int Factor, TkxBitmap& Reduced) {
  const int x0 = std::clamp(static_cast<int>(std::floor(Source.Left)), 0, Picture.Width() - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(Source.Top)), 0, Picture.Height() - 1);
  const int x1 = std::clamp(static_cast<int>(std::ceil(Source.Right)), x0 + 1, Picture.Width());
  const int y1 = std::clamp(static_cast<int>(std::ceil(Source.Bottom)), y0 + 1, Picture.Height());
  const int w = (x1 - x0 + Factor - 1) / Factor, h = (y1 - y0 + Factor - 1) / Factor;
  Reduced.SetSize(w, h);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4);
  for (int by = 0; by < h; ++by) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int rowTop = y0 + by * Factor, rowEnd = std::min(rowTop + Factor, y1);
    for (int y = rowTop; y < rowEnd; ++y) {
      const TkxColor* row = Picture.Bits() + static_cast<std::size_t>(y) * Picture.Width();
      for (int bx = 0, x = x0; bx < w; ++bx) {
        std::uint32_t* s = &sums[static_cast<std::size_t>(bx) * 4];
        for (const int end = std::min(x + Factor, x1); x < end; ++x) {
          const TkxColor c = row[x];
          s[0] += c & 0xFF;
          s[1] += (c >> 8) & 0xFF;
          s[2] += (c >> 16) & 0xFF;
          s[3] += c >> 24;
        }
      }
    }
    TkxColor* out = Reduced.Scanline(by);
    for (int bx = 0; bx < w; ++bx) {
      const int cols = std::min(x0 + (bx + 1) * Factor, x1) - (x0 + bx * Factor);
      const std::uint32_t n = static_cast<std::uint32_t>(cols * (rowEnd - rowTop)), half = n / 2;
      const std::uint32_t* s = &sums[static_cast<std::size_t>(bx) * 4];
      out[bx] = ((s[0] + half) / n) | (((s[1] + half) / n) << 8) | (((s[2] + half) / n) << 16) |
                (((s[3] + half) / n) << 24);
    }
  }
  Reduced.NeedsUpdate = true;
  const float f = static_cast<float>(Factor);
  Source = RectOf((Source.Left - x0) / f, (Source.Top - y0) / f, (Source.Right - x0) / f, (Source.Bottom - y0) / f);
}

// Draws Source of Picture into Dest with the canvas's best filter. That filter costs in
// proportion to the reduction, so a region many times larger than its place is first averaged
// down by whole blocks and the filter sees at most twice its size.
void DrawShrunk(TkxCanvas& Canvas, TkxBitmap& Picture, TkxRect Source, const TkxRect& Dest) {
  const int factor = BoxFactor(Source, Dest);
  if (factor < 2) {
    Canvas.DrawBitmap(Picture, Source, Dest, 1, false);
    return;
  }
  TkxBitmap reduced;
  BoxReduce(Picture, Source, factor, reduced);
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
