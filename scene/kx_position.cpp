#include "kx_position.h"

namespace kx {

void TkxPosition::SetX(float V) {
  if (V == x_) return;
  x_ = V;
  Changed();
}

void TkxPosition::SetY(float V) {
  if (V == y_) return;
  y_ = V;
  Changed();
}

void TkxPosition::SetPoint(const TkxPoint& P) {
  x_ = P.X;
  y_ = P.Y;
  Changed();
}

}  // namespace kx
