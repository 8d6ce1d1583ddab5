/*
 * Holds the part of a canvas that needs no drawing backend: default brushes and font, dash
 * patterns, the pixel buffer and helpers built on the abstract calls. Polygons become a path that
 * goes to FillPath or DrawPath, and text sizes come from MeasureText. Both constructors make the
 * brushes and font before they set the size, and neither allocates the buffer.
 */
#include "kx_canvas.h"

#include <algorithm>

#include "kx_class_builder.h"

namespace kx {

const TkxCanvasClass* CurrentCanvasClass = nullptr;

KX_IMPLEMENT_CLASS(TkxCanvas) {}

TkxCanvas::TkxCanvas(int Width, int Height) {
  MakeBrushesAndFont();
  width_ = std::max(Width, 1);
  height_ = std::max(Height, 1);
}

TkxCanvas::TkxCanvas(TkxBitmap& Bitmap) : bitmap_(&Bitmap) {
  MakeBrushesAndFont();
  width_ = Bitmap.Width();
  height_ = Bitmap.Height();
}

TkxCanvas::~TkxCanvas() = default;

void TkxCanvas::MakeBrushesAndFont() {
  stroke_ = std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFF000000u);
  fill_ = std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFFFFFFFFu);
  font_ = std::make_unique<TkxFont>();
  font_->OnChanged = [this](TObject*) { FontChanged(); };
}

void TkxCanvas::SetStrokeDash(TkxStrokeDash Value) {
  // Setting the current style again returns early, so a Dash edited in the meantime stays as it
  // is.
  if (Value == strokeDash_) return;
  strokeDash_ = Value;
  switch (Value) {
    case TkxStrokeDash::kxDashSolid:
      Dash.clear();
      break;
    case TkxStrokeDash::kxDashDash:
      Dash = {3, 1};
      break;
    case TkxStrokeDash::kxDashDot:
      Dash = {1, 1};
      break;
    case TkxStrokeDash::kxDashDashDot:
      Dash = {3, 1, 1, 1};
      break;
    case TkxStrokeDash::kxDashDashDotDot:
      Dash = {3, 1, 1, 1, 1, 1};
      break;
    case TkxStrokeDash::kxDashCustom:
      return;
  }
  DashOffset = 0;
}

void TkxCanvas::FreeBuffer() { bufferPixels_.clear(); }

void TkxCanvas::ResizeBuffer(int Width, int Height) {
  FreeBuffer();
  width_ = std::max(Width, 1);
  height_ = std::max(Height, 1);
  BufferChanged = true;
  // Unbuffered canvases still get one zeroed element, so BufferPixels has something to point to.
  // The factors are widened before multiplying to keep large sizes from overflowing int.
  bufferPixels_.assign(Buffered ? std::size_t(width_) * std::size_t(height_) : 1, 0);
}

// One record per point: the first point and one after a close move, PolygonBreak closes, every
// other point is a line to it. A filled polygon also closes at its last point.
std::unique_ptr<TkxPathData> TkxCanvas::PolygonPath(const TkxPolygon& Polygon, bool CloseLast) {
  auto path = std::make_unique<TkxPathData>();
  bool startFigure = true;
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    const TkxPoint& p = Polygon[i];
    // With CloseLast the last point's own coordinates are not used: A, B, C, A gives move A, line
    // B, line C, close.
    if (p == PolygonBreak || (CloseLast && i + 1 == Polygon.size())) {
      path->ClosePath();
      startFigure = true;
    } else if (startFigure) {
      path->MoveTo(p);
      startFigure = false;
    } else {
      path->LineTo(p);
    }
  }
  return path;
}

void TkxCanvas::FillPolygon(const TkxPolygon& Polygon, float Opacity) {
  if (Polygon.empty()) return;
  const auto path = PolygonPath(Polygon, true);
  // The target is the path's own bounds, so the stretch in FillPath leaves the polygon where it
  // is.
  FillPath(*path, path->GetBounds(), Opacity);
}

void TkxCanvas::DrawPolygon(const TkxPolygon& Polygon, float Opacity) {
  if (Polygon.empty()) return;
  const auto path = PolygonPath(Polygon, false);
  DrawPath(*path, path->GetBounds(), Opacity);
}

float TkxCanvas::TextWidthOf(const std::u16string& Text) {
  // R and ClipR are the same rect here, so ClipR changes as soon as MeasureText writes its result.
  TkxRect r{0, 0, 10000, 20};
  MeasureText(r, r, Text, false, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignCenter);
  return WidthOf(r);
}

float TkxCanvas::TextHeightOf(const std::u16string& Text) {
  TkxRect r{0, 0, 10000, 10000};
  MeasureText(r, r, Text, false, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignCenter);
  return HeightOf(r);
}

}  // namespace kx
