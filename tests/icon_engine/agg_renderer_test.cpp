/*
 * Draws small images through four-cornered quads with TkxAggRenderer and compares the target
 * pixels with values worked out separately. A test fills a source PixelImage, attaches a target's
 * buffer to a renderer, calls TransformImage with a source rectangle and a quad, and then reads
 * the target back. Attach has to come before drawing, since without a target TransformImage
 * returns false. Expected colours come from the source, from a reference sampler or from the
 * geometry of the quad's edges.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "kx_agg_renderer.h"
#include "kx_test_pixels.h"

namespace kx {
namespace {

using test::NearColor;
using test::PixelImage;

// A premultiplied pattern with translucent pixels and varied channels.
PixelImage Pattern(int Width, int Height) {
  PixelImage image(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // Alpha takes one of four levels: 255, 195, 135 or 75. Taking each colour modulo a + 1 keeps
      // it at or below alpha, as premultiplied data requires. Pixel (1, 0) has 37 % 4 = 1, so
      // alpha is 195 and the colours are 29, 13 and 3.
      const std::uint32_t a = 255 - ((x * 37 + y * 11) % 4) * 60;
      const std::uint32_t r = (x * 29 + y * 7) % (a + 1);
      const std::uint32_t g = (x * 13 + y * 31) % (a + 1);
      const std::uint32_t b = (x * 3 + y * 53) % (a + 1);
      image.Set(x, y, a << 24 | r << 16 | g << 8 | b);
    }
  return image;
}

// Corners go clockwise from the top left, matching the image's own corners in that order; another
// order would turn, mirror or cross the picture.
TkxQuad RectQuad(double L, double T, double R, double B) { return {L, T, R, T, R, B, L, B}; }

// Bilinear sample at pixel centres with the edge pixels repeated beyond the image.
std::uint32_t BilinearClamped(const PixelImage& Src, double U, double V) {
  auto clampX = [&](int x) { return std::clamp(x, 0, Src.Width() - 1); };
  auto clampY = [&](int y) { return std::clamp(y, 0, Src.Height() - 1); };
  const double fx = U - 0.5, fy = V - 0.5;
  // floor rather than a cast, because the position can be negative: U = 0.25 gives fx = -0.25, x0
  // = -1 and wx = 0.75, and clamping turns both neighbours into column 0. A cast would give x0 = 0
  // and a negative weight.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double wx = fx - x0, wy = fy - y0;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto c = [&](int x, int y) { return test::Channel(Src.Get(clampX(x), clampY(y)), shift); };
    const double v = c(x0, y0) * (1 - wx) * (1 - wy) + c(x0 + 1, y0) * wx * (1 - wy) +
                     c(x0, y0 + 1) * (1 - wx) * wy + c(x0 + 1, y0 + 1) * wx * wy;
    // The four weights sum to 1, so the rounded value stays within 0 to 255 and cannot spill into
    // the next channel.
    out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

TEST(AggRenderer, UnitQuadEqualsThePlainPlacement) {
  PixelImage source = Pattern(16, 16);
  PixelImage target(16, 16);
  TkxAggRenderer renderer;
  renderer.Attach(target.Buffer());
  ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 0, 0, 16, 16, RectQuad(0, 0, 16, 16)));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_TRUE(NearColor(target.Get(x, y), source.Get(x, y), 1)) << x << "," << y;
}

TEST(AggRenderer, ScaledRectangleIsSampledBilinearlyAtPixelCentres) {
  struct Case {
    int srcW, srcH, dstW, dstH;
  };
  for (const Case& c : {Case{4, 4, 8, 8}, Case{8, 8, 4, 4}, Case{5, 3, 12, 7}}) {
    PixelImage source = Pattern(c.srcW, c.srcH);
    PixelImage target(c.dstW, c.dstH);
    TkxAggRenderer renderer;
    renderer.Attach(target.Buffer());
    ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 0, 0, c.srcW, c.srcH, RectQuad(0, 0, c.dstW, c.dstH)));
    const double sx = double(c.srcW) / c.dstW, sy = double(c.srcH) / c.dstH;
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x) {
        // The centre of the target pixel is carried back into source coordinates. When 8 columns
        // become 4, x = 0 lands at 0.5 * 2 = 1.0, halfway between columns 0 and 1, so two columns
        // are blended and no wider average is expected when shrinking.
        const std::uint32_t want = BilinearClamped(source, (x + 0.5) * sx, (y + 0.5) * sy);
        ASSERT_TRUE(NearColor(target.Get(x, y), want, 1))
            << c.srcW << "x" << c.srcH << "->" << c.dstW << "x" << c.dstH << " at " << x << "," << y << std::hex
            << " got " << target.Get(x, y) << " want " << want;
      }
  }
}

TEST(AggRenderer, SourceRectangleIsTakenAloneAndClippedToTheImage) {
  PixelImage source = Pattern(6, 6);
  {
    PixelImage target(2, 3);
    TkxAggRenderer renderer;
    renderer.Attach(target.Buffer());
    ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 3, 1, 2, 3, RectQuad(0, 0, 2, 3)));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_TRUE(NearColor(target.Get(x, y), source.Get(3 + x, 1 + y), 1));
  }
  {
    // A rectangle reaching beyond the image keeps only its part inside: (4, 4)-(6, 6) here.
    PixelImage target(2, 2);
    TkxAggRenderer renderer;
    renderer.Attach(target.Buffer());
    // Clipping leaves 2 x 2 source pixels, and these fill the whole quad at 1:1. If the quad were
    // matched to the requested 10 x 10 instead, one target pixel would span five source pixels.
    ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 4, 4, 10, 10, RectQuad(0, 0, 2, 2)));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_TRUE(NearColor(target.Get(x, y), source.Get(4 + x, 4 + y), 1));
  }
  PixelImage target(2, 2);
  TkxAggRenderer renderer;
  renderer.Attach(target.Buffer());
  // Column 6 is one past the last, so nothing remains after clipping; a width of 0 is empty from
  // the start. Both are refused with the target left untouched.
  EXPECT_FALSE(renderer.TransformImage(source.Buffer(), 6, 0, 2, 2, RectQuad(0, 0, 2, 2)));
  EXPECT_FALSE(renderer.TransformImage(source.Buffer(), 0, 0, 0, 2, RectQuad(0, 0, 2, 2)));
  EXPECT_TRUE(target.AllZero());
}

// Which side of the directed edge A->B the point P lies on (positive: inside a clockwise quad
// in y-down coordinates).
double Side(double Ax, double Ay, double Bx, double By, double Px, double Py) {
  // A cross product, zero on the line itself. For the edge (12, 32)->(0, 0) the point (32, 0)
  // gives 384 + 640 = 1024, and (0, 32) gives 0 - 384 = -384.
  return (Bx - Ax) * (Py - Ay) - (By - Ay) * (Px - Ax);
}

TEST(AggRenderer, MovedCornerLeavesTheOutsideTransparent) {
  // Four opaque quadrants, so orientation shows: red, green / blue, white.
  const std::uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  PixelImage source(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) source.Set(x, y, colors[(y / 8) * 2 + x / 8]);

  const TkxQuad quad = {0, 0, 32, 0, 32, 32, 12, 32};  // the bottom-left corner moved right
  PixelImage target(32, 32);
  TkxAggRenderer renderer;
  renderer.Attach(target.Buffer());
  renderer.Clear();
  ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 0, 0, 16, 16, quad));

  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The only slanted edge runs from (12, 32) to (0, 0); a pixel is wholly outside when all
      // four of its corners are outside it, wholly inside when all four are inside.
      int inside = 0;
      for (int corner = 0; corner < 4; ++corner) {
        const double px = x + corner % 2, py = y + corner / 2;
        if (Side(12, 32, 0, 0, px, py) > 0) ++inside;
      }
      const std::uint32_t got = target.Get(x, y);
      // Counts of 1 to 3 mean that the edge may cut the pixel; its alpha then depends on partial
      // coverage, so such pixels go unchecked.
      if (inside == 0) {
        ASSERT_EQ(got, 0u) << x << "," << y;
      } else if (inside == 4) {
        ASSERT_EQ(got >> 24, 0xFFu) << x << "," << y;
      }
    }
  // Corners of the quad show the matching corners of the picture.
  EXPECT_EQ(target.Get(2, 1), colors[0]);
  EXPECT_EQ(target.Get(30, 1), colors[1]);
  // At y = 30.5 the slanted edge is at x = 11.4 and the right edge at 32, so this pixel is about a
  // quarter of the way across, still in the blue part.
  EXPECT_EQ(target.Get(16, 30), colors[2]);
  EXPECT_EQ(target.Get(30, 30), colors[3]);
}

TEST(AggRenderer, DegenerateQuadDrawsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string name;
    TkxQuad quad;
  };
  // Quads with three corners on a line or two coinciding corners are refused although they still
  // enclose an area. The last three hold values that are not finite; comparisons with NaN are
  // false, so an area limit alone need not catch it.
  const Case cases[] = {
      {"one point", {5, 5, 5, 5, 5, 5, 5, 5}},
      {"a line", {0, 0, 8, 0, 16, 0, 4, 0}},
      {"three corners on a line", {0, 0, 8, 8, 16, 16, 0, 16}},
      {"two corners coincide", {0, 0, 16, 0, 16, 0, 0, 16}},
      {"zero height", {0, 4, 16, 4, 16, 4, 0, 4}},
      {"not a number", {0, 0, 16, 0, 16, nan, 0, 16}},
      {"infinite", {0, 0, inf, 0, 16, 16, 0, 16}},
      {"minus infinite", {-inf, 0, 16, 0, 16, 16, 0, 16}},
  };
  PixelImage source = Pattern(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsDegenerateQuad(c.quad));
    PixelImage target(16, 16);
    TkxAggRenderer renderer;
    renderer.Attach(target.Buffer());
    EXPECT_FALSE(renderer.TransformImage(source.Buffer(), 0, 0, 8, 8, c.quad));
    EXPECT_TRUE(target.AllZero());
  }
}

TEST(AggRenderer, UnusualButValidQuadsDrawSafely) {
  struct Case {
    std::string name;
    TkxQuad quad;
  };
  // The first two quads contain the whole target, and 1e30 exceeds a 64-bit integer. The crossed
  // quad has two edges meeting at (8, 8), the reflex one bends inward at (4, 4), and the tiny one
  // covers a ten-thousandth of a pixel.
  const Case cases[] = {
      {"far beyond the target", {-1e6, -1e6, 1e6, -1e6, 1e6, 1e6, -1e6, 1e6}},
      {"huge coordinates", {-1e30, -1e30, 1e30, -1e30, 1e30, 1e30, -1e30, 1e30}},
      {"crossed", {0, 0, 16, 16, 16, 0, 0, 16}},
      {"reflex corner", {0, 0, 16, 0, 4, 4, 0, 16}},
      {"mirrored", {16, 0, 0, 0, 0, 16, 16, 16}},
      {"tiny", {3, 3, 3.01, 3, 3.01, 3.01, 3, 3.01}},
  };
  PixelImage source = Pattern(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsDegenerateQuad(c.quad));
    PixelImage target(16, 16);
    TkxAggRenderer renderer;
    renderer.Attach(target.Buffer());
    // The result is left unchecked, since this test is about the pixels that come out and not
    // about whether something was drawn.
    renderer.TransformImage(source.Buffer(), 0, 0, 8, 8, c.quad);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Premultiplied output: no colour channel exceeds alpha.
        const std::uint32_t p = target.Get(x, y);
        ASSERT_LE(test::Channel(p, 16), test::Channel(p, 24));
        ASSERT_LE(test::Channel(p, 8), test::Channel(p, 24));
        ASSERT_LE(test::Channel(p, 0), test::Channel(p, 24));
      }
  }
}

TEST(AggRenderer, MirroredQuadFlipsThePicture) {
  PixelImage source = Pattern(8, 8);
  PixelImage target(8, 8);
  TkxAggRenderer renderer;
  renderer.Attach(target.Buffer());
  // The image's top-left corner goes to (8, 0) and its top-right to (0, 0), so target column 0
  // shows source column 7.
  ASSERT_TRUE(renderer.TransformImage(source.Buffer(), 0, 0, 8, 8, {8, 0, 0, 0, 0, 8, 8, 8}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_TRUE(NearColor(target.Get(x, y), source.Get(7 - x, y), 1));
}

TEST(AggRenderer, NothingAttachedDrawsNothing) {
  PixelImage source = Pattern(4, 4);
  TkxAggRenderer renderer;
  // Clear has to return normally without a target. The image, rectangle and quad below are valid,
  // so the missing target is the reason for the refusal.
  renderer.Clear();
  EXPECT_FALSE(renderer.TransformImage(source.Buffer(), 0, 0, 4, 4, RectQuad(0, 0, 4, 4)));
}

}  // namespace
}  // namespace kx
