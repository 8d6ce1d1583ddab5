// Progress widths: the indicator takes the value's share of the track's inner length; short
// indicators hide; an empty range leaves the indicators alone.
#include <gtest/gtest.h>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Drives a bar on a fixed track and reads back the size and visibility of its two indicators.
// SetUp finds the track inside the bar and both indicators inside the track, so the order of the
// lookups matters. Margins and paddings take 6 off either axis. The first test walks a table of
// ranges and orientations through SetValue, the second separates changing the range from
// arranging.
class ProgressBarTest : public ControlsTest {
protected:
  // A track of 100 x 40 with margins of 2 holding both indicators, each with padding 1.
  void SetUp() override {
    ControlsTest::SetUp();
    bar = Place<TkxProgressBar>(0, 0, 100, 40);
    track = Part<TkxVisualObject>(bar, "Track");
    track->SetSizeSilent(100, 40);
    track->Margins()->SetRect(RectOf(2, 2, 2, 2));
    hind = Part<TkxVisualObject>(track, "hindicator");
    vind = Part<TkxVisualObject>(track, "vindicator");
    for (TkxVisualObject* i : {hind, vind}) i->Padding()->SetRect(RectOf(1, 1, 1, 1));
  }
  TkxProgressBar* bar = nullptr;
  TkxVisualObject* track = nullptr;
  TkxVisualObject* hind = nullptr;
  TkxVisualObject* vind = nullptr;
};

TEST_F(ProgressBarTest, IndicatorLengthFollowsTheValue) {
  struct Case {
    float min, max, value;
    TkxOrientation orientation;
    float length;
    bool shown;
  } cases[] = {
      // Inner length across: 100 - 2 - 2 - 1 - 1 = 94; upright: 40 - 6 = 34.
      {0, 100, 50, TkxOrientation::kxHorizontal, 47, true},
      {0, 100, 100, TkxOrientation::kxHorizontal, 94, true},
      {50, 150, 100, TkxOrientation::kxHorizontal, 47, true},
      {0, 100, 2, TkxOrientation::kxHorizontal, 1.88f, false},
      {0, 100, 3.2f, TkxOrientation::kxHorizontal, 3.008f, true},
      {0, 100, 50, TkxOrientation::kxVertical, 17, true},
      {0, 10, 0.5f, TkxOrientation::kxVertical, 1.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
    bar->SetMin(c.min);
    bar->SetMax(c.max);
    bar->SetOrientation(c.orientation);
    // Stepping through -1 makes the next call a real change. The second and third cases both end
    // at 100 with different ranges, so setting 100 again would otherwise be no change of value.
    bar->SetValue(-1);
    bar->SetValue(c.value);
    const bool across = c.orientation == TkxOrientation::kxHorizontal;
    TkxVisualObject* shown = across ? hind : vind;
    TkxVisualObject* other = across ? vind : hind;
    EXPECT_NEAR(across ? shown->Width() : shown->Height(), c.length, 1e-4);
    // The table brackets the hiding limit: 1.88 is hidden and 3.008 is shown.
    EXPECT_EQ(shown->Visible(), c.shown);
    EXPECT_FALSE(other->Visible()) << "the other orientation's indicator is hidden";
  }
}

TEST_F(ProgressBarTest, RangeChangesWaitForTheNextArrangement) {
  bar->SetValue(50);
  ASSERT_FLOAT_EQ(hind->Width(), 47);
  bar->SetMax(200);
  EXPECT_FLOAT_EQ(hind->Width(), 47) << "Max alone does not re-arrange";
  bar->ArrangeChildren();
  // Now 50 of 200 is a quarter, and 94 / 4 = 23.5.
  EXPECT_FLOAT_EQ(hind->Width(), 23.5f);
  bar->SetMin(50);
  // Min and Max are both 50 here, so a share would divide by zero.
  bar->SetMax(50);
  bar->SetValue(20);
  EXPECT_FLOAT_EQ(hind->Width(), 23.5f) << "an empty range keeps the indicator as it is";
  EXPECT_TRUE(hind->Visible());
}

}  // namespace
}  // namespace kx::test
