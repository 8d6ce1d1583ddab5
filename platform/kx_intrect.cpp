/*
 * Intersects two integer rectangles; the result is built in a local, so R may be the same object
 * as A or B.
 */
#include "kx_intrect.h"

#include <algorithm>

namespace kx {

bool IntersectRect(TRect& R, const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) {
    R = TRect{};
    return false;
  }
  R = r;
  return true;
}

}  // namespace kx
