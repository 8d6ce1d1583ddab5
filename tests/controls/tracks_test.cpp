// Tracks, track bars and scroll bars: snapping and clamping, the thumb rect, dragging, keys and
// the scroll bar's tracks and step buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Sets ranges, viewports and values and checks what gets stored, where the thumb lands and how
// often OnChange fires. The number rules run as tables, and a shared template applies the range
// steps to both control types. Other tests send keys and mouse events through the scene or click
// the scroll bar's parts, to show that user input obeys the same limits and reports in the same
// way.
const TShiftState kLeftHeld{TShiftStateFlag::ssLeft};

struct ValueCase {
  float frequency;
  float given;
  float stored;
};

class TrackValues : public ControlsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TrackValues, SnapThenClamp) {
  auto* t = Place<TkxTrack>(0, 0, 100, 15);
  t->SetMax(2);
  t->SetFrequency(GetParam().frequency);
  t->SetValue(GetParam().given);
  EXPECT_FLOAT_EQ(t->Value(), GetParam().stored);
}

// The value goes to the nearest multiple of Frequency first: 0.4 / 0.25 is 1.6, so two steps, 0.5.
// Frequency 0 turns snapping off and leaves 0.3 as it is. The clamp to 0 and Max 2 then turns 5
// into 2 and -1 into 0.
INSTANTIATE_TEST_SUITE_P(Table, TrackValues,
                         ::testing::Values(ValueCase{0.25f, 0.3f, 0.25f}, ValueCase{0.25f, 0.4f, 0.5f},
                                           ValueCase{0, 0.3f, 0.3f}, ValueCase{0, 5, 2}, ValueCase{0, -1, 0},
                                           ValueCase{0.5f, 2.2f, 2}));

TEST_F(ControlsTest, TrackReportsOnlyStoredChanges) {
  auto* t = Place<TkxTrack>(0, 0, 100, 15);
  t->SetMax(10);
  int changes = 0;
  t->OnChange = [&](TObject*) { ++changes; };
  t->SetValue(10);
  EXPECT_EQ(changes, 1);
  // Beyond Max the clamped value equals the stored one: nothing to report.
  t->SetValue(12);
  EXPECT_EQ(changes, 1);
  scene->SetFocused(t);
  // At the maximum none of these keys can raise the value further, so none of them reports.
  for (std::uint16_t key : {VK_END, VK_RIGHT, VK_DOWN}) scene->KeyDown(key);
  EXPECT_EQ(changes, 1);
  scene->KeyDown(VK_HOME);
  EXPECT_EQ(t->Value(), 0);
  EXPECT_EQ(changes, 2);
  scene->KeyDown(VK_RIGHT);
  EXPECT_EQ(t->Value(), 1) << "Frequency 0 steps by 1";
  scene->KeyDown(VK_END);
  EXPECT_EQ(t->Value(), 10);
  // One report each for SetValue(10), Home, Right and End.
  EXPECT_EQ(changes, 4);
}

TEST_F(ControlsTest, TrackRangeRules) {
  auto* t = Place<TkxTrack>(0, 0, 100, 15);
  t->SetMin(5);
  t->SetMax(3);
  EXPECT_FLOAT_EQ(t->Max(), 5.001f);
  EXPECT_LE(t->ViewportSize(), t->Max() - t->Min());

  auto* bar = Place<TkxTrackBar>(0, 20, 100, 15);
  bar->SetMax(50);
  EXPECT_FLOAT_EQ(bar->ViewportSize(), 10);
  bar->SetMin(10);
  // The track bar derives its viewport as a fifth of the range: 50 / 5 is 10, then (50 - 10) / 5
  // is 8.
  EXPECT_FLOAT_EQ(bar->ViewportSize(), 8);
}

// The range rules that tracks and scroll bars share, applied in order to both.
struct RangeStep {
  enum { kMin, kMax, kViewport } what;
  float value;
};
struct RangeCase {
  const char* name;
  std::vector<RangeStep> steps;
  float min, max, viewport;
};

class RangeRules : public ControlsTest, public ::testing::WithParamInterface<RangeCase> {
protected:
  template <typename T> void Check() {
    auto* c = Place<T>(0, 0, 100, 15);
    // Each break leaves the switch, not the loop, so the steps all run in their given order. The
    // results are compared after the last one.
    for (const RangeStep& s : GetParam().steps) switch (s.what) {
        case RangeStep::kMin: c->SetMin(s.value); break;
        case RangeStep::kMax: c->SetMax(s.value); break;
        case RangeStep::kViewport: c->SetViewportSize(s.value); break;
      }
    EXPECT_FLOAT_EQ(c->Min(), GetParam().min);
    EXPECT_FLOAT_EQ(c->Max(), GetParam().max);
    EXPECT_FLOAT_EQ(c->ViewportSize(), GetParam().viewport);
  }
};

TEST_P(RangeRules, HoldForTracksAndScrollBars) {
  {
    SCOPED_TRACE("track");
    Check<TkxTrack>();
  }
  {
    SCOPED_TRACE("scroll bar");
    Check<TkxScrollBar>();
  }
}

// SetViewportSize and SetMax clip the viewport to the range: lowering Max from 10 to 5 cuts a
// viewport of 8 to 5. SetMin does not: with Max 10 and a viewport of 4, raising Min to 8 leaves 4
// although the range is just 2. The expected 5.001f - 5 repeats the float subtraction, so it
// carries the same rounding.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeRules,
    ::testing::Values(
        RangeCase{"viewport_clipped_to_the_range", {{RangeStep::kMax, 10}, {RangeStep::kViewport, 20}}, 0, 10, 10},
        RangeCase{"lower_max_clips_the_viewport",
                  {{RangeStep::kMax, 10}, {RangeStep::kViewport, 8}, {RangeStep::kMax, 5}}, 0, 5, 5},
        RangeCase{"max_below_min", {{RangeStep::kMin, 5}, {RangeStep::kMax, 3}}, 5, 5.001f, 5.001f - 5},
        RangeCase{"raised_min_checks_nothing",
                  {{RangeStep::kMax, 10}, {RangeStep::kViewport, 4}, {RangeStep::kMin, 8}}, 8, 10, 4},
        RangeCase{"viewport_within_the_range_kept", {{RangeStep::kMax, 10}, {RangeStep::kViewport, 0}}, 0, 10, 0}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A scroll bar's value stays within Min and Max - ViewportSize; only a stored change reports.
struct BarValueCase {
  float max, viewport, given, stored;
  int events;
};

class ScrollBarValues : public ControlsTest, public ::testing::WithParamInterface<BarValueCase> {};

TEST_P(ScrollBarValues, ClampToTheScrollRange) {
  const BarValueCase& c = GetParam();
  auto* bar = Place<TkxScrollBar>(0, 0, 200, 18);
  bar->SetMax(c.max);
  bar->SetViewportSize(c.viewport);
  int events = 0;
  bar->OnChange = [&](TObject*) { ++events; };
  bar->SetValue(c.given);
  EXPECT_FLOAT_EQ(bar->Value(), c.stored);
  EXPECT_EQ(events, c.events);
}

// With Max 100 and viewport 10 the highest value is 90, so 95 is stored as 90 with one event. -5
// becomes the 0 already stored, so there is no event. A viewport of 150 is clipped to 100, which
// leaves no room to scroll and holds the value at 0.
INSTANTIATE_TEST_SUITE_P(Table, ScrollBarValues,
                         ::testing::Values(BarValueCase{100, 10, 95, 90, 1}, BarValueCase{100, 10, 50, 50, 1},
                                           BarValueCase{100, 10, -5, 0, 0}, BarValueCase{100, 100, 30, 0, 0},
                                           BarValueCase{100, 150, 30, 0, 0}));

struct ThumbCase {
  const char* name;
  TkxOrientation orientation;
  float min, max, viewport, value;
  TkxRect thumb;
};

class ThumbRects : public ControlsTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(ThumbRects, PlacesThePart) {
  const ThumbCase& c = GetParam();
  auto* t = Place<TkxTrack>(0, 0, c.orientation == TkxOrientation::kxHorizontal ? 200 : 20,
                            c.orientation == TkxOrientation::kxHorizontal ? 20 : 200);
  auto* thumb = Part<TkxThumb>(t, "thumb");
  t->SetOrientation(c.orientation);
  t->SetMin(c.min);
  t->SetMax(c.max);
  t->SetViewportSize(c.viewport);
  t->SetValue(c.value);
  t->ArrangeChildren();
  EXPECT_EQ(t->GetThumbRect(), c.thumb) << c.name;
  EXPECT_EQ(thumb->Position()->X(), c.thumb.Left) << c.name;
  EXPECT_EQ(thumb->Position()->Y(), c.thumb.Top) << c.name;
  EXPECT_EQ(thumb->Width(), c.thumb.Right - c.thumb.Left) << c.name;
  EXPECT_EQ(thumb->Track(), t);
}

// The track's length of 200 stands for the range plus the viewport. With 0 to 90 and viewport 10
// the thumb is 200 * 10 / 100 = 20 long, and value 45 puts it at 200 * 45 / 100 = 90. One part in
// 1001 would be a fraction of a pixel, so the length is raised to 12; at value 1000 that thumb is
// moved back to 188 so that it ends at 200. With an empty range it fills the track.
INSTANTIATE_TEST_SUITE_P(
    Table, ThumbRects,
    ::testing::Values(ThumbCase{"proportional", TkxOrientation::kxHorizontal, 0, 90, 10, 45, RectOf(90, 0, 110, 20)},
                      ThumbCase{"minimum 12", TkxOrientation::kxHorizontal, 0, 1000, 1, 0, RectOf(0, 0, 12, 20)},
                      ThumbCase{"pushed back", TkxOrientation::kxHorizontal, 0, 1000, 1, 1000, RectOf(188, 0, 200, 20)},
                      ThumbCase{"vertical", TkxOrientation::kxVertical, 0, 90, 10, 90, RectOf(0, 180, 20, 200)},
                      ThumbCase{"empty range", TkxOrientation::kxHorizontal, 0, 0, 0, 0, RectOf(0, 0, 200, 20)}),
    [](const auto& Info) {
      std::string n = Info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(ControlsTest, NonTrackingDragReportsOnceOnRelease) {
  auto* t = Place<TkxTrack>(0, 0, 200, 20);
  auto* thumb = Part<TkxThumb>(t, "thumb");
  t->SetMax(90);
  t->SetViewportSize(10);
  t->SetTracking(false);
  t->ArrangeChildren();
  int changes = 0;
  t->OnChange = [&](TObject*) { ++changes; };
  // The thumb covers 0 to 20 here, so the press at 5 lands on it.
  scene->MouseDown(TMouseButton::mbLeft, {}, 5, 10);
  EXPECT_TRUE(thumb->Pressed());
  EXPECT_EQ(scene->GetFocused(), t);
  scene->MouseMove(kLeftHeld, 105, 10);
  EXPECT_FLOAT_EQ(t->Value(), 50) << "100 pixels of 200 are half of the range plus viewport";
  // With Tracking off the value follows the drag at once, but the report waits for the release.
  EXPECT_EQ(changes, 0);
  scene->MouseUp(TMouseButton::mbLeft, {}, 105, 10);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ScrollBarDrivesItsTracksAndStepButtons) {
  auto* bar = Place<TkxScrollBar>(0, 0, 200, 18);
  auto* left = Part<TkxButton>(bar, "leftbutton");
  auto* right = Part<TkxButton>(bar, "rightbutton");
  auto* top = Part<TkxButton>(bar, "topbutton");
  auto* htrack = Part<TkxTrack>(bar, "htrack");
  auto* vtrack = Part<TkxTrack>(bar, "vtrack");
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetMax(100);
  bar->SetViewportSize(10);
  bar->SetSmallChange(5);
  bar->SetValue(88);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(htrack->Visible());
  EXPECT_FALSE(vtrack->Visible());
  EXPECT_FALSE(top->Visible());
  // The track gets the bar's highest value as its Max, 100 - 10, rather than the bar's own Max.
  EXPECT_FLOAT_EQ(htrack->Max(), 90);
  EXPECT_FLOAT_EQ(htrack->Value(), 88);
  // 88 + 5 would be 93, above the highest value of 90. The second click starts at 90 already, so
  // it stores nothing new.
  right->Click();
  EXPECT_FLOAT_EQ(bar->Value(), 90) << "lowered to Max - ViewportSize";
  right->Click();
  EXPECT_EQ(changes, 2) << "a step at the end reports nothing";
  left->Click();
  EXPECT_FLOAT_EQ(bar->Value(), 85);
  htrack->SetValue(20);
  EXPECT_FLOAT_EQ(bar->Value(), 20) << "the track reports to the bar";

  bar->SetOrientation(TkxOrientation::kxVertical);
  EXPECT_TRUE(vtrack->Visible());
  EXPECT_FALSE(htrack->Visible());
  EXPECT_TRUE(top->Visible());
  EXPECT_FALSE(left->Visible());
}

}  // namespace
}  // namespace kx::test
