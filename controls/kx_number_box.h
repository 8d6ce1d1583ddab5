#pragma once
// TkxNumberBox: a text box holding one number between Min and Max. Typed text is read back on
// Enter and focus loss; dragging across the box steps the value, one increment per move.
#include "kx_textbox.h"

namespace kx {

KX_ENUM(TkxValueType, kxValueInteger, kxValueFloat)

class TkxNumberBox : public TkxTextBox {
  KX_CLASS(TkxNumberBox, TkxTextBox)
  void Initialize() override;

  float Value() const { return value_; }
  // Clamped to Min and Max; rebuilds the text without marking it modified.
  void SetValue(float Value);
  float Min() const { return min_; }
  void SetMin(float Value) { min_ = Value; }
  float Max() const { return max_; }
  void SetMax(float Value) { max_ = Value; }
  TkxValueType ValueType() const { return valueType_; }
  void SetValueType(TkxValueType Value) { valueType_ = Value; }
  float HorzIncrement() const { return horzIncrement_; }
  void SetHorzIncrement(float Value) { horzIncrement_ = Value; }
  float VertIncrement() const { return vertIncrement_; }
  void SetVertIncrement(float Value) { vertIncrement_ = Value; }
  bool Dragging() const { return dragging_; }
  // Whether the last drag step was vertical (the bar is drawn along the right edge).
  bool VerticalDrag() const { return verticalDrag_; }

  // The text shown for the value.
  std::u16string ValueText() const;

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void Change() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void PaintSubtree() override;

private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 10;
  bool dragging_ = false;
  TkxPoint lastPoint_{};
  bool verticalDrag_ = false;
  TkxValueType valueType_ = TkxValueType::kxValueInteger;
  float horzIncrement_ = 1;
  float vertIncrement_ = 5;
};

class TkxHudNumberBox : public TkxNumberBox {
  KX_CLASS(TkxHudNumberBox, TkxNumberBox)
};

}  // namespace kx
