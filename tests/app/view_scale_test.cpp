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
  // A 1000 x 500 picture shown 500 x 250: 256 picture pixels are 128 view units, centred.
  TkxRect r = DefaultSelection(500, 250, 1000);
  EXPECT_FLOAT_EQ(r.Left, 186);
  EXPECT_FLOAT_EQ(r.Top, 61);
  EXPECT_FLOAT_EQ(r.Right - r.Left, 128);
  EXPECT_FLOAT_EQ(r.Bottom - r.Top, 128);
  // A 100 x 80 picture: 256 x 256 view units centred on the view, beyond the picture.
  r = DefaultSelection(100, 80, 100);
  EXPECT_FLOAT_EQ(r.Left, -78);
  EXPECT_FLOAT_EQ(r.Top, -88);
  EXPECT_FLOAT_EQ(r.Right - r.Left, 256);
  EXPECT_FLOAT_EQ(r.Bottom - r.Top, 256);
}

}  // namespace
