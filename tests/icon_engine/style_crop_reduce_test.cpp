#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "kx_canvas_cairo.h"
#include "kx_style_engine.h"

namespace kx {
namespace {

// A smooth translucent picture: two gradients and a soft alpha ramp, premultiplied.
std::unique_ptr<TkxBitmap> SmoothPicture(int W, int H) {
  auto b = std::make_unique<TkxBitmap>(W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint32_t a = 128 + (127 * x) / W, r = (255 * x) / W, g = (255 * y) / H, bl = 90;
      const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      b->Bits()[y * W + x] = a << 24 | pre(r) << 16 | pre(g) << 8 | pre(bl);
    }
  b->NeedsUpdate = true;
  return b;
}

// The largest channel difference, Inset pixels in from every edge.
int MaxChannelDifference(const TkxBitmap& A, const TkxBitmap& B, int Inset) {
  int worst = 0;
  for (int y = Inset; y < A.Height() - Inset; ++y)
    for (int x = Inset; x < A.Width() - Inset; ++x) {
      const int i = y * A.Width() + x;
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((A.Bits()[i] >> shift) & 0xFF) - int((B.Bits()[i] >> shift) & 0xFF)));
    }
  return worst;
}

bool Premultiplied(const TkxBitmap& B) {
  for (int i = 0; i < B.Width() * B.Height(); ++i) {
    const TkxColor c = B.Bits()[i];
    const std::uint32_t a = c >> 24;
    if (((c >> 16) & 0xFF) > a || ((c >> 8) & 0xFF) > a || (c & 0xFF) > a) return false;
  }
  return true;
}

// A selection many times larger than the crop is averaged down before the canvas filters it;
// the crop must look like the one the canvas makes from the full picture.
TEST(StyleCropReduction, LargeSelectionMatchesTheDirectlyFilteredCrop) {
  InitializeCanvasCairo();
  auto picture = SmoothPicture(2400, 1800);
  const TkxRect selection = RectOf(300, 100, 1900, 1700);
  for (int n : {48, 256}) {
    TkxBitmap crop(1, 1, 1);
    BuildStyleCrop(crop, *picture, selection, float(picture->Width()), n);
    TkxBitmap direct(n, n, 1);
    direct.Clear(0);
    direct.Canvas()->DrawBitmap(*picture, selection, RectOf(0, 0, float(n), float(n)), 1, false);
    ASSERT_EQ(crop.Width(), n);
    // Inside, the two filters agree to a few levels of a gradient that climbs about five levels a
    // pixel at 48; the outermost ring differs by how far each filter fades the picture's edge.
    EXPECT_LE(MaxChannelDifference(crop, direct, 1), 8) << n;
    EXPECT_TRUE(Premultiplied(crop)) << n;
  }
}

}  // namespace
}  // namespace kx
