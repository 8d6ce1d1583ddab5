#pragma once
// TkxAngleButton: a knob turned by dragging around its centre to a value in degrees; its style
// rotates the "tick" part and shows the value in the "text" and "tracktext" parts.
#include "kx_control.h"

namespace kx {

class TkxAngleButton : public TkxControl {
  KX_CLASS(TkxAngleButton, TkxControl)
  void Initialize() override;

  TNotifyEvent OnChange;
  float Value() const { return value_; }
  // Snapped to Frequency when it is not 0.
  void SetValue(float Value);
  float Frequency() const { return frequency_; }
  void SetFrequency(float Value) { frequency_ = Value; }
  // Off: OnChange fires once, on release, instead of during the drag.
  bool Tracking() const { return tracking_; }
  void SetTracking(bool Value) { tracking_ = Value; }
  bool ShowValue() const { return showValue_; }
  void SetShowValue(bool Value);
  bool Pressed() const { return pressed_; }

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

protected:
  void BindStyleParts() override;

private:
  void RotateTick();
  void UpdateValueTexts();

  bool pressed_ = false;
  TkxPoint lastPoint_{};
  float pressValue_ = 0;
  float value_ = 0;
  float frequency_ = 0;
  bool tracking_ = true;
  bool showValue_ = false;
};

class TkxHudAngleButton : public TkxAngleButton {
  KX_CLASS(TkxHudAngleButton, TkxAngleButton)
};

}  // namespace kx
