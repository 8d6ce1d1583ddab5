// The angle button: the pointer's angle around the centre becomes the value, snapped to the
// frequency; the tick part turns with it; OnChange follows Tracking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_text.h"

namespace kx::test {
namespace {

const TShiftState kLeftHeld{TShiftStateFlag::ssLeft};

class AngleButtonTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Covers 10 to 50 in both directions, so its centre is (30, 30), the point that At() and the
    // presses below use.
    button = Place<TkxAngleButton>(10, 10, 40, 40);
    tick = Part<TkxVisualObject>(button, "tick");
    text = Part<TkxText>(button, "text");
    trackText = Part<TkxText>(button, "tracktext");
    // The parts lie over the button and would otherwise take the mouse events meant for it. The
    // casts give the list a single pointer type.
    for (TkxVisualObject* p : {tick, static_cast<TkxVisualObject*>(text), static_cast<TkxVisualObject*>(trackText)})
      p->SetHitTest(false);
    button->OnChange = [this](TObject*) { changes.push_back(button->Value()); };
  }
  // The scene point at Degrees (counter-clockwise from the right) around the button's centre.
  static TkxPoint At(float Degrees) {
    // Scene y grows downwards, so the sine is subtracted: At(0) is (45, 30) and At(90) is (30,
    // 15). A radius of 15 keeps the points inside the button.
    const float r = DegToRad(Degrees);
    return PointOf(30 + 15 * std::cos(r), 30 - 15 * std::sin(r));
  }
  // Presses at the centre, moves through the angles and releases at the last one. Angles must not
  // be empty, because back() is taken from it.
  void DragThrough(const std::vector<float>& Angles) {
    scene->MouseDown(TMouseButton::mbLeft, {}, 30, 30);
    for (float a : Angles) scene->MouseMove(kLeftHeld, At(a).X, At(a).Y);
    const TkxPoint end = At(Angles.back());
    scene->MouseUp(TMouseButton::mbLeft, {}, end.X, end.Y);
  }
  TkxAngleButton* button = nullptr;
  TkxVisualObject* tick = nullptr;
  TkxText* text = nullptr;
  TkxText* trackText = nullptr;
  std::vector<float> changes;
};

TEST_F(AngleButtonTest, PointerAngleSnapsToTheFrequency) {
  // A frequency of 0 means no snapping. Otherwise the nearest multiple wins: 37 / 15 is 2.47 and
  // gives 30, 38 / 15 is 2.53 and gives 45, and -100 / 15 is -6.67 and gives -105.
  struct Case {
    float frequency, pointer, value;
  } cases[] = {{0, 37, 37}, {15, 37, 30}, {15, 38, 45}, {15, 170, 165}, {15, -100, -105}, {90, 130, 90}, {90, 136, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frequency " << c.frequency << ", pointer at " << c.pointer);
    button->SetFrequency(c.frequency);
    // Drops the result of the previous case, so that each drag starts away from the value it
    // should reach.
    button->SetValue(0.25f);
    DragThrough({c.pointer});
    // The angle passes through sine and cosine and back, so it is compared with a tolerance.
    EXPECT_NEAR(button->Value(), c.value, 1e-3);
    EXPECT_NEAR(tick->RotateAngle(), -c.value, 1e-3) << "the tick turns the other way on the screen";
  }
}

TEST_F(AngleButtonTest, ValueSetterSnapsAndShowsRoundedDegrees) {
  button->SetFrequency(10);
  button->SetShowValue(true);
  // 44 is nearest to 40 among the multiples of 10, and the handler must see the snapped value.
  button->SetValue(44);
  EXPECT_EQ(button->Value(), 40);
  EXPECT_EQ(text->Text(), u"40\u00B0");
  EXPECT_TRUE(text->Visible());
  EXPECT_EQ(changes, std::vector<float>{40}) << "a change by code fires OnChange";
  button->SetValue(41);
  EXPECT_EQ(changes.size(), 1u) << "41 snaps to the value it already has";
  // With snapping off, 12.5 is kept as the value and only the shown text is rounded.
  button->SetFrequency(0);
  button->SetValue(12.5f);
  EXPECT_EQ(text->Text(), u"12\u00B0") << "Round, ties to even";
  button->SetShowValue(false);
  EXPECT_FALSE(text->Visible());
}

TEST_F(AngleButtonTest, OnChangeFollowsTracking) {
  struct Case {
    const char* name;
    bool tracking;
    std::vector<float> angles;
    std::vector<float> changes;
  } cases[] = {
      {"tracking: each step and the release", true, {10, 20, 30}, {10, 20, 30, 30}},
      {"not tracking: once, on release", false, {10, 20, 30}, {30}},
      {"not tracking, back where it started", false, {10, 20, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler is removed before the reset to 0, so the reset is not recorded as a change of
    // the new case.
    button->OnChange.Clear();
    button->SetValue(0);
    changes.clear();
    // Rounding hides the small error of the computed angles, so the lists can be compared exactly.
    button->OnChange = [this](TObject*) { changes.push_back(std::round(button->Value())); };
    button->SetTracking(c.tracking);
    DragThrough(c.angles);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST_F(AngleButtonTest, TrackTextShowsTheValueOnlyWhileDraggingWithoutTracking) {
  button->SetTracking(false);
  scene->MouseDown(TMouseButton::mbLeft, {}, 30, 30);
  scene->MouseMove(kLeftHeld, At(90).X, At(90).Y);
  // Without tracking the dragged value shows in this part until the release, when both its
  // visibility and its opacity go back.
  EXPECT_TRUE(trackText->Visible());
  EXPECT_EQ(trackText->Opacity(), 1);
  EXPECT_EQ(trackText->Text(), u"90\u00B0");
  scene->MouseUp(TMouseButton::mbLeft, {}, At(90).X, At(90).Y);
  EXPECT_FALSE(trackText->Visible());
  EXPECT_EQ(trackText->Opacity(), 0);

  button->SetTracking(true);
  scene->MouseDown(TMouseButton::mbLeft, {}, 30, 30);
  scene->MouseMove(kLeftHeld, At(45).X, At(45).Y);
  EXPECT_FALSE(trackText->Visible()) << "with tracking the value is applied at once";
  scene->MouseUp(TMouseButton::mbLeft, {}, At(45).X, At(45).Y);
}

TEST_F(AngleButtonTest, AMoveWithoutThePressChangesNothing) {
  // The state claims a held left button, but the button never received the press, so it must not
  // follow the pointer.
  scene->MouseMove(kLeftHeld, At(90).X, At(90).Y);
  scene->MouseMove({}, At(45).X, At(45).Y);
  EXPECT_EQ(button->Value(), 0);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace kx::test
