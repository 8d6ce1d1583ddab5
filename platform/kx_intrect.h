#pragma once
// The platform's integer point and rectangle, used where integers are wanted (update
// rectangles, window and screen pixels).
#include <cstdint>

namespace kx {

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// True when the rects share a non-empty area; R is then that area, else all zeros.
// Rects that only touch do not intersect.
bool IntersectRect(TRect& R, const TRect& A, const TRect& B);

}  // namespace kx
