// Radio buttons: pressing is the check box's; a release inside asks to toggle, which a checked
// button refuses while it is the only checked member of its group.
#include "kx_radio_button.h"

#include <vector>

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxRadioButton) {
  b.Property("Width", &TkxRadioButton::Width, &TkxRadioButton::SetWidth).Default(120.0f);
  b.Property("Height", &TkxRadioButton::Height, &TkxRadioButton::SetHeight).Default(19.0f);
  b.Property("IsPressed", &TkxRadioButton::IsPressed);
  b.Property("IsChecked", &TkxRadioButton::IsChecked, &TkxRadioButton::SetIsChecked);
  b.Property("Font", &TkxRadioButton::Font, &TkxRadioButton::SetFont);
  b.Property("TextAlign", &TkxRadioButton::TextAlign, &TkxRadioButton::SetTextAlign);
  b.Property("Text", &TkxRadioButton::Text, &TkxRadioButton::SetText);
  b.Property("GroupName", &TkxRadioButton::GroupName, &TkxRadioButton::SetGroupName);
  b.Property("OnChange", &TkxRadioButton::OnChange);
}

KX_IMPLEMENT_CLASS(TkxHudRadioButton) { b.Hud(); }

void TkxRadioButton::Initialize() {
  inherited::Initialize();
  SetWidth(120);
  SetHeight(19);
  AutoCapture = true;
  SetCanFocused(true);
  SetTextAlign(TkxTextAlign::kxTextAlignNear);
}

void TkxRadioButton::SetIsChecked(bool Value) {
  if (Value == isChecked_) return;
  TWeakRef<TkxRadioButton> self(this);
  // Stored first, so that the members unchecked below see a checked button in their group.
  if (Value) isChecked_ = true;
  int members = 0, checked = 0;
  if (TkxObject* parent = Parent()) {
    // Over a copy: an OnChange handler may move or free siblings.
    std::vector<TWeakRef<TkxRadioButton>> group;
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (auto* r = dynamic_cast<TkxRadioButton*>(parent->ChildAt(i)); r && r != this && r->groupName_ == groupName_)
        group.emplace_back(r);
    for (TWeakRef<TkxRadioButton>& ref : group) {
      TkxRadioButton* r = ref.Get();
      if (!r) continue;
      ++members;
      if (r->isChecked_) ++checked;
      if (Value) r->SetIsChecked(false);
      if (!self) return;
    }
  }
  if (!Value && (members == 0 || checked == 0)) return;
  isChecked_ = Value;
  FireTrigger(this, "IsChecked");
  if (!self) return;
  FireTriggerOnEffects(this, "IsChecked");
  if (self) OnChange(this);
}

TValue TkxRadioButton::GetData() { return TValue(isChecked_); }

void TkxRadioButton::SetData(const TValue& Value) { SetIsChecked(Value.AsBoolean()); }

void TkxRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxRadioButton> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (self && Button == TMouseButton::mbLeft) press_.Begin(*this);
}

void TkxRadioButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxRadioButton> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (self) press_.Follow(*this, Shift, X, Y);
}

void TkxRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxRadioButton> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self && press_.End(*this, X, Y)) SetIsChecked(!isChecked_);
}

void TkxRadioButton::BindStyleParts() {
  inherited::BindStyleParts();
  TWeakRef<TkxRadioButton> self(this);
  FireTrigger(this, "IsChecked");
  if (self) FireTriggerOnEffects(this, "IsChecked");
}

}  // namespace kx
