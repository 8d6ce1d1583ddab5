// Close button, size grip and status bar.
#include "kx_window_parts.h"

#include "kx_class_builder.h"
#include "kx_forms.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxCloseButton) {
  b.Property("Width", &TkxCloseButton::Width, &TkxCloseButton::SetWidth).Default(20.0f);
  b.Property("Height", &TkxCloseButton::Height, &TkxCloseButton::SetHeight).Default(20.0f);
  b.Property("CloseForm", &TkxCloseButton::CloseForm, &TkxCloseButton::SetCloseForm).Default(true);
  b.Property("OnClick", &TkxCloseButton::OnClick);
}

KX_IMPLEMENT_CLASS(TkxSizeGrip) {}

KX_IMPLEMENT_CLASS(TkxStatusBar) {
  b.Property("Align", &TkxStatusBar::Align, &TkxStatusBar::SetAlign).Default(TkxAlign::kaBottom);
  b.Property("Height", &TkxStatusBar::Height, &TkxStatusBar::SetHeight).Default(22.0f);
  b.Property("ShowSizeGrip", &TkxStatusBar::ShowSizeGrip, &TkxStatusBar::SetShowSizeGrip).Default(true);
}

KX_IMPLEMENT_CLASS(TkxHudCloseButton) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudSizeGrip) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudStatusBar) { b.Hud(); }

// ---- TkxCloseButton

void TkxCloseButton::Initialize() {
  inherited::Initialize();
  SetWidth(20);
  SetHeight(20);
  SetCanFocused(false);
  closeForm_ = true;
}

void TkxCloseButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxCloseButton> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (self && Button == TMouseButton::mbLeft) pressed_ = true;
}

// The release position is not examined: a left press on the button and a release anywhere
// close. A release without that press (another button, or a press that began elsewhere) does
// nothing, so a right click never closes.
void TkxCloseButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxCloseButton> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || !pressed_) return;
  if (closeForm_ && Scene()) {
    for (TComponent* c = Scene()->GetOwner(); c; c = c->Owner())
      if (auto* form = dynamic_cast<TCustomForm*>(c)) {
        form->Close();
        break;
      }
    if (!self) return;
  }
  pressed_ = false;
  OnClick(this);
}

// ---- TkxStatusBar

void TkxStatusBar::Initialize() {
  inherited::Initialize();
  SetHeight(22);
  SetAlign(TkxAlign::kaBottom);
  showSizeGrip_ = true;
}

void TkxStatusBar::SetShowSizeGrip(bool Value) {
  if (showSizeGrip_ == Value) return;
  showSizeGrip_ = Value;
  SetResource(Resource());
}

// Style parts are usually locked and not hit-testable; the grip must take the press that sizes
// the window.
void TkxStatusBar::BindStyleParts() {
  inherited::BindStyleParts();
  TkxObject* part = FindStylePart("sizegrip");
  if (!part || !part->IsVisual()) return;
  TkxVisualObject* grip = part->AsVisual();
  grip->SetVisible(showSizeGrip_);
  if (!IsDesignMode()) {
    grip->SetLocked(false);
    grip->SetHitTest(true);
  }
}

}  // namespace kx
