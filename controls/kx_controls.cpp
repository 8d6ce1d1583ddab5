// The controls unit's start-up registration.
#include "kx_controls.h"

#include "kx_streaming.h"

namespace kx {

void RegisterControlClasses() {
  RegisterDefaultStyleResource();
  RegisterObjectCategory("Popup", {&TkxPopup::StaticClassInfo(), &TkxMessagePopup::StaticClassInfo()});
  RegisterObjectCategory(
      "Controls",
      {&TkxLabel::StaticClassInfo(), &TkxButton::StaticClassInfo(), &TkxBitmapButton::StaticClassInfo(),
       &TkxSpeedButton::StaticClassInfo(), &TkxCheckBox::StaticClassInfo(), &TkxTrack::StaticClassInfo(),
       &TkxThumb::StaticClassInfo(), &TkxScrollBar::StaticClassInfo(), &TkxTrackBar::StaticClassInfo(),
       &TkxToolButton::StaticClassInfo(), &TkxPopupBox::StaticClassInfo(), &TkxToolBar::StaticClassInfo(),
       &TkxListBox::StaticClassInfo(), &TkxHorzListBox::StaticClassInfo(), &TkxTextBox::StaticClassInfo()});
  RegisterObjectCategory("Layout", {&TkxPanel::StaticClassInfo(), &TkxScrollBox::StaticClassInfo()});
  RegisterObjectCategory(
      "HUD", {&TkxHudPanel::StaticClassInfo(), &TkxHudButton::StaticClassInfo(), &TkxHudSpeedButton::StaticClassInfo(),
              &TkxHudTrack::StaticClassInfo(), &TkxHudTrackBar::StaticClassInfo(), &TkxHudScrollBar::StaticClassInfo(),
              &TkxHudPopupBox::StaticClassInfo(), &TkxHudLabel::StaticClassInfo(), &TkxHudCheckBox::StaticClassInfo(),
              &TkxHudTextBox::StaticClassInfo()});
  RegisterObjectCategory("Items", {&TkxListBoxItem::StaticClassInfo(), &TkxListBoxSelection::StaticClassInfo()});
  RegisterClasses<TkxScrollLayout>();
  RegisterTabControlClasses();
}

}  // namespace kx
