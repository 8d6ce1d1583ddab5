/*
 * Tracks a mouse press on a control: Begin starts it, Follow updates the pressed state as the
 * pointer crosses the control's bounds, and End closes it and tells whether the release was
 * inside.
 */
#include "kx_toggle_press.h"

#include "kx_geometry.h"
#include "kx_component.h"

namespace kx {

namespace {

bool Inside(const TkxControl& C, float X, float Y) {
  return PointInRect(PointOf(X, Y), RectOf(0, 0, C.Width(), C.Height()));
}

// The trigger's handlers may free the control.
void FireIsPressed(TkxControl& C) {
  TWeakRef<TkxControl> self(&C);
  C.FireTrigger(&C, "IsPressed");
  if (self) C.FireTriggerOnEffects(&C, "IsPressed");
}

}  // namespace

void TkxTogglePress::Begin(TkxControl& Control) {
  byMouse_ = true;
  pressed_ = true;
  FireIsPressed(Control);
}

void TkxTogglePress::Follow(TkxControl& Control, TShiftState Shift, float X, float Y) {
  if (!byMouse_ || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const bool inside = Inside(Control, X, Y);
  // The trigger fires on a crossing, not on each move.
  if (inside == pressed_) return;
  pressed_ = inside;
  FireIsPressed(Control);
}

bool TkxTogglePress::End(const TkxControl& Control, float X, float Y) {
  // Without a Begin there is no press to finish, so a stray release reports false.
  if (!byMouse_) return false;
  byMouse_ = false;
  pressed_ = false;
  return Inside(Control, X, Y);
}

}  // namespace kx
