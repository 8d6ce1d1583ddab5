// The controls unit's start-up registration.
#include "kx_controls.h"

#include "kx_class_registry.h"
#include "kx_streaming.h"

namespace kx {

// Registers the built-in style and then the control classes at start-up, in a single pass. The
// style resource goes in first, the classes follow as lists of class infos under category names,
// and the list box, tab control and extended control sources add their own classes at the end.
// Helper classes go through RegisterClasses instead, which takes no category name.
void RegisterControlClasses() {
  RegisterDefaultStyleResource();
  RegisterObjectCategory("Popup", {&TkxPopup::StaticClassInfo(), &TkxMessagePopup::StaticClassInfo()});
  RegisterObjectCategory("Windows", {&TkxBackground::StaticClassInfo(), &TkxWindow::StaticClassInfo(),
                                     &TkxLayerWindow::StaticClassInfo(), &TkxSizeGrip::StaticClassInfo(),
                                     &TkxCloseButton::StaticClassInfo()});
  // This is not the whole "Controls" category: the same name is passed again below for the text
  // boxes, the memo and the tree view, and the list box source adds to it too.
  RegisterObjectCategory(
      "Controls",
      {&TkxLabel::StaticClassInfo(), &TkxValueLabel::StaticClassInfo(), &TkxButton::StaticClassInfo(),
       &TkxBitmapButton::StaticClassInfo(), &TkxPathButton::StaticClassInfo(), &TkxSpeedButton::StaticClassInfo(),
       &TkxCheckBox::StaticClassInfo(), &TkxRadioButton::StaticClassInfo(), &TkxGroupBox::StaticClassInfo(),
       &TkxProgressBar::StaticClassInfo(), &TkxTrack::StaticClassInfo(), &TkxThumb::StaticClassInfo(),
       &TkxScrollBar::StaticClassInfo(), &TkxAniIndicator::StaticClassInfo(), &TkxExpanderButton::StaticClassInfo(),
       &TkxExpander::StaticClassInfo(), &TkxTrackBar::StaticClassInfo(), &TkxToolButton::StaticClassInfo(),
       &TkxToolPathButton::StaticClassInfo(), &TkxAngleButton::StaticClassInfo(), &TkxPopupBox::StaticClassInfo(),
       &TkxSplitter::StaticClassInfo(), &TkxStatusBar::StaticClassInfo(), &TkxToolBar::StaticClassInfo(),
       &TkxBitmapStateButton::StaticClassInfo()});
  RegisterObjectCategory("Controls", {&TkxTextBox::StaticClassInfo(), &TkxNumberBox::StaticClassInfo()});
  RegisterObjectCategory("Controls", {&TkxMemo::StaticClassInfo()});
  RegisterObjectCategory("Layout", {&TkxPanel::StaticClassInfo(), &TkxScrollBox::StaticClassInfo()});
  // Each HUD variant is a class with its own class info, so listing TkxButton under "Controls"
  // does not cover TkxHudButton. A new variant needs its own entry.
  RegisterObjectCategory(
      "HUD", {&TkxHudPanel::StaticClassInfo(), &TkxHudWindow::StaticClassInfo(), &TkxHudButton::StaticClassInfo(), &TkxHudSpeedButton::StaticClassInfo(),
              &TkxHudAngleButton::StaticClassInfo(), &TkxHudTrack::StaticClassInfo(),
              &TkxHudTrackBar::StaticClassInfo(), &TkxHudScrollBar::StaticClassInfo(),
              &TkxHudPopupBox::StaticClassInfo(), &TkxHudLabel::StaticClassInfo(), &TkxHudCheckBox::StaticClassInfo(),
              &TkxHudRadioButton::StaticClassInfo(), &TkxHudGroupBox::StaticClassInfo(),
              &TkxHudCloseButton::StaticClassInfo(), &TkxHudStatusBar::StaticClassInfo(),
              &TkxHudSizeGrip::StaticClassInfo()});
  RegisterObjectCategory("HUD", {&TkxHudTextBox::StaticClassInfo(), &TkxHudNumberBox::StaticClassInfo()});
  RegisterObjectCategory("HUD", {&TkxHudMemo::StaticClassInfo()});
  RegisterObjectCategory("Controls", {&TkxTreeView::StaticClassInfo()});
  RegisterObjectCategory("Items", {&TkxTreeViewItem::StaticClassInfo()});
  // The selection class is registered without a category, unlike the tree view and its item just
  // above.
  RegisterClasses<TkxTreeViewSelection>();
  RegisterObjectCategory("Colors", {&TkxColorQuad::StaticClassInfo(), &TkxColorPicker::StaticClassInfo(),
                                    &TkxGradientEdit::StaticClassInfo(), &TkxColorBox::StaticClassInfo()});
  RegisterListBoxClasses();
  RegisterClasses<TkxScrollLayout>();
  RegisterTabControlClasses();
  // This call also reaches RegisterCompoundControlClasses, so the compound editors need no call of
  // their own here.
  RegisterExtendedControlClasses();
}

}  // namespace kx
