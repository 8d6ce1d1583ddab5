#pragma once
// Test helper: how many pixels two bitmaps differ in (pixel-exact comparison).
#include <algorithm>

#include "kx_bitmap.h"

namespace kx::test {

// The count of pixels whose words differ; bitmaps of different sizes differ in every pixel of
// the larger.
inline int DifferingPixels(const TkxBitmap& A, const TkxBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return std::max(A.Width() * A.Height(), B.Width() * B.Height());
  int differing = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) differing += A.Pixel(x, y) != B.Pixel(x, y);
  return differing;
}

}  // namespace kx::test
