#pragma once
// Property animations: each moves one published property of its parent, named by a dotted
// path, from a start value to a stop value (a float, a colour, a gradient's stop colours, a
// bounds rect, a bitmap cross-fade). The base TkxAnimation owns the timing.
#include <memory>
#include <string>

#include "kx_animation.h"
#include "kx_bitmap.h"
#include "kx_bounds.h"
#include "kx_brush.h"
#include "kx_color.h"
#include "kx_prop_target.h"

namespace kx {

// The published property path of the property animations.
class TkxPropertyAnimation : public TkxAnimation {
  KX_CLASS(TkxPropertyAnimation, TkxAnimation)
  TkxPropertyAnimation();
  const std::string& PropertyName() const { return propertyName_; }
  void SetPropertyName(const std::string& Value) { propertyName_ = Value; }
  bool StartFromCurrent() const { return startFromCurrent_; }
  void SetStartFromCurrent(bool Value) { startFromCurrent_ = Value; }

protected:
  // The target of the path, resolved afresh when the parent changed or the target went.
  TkxPropertyTarget& Target();
  void ParentChanged() override;

  bool startFromCurrent_ = false;

private:
  std::string propertyName_;
  TkxPropertyTarget target_;
};

class TkxFloatAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxFloatAnimation, TkxPropertyAnimation)
  float StartValue() const { return startValue_; }
  void SetStartValue(float Value) { startValue_ = Value; }
  float StopValue() const { return stopValue_; }
  void SetStopValue(float Value) { stopValue_ = Value; }
  void AnimateStep() override;
  void Start() override;
  void Stop() override;

private:
  float startValue_ = 0;
  float stopValue_ = 0;
};

class TkxColorAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxColorAnimation, TkxPropertyAnimation)
  std::string StartValue() const { return ColorToText(startValue_); }
  void SetStartValue(const std::string& Value) { startValue_ = TextToColor(Value); }
  std::string StopValue() const { return ColorToText(stopValue_); }
  void SetStopValue(const std::string& Value) { stopValue_ = TextToColor(Value); }
  void AnimateStep() override;
  void Start() override;

private:
  TkxColor startValue_ = 0xFFFFFFFF;
  TkxColor stopValue_ = 0xFFFFFFFF;
};

// Blends the stop colours of a gradient property; offsets stay.
class TkxGradientAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxGradientAnimation, TkxPropertyAnimation)
  TkxGradientAnimation();
  ~TkxGradientAnimation() override;
  TkxGradient* StartValue() const { return startValue_.get(); }
  void SetStartValue(const TkxGradient* Value) { startValue_->Assign(Value); }
  TkxGradient* StopValue() const { return stopValue_.get(); }
  void SetStopValue(const TkxGradient* Value) { stopValue_->Assign(Value); }
  void AnimateStep() override;
  void Start() override;

private:
  std::unique_ptr<TkxGradient> startValue_;
  std::unique_ptr<TkxGradient> stopValue_;
};

class TkxRectAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxRectAnimation, TkxPropertyAnimation)
  TkxRectAnimation();
  ~TkxRectAnimation() override;
  TkxBounds* StartValue() const { return startValue_.get(); }
  void SetStartValue(const TkxBounds* Value) { startValue_->Assign(Value); }
  TkxBounds* StopValue() const { return stopValue_.get(); }
  void SetStopValue(const TkxBounds* Value) { stopValue_->Assign(Value); }
  void AnimateStep() override;
  void Start() override;

private:
  std::unique_ptr<TkxBounds> startValue_;
  std::unique_ptr<TkxBounds> stopValue_;
  std::unique_ptr<TkxBounds> current_;
};

// Fades StopValue in over StartValue into a bitmap property.
class TkxBitmapAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxBitmapAnimation, TkxPropertyAnimation)
  TkxBitmapAnimation();
  ~TkxBitmapAnimation() override;
  TkxBitmap* StartValue() const { return startValue_.get(); }
  void SetStartValue(const TkxBitmap* Value) { startValue_->Assign(Value); }
  TkxBitmap* StopValue() const { return stopValue_.get(); }
  void SetStopValue(const TkxBitmap* Value) { stopValue_->Assign(Value); }
  void AnimateStep() override;

private:
  std::unique_ptr<TkxBitmap> startValue_;
  std::unique_ptr<TkxBitmap> stopValue_;
  std::unique_ptr<TkxBitmap> current_;
};

// Registers the animations under "Animations" for the design-time menus and for streaming.
void RegisterAnimationClasses();

}  // namespace kx
