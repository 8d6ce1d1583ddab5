#pragma once
// TkxAniIndicator: the busy indicator, twelve spokes or eight dots of which a darker wave runs
// round while Enabled. It draws itself; a looping rotation of a hidden inner layer is its clock.
#include "kx_ani.h"
#include "kx_control.h"

namespace kx {

KX_ENUM(TkxAniIndicatorStyle, kxAniIndicatorLine, kxAniIndicatorCircle)

class TkxAniIndicator : public TkxControl {
  KX_CLASS(TkxAniIndicator, TkxControl)
  void Initialize() override;

  // Runs the wave. This hides the visual object's Enabled, which still greys the indicator
  // through TkxVisualObject::SetEnabled.
  bool Enabled() const { return running_; }
  void SetEnabled(bool Value);
  TkxAniIndicatorStyle Style() const { return style_; }
  void SetStyle(TkxAniIndicatorStyle Value);
  // The inner layer whose RotateAngle the animation turns from 0 to 360 every 10 seconds.
  TkxVisualObject* Layer() const { return layer_; }
  TkxFloatAnimation* Rotation() const { return rotation_; }
  // Items drawn: 12 spokes or 8 dots.
  int ItemCount() const;
  // How far item Index lags the darkest one, from 0 to below 1; it is drawn black at
  // (1 - phase) of the indicator's opacity.
  float ItemPhase(int Index) const;

  void Paint() override;

private:
  TkxVisualObject* layer_ = nullptr;
  TkxFloatAnimation* rotation_ = nullptr;
  bool running_ = false;
  TkxAniIndicatorStyle style_ = TkxAniIndicatorStyle::kxAniIndicatorLine;
};

}  // namespace kx
