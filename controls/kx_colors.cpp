// The colour editors. Components are singles in 0 .. 1 (a NaN counts as 0); every division by
// a size less a border is skipped while that size is not positive.
#include "kx_colors.h"

#include <algorithm>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_color.h"
#include "kx_numtext.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxColorBox) {}

// The defaults repeat the initial values of the fields in the header; the two have to change
// together.
KX_IMPLEMENT_CLASS(TkxColorQuad) {
  b.Property("Hue", &TkxColorQuad::Hue, &TkxColorQuad::SetHue).Default(0.0f);
  b.Property("Sat", &TkxColorQuad::Sat, &TkxColorQuad::SetSat).Default(0.0f);
  b.Property("Lum", &TkxColorQuad::Lum, &TkxColorQuad::SetLum).Default(0.0f);
  b.Property("Alpha", &TkxColorQuad::Alpha, &TkxColorQuad::SetAlpha).Default(0.0f);
  b.Property("ColorBox", &TkxColorQuad::ColorBox, &TkxColorQuad::SetColorBox);
  b.Property("OnChange", &TkxColorQuad::OnChange);
}

KX_IMPLEMENT_CLASS(TkxColorPicker) {
  b.Property("Hue", &TkxColorPicker::Hue, &TkxColorPicker::SetHue).Default(0.0f);
  b.Property("ColorQuad", &TkxColorPicker::ColorQuad, &TkxColorPicker::SetColorQuad);
}

KX_IMPLEMENT_CLASS(TkxGradientEdit) {
  b.Property("OnChange", &TkxGradientEdit::OnChange);
  b.Property("OnSelectPoint", &TkxGradientEdit::OnSelectPoint);
  b.Property("ColorPicker", &TkxGradientEdit::ColorPicker, &TkxGradientEdit::SetColorPicker);
}

namespace {

// Clamps to 0 .. 1: 1.2 gives 1 and -0.3 gives 0. A NaN fails V >= 0 and so takes the 0 branch;
// std::min alone would hand it on.
float Unit(float V) { return V >= 0 ? std::min(V, 1.0f) : 0.0f; }

// Sets the style as well as the colour, because the brush may still be kxBrushNone, as
// FillCheckerboard leaves the stroke.
void SetSolid(TkxBrush& Brush, TkxColor Color) {
  Brush.SetStyle(TkxBrushStyle::kxBrushSolid);
  Brush.SetSolidColor(Color);
}

// White with light grey cells of 10 units, white at the top left, over R (which starts at
// Left, Top).
void FillCheckerboard(TkxCanvas& Canvas, const TkxRect& R, float Opacity) {
  Canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushNone);
  SetSolid(Canvas.Fill(), 0xFFFFFFFFu);
  Canvas.FillRect(R, 0, 0, AllCorners(), Opacity);
  SetSolid(Canvas.Fill(), 0xFFD3D3D3u);
  // The cells overrun R on the right and at the bottom: a width of 25 gives 3 columns, and the
  // loop, which includes the last index, reaches 40. Callers therefore clip to the wanted area
  // first.
  const int columns = int(Trunc((R.Right - R.Left) / 10)) + 1, rows = int(Trunc((R.Bottom - R.Top) / 10)) + 1;
  for (int i = 0; i <= columns; ++i)
    for (int j = 0; j <= rows; ++j)
      if ((i + j) % 2 == 1)
        Canvas.FillRect(RectOf(R.Left + 10.0f * float(i), R.Top + 10.0f * float(j), R.Left + 10.0f * float(i + 1),
                               R.Top + 10.0f * float(j + 1)),
                        0, 0, AllCorners(), Opacity);
}

// Three rings: black, white, then the colour filled.
void DrawMarker(TkxCanvas& Canvas, const TkxPoint& P, TkxColor Color, float Opacity) {
  // The boxes have half widths 5, 4 and 3, so the colour disc is 6 across. The outer 5 is the
  // margin that the GetAbsoluteRect overrides add.
  TkxRect r = RectOf(P.X - 5, P.Y - 5, P.X + 5, P.Y + 5);
  Canvas.StrokeThickness = 1;
  SetSolid(Canvas.Stroke(), 0xFF000000u);
  Canvas.DrawEllipse(r, Opacity);
  InflateRect(r, -1, -1);
  SetSolid(Canvas.Stroke(), 0xFFFFFFFFu);
  Canvas.DrawEllipse(r, Opacity);
  InflateRect(r, -1, -1);
  SetSolid(Canvas.Fill(), Color);
  Canvas.FillEllipse(r, Opacity);
}

// A bitmap of at least 1 x 1 for a size less a border.
std::unique_ptr<TkxBitmap> PictureOf(float W, float H) {
  // The size is truncated first and then raised to 1, so 0.6 or a negative size still gives a
  // bitmap that can be filled and drawn.
  return std::make_unique<TkxBitmap>(std::max(1, int(Trunc(W))), std::max(1, int(Trunc(H))));
}

}  // namespace

// ---- TkxColorBox

void TkxColorBox::SetColor(TkxColor Value) {
  Fill()->SetStyle(TkxBrushStyle::kxBrushSolid);
  Fill()->SetSolidColor(Value);
}

TkxColor TkxColorBox::GetColor() const { return Fill()->GetSolidColor(); }

void TkxColorBox::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  {
    // The clip is meant for the board alone, so its scope ends before the inherited painting. That
    // draws the fill over the board, which shows through where the colour is translucent.
    TkxCanvasSaveState state(*c);
    const TkxRect r = GetShapeRect();
    c->IntersectClipRect(r);
    FillCheckerboard(*c, RectOf(0, 0, r.Right, r.Bottom), GetAbsoluteOpacity());
  }
  BeforePaint();
  inherited::Paint();
}

// ---- TkxColorQuad

void TkxColorQuad::Initialize() {
  inherited::Initialize();
  // Without a border the inset t in the mouse and paint code is 0, and the square fills the whole
  // control.
  SetStrokeThickness(0);
  AutoCapture = true;
}

// Field must be one of the four component members, since the box colour is worked out from those.
// The value is clamped before it is compared, so 1.5 on a component already at 1 fires nothing.
// The result is also false when a handler of OnChange freed the quad; after false a caller must
// not touch the object.
bool TkxColorQuad::StoreComponent(float& Field, float Value) {
  const float v = Unit(Value);
  if (v == Field) return false;
  Field = v;
  // The top byte of the HSL result is masked off and replaced by the alpha: 0.5 gives Round(127.5)
  // = 128, or 0x80.
  if (TkxColorBox* box = ColorBox())
    box->SetColor((HSLToRGB(hue_, sat_, lum_) & 0x00FFFFFFu) | (TkxColor(Round(255 * alpha_)) << 24));
  TWeakRef<TkxColorQuad> self(this);
  OnChange(this);
  return bool(self);
}

void TkxColorQuad::SetHue(float Value) {
  // The cached square depends on the hue alone, so only a real hue change drops it; saturation and
  // lightness just move the marker. It is dropped before StoreComponent, because a handler may
  // paint the quad or free it.
  if (Unit(Value) != hue_) square_.reset();
  if (StoreComponent(hue_, Value)) RequestRepaint();
}

void TkxColorQuad::SetSat(float Value) {
  if (StoreComponent(sat_, Value)) RequestRepaint();
}

void TkxColorQuad::SetLum(float Value) {
  if (StoreComponent(lum_, Value)) RequestRepaint();
}

// No repaint: Paint does not use the alpha, which shows only in the linked box.
void TkxColorQuad::SetAlpha(float Value) { StoreComponent(alpha_, Value); }

TkxRect TkxColorQuad::GetAbsoluteRect() {
  TkxRect r = inherited::GetAbsoluteRect();
  // At the edges of the square half of the marker lies outside the control; the margin of 5 covers
  // it.
  InflateRect(r, 5, 5);
  return r;
}

void TkxColorQuad::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxColorQuad> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const float t = StrokeThickness();
  // Lightness runs upwards: with a height of 100 and no border, Y = 25 gives 0.75. Positions
  // outside the control are clamped by the setter.
  if (Height() - 2 * t > 0) SetLum(1 - (Y - t) / (Height() - 2 * t));
  // SetLum may have fired OnChange, so self is tested again before the object is used.
  if (self && Width() - 2 * t > 0) SetSat((X - t) / (Width() - 2 * t));
}

void TkxColorQuad::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxColorQuad> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  // MouseMove ignores calls without ssLeft, so it is passed explicitly. This way a click without
  // any movement picks a colour too.
  if (self) MouseMove({TShiftStateFlag::ssLeft}, X, Y, 0, 0);
}

void TkxColorQuad::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const float t = StrokeThickness();
  // Built once per hue. Later paints stretch the same picture into the current rectangle.
  if (!square_) {
    square_ = PictureOf(Width() - 2 * t, Height() - 2 * t);
    const int w = square_->Width(), h = square_->Height();
    for (int y = 0; y < h; ++y) {
      TkxColor* row = square_->Bits() + std::size_t(y) * std::size_t(w);
      // The fractions stop short of 1: with 100 columns the last one has saturation 0.99, and with
      // 100 rows the bottom one has lightness 0.01.
      for (int x = 0; x < w; ++x) row[x] = HSLToRGB(hue_, float(x) / float(w), 1 - float(y) / float(h));
    }
    square_->NeedsUpdate = true;
  }
  const float opacity = GetAbsoluteOpacity();
  c->DrawBitmap(*square_, RectOf(0, 0, float(square_->Width()), float(square_->Height())),
                RectOf(t, t, Width() - t, Height() - t), opacity, false);
  // The inverse of MouseMove: lightness 0.75 on a height of 100 puts the marker 25 below the top.
  const TkxPoint p = PointOf(t + sat_ * (Width() - 2 * t), t + (1 - lum_) * (Height() - 2 * t));
  DrawMarker(*c, p, HSLToRGB(hue_, sat_, lum_), opacity);
}

// ---- TkxColorPicker

void TkxColorPicker::Initialize() {
  inherited::Initialize();
  SetStrokeThickness(0);
  AutoCapture = true;
}

void TkxColorPicker::SetHue(float Value) {
  const float v = Unit(Value);
  if (v == hue_) return;
  // Stored before the quad is told, so that a handler calling back with the same hue returns at
  // the test above.
  hue_ = v;
  TWeakRef<TkxColorPicker> self(this);
  if (TkxColorQuad* quad = ColorQuad()) quad->SetHue(v);
  if (self) RequestRepaint();
}

// Each setter on the quad may fire OnChange, so handlers see mixed colours on the way to the final
// one, and either object may be freed in between. That is why both are held weakly and tested
// before each step.
void TkxColorPicker::SetColor(TkxColor Value) {
  float h, s, l;
  RGBToHSL(Value, h, s, l);
  TWeakRef<TkxColorPicker> self(this);
  SetHue(h);
  if (!self) return;
  TWeakRef<TkxColorQuad> quad(ColorQuad());
  // The top byte becomes a fraction: 0x80 gives 128 / 255, about 0.502, which StoreComponent
  // rounds back to 128.
  if (quad) quad->SetAlpha(float(Value >> 24) / 255);
  // Needed although SetHue above forwards the hue: it returns early when the picker already has
  // that hue, while the quad may have another.
  if (quad) quad->SetHue(h);
  if (quad) quad->SetSat(s);
  if (quad) quad->SetLum(l);
}

TkxRect TkxColorPicker::GetAbsoluteRect() {
  TkxRect r = inherited::GetAbsoluteRect();
  // Only the height grows: the marker runs along the middle of the strip and sticks out by 5 at
  // hue 0 and hue 1.
  InflateRect(r, 0, 5);
  return r;
}

void TkxColorPicker::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxColorPicker> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const float t = StrokeThickness();
  // The hue runs downwards, 0 at the top and 1 at the bottom, matching the rows that Paint fills.
  if (Height() - 2 * t > 0) SetHue((Y - t) / (Height() - 2 * t));
}

void TkxColorPicker::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxColorPicker> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self) MouseMove({TShiftStateFlag::ssLeft}, X, Y, 0, 0);
}

void TkxColorPicker::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const float t = StrokeThickness();
  // The strip shows all hues at fixed saturation and lightness and depends on no state, so no
  // setter drops it.
  if (!strip_) {
    strip_ = PictureOf(Width() - 2 * t, Height() - 2 * t);
    const int w = strip_->Width(), h = strip_->Height();
    for (int y = 0; y < h; ++y) {
      const TkxColor color = HSLToRGB(float(y) / float(h), 0.9f, 0.5f);
      std::fill_n(strip_->Bits() + std::size_t(y) * std::size_t(w), w, color);
    }
    strip_->NeedsUpdate = true;
  }
  const float opacity = GetAbsoluteOpacity();
  c->DrawBitmap(*strip_, RectOf(0, 0, float(strip_->Width()), float(strip_->Height())),
                RectOf(t, t, Width() - t, Height() - t), opacity, false);
  DrawMarker(*c, PointOf(Width() / 2 + t - 1, t + hue_ * (Height() - 2 * t)), HSLToRGB(hue_, 0.9f, 0.5f), opacity);
}

// ---- TkxGradientEdit

TkxGradientEdit::TkxGradientEdit() : gradient_(std::make_unique<TkxGradient>()) {}

// The handler captures this, and gradient_ is destroyed only after this body, so it is cut off
// first.
TkxGradientEdit::~TkxGradientEdit() { gradient_->OnChanged.Clear(); }

void TkxGradientEdit::Initialize() {
  inherited::Initialize();
  SetWidth(200);
  SetHeight(20);
  AutoCapture = true;
  gradient_->OnChanged = [this](TObject*) { GradientChanged(); };
}

// current_ may hold any value, since SetCurrentPoint stores it unchecked; an index without a stop
// leaves the picker as it is.
void TkxGradientEdit::PushColorToPicker() {
  TkxColorPicker* picker = ColorPicker();
  if (!picker || current_ < 0 || current_ >= gradient_->Points()->Count()) return;
  picker->SetColor(gradient_->Points()->GetItem(current_)->Color);
}

void TkxGradientEdit::GradientChanged() {
  TWeakRef<TkxGradientEdit> self(this);
  OnChange(this);
  if (self) PushColorToPicker();
}

void TkxGradientEdit::SetColorPicker(TkxColorPicker* Value) {
  colorPicker_ = Value;
  PushColorToPicker();
}

// Fires OnSelectPoint only for a new index. The index is not checked against the number of stops;
// the methods that use it do that.
void TkxGradientEdit::SetCurrentPoint(int Value) {
  if (Value == current_) return;
  current_ = Value;
  TWeakRef<TkxGradientEdit> self(this);
  OnSelectPoint(this);
  if (self) PushColorToPicker();
}

TkxRect TkxGradientEdit::StopMarkerRect(int I) const {
  if (I < 0 || I >= gradient_->Points()->Count()) return RectOf(0, 0, 0, 0);
  // The bar is inset by 10 on both sides: with a width of 200, offset 0.5 lies at 10 + 180 * 0.5 =
  // 100, and the marker covers 95 .. 105.
  const float x = 10 + (Width() - 20) * gradient_->Points()->GetItem(I)->Offset;
  return RectOf(x - 5, Height() - 10, x + 5, Height());
}

// The inverse of StopMarkerRect: X = 100 on a width of 200 gives 90 / 180 = 0.5. Beyond the ends
// it stays at 0 or 1.
float TkxGradientEdit::OffsetAt(float X) const { return Width() - 20 > 0 ? Unit((X - 10) / (Width() - 20)) : 0; }

// The first and the last stop keep the gradient's ends and are never removed.
bool TkxGradientEdit::Removable() const {
  const int count = gradient_->Points()->Count();
  return count > 1 && current_ > 0 && current_ < count - 1;
}

void TkxGradientEdit::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxGradientEdit> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  dragging_ = false;
  if (Button != TMouseButton::mbLeft) return;
  TkxGradientPoints& points = *gradient_->Points();
  for (int i = 0; i < points.Count(); ++i) {
    const TkxRect r = StopMarkerRect(i);
    if (X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom) {
      SetCurrentPoint(i);
      if (!self) return;
      // SetCurrentPoint stays silent for the stop already selected, so this reports a press on
      // that one too.
      OnSelectPoint(this);
      if (!self) return;
      dragging_ = true;
      RequestRepaint();
      return;
    }
  }
  if (!(Y > 0 && Y < Height() - 10) || Width() - 20 <= 0) return;
  const float o = OffsetAt(X);
  // Read before the insertion, which changes the gradient. The new stop takes the colour already
  // shown at that place.
  const TkxColor c = gradient_->ColorAtOffset(o);
  for (int i = 1; i < points.Count(); ++i) {
    // Finds the first stop beyond o, which keeps the list sorted: with 0, 0.5 and 1, an offset of
    // 0.7 is inserted at index 2. The search starts at 1, so nothing goes in front of the first
    // stop, and without a stop beyond o nothing is added.
    if (points.GetItem(i)->Offset <= o) continue;
    TkxGradientPoint* stop = static_cast<TkxGradientPoint*>(points.Insert(i));
    stop->Color = c;
    stop->Offset = o;
    SetCurrentPoint(i);
    if (!self) return;
    // The repaint comes before GradientChanged, whose handlers may free the editor; nothing may
    // use the object after that call.
    RequestRepaint();
    GradientChanged();
    return;
  }
}

void TkxGradientEdit::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxGradientEdit> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !Shift.Contains(TShiftStateFlag::ssLeft) || !dragging_) return;
  TkxGradientPoints& points = *gradient_->Points();
  if (current_ < 0 || current_ >= points.Count()) return;
  // Only hides the marker while dragging; the stop stays in the list until MouseUp deletes it.
  removing_ = (Y < -10 || Y > Height() + 10) && Removable();
  if (Width() - 20 > 0) points.GetItem(current_)->Offset = OffsetAt(X);
  const float offset = points.GetItem(current_)->Offset;
  // A stop dragged past its neighbour changes places with it: among 0, 0.3, 0.6 and 1, taking
  // index 1 to 0.7 moves it to index 2. current_ follows directly, since the same stop stays
  // selected and OnSelectPoint should not fire.
  if (current_ < points.Count() - 1 && offset > points.GetItem(current_ + 1)->Offset) {
    points.Move(current_, current_ + 1);
    ++current_;
  } else if (current_ > 0 && offset < points.GetItem(current_ - 1)->Offset) {
    points.Move(current_, current_ - 1);
    --current_;
  }
  RequestRepaint();
  GradientChanged();
}

void TkxGradientEdit::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxGradientEdit> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  removing_ = false;
  // Worked out before dragging_ is cleared, because it depends on it.
  const bool remove = dragging_ && Y > Height() + 10 && Removable();
  dragging_ = false;
  if (!remove) return;
  gradient_->Points()->Delete(current_);
  // Removable() guarantees current_ >= 1 here, so the selection goes to the stop before the
  // deleted one.
  SetCurrentPoint(std::max(0, current_ - 1));
  if (!self) return;
  RequestRepaint();
  GradientChanged();
}

void TkxGradientEdit::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  if (!bar_) bar_ = PictureOf(Width(), Height() - 10);
  const int w = bar_->Width(), h = bar_->Height();
  // The bitmap is kept but its pixels are refilled on every paint, so changed stops need no
  // invalidation. The colour is worked out once per column.
  for (int x = 0; x < w; ++x) {
    // Bitmap pixels are premultiplied: translucent stops show the board through the bar.
    const TkxColor color = PremultiplyColor(gradient_->ColorAtOffset(float(x) / float(w)));
    for (int y = 0; y < h; ++y) bar_->Bits()[std::size_t(y) * std::size_t(w) + std::size_t(x)] = color;
  }
  bar_->NeedsUpdate = true;
  const float opacity = GetAbsoluteOpacity();
  // The same inset of 10 as in StopMarkerRect, so each marker sits below its own offset.
  const TkxRect bar = RectOf(10, 0, Width() - 10, Height() - 10);
  {
    TkxCanvasSaveState state(*c);
    c->IntersectClipRect(bar);
    FillCheckerboard(*c, bar, opacity);
  }
  c->DrawBitmap(*bar_, RectOf(0, 0, float(w), float(h)), bar, opacity, false);
  TkxGradientPoints& points = *gradient_->Points();
  c->StrokeThickness = 1;
  for (int i = 0; i < points.Count(); ++i) {
    if (i == current_ && removing_) continue;
    TkxRect r = StopMarkerRect(i);
    InflateRect(r, -1, -1);
    SetSolid(c->Stroke(), 0xFF000000u);
    SetSolid(c->Fill(), points.GetItem(i)->Color);
    c->FillEllipse(r, opacity);
    c->DrawEllipse(r, opacity);
    if (i == current_) {
      // Back to the full marker size: the white ring of the selected stop surrounds the black one.
      InflateRect(r, 1, 1);
      SetSolid(c->Stroke(), 0xFFFFFFFFu);
      c->DrawEllipse(r, opacity);
    }
  }
}

}  // namespace kx
