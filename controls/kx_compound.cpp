// The compound editors: construction of their parts, the change wiring and the value texts.
#include "kx_compound.h"

#include <cmath>

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_streaming.h"

namespace kx {

// Each member publishes its parts in the same order: the caption, the editor, the value label,
// then Value and OnChange.
KX_IMPLEMENT_CLASS(TkxCompoundControl) {}

// Value is published but not stored: it only forwards to the track bar, whose own properties
// already stream as those of a sub-component.
KX_IMPLEMENT_CLASS(TkxCompoundTrackBar) {
  b.Property("TextLabel", &TkxCompoundTrackBar::TextLabel);
  b.Property("TrackBar", &TkxCompoundTrackBar::TrackBar);
  b.Property("ValueLabel", &TkxCompoundTrackBar::ValueLabel);
  b.Property("Value", &TkxCompoundTrackBar::Value, &TkxCompoundTrackBar::SetValue).Stored(false);
  b.Property("OnChange", &TkxCompoundTrackBar::OnChange, &TkxCompoundTrackBar::OnChange);
  // The default must stay equal to the 2 that Initialize assigns. If they differ, a value left out
  // of the stream as the default comes back as another number.
  b.Property("DecimalDigits", &TkxCompoundTrackBar::DecimalDigits, &TkxCompoundTrackBar::SetDecimalDigits)
      .Default(2);
  b.Property("Suffix", &TkxCompoundTrackBar::Suffix, &TkxCompoundTrackBar::SetSuffix).Default(u"");
}

KX_IMPLEMENT_CLASS(TkxCompoundAngleBar) {
  b.Property("TextLabel", &TkxCompoundAngleBar::TextLabel);
  b.Property("AngleButton", &TkxCompoundAngleBar::AngleButton);
  b.Property("ValueLabel", &TkxCompoundAngleBar::ValueLabel);
  b.Property("Value", &TkxCompoundAngleBar::Value, &TkxCompoundAngleBar::SetValue).Stored(false);
  b.Property("OnChange", &TkxCompoundAngleBar::OnChange, &TkxCompoundAngleBar::OnChange);
}

KX_IMPLEMENT_CLASS(TkxCompoundTextBox) {
  b.Property("TextLabel", &TkxCompoundTextBox::TextLabel);
  b.Property("TextBox", &TkxCompoundTextBox::TextBox);
  b.Property("Value", &TkxCompoundTextBox::Value, &TkxCompoundTextBox::SetValue).Stored(false);
  b.Property("OnChange", &TkxCompoundTextBox::OnChange, &TkxCompoundTextBox::OnChange);
}

KX_IMPLEMENT_CLASS(TkxCompoundNumberBox) {
  b.Property("TextLabel", &TkxCompoundNumberBox::TextLabel);
  b.Property("NumberBox", &TkxCompoundNumberBox::NumberBox);
  b.Property("Value", &TkxCompoundNumberBox::Value, &TkxCompoundNumberBox::SetValue).Stored(false);
  b.Property("OnChange", &TkxCompoundNumberBox::OnChange, &TkxCompoundNumberBox::OnChange);
}

KX_IMPLEMENT_CLASS(TkxCompoundPopupBox) {
  b.Property("TextLabel", &TkxCompoundPopupBox::TextLabel);
  b.Property("PopupBox", &TkxCompoundPopupBox::PopupBox);
  b.Property("Value", &TkxCompoundPopupBox::Value, &TkxCompoundPopupBox::SetValue);
  b.Property("OnChange", &TkxCompoundPopupBox::OnChange, &TkxCompoundPopupBox::OnChange);
}

// ---- TkxCompoundControl

template <typename T>
T* TkxCompoundControl::MakePart(TkxObject* Parent, const char* Name, TkxAlign Align, bool Published) {
  // The compound owns every part, even one whose Parent is an inner container such as middle_.
  T* part = Create<T>(this);
  // The layout containers pass null and stay unnamed.
  if (Name) part->SetName(Name);
  part->SetSubComponent(Published);
  part->SetParent(Parent);
  // Initialize builds the parts anew for each compound, so storing them as children as well would
  // give a loaded compound two of each.
  part->SetStored(false);
  part->SetLocked(true);
  part->SetAlign(Align);
  return part;
}

// Has to run before an editor is made, because the Initialize methods pass middle_ as the editor's
// parent.
void TkxCompoundControl::BuildFrame(float W, float H) {
  SetWidth(W);
  SetHeight(H);
  textLabel_ = MakePart<TkxLabel>(this, "TextLabel", TkxAlign::kaLeft, true);
  textLabel_->SetWidth(70);
  textLabel_->SetText(u"Caption");
  textLabel_->SetWordWrap(false);
  textLabel_->SetTextAlign(TkxTextAlign::kxTextAlignFar);
  textLabel_->Padding()->SetRight(5);
  // Client alignment gives the container the room left between the caption and, where there is
  // one, the value label's container on the right.
  middle_ = MakePart<TkxControl>(this, nullptr, TkxAlign::kaClient, false);
}

TkxValueLabel* TkxCompoundControl::BuildValueLabel() {
  auto* right = MakePart<TkxControl>(this, nullptr, TkxAlign::kaRight, false);
  auto* label = MakePart<TkxValueLabel>(right, "ValueLabel", TkxAlign::kaVertCenter, true);
  label->SetText(u"0");
  label->Padding()->SetLeft(5);
  return label;
}

// ---- TkxCompoundTrackBar

void TkxCompoundTrackBar::Initialize() {
  inherited::Initialize();
  decimalDigits_ = 2;
  BuildFrame(200, 20);
  trackBar_ = MakePart<TkxTrackBar>(middle_, "TrackBar", TkxAlign::kaVertCenter, true);
  valueLabel_ = BuildValueLabel();
  // The two events split the work: OnChange only passes the change on with the compound as Sender,
  // while OnInternalChange only refreshes the label. Dropping the second would leave the label
  // stale after a change made on the bar itself.
  trackBar_->OnChange = [this](TObject*) { Changed(); };
  trackBar_->OnInternalChange = [this](TObject*) { UpdateLabel(); };
}

float TkxCompoundTrackBar::Value() const { return trackBar_->Value(); }

void TkxCompoundTrackBar::SetValue(float Value) {
  trackBar_->SetValue(Value);
  // The text is built from what the track bar now holds, not from the argument, so the label
  // agrees with the bar even if the bar adjusted the value.
  UpdateLabel();
}

void TkxCompoundTrackBar::SetDecimalDigits(int Value) {
  if (decimalDigits_ == Value) return;
  decimalDigits_ = Value;
  UpdateLabel();
}

void TkxCompoundTrackBar::SetSuffix(const std::u16string& Value) {
  if (suffix_ == Value) return;
  suffix_ = Value;
  UpdateLabel();
}

// Frequency decides the format. With Frequency 1 a value of 7.9 shows as 7; with 0.5, two digits
// and the suffix "px", 2.5 shows as 2.50px. Frequency 0 counts as no whole step and takes the
// decimal form. The digits are clamped only here, so DecimalDigits keeps -1 as set but formats
// like 0.
std::u16string TkxCompoundTrackBar::ValueText() const {
  const float freq = trackBar_->Frequency();
  const float value = trackBar_->Value();
  // A whole step shows whole numbers; anything else the value with DecimalDigits digits.
  const std::string number = freq != 0 && freq == std::trunc(freq)
                                 ? IntToText(Trunc(value))
                                 : FloatToFixedText(value, std::clamp(decimalDigits_, 0, 30));
  // The suffix is appended as it is; a space before the unit has to be part of it.
  return Utf8ToUtf16(number) + suffix_;
}

void TkxCompoundTrackBar::UpdateLabel() {
  // The label is null until Initialize has built it, and an update before that does nothing.
  if (valueLabel_) valueLabel_->SetText(ValueText());
}

// ---- TkxCompoundAngleBar

void TkxCompoundAngleBar::Initialize() {
  inherited::Initialize();
  BuildFrame(200, 20);
  middle_->SetWidth(40);
  angleButton_ = MakePart<TkxAngleButton>(middle_, "AngleBar", TkxAlign::kaFit, true);
  valueLabel_ = BuildValueLabel();
  angleButton_->OnChange = [this](TObject*) {
    // The OnChange handler called by Changed may free the compound, so the weak reference is
    // tested before the label is touched. During that handler the label still shows the previous
    // text.
    TWeakRef<TkxCompoundAngleBar> self(this);
    Changed();
    if (self) UpdateLabel();
  };
}

float TkxCompoundAngleBar::Value() const { return angleButton_->Value(); }

void TkxCompoundAngleBar::SetValue(float Value) {
  angleButton_->SetValue(Value);
  UpdateLabel();
}

std::u16string TkxCompoundAngleBar::ValueText() const {
  // The fraction is cut, not rounded: 45.9 shows as 45 with the degree sign.
  return Utf8ToUtf16(IntToText(Trunc(angleButton_->Value()))) + u"\u00B0";
}

void TkxCompoundAngleBar::UpdateLabel() {
  if (valueLabel_) valueLabel_->SetText(ValueText());
}

// ---- the editors without a value label

void TkxCompoundTextBox::Initialize() {
  inherited::Initialize();
  BuildFrame(200, 21);
  textBox_ = MakePart<TkxTextBox>(middle_, "TextBox", TkxAlign::kaVertCenter, true);
  // Replaces the text box as Sender with the compound, so one handler can serve several compounds.
  textBox_->OnChange = [this](TObject*) { Changed(); };
}

const std::u16string& TkxCompoundTextBox::Value() const { return textBox_->Text(); }
// The compound keeps no copy of the text and does not call Changed here; whether OnChange fires on
// an assignment is up to the text box.
void TkxCompoundTextBox::SetValue(const std::u16string& Value) { textBox_->SetText(Value); }

void TkxCompoundNumberBox::Initialize() {
  inherited::Initialize();
  BuildFrame(200, 21);
  numberBox_ = MakePart<TkxNumberBox>(middle_, "NumberBox", TkxAlign::kaVertCenter, true);
  numberBox_->OnChange = [this](TObject*) { Changed(); };
}

float TkxCompoundNumberBox::Value() const { return numberBox_->Value(); }
void TkxCompoundNumberBox::SetValue(float Value) { numberBox_->SetValue(Value); }

void TkxCompoundPopupBox::Initialize() {
  inherited::Initialize();
  BuildFrame(200, 21);
  popupBox_ = MakePart<TkxPopupBox>(middle_, "PopupBox", TkxAlign::kaVertCenter, true);
  popupBox_->OnChange = [this](TObject*) { Changed(); };
}

// The value is the index of the selected item, not its text.
int TkxCompoundPopupBox::Value() const { return popupBox_->ItemIndex(); }
void TkxCompoundPopupBox::SetValue(int Value) { popupBox_->SetItemIndex(Value); }

void RegisterCompoundControlClasses() {
  // Only the five concrete editors are listed; the base class has no editor of its own and is left
  // out.
  RegisterObjectCategory("Compound",
                         {&TkxCompoundTrackBar::StaticClassInfo(), &TkxCompoundAngleBar::StaticClassInfo(),
                          &TkxCompoundTextBox::StaticClassInfo(), &TkxCompoundNumberBox::StaticClassInfo(),
                          &TkxCompoundPopupBox::StaticClassInfo()});
}

}  // namespace kx
