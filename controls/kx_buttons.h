#pragma once
// Push buttons, speed, bitmap and tool buttons, check boxes, and the caption-less panel and tool
// bar. They show pressing and checking only by firing "IsPressed" and "IsChecked".
#include <memory>

#include "kx_bitmap.h"
#include "kx_modal.h"
#include "kx_text_control.h"
#include "kx_toggle_control.h"

namespace kx {

class TkxButton : public TkxTextControl {
  KX_CLASS(TkxButton, TkxTextControl)
  void Initialize() override;

  bool IsPressed() const { return isPressed_; }
  // Acts only while StaysPressed is set.
  void SetIsPressed(bool Value);
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  bool StaysPressed() const { return staysPressed_; }
  // Stores the flag only: isPressed_ is not touched, so a pressed button stays pressed when this
  // is switched off.
  void SetStaysPressed(bool Value) { staysPressed_ = Value; }

  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

private:
  bool pressedByMouse_ = false;
  bool isPressed_ = false;
  TModalResult modalResult_ = mrNone;
  bool staysPressed_ = false;
};

class TkxSpeedButton : public TkxButton {
  KX_CLASS(TkxSpeedButton, TkxButton)
  void Initialize() override;
};

KX_ENUM(TkxButtonLayout, kxGlyphLeft, kxGlyphRight, kxGlyphTop, kxGlyphBottom)

// Aligns a button's glyph part (its image or path holder) to the side Layout names, Size
// across, Spacing away from the caption.
void PlaceGlyphPart(TkxVisualObject& Part, TkxButtonLayout Layout, float Size, float Spacing);

class TkxBitmapButton : public TkxButton {
  KX_CLASS(TkxBitmapButton, TkxButton)
  TkxBitmapButton();
  ~TkxBitmapButton() override;
  void Initialize() override;

  TkxBitmap* Bitmap() const { return bitmap_.get(); }
  // Dereferences bitmap_ untested, so the object must exist by then. The call does not replace
  // that object, so a pointer taken from Bitmap() stays valid across it.
  void SetBitmap(const TkxBitmap* Value) { bitmap_->Assign(Value); }
  TkxButtonLayout BitmapLayout() const { return bitmapLayout_; }
  void SetBitmapLayout(TkxButtonLayout Value);
  float BitmapSpacing() const { return bitmapSpacing_; }
  void SetBitmapSpacing(float Value);
  float BitmapSize() const { return bitmapSize_; }
  void SetBitmapSize(float Value);
  float BitmapPadding() const { return bitmapPadding_; }
  void SetBitmapPadding(float Value);

  void BindStyleParts() override;

private:
  // Field is a reference to the member to change, so that one body can serve spacing, size and
  // padding.
  void SetLayoutValue(float& Field, float Value);

  std::unique_ptr<TkxBitmap> bitmap_;
  TkxButtonLayout bitmapLayout_ = TkxButtonLayout::kxGlyphLeft;
  float bitmapSpacing_ = 0;
  float bitmapSize_ = 32;
  float bitmapPadding_ = 2;
};

class TkxToolButton : public TkxBitmapButton {
  KX_CLASS(TkxToolButton, TkxBitmapButton)
  void Initialize() override;
};

class TkxCheckBox : public TkxToggleControl {
  KX_CLASS(TkxCheckBox, TkxToggleControl)
};

// Derives from TkxControl rather than TkxTextControl, which is why it has no caption.
class TkxPanel : public TkxControl {
  KX_CLASS(TkxPanel, TkxControl)
};

class TkxToolBar : public TkxControl {
  KX_CLASS(TkxToolBar, TkxControl)
  void Initialize() override;
};

// The toggle of an expander's header; a button styled by "ExpanderButtonStyle".
class TkxExpanderButton : public TkxButton {
  KX_CLASS(TkxExpanderButton, TkxButton)
};

// The HUD classes add no members; each only gives its base a class of its own, so behaviour is
// changed in the base.
class TkxHudButton : public TkxButton {
  KX_CLASS(TkxHudButton, TkxButton)
};
class TkxHudSpeedButton : public TkxSpeedButton {
  KX_CLASS(TkxHudSpeedButton, TkxSpeedButton)
};
class TkxHudCheckBox : public TkxCheckBox {
  KX_CLASS(TkxHudCheckBox, TkxCheckBox)
};
class TkxHudPanel : public TkxPanel {
  KX_CLASS(TkxHudPanel, TkxPanel)
};

}  // namespace kx
