#pragma once
// TkxProgressBar: shows Value between Min and Max by the length of its style's indicator part
// ("hindicator" across, "vindicator" upright) inside the "Track" part.
#include "kx_control.h"
#include "kx_layouts.h"

namespace kx {

class TkxProgressBar : public TkxControl {
  KX_CLASS(TkxProgressBar, TkxControl)
  void Initialize() override;

  float Value() const { return value_; }
  // Re-arranges the indicator.
  void SetValue(float Value);
  // Min, Max and Orientation take effect at the next arrangement.
  float Min() const { return min_; }
  void SetMin(float Value) { min_ = Value; }
  float Max() const { return max_; }
  void SetMax(float Value) { max_ = Value; }
  TkxOrientation Orientation() const { return orientation_; }
  void SetOrientation(TkxOrientation Value) { orientation_ = Value; }

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void ArrangeChildren() override;

protected:
  void BindStyleParts() override;

private:
  float min_ = 0;
  float max_ = 100;
  TkxOrientation orientation_ = TkxOrientation::kxHorizontal;
  float value_ = 0;
};

}  // namespace kx
