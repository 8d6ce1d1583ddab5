// Tracks, track bars and scroll bars. A value is snapped to Frequency and clamped to the range
// before it is compared with the stored one, so a step that the range absorbs reports nothing.
#include "kx_tracks.h"

#include <cmath>

#include "kx_buttons.h"
#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxThumb) {}

KX_IMPLEMENT_CLASS(TkxCustomTrack) {}

KX_IMPLEMENT_CLASS(TkxTrack) {
  b.Property("Min", &TkxTrack::Min, &TkxTrack::SetMin);
  b.Property("Max", &TkxTrack::Max, &TkxTrack::SetMax);
  b.Property("Frequency", &TkxTrack::Frequency, &TkxTrack::SetFrequency);
  b.Property("Orientation", &TkxTrack::Orientation, &TkxTrack::SetOrientation);
  b.Property("Value", &TkxTrack::Value, &TkxTrack::SetValue);
  b.Property("ViewportSize", &TkxTrack::ViewportSize, &TkxTrack::SetViewportSize);
  b.Property("Tracking", &TkxTrack::Tracking, &TkxTrack::SetTracking);
  b.Property("OnChange", &TkxTrack::OnChange);
}

KX_IMPLEMENT_CLASS(TkxTrackBar) {
  b.Property("Min", &TkxTrackBar::Min, &TkxTrackBar::SetMin);
  b.Property("Max", &TkxTrackBar::Max, &TkxTrackBar::SetMax);
  b.Property("Frequency", &TkxTrackBar::Frequency, &TkxTrackBar::SetFrequency);
  b.Property("Orientation", &TkxTrackBar::Orientation, &TkxTrackBar::SetOrientation);
  b.Property("Value", &TkxTrackBar::Value, &TkxTrackBar::SetValue);
  b.Property("Tracking", &TkxTrackBar::Tracking, &TkxTrackBar::SetTracking);
  b.Property("OnChange", &TkxTrackBar::OnChange);
}

KX_IMPLEMENT_CLASS(TkxScrollBar) {
  b.Property("Min", &TkxScrollBar::Min, &TkxScrollBar::SetMin);
  b.Property("Max", &TkxScrollBar::Max, &TkxScrollBar::SetMax);
  b.Property("Orientation", &TkxScrollBar::Orientation, &TkxScrollBar::SetOrientation);
  b.Property("Value", &TkxScrollBar::Value, &TkxScrollBar::SetValue);
  b.Property("ViewportSize", &TkxScrollBar::ViewportSize, &TkxScrollBar::SetViewportSize);
  b.Property("SmallChange", &TkxScrollBar::SmallChange, &TkxScrollBar::SetSmallChange);
  b.Property("OnChange", &TkxScrollBar::OnChange);
}

KX_IMPLEMENT_CLASS(TkxHudTrack) {}
KX_IMPLEMENT_CLASS(TkxHudTrackBar) {}
KX_IMPLEMENT_CLASS(TkxHudScrollBar) {}

// ---- TkxThumb

void TkxThumb::Initialize() {
  inherited::Initialize();
  SetCanFocused(false);
  AutoCapture = true;
}

void TkxThumb::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxThumb> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft || !Enabled()) return;
  pressed_ = true;
  pressX_ = X;
  pressY_ = Y;
  if (TkxCustomTrack* t = Track()) t->SetFocus();
}

void TkxThumb::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxThumb> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  TkxCustomTrack* t = Track();
  if (!self || !pressed_ || !t || !Enabled()) return;
  const float range = t->Max() - t->Min() + t->ViewportSize();
  if (t->Orientation() == TkxOrientation::kxHorizontal) {
    if (t->Width() > 0) t->SetValue((X + Position()->X() - pressX_) / t->Width() * range + t->Min());
  } else {
    if (t->Height() > 0) t->SetValue((Y + Position()->Y() - pressY_) / t->Height() * range + t->Min());
  }
}

void TkxThumb::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxThumb> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || !pressed_) return;
  pressed_ = false;
  if (TkxCustomTrack* t = Track(); t && !t->Tracking()) t->OnChange(t);
}

// ---- TkxCustomTrack

void TkxCustomTrack::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
  SetWidth(100);
  SetHeight(15);
}

void TkxCustomTrack::SetValue(float Value) {
  float v = Value;
  if (frequency_ != 0) v = float(Round(v / frequency_)) * frequency_;
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  if (v == value_) return;
  value_ = v;
  TWeakRef<TkxCustomTrack> self(this);
  OnInternalChange(this);
  if (!self) return;
  if (tracking_) OnChange(this);
  if (self) ArrangeChildren();
}

void TkxCustomTrack::SetMax(float Value) {
  if (max_ == Value) return;
  max_ = Value;
  if (max_ < min_) max_ = min_ + 0.001f;
  if (viewportSize_ > max_ - min_) viewportSize_ = max_ - min_;
  ArrangeChildren();
}

void TkxCustomTrack::SetMin(float Value) {
  if (min_ == Value) return;
  min_ = Value;
  ArrangeChildren();
}

void TkxCustomTrack::SetViewportSize(float Value) {
  if (viewportSize_ == Value) return;
  viewportSize_ = Value;
  if (viewportSize_ > max_ - min_) viewportSize_ = max_ - min_;
  ArrangeChildren();
}

void TkxCustomTrack::SetOrientation(TkxOrientation Value) {
  if (orientation_ == Value) return;
  orientation_ = Value;
  ArrangeChildren();
}

void TkxCustomTrack::SetFrequency(float Value) {
  if (frequency_ == Value) return;
  frequency_ = Value;
  if (frequency_ != 0) SetValue(value_);
}

TkxRect TkxCustomTrack::GetThumbRect() {
  TkxRect r = RectOf(0, 0, Width(), Height());
  if (max_ - min_ > 0) {
    const float range = max_ - min_ + viewportSize_;
    if (orientation_ == TkxOrientation::kxHorizontal) {
      r = RectOf(0, 0, viewportSize_ / range * Width(), Height());
      if (r.Right - r.Left < 12) r.Right = r.Left + 12;
      OffsetRect(r, float(Round((value_ - min_) / range * Width())), 0);
      if (r.Right > Width()) OffsetRect(r, Width() - r.Right, 0);
    } else {
      r = RectOf(0, 0, Width(), viewportSize_ / range * Height());
      if (r.Bottom - r.Top < 12) r.Bottom = r.Top + 12;
      OffsetRect(r, 0, float(Round((value_ - min_) / range * Height())));
      if (r.Bottom > Height()) OffsetRect(r, 0, Height() - r.Bottom);
    }
  }
  TkxObject* thumb = FindStylePart("thumb");
  if (thumb && thumb->IsVisual() && thumb->Parent() && thumb->Parent()->IsVisual()) {
    const TkxBounds& m = *thumb->Parent()->AsVisual()->Margins();
    const TkxBounds& p = *thumb->AsVisual()->Padding();
    // The right padding is subtracted here, as the original layout did.
    if (r.Right - r.Left > p.Left() + m.Left() + m.Right() - p.Right()) {
      r.Left += m.Left() + p.Left();
      r.Right -= m.Right() + p.Right();
    }
    r.Top += m.Top() + p.Top();
    r.Bottom -= m.Bottom() + p.Bottom();
  }
  return r;
}

void TkxCustomTrack::ArrangeChildren() {
  inherited::ArrangeChildren();
  auto* thumb = dynamic_cast<TkxThumb*>(FindStylePart("thumb"));
  if (!thumb) return;
  thumb->SetTrack(this);
  const TkxRect r = GetThumbRect();
  thumb->Position()->SetPoint(PointOf(r.Left, r.Top));
  const float w = float(Round(r.Right - r.Left));
  const float h = float(Round(r.Bottom - r.Top));
  if (w > 0) thumb->SetWidth(w);
  if (h > 0) thumb->SetHeight(h);
}

TValue TkxCustomTrack::GetData() { return TValue(value_); }

void TkxCustomTrack::SetData(const TValue& Value) {
  double v = 0;
  try {
    v = Value.AsFloat();
  } catch (const EConvertError&) {
    return;
  }
  SetValue(float(v));
}

void TkxCustomTrack::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseDown(Button, Shift, X, Y);
}

void TkxCustomTrack::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
}

void TkxCustomTrack::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseUp(Button, Shift, X, Y);
}

void TkxCustomTrack::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  TWeakRef<TkxCustomTrack> self(this);
  inherited::KeyDown(Key, KeyChar, Shift);
  if (!self) return;
  const float step = frequency_ != 0 ? frequency_ : 1;
  switch (Key) {
    case VK_END: SetValue(max_); break;
    case VK_HOME: SetValue(min_); break;
    case VK_LEFT:
    case VK_UP: SetValue(value_ - step); break;
    case VK_RIGHT:
    case VK_DOWN: SetValue(value_ + step); break;
    default: return;
  }
  Key = 0;
  if (self && !tracking_) OnChange(this);
}

// ---- TkxTrackBar

void TkxTrackBar::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
}

void TkxTrackBar::Loaded() {
  inherited::Loaded();
  SetViewportSize((max_ - min_) / 5);
}

void TkxTrackBar::SetMax(float Value) {
  if (max_ == Value) return;
  inherited::SetMax(Value);
  SetViewportSize((max_ - min_) / 5);
}

void TkxTrackBar::SetMin(float Value) {
  if (min_ == Value) return;
  inherited::SetMin(Value);
  SetViewportSize((max_ - min_) / 5);
}

// ---- TkxScrollBar

void TkxScrollBar::SetValue(float Value) {
  float v = Value;
  if (v < min_) v = min_;
  if (v > max_ - viewportSize_) v = max_ - viewportSize_;
  if (v == value_) return;
  value_ = v;
  TWeakRef<TkxScrollBar> self(this);
  OnChange(this);
  if (self) ArrangeChildren();
}

void TkxScrollBar::SetMax(float Value) {
  if (max_ == Value) return;
  max_ = Value;
  if (max_ < min_) max_ = min_ + 0.001f;
  if (viewportSize_ > max_ - min_) viewportSize_ = max_ - min_;
  ArrangeChildren();
}

void TkxScrollBar::SetMin(float Value) {
  if (min_ == Value) return;
  min_ = Value;
  ArrangeChildren();
}

void TkxScrollBar::SetViewportSize(float Value) {
  if (viewportSize_ == Value) return;
  viewportSize_ = Value;
  if (viewportSize_ > max_ - min_) viewportSize_ = max_ - min_;
  ArrangeChildren();
}

void TkxScrollBar::SetOrientation(TkxOrientation Value) {
  if (orientation_ == Value) return;
  orientation_ = Value;
  ArrangeChildren();
}

TValue TkxScrollBar::GetData() { return TValue(value_); }

void TkxScrollBar::SetData(const TValue& Value) {
  double v = 0;
  try {
    v = Value.AsFloat();
  } catch (const EConvertError&) {
    return;
  }
  SetValue(float(v));
}

void TkxScrollBar::ArrangeTrack(const char* Part, TkxOrientation Orientation) {
  auto* t = dynamic_cast<TkxCustomTrack*>(FindStylePart(Part));
  if (!t) return;
  t->orientation_ = Orientation;
  t->max_ = max_ - viewportSize_;
  t->min_ = min_;
  t->value_ = value_;
  t->SetViewportSize(viewportSize_);
  t->SetVisible(orientation_ == Orientation);
  TWeakRef<TkxScrollBar> self(this);
  t->OnChange = [self](TObject* Sender) {
    if (TkxScrollBar* bar = self.Get()) bar->SetValue(static_cast<TkxCustomTrack*>(Sender)->Value());
  };
  t->SetCanFocused(false);
  if (t->Visible()) t->ArrangeChildren();
}

void TkxScrollBar::BindStepButton(const char* Part, float Direction, bool Show) {
  auto* button = dynamic_cast<TkxButton*>(FindStylePart(Part));
  if (!button) return;
  TWeakRef<TkxScrollBar> self(this);
  button->OnClick = [self, Direction](TObject*) {
    if (TkxScrollBar* bar = self.Get()) bar->SetValue(bar->Value() + Direction * bar->SmallChange());
  };
  button->SetVisible(Show);
  button->SetCanFocused(false);
}

void TkxScrollBar::ArrangeChildren() {
  if (!arranging_) {
    TkxFlagGuard guard(arranging_, true);
    ArrangeTrack("htrack", TkxOrientation::kxHorizontal);
    ArrangeTrack("vtrack", TkxOrientation::kxVertical);
    const bool horizontal = orientation_ == TkxOrientation::kxHorizontal;
    BindStepButton("leftbutton", -1, horizontal);
    BindStepButton("topbutton", -1, !horizontal);
    BindStepButton("rightbutton", 1, horizontal);
    BindStepButton("bottombutton", 1, !horizontal);
  }
  inherited::ArrangeChildren();
}

}  // namespace kx
