#pragma once
// TkxRadioButton: a toggle whose checking unchecks the other buttons of its group, the radio
// buttons of the same parent with the same GroupName.
#include <string>

#include "kx_toggle_control.h"

namespace kx {

class TkxRadioButton : public TkxToggleControl {
  KX_CLASS(TkxRadioButton, TkxToggleControl)

  // Checking unchecks the rest of the group; unchecking is refused while no other member of
  // the group is checked.
  void SetIsChecked(bool Value) override;
  // Compared exactly; buttons with empty names form one group.
  const std::string& GroupName() const { return groupName_; }
  void SetGroupName(const std::string& Value) { groupName_ = Value; }

private:
  std::string groupName_;
};

class TkxHudRadioButton : public TkxRadioButton {
  KX_CLASS(TkxHudRadioButton, TkxRadioButton)
};

}  // namespace kx
