// Range rules of tracks and scroll bars. The bounds are applied before the comparison with the
// stored value, so a change that the range absorbs reports nothing.
#include "kx_track_range.h"

namespace kx {

namespace {

void ClipViewport(TkxTrackRange& R) {
  if (R.ViewportSize > R.Max - R.Min) R.ViewportSize = R.Max - R.Min;
}

}  // namespace

bool TkxTrackRange::SetMax(float V) {
  if (Max == V) return false;
  Max = V;
  // A range never closes up entirely: the smallest step above Min.
  if (Max < Min) Max = Min + 0.001f;
  ClipViewport(*this);
  return true;
}

bool TkxTrackRange::SetMin(float V) {
  if (Min == V) return false;
  Min = V;
  return true;
}

bool TkxTrackRange::SetViewportSize(float V) {
  if (ViewportSize == V) return false;
  ViewportSize = V;
  ClipViewport(*this);
  return true;
}

bool TkxTrackRange::SetValue(float V, float Highest) {
  if (V < Min) V = Min;
  if (V > Highest) V = Highest;
  if (V == Value) return false;
  Value = V;
  return true;
}

}  // namespace kx
