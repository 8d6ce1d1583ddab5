#pragma once
// TkxRadioButton: a check box whose checking unchecks the other buttons of its group, the
// radio buttons of the same parent with the same GroupName.
#include <string>

#include "kx_text_control.h"
#include "kx_toggle_press.h"

namespace kx {

class TkxRadioButton : public TkxTextControl {
  KX_CLASS(TkxRadioButton, TkxTextControl)
  void Initialize() override;

  TNotifyEvent OnChange;
  bool IsPressed() const { return press_.IsPressed(); }
  bool IsChecked() const { return isChecked_; }
  // Checking unchecks the rest of the group; unchecking is refused while no other member of
  // the group is checked.
  void SetIsChecked(bool Value);
  // Compared exactly; buttons with empty names form one group.
  const std::string& GroupName() const { return groupName_; }
  void SetGroupName(const std::string& Value) { groupName_ = Value; }

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void BindStyleParts() override;

private:
  TkxTogglePress press_;
  bool isChecked_ = false;
  std::string groupName_;
};

class TkxHudRadioButton : public TkxRadioButton {
  KX_CLASS(TkxHudRadioButton, TkxRadioButton)
};

}  // namespace kx
