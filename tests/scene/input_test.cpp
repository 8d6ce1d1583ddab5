// Input on visual objects: clicks, hit tests, capture, keys, the context menu, focus, drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_animation.h"
#include "kx_control.h"
#include "kx_scene_fixture.h"

namespace kx::test {
namespace {

// Drives a test scene with simulated presses, moves, keys and drags and checks which object reacts
// and in what order. Probe objects append a line to this shared log from inside their own
// handlers, and trigger probes attached beneath them add the trigger's name with the object's
// state at that moment. Comparing the whole log makes a missing, extra or misplaced event fail.
// The log outlives a single test, so the fixture empties it during set-up, and tests with several
// phases clear it again in between.
std::vector<std::string> gLog;

class TProbe : public TkxVisualObject {
public:
  // Logs before the inherited call because that call runs OnClick, whose handler may free this
  // object; its name could not be read afterwards.
  void Click() override {
    gLog.push_back("click " + Name());
    TkxVisualObject::Click();
  }
  void DblClick() override {
    gLog.push_back("dblclick " + Name());
    TkxVisualObject::DblClick();
  }
  // Records the call without passing it on to the inherited method, so a test sees just the point
  // and the count.
  void ContextMenu(const TkxPoint& P) override {
    menuAt = P;
    ++menus;
  }
  // A starting point that none of the expected menu positions equals.
  TkxPoint menuAt{-1, -1};
  int menus = 0;
};

class TTriggerProbe : public TkxAnimation {
public:
  // Replaces the inherited matching and reads the state of Instance while the trigger is being
  // delivered. The log therefore shows whether the flag had already changed: gaining the focus
  // gives "IsFocused B focused", losing it gives "IsFocused B". The null tests cover an Instance
  // that is not visual.
  void MatchTrigger(TkxObject* Instance, const std::string& Trigger) override {
    auto* v = Instance->AsVisual();
    gLog.push_back(Trigger + " " + Instance->Name() + (v && v->IsFocused() ? " focused" : "") +
                   (v && v->IsMouseOver() ? " over" : ""));
  }
};

class InputTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    gLog.clear();
    root = MakeRoot(200, 200);
    root->SetName("Root");
  }
  // X and Y are relative to Parent. A child at (20, 20) in a parent at (10, 10) therefore starts
  // at (30, 30) in the scene.
  template <typename T = TProbe> T* At(TkxObject* Parent, const std::string& N, float X, float Y, float W, float H) {
    T* o = Make<T>(Parent);
    o->SetName(N);
    o->SetBounds(X, Y, W, H);
    return o;
  }
  TkxVisualObject* root = nullptr;
};

TEST_F(InputTest, AClickAndADoubleClick) {
  TProbe* b = At(root, "B", 10, 10, 50, 50);
  int handlerClicks = 0;
  b->OnClick = [&](TObject*) { ++handlerClicks; };
  scene->Click(30, 30);
  EXPECT_EQ(gLog, (std::vector<std::string>{"click B"}));
  EXPECT_EQ(handlerClicks, 1);
  gLog.clear();
  scene->DoubleClick(30, 30);
  EXPECT_EQ(gLog, (std::vector<std::string>{"click B", "dblclick B"})) << "no click on the double click's release";
}

TEST_F(InputTest, AReleaseOnTheEdgeCountsAndOneOutsideDoesNot) {
  TProbe* b = At(root, "B", 10, 10, 50, 50);
  // Without capture the release at (61, 30) would go to whatever lies there instead of to B.
  b->AutoCapture = true;  // the release reaches it wherever it happens
  scene->MouseDown(TMouseButton::mbLeft, {}, 30, 30);
  scene->MouseUp(TMouseButton::mbLeft, {}, 60, 60);  // local (50, 50): the corner
  EXPECT_EQ(gLog, (std::vector<std::string>{"click B"}));
  gLog.clear();
  scene->MouseDown(TMouseButton::mbLeft, {}, 30, 30);
  // 61 - 10 gives a local x of 51, one past the width of 50, so the release reaches B but makes no
  // click.
  scene->MouseUp(TMouseButton::mbLeft, {}, 61, 30);
  EXPECT_TRUE(gLog.empty());
  // The capture has to end even when the release produced no click.
  EXPECT_EQ(scene->GetCaptured(), nullptr);
  // An ordinary click still works, so the missed one left no stale pressed state behind.
  scene->Click(30, 30);
  EXPECT_EQ(gLog, (std::vector<std::string>{"click B"}));
}

TEST_F(InputTest, HitTestsFindTheTopmostAndRespectClipping) {
  TProbe* parent = At(root, "Parent", 10, 10, 50, 50);
  TProbe* under = At(parent, "Under", 0, 0, 50, 50);
  TProbe* over = At(parent, "Over", 20, 20, 100, 100);  // sticks out of its parent
  // Parent and Under cover 10 to 60 in the scene, Over covers 30 to 130. The point (100, 100)
  // therefore meets Over while clipping is off and falls through to the root once Parent clips at
  // 60. At (40, 40) both children match and the later one wins.
  struct {
    float x, y;
    bool clip;
    TkxVisualObject* expected;
  } const cases[] = {
      {15, 15, false, under}, {40, 40, false, over}, {100, 100, false, over},
      {100, 100, true, root}, {40, 40, true, over},  {5, 5, true, root},
      {10, 10, false, root},  // the edge of parent and child: outside both
  };
  // The last case leaves clipping off, which is the state the checks after the loop run in.
  for (auto& k : cases) {
    parent->SetClipChildren(k.clip);
    EXPECT_EQ(scene->HitTestRoots(k.x, k.y), k.expected) << k.x << "," << k.y << " clip " << k.clip;
  }
  // With Over out of the search the same point falls to the sibling beneath it, and with that one
  // hidden too, to the parent itself.
  over->SetHitTest(false);
  EXPECT_EQ(scene->HitTestRoots(40, 40), under);
  under->SetVisible(false);
  EXPECT_EQ(scene->HitTestRoots(15, 15), parent);
  // Outside the 200 by 200 root there is nothing to find, not even the root.
  EXPECT_EQ(scene->HitTestRoots(300, 300), nullptr);
}

TEST_F(InputTest, ADisabledControlIsNeverHitButADisabledShapeIs) {
  auto* control = At<TkxControl>(root, "Control", 0, 0, 100, 100);
  // Covers 10 to 30 in the scene, so (20, 20) lies in both Part and its control, while (50, 50)
  // lies in the control alone.
  TProbe* part = At(control, "Part", 10, 10, 20, 20);
  TProbe* shape = At(root, "Shape", 100, 100, 50, 50);
  control->SetEnabled(false);
  shape->SetEnabled(false);
  EXPECT_EQ(scene->HitTestRoots(50, 50), root);
  EXPECT_EQ(scene->HitTestRoots(20, 20), root) << "nor are its children";
  EXPECT_EQ(scene->HitTestRoots(120, 120), shape);
  // Design time lifts the rule for disabled controls, so the enabled part inside one can be picked
  // again.
  scene->SetDesignTime(true);
  EXPECT_EQ(scene->HitTestRoots(20, 20), part);
  part->SetLocked(true);
  EXPECT_EQ(scene->HitTestRoots(20, 20), control) << "at design time a locked part is not picked";
}

TEST_F(InputTest, TheContextMenuKeyOpensTheMenuAtTheCentreAndIsNotPassedOn) {
  scene->ScreenOffset = TPoint{100, 200};
  // The odd sizes put the centre on half pixels: 10 + 25.5 and 10 + 15.5 give (35.5, 25.5).
  // Truncated to (35, 25) and moved by the screen offset (100, 200) this is (135, 225); rounding
  // up would give (136, 226) and fail.
  TProbe* b = At(root, "B", 10, 10, 51, 31);
  // Has to come before SetFocus, which does nothing on an object that cannot take the focus.
  b->SetCanFocused(true);
  b->SetFocus();
  int keys = 0;
  b->OnKeyDown = [&](std::uint16_t&, char16_t&, TShiftState) { ++keys; };
  scene->KeyDown(VK_APPS);
  EXPECT_EQ(b->menus, 1);
  EXPECT_EQ(b->menuAt, PointOf(135, 225));  // (35.5, 25.5) truncated, then to the screen
  EXPECT_EQ(keys, 0);
  // An ordinary key does arrive, which shows that the handler was connected when the menu key was
  // held back from it.
  scene->KeyDown('A');
  EXPECT_EQ(keys, 1);
  // The right button opens it at the pressed point.
  scene->MouseDown(TMouseButton::mbRight, {}, 20.7f, 30.2f);
  // Checked before the release, so it is the press that opens the menu. 20.7 + 100 and 30.2 + 200
  // lose their fractions and give (120, 230).
  EXPECT_EQ(b->menuAt, PointOf(120, 230));
  scene->MouseUp(TMouseButton::mbRight, {}, 20.7f, 30.2f);
  EXPECT_TRUE(gLog.empty()) << "a right click is no click";
}

TEST_F(InputTest, FocusMovesWithTheFocusTrigger) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  TProbe* b = At(root, "B", 60, 0, 50, 50);
  TProbe* plain = At(root, "Plain", 120, 0, 50, 50);
  a->SetCanFocused(true);
  b->SetCanFocused(true);
  // The probes are children of the objects they watch, which is how those objects' triggers reach
  // them.
  Make<TTriggerProbe>(a);
  Make<TTriggerProbe>(b);
  scene->Click(70, 10);  // a press focuses a focusable object
  EXPECT_EQ(scene->GetFocused(), b);
  // The focus moves on the press and the click comes with the release, hence this order.
  EXPECT_EQ(gLog, (std::vector<std::string>{"IsFocused B focused", "click B"}));
  gLog.clear();
  // From B the Tab key goes on to A; Plain is passed over because it cannot take the focus.
  scene->KeyDown(VK_TAB);
  EXPECT_EQ(scene->GetFocused(), a);
  EXPECT_FALSE(b->IsFocused());
  EXPECT_TRUE(a->IsFocused());
  // The old holder is told first and is no longer focused by then; the new one follows with its
  // flag already set.
  EXPECT_EQ(gLog, (std::vector<std::string>{"IsFocused B", "IsFocused A focused"}));
  plain->KillFocus();  // cannot take the focus: nothing changes
  plain->SetFocus();
  EXPECT_EQ(scene->GetFocused(), a);
  a->Free();
  EXPECT_EQ(scene->GetFocused(), nullptr) << "a freed object is no longer focused";
}

TEST_F(InputTest, HoverFiresTheMouseOverTrigger) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  Make<TTriggerProbe>(a);
  int enters = 0, leaves = 0;
  a->OnMouseEnter = [&](TObject*) { ++enters; };
  a->OnMouseLeave = [&](TObject*) { ++leaves; };
  scene->MouseMove({}, 10, 10);
  // Still inside A, so neither a second enter nor a second trigger may follow from this move.
  scene->MouseMove({}, 20, 20);
  scene->MouseMove({}, 100, 100);
  // The flag changes before the trigger goes out, both on entering and on leaving.
  EXPECT_EQ(gLog, (std::vector<std::string>{"IsMouseOver A over", "IsMouseOver A"}));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(a->IsMouseOver());
}

TEST_F(InputTest, TheCaptureHolderGetsTheMouseUntilRelease) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  a->AutoCapture = true;
  std::vector<TkxPoint> moves;
  a->OnMouseMove = [&](TObject*, TShiftState, float X, float Y, float, float) { moves.push_back(PointOf(X, Y)); };
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 10);
  EXPECT_EQ(scene->GetCaptured(), a);
  // Far outside A, yet delivered to it because the press gave it the capture. A sits at the
  // origin, so local and scene coordinates agree here.
  scene->MouseMove({}, 150, 160);
  scene->MouseUp(TMouseButton::mbLeft, {}, 150, 160);
  EXPECT_EQ(scene->GetCaptured(), nullptr);
  // After the release A no longer receives moves outside its bounds, so this one must be missing
  // from the list.
  scene->MouseMove({}, 170, 170);
  EXPECT_EQ(moves, (std::vector<TkxPoint>{PointOf(150, 160)}));
}

TEST_F(InputTest, AHandlerMayFreeItsOwnObject) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  // The object is gone before its own click has returned, so the code that called the handler must
  // not touch it again.
  a->OnClick = [&](TObject* Sender) { static_cast<TkxObject*>(Sender)->Free(); };
  scene->Click(10, 10);
  EXPECT_EQ(root->ChildCount(), 0);
  gLog.clear();
  TProbe* b = At(root, "B", 0, 0, 50, 50);
  // The release handler runs before the click is made, so freeing the object here must cancel the
  // click.
  b->OnMouseUp = [&](TObject* Sender, TMouseButton, TShiftState, float, float) {
    static_cast<TkxObject*>(Sender)->Free();
  };
  scene->Click(10, 10);
  EXPECT_EQ(root->ChildCount(), 0);
  EXPECT_TRUE(gLog.empty()) << "a freed object is not clicked";
}

TEST_F(InputTest, DragTargetsAreAskedAlongTheSearch) {
  TProbe* outer = At(root, "Outer", 0, 0, 100, 100);
  TProbe* inner = At(outer, "Inner", 10, 10, 30, 30);
  std::vector<std::string> asked;
  bool innerAccepts = false;
  // The answer goes back through the Accept reference. The flag is captured by reference too, so
  // the test can change Inner's mind between two searches.
  inner->OnDragOver = [&](TObject*, const TkxDragObject&, const TkxPoint&, bool& Accept) {
    asked.push_back("Inner");
    Accept = innerAccepts;
  };
  outer->OnDragOver = [&](TObject*, const TkxDragObject&, const TkxPoint&, bool& Accept) {
    asked.push_back("Outer");
    Accept = true;
  };
  TkxDragObject data;
  // The point lies in both objects. The deeper one is asked first, and its refusal passes the
  // question on to the one around it.
  EXPECT_EQ(root->FindDragTarget(PointOf(20, 20), data), outer);
  EXPECT_EQ(asked, (std::vector<std::string>{"Inner", "Outer"}));
  innerAccepts = true;
  EXPECT_EQ(root->FindDragTarget(PointOf(20, 20), data), inner);
  inner->DragEnter(data, PointOf(5, 5));
  EXPECT_TRUE(inner->IsDragOver());
  // Dropping ends the drag-over state by itself; no separate DragLeave is needed.
  inner->DragDrop(data, PointOf(5, 5));
  EXPECT_FALSE(inner->IsDragOver());
}

TEST_F(InputTest, AnAutomaticDragStartsAHostDragInsteadOfAPress) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  a->SetDragMode(TkxDragMode::kxDragAutomatic);
  int downs = 0;
  a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++downs; };
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 10);
  // The press is turned into a drag handed to the host, so the object's own mouse-down handler
  // must stay silent.
  EXPECT_EQ(scene->HostDrags, (std::vector<TkxObject*>{a}));
  EXPECT_EQ(downs, 0);
}

// A drag started from an object is never accepted by that object, however willing, while any
// other object under the pointer may take it.
TEST_F(InputTest, ADragIsNeverDroppedOnTheObjectItCarries) {
  std::vector<std::string> drops;
  auto willing = [&](const std::string& N, float X) {
    TProbe* p = At(root, N, X, 0, 50, 50);
    p->SetDragMode(TkxDragMode::kxDragAutomatic);
    p->OnDragOver = [](TObject*, const TkxDragObject&, const TkxPoint&, bool& Accept) { Accept = true; };
    // N is copied because the handler outlives the call that created it; a reference to the
    // parameter would dangle by the time of the drop.
    p->OnDragDrop = [&drops, N](TObject*, const TkxDragObject&, const TkxPoint&) { drops.push_back(N); };
    return p;
  };
  TProbe* a = willing("A", 0);
  TProbe* b = willing("B", 60);
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 10);
  // Everything below depends on A being the object carried, so the test stops here if the drag did
  // not start.
  ASSERT_EQ(scene->HostDrags, (std::vector<TkxObject*>{a}));
  // Over itself, moved twice so a target would have been asked.
  EXPECT_FALSE(scene->DragOver(20, 20));
  EXPECT_FALSE(scene->DragOver(25, 20));
  EXPECT_FALSE(a->IsDragOver());
  // Over the other object: entered on the first move, accepted on the next.
  scene->DragOver(70, 20);
  EXPECT_TRUE(b->IsDragOver());
  EXPECT_TRUE(scene->DragOver(75, 20));
  scene->DragDrop(75, 20);
  EXPECT_EQ(drops, (std::vector<std::string>{"B"}));
}

TEST_F(InputTest, TheWheelReportsTheScenesMousePosition) {
  TProbe* a = At(root, "A", 0, 0, 50, 50);
  TkxPoint seen{};
  int delta = 0;
  a->OnMouseWheel = [&](TObject*, TShiftState, int D, const TkxPoint& P, bool& Handled) {
    seen = P;
    delta = D;
    Handled = true;
  };
  scene->MouseMove({}, 12, 34);
  bool handled = false;
  // The call carries no position of its own, so the point the handler sees must come from the
  // scene's last mouse move.
  a->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(delta, -120);
  EXPECT_EQ(seen, PointOf(12, 34));
}

}  // namespace
}  // namespace kx::test
