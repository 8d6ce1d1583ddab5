#pragma once
// Labelled editors for property panels: a caption on the left, an editor in the middle and, for
// the two sliders, the value as text on the right. The parts are sub-components: their
// properties are streamed inside the compound.
#include <string>

#include "kx_angle_button.h"
#include "kx_control.h"
#include "kx_number_box.h"
#include "kx_popup_box.h"
#include "kx_text_control.h"
#include "kx_textbox.h"
#include "kx_tracks.h"

namespace kx {

// The caption and the middle container every compound has.
class TkxCompoundControl : public TkxControl {
  KX_CLASS(TkxCompoundControl, TkxControl)
  TkxLabel* TextLabel() const { return textLabel_; }
  // Fires with the compound as Sender whenever the editor reports a change.
  TNotifyEvent OnChange;

protected:
  // Builds the caption and the middle container, sized W x H.
  void BuildFrame(float W, float H);
  // A part owned by the compound: not stored, locked, and a sub-component when Published.
  template <typename T> T* MakePart(TkxObject* Parent, const char* Name, TkxAlign Align, bool Published);
  // The container on the right that holds the value label.
  TkxValueLabel* BuildValueLabel();
  void Changed() { OnChange(this); }
  TkxControl* middle_ = nullptr;

private:
  TkxLabel* textLabel_ = nullptr;
};

class TkxCompoundTrackBar : public TkxCompoundControl {
  KX_CLASS(TkxCompoundTrackBar, TkxCompoundControl)
  void Initialize() override;
  TkxTrackBar* TrackBar() const { return trackBar_; }
  TkxValueLabel* ValueLabel() const { return valueLabel_; }
  float Value() const;
  void SetValue(float Value);
  int DecimalDigits() const { return decimalDigits_; }
  void SetDecimalDigits(int Value);
  const std::u16string& Suffix() const { return suffix_; }
  void SetSuffix(const std::u16string& Value);
  // The text the value label shows for the current value.
  std::u16string ValueText() const;

private:
  void UpdateLabel();
  TkxTrackBar* trackBar_ = nullptr;
  TkxValueLabel* valueLabel_ = nullptr;
  int decimalDigits_ = 2;
  std::u16string suffix_;
};

class TkxCompoundAngleBar : public TkxCompoundControl {
  KX_CLASS(TkxCompoundAngleBar, TkxCompoundControl)
  void Initialize() override;
  TkxAngleButton* AngleButton() const { return angleButton_; }
  TkxValueLabel* ValueLabel() const { return valueLabel_; }
  float Value() const;
  void SetValue(float Value);
  std::u16string ValueText() const;

private:
  void UpdateLabel();
  TkxAngleButton* angleButton_ = nullptr;
  TkxValueLabel* valueLabel_ = nullptr;
};

class TkxCompoundTextBox : public TkxCompoundControl {
  KX_CLASS(TkxCompoundTextBox, TkxCompoundControl)
  void Initialize() override;
  TkxTextBox* TextBox() const { return textBox_; }
  const std::u16string& Value() const;
  void SetValue(const std::u16string& Value);

private:
  TkxTextBox* textBox_ = nullptr;
};

class TkxCompoundNumberBox : public TkxCompoundControl {
  KX_CLASS(TkxCompoundNumberBox, TkxCompoundControl)
  void Initialize() override;
  TkxNumberBox* NumberBox() const { return numberBox_; }
  float Value() const;
  void SetValue(float Value);

private:
  TkxNumberBox* numberBox_ = nullptr;
};

class TkxCompoundPopupBox : public TkxCompoundControl {
  KX_CLASS(TkxCompoundPopupBox, TkxCompoundControl)
  void Initialize() override;
  TkxPopupBox* PopupBox() const { return popupBox_; }
  int Value() const;
  void SetValue(int Value);

private:
  TkxPopupBox* popupBox_ = nullptr;
};

void RegisterCompoundControlClasses();

}  // namespace kx
