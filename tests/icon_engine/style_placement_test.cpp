/*
 * Checks the arithmetic that places part of a picture in a square icon and then turns, moves or
 * distorts that icon. Selections in view coordinates go through PlaceCrop, which gives a source
 * rectangle in the picture and a destination in the icon, or nothing when no usable region is
 * left. The later tests push points through RotateMoveMatrix and compare the corners from
 * StyleQuad. The tests share no state and open no display.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "kx_style_placement.h"

namespace kx {
namespace {

void ExpectRect(const TkxRect& got, const TkxRect& want, const std::string& what) {
  EXPECT_NEAR(got.Left, want.Left, 1e-3) << what;
  EXPECT_NEAR(got.Top, want.Top, 1e-3) << what;
  EXPECT_NEAR(got.Right, want.Right, 1e-3) << what;
  EXPECT_NEAR(got.Bottom, want.Bottom, 1e-3) << what;
}

// The selection is first scaled by pictureWidth / viewWidth, then its shorter side is fitted to n.
// In the wide case 100 pixels become 256, so the scale is 2.56, the width becomes 512 and centring
// puts it at -128 to 384. Parts outside the picture are cut from both rectangles: 10 pixels over
// the left edge at scale 48 / 96 move the destination's left side to 5.
TEST(StylePlacement, CropRectanglesFollowTheSelection) {
  struct Case {
    std::string name;
    TkxRect selection;
    float viewWidth;
    int pictureWidth, pictureHeight, n;
    TkxRect source, dest;
  };
  const Case cases[] = {
      {"square selection inside", {10, 20, 110, 120}, 1000, 1000, 800, 48, {10, 20, 110, 120}, {0, 0, 48, 48}},
      {"view at half the picture's size", {10, 10, 60, 60}, 500, 1000, 800, 48, {20, 20, 120, 120}, {0, 0, 48, 48}},
      {"10 pixels over the left edge, k = 2", {-10, 0, 86, 96}, 200, 200, 200, 48, {0, 0, 86, 96}, {5, 0, 48, 48}},
      {"over the right and bottom edges", {50, 50, 150, 150}, 100, 100, 100, 50, {50, 50, 100, 100}, {0, 0, 25, 25}},
      {"over the top edge", {0, -64, 256, 192}, 300, 300, 300, 256, {0, 0, 256, 192}, {0, 64, 256, 256}},
      {"smaller than N is enlarged", {0, 0, 24, 24}, 100, 100, 100, 48, {0, 0, 24, 24}, {0, 0, 48, 48}},
      {"wide selection covers the crop", {0, 0, 200, 100}, 1000, 1000, 1000, 256, {0, 0, 200, 100}, {-128, 0, 384, 256}},
  };
  for (const Case& c : cases) {
    const auto placed = PlaceCrop(c.selection, c.viewWidth, c.pictureWidth, c.pictureHeight, c.n);
    ASSERT_TRUE(placed) << c.name;
    ExpectRect(placed->Source, c.source, c.name + ": source");
    ExpectRect(placed->Dest, c.dest, c.name + ": dest");
  }
}

// Here 190 of the 200 selected pixels remain, drawn from -102.4 to 384, and 486.4 / 190 is again
// 2.56. Fitting the cut rectangle afresh would change the scale and shift the picture.
TEST(StylePlacement, CutSelectionKeepsItsScale) {
  // A wide selection hanging over the left edge: what remains is drawn at the scale of the
  // whole, 2.56 crop pixels per picture pixel across, 2.56 down.
  const auto whole = PlaceCrop({-10, 0, 190, 100}, 1000, 1000, 1000, 256);
  ASSERT_TRUE(whole);
  EXPECT_NEAR(WidthOf(whole->Dest) / WidthOf(whole->Source), 2.56, 1e-4);
  EXPECT_NEAR(HeightOf(whole->Dest) / HeightOf(whole->Source), 2.56, 1e-4);
  EXPECT_NEAR(whole->Dest.Right, 384, 1e-3);
  EXPECT_NEAR(whole->Dest.Left, -128 + 25.6, 1e-3);
}

TEST(StylePlacement, NoRegionMeansNoCrop) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string name;
    TkxRect selection;
    float viewWidth;
    int pictureWidth, pictureHeight;
  };
  // NaN needs its own case because every ordering comparison with it is false, so a check such as
  // "right <= left" does not catch it.
  const Case cases[] = {
      {"zero width", {10, 10, 10, 50}, 100, 100, 100},
      {"zero height", {10, 10, 50, 10}, 100, 100, 100},
      {"reversed", {50, 50, 10, 10}, 100, 100, 100},
      {"beyond the right edge", {120, 0, 160, 40}, 100, 100, 100},
      {"above the top edge", {0, -80, 40, -40}, 100, 100, 100},
      {"view of no width", {0, 0, 40, 40}, 0, 100, 100},
      {"not a number", {0, 0, nan, 40}, 100, 100, 100},
      {"empty picture", {0, 0, 40, 40}, 100, 0, 100},
  };
  for (const Case& c : cases) EXPECT_FALSE(PlaceCrop(c.selection, c.viewWidth, c.pictureWidth, c.pictureHeight, 48)) << c.name;
}

// Points are row vectors, so the translation stands in m31 and m32.
TkxPoint Apply(const TkxMatrix& M, float X, float Y) {
  return {X * M.m11 + Y * M.m21 + M.m31, X * M.m12 + Y * M.m22 + M.m32};
}

TEST(StylePlacement, RotateThenMove) {
  const TkxMatrix half = RotateMoveMatrix(0, 0.5f, 0, 48);
  EXPECT_EQ(Apply(half, 0, 0), (TkxPoint{24, 0}));
  EXPECT_EQ(Apply(half, 10, 20), (TkxPoint{34, 20}));
  // A quarter turn about the top-left corner, then down a quarter of the icon.
  const TkxMatrix turn = RotateMoveMatrix(90, 0, 0.25f, 256);
  // The turn takes (10, 0) to (0, 10) and the move adds 0.25 * 256 = 64, giving (0, 74). Moving
  // first would give (-64, 10), so this point tells the two orders apart.
  const TkxPoint p = Apply(turn, 10, 0);
  EXPECT_NEAR(p.X, 0, 1e-4);
  EXPECT_NEAR(p.Y, 74, 1e-4);
}

TEST(StylePlacement, QuadInIconPixels) {
  // X is scaled by the width and Y by the height: the corner (1, 0.25) becomes (256, 32). Unequal
  // sides reveal a mix-up of the two.
  const TkxQuad quad = StyleQuad({TkxPoint{0, 0}, TkxPoint{1, 0.25f}, TkxPoint{0.5f, 1}, TkxPoint{0, 0.75f}}, 256, 128);
  EXPECT_EQ(quad, (TkxQuad{0, 0, 256, 32, 128, 128, 0, 96}));
}

}  // namespace
}  // namespace kx
