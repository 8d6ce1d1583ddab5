// Design-time editing in the scene core, driven by mouse scripts on the headless scene:
// selection, moves snapped to the grid and to siblings, resizes, turns by the grip, ALT-drag
// placement, the overlays, the popup menu model and its actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_dialog_hook.h"
#include "kx_recording_designer.h"
#include "kx_scene_editor.h"
#include "kx_scene_fixture.h"
#include "kx_streaming.h"
#include "kx_temp_folder.h"

namespace kx::test {

// A visual object that logs its design-time hooks.
class TEditProbe : public TkxVisualObject {
  KX_CLASS(TEditProbe, TkxVisualObject)
  void DesignerSelected() override { Hooks.push_back("selected"); }
  // Runs for a double press on an object that is already selected. On an object that is not, the
  // press selects it and only DesignerSelected is logged.
  void DesignerDoubleClicked() override { Hooks.push_back("double"); }
  // The scene menu offers a first entry that adds a child of this class when the right press hits
  // a probe. The prefix is dropped, so TkxVisualObject gives "Add VisualObject".
  std::string DesignItemClassName() override { return "TkxVisualObject"; }
  // Holds the hooks in call order, so a test can check their sequence as well as whether they ran.
  std::vector<std::string> Hooks;
};

KX_IMPLEMENT_CLASS(TEditProbe) {}

namespace {

using F = TShiftStateFlag;
// Shift state for moves with the button held. Plain presses pass an empty state, because the
// button is an argument of its own.
const TShiftState kLeft{F::ssLeft};
const TShiftState kLeftAlt{F::ssLeft, F::ssAlt};

// Fixture for all tests here: a scene in design mode with one 200 x 200 root. The root has no
// children yet, so each test decides which siblings exist to snap to or drop into.
class DesignEditingTest : public SceneTest {
protected:
  // The base SetUp must run first, since the later lines use the scene. The object clipboard is
  // reached through a global function and outlives a single test, so it is emptied here; the paste
  // test relies on finding it empty.
  void SetUp() override {
    SceneTest::SetUp();
    InitializeCanvasCairo();
    RegisterClasses<TkxVisualObject, TEditProbe>();
    ObjectClipboardText().clear();
    scene->SetDesignTime(true);
    root = MakeRoot(200, 200);
    root->SetName("Root");
  }
  // X and Y are in the parent's space, and a null Parent means the root. A child at (10, 10) of an
  // object at (20, 20) therefore shows at (30, 30), which the pointer positions in the nested
  // tests have to take into account.
  TkxVisualObject* Child(const std::string& Name, float X, float Y, float W, float H, TkxObject* Parent = nullptr) {
    auto* o = Make(Parent ? Parent : root);
    o->SetName(Name);
    o->SetBounds(X, Y, W, H);
    return o;
  }
  // Leaves the button down, so the test can look at the drag while it runs and must send its own
  // MouseUp to end it. Shift applies to the move only; the press has an empty state.
  void Drag(float X0, float Y0, float X1, float Y1, TShiftState Shift = kLeft) {
    scene->MouseDown(TMouseButton::mbLeft, {}, X0, Y0);
    scene->MouseMove(Shift, X1, Y1);
  }
  TkxVisualObject* root = nullptr;
};

TEST_F(DesignEditingTest, APressSelectsAndADragMovesWithoutReachingTheObject) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* a = Child("A", 20, 20, 40, 30);
  // The pointer goes 11 right and 7 down, so A at (20, 20) is expected at (31, 27). Nothing else
  // is on the root, so no sibling's edge can pull the result away.
  Drag(30, 30, 41, 37);
  EXPECT_EQ(scene->GetSelected(), a);
  EXPECT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::Move);
  EXPECT_FLOAT_EQ(a->Position()->X(), 31);
  EXPECT_FLOAT_EQ(a->Position()->Y(), 27);
  scene->MouseUp(TMouseButton::mbLeft, {}, 41, 37);
  EXPECT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::None);
  // The whole drag is reported as one selection and one modification, compared as a complete log
  // so that an extra notification would fail too.
  EXPECT_EQ(designer.Log, (std::vector<std::string>{"select A", "modified"}));
}

TEST_F(DesignEditingTest, CtrlPressesBuildTheAdditionalSelection) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* a = Child("A", 10, 10, 30, 30);
  auto* b = Child("B", 60, 10, 30, 30);
  auto* c = Child("C", 110, 10, 30, 30);
  const TShiftState ctrl{F::ssLeft, F::ssCtrl};
  scene->Click(20, 20);
  scene->MouseDown(TMouseButton::mbLeft, ctrl, 70, 20);
  scene->MouseUp(TMouseButton::mbLeft, ctrl, 70, 20);
  scene->MouseDown(TMouseButton::mbLeft, ctrl, 120, 20);
  scene->MouseUp(TMouseButton::mbLeft, ctrl, 120, 20);
  EXPECT_EQ(scene->GetSelected(), a) << "Ctrl leaves the selection itself alone";
  EXPECT_EQ(scene->Editor().DesignAdditionalSelection(), (std::vector<TkxObject*>{b, c}));
  // The designer is told about the selection as a whole: the main object first, then the
  // additional ones with a plus sign in the order they were pressed.
  EXPECT_EQ(designer.Log.back(), "select A +B +C");
  EXPECT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::None) << "a Ctrl press starts no move";
  scene->Click(120, 20);
  EXPECT_EQ(scene->GetSelected(), c);
  EXPECT_TRUE(scene->Editor().DesignAdditionalSelection().empty()) << "a plain press starts over";
}

TEST_F(DesignEditingTest, AnObjectWithoutDesignFrameShowsNoGripsAndStartsNoGripDrag) {
  auto* a = Child("A", 50, 50, 100, 50);
  a->SetNoDesignFrame(true);
  // Selecting through the editor needs no press, so the only press in this test is the one on the
  // corner. With A at (50, 50) and 100 x 50 in size, the rotation grip would be centred on (100,
  // 40) and the corner grip on (150, 100).
  scene->Editor().SetDesignSelection(a);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(100, 40), 0u) << "no rotation grip";
  EXPECT_EQ(scene->PixelAt(150, 100), 0u) << "no corner grip";
  scene->MouseDown(TMouseButton::mbLeft, {}, 149, 99);
  EXPECT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::Move) << "a press on the corner just moves it";
}

TEST_F(DesignEditingTest, ADoublePressOnTheSelectionRunsItsHookAndNoPressReachesTheObject) {
  auto* probe = Make<TEditProbe>(root);
  probe->SetBounds(20, 20, 40, 40);
  auto* other = Make<TEditProbe>(root);
  other->SetBounds(100, 20, 40, 40);
  int handled = 0;
  for (TkxVisualObject* o : {static_cast<TkxVisualObject*>(probe), static_cast<TkxVisualObject*>(other)}) {
    o->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++handled; };
    o->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { ++handled; };
    o->OnMouseMove = [&](TObject*, TShiftState, float, float, float, float) { ++handled; };
  }
  const TShiftState dbl{F::ssLeft, F::ssDouble};
  scene->MouseDown(TMouseButton::mbLeft, dbl, 110, 30);
  scene->MouseUp(TMouseButton::mbLeft, dbl, 110, 30);
  EXPECT_EQ(other->Hooks, (std::vector<std::string>{"selected"})) << "a double press on another object selects it";
  scene->Click(30, 30);
  scene->MouseDown(TMouseButton::mbLeft, dbl, 30, 30);
  scene->MouseMove(kLeft, 32, 31);
  scene->MouseUp(TMouseButton::mbLeft, dbl, 32, 31);
  // The click logs the first "selected". The double press, small move and release that follow add
  // "double" and then a second "selected", although the probe was the selection all along.
  EXPECT_EQ(probe->Hooks, (std::vector<std::string>{"selected", "double", "selected"}));
  EXPECT_EQ(handled, 0);
}

TEST_F(DesignEditingTest, GridSnappingMovesInWholeSteps) {
  auto* a = Child("A", 20, 20, 40, 30);
  scene->Editor().SetSnapToGrid(true);
  scene->Editor().SetSnapToLines(false);
  scene->Editor().SetDesignSnapGridSize(10);
  // The press is 5 right of A's left edge, and that offset is kept: the unsnapped left edge is the
  // pointer's x less 5, rounded to the nearest multiple of 10. A pointer at 33 gives 28 and so 30;
  // at 41 it gives 36 and so 40; at 57 it gives 52 and so 50.
  scene->MouseDown(TMouseButton::mbLeft, {}, 25, 25);
  struct Step {
    float x, expectX;
  } steps[] = {{28, 20}, {33, 30}, {36, 30}, {41, 40}, {57, 50}};
  for (const Step& s : steps) {
    scene->MouseMove(kLeft, s.x, 25);
    EXPECT_FLOAT_EQ(a->Position()->X(), s.expectX) << "pointer at " << s.x;
  }
}

TEST_F(DesignEditingTest, AMoveSnapsToAShownSiblingsEdgeOnlyWithinTwoPixels) {
  struct Case {
    float dx, expectX;
    bool snapped;
    bool hidden;
  } cases[] = {{78.5f, 100, true, false}, {78, 98, false, false}, {81.5f, 100, true, false}, {78.5f, 98.5f, false, true}};
  for (const Case& c : cases) {
    auto* b = Child("B", 100, 20, 30, 30);
    b->SetDesignHide(c.hidden);
    auto* a = Child("A", 20, 60, 40, 30);
    // Empties the list of queued repaint rectangles, so that a guide found below was queued by
    // this drag and not by creating the objects.
    scene->ClearHistory();
    Drag(30, 70, 30 + c.dx, 70);
    EXPECT_FLOAT_EQ(a->Position()->X(), c.expectX) << c.dx;
    const std::vector<TkxVisualObject*> candidates = scene->Editor().SnapCandidates();
    EXPECT_EQ(candidates.size(), c.snapped ? 1u : 0u) << c.dx;
    if (c.snapped) {
      bool guide = false;
      // The guide must be a narrow upright strip around x = 100.5 that spans both objects, from
      // B's top at 20 down to A's bottom at 90.
      for (const TkxRect& r : scene->QueuedHistory)
        if (r.Left <= 100.5f && r.Right >= 100.5f && r.Right - r.Left <= 4 && r.Top <= 20 && r.Bottom >= 90) guide = true;
      EXPECT_TRUE(guide) << "the guide along the shared edge is queued";
    }
    scene->MouseUp(TMouseButton::mbLeft, {}, 30 + c.dx, 70);
    EXPECT_TRUE(scene->Editor().SnapCandidates().empty());
    // Both objects go before the next case. Left in place, they would be further siblings with
    // edges at the same positions and would change what the next drag snaps to.
    a->Free();
    b->Free();
  }
}

TEST_F(DesignEditingTest, ACornerResizeSnapsToASiblingsEdgeAndLetsGoBeyondFourPixels) {
  // The right edge is pulled towards B's right edge at 130; B becomes a candidate once the edge
  // is within 2 of it, and then holds the edge while the pointer stays within 4.
  Child("B", 100, 20, 30, 30);
  // A's left edge stays at 20, so an unsnapped width is the pointer's x less 20. At 128.5 the edge
  // comes within 2 of 130, but the width is still 108.5; the hold shows from the next move. At 127
  // and 133.5 the edge is 3 and 3.5 away and stays at 130, giving width 110. At 134.5 it is 4.5
  // away and lets go, and at 126 it follows the pointer again.
  auto* a = Child("A", 20, 60, 40, 30);
  scene->Click(30, 70);
  scene->MouseDown(TMouseButton::mbLeft, {}, 60, 90);
  ASSERT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::BottomRight);
  struct Step {
    float x, expectWidth;
  } steps[] = {{120, 100}, {128.5f, 108.5f}, {127, 110}, {133.5f, 110}, {134.5f, 114.5f}, {126, 106}};
  for (const Step& s : steps) {
    scene->MouseMove(kLeft, s.x, 95);
    EXPECT_FLOAT_EQ(a->Width(), s.expectWidth) << "pointer at " << s.x;
    EXPECT_FLOAT_EQ(a->Height(), 35) << "pointer at " << s.x;
  }
  scene->MouseUp(TMouseButton::mbLeft, {}, 126, 95);
  EXPECT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::None);
}

TEST_F(DesignEditingTest, SideGripsResizeOnlyTheirEdgeAndWorkUndrawnOnThinObjects) {
  struct Case {
    const char* name;
    float pressX, pressY, toX, toY;
    TkxDesignDrag mode;
    float x, y, w, h;
  } cases[] = {
      {"top of a thin object", 156, 100, 156, 90, TkxDesignDrag::Top, 150, 90, 12, 50},
      {"bottom", 156, 140, 156, 150, TkxDesignDrag::Bottom, 150, 100, 12, 50},
      {"left", 150, 120, 140, 120, TkxDesignDrag::Left, 140, 100, 22, 40},
      {"top-left corner", 150, 100, 145, 95, TkxDesignDrag::TopLeft, 145, 95, 17, 45},
  };
  // Line snapping is on by default. Turned off, it leaves the pointer alone to decide the sizes.
  // Pulling the top from 100 to 90, for example, moves y to 90 and grows the height from 40 to 50,
  // while x and width stay.
  scene->Editor().SetSnapToLines(false);
  for (const Case& c : cases) {
    auto* thin = Child("Thin", 150, 100, 12, 40);
    // The grips belong to the selection, so the object has to be selected before the press.
    // Otherwise the press would count as a selecting press on the body and begin a move.
    scene->Editor().SetDesignSelection(thin);
    Drag(c.pressX, c.pressY, c.toX, c.toY);
    EXPECT_EQ(scene->Editor().DesignDragMode(), c.mode) << c.name;
    EXPECT_FLOAT_EQ(thin->Position()->X(), c.x) << c.name;
    EXPECT_FLOAT_EQ(thin->Position()->Y(), c.y) << c.name;
    EXPECT_FLOAT_EQ(thin->Width(), c.w) << c.name;
    EXPECT_FLOAT_EQ(thin->Height(), c.h) << c.name;
    scene->MouseUp(TMouseButton::mbLeft, {}, c.toX, c.toY);
    thin->Free();
  }
}

TEST_F(DesignEditingTest, TheRotationGripTurnsAroundTheCentreAndIgnoresTheCentreItself) {
  auto* a = Child("A", 50, 50, 100, 50);
  scene->Click(60, 60);
  // The grip is the 6 x 6 square around (50, -10) in the object's space.
  scene->MouseDown(TMouseButton::mbLeft, {}, 104, 40);
  // In scene coordinates the grip is centred on (100, 40) and reaches 3 to each side. A press at x
  // = 104 is therefore just outside it.
  EXPECT_NE(scene->Editor().DesignDragMode(), TkxDesignDrag::Rotate);
  scene->MouseUp(TMouseButton::mbLeft, {}, 104, 40);
  // The press beside the grip landed outside A and may have changed the selection, so A is
  // selected again before the real grip is pressed.
  scene->Editor().SetDesignSelection(a);
  scene->MouseDown(TMouseButton::mbLeft, {}, 100, 40);
  ASSERT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::Rotate);
  // The centre is at (100, 75). The press was 35 straight above it and this place is 35 to its
  // right, which makes a quarter turn clockwise.
  scene->MouseMove(kLeft, 135, 75);
  EXPECT_NEAR(a->RotateAngle(), 90, 0.01);
  const TkxPoint centre = a->LocalToAbsolute(PointOf(50, 25));
  // With the pointer on the centre there is no direction to measure an angle from. The move onto
  // it and the next move away from it both have one end there, and neither may change the 90
  // degrees already reached.
  scene->MouseMove(kLeft, centre.X, centre.Y);
  scene->MouseMove(kLeft, centre.X + 20, centre.Y);
  EXPECT_TRUE(std::isfinite(a->RotateAngle()));
  EXPECT_NEAR(a->RotateAngle(), 90, 0.01) << "no turn from or to the centre";
}

TEST_F(DesignEditingTest, TurningAlongOneLineThroughTheCentreGivesNoNaN) {
  // The press on the grip and the next pointer place lie on one line through the centre
  // (100, 75), where the cosine of their angle rounds just past 1 or -1.
  struct Case {
    // dx and dy are the press as an offset from the centre, chosen inside the grip around (0,
    // -35). The next pointer place is k times that offset: a positive k keeps the direction, so no
    // turn is due, and a negative k lands opposite, for half a turn. The arc cosine of a value
    // even slightly outside -1 to 1 is NaN, which would spread into the object's matrix.
    float dx, dy, k, turn;
  } const cases[] = {{-3, -34, 2, 0}, {-3, -36, 4, 0}, {-3, -34, -1, -180}, {-3, -36, -2, -180}};
  for (const Case& c : cases) {
    auto* a = Child("A", 50, 50, 100, 50);
    scene->Editor().SetDesignSelection(a);
    scene->MouseDown(TMouseButton::mbLeft, {}, 100 + c.dx, 75 + c.dy);
    ASSERT_EQ(scene->Editor().DesignDragMode(), TkxDesignDrag::Rotate);
    scene->MouseMove(kLeft, 100 + c.k * c.dx, 75 + c.k * c.dy);
    EXPECT_TRUE(std::isfinite(a->GetAbsoluteMatrix().m11)) << c.dy << " x " << c.k;
    EXPECT_NEAR(a->RotateAngle(), c.turn, 0.01) << c.dy << " x " << c.k;
    scene->MouseUp(TMouseButton::mbLeft, {}, 0, 0);
    a->Free();
  }
}

TEST_F(DesignEditingTest, AltDragPlacesIntoTheTargetAtTheSameScreenPlace) {
  auto* b = Child("B", 100, 100, 80, 80);
  auto* a = Child("A", 10, 10, 20, 20);
  // The press is 5 inside A in both directions, so the pointer at 126 puts A at 121 in the scene.
  // Once A is a child of B, which starts at 100, the same place reads as 21 in B's space.
  Drag(15, 15, 125, 125);
  EXPECT_EQ(scene->GetDesignPlaceObject(), b) << "without ALT the target is only marked";
  EXPECT_EQ(a->Parent(), root);
  EXPECT_EQ(TkxSceneEditor::PlacementLabel(b), u"ALT-drag to place into [B]");
  scene->MouseMove(kLeftAlt, 126, 126);
  EXPECT_EQ(a->Parent(), b);
  EXPECT_FLOAT_EQ(a->Position()->X(), 21);
  EXPECT_FLOAT_EQ(a->Position()->Y(), 21);
  scene->MouseUp(TMouseButton::mbLeft, {}, 126, 126);
  EXPECT_EQ(scene->GetDesignPlaceObject(), nullptr);
}

TEST_F(DesignEditingTest, AltDragNeverPlacesIntoTheSelectionsOwnSubtree) {
  // Snapping onto C's top edge lifts the selection by 1.5 under the pointer, which was 1 above
  // the child's top edge and so ends up over the child.
  auto* a = Child("A", 10, 10, 100, 100);
  auto* inner = Child("Inner", 10, 10, 80, 80, a);
  Child("C", 150, 38.5f, 10, 10);
  scene->Click(50, 19);
  ASSERT_EQ(scene->GetSelected(), a);
  // The pointer moves down 30, which would put A's top at 40. C's top at 38.5 is 1.5 away and
  // takes it, so the inner child's top ends at 48.5, just above the pointer at 49. A hit test that
  // did not skip the selection's subtree would find the child and make A a child of its own
  // descendant.
  Drag(50, 19, 50, 49, kLeftAlt);
  ASSERT_FLOAT_EQ(a->Position()->Y(), 38.5f);
  ASSERT_EQ(inner->ObjectAtPoint(PointOf(50, 49)), inner) << "the pointer is over the child";
  EXPECT_EQ(scene->GetDesignPlaceObject(), nullptr) << "neither its own child nor its parent";
  EXPECT_EQ(a->Parent(), root);
  EXPECT_EQ(inner->Parent(), a);
}

TEST_F(DesignEditingTest, TheOverlaysArePainted) {
  Child("B", 100, 120, 80, 60);
  Child("A", 50, 50, 100, 50);
  scene->Click(60, 60);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(100, 40), 0xFFFFFFFFu) << "the rotation grip is filled white";
  EXPECT_EQ(scene->PixelAt(150, 75) >> 24, 0xFFu) << "the right grip";
  EXPECT_EQ(scene->PixelAt(100, 75), 0u) << "inside the frame nothing is drawn";
  // A move with no button held only updates which grip is hot. The scene has to be painted again
  // before the colour can be read.
  scene->MouseMove({}, 100, 40);
  EXPECT_TRUE(scene->Editor().GripHot(TkxDesignDrag::Rotate));
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(100, 40), 0xFFFF0000u) << "a hot grip is red";

  // The drag moves A by (50, 70), exactly onto B's corner at (100, 120). B is then marked as the
  // target without ALT, and its label is painted in the strip just above y = 120.
  scene->MouseDown(TMouseButton::mbLeft, {}, 60, 60);
  scene->MouseMove(kLeft, 110, 130);
  ASSERT_NE(scene->GetDesignPlaceObject(), nullptr);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(101, 102), 0xFF5B91DEu) << "the placement label above the target";
  EXPECT_GT(scene->PixelAt(179, 160) >> 24, 0x40u) << "the target's frame";
  EXPECT_EQ(scene->PixelAt(170, 160), 0u) << "inside the target";
  scene->MouseUp(TMouseButton::mbLeft, {}, 110, 130);
  EXPECT_EQ(scene->GetDesignPlaceObject(), nullptr);
}

TEST_F(DesignEditingTest, BecomingTheSelectionOrTheTargetQueuesTheRoomOfItsMarks) {
  auto* b = Child("B", 100, 100, 60, 60);
  auto* a = Child("A", 10, 10, 20, 20);
  // Both rects are cached before either is marked.
  a->RequestRepaint();
  b->RequestRepaint();
  // One queued rectangle must contain the whole of R. Several that cover it only together do not
  // count.
  auto covered = [&](const TkxRect& R) {
    for (const TkxRect& q : scene->QueuedHistory)
      if (q.Left <= R.Left && q.Top <= R.Top && q.Right >= R.Right && q.Bottom >= R.Bottom) return true;
    return false;
  };
  scene->ClearHistory();
  Drag(15, 15, 125, 125);
  ASSERT_EQ(scene->GetSelected(), a);
  ASSERT_EQ(scene->GetDesignPlaceObject(), b);
  EXPECT_TRUE(covered(RectOf(116, 94, 124, 100))) << "the rotation grip above the moved selection";
  EXPECT_TRUE(covered(RectOf(100, 81, 260, 100))) << "the placement label above the target";
  // Cleared again so that the next check sees only what the release itself queues. Without that,
  // the rectangle from the drag would satisfy it.
  scene->ClearHistory();
  scene->MouseUp(TMouseButton::mbLeft, {}, 125, 125);
  EXPECT_TRUE(covered(RectOf(100, 81, 260, 100))) << "the label is wiped after the release";
}

TEST_F(DesignEditingTest, ASnappedMoveDrawsADashedGuideAlongTheSharedEdge) {
  Child("B", 100, 130, 60, 40);
  auto* a = Child("A", 20, 20, 40, 40);
  // The pointer goes 79 right, which would put A's left edge at 99, and B's edge at 100 pulls it
  // over. A then ends at y = 70 and B starts at 130, so the rows 75 to 124 scanned below lie
  // between them.
  Drag(30, 30, 109, 40);
  ASSERT_FLOAT_EQ(a->Position()->X(), 100);
  scene->PaintAll();
  // Between the two objects, where nothing else is drawn, the guide runs along x = 100.5.
  int frame = 0, gaps = 0;
  for (int y = 75; y < 125; ++y) {
    // A fully opaque pixel counts as part of a dash and an empty one as part of a gap. Both counts
    // must be reached, so neither a solid line nor a missing one passes.
    const TkxColor p = scene->PixelAt(100, y);
    if (p >> 24 == 0xFF) ++frame;
    if (p == 0) ++gaps;
    EXPECT_EQ(scene->PixelAt(90, y), 0u) << "beside the guide, y " << y;
  }
  EXPECT_GT(frame, 10) << "the guide is drawn";
  EXPECT_GT(gaps, 5) << "and dashed";
  scene->MouseUp(TMouseButton::mbLeft, {}, 109, 40);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(100, 100), 0u) << "gone after the release";
}

TEST_F(DesignEditingTest, ObjectsTheDesignerSelectsAreMarkedWhileTheyPaint) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* a = Child("A", 20, 20, 40, 40);
  auto* b = Child("B", 100, 20, 40, 40);
  // B is selected both in the designer and in the scene, A only in the designer. The mark is
  // therefore expected on A alone, one pixel inside its left edge at x = 21.
  designer.Selected = {a, b};
  scene->Editor().SetDesignSelection(b);
  scene->PaintAll();
  int marked = 0;
  for (int y = 22; y < 58; ++y)
    if (scene->PixelAt(21, y) >> 24 != 0) ++marked;
  EXPECT_GT(marked, 10) << "a dashed mark just inside A's edge";
  EXPECT_EQ(scene->PixelAt(40, 40), 0u) << "nothing inside";
  EXPECT_EQ(scene->PixelAt(101, 30) >> 24, 0u) << "the scene's own selection has its frame, not the mark";
}


TEST_F(DesignEditingTest, TheDeleteKeyFreesTheSelectionButNeverTheFirstRoot) {
  auto* a = Child("A", 20, 20, 40, 30);
  const TWeakRef<TkxVisualObject> alive(a);
  scene->Click(30, 30);
  // The key leaves nothing selected afterwards, unlike the menu's delete entry, which moves the
  // selection to the parent.
  scene->KeyUp(VK_DELETE);
  EXPECT_FALSE(alive);
  EXPECT_EQ(scene->GetSelected(), nullptr);
  scene->Click(150, 150);
  ASSERT_EQ(scene->GetSelected(), root);
  scene->KeyUp(VK_DELETE);
  EXPECT_EQ(scene->RootCount(), 1);
  EXPECT_EQ(scene->GetSelected(), root);
}

TEST_F(DesignEditingTest, APressOnAnEmptySceneMakesARoot) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* empty = Create<TkxHeadlessScene>(scene);
  empty->SetDesignTime(true);
  empty->MouseDown(TMouseButton::mbLeft, {}, 10, 10);
  ASSERT_EQ(empty->RootCount(), 1);
  EXPECT_EQ(empty->RootAt(0)->Name(), "Root1");
  EXPECT_FLOAT_EQ(empty->RootAt(0)->AsVisual()->Width(), 200) << "aligned to the scene";
}

// ---- the popup menu

class DesignMenuTest : public DesignEditingTest {
protected:
  // Opens the menu by a full right click, which also selects the object it hits, so the
  // coordinates decide whose menu it is. The null check is an EXPECT because gtest's ASSERT macros
  // can only be used in functions returning void.
  TkxDesignMenu& OpenMenu(float X, float Y) {
    scene->MouseDown(TMouseButton::mbRight, {}, X, Y);
    scene->MouseUp(TMouseButton::mbRight, {}, X, Y);
    EXPECT_NE(scene->Editor().DesignMenu(), nullptr);
    return *scene->Editor().DesignMenu();
  }
  // Lists one level only; the entries of submenus need their own call with the Items found through
  // Find.
  std::vector<std::string> Captions(const std::vector<TkxDesignMenuItem>& Items) {
    std::vector<std::string> c;
    for (const TkxDesignMenuItem& i : Items) c.push_back(i.Caption);
    return c;
  }
};

TEST_F(DesignMenuTest, TheMenuListsItsEntriesAndTheCategoriesInRegistryOrder) {
  RegisterObjectCategory("Zeta test", {&TkxVisualObject::StaticClassInfo()});
  RegisterClasses<TkxObject>();
  RegisterObjectCategory("Alpha test", {&TkxObject::StaticClassInfo()});
  TkxDesignMenu& menu = OpenMenu(150, 150);
  EXPECT_EQ(scene->MenusShown, 1);
  EXPECT_EQ(Captions(menu.Items), (std::vector<std::string>{"Add object", "Delete object", "Load From File...",
                                                            "Hide in Design-time", "Order", "Edit", "Grid"}));
  const std::vector<std::string> cats = Captions(menu.Find({"Add object"})->Items);
  // Only the relative order is compared, since categories registered elsewhere may also be in the
  // list. Alpha was registered after Zeta and has to come first.
  const auto alpha = std::find(cats.begin(), cats.end(), "Alpha test"), zeta = std::find(cats.begin(), cats.end(), "Zeta test");
  ASSERT_NE(alpha, cats.end());
  ASSERT_NE(zeta, cats.end());
  EXPECT_LT(alpha, zeta) << "the newest category first";
  EXPECT_NE(menu.Find({"Add object", "Alpha test", "Object"}), nullptr) << "class names less Tkx";
  EXPECT_NE(menu.Find({"Add object", "Zeta test", "VisualObject"}), nullptr);
  EXPECT_EQ(Captions(menu.Find({"Grid"})->Items),
            (std::vector<std::string>{"Show snap grid", "Snap to grid", "Snap to lines", "Snap disabled"}));
  EXPECT_TRUE(menu.Find({"Grid", "Snap to lines"})->Checked);
  EXPECT_FALSE(menu.Find({"Grid", "Snap disabled"})->Checked);
  // TkxVisualObject already belongs to "Zeta test", so this category has no class left to show and
  // does not appear in the menu.
  RegisterObjectCategory("Omega test", {&TkxVisualObject::StaticClassInfo()});
  EXPECT_EQ(OpenMenu(150, 150).Find({"Add object", "Omega test"}), nullptr)
      << "a class appears only under the category it was registered in first";
}

TEST_F(DesignMenuTest, TheMenuBelongsToTheObjectTheRightPressHits) {
  auto* probe = Make<TEditProbe>(root);
  probe->SetBounds(20, 20, 40, 40);
  // The root is selected beforehand to show that the right press moves the selection to the probe
  // before the menu is built.
  scene->Editor().SetDesignSelection(root);
  TkxDesignMenu& menu = OpenMenu(30, 30);
  EXPECT_EQ(scene->GetSelected(), probe);
  EXPECT_EQ(menu.Items.front().Caption, "Add VisualObject") << "the entry of the object pressed";
  ASSERT_TRUE(menu.Click({"Add VisualObject"}));
  EXPECT_EQ(probe->ChildCount(), 1);
  EXPECT_EQ(Captions(OpenMenu(150, 150).Items), (std::vector<std::string>{"Add object", "Delete object", "Load From File...",
                                                                         "Hide in Design-time", "Order", "Edit", "Grid"}))
      << "pressed on the root";
}

TEST_F(DesignMenuTest, InsertionFromTheMenuLandsWhereTheMenuWasOpened) {
  RegisterObjectCategory("Zeta test", {&TkxVisualObject::StaticClassInfo()});
  // Gives the scene a screen position different from its own origin. The press at (70, 60) must
  // then show the menu at (370, 460), while the new object is placed from the scene point: less
  // A's corner at (20, 20), that is (50, 40).
  scene->ScreenOffset = TPoint{300, 400};
  auto* a = Child("A", 20, 20, 100, 100);
  scene->Click(30, 30);
  TkxDesignMenu& menu = OpenMenu(70, 60);
  EXPECT_EQ(scene->MenuShownAt.X, 370);
  EXPECT_EQ(scene->MenuShownAt.Y, 460);
  ASSERT_TRUE(menu.Click({"Add object", "Zeta test", "VisualObject"}));
  ASSERT_EQ(a->ChildCount(), 1);
  auto* made = a->ChildAt(0)->AsVisual();
  EXPECT_FLOAT_EQ(made->Position()->X(), 50) << "in the selection's own space";
  EXPECT_FLOAT_EQ(made->Position()->Y(), 40);
  EXPECT_EQ(scene->Editor().DesignMenuPosition().X, -1) << "forgotten after the insertion";
}

TEST_F(DesignMenuTest, TheGridEntriesKeepTheSnapOptionsExclusive) {
  struct Case {
    const char* entry;
    bool show, grid, lines;
  } cases[] = {
      {"Snap to grid", false, true, false},
      {"Snap to lines", false, false, true},
      {"Snap disabled", false, false, false},
      {"Show snap grid", true, false, false},
  };
  // The options carry over from case to case, starting with line snapping on. Each entry thus has
  // to switch off what the previous one set, and after the last case only the shown grid remains.
  for (const Case& c : cases) {
    TkxDesignMenu& menu = OpenMenu(150, 150);
    ASSERT_TRUE(menu.Click({"Grid", c.entry})) << c.entry;
    EXPECT_EQ(scene->Editor().SnapGridShow(), c.show) << c.entry;
    EXPECT_EQ(scene->Editor().SnapToGrid(), c.grid) << c.entry;
    EXPECT_EQ(scene->Editor().SnapToLines(), c.lines) << c.entry;
  }
  EXPECT_TRUE(OpenMenu(150, 150).Find({"Grid", "Show snap grid"})->Checked);
}

TEST_F(DesignMenuTest, DeleteMovesTheSelectionUpAndSparesTheFirstRoot) {
  auto* a = Child("A", 20, 20, 100, 100);
  auto* inner = Child("Inner", 10, 10, 30, 30, a);
  const TWeakRef<TkxVisualObject> alive(inner);
  scene->Click(35, 35);
  ASSERT_EQ(scene->GetSelected(), inner);
  OpenMenu(35, 35).Click({"Delete object"});
  EXPECT_FALSE(alive);
  EXPECT_EQ(scene->GetSelected(), a);
  scene->Editor().SetDesignSelection(root);
  OpenMenu(190, 190).Click({"Delete object"});
  EXPECT_EQ(scene->RootCount(), 1);
}

TEST_F(DesignMenuTest, CopyAndPasteMakeDistinctlyNamedObjects) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* a = Child("A", 20, 20, 40, 40);
  scene->Editor().SetDesignSelection(root);
  // SetUp emptied the clipboard, so this paste must do nothing and A stays the root's only child.
  OpenMenu(150, 150).Click({"Edit", "Paste from clipboard"});
  EXPECT_EQ(root->ChildCount(), 1) << "nothing to paste before a copy";
  scene->Click(30, 30);
  OpenMenu(30, 30).Click({"Edit", "Copy to clipboard"});
  EXPECT_FALSE(ObjectClipboardText().empty());
  scene->Editor().SetDesignSelection(root);
  OpenMenu(150, 150).Click({"Edit", "Paste from clipboard"});
  OpenMenu(150, 150).Click({"Edit", "Paste from clipboard"});
  ASSERT_EQ(root->ChildCount(), 3);
  EXPECT_NE(root->ChildAt(1)->Name(), root->ChildAt(2)->Name());
  EXPECT_FALSE(root->ChildAt(1)->Name().empty());
  EXPECT_FLOAT_EQ(root->ChildAt(2)->AsVisual()->Width(), a->Width());
}

TEST_F(DesignMenuTest, LoadFromFileAddsAReadableTreeAndNothingFromGarbage) {
  TDialogTestHook dialogs;
  TempFolder folder;
  auto* a = Child("A", 20, 20, 40, 40);
  TStringStream tree;
  WriteObjectTree(a, tree);
  const std::string good = tree.DataString();
  folder.Write("good.kaxel", good);
  struct Case {
    const char* file;
    std::string bytes;
  } const unreadable[] = {
      {"garbage.kx", "object X: \x01\x02 not a tree"},
      {"empty.kx", ""},
      {"unknown.kx", "object X: TkxNoSuchClass\nend\n"},
      {"cut.kx", good.substr(0, good.size() / 2)},
  };
  scene->Editor().SetDesignSelection(root);
  // Counts the live objects before the failing loads. The child count alone would miss objects
  // that were created from a broken file but never attached to the root.
  const std::size_t live = ObjectRegistryCount();
  for (const Case& c : unreadable) {
    folder.Write(c.file, c.bytes);
    // One answer serves one dialog. The last load in this test sets none, and the dialog then
    // counts as cancelled.
    dialogs.AnswerFile(folder.File(c.file));
    OpenMenu(150, 150).Click({"Load From File..."});
    EXPECT_EQ(root->ChildCount(), 1) << c.file;
    EXPECT_EQ(ObjectRegistryCount(), live) << c.file << ": nothing half-built is left";
    EXPECT_EQ(scene->GetSelected(), root) << c.file;
  }
  ASSERT_FALSE(dialogs.Requests.empty());
  EXPECT_EQ(dialogs.Requests.back().Filter, "Kaxel Files|*.kaxel;*.kx");
  dialogs.AnswerFile(folder.File("good.kaxel"));
  OpenMenu(150, 150).Click({"Load From File..."});
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_FLOAT_EQ(root->ChildAt(1)->AsVisual()->Width(), 40);
  OpenMenu(150, 150).Click({"Load From File..."});  // cancelled
  EXPECT_EQ(root->ChildCount(), 2);
}

TEST_F(DesignMenuTest, AFileThatCannotBeOpenedIsReportedAndAddsNothing) {
  TDialogTestHook dialogs;
  TempFolder folder;
  // The second path is built from an empty file name. In both cases the open error leaves through
  // the menu click, unlike unreadable content, which is dropped without an exception.
  for (const std::string& path : {folder.File("missing.kx"), folder.File("")}) {
    dialogs.AnswerFile(path);
    TkxDesignMenu& menu = OpenMenu(150, 150);
    EXPECT_THROW(menu.Click({"Load From File..."}), EFOpenError) << path;
    EXPECT_EQ(root->ChildCount(), 0) << path;
  }
}

TEST_F(DesignMenuTest, PastingAClipboardThatIsNoTreeAddsNothing) {
  scene->Editor().SetDesignSelection(root);
  const std::size_t live = ObjectRegistryCount();
  // The text breaks off inside a property and has no closing end, so the reader fails after it has
  // already met a known class name. The registry count below shows that no such object stays
  // behind.
  ObjectClipboardText() = "object A: TkxVisualObject\n  Width = ";
  OpenMenu(150, 150).Click({"Edit", "Paste from clipboard"});
  EXPECT_EQ(root->ChildCount(), 0);
  EXPECT_EQ(ObjectRegistryCount(), live);
}

TEST_F(DesignMenuTest, OrderBringsTheSelectionToTheFrontOrSendsItBack) {
  auto* a = Child("A", 20, 20, 40, 40);
  auto* b = Child("B", 30, 30, 40, 40);
  auto* c = Child("C", 100, 100, 40, 40);
  scene->Click(25, 25);
  ASSERT_EQ(scene->GetSelected(), a);
  // A covers 20 to 60 and B 30 to 70, so (35, 35) lies in both. The last child is on top, which is
  // why moving A to the last index makes the next click there hit A instead of B.
  OpenMenu(25, 25).Click({"Order", "Bring to front"});
  EXPECT_EQ(root->ChildAt(2), a);
  scene->Click(35, 35);
  ASSERT_EQ(scene->GetSelected(), a) << "now on top, A is what a press there hits";
  scene->Editor().SetDesignSelection(c);
  OpenMenu(110, 110).Click({"Order", "Send to back"});
  EXPECT_EQ(root->ChildAt(0), c);
  EXPECT_EQ(root->ChildAt(1), b);
}

// The inner object shows at (30, 30) to (60, 60), so (35, 35) hits it. Once hidden it can't remain
// the selection, which passes to its parent as it does after a delete from the menu.
TEST_F(DesignMenuTest, HideInDesignTimeHidesTheSelectionAndSelectsItsParent) {
  auto* a = Child("A", 20, 20, 100, 100);
  auto* inner = Child("Inner", 10, 10, 30, 30, a);
  scene->Click(35, 35);
  TkxDesignMenu& menu = OpenMenu(35, 35);
  EXPECT_FALSE(menu.Find({"Hide in Design-time"})->Checked);
  menu.Click({"Hide in Design-time"});
  EXPECT_TRUE(inner->DesignHide());
  EXPECT_EQ(scene->GetSelected(), a);
}

}  // namespace
}  // namespace kx::test
