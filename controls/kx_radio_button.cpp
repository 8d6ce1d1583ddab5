// Radio buttons: a release inside asks to toggle, which a checked button refuses while it is the
// only checked member of its group.
#include "kx_radio_button.h"

#include <vector>

#include "kx_class_builder.h"

namespace kx {

// Keeps one button of a group checked. The mouse handlers pass the press to press_, and a
// completed one ends in SetIsChecked with the opposite state; SetData takes the same way in.
// SetIsChecked settles the group first and then tells the style, the effects and OnChange.
// Handlers run along the way may free the button, so the code holds a weak reference to itself and
// tests it after such calls.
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

void TkxRadioButton::SetIsChecked(bool Value) {
  if (Value == IsChecked()) return;
  TWeakRef<TkxRadioButton> self(this);
  // Stored first, so that the members unchecked below see a checked button in their group.
  if (Value) StoreCheckedSilently(true);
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
      if (r->IsChecked()) ++checked;
      if (Value) r->SetIsChecked(false);
      if (!self) return;
    }
  }
  if (!Value && (members == 0 || checked == 0)) return;
  ChangeChecked(Value);
}

}  // namespace kx
