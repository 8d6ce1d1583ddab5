// The number box. Its text is rebuilt from the value whenever the value changes, stored without
// the text box's setter so that a value set by code never counts as the user's edit.
#include "kx_number_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"

namespace kx {

// The range and the type come before the value in streams, so that a value read back is
// clamped to its own range and shown in its own type.
KX_IMPLEMENT_CLASS(TkxNumberBox) {
  b.Property("Min", &TkxNumberBox::Min, &TkxNumberBox::SetMin);
  b.Property("Max", &TkxNumberBox::Max, &TkxNumberBox::SetMax);
  b.Property("ValueType", &TkxNumberBox::ValueType, &TkxNumberBox::SetValueType);
  b.Property("Value", &TkxNumberBox::Value, &TkxNumberBox::SetValue);
  b.Property("HorzIncrement", &TkxNumberBox::HorzIncrement, &TkxNumberBox::SetHorzIncrement);
  b.Property("VertIncrement", &TkxNumberBox::VertIncrement, &TkxNumberBox::SetVertIncrement);
}

KX_IMPLEMENT_CLASS(TkxHudNumberBox) { b.Hud(); }

void TkxNumberBox::Initialize() {
  inherited::Initialize();
  max_ = 10;
  horzIncrement_ = 1;
  vertIncrement_ = 5;
  StoreText(u"0");
  value_ = 0;
  AutoCapture = true;
}

std::u16string TkxNumberBox::ValueText() const {
  if (valueType_ == TkxValueType::kxValueInteger || std::trunc(value_) == value_)
    return Utf8ToUtf16(IntToText(Trunc(value_)));
  return Utf8ToUtf16(FloatToText(value_));
}

void TkxNumberBox::SetValue(float Value) {
  if (Value == value_) return;
  value_ = std::max(std::min(Value, max_), min_);
  StoreText(ValueText());
  SetSelLength(0);
  RequestRepaint();
}

TValue TkxNumberBox::GetData() { return TValue(value_); }

void TkxNumberBox::SetData(const TValue& Value) { SetValue(float(Value.AsFloat())); }

void TkxNumberBox::Change() {
  double typed = 0;
  if (TryTextToFloat(Utf16ToUtf8(Text()), typed) && std::isfinite(typed))
    value_ = std::max(std::min(float(typed), max_), min_);
  StoreText(ValueText());
  RequestRepaint();
  inherited::Change();
}

void TkxNumberBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxNumberBox> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  dragging_ = true;
  lastPoint_ = PointOf(X, Y);
  verticalDrag_ = false;
}

// Every move steps the value by one increment, whatever its distance; up and right increase.
// A move event without movement (sent when only the buttons or keys change) steps nothing.
void TkxNumberBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxNumberBox> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !dragging_) return;
  const float dx = X - lastPoint_.X, dy = Y - lastPoint_.Y;
  if (dx == 0 && dy == 0) return;
  if (std::abs(dy) > std::abs(dx)) {
    SetValue(dy < 0 ? value_ + vertIncrement_ : value_ - vertIncrement_);
    verticalDrag_ = true;
  } else {
    SetValue(dx > 0 ? value_ + horzIncrement_ : value_ - horzIncrement_);
    verticalDrag_ = false;
  }
  SetModified(true);
  lastPoint_ = PointOf(X, Y);
  RequestRepaint();
}

void TkxNumberBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxNumberBox> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || !dragging_) return;
  dragging_ = false;
  Change();
  if (self) RequestRepaint();
}

// While a drag runs the caret is hidden and a bar along the right (vertical steps) or bottom
// edge (horizontal steps) shows the direction.
void TkxNumberBox::PaintSubtree() {
  if (!dragging_) {
    inherited::PaintSubtree();
    return;
  }
  {
    TkxFlagGuard hideCaret(CaretHidden, true);
    inherited::PaintSubtree();
  }
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  c->SetMatrix(GetAbsoluteMatrix());
  c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  c->Fill().SetSolidColor(0xAA505050u);
  TkxRect r = GetLocalRect();
  InflateRect(r, -1, -1);
  const TkxRect bar = verticalDrag_ ? RectOf(r.Right - 5, r.Top, r.Right, r.Bottom)
                                    : RectOf(r.Left, r.Bottom - 5, r.Right, r.Bottom);
  c->FillRect(bar, 1, 1, AllCorners(), GetAbsoluteOpacity());
}

}  // namespace kx
