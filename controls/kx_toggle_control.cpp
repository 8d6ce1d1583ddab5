#include "kx_toggle_control.h"

#include "kx_geometry.h"

namespace kx {

void TkxToggleControl::Initialize() {
  inherited::Initialize();
  SetWidth(120);
  SetHeight(19);
  AutoCapture = true;
  SetCanFocused(true);
  SetTextAlign(TkxTextAlign::kxTextAlignNear);
}

void TkxToggleControl::SetIsChecked(bool Value) {
  if (Value != isChecked_) ChangeChecked(Value);
}

// The trigger's and the effects' handlers may free the control: OnChange runs only while it lives.
void TkxToggleControl::ChangeChecked(bool Value) {
  isChecked_ = Value;
  if (FireState("IsChecked")) OnChange(this);
}

TValue TkxToggleControl::GetData() { return TValue(isChecked_); }

void TkxToggleControl::SetData(const TValue& Value) { SetIsChecked(Value.AsBoolean()); }

void TkxToggleControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxToggleControl> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  pressedByMouse_ = true;
  pressed_ = true;
  FireState("IsPressed");
}

// With the left button held, the press shows while the pointer is over the control.
void TkxToggleControl::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxToggleControl> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !pressedByMouse_ || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const bool inside = PointInRect(PointOf(X, Y), GetLocalRect());
  if (inside == pressed_) return;
  pressed_ = inside;
  FireState("IsPressed");
}

// A release that ends a press over the control toggles it.
void TkxToggleControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxToggleControl> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || !pressedByMouse_) return;
  pressedByMouse_ = false;
  pressed_ = false;
  if (PointInRect(PointOf(X, Y), GetLocalRect())) SetIsChecked(!isChecked_);
}

// The new style shows the present state.
void TkxToggleControl::BindStyleParts() {
  inherited::BindStyleParts();
  FireState("IsChecked");
}

}  // namespace kx
