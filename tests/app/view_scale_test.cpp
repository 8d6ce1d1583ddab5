#include <gtest/gtest.h>

#include "view_scale.h"

namespace {

using kx::RectOf;
using kx::TkxRect;
using vellumark::BestFitScale;
using vellumark::DefaultSelection;
using vellumark::PlaceScaledView;
using vellumark::ScaleOfPercentText;
using vellumark::ScaleText;
using vellumark::ZoomedIn;
using vellumark::ZoomedOut;

TEST(ViewScale, ZoomStepsStayInTheirLimits) {
  struct Case {
    float from;
    bool in;
    float expected;
  } cases[] = {
      {1.0f, true, 1.1f}, {3.9f, true, 4.0f}, {4.0f, true, 4.0f},
      {1.0f, false, 0.9f}, {0.055f, false, 0.05f}, {0.05f, false, 0.05f},
  };
  for (const Case& c : cases) {
    const float got = c.in ? ZoomedIn(c.from) : ZoomedOut(c.from);
    EXPECT_FLOAT_EQ(got, c.expected) << c.from << (c.in ? " in" : " out");
  }
}

TEST(ViewScale, BestFitNeverEnlarges) {
  const TkxRect box = RectOf(0, 0, 400, 300);
  struct Case {
    float w, h, expected;
  } cases[] = {
      {200, 100, 1.0f},   // smaller than the box
      {800, 300, 0.5f},   // twice as wide
      {800, 1200, 0.25f}, // the height decides
      {400, 300, 1.0f},   // exactly the box
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BestFitScale(c.w, c.h, box), c.expected) << c.w << "x" << c.h;
}

TEST(ViewScale, PercentTextRoundsHalvesToEven) {
  struct Case {
    float scale;
    const char16_t* text;
  } cases[] = {{1.0f, u"100%"}, {0.125f, u"12%"}, {0.135f, u"14%"}, {4.0f, u"400%"}, {0.05f, u"5%"}, {0.5f, u"50%"}};
  for (const Case& c : cases) EXPECT_EQ(ScaleText(c.scale), c.text) << c.scale;
}

TEST(ViewScale, PickedPercentages) {
  struct Case {
    const char16_t* text;
    std::optional<float> scale;
  } cases[] = {
      {u"300%", 3.0f}, {u"5%", 0.05f}, {u"150%", 1.5f}, {u"Best Fit", std::nullopt},
      {u"%", std::nullopt}, {u"", std::nullopt}, {u"$10%", std::nullopt}, {u"12x%", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ScaleOfPercentText(c.text);
    ASSERT_EQ(got.has_value(), c.scale.has_value());
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.scale);
    }
  }
}

TEST(ViewScale, ScaledViewIsCentredOnlyWhenSmallerBothWays) {
  struct Case {
    float w, h, scale;
    bool centred;
    TkxRect bounds;
  } cases[] = {
      {200, 100, 1, true, RectOf(100, 100, 300, 200)},
      {800, 100, 1, false, RectOf(0, 100, 800, 200)},   // wider: scrolls horizontally, centred vertically
      {800, 600, 0.25f, true, RectOf(100, 75, 300, 225)},
      {400, 300, 1, false, RectOf(0, 0, 400, 300)},      // exactly the box is not smaller
  };
  for (const Case& c : cases) {
    const auto p = PlaceScaledView(c.w, c.h, c.scale, 400, 300);
    EXPECT_EQ(p.Centred, c.centred) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.Bounds.Left, c.bounds.Left);
    EXPECT_FLOAT_EQ(p.Bounds.Top, c.bounds.Top);
    EXPECT_FLOAT_EQ(p.Bounds.Right, c.bounds.Right);
    EXPECT_FLOAT_EQ(p.Bounds.Bottom, c.bounds.Bottom);
  }
}

TEST(ViewScale, DefaultSelection) {
  struct Case {
    float viewW, viewH, pictureW;
    TkxRect expected;
  } cases[] = {
      // 1000 x 500 shown 500 x 250: 256 picture pixels are 128 view units, centred.
      {500, 250, 1000, RectOf(186, 61, 314, 189)},
      // A side of exactly 256 still takes 256 picture pixels.
      {256, 300, 256, RectOf(0, 22, 256, 278)},
      // Shorter side under 256: the largest square of the picture, centred.
      {100, 80, 100, RectOf(10, 0, 90, 80)},
      {200, 300, 200, RectOf(0, 50, 200, 250)},
      {127.5f, 500, 255, RectOf(0, 186, 127.5f, 313.5f)},  // on whole view units
      // 10 x 10 at 300 %: the whole view, nothing beyond it.
      {30, 30, 10, RectOf(0, 0, 30, 30)},
  };
  for (const Case& c : cases) {
    const TkxRect r = DefaultSelection(c.viewW, c.viewH, c.pictureW);
    SCOPED_TRACE(std::to_string(c.viewW) + " x " + std::to_string(c.viewH) + " of " + std::to_string(c.pictureW));
    EXPECT_FLOAT_EQ(r.Left, c.expected.Left);
    EXPECT_FLOAT_EQ(r.Top, c.expected.Top);
    EXPECT_FLOAT_EQ(r.Right, c.expected.Right);
    EXPECT_FLOAT_EQ(r.Bottom, c.expected.Bottom);
  }
}

}  // namespace

namespace {

using vellumark::KeptOverPicture;

// A frame dragged past a 400 x 300 picture view keeps 16 units over it on each axis: a move
// slides back, a resize stops where it was.
TEST(ViewScale, KeptOverPicture) {
  struct Case {
    const char* what;
    TkxRect now, before, expected;
  } cases[] = {
      {"inside", RectOf(10, 10, 110, 110), RectOf(0, 0, 100, 100), RectOf(10, 10, 110, 110)},
      {"hanging over the edge", RectOf(-84, 10, 16, 110), RectOf(0, 10, 100, 110), RectOf(-84, 10, 16, 110)},
      {"moved off the left", RectOf(-500, 10, -400, 110), RectOf(0, 10, 100, 110), RectOf(-84, 10, 16, 110)},
      {"moved off the right and the bottom", RectOf(900, 700, 1000, 800), RectOf(0, 0, 100, 100),
       RectOf(384, 284, 484, 384)},
      {"moved off the top only", RectOf(50, -300, 150, -200), RectOf(50, 0, 150, 100), RectOf(50, -84, 150, 16)},
      // A frame smaller than 16 stays wholly over the picture on the axis it left.
      {"small frame moved off", RectOf(-50, 0, -40, 10), RectOf(0, 0, 10, 10), RectOf(0, 0, 10, 10)},
      {"resized off the left", RectOf(-100, 10, -20, 90), RectOf(-100, 10, 20, 130), RectOf(-100, 10, 20, 130)},
      {"resized off from a frame off already", RectOf(-100, 10, -20, 90), RectOf(-200, 10, -80, 130),
       RectOf(-104, 10, 16, 130)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TkxRect r = KeptOverPicture(c.now, c.before, 400, 300);
    EXPECT_FLOAT_EQ(r.Left, c.expected.Left);
    EXPECT_FLOAT_EQ(r.Top, c.expected.Top);
    EXPECT_FLOAT_EQ(r.Right, c.expected.Right);
    EXPECT_FLOAT_EQ(r.Bottom, c.expected.Bottom);
  }
  // A picture narrower than 16 units: the frame keeps the whole width of the picture over it.
  const TkxRect tiny = KeptOverPicture(RectOf(-300, 0, -200, 100), RectOf(0, 0, 100, 100), 5, 300);
  EXPECT_FLOAT_EQ(tiny.Left, -95);
  EXPECT_FLOAT_EQ(tiny.Right, 5);
}

}  // namespace
