// Blurred shapes. The shape is drawn into the cache with its own fill, stroke and stroke
// settings, inside the rect inset by the blur radius so that the blur's spread stays within the
// object; a shape narrower than twice the radius leaves the cache transparent.
#include "kx_blur_shapes.h"

#include <algorithm>

#include "kx_blur.h"
#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_numtext.h"

namespace kx {

// Paints rectangles and rounded rectangles from a blurred bitmap kept between paints. Each Paint
// passes its softness and a drawing callback to the shape's TkxBlurCache, which redraws and blurs
// the bitmap only when it is stale, then draws it to the object's canvas. Overridden setters and
// change hooks mark the cache stale; the size and the stroke settings are compared while painting
// instead.
KX_IMPLEMENT_CLASS(TkxBlurRectangle) {
  b.Property("Softness", &TkxBlurRectangle::Softness, &TkxBlurRectangle::SetSoftness).Default(0.3f);
}

KX_IMPLEMENT_CLASS(TkxBlurRoundRect) {
  b.Property("Softness", &TkxBlurRoundRect::Softness, &TkxBlurRoundRect::SetSoftness).Default(0.3f);
}

// The default softness 0.3 gives 15 x 0.3 = 4.5, so 4 pixels; below 1/15 the result is 0 and
// BlurBitmap leaves the shape sharp.
int BlurRadiusOf(float Softness) { return int(std::max<std::int64_t>(0, Trunc(15 * Softness))); }

// ---- TkxBlurCache

void TkxBlurCache::Paint(TkxShape& Shape, float Softness, TDrawShape Draw) {
  TkxCanvas* target = Shape.ObjectCanvas();
  if (!target) return;
  const int r = BlurRadiusOf(Softness);
  const int w = int(std::max<std::int64_t>(1, Round(Shape.Width())));
  const int h = int(std::max<std::int64_t>(1, Round(Shape.Height())));
  if (!bitmap_) {
    bitmap_ = std::make_unique<TkxBitmap>(w, h);
    dirty_ = true;
  } else if (bitmap_->Width() != w || bitmap_->Height() != h) {
    bitmap_->SetSize(w, h);
    dirty_ = true;
  }
  const TStroke stroke{Shape.StrokeThickness(), Shape.StrokeCap(), Shape.StrokeJoin(), Shape.StrokeDash()};
  // No stroke setting has a setter override here, so a change shows only in this comparison with
  // the values the last picture was built with.
  if (!(stroke == stroke_)) dirty_ = true;
  if (dirty_) {
    bitmap_->Clear(0);
    // With width 50 and r = 4 the shape spans 4 to 46; at width 8 both sides meet at 4 and nothing
    // is drawn.
    const TkxRect R = RectOf(float(r), float(r), Shape.Width() - float(r), Shape.Height() - float(r));
    if (TkxCanvas* c = bitmap_->Canvas(); c && R.Right > R.Left && R.Bottom > R.Top) {
      c->SetMatrix(IdentityMatrix);
      c->Fill().Assign(*Shape.Fill());
      c->Stroke().Assign(*Shape.Stroke());
      c->StrokeThickness = stroke.thickness;
      c->StrokeCap = stroke.cap;
      c->StrokeJoin = stroke.join;
      c->SetStrokeDash(stroke.dash);
      Draw(Shape, *c, R);
      c->SetStrokeDash(TkxStrokeDash::kxDashSolid);
      c->StrokeThickness = 1;
    }
    BlurBitmap(*bitmap_, r, true);
    stroke_ = stroke;
    dirty_ = false;
  }
  const TkxRect local = RectOf(0, 0, Shape.Width(), Shape.Height());
  // The source is the rounded size and the target the exact one: at width 100.4, 100 bitmap pixels
  // cover 100.4 units.
  target->DrawBitmap(*bitmap_, RectOf(0, 0, float(w), float(h)), local, Shape.GetAbsoluteOpacity(), true);
}

// ---- TkxBlurRectangle

TkxBlurRectangle::TkxBlurRectangle() { ResetStroke(TkxBrushStyle::kxBrushNone, 0xFF000000u); }

TkxBlurRectangle::~TkxBlurRectangle() = default;

void TkxBlurRectangle::SetSoftness(float Value) {
  if (Value == softness_) return;
  softness_ = Value;
  cache_.Invalidate();
  RequestRepaint();
}

// The comparison has to come before the inherited call, which changes the value compared with; an
// equal value keeps the cached picture.
void TkxBlurRectangle::SetxRadius(float Value) {
  if (Value == xRadius()) return;
  inherited::SetxRadius(Value);
  cache_.Invalidate();
}

void TkxBlurRectangle::SetyRadius(float Value) {
  if (Value == yRadius()) return;
  inherited::SetyRadius(Value);
  cache_.Invalidate();
}

void TkxBlurRectangle::SetCorners(TkxCornerSet Value) {
  if (Value == Corners()) return;
  inherited::SetCorners(Value);
  cache_.Invalidate();
}

void TkxBlurRectangle::SetCornerType(TkxCornerType Value) {
  if (Value == CornerType()) return;
  inherited::SetCornerType(Value);
  cache_.Invalidate();
}

void TkxBlurRectangle::FillChanged() {
  inherited::FillChanged();
  cache_.Invalidate();
}

// The stroke brush is not among the settings the cache compares, so a new stroke colour needs this
// call to reach the picture.
void TkxBlurRectangle::StrokeChanged() {
  inherited::StrokeChanged();
  cache_.Invalidate();
}

// The callback captures nothing, as TDrawShape is a plain function pointer; it reaches the
// rectangle through S, and the cast holds because *this was passed in.
void TkxBlurRectangle::Paint() {
  cache_.Paint(*this, softness_, [](TkxShape& S, TkxCanvas& C, const TkxRect& R) {
    auto& rect = static_cast<TkxBlurRectangle&>(S);
    C.FillRect(R, rect.xRadius(), rect.yRadius(), ToCorners(rect.Corners()), 1, rect.CornerType());
    C.DrawRect(R, rect.xRadius(), rect.yRadius(), ToCorners(rect.Corners()), 1, rect.CornerType());
  });
}

// ---- TkxBlurRoundRect

TkxBlurRoundRect::TkxBlurRoundRect() { ResetStroke(TkxBrushStyle::kxBrushNone, 0xFF000000u); }

TkxBlurRoundRect::~TkxBlurRoundRect() = default;

void TkxBlurRoundRect::SetSoftness(float Value) {
  if (Value == softness_) return;
  softness_ = Value;
  cache_.Invalidate();
  RequestRepaint();
}

void TkxBlurRoundRect::SetCorners(TkxCornerSet Value) {
  if (Value == Corners()) return;
  inherited::SetCorners(Value);
  cache_.Invalidate();
}

void TkxBlurRoundRect::FillChanged() {
  inherited::FillChanged();
  cache_.Invalidate();
}

void TkxBlurRoundRect::StrokeChanged() {
  inherited::StrokeChanged();
  cache_.Invalidate();
}

void TkxBlurRoundRect::Paint() {
  cache_.Paint(*this, softness_, [](TkxShape& S, TkxCanvas& C, const TkxRect& R) {
    // Half the height of the inset rect: height 50 with r = 4 leaves 42 and a radius of 21.
    const float radius = HeightOf(R) / 2;
    const TkxCorners corners = ToCorners(static_cast<TkxBlurRoundRect&>(S).Corners());
    C.FillRect(R, radius, radius, corners, 1, TkxCornerType::kxCornerRound);
    C.DrawRect(R, radius, radius, corners, 1, TkxCornerType::kxCornerRound);
  });
}

}  // namespace kx
