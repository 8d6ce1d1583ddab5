// The design hook for a form designer, the library's registration and the design unit.
#include "kx_reg.h"

#include <memory>

#include "kx_controls.h"
#include "kx_custom_scene.h"
#include "kx_dsgn.h"
#include "kx_form_designer.h"
#include "kx_frame.h"
#include "kx_property_tree.h"
#include "kx_scene.h"
#include "kx_shapes.h"
#include "kx_style_resources.h"

namespace kx {

// Connects the library to a form designer. Calls on the design hook go to the form designer found
// for the root component, and without one they do nothing or return an empty result. Two class
// lists decide what RegisterKaxel announces and in which way. InitializeDesignUnit makes the hook,
// installs it if no other is active and passes RegisterKaxel on for registration;
// FinalizeDesignUnit uninstalls the hook only if it is still the active one, then destroys it.
void TkxIDEDesigner::SelectInDesigner(TComponent* Root, TkxObject* Obj, const std::vector<TkxObject*>&) {
  if (IFormDesigner* d = FormDesignerOf(Root)) d->SelectComponent(Obj);
}

void TkxIDEDesigner::NotifyModified(TComponent* Root) {
  if (IFormDesigner* d = FormDesignerOf(Root)) d->Modified();
}

// The class name is turned into a base name first, so "TkxButton" asks the form designer for a
// name built on "TButton". A root without a form designer gives an empty string, which the caller
// must be ready for.
std::string TkxIDEDesigner::MakeUniqueName(TComponent* Root, const std::string& ClassName) {
  IFormDesigner* d = FormDesignerOf(Root);
  return d ? d->UniqueName(DesignNameBase(ClassName)) : std::string();
}

// The form designer keeps its own selection marks; the scene draws none for it.
bool TkxIDEDesigner::IsDesignSelected(TComponent*, TkxObject*) { return false; }

// Swaps the prefix "Tkx" for "T": "TkxPanel" becomes "TPanel". The test is case-sensitive, and a
// name without the prefix just gets a "T" in front, so "Panel" gives "TPanel" as well. Dropping
// the prefix only moves the view; the caller's text is not touched.
std::string DesignNameBase(std::string_view ClassName) {
  if (ClassName.starts_with("Tkx")) ClassName.remove_prefix(3);
  return "T" + std::string(ClassName);
}

// The classes that get a place on the palette page. The list is built on the first call and not at
// program start, so it does not depend on the order in which static objects are set up; the
// reference stays good until the program ends.
const std::vector<const TClassInfo*>& KaxelPaletteClasses() {
  static const std::vector<const TClassInfo*> classes{
      &TkxScene::StaticClassInfo(), &TkxResources::StaticClassInfo(), &TkxBrushDialog::StaticClassInfo()};
  return classes;
}

// The classes registered without a palette icon, built on first use like the palette list. The
// list is kept by hand: a new class that is put in neither list is not announced by RegisterKaxel.
// No class stands in both, so each is registered in one way only.
const std::vector<const TClassInfo*>& KaxelDesignClasses() {
  static const std::vector<const TClassInfo*> classes{
      &TkxColorAnimation::StaticClassInfo(),
      &TkxFloatAnimation::StaticClassInfo(),
      &TkxBitmapAnimation::StaticClassInfo(),
      &TkxRectAnimation::StaticClassInfo(),
      &TkxColorKeyAnimation::StaticClassInfo(),
      &TkxFloatKeyAnimation::StaticClassInfo(),
      &TkxGradientAnimation::StaticClassInfo(),
      &TkxPathAnimation::StaticClassInfo(),
      &TkxShadowEffect::StaticClassInfo(),
      &TkxBlurEffect::StaticClassInfo(),
      &TkxGlowEffect::StaticClassInfo(),
      &TkxBevelEffect::StaticClassInfo(),
      &TkxReflectionEffect::StaticClassInfo(),
      &TkxBrushObject::StaticClassInfo(),
      &TkxLayout::StaticClassInfo(),
      &TkxScaledLayout::StaticClassInfo(),
      &TkxGrid::StaticClassInfo(),
      &TkxLine::StaticClassInfo(),
      &TkxRectangle::StaticClassInfo(),
      &TkxRoundRect::StaticClassInfo(),
      &TkxEllipse::StaticClassInfo(),
      &TkxText::StaticClassInfo(),
      &TkxPath::StaticClassInfo(),
      &TkxImage::StaticClassInfo(),
      &TkxPaintBox::StaticClassInfo(),
      &TkxBlurRectangle::StaticClassInfo(),
      &TkxBlurRoundRect::StaticClassInfo(),
      &TkxControl::StaticClassInfo(),
      &TkxBackground::StaticClassInfo(),
      &TkxPanel::StaticClassInfo(),
      &TkxToolBar::StaticClassInfo(),
      &TkxStatusBar::StaticClassInfo(),
      &TkxLabel::StaticClassInfo(),
      &TkxValueLabel::StaticClassInfo(),
      &TkxButton::StaticClassInfo(),
      &TkxBitmapButton::StaticClassInfo(),
      &TkxCheckBox::StaticClassInfo(),
      &TkxRadioButton::StaticClassInfo(),
      &TkxSizeGrip::StaticClassInfo(),
      &TkxFrame::StaticClassInfo(),
      &TkxTrack::StaticClassInfo(),
      &TkxTrackBar::StaticClassInfo(),
      &TkxThumb::StaticClassInfo(),
      &TkxScrollBar::StaticClassInfo(),
      &TkxGroupBox::StaticClassInfo(),
      &TkxProgressBar::StaticClassInfo(),
      &TkxAniIndicator::StaticClassInfo(),
      &TkxSpeedButton::StaticClassInfo(),
      &TkxScrollBox::StaticClassInfo(),
      &TkxTextBox::StaticClassInfo(),
      &TkxListBox::StaticClassInfo(),
      &TkxListBoxItem::StaticClassInfo(),
      &TkxStringListBox::StaticClassInfo(),
      &TkxStringComboBox::StaticClassInfo(),
      &TkxTabItem::StaticClassInfo(),
      &TkxTabControl::StaticClassInfo(),
      &TkxColorQuad::StaticClassInfo(),
      &TkxColorPicker::StaticClassInfo(),
      &TkxGradientEdit::StaticClassInfo(),
      &TkxColorBox::StaticClassInfo(),
      &TkxHorzListBox::StaticClassInfo(),
      &TkxNumberBox::StaticClassInfo(),
      &TkxAngleButton::StaticClassInfo(),
      &TkxMemo::StaticClassInfo(),
      &TkxPopupBox::StaticClassInfo(),
      &TkxBitmapStateButton::StaticClassInfo(),
      &TkxPathButton::StaticClassInfo(),
      &TkxIPhoneButton::StaticClassInfo(),
      &TkxDockBar::StaticClassInfo(),
      &TkxCloseButton::StaticClassInfo(),
      &TkxExpanderButton::StaticClassInfo(),
      &TkxExpander::StaticClassInfo(),
      &TkxTreeView::StaticClassInfo(),
      &TkxTreeViewItem::StaticClassInfo(),
      &TkxToolButton::StaticClassInfo(),
      &TkxToolPathButton::StaticClassInfo(),
      &TkxWindow::StaticClassInfo(),
      &TkxImageListBox::StaticClassInfo(),
      &TkxHorzImageListBox::StaticClassInfo(),
      &TkxSplitter::StaticClassInfo(),
      &TkxDropTarget::StaticClassInfo(),
      &TkxSelection::StaticClassInfo(),
      &TkxSelectionPoint::StaticClassInfo(),
      &TkxPopup::StaticClassInfo(),
      &TkxMessagePopup::StaticClassInfo(),
      &TkxPlotGrid::StaticClassInfo(),
      &TkxInspector::StaticClassInfo(),
      &TkxCompoundTrackBar::StaticClassInfo(),
      &TkxCompoundAngleBar::StaticClassInfo(),
      &TkxCompoundTextBox::StaticClassInfo(),
      &TkxCompoundNumberBox::StaticClassInfo(),
      &TkxCompoundPopupBox::StaticClassInfo(),
      &TkxHudWindow::StaticClassInfo(),
      &TkxHudButton::StaticClassInfo(),
      &TkxHudSpeedButton::StaticClassInfo(),
      &TkxHudTrack::StaticClassInfo(),
      &TkxHudTrackBar::StaticClassInfo(),
      &TkxHudScrollBar::StaticClassInfo(),
      &TkxHudTextBox::StaticClassInfo(),
      &TkxHudNumberBox::StaticClassInfo(),
      &TkxHudListBox::StaticClassInfo(),
      &TkxHudComboBox::StaticClassInfo(),
      &TkxHudStringComboBox::StaticClassInfo(),
      &TkxHudImageListBox::StaticClassInfo(),
      &TkxHudHorzImageListBox::StaticClassInfo(),
      &TkxHudMemo::StaticClassInfo(),
      &TkxHudAngleButton::StaticClassInfo(),
      &TkxHudPopupBox::StaticClassInfo(),
      &TkxHudHorzListBox::StaticClassInfo(),
      &TkxHudLabel::StaticClassInfo(),
      &TkxHudCheckBox::StaticClassInfo(),
      &TkxHudRadioButton::StaticClassInfo(),
      &TkxHudGroupBox::StaticClassInfo(),
      &TkxHudTabControl::StaticClassInfo(),
      &TkxHudTabItem::StaticClassInfo(),
      &TkxHudPanel::StaticClassInfo(),
      &TkxHudCloseButton::StaticClassInfo(),
      &TkxHudStatusBar::StaticClassInfo(),
      &TkxHudSizeGrip::StaticClassInfo(),
      &TkxLayerWindow::StaticClassInfo()};
  return classes;
}

// Registers one class per call, in list order: palette classes first, then those without an icon,
// then the property editors. It is not called directly here; InitializeDesignUnit hands its
// address to RegisterUnit.
void RegisterKaxel() {
  for (const TClassInfo* c : KaxelPaletteClasses()) RegisterComponents(KaxelPalettePage, {c});
  for (const TClassInfo* c : KaxelDesignClasses()) RegisterNoIcon({c});
  RegisterKaxelPropertyEditors();
}

namespace {
// The one owner of the hook made here. An empty pointer means the design unit is not initialized,
// which is what both functions below test.
std::unique_ptr<TkxIDEDesigner>& OwnedHook() {
  static std::unique_ptr<TkxIDEDesigner> hook;
  return hook;
}
}  // namespace

// A second call keeps the hook that already exists. The hook is owned here even when another one
// is active and it is never installed.
void InitializeDesignUnit() {
  std::unique_ptr<TkxIDEDesigner>& hook = OwnedHook();
  if (!hook) {
    hook = std::make_unique<TkxIDEDesigner>();
    // A hook installed before (a test's, a designer window's) stays in place.
    if (!ActiveDesigner()) SetActiveDesigner(hook.get());
  }
  // Registration is nested: the package gets a function that registers the unit, and the unit gets
  // RegisterKaxel. The lambda captures nothing, so it may be run later without depending on
  // anything local to this call.
  RegisterPackage(KaxelPackageName, [] { RegisterUnit(KaxelUnitName, &RegisterKaxel); });
}

// Does nothing if the unit was not initialized or has already been finalized.
void FinalizeDesignUnit() {
  std::unique_ptr<TkxIDEDesigner>& hook = OwnedHook();
  if (!hook) return;
  // The active designer is a plain pointer to the hook, so it must be cleared before the hook is
  // destroyed or it would dangle. A hook installed by someone else is left active.
  if (ActiveDesigner() == hook.get()) SetActiveDesigner(nullptr);
  // Leaves the owner empty, so a later InitializeDesignUnit makes a new hook.
  hook.reset();
}

}  // namespace kx
