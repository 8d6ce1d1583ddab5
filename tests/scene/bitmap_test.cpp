#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kx_bitmap.h"
#include "kx_canvas.h"
#include "kx_filter.h"

namespace {

using kx::TkxBitmap;
using kx::TkxColor;

std::vector<TkxColor> Words(const TkxBitmap& B) {
  return {B.Bits(), B.Bits() + std::size_t(B.Width()) * std::size_t(B.Height())};
}

void Fill(TkxBitmap& B, const std::vector<TkxColor>& W) {
  ASSERT_EQ(W.size(), std::size_t(B.Width()) * std::size_t(B.Height()));
  std::copy(W.begin(), W.end(), B.Bits());
}

TEST(Bitmap, SizesAreAtLeastOneAndNewPixelsTransparent) {
  struct SizeCase {
    int W, H, ExpectW, ExpectH;
  };
  const SizeCase cases[] = {{0, 0, 1, 1}, {-5, 3, 1, 3}, {4, -1, 4, 1}, {7, 2, 7, 2}};
  for (const auto& c : cases) {
    TkxBitmap b(c.W, c.H, 1);
    EXPECT_EQ(b.Width(), c.ExpectW);
    EXPECT_EQ(b.Height(), c.ExpectH);
    for (TkxColor w : Words(b)) EXPECT_EQ(w, 0u);
    TkxBitmap s(3, 3);
    s.SetSize(c.W, c.H);
    EXPECT_EQ(s.Width(), c.ExpectW);
    EXPECT_EQ(s.Height(), c.ExpectH);
  }
}

// Blocks below and above the size that is mapped from the kernel instead of allocated: each is
// transparent when made, holds what is written across its whole extent, and a re-created block
// does not show the old pixels.
TEST(Bitmap, LargePixelBlocksAreTransparentAndWhollyWritable) {
  const std::pair<int, int> sizes[] = {{724, 724}, {725, 725}, {1024, 1024}, {600000, 1}, {1, 600000}};
  for (const auto& [w, h] : sizes) {
    TkxBitmap b(w, h);
    const std::size_t n = std::size_t(w) * std::size_t(h);
    ASSERT_TRUE(std::all_of(b.Bits(), b.Bits() + n, [](TkxColor c) { return c == 0; })) << w << " x " << h;
    b.Clear(0xFF102030u);
    EXPECT_EQ(b.Pixel(w - 1, h - 1), 0xFF102030u);
    b.SetSize(h, w + 1);
    const std::size_t m = std::size_t(h) * std::size_t(w + 1);
    EXPECT_TRUE(std::all_of(b.Bits(), b.Bits() + m, [](TkxColor c) { return c == 0; })) << h << " x " << w + 1;
    b.Bits()[m - 1] = 1;
    EXPECT_EQ(b.Pixel(h - 1, w), 1u);
  }
}

TEST(Bitmap, SetSizeRecreatesOnlyOnChangeAndFiresResizeEvents) {
  TkxBitmap b(2, 2);
  b.Clear(0xFF112233u);
  std::vector<std::string> events;
  b.OnResizing = [&](kx::TObject*) { events.push_back("resizing"); };
  b.OnResized = [&](kx::TObject*) { events.push_back("resized"); };
  b.OnChange = [&](kx::TObject*) { events.push_back("change"); };
  b.SetSize(2, 2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(b.Pixel(1, 1), 0xFF112233u);
  b.SetSize(3, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"resizing", "resized"}));
  EXPECT_EQ(Words(b), (std::vector<TkxColor>{0, 0, 0}));
  EXPECT_TRUE(b.NeedsUpdate);
}

TEST(Bitmap, ClearPremultiplies) {
  const std::pair<TkxColor, TkxColor> cases[] = {
      {0x80FFFFFFu, 0x80808080u}, {0x00FFFFFFu, 0u}, {0xFF123456u, 0xFF123456u}, {0x80FF0000u, 0x80800000u}};
  for (auto [in, out] : cases) {
    TkxBitmap b(2, 3);
    b.NeedsUpdate = false;
    b.Clear(in);
    for (TkxColor w : Words(b)) EXPECT_EQ(w, out);
    EXPECT_TRUE(b.NeedsUpdate);
  }
}

TEST(Bitmap, Flips) {
  struct FlipCase {
    int W, H;
    std::vector<TkxColor> In, Vertical, Horizontal;
  };
  const FlipCase cases[] = {
      {3, 2, {1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}, {3, 2, 1, 6, 5, 4}},
      {2, 3, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}, {2, 1, 4, 3, 6, 5}},
      {3, 1, {1, 2, 3}, {1, 2, 3}, {3, 2, 1}},
      {1, 3, {1, 2, 3}, {3, 2, 1}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    TkxBitmap b(c.W, c.H);
    int changes = 0;
    b.OnChange = [&](kx::TObject*) { ++changes; };
    Fill(b, c.In);
    b.FlipVertical();
    EXPECT_EQ(Words(b), c.Vertical);
    Fill(b, c.In);
    b.FlipHorizontal();
    EXPECT_EQ(Words(b), c.Horizontal);
    EXPECT_EQ(changes, 2);  // also when nothing moved
  }
}

TEST(Bitmap, InvertBitmapAlpha) {
  TkxBitmap b(4, 1);
  // Premultiplied words: transparent, opaque red, half-transparent grey, alpha 64 white.
  Fill(b, {0x00000000u, 0xFFFF0000u, 0x80404040u, 0x40404040u});
  int changes = 0;
  b.OnChange = [&](kx::TObject*) { ++changes; };
  b.InvertBitmapAlpha();
  // Unpremultiply, alpha 255 - a, premultiply: transparent black becomes opaque black; opaque
  // red loses everything; $80404040 -> $807F7F7F -> $7F7F7F7F -> $7F3F3F3F; $40404040 is
  // white at alpha 64 -> alpha 191 -> $BFBFBFBF.
  EXPECT_EQ(Words(b), (std::vector<TkxColor>{0xFF000000u, 0x00000000u, 0x7F3F3F3Fu, 0xBFBFBFBFu}));
  EXPECT_EQ(changes, 1);
}

TEST(Bitmap, AssignCopiesSizeAndWords) {
  TkxBitmap a(2, 1), b(5, 5);
  Fill(a, {0x11223344u, 0xFF000000u});
  int changes = 0;
  b.OnChange = [&](kx::TObject*) { ++changes; };
  b.Assign(a);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 1);
  EXPECT_EQ(Words(b), Words(a));
  EXPECT_EQ(changes, 1);
}

// Each reduced pixel is the rounded mean of its block, channel by channel, partial blocks at the
// right and bottom edges included, for small factors and for blocks wider than 257 pixels; the
// source rectangle comes back in the reduced copy's pixels.
TEST(Bitmap, BlockAverageIsTheMeanOfEachBlock) {
  TkxBitmap picture(700, 9);
  std::uint32_t seed = 1;
  for (int i = 0; i < 700 * 9; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const TkxColor a = seed >> 24;
    // Premultiplied: no channel above alpha.
    picture.Bits()[i] = a << 24 | ((seed >> 16) & 0xFF) * a / 255 << 16 | ((seed >> 8) & 0xFF) * a / 255 << 8 |
                        (seed & 0xFF) * a / 255;
  }
  // Opaque white on the right: the widest sums a block can reach.
  for (int y = 0; y < 9; ++y) std::fill_n(picture.Bits() + y * 700 + 350, 350, 0xFFFFFFFFu);
  const struct {
    kx::TkxRect source;
    int factor;
  } cases[] = {{kx::RectOf(0, 0, 700, 9), 2}, {kx::RectOf(0, 0, 700, 9), 3},   {kx::RectOf(11, 1, 500, 8), 4},
               {kx::RectOf(0, 0, 700, 9), 9}, {kx::RectOf(0, 0, 700, 9), 300}, {kx::RectOf(5, 0, 700, 9), 600},
               {kx::RectOf(350, 0, 700, 9), 350}};
  for (const auto& c : cases) {
    SCOPED_TRACE("factor " + std::to_string(c.factor));
    kx::TkxRect source = c.source;
    TkxBitmap reduced;
    kx::BlockAverage(picture, source, c.factor, reduced);
    const int x0 = int(c.source.Left), y0 = int(c.source.Top), x1 = int(c.source.Right), y1 = int(c.source.Bottom);
    ASSERT_EQ(reduced.Width(), (x1 - x0 + c.factor - 1) / c.factor);
    ASSERT_EQ(reduced.Height(), (y1 - y0 + c.factor - 1) / c.factor);
    EXPECT_FLOAT_EQ(source.Right, float(x1 - x0) / float(c.factor));
    for (int by = 0; by < reduced.Height(); ++by)
      for (int bx = 0; bx < reduced.Width(); ++bx) {
        std::uint32_t sum[4] = {}, n = 0;
        for (int y = y0 + by * c.factor; y < std::min(y1, y0 + (by + 1) * c.factor); ++y)
          for (int x = x0 + bx * c.factor; x < std::min(x1, x0 + (bx + 1) * c.factor); ++x, ++n)
            for (int k = 0; k < 4; ++k) sum[k] += picture.Pixel(x, y) >> (8 * k) & 0xFF;
        TkxColor mean = 0;
        for (int k = 0; k < 4; ++k) mean |= (sum[k] + n / 2) / n << (8 * k);
        ASSERT_EQ(reduced.Pixel(bx, by), mean) << bx << "," << by;
      }
  }
}
// Puts a class reference back when the test ends, so that tests run after it in the same
// process keep the implementations earlier tests set.
template <typename T> struct TRestored {
  explicit TRestored(T& Ref) : ref(Ref), old(Ref) { Ref = nullptr; }
  ~TRestored() { ref = old; }
  T& ref;
  T old;
};

TEST(Bitmap, WithoutImplementationsNothingIsMadeOrLoaded) {
  TRestored canvasClass(kx::CurrentCanvasClass);
  TRestored filterClass(kx::CurrentFilterClass);
  TkxBitmap b(2, 2);
  b.Clear(0xFF010203u);
  EXPECT_EQ(b.Canvas(), nullptr);
  EXPECT_EQ(b.Scanline(0), nullptr);
  kx::TMemoryStream s;
  EXPECT_FALSE(b.SaveToStream(s, "png"));
  EXPECT_FALSE(b.LoadFromStream(s));
  EXPECT_EQ(b.Pixel(0, 0), 0xFF010203u);
}

}  // namespace
