// The stack blur against a plain transcription of the table-driven algorithm, and its
// properties on known inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "kx_blur.h"
#include "kx_color.h"

namespace kx::test {
namespace {

// The stack blur as it is usually written: a division table of 256 (r + 1)^2 entries, channels
// in separate arrays. Slow and memory-hungry, but the definition the fast blur must match.
void ReferenceBlur(std::vector<std::uint32_t>& pix, int w, int h, int radius) {
  // The window holds div pixels, the centre and radius on either side. wm and hm are the last
  // column and row, used to repeat the edge pixels beyond the border.
  const int wm = w - 1, hm = h - 1, wh = w * h, div = radius + radius + 1;
  std::vector<int> r(wh), g(wh), b(wh), a(wh);
  std::vector<int> vmin(std::max(w, h));
  // This gives (radius + 1) squared, the sum of the triangle weights: for radius 2, 1 + 2 + 3 + 2
  // + 1 = 9.
  int divsum = (div + 1) >> 1;
  divsum *= divsum;
  // A weighted sum is at most 255 * divsum, so it stays inside a table of 256 * divsum entries.
  std::vector<int> dv(256 * divsum);
  for (int i = 0; i < 256 * divsum; i++) dv[i] = i / divsum;
  std::vector<std::array<int, 4>> stack(div);
  const int r1 = radius + 1;
  int yw = 0, yi = 0;
  for (int y = 0; y < h; y++) {
    // rs and its fellows hold the weighted sums. The "in" sums add up the pixels after the centre
    // without weights, the "out" sums the centre and those before it.
    int rs = 0, gs = 0, bs = 0, as = 0, rin = 0, gin = 0, bin = 0, ain = 0, rout = 0, gout = 0, bout = 0, aout = 0;
    for (int i = -radius; i <= radius; i++) {
      const std::uint32_t p = pix[yi + std::min(wm, std::max(i, 0))];
      auto& s = stack[i + radius];
      s = {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
      const int rbs = r1 - std::abs(i);
      rs += s[0] * rbs, gs += s[1] * rbs, bs += s[2] * rbs, as += s[3] * rbs;
      if (i > 0)
        rin += s[0], gin += s[1], bin += s[2], ain += s[3];
      else
        rout += s[0], gout += s[1], bout += s[2], aout += s[3];
    }
    // The stack is used as a ring; sp is the slot of the centre pixel.
    int sp = radius;
    for (int x = 0; x < w; x++) {
      r[yi] = dv[rs], g[yi] = dv[gs], b[yi] = dv[bs], a[yi] = dv[as];
      // Taking off the "out" sums lowers the weight of the centre and the pixels before it by one,
      // so the oldest pixel, which had weight 1, drops out.
      rs -= rout, gs -= gout, bs -= bout, as -= aout;
      // The oldest slot lies radius places behind the centre and is reused for the incoming pixel.
      // Adding div keeps the index from going negative.
      auto* s = &stack[(sp - radius + div) % div];
      rout -= (*s)[0], gout -= (*s)[1], bout -= (*s)[2], aout -= (*s)[3];
      // The column of the incoming pixel is the same for all rows, so it is worked out during the
      // first row and reused.
      if (y == 0) vmin[x] = std::min(x + radius + 1, wm);
      const std::uint32_t p = pix[yw + vmin[x]];
      *s = {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
      rin += (*s)[0], gin += (*s)[1], bin += (*s)[2], ain += (*s)[3];
      // Adding the "in" sums raises the pixels after the centre by one and gives the newcomer
      // weight 1. This must happen before the next centre moves from the "in" to the "out" sums.
      rs += rin, gs += gin, bs += bin, as += ain;
      sp = (sp + 1) % div;
      s = &stack[sp % div];
      rout += (*s)[0], gout += (*s)[1], bout += (*s)[2], aout += (*s)[3];
      rin -= (*s)[0], gin -= (*s)[1], bin -= (*s)[2], ain -= (*s)[3];
      yi++;
    }
    yw += w;
  }
  // The columns are blurred from the row results, which are already divided and cut to whole
  // numbers, so the order of the passes and both roundings affect the final bits.
  for (int x = 0; x < w; x++) {
    int rs = 0, gs = 0, bs = 0, as = 0, rin = 0, gin = 0, bin = 0, ain = 0, rout = 0, gout = 0, bout = 0, aout = 0;
    int yp = -radius * w;
    for (int i = -radius; i <= radius; i++) {
      yi = std::max(0, yp) + x;
      auto& s = stack[i + radius];
      s = {r[yi], g[yi], b[yi], a[yi]};
      const int rbs = r1 - std::abs(i);
      rs += r[yi] * rbs, gs += g[yi] * rbs, bs += b[yi] * rbs, as += a[yi] * rbs;
      if (i > 0)
        rin += s[0], gin += s[1], bin += s[2], ain += s[3];
      else
        rout += s[0], gout += s[1], bout += s[2], aout += s[3];
      // yp stands for row i. It is clamped to the top row while negative and stops growing at the
      // last row, so short columns repeat their bottom pixel.
      if (i < hm) yp += w;
    }
    yi = x;
    int sp = radius;
    for (int y = 0; y < h; y++) {
      // Writing into pix is harmless here, because this pass reads its input from the channel
      // arrays.
      pix[yi] = (std::uint32_t(dv[as]) << 24) | (std::uint32_t(dv[rs]) << 16) | (std::uint32_t(dv[gs]) << 8) |
                std::uint32_t(dv[bs]);
      rs -= rout, gs -= gout, bs -= bout, as -= aout;
      auto* s = &stack[(sp - radius + div) % div];
      rout -= (*s)[0], gout -= (*s)[1], bout -= (*s)[2], aout -= (*s)[3];
      // vmin is filled anew, now with row offsets instead of columns; it was sized for the larger
      // of the two dimensions.
      if (x == 0) vmin[y] = std::min(y + r1, hm) * w;
      const int p = x + vmin[y];
      *s = {r[p], g[p], b[p], a[p]};
      rin += (*s)[0], gin += (*s)[1], bin += (*s)[2], ain += (*s)[3];
      rs += rin, gs += gin, bs += bin, as += ain;
      sp = (sp + 1) % div;
      s = &stack[sp];
      rout += (*s)[0], gout += (*s)[1], bout += (*s)[2], aout += (*s)[3];
      rin -= (*s)[0], gin -= (*s)[1], bin -= (*s)[2], ain -= (*s)[3];
      yi += w;
    }
  }
}

// Random premultiplied pixels: every channel at most its alpha.
std::unique_ptr<TkxBitmap> RandomBitmap(int W, int H, unsigned Seed) {
  auto bmp = std::make_unique<TkxBitmap>(W, H);
  std::mt19937 rng(Seed);
  // The fixed seed makes a failing picture repeatable.
  for (int i = 0; i < W * H; ++i) bmp->Bits()[i] = PremultiplyColor(TkxColor(rng()));
  return bmp;
}

TEST(StackBlur, MatchesTheTableDrivenBlurBitForBit) {
  // Several radii exceed the bitmap's width or height, down to a single pixel with radius 4, so
  // that much of the window falls on repeated edge pixels.
  struct {
    int w, h, radius;
  } const cases[] = {
      {23, 17, 1}, {23, 17, 2}, {40, 31, 7}, {5, 64, 15}, {64, 3, 37}, {1, 1, 4}, {300, 20, 150}, {20, 300, 150},
      {9, 9, 100},
  };
  for (auto& k : cases) {
    auto bmp = RandomBitmap(k.w, k.h, unsigned(k.radius * 31 + k.w));
    // BlurBitmap works in place, so the input is copied for the reference before it is
    // overwritten.
    std::vector<std::uint32_t> expected(bmp->Bits(), bmp->Bits() + k.w * k.h);
    ReferenceBlur(expected, k.w, k.h, k.radius);
    BlurBitmap(*bmp, k.radius, true);
    int diffs = 0;
    // Differing pixels are counted, so a mismatch reports one number per case instead of a message
    // per pixel.
    for (int i = 0; i < k.w * k.h; ++i) diffs += bmp->Bits()[i] != expected[std::size_t(i)];
    EXPECT_EQ(diffs, 0) << k.w << "x" << k.h << " radius " << k.radius;
  }
}

TEST(StackBlur, ALoneWhitePixelSpreadsWithTriangleWeights) {
  // Radius 1: weights 1 2 1 over 4 each way: centre 255*2/4 = 127, then 127*2/4 = 63.
  TkxBitmap one(3, 3);
  one.Clear(0);
  one.Bits()[4] = 0xFFFFFFFF;
  BlurBitmap(one, 1, true);
  // The middle row first becomes 63 127 63. Down the columns, 127 / 4 gives 31 and 63 / 4 gives
  // 15, with the fraction dropped at both passes.
  const std::uint8_t r1[9] = {15, 31, 15, 31, 63, 31, 15, 31, 15};
  // Multiplying by 0x01010101 puts the same value into all four channels.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(one.Bits()[i], 0x01010101u * r1[i]) << i;
  // Radius 2: weights 1 2 3 2 1 over 9: the row gives 28 56 85 56 28, the columns spread them again.
  TkxBitmap two(5, 5);
  two.Clear(0);
  two.Bits()[12] = 0xFFFFFFFF;
  BlurBitmap(two, 2, true);
  // For example, the centre is 85 * 3 / 9 = 28, the pixel beside it 56 * 3 / 9 = 18, and a corner
  // 28 / 9 = 3.
  const std::uint8_t r2[25] = {3, 6, 9, 6, 3, 6, 12, 18, 12, 6, 9, 18, 28, 18, 9, 6, 12, 18, 12, 6, 3, 6, 9, 6, 3};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(two.Bits()[i], 0x01010101u * r2[i]) << i;
}

TEST(StackBlur, RadiusBelowOneLeavesTheBitmapAndAUniformBitmapStaysUniform) {
  for (int radius : {0, -3}) {
    auto bmp = RandomBitmap(8, 8, 7);
    std::vector<std::uint32_t> before(bmp->Bits(), bmp->Bits() + 64);
    BlurBitmap(*bmp, radius, true);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bmp->Bits())) << radius;
  }
  // Weights that add up to the divisor return a constant unchanged, edges included. At radius 2500
  // the largest sum is 255 * 2501 * 2501 = 1595025255, which still fits a signed 32-bit integer.
  for (int radius : {1, 8, 95, 2500}) {
    TkxBitmap flat(37, 21);
    flat.Clear(0x80402010);
    const TkxColor c = flat.Bits()[0];
    BlurBitmap(flat, radius, true);
    for (int i = 0; i < 37 * 21; ++i) ASSERT_EQ(flat.Bits()[i], c) << radius << " at " << i;
  }
}

TEST(StackBlur, KeepsEveryChannelWithinItsAlpha) {
  for (int radius : {1, 3, 16, 60}) {
    auto bmp = RandomBitmap(57, 43, unsigned(radius));
    // Colour and alpha get the same weights and the same rounding down, so a channel that starts
    // no larger than its alpha cannot end up above it.
    BlurBitmap(*bmp, radius, true);
    for (int i = 0; i < 57 * 43; ++i) {
      const TkxColor p = bmp->Bits()[i];
      const unsigned a = p >> 24;
      ASSERT_LE((p >> 16) & 255, a);
      ASSERT_LE((p >> 8) & 255, a);
      ASSERT_LE(p & 255, a);
    }
  }
}

TEST(PixelRoutines, ColorizeMaskAndFade) {
  TkxBitmap bmp(2, 1);
  bmp.Bits()[0] = 0x80404040;
  bmp.Bits()[1] = 0;
  const auto mask = AlphaMask(bmp);
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{0x80, 0}));
  ColorizeBitmap(bmp, 0xFFFF0000);
  // The pixel keeps its alpha of 0x80 and takes on the new colour, stored premultiplied; an empty
  // pixel stays empty.
  EXPECT_EQ(bmp.Bits()[0], PremultiplyColor(0x80FF0000));
  EXPECT_EQ(bmp.Bits()[1], 0u);
  // The mask moved by one pixel fades the second pixel only where the mask lands.
  TkxBitmap two(2, 1);
  two.Clear(0xFFFFFFFF);
  // Shifted right by one, the mask's 255 lands on the second pixel and clears it. Its 0 falls
  // outside the bitmap, and the first pixel, with no mask over it, is untouched.
  FadeUnderMask(two, std::vector<std::uint8_t>{255, 0}, 1, 0);
  EXPECT_EQ(two.Bits()[0], 0xFFFFFFFFu);
  EXPECT_EQ(two.Bits()[1], 0u);
}

}  // namespace
}  // namespace kx::test
