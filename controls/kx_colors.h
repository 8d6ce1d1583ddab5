#pragma once
// The colour editors: a colour box over a checkerboard, a saturation/lightness square for one
// hue, a vertical hue strip and a gradient bar with draggable stops. Linked gradient edit ->
// picker -> quad -> box, they edit one colour together.
#include <memory>

#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_shape.h"

namespace kx {

class TkxColorBox : public TkxRectangle {
  KX_CLASS(TkxColorBox, TkxRectangle)
  void SetColor(TkxColor Value);
  TkxColor GetColor() const;
  void Paint() override;
};

class TkxColorQuad : public TkxShape {
  KX_CLASS(TkxColorQuad, TkxShape)
  void Initialize() override;

  float Hue() const { return hue_; }
  void SetHue(float Value);
  float Sat() const { return sat_; }
  void SetSat(float Value);
  float Lum() const { return lum_; }
  void SetLum(float Value);
  float Alpha() const { return alpha_; }
  void SetAlpha(float Value);
  TkxColorBox* ColorBox() const { return colorBox_.Get(); }
  void SetColorBox(TkxColorBox* Value) { colorBox_ = Value; }
  TNotifyEvent OnChange;

  TkxRect GetAbsoluteRect() override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

private:
  // Stores a changed component, tells the box and OnChange; false when nothing changed.
  bool StoreComponent(float& Field, float Value);

  float hue_ = 0;
  float sat_ = 0;
  float lum_ = 0;
  float alpha_ = 0;
  TWeakRef<TkxColorBox> colorBox_;
  std::unique_ptr<TkxBitmap> square_;
};

class TkxColorPicker : public TkxShape {
  KX_CLASS(TkxColorPicker, TkxShape)
  void Initialize() override;

  float Hue() const { return hue_; }
  void SetHue(float Value);
  TkxColorQuad* ColorQuad() const { return colorQuad_.Get(); }
  void SetColorQuad(TkxColorQuad* Value) { colorQuad_ = Value; }
  // The picker takes the colour's hue, the quad all of it.
  void SetColor(TkxColor Value);

  TkxRect GetAbsoluteRect() override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

private:
  float hue_ = 0;
  TWeakRef<TkxColorQuad> colorQuad_;
  std::unique_ptr<TkxBitmap> strip_;
};

class TkxGradientEdit : public TkxVisualObject {
  KX_CLASS(TkxGradientEdit, TkxVisualObject)
  TkxGradientEdit();
  ~TkxGradientEdit() override;
  void Initialize() override;

  TkxGradient* Gradient() const { return gradient_.get(); }
  TNotifyEvent OnChange;
  TNotifyEvent OnSelectPoint;
  TkxColorPicker* ColorPicker() const { return colorPicker_.Get(); }
  void SetColorPicker(TkxColorPicker* Value);
  // The selected stop; -1 or less: none.
  int CurrentPoint() const { return current_; }
  void SetCurrentPoint(int Value);
  // The marker of stop I on the row below the bar; empty for an index out of range.
  TkxRect StopMarkerRect(int I) const;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

private:
  void GradientChanged();
  void PushColorToPicker();
  float OffsetAt(float X) const;
  bool Removable() const;

  std::unique_ptr<TkxGradient> gradient_;
  int current_ = 0;
  bool dragging_ = false;
  bool removing_ = false;
  TWeakRef<TkxColorPicker> colorPicker_;
  std::unique_ptr<TkxBitmap> bar_;
};

}  // namespace kx
