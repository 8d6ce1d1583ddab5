// Shapes: brushes and stroke settings handed to the canvas, the shape rect, painting of lines,
// rectangles, ellipses and paths, the design-time frame and the unit's class registration.
#include <algorithm>
#include <cmath>

#include "kx_blur_shapes.h"
#include "kx_class_builder.h"
#include "kx_streaming.h"
#include "kx_image.h"
#include "kx_numtext.h"
#include "kx_paint_box.h"
#include "kx_selection.h"
#include "kx_shape.h"
#include "kx_text.h"

namespace kx {

// Paints vector shapes through a shared canvas. Each shape owns a fill and a stroke brush;
// BeforePaint copies them and the stroke settings to the canvas, Paint draws inside GetShapeRect
// with them, and AfterPaint puts dash and thickness back. Setters ignore an unchanged value and
// otherwise ask for a repaint, as do the brushes through their change handlers. A Paint override
// therefore relies on BeforePaint having run on the same canvas.
KX_IMPLEMENT_CLASS(TkxShape) {}

// The stroke settings every stroked shape publishes.
template <typename T> static void PublishStroke(TClassBuilder<T>& b) {
  b.Property("Stroke", &T::Stroke, &T::SetStroke);
  b.Property("StrokeCap", &T::StrokeCap, &T::SetStrokeCap);
  b.Property("StrokeDash", &T::StrokeDash, &T::SetStrokeDash);
  b.Property("StrokeJoin", &T::StrokeJoin, &T::SetStrokeJoin);
  b.Property("StrokeThickness", &T::StrokeThickness, &T::SetStrokeThickness).Default(1.0f);
}

KX_IMPLEMENT_CLASS(TkxLine) {
  PublishStroke(b);
  b.Property("LineType", &TkxLine::LineType, &TkxLine::SetLineType);
}

KX_IMPLEMENT_CLASS(TkxRectangle) {
  b.Property("Fill", &TkxRectangle::Fill, &TkxRectangle::SetFill);
  PublishStroke(b);
  b.Property("xRadius", &TkxRectangle::xRadius, &TkxRectangle::SetxRadius).Default(0.0f);
  b.Property("yRadius", &TkxRectangle::yRadius, &TkxRectangle::SetyRadius).Default(0.0f);
  b.Property("Corners", &TkxRectangle::Corners, &TkxRectangle::SetCorners).Default(AllCorners());
  b.Property("CornerType", &TkxRectangle::CornerType, &TkxRectangle::SetCornerType);
}

KX_IMPLEMENT_CLASS(TkxRoundRect) {
  b.Property("Fill", &TkxRoundRect::Fill, &TkxRoundRect::SetFill);
  PublishStroke(b);
  b.Property("Corners", &TkxRoundRect::Corners, &TkxRoundRect::SetCorners).Default(AllCorners());
}

KX_IMPLEMENT_CLASS(TkxEllipse) {
  b.Property("Fill", &TkxEllipse::Fill, &TkxEllipse::SetFill);
  PublishStroke(b);
}

KX_IMPLEMENT_CLASS(TkxPath) {
  // SetData is overloaded, so the cast names the version that takes path data.
  b.Property("Data", &TkxPath::Data, static_cast<void (TkxPath::*)(const TkxPathData*)>(&TkxPath::SetData));
  b.Property("Fill", &TkxPath::Fill, &TkxPath::SetFill);
  PublishStroke(b);
  b.Property("WrapMode", &TkxPath::WrapMode, &TkxPath::SetWrapMode).Default(TkxPathWrap::kxPathStretch);
}

// ---- design-time frame

void DrawDesignFrame(TkxVisualObject& Object) {
  IkxScene* scene = Object.Scene();
  // The frame is a design aid only: it is left out at run time, for locked objects and while the
  // object is painting to another target.
  if (!scene || !scene->IsDesignTime() || Object.Locked() || Object.IsPaintingTo()) return;
  TkxCanvas* canvas = Object.ObjectCanvas();
  if (!canvas) return;
  TkxRect r = Object.GetLocalRect();
  // Half a unit inwards keeps the 1 wide line inside the object: on a width of 100 its centre runs
  // from 0.5 to 99.5 and it covers 0 to 100.
  InflateRect(r, -0.5f, -0.5f);
  canvas->StrokeThickness = 1;
  canvas->SetStrokeDash(TkxStrokeDash::kxDashDash);
  canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  canvas->Stroke().SetSolidColor(0xA0909090);
  canvas->DrawRect(r, 0, 0, AllCorners(), Object.GetAbsoluteOpacity(), TkxCornerType::kxCornerRound);
  // Only the dash is put back. The stroke brush and the thickness stay as set here, so drawing
  // that follows has to set its own.
  canvas->SetStrokeDash(TkxStrokeDash::kxDashSolid);
}

// ---- TkxShape

TkxShape::TkxShape() {
  ResetFill(TkxBrushStyle::kxBrushSolid, 0xFFE0E0E0);
  ResetStroke(TkxBrushStyle::kxBrushSolid, 0xFF000000);
}

TkxShape::~TkxShape() {
  stroke_.reset();
  fill_.reset();
}

// Replaces the brush, so pointers to the old one are no longer valid. The handler is attached anew
// each time, since without it edits to the new brush would not repaint the shape. It captures
// this, which holds because the shape owns the brush.
void TkxShape::ResetFill(TkxBrushStyle Style, TkxColor Color) {
  fill_ = std::make_unique<TkxBrush>(Style, Color);
  fill_->OnChanged = [this](TObject*) { FillChanged(); };
}

void TkxShape::ResetStroke(TkxBrushStyle Style, TkxColor Color) {
  stroke_ = std::make_unique<TkxBrush>(Style, Color);
  stroke_->OnChanged = [this](TObject*) { StrokeChanged(); };
}

void TkxShape::FillChanged() {
  RequestRepaint();
  InvalidateEffectCache();
}

void TkxShape::StrokeChanged() {
  RequestRepaint();
  InvalidateEffectCache();
}

void TkxShape::StrokeSettingChanged() {
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxShape::SetStrokeThickness(float Value) {
  if (Value == strokeThickness_) return;
  strokeThickness_ = Value;
  StrokeSettingChanged();
}

void TkxShape::SetStrokeCap(TkxStrokeCap Value) {
  if (Value == strokeCap_) return;
  strokeCap_ = Value;
  StrokeSettingChanged();
}

void TkxShape::SetStrokeJoin(TkxStrokeJoin Value) {
  if (Value == strokeJoin_) return;
  strokeJoin_ = Value;
  StrokeSettingChanged();
}

void TkxShape::SetStrokeDash(TkxStrokeDash Value) {
  if (Value == strokeDash_) return;
  strokeDash_ = Value;
  StrokeSettingChanged();
}

// A stroke is centred on the outline, so the outline moves in by half the thickness to keep the
// stroke within the object: 100 x 40 with thickness 4 gives (2, 2) to (98, 38). Without a stroke
// brush the full size is used.
TkxRect TkxShape::GetShapeRect() {
  TkxRect r = RectOf(0, 0, Width(), Height());
  if (stroke_->Style() != TkxBrushStyle::kxBrushNone) InflateRect(r, -strokeThickness_ / 2, -strokeThickness_ / 2);
  return r;
}

void TkxShape::BeforePaint() {
  inherited::BeforePaint();
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  c->Fill().Assign(*fill_);
  c->Stroke().Assign(*stroke_);
  c->StrokeThickness = strokeThickness_;
  c->StrokeCap = strokeCap_;
  c->StrokeJoin = strokeJoin_;
  c->SetStrokeDash(strokeDash_);
}

// Resets only dash and thickness. Brushes, cap and join remain on the canvas until the next
// shape's BeforePaint overwrites them.
void TkxShape::AfterPaint() {
  inherited::AfterPaint();
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  c->SetStrokeDash(TkxStrokeDash::kxDashSolid);
  c->StrokeThickness = 1;
}

// ---- TkxLine

void TkxLine::SetLineType(TkxLineType Value) {
  if (Value == lineType_) return;
  lineType_ = Value;
  RequestRepaint();
}

void TkxLine::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const TkxRect r = GetShapeRect();
  // The default is the diagonal from top left to bottom right; the two straight types replace the
  // end point and run along the top or the left edge.
  TkxPoint to = PointOf(r.Right, r.Bottom);
  if (lineType_ == TkxLineType::kxLineHorizontal) to = PointOf(r.Right, r.Top);
  if (lineType_ == TkxLineType::kxLineVertical) to = PointOf(r.Left, r.Bottom);
  c->DrawLine(PointOf(r.Left, r.Top), to, GetAbsoluteOpacity());
}

// ---- TkxRectangle

void TkxRectangle::SetxRadius(float Value) {
  if (Value == xRadius_) return;
  xRadius_ = Value;
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxRectangle::SetyRadius(float Value) {
  if (Value == yRadius_) return;
  yRadius_ = Value;
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxRectangle::SetCorners(TkxCornerSet Value) {
  if (Value == corners_) return;
  corners_ = Value;
  RequestRepaint();
}

void TkxRectangle::SetCornerType(TkxCornerType Value) {
  if (Value == cornerType_) return;
  cornerType_ = Value;
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxRectangle::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const TkxRect r = GetShapeRect();
  const float o = GetAbsoluteOpacity();
  // The fill comes first so that the inner half of the stroke lies over its edge.
  c->FillRect(r, xRadius_, yRadius_, ToCorners(corners_), o, cornerType_);
  c->DrawRect(r, xRadius_, yRadius_, ToCorners(corners_), o, cornerType_);
}

// ---- TkxRoundRect

void TkxRoundRect::SetCorners(TkxCornerSet Value) {
  if (Value == corners_) return;
  corners_ = Value;
  RequestRepaint();
}

void TkxRoundRect::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const TkxRect r = GetShapeRect();
  // Half the height of the inset rectangle turns the ends into half circles: height 40 with stroke
  // 2 leaves 38, so the radius is 19.
  const float radius = HeightOf(r) / 2;
  const float o = GetAbsoluteOpacity();
  c->FillRect(r, radius, radius, ToCorners(corners_), o, TkxCornerType::kxCornerRound);
  c->DrawRect(r, radius, radius, ToCorners(corners_), o, TkxCornerType::kxCornerRound);
}

// ---- TkxEllipse

void TkxEllipse::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const TkxRect r = GetShapeRect();
  const float o = GetAbsoluteOpacity();
  c->FillEllipse(r, o);
  c->DrawEllipse(r, o);
}

// Scales the local point so that the ellipse becomes the unit circle. At 100 x 50 the point (75,
// 25) gives dx = 0.5 and dy = 0, inside; the corner (0, 0) gives 1 + 1 = 2, outside. The object's
// full size counts, not the inset shape rectangle, and a zero width or height contains nothing,
// which also avoids the division by zero.
bool TkxEllipse::ContainsPoint(float X, float Y) {
  const TkxPoint l = AbsoluteToLocal(PointOf(X, Y));
  const float w = Width(), h = Height();
  if (w * h == 0) return false;
  const float dx = (2 * l.X - w) / w, dy = (2 * l.Y - h) / h;
  return dx * dx + dy * dy <= 1;
}

// ---- TkxPath

// Tiles a path or an image draws at most along one side, so that a tiny tile in a huge object
// cannot stall painting; tiles past the object are clipped away anyway.
constexpr std::int64_t kMaxTilesPerSide = 256;

TkxPath::TkxPath() : data_(std::make_unique<TkxPathData>()) {
  // Path data can be edited in place through its own object, without a setter of this class, so
  // the repaint hangs on its change event.
  data_->OnChanged = [this](TObject*) { RequestRepaint(); };
}

TkxPath::~TkxPath() { data_.reset(); }

void TkxPath::SetWrapMode(TkxPathWrap Value) {
  if (Value == wrapMode_) return;
  wrapMode_ = Value;
  RequestRepaint();
}

void TkxPath::PaintInto(TkxCanvas& Canvas, const TkxRect& R, float Opacity) {
  Canvas.FillPath(*data_, R, Opacity);
  Canvas.DrawPath(*data_, R, Opacity);
}

void TkxPath::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  // An empty path has nothing to place or tile, but the design frame below is still drawn.
  if (!data_->IsEmpty()) {
    const TkxRect b = data_->GetBounds();
    const TkxRect s = GetShapeRect();
    const float o = GetAbsoluteOpacity();
    switch (wrapMode_) {
      case TkxPathWrap::kxPathOriginal: {
        // The path keeps its own size here and may reach past the object, hence the clip. The
        // saved state ends with this block, so the clip does not affect later drawing.
        TkxCanvasSaveState state(*c);
        c->IntersectClipRect(GetLocalRect());
        TkxRect r = b;
        // The offset by the shape rectangle's corner makes room for half the stroke at the left
        // and top; the path's own bounds offset is kept.
        OffsetRect(r, s.Left, s.Top);
        PaintInto(*c, r, o);
        break;
      }
      case TkxPathWrap::kxPathFit: {
        TkxRect r = b;
        FitRect(r, s);
        PaintInto(*c, r, o);
        break;
      }
      case TkxPathWrap::kxPathStretch:
        PaintInto(*c, s, o);
        break;
      case TkxPathWrap::kxPathTile: {
        // The loops include nx and ny, one tile more than the rounded quotient, so that a
        // remainder is covered too: width 100 with tiles of 30 rounds to 3 and draws 4 columns.
        // The cap is applied before that extra tile, so a side has at most 257.
        const float bw = WidthOf(b), bh = HeightOf(b);
        // A path without width or height draws one tile.
        const std::int64_t nx = bw > 0 ? std::min(Round(Width() / bw), kMaxTilesPerSide) : 0;
        const std::int64_t ny = bh > 0 ? std::min(Round(Height() / bh), kMaxTilesPerSide) : 0;
        TkxCanvasSaveState state(*c);
        c->IntersectClipRect(GetLocalRect());
        for (std::int64_t i = 0; i <= nx; ++i)
          for (std::int64_t j = 0; j <= ny; ++j) {
            TkxRect r = b;
            OffsetRect(r, s.Left, s.Top);
            // Twice the inset equals the stroke thickness, so neighbouring tiles stand apart by
            // one stroke and their outlines do not overlap: with thickness 2 and tile width 30 the
            // columns start 32 apart.
            OffsetRect(r, float(i) * (2 * s.Left + bw), float(j) * (2 * s.Top + bh));
            PaintInto(*c, r, o);
          }
        break;
      }
    }
  }
  // Comes last because it changes the canvas stroke that the path drawing above still needs.
  DrawDesignFrame(*this);
}

// ---- registration

void RegisterShapeClasses() {
  // A new shape class needs an entry here besides its property block above. TkxShape is not
  // listed, as it only carries what the shapes share.
  RegisterObjectCategory("Shapes", {&TkxLine::StaticClassInfo(), &TkxRectangle::StaticClassInfo(),
                                   &TkxBlurRectangle::StaticClassInfo(), &TkxRoundRect::StaticClassInfo(),
                                   &TkxBlurRoundRect::StaticClassInfo(), &TkxEllipse::StaticClassInfo(),
                                   &TkxText::StaticClassInfo(), &TkxPath::StaticClassInfo(),
                                   &TkxImage::StaticClassInfo(), &TkxPaintBox::StaticClassInfo()});
  RegisterObjectCategory("Design", {&TkxSelection::StaticClassInfo(), &TkxSelectionPoint::StaticClassInfo()});
}

}  // namespace kx
