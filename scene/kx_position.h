#pragma once
// TkxPosition: an observable point (X, Y) with a change event.
#include <functional>

#include "kx_geometry.h"

namespace kx {

class TkxPosition {
public:
  using TNotify = std::function<void()>;

  TkxPosition() = default;
  TkxPosition(float X, float Y) : x_(X), y_(Y) {}
  TkxPosition(const TkxPosition&) = delete;
  TkxPosition& operator=(const TkxPosition&) = delete;
  virtual ~TkxPosition() = default;

  float X() const { return x_; }
  float Y() const { return y_; }
  // Store and fire OnChange only when the value differs.
  void SetX(float V);
  void SetY(float V);
  // Stores both and always fires OnChange.
  void SetPoint(const TkxPoint& P);
  TkxPoint GetPoint() const { return {x_, y_}; }
  // Copies both values and fires OnChange once.
  void Assign(const TkxPosition& Source) { SetPoint(Source.GetPoint()); }
  // Copies both values without an event.
  void SetPointSilently(const TkxPoint& P) {
    x_ = P.X;
    y_ = P.Y;
  }

  TNotify OnChange;

private:
  void Changed() {
    if (OnChange) OnChange();
  }

  float x_ = 0;
  float y_ = 0;
};

}  // namespace kx
