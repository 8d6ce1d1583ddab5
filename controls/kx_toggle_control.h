#pragma once
// TkxToggleControl: what the check box and the radio button share. A left-button press shows
// "IsPressed" while the pointer stays over the control, and a release over it toggles IsChecked;
// a change of IsChecked fires "IsChecked" on the control and its effects, then OnChange.
#include "kx_events.h"
#include "kx_text_control.h"

namespace kx {

// Not a class of its own to the reflection: its subclasses name TkxTextControl as their parent.
class TkxToggleControl : public TkxTextControl {
public:
  using inherited = TkxTextControl;
  void Initialize() override;

  TNotifyEvent OnChange;
  bool IsPressed() const { return pressed_; }
  bool IsChecked() const { return isChecked_; }
  virtual void SetIsChecked(bool Value);

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void BindStyleParts() override;

protected:
  TkxToggleControl() = default;
  // Stores the value without showing or reporting it.
  void StoreCheckedSilently(bool Value) { isChecked_ = Value; }
  // Stores the value, shows it, then reports it.
  void ChangeChecked(bool Value);

private:
  bool pressedByMouse_ = false;
  bool pressed_ = false;
  bool isChecked_ = false;
};

}  // namespace kx
