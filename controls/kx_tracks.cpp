// Tracks, track bars and scroll bars. A value is snapped to Frequency and clamped to the range
// before it is compared with the stored one, so a step that the range absorbs reports nothing.
#include "kx_tracks.h"

#include <cmath>
#include <optional>

#include "kx_buttons.h"
#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"

namespace kx {

// Turns thumb drags, keys, bound data and step buttons into one clamped float and places the thumb
// from it. A dragged thumb calls its track's SetValue; a stored change runs the handlers, then
// ArrangeChildren moves the thumb. The scroll bar holds its own range and copies it into the two
// tracks of its style when it arranges, and their OnChange leads back to the bar's SetValue.
// Handlers may free the control, so SetValue checks a weak reference after them.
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

KX_IMPLEMENT_CLASS(TkxHudTrack) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudTrackBar) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudScrollBar) { b.Hud(); }

namespace {

// The value a data binding hands over; nothing when it does not convert.
std::optional<float> DataValue(const TValue& Value) {
  try {
    return float(Value.AsFloat());
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

// ---- TkxThumb

void TkxThumb::Initialize() {
  inherited::Initialize();
  SetCanFocused(false);
  AutoCapture = true;
}

// pressX_ and pressY_ keep the grabbed point inside the thumb; MouseMove subtracts them so that
// this point stays under the pointer. The focus goes to the track, which handles the keys.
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
  // Reverses GetThumbRect, where the track length stands for Max - Min plus the viewport. X is
  // relative to the thumb, so its position is added. With a track 100 wide, range 0 to 1, viewport
  // 0.1, thumb at 50, press at 4 and X at 15, the value is 61 / 100 * 1.1 = 0.671.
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
  // With Tracking off, SetValue kept OnChange back during the drag, so the release reports once,
  // even if the value ended where it began.
  if (TkxCustomTrack* t = Track(); t && !t->Tracking()) t->OnChange(t);
}

// ---- TkxCustomTrack

void TkxCustomTrack::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
  SetWidth(100);
  SetHeight(15);
}

// Snapping counts from zero, not from Min: with Frequency 0.25, 0.6 / 0.25 = 2.4 rounds to 2 and
// gives 0.5. Clamping comes second, so a bound that is no multiple of Frequency can still be
// stored.
void TkxCustomTrack::SetValue(float Value) {
  float v = Value;
  if (frequency_ != 0) v = float(Round(v / frequency_)) * frequency_;
  if (!range_.SetValue(v, range_.Max)) return;
  TWeakRef<TkxCustomTrack> self(this);
  OnInternalChange(this);
  if (!self) return;
  if (tracking_) OnChange(this);
  if (self) ArrangeChildren();
}

void TkxCustomTrack::SetMax(float Value) {
  if (range_.SetMax(Value)) ArrangeChildren();
}

void TkxCustomTrack::SetMin(float Value) {
  if (range_.SetMin(Value)) ArrangeChildren();
}

void TkxCustomTrack::SetViewportSize(float Value) {
  if (range_.SetViewportSize(Value)) ArrangeChildren();
}

void TkxCustomTrack::SetOrientation(TkxOrientation Value) {
  if (orientation_ == Value) return;
  orientation_ = Value;
  ArrangeChildren();
}

// A nonzero step snaps the stored value at once, which may fire the handlers; zero turns snapping
// off and leaves the value alone.
void TkxCustomTrack::SetFrequency(float Value) {
  if (frequency_ == Value) return;
  frequency_ = Value;
  if (frequency_ != 0) SetValue(range_.Value);
}

// Counting the viewport into the range lets the thumb reach the far end at Max. With width 100,
// range 0 to 1 and viewport 0.1, the thumb would be 9.09 long and is raised to 12; at Value 1 it
// is offset by Round(90.9) = 91, ends at 103 and is pushed back to 88. An empty range leaves the
// rect covering the whole track.
TkxRect TkxCustomTrack::GetThumbRect() {
  TkxRect r = RectOf(0, 0, Width(), Height());
  const TkxTrackRange& v = range_;
  if (v.Max - v.Min > 0) {
    const float range = v.Max - v.Min + v.ViewportSize;
    if (orientation_ == TkxOrientation::kxHorizontal) {
      r = RectOf(0, 0, v.ViewportSize / range * Width(), Height());
      if (r.Right - r.Left < 12) r.Right = r.Left + 12;
      OffsetRect(r, float(Round((v.Value - v.Min) / range * Width())), 0);
      if (r.Right > Width()) OffsetRect(r, Width() - r.Right, 0);
    } else {
      r = RectOf(0, 0, Width(), v.ViewportSize / range * Height());
      if (r.Bottom - r.Top < 12) r.Bottom = r.Top + 12;
      OffsetRect(r, 0, float(Round((v.Value - v.Min) / range * Height())));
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
  // Renewed at each arrangement, because a new style may bring another thumb; without the link a
  // drag has no track to move.
  thumb->SetTrack(this);
  const TkxRect r = GetThumbRect();
  thumb->Position()->SetPoint(PointOf(r.Left, r.Top));
  const float w = float(Round(r.Right - r.Left));
  const float h = float(Round(r.Bottom - r.Top));
  // Margins and padding can use up a small rect; the thumb then keeps its former size in that
  // direction.
  if (w > 0) thumb->SetWidth(w);
  if (h > 0) thumb->SetHeight(h);
}

TValue TkxCustomTrack::GetData() { return TValue(range_.Value); }

void TkxCustomTrack::SetData(const TValue& Value) {
  if (const std::optional<float> v = DataValue(Value)) SetValue(*v);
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
  // Without a Frequency the step is 1, so on a 0 to 1 range an arrow key at 0.3 goes straight to a
  // bound: 1.3 is clamped to 1.
  const float step = frequency_ != 0 ? frequency_ : 1;
  switch (Key) {
    case VK_END: SetValue(range_.Max); break;
    case VK_HOME: SetValue(range_.Min); break;
    case VK_LEFT:
    case VK_UP: SetValue(range_.Value - step); break;
    case VK_RIGHT:
    case VK_DOWN: SetValue(range_.Value + step); break;
    default: return;
  }
  // Key belongs to the caller, so it is cleared even if a handler freed the track. Keys not listed
  // above return earlier and keep their code.
  Key = 0;
  if (self && !tracking_) OnChange(this);
}

// ---- TkxTrackBar

void TkxTrackBar::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
}

// Computed from the bounds as they stand after loading: 0 to 10 gives a viewport of 2, and a thumb
// of 2 / (10 + 2), a sixth of the track before insets.
void TkxTrackBar::Loaded() {
  inherited::Loaded();
  SetViewportSize((range_.Max - range_.Min) / 5);
}

void TkxTrackBar::SetMax(float Value) {
  if (range_.Max == Value) return;
  inherited::SetMax(Value);
  SetViewportSize((range_.Max - range_.Min) / 5);
}

void TkxTrackBar::SetMin(float Value) {
  if (range_.Min == Value) return;
  inherited::SetMin(Value);
  SetViewportSize((range_.Max - range_.Min) / 5);
}

// ---- TkxScrollBar

void TkxScrollBar::SetValue(float Value) {
  if (!range_.SetValue(Value, range_.Max - range_.ViewportSize)) return;
  TWeakRef<TkxScrollBar> self(this);
  OnChange(this);
  if (self) ArrangeChildren();
}

void TkxScrollBar::SetMax(float Value) {
  if (range_.SetMax(Value)) ArrangeChildren();
}

void TkxScrollBar::SetMin(float Value) {
  if (range_.SetMin(Value)) ArrangeChildren();
}

void TkxScrollBar::SetViewportSize(float Value) {
  if (range_.SetViewportSize(Value)) ArrangeChildren();
}

void TkxScrollBar::SetOrientation(TkxOrientation Value) {
  if (orientation_ == Value) return;
  orientation_ = Value;
  ArrangeChildren();
}

TValue TkxScrollBar::GetData() { return TValue(range_.Value); }

void TkxScrollBar::SetData(const TValue& Value) {
  if (const std::optional<float> v = DataValue(Value)) SetValue(*v);
}

void TkxScrollBar::ArrangeTrack(const char* Part, TkxOrientation Orientation) {
  auto* t = dynamic_cast<TkxCustomTrack*>(FindStylePart(Part));
  if (!t) return;
  // Stored directly: the track's own setters would re-arrange and report.
  t->orientation_ = Orientation;
  // Shortened by the viewport so that the track's end is the bar's highest position: a bar from 0
  // to 500 with 100 in view gives a track from 0 to 400.
  t->range_.Max = range_.Max - range_.ViewportSize;
  t->range_.Min = range_.Min;
  t->range_.Value = range_.Value;
  t->SetViewportSize(range_.ViewportSize);
  t->SetVisible(orientation_ == Orientation);
  TWeakRef<TkxScrollBar> self(this);
  // A drag on this track reaches the bar's SetValue, whose arrangement writes the value back into
  // range_ directly, so the track does not report it again.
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
  // SmallChange is read at the click, so a later change of it needs no new binding. At Value 0.5
  // and SmallChange 0.05, a Direction of -1 asks for 0.45.
  button->OnClick = [self, Direction](TObject*) {
    if (TkxScrollBar* bar = self.Get()) bar->SetValue(bar->Value() + Direction * bar->SmallChange());
  };
  button->SetVisible(Show);
  button->SetCanFocused(false);
}

void TkxScrollBar::ArrangeChildren() {
  // Setting up the parts may call back into this method; arranging_ keeps such a call from
  // starting the setup again, while the inherited call still runs for it.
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
