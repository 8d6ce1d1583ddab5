#pragma once
// The range of a value control: a Value between Min and Max and the part of the range in view.
// Each setter stores a changed value, keeps the range consistent and reports whether it changed.

namespace kx {

struct TkxTrackRange {
  float Value = 0;
  float Min = 0;
  float Max = 1;
  float ViewportSize = 0.1f;

  // Max is kept above Min and the viewport within the range.
  bool SetMax(float V);
  // Not checked against Max.
  bool SetMin(float V);
  // Kept within the range.
  bool SetViewportSize(float V);
  // V raised to Min, then lowered to Highest.
  bool SetValue(float V, float Highest);
};

}  // namespace kx
