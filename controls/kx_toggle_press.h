#pragma once
// The left-button press of a control that toggles on release (check box, radio button): a press
// starts it, moves with the button held show whether the pointer is still over the control, and
// a release over the control toggles it. Each change of the shown press fires "IsPressed" on the
// control and its effects.
#include "kx_control.h"
#include "kx_events.h"

namespace kx {

class TkxTogglePress {
public:
  bool IsPressed() const { return pressed_; }
  // A press with the left button.
  void Begin(TkxControl& Control);
  // A move; nothing unless a press runs and the left button is held.
  void Follow(TkxControl& Control, TShiftState Shift, float X, float Y);
  // The release: whether it ends a press over the control.
  bool End(const TkxControl& Control, float X, float Y);

private:
  bool byMouse_ = false;
  bool pressed_ = false;
};

}  // namespace kx
