#pragma once
// Popups: a control whose subtree is lifted, while it is open, into a borderless form with a
// transparent scene of its own, placed next to a target, a rectangle or the mouse; the message
// popup opens modally over the top of its form.
#include <memory>

#include "kx_bounds.h"
#include "kx_control.h"
#include "kx_forms.h"
#include "kx_modal.h"
#include "kx_style_resources.h"
#include "kx_timer.h"

namespace kx {

class TkxPopup;
class TkxScene;

KX_ENUM(TkxPlacement, kxPlacementBottom, kxPlacementTop, kxPlacementLeft, kxPlacementRight, kxPlacementCenter,
        kxPlacementAbsolute, kxPlacementMouse)

// The borderless stay-on-top form that shows an open popup.
class TkxPopupForm : public TCustomForm {
  KX_CLASS(TkxPopupForm, TCustomForm)
  TkxPopup* Popup() const { return popup_.Get(); }
  // Set when the form closes itself; the popup then only forgets it.
  bool Closing() const { return closing_; }

protected:
  void DoClose(TCloseAction& Action) override;
  void Deactivate() override;
  // A form freed from outside gives the open popup back first.
  void BeforeDestruction() override;

private:
  friend class TkxPopup;
  TWeakRef<TkxPopup> popup_;
  bool closing_ = false;
};

class TkxPopup : public TkxControl {
  KX_CLASS(TkxPopup, TkxControl)
  TkxPopup();
  ~TkxPopup() override;
  void Initialize() override;

  bool IsOpen() const { return isOpen_; }
  void SetIsOpen(bool Value);
  bool StaysOpen() const { return staysOpen_; }
  void SetStaysOpen(bool Value) { staysOpen_ = Value; }
  TkxPlacement Placement() const { return placement_; }
  void SetPlacement(TkxPlacement Value) { placement_ = Value; }
  TkxVisualObject* PlacementTarget() const { return placementTarget_.Get(); }
  void SetPlacementTarget(TkxVisualObject* Value) { placementTarget_ = Value; }
  // Edited in place; streams read into it.
  TkxBounds* PlacementRectangle() const { return placementRectangle_.get(); }
  void SetPlacementRectangle(const TkxBounds* Value) { placementRectangle_->Assign(Value); }
  float HorizontalOffset() const { return horizontalOffset_; }
  void SetHorizontalOffset(float Value) { horizontalOffset_ = Value; }
  float VerticalOffset() const { return verticalOffset_; }
  void SetVerticalOffset(float Value) { verticalOffset_ = Value; }
  bool DragWithParent() const { return dragWithParent_; }
  void SetDragWithParent(bool Value) { dragWithParent_ = Value; }
  // The style resources of the popup's own scene; the scene's style when null.
  TkxResources* Style() const { return style_.Get(); }
  void SetStyle(TkxResources* Value) { style_ = Value; }

  // While open: the form and the scene the subtree lives in.
  TkxPopupForm* Form() const { return form_; }
  TkxScene* PopupScene() const { return popupScene_; }

  virtual void ApplyPlacement();
  // Opens the popup and handles messages until its form has a modal result, the form is gone
  // or the application terminates; returns the modal result (0 when it did not open).
  virtual TModalResult PopupModal();
  virtual void Popup();
  virtual void ClosePopup();

  void Paint() override;

protected:
  void BeforeDestruction() override;
  TkxVisualObject* Target() const;

private:
  TWeakRef<TkxObject> savedParent_;
  IkxScene* savedScene_ = nullptr;
  TWeakRef<TComponent> savedSceneComponent_;
  bool savedAsRoot_ = false;
  // Kept until ClosePopup, which the form also runs when it is freed, so they never dangle.
  TkxPopupForm* form_ = nullptr;
  TkxScene* popupScene_ = nullptr;
  bool isOpen_ = false;
  bool staysOpen_ = false;
  TkxPlacement placement_ = TkxPlacement::kxPlacementBottom;
  TWeakRef<TkxVisualObject> placementTarget_;
  std::unique_ptr<TkxBounds> placementRectangle_;
  float horizontalOffset_ = 0;
  float verticalOffset_ = 0;
  bool dragWithParent_ = false;
  TWeakRef<TTimer> followTimer_;
  bool closing_ = false;
  TWeakRef<TkxResources> style_;
};

class TkxMessagePopup : public TkxPopup {
  KX_CLASS(TkxMessagePopup, TkxPopup)
  void Initialize() override;
  void ApplyPlacement() override;
  TModalResult PopupModal() override;
};

}  // namespace kx
