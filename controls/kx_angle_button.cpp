// The angle button: the value is the pointer's angle around the centre, counter-clockwise from
// the right, in degrees; the tick part turns the other way because the scene's y runs down.
#include "kx_angle_button.h"

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_text.h"

namespace kx {

// A left press records the starting value, each move turns the pointer's position into an angle
// for SetValue, and release ends the drag. SetValue is the common way in for code, data binding
// and the mouse: it snaps, stores, then refreshes the tick and both texts before OnChange.
// Handlers may destroy the button, so methods hold a weak reference to it across such calls.
KX_IMPLEMENT_CLASS(TkxAngleButton) {
  b.Property("Width", &TkxAngleButton::Width, &TkxAngleButton::SetWidth).Default(30.0f);
  b.Property("Height", &TkxAngleButton::Height, &TkxAngleButton::SetHeight).Default(30.0f);
  b.Property("Frequency", &TkxAngleButton::Frequency, &TkxAngleButton::SetFrequency);
  b.Property("Tracking", &TkxAngleButton::Tracking, &TkxAngleButton::SetTracking).Default(true);
  b.Property("ShowValue", &TkxAngleButton::ShowValue, &TkxAngleButton::SetShowValue).Default(false);
  b.Property("Value", &TkxAngleButton::Value, &TkxAngleButton::SetValue);
  b.Property("OnChange", &TkxAngleButton::OnChange);
}

KX_IMPLEMENT_CLASS(TkxHudAngleButton) { b.Hud(); }

void TkxAngleButton::Initialize() {
  inherited::Initialize();
  SetWidth(30);
  SetHeight(30);
  AutoCapture = true;
  SetCanFocused(true);
}

void TkxAngleButton::SetValue(float Value) {
  // Snaps to the nearest multiple: with a frequency of 15, 52 / 15 is 3.47, which rounds to 3 and
  // gives 45. Snapping comes before the comparison, so small moves within one step change nothing
  // and fire nothing.
  if (frequency_ != 0) Value = float(Round(Value / frequency_)) * frequency_;
  if (Value == value_) return;
  value_ = Value;
  TWeakRef<TkxAngleButton> self(this);
  RotateTick();
  UpdateValueTexts();
  // During a drag without tracking the event is held back here, and MouseUp fires it instead.
  if (self && (!pressed_ || tracking_)) OnChange(this);
}

void TkxAngleButton::SetShowValue(bool Value) {
  if (showValue_ == Value) return;
  showValue_ = Value;
  UpdateValueTexts();
  RequestRepaint();
}

void TkxAngleButton::RotateTick() {
  // Without a visual "tick" part there is nothing to rotate, so the whole button is repainted
  // instead.
  if (TkxObject* tick = FindStylePart("tick"); tick && tick->IsVisual())
    tick->AsVisual()->SetRotateAngle(-value_);
  else
    RequestRepaint();
}

// "tracktext" shows the value only while a drag runs without tracking, so the user sees where
// the knob will land; "text" shows it whenever ShowValue is on.
void TkxAngleButton::UpdateValueTexts() {
  // Only the text is rounded to whole degrees; value_ keeps its fraction.
  const std::u16string text = Utf8ToUtf16(IntToText(Round(value_))) + u"\u00B0";
  if (auto* track = dynamic_cast<TkxText*>(FindStylePart("tracktext"))) {
    const bool shown = pressed_ && !tracking_;
    track->SetVisible(shown);
    track->SetText(text);
    track->SetOpacity(shown ? 1 : 0);
  }
  if (auto* t = dynamic_cast<TkxText*>(FindStylePart("text"))) {
    t->SetVisible(showValue_);
    t->SetText(text);
    t->SetOpacity(showValue_ ? 1 : 0);
  }
}

void TkxAngleButton::BindStyleParts() {
  inherited::BindStyleParts();
  // Newly bound parts know nothing of the current value, so the rotation and the texts are applied
  // to them again.
  RotateTick();
  UpdateValueTexts();
}

TValue TkxAngleButton::GetData() { return TValue(value_); }

void TkxAngleButton::SetData(const TValue& Value) { SetValue(float(Value.AsFloat())); }

void TkxAngleButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxAngleButton> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  pressed_ = true;
  lastPoint_ = PointOf(X, Y);
  // Kept so that MouseUp can tell whether the drag changed anything. The press itself leaves the
  // value alone; only moves set it.
  pressValue_ = value_;
  UpdateValueTexts();
}

void TkxAngleButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxAngleButton> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !pressed_ || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const TkxVector right{1, 0, 1};
  // X and Y are local, so subtracting half the size gives a vector from the centre. In a 30 by 30
  // button the point (30, 15) becomes (15, 0), straight along the reference vector.
  const TkxVector toPointer{X - Width() / 2, Y - Height() / 2, 1};
  SetValue(VectorAngle(right, toPointer));
  if (!self) return;
  lastPoint_ = PointOf(X, Y);
  UpdateValueTexts();
}

void TkxAngleButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxAngleButton> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || !pressed_) return;
  // Cleared before the texts are updated, because "tracktext" is shown only while pressed_ is set.
  pressed_ = false;
  UpdateValueTexts();
  if (value_ != pressValue_) OnChange(this);
}

}  // namespace kx
