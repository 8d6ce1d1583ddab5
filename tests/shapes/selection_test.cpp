// The selection frame and point: grip and move drags scripted through the scene, with their
// OnTrack and OnChange counts.
#include <gtest/gtest.h>

#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

const TShiftState kLeft{TShiftStateFlag::ssLeft};

class SelectionTest : public ShapesTest {
protected:
  void SetUp() override {
    ShapesTest::SetUp();
    scene->SetSize(400, 300);
    area = MakeRoot<TkxVisualObject>(300, 200);
    sel = Make<TkxSelection>(area);
    sel->SetBounds(10, 10, 100, 100);
    sel->OnTrack = [this](TObject*) { ++tracks; };
    sel->OnChange = [this](TObject*) { ++changes; };
  }
  // Press at the scene point From, move to each scene point of Path, release at the last.
  void Drag(TkxPoint From, std::initializer_list<TkxPoint> Path) {
    scene->MouseDown(TMouseButton::mbLeft, kLeft, From.X, From.Y);
    TkxPoint last = From;
    for (const TkxPoint& p : Path) {
      scene->MouseMove(kLeft, p.X, p.Y);
      last = p;
    }
    scene->MouseUp(TMouseButton::mbLeft, {}, last.X, last.Y);
  }
  TkxRect Frame() {
    const TkxPoint p = sel->Position()->GetPoint();
    return RectOf(p.X, p.Y, p.X + sel->Width(), p.Y + sel->Height());
  }

  TkxVisualObject* area = nullptr;
  TkxSelection* sel = nullptr;
  int tracks = 0, changes = 0;
};

TEST_F(SelectionTest, DragScriptsMoveAndResizeTheFrame) {
  struct {
    const char* what;
    bool proportional;
    TkxPoint from;
    std::vector<TkxPoint> path;
    TkxRect frame;
    int tracks;
  } const cases[] = {
      // A move by the inside follows the mouse.
      {"move", false, {60, 60}, {{70, 65}, {80, 70}}, RectOf(30, 20, 130, 120), 2},
      // Bottom right grip: the size follows the parent point, the position stays.
      {"bottom right", false, {110, 110}, {{150, 130}}, RectOf(10, 10, 150, 130), 1},
      // Top left grip: the bottom right corner stays.
      {"top left", false, {10, 10}, {{30, 40}}, RectOf(30, 40, 110, 110), 1},
      {"top right", false, {110, 10}, {{150, 30}}, RectOf(10, 30, 150, 110), 1},
      {"bottom left", false, {10, 110}, {{0, 150}}, RectOf(0, 10, 110, 150), 1},
      // Proportional: s = Round((190 + 191) / 2) = Round(190.5) = 190, ties to even.
      {"proportional", true, {110, 110}, {{200, 201}}, RectOf(10, 10, 200, 200), 1},
      // The top left grip keeps the opposite corner when squaring: s = Round((80 + 70) / 2).
      {"proportional top left", true, {10, 10}, {{30, 40}}, RectOf(35, 35, 110, 110), 1},
      // 140 x 80 squares to 110, keeping the bottom left corner; 70 x 140 to 105, keeping the top right.
      {"proportional top right", true, {110, 10}, {{150, 30}}, RectOf(10, 0, 120, 110), 1},
      {"proportional bottom left", true, {10, 110}, {{40, 150}}, RectOf(5, 10, 110, 115), 1},
      // A grip drag never makes the frame smaller than MinSize, and does not move it for that.
      {"minimum", false, {110, 110}, {{15, 200}}, RectOf(10, 10, 25, 200), 1},
      // Moves stay inside the parent: a 100 x 100 frame in 300 x 200 stops at (200, 100).
      {"parent bounds", false, {60, 60}, {{500, 500}}, RectOf(200, 100, 300, 200), 1},
      {"parent bounds negative", false, {60, 60}, {{0, 0}}, RectOf(0, 0, 100, 100), 1},
      // A grip drag is clamped to the parent too.
      {"grip bounds", false, {110, 110}, {{900, 900}}, RectOf(10, 10, 300, 200), 1},
  };
  for (auto& k : cases) {
    sel->SetBounds(10, 10, 100, 100);
    sel->SetProportional(k.proportional);
    tracks = changes = 0;
    scene->MouseDown(TMouseButton::mbLeft, kLeft, k.from.X, k.from.Y);
    for (const TkxPoint& p : k.path) scene->MouseMove(kLeft, p.X, p.Y);
    scene->MouseUp(TMouseButton::mbLeft, {}, k.path.back().X, k.path.back().Y);
    EXPECT_EQ(Frame(), k.frame) << k.what;
    EXPECT_EQ(tracks, k.tracks) << k.what;
    EXPECT_EQ(changes, 1) << k.what;
  }
}

TEST_F(SelectionTest, PressesPickTheGripOrTheMoveAndAGripBeyondTheFrameIsHit) {
  EXPECT_TRUE(sel->ContainsPoint(8, 8));    // local (-2, -2): inside the top-left grip only
  EXPECT_FALSE(sel->ContainsPoint(5, 5));   // beyond the grip
  Drag({8, 8}, {{20, 20}});
  EXPECT_EQ(Frame(), RectOf(18, 18, 110, 110));  // a top-left grip drag: position = press point + mouse
}

TEST_F(SelectionTest, HoveringOnlyFiresNothingAndOtherButtonsDragNothing) {
  scene->MouseMove({}, 60, 60);
  scene->MouseMove({}, 110, 110);
  scene->MouseUp(TMouseButton::mbLeft, {}, 110, 110);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(tracks, 0);
  scene->MouseDown(TMouseButton::mbRight, {TShiftStateFlag::ssRight}, 60, 60);
  scene->MouseMove({TShiftStateFlag::ssRight}, 90, 90);
  scene->MouseUp(TMouseButton::mbRight, {}, 90, 90);
  EXPECT_EQ(Frame(), RectOf(10, 10, 110, 110));
  EXPECT_EQ(changes, 0);
}

TEST_F(SelectionTest, HoveredGripIsPaintedRed) {
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(110, 110), 0xFFFFFFFFu);
  scene->MouseMove({}, 110, 110);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(110, 110), 0xFFFF0000u);
  sel->SetHideSelection(true);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(110, 110) >> 24, 0u);
}

TEST_F(SelectionTest, SettersClampGripAndMinimumSizes) {
  struct {
    float grip;
    float stored;
  } const grips[] = {{50, 20}, {0.5f, 1}, {7, 7}};
  for (auto& k : grips) {
    sel->SetGripSize(k.grip);
    EXPECT_FLOAT_EQ(sel->GripSize(), k.stored);
  }
  sel->SetMinSize(0);
  EXPECT_EQ(sel->MinSize(), 1);
}

TEST_F(SelectionTest, SelectionPointStaysSixBySixAndFollowsTheMouseInsideItsParent) {
  auto* pt = Make<TkxSelectionPoint>(area);
  pt->Position()->SetPoint(PointOf(250, 150));
  int ptTracks = 0, ptChanges = 0;
  pt->OnTrack = [&](TObject*) { ++ptTracks; };
  pt->OnChange = [&](TObject*) { ++ptChanges; };
  pt->SetWidth(20);
  EXPECT_FLOAT_EQ(pt->Width(), 6);
  EXPECT_FLOAT_EQ(pt->Height(), 6);
  EXPECT_TRUE(pt->ContainsPoint(252.9f, 147.1f));
  EXPECT_FALSE(pt->ContainsPoint(253, 150));
  scene->MouseDown(TMouseButton::mbLeft, kLeft, 251, 151);
  scene->MouseMove(kLeft, 270, 160);
  scene->MouseMove(kLeft, 900, -40);
  scene->MouseUp(TMouseButton::mbLeft, {}, 900, -40);
  EXPECT_EQ(pt->Position()->GetPoint(), PointOf(300, 0));
  EXPECT_EQ(ptTracks, 2);
  EXPECT_EQ(ptChanges, 1);
}

}  // namespace
}  // namespace kx::test
