// The progress bar sizes its indicator part to the value's share of the track's inner length;
// an indicator shorter than 3 pixels is hidden, since its rounded ends would not fit.
#include "kx_progress_bar.h"

#include "kx_class_builder.h"
#include "kx_flag_guard.h"

namespace kx {

// Turns a number into the length of one style part. SetValue, SetData and the binding of a style
// all lead to ArrangeChildren, which looks the parts up by name on each run and keeps no pointers
// to them. The setters of Min, Max and Orientation only store their value, so a caller sees their
// effect after the next layout.
KX_IMPLEMENT_CLASS(TkxProgressBar) {
  b.Property("Width", &TkxProgressBar::Width, &TkxProgressBar::SetWidth).Default(100.0f);
  b.Property("Height", &TkxProgressBar::Height, &TkxProgressBar::SetHeight).Default(20.0f);
  b.Property("Min", &TkxProgressBar::Min, &TkxProgressBar::SetMin);
  b.Property("Max", &TkxProgressBar::Max, &TkxProgressBar::SetMax);
  b.Property("Orientation", &TkxProgressBar::Orientation, &TkxProgressBar::SetOrientation);
  b.Property("Value", &TkxProgressBar::Value, &TkxProgressBar::SetValue);
}

void TkxProgressBar::Initialize() {
  inherited::Initialize();
  SetWidth(100);
  SetHeight(20);
  max_ = 100;
  SetCanFocused(false);
}

void TkxProgressBar::SetValue(float Value) {
  if (Value == value_) return;
  value_ = Value;
  ArrangeChildren();
}

TValue TkxProgressBar::GetData() { return TValue(value_); }

void TkxProgressBar::SetData(const TValue& Value) { SetValue(float(Value.AsFloat())); }

void TkxProgressBar::BindStyleParts() {
  inherited::BindStyleParts();
  const char* name = orientation_ == TkxOrientation::kxHorizontal ? "hindicator" : "vindicator";
  // Only the part for the current orientation gets the trigger; the layout that follows sets its
  // visibility from its length.
  if (TkxObject* indicator = FindStylePart(name); indicator && indicator->IsVisual())
    indicator->FireTrigger(this, "IsVisible");
  ArrangeChildren();
}

void TkxProgressBar::ArrangeChildren() {
  // The flag covers the sizing of the parts only: a nested call skips it and still runs the
  // inherited layout.
  if (!arranging_) {
    TkxFlagGuard guard(arranging_, true);
    TkxObject* track = FindStylePart("Track");
    // An empty or reversed range leaves both indicators as they are and keeps the division below
    // away from zero.
    if (track && track->IsVisual() && max_ > min_) {
      TkxVisualObject* t = track->AsVisual();
      const float f = (value_ - min_) / (max_ - min_);
      TkxObject* h = FindStylePart("hindicator");
      TkxObject* v = FindStylePart("vindicator");
      TkxVisualObject* hv = h && h->IsVisual() ? h->AsVisual() : nullptr;
      TkxVisualObject* vv = v && v->IsVisual() ? v->AsVisual() : nullptr;
      if (orientation_ == TkxOrientation::kxHorizontal) {
        if (hv) {
          // Value 25 in 0 to 100, a track 100 wide with margins of 2 and an indicator padding of 1
          // on each side give 0.25 * (100 - 4 - 2) = 23.5.
          hv->SetWidth(f * (t->Width() - t->Margins()->Left() - t->Margins()->Right() - hv->Padding()->Left() -
                            hv->Padding()->Right()));
          hv->SetVisible(hv->Width() > 2);
        }
        if (vv) vv->SetVisible(false);
      } else {
        if (vv) {
          vv->SetHeight(f * (t->Height() - t->Margins()->Top() - t->Margins()->Bottom() - vv->Padding()->Top() -
                             vv->Padding()->Bottom()));
          vv->SetVisible(vv->Height() > 2);
        }
        if (hv) hv->SetVisible(false);
      }
    }
  }
  inherited::ArrangeChildren();
}

}  // namespace kx
