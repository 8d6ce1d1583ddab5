#pragma once
// TkxPosition: an observable point (X, Y) with a change event and a default point; streamed as
// the text property "Point".
#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_persistent.h"

namespace kx {

class TkxPosition : public TPersistent {
  KX_CLASS(TkxPosition, TPersistent)
  TkxPosition() = default;
  // The default point and the values.
  explicit TkxPosition(const TkxPoint& Default) : x_(Default.X), y_(Default.Y), default_(Default) {}

  float X() const { return x_; }
  float Y() const { return y_; }
  // Store and fire OnChange only when the value differs.
  void SetX(float V);
  void SetY(float V);
  // Stores both and always fires OnChange.
  void SetPoint(const TkxPoint& P);
  TkxPoint GetPoint() const { return {x_, y_}; }
  const TkxPoint& DefaultPoint() const { return default_; }
  // From a position: SetPoint with its values.
  void Assign(const TPersistent* Source) override;
  void Assign(const TkxPosition& Source) { Assign(static_cast<const TPersistent*>(&Source)); }
  // Streams carry the pair as the text property "Point" when it differs from the default.
  void DefineProperties(TFiler& Filer) override;
  // Copies both values without an event.
  void SetPointSilently(const TkxPoint& P) {
    x_ = P.X;
    y_ = P.Y;
  }

  TNotifyEvent OnChange;

private:
  void Changed() { OnChange(this); }

  float x_ = 0;
  float y_ = 0;
  TkxPoint default_;
};

}  // namespace kx
