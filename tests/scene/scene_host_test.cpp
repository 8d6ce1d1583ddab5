// The scene host in a real window: painting on expose, the update queue, and pointer, wheel,
// key, focus and drag events routed through GTK to the scene's objects.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_ani_clock.h"
#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_scene_editor.h"
#include "kx_style_resources.h"

namespace kx::test {
namespace {

using kx_test::Flush;
using kx_test::PumpUntil;
using F = TShiftStateFlag;

// One log is shared by all objects, so the order of events between different objects can be
// compared as well.
std::vector<std::string> gLog;

// The flags are listed by their number, so the names have to stay in the order of the
// TShiftStateFlag values. Left and Double together give "Left+Double", and an empty state gives
// "-".
std::string ShiftText(TShiftState S) {
  static const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double", "Meta"};
  std::string t;
  for (int i = 0; i < 8; ++i)
    if (S.Contains(static_cast<F>(i))) t += std::string(t.empty() ? "" : "+") + names[i];
  return t.empty() ? "-" : t;
}

// The cast cuts the fraction off towards zero, so 5.9 is logged as 5.
std::string At(float X, float Y) { return std::to_string(int(X)) + "," + std::to_string(int(Y)); }

// Logs what reaches it, in its own coordinates.
class TLogObject : public TkxVisualObject {
public:
  // The entry is written before the base method runs, so whatever the base call sets off is logged
  // after it. Calling the base keeps its normal reactions, such as the capture on a press. Only
  // the right button is marked in the text.
  void MouseDown(TMouseButton B, TShiftState S, float X, float Y) override {
    gLog.push_back(Name() + " down " + At(X, Y) + " " + ShiftText(S) + (B == TMouseButton::mbRight ? " right" : ""));
    TkxVisualObject::MouseDown(B, S, X, Y);
  }
  void MouseMove(TShiftState S, float X, float Y, float Dx, float Dy) override {
    gLog.push_back(Name() + " move " + At(X, Y));
    TkxVisualObject::MouseMove(S, X, Y, Dx, Dy);
  }
  void MouseUp(TMouseButton B, TShiftState S, float X, float Y) override {
    gLog.push_back(Name() + " up " + At(X, Y));
    TkxVisualObject::MouseUp(B, S, X, Y);
  }
  void MouseEnter() override {
    gLog.push_back(Name() + " enter");
    TkxVisualObject::MouseEnter();
  }
  void MouseLeave() override {
    gLog.push_back(Name() + " leave");
    TkxVisualObject::MouseLeave();
  }
  // The base method is not called, so handlesWheel alone decides whether the wheel goes on to the
  // parent.
  void MouseWheel(TShiftState, int Delta, bool& Handled) override {
    gLog.push_back(Name() + " wheel " + std::to_string(Delta));
    Handled = handlesWheel;
  }
  // Key and Ch are logged but left as they are. The key thus counts as unhandled, and the host
  // goes on with the steps that follow.
  void KeyDown(std::uint16_t& Key, char16_t& Ch, TShiftState S) override {
    gLog.push_back(Name() + " keydown " + std::to_string(Key) + " " + std::to_string(int(Ch)) + " " + ShiftText(S));
  }
  void KeyUp(std::uint16_t& Key, char16_t& Ch, TShiftState S) override {
    gLog.push_back(Name() + " keyup " + std::to_string(Key) + " " + std::to_string(int(Ch)) + " " + ShiftText(S));
  }
  void EnterFocus() override {
    gLog.push_back(Name() + " focus");
    TkxVisualObject::EnterFocus();
  }
  void Paint() override {
    // The queue length is taken while the frame is being painted, because the queue is empty again
    // once the frame ends. It is noted before the colour check, so objects without a colour count
    // their frames too.
    paints.push_back(Scene() ? Scene()->GetUpdateRectsCount() : -1);
    if (color == 0) return;
    TkxCanvas* c = ObjectCanvas();
    c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    c->Fill().SetSolidColor(color);
    c->FillRect(GetLocalRect(), 0, 0, AllCorners(), 1);
  }
  bool handlesWheel = false;
  TkxColor color = 0;
  std::vector<int> paints;  // the queued rectangles seen by each paint
};

// Records the areas its window exposes.
class TRecordingScene : public TkxScene {
public:
  std::vector<TRect> Exposed;

protected:
  // The area is noted before it is passed on, and the scene is painted as usual.
  void Paint(cairo_t* Cr, const TRect& Area) override {
    Exposed.push_back(Area);
    TkxScene::Paint(Cr, Area);
  }
};

class SceneHostTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    // Cairo must be set up before the scene is created below, as a scene gets its canvas from the
    // canvas class current at that moment.
    InitializeCanvasCairo();
    gLog.clear();
    Form = CreateUnique<TForm>();
    // Away from the other test windows on the shared display, so its pixels can be read back.
    Form->SetBounds(1000, 760, 200, 150);
    Scene = Create<TRecordingScene>(Form.get());
    Scene->SetParent(Form.get());
    Scene->SetAlign(TAlign::alClient);
    Root = Object("Root", nullptr, 0, 0, 200, 150);
    Form->Show();
    // Showing a window is asynchronous. Waiting for the first expose means that the tests start
    // with a window that is really on the display.
    ASSERT_TRUE(PumpUntil([this] { return !Scene->Exposed.empty(); }));
    // Showing the window may already have sent pointer events to the root, so the log starts empty
    // for the test.
    gLog.clear();
  }
  void TearDown() override {
    // A test that stops halfway through a drag would otherwise leave it running while the controls
    // it involves are freed.
    TControl::CancelDrag();
    Form.reset();
    kx_test::GtkTest::TearDown();
  }
  // The form owns each object, so they go with it in TearDown. A null parent makes the object a
  // further root, which lies above the roots added earlier.
  TLogObject* Object(const std::string& Name, TkxObject* Parent, float X, float Y, float W, float H) {
    auto* o = Create<TLogObject>(Form.get());
    o->SetName(Name);
    o->SetBounds(X, Y, W, H);
    if (Parent)
      o->SetParent(Parent);
    else
      Scene->AddObject(o);
    return o;
  }
  // The colour of a window pixel as the X server holds it (0x00RRGGBB).
  guint32 WindowPixel(int X, int Y) { return kx_test::WindowPixel(*Scene, X, Y); }
  void Press(double X, double Y, guint Button = 1, guint State = 0) {
    kx_test::SendButton(GDK_BUTTON_PRESS, *Scene, X, Y, Button, State);
  }
  // GDK reports the state as it was just before the event, so a release still carries the mask of
  // its own button. A caller that releases another button has to pass that button's mask.
  void Release(double X, double Y, guint Button = 1, guint State = GDK_BUTTON1_MASK) {
    kx_test::SendButton(GDK_BUTTON_RELEASE, *Scene, X, Y, Button, State);
  }
  // Keys are sent to the form and not to the scene, so they take the usual way to the focused
  // control.
  void Key(guint KeyValue, guint State = 0) {
    kx_test::SendKey(GDK_KEY_PRESS, *Form, KeyValue, State);
    kx_test::SendKey(GDK_KEY_RELEASE, *Form, KeyValue, State);
  }

  // The form owns the scene and the root. Both raw pointers are good only as long as the form
  // lives.
  TOwnedPtr<TForm> Form;
  TRecordingScene* Scene = nullptr;
  TLogObject* Root = nullptr;
};

TEST_F(SceneHostTest, TheWindowShowsTheObjectsWhereTheyBelong) {
  Root->color = 0xFF0000FF;
  TLogObject* box = Object("Box", Root, 20, 30, 40, 50);
  box->color = 0xFFFF0000;
  // The X server may still hold a late expose; ask until the painted pixels are there.
  const bool shown = PumpUntil([&] {
    Scene->Invalidate();
    // The box covers 20 to 60 across and 30 to 80 down, so 30,40 lies inside it, 70,40 beside it
    // and 5,5 on the root. The window holds no alpha, hence 0x0000FF for the colour 0xFF0000FF.
    return WindowPixel(30, 40) == 0xFF0000 && WindowPixel(5, 5) == 0x0000FF && WindowPixel(70, 40) == 0x0000FF;
  });
  EXPECT_TRUE(shown) << std::hex << WindowPixel(30, 40) << " " << WindowPixel(5, 5);
}

TEST_F(SceneHostTest, TheFillIsPaintedWithoutRoots) {
  // Without the root, the fill is the only thing left to colour the window.
  Root->Free();
  TkxBrush green(TkxBrushStyle::kxBrushSolid, 0xFF00FF00);
  Scene->SetFill(&green);
  EXPECT_TRUE(PumpUntil([&] {
    Scene->Invalidate();
    return WindowPixel(50, 50) == 0x00FF00;
  }));
}

TEST_F(SceneHostTest, ATransparentSceneOnAFormAsksForASeeThroughWindow) {
  TOwnedPtr<TForm> form = CreateUnique<TForm>();
  auto* scene = Create<TkxScene>(form.get());
  scene->SetParent(form.get());
  EXPECT_FALSE(form->Translucent());
  scene->SetTransparency(true);
  EXPECT_TRUE(form->Translucent()) << "asked before the window is made";
  // A scene being designed leaves its form as it is.
  TOwnedPtr<TForm> designed = CreateUnique<TForm>();
  auto* preview = Create<TkxScene>(designed.get());
  preview->SetParent(designed.get());
  // Design mode is set before the transparency, because the form is asked at the moment the
  // transparency is set.
  preview->SetDesignTime(true);
  preview->SetTransparency(true);
  EXPECT_FALSE(designed->Translucent());
}

TEST_F(SceneHostTest, SnappingTruncatesToTheGridStep) {
  // The value is divided by the step, cut towards zero and multiplied again: 5.5 / 2 = 2.75 gives
  // 2 and so 4. For -5.5 the result is -4, where rounding down would give -6. A step of 0 is
  // raised to 0.01, so 0.015 becomes 0.01. With snapping off the value stays as it is.
  struct Case {
    bool snap;
    float grid, value, expected;
  } cases[] = {
      {false, 2, 5.5f, 5.5f}, {true, 2, 5.5f, 4}, {true, 2, -5.5f, -4}, {true, 0, 0.015f, 0.01f},
  };
  for (const Case& c : cases) {
    Scene->Editor().SetSnapToGrid(c.snap);
    Scene->Editor().SetDesignSnapGridSize(c.grid);
    EXPECT_FLOAT_EQ(Scene->Editor().SnapValue(c.value), c.expected) << c.value << " on " << c.grid;
  }
  EXPECT_FLOAT_EQ(Scene->Editor().DesignSnapGridSize(), 0.01f) << "the step never falls below a hundredth";
}

TEST_F(SceneHostTest, QueuedRectanglesAreSnappedAndExposed) {
  // The left and top edges lose their fraction, and the right and bottom edges lose it and gain
  // one: 10.2 and 10.7 both become 11. A right edge of -2 becomes -1 and is still outside, while
  // -1 becomes 0 and meets the window. The left edge 250 lies past the width of 200.
  struct Case {
    TkxRect request;
    bool queued;
    TkxRect snapped;
  } cases[] = {
      {RectOf(0.5f, 0.5f, 10.2f, 10.7f), true, RectOf(0, 0, 11, 11)},
      {RectOf(-30, 5, -2, 9), false, {}},
      {RectOf(-30, 5, -1, 9), true, RectOf(-30, 5, 0, 10)},  // ends on the left edge
      {RectOf(250, 5, 260, 9), false, {}},
  };
  for (const Case& c : cases) {
    Scene->DrawScene();  // empties the queue
    Scene->QueueUpdateRect(c.request);
    // This has to stop the test on failure, because the next step reads entry 0, which is there
    // only when something was queued.
    ASSERT_EQ(Scene->GetUpdateRectsCount(), c.queued ? 1 : 0);
    if (c.queued) {
      EXPECT_EQ(Scene->GetUpdateRect(0), c.snapped);
    }
  }
  Scene->DrawScene();
  // The queued rect is exposed (a late expose of the X server may merge with it).
  const TRect want{0, 0, 11, 11};
  bool exposed = false;
  // A late expose can merge with the queued rectangle and spoil a single try, so the request is
  // repeated up to 20 times until one arrives with exactly the wanted bounds.
  for (int attempt = 0; attempt < 20 && !exposed; ++attempt) {
    Scene->Exposed.clear();
    Scene->QueueUpdateRect(RectOf(0.5f, 0.5f, 10.2f, 10.7f));
    ASSERT_TRUE(PumpUntil([this] { return !Scene->Exposed.empty(); }));
    for (const TRect& r : Scene->Exposed) exposed = exposed || r == want;
  }
  EXPECT_TRUE(exposed);

  // Nothing is queued under the update lock, twice locked and once unlocked is unlocked.
  Scene->DrawScene();
  // The lock is a flag and not a counter, so a single EndUpdate undoes both calls.
  Scene->BeginUpdate();
  Scene->BeginUpdate();
  Scene->QueueUpdateRect(RectOf(1, 1, 5, 5));
  EXPECT_EQ(Scene->GetUpdateRectsCount(), 0);
  Scene->EndUpdate();
  EXPECT_FALSE(Scene->GetUpdating());
}

TEST_F(SceneHostTest, MoreThanTwentyRectanglesMergeIntoTheirUnion) {
  // The limit is tested on both sides: 20 rectangles stay separate, and 21 become one.
  for (int count : {20, 21}) {
    SCOPED_TRACE(count);
    Scene->DrawScene();
    Root->paints.clear();
    // The rectangles start 5 apart and are 4 wide once snapped, such as 0 to 4 and 5 to 9. They
    // never meet, so only their number can make them merge. The last one ends near 104, well
    // inside the window.
    for (int i = 0; i < count; ++i) Scene->QueueUpdateRect(RectOf(float(i * 5), 2, float(i * 5 + 3), 4));
    Scene->DrawScene();
    ASSERT_EQ(Root->paints.size(), 1u) << "a root is painted once a frame";
    // The paint itself recorded the queue length, which is the one way to see it, as the frame
    // empties the queue afterwards.
    EXPECT_EQ(Root->paints[0], count > 20 ? 1 : count);
    EXPECT_EQ(Scene->GetUpdateRectsCount(), 0) << "the frame empties the queue";
  }
  // Assigning the fill empties the queue and queues the whole control.
  Scene->QueueUpdateRect(RectOf(1, 1, 5, 5));
  TkxBrush solid(TkxBrushStyle::kxBrushSolid, 0xFF102030);
  Scene->SetFill(&solid);
  ASSERT_EQ(Scene->GetUpdateRectsCount(), 1);
  // The whole control of 200 by 150 is queued with the usual extra pixel, and the small rectangle
  // queued just before is gone.
  EXPECT_EQ(Scene->GetUpdateRect(0), RectOf(0, 0, 201, 151));
}

TEST_F(SceneHostTest, PointerEventsReachTheObjectUnderThePointerInLocalCoordinates) {
  TLogObject* a = Object("A", Root, 10, 10, 50, 50);
  TLogObject* b = Object("B", Root, 100, 10, 50, 50);
  // Top covers 120 to 170 and so overlaps the right part of B, which ends at 150. As a later root
  // it wins there.
  TLogObject* top = Object("Top", nullptr, 120, 20, 50, 50);  // a later root over B
  (void)b;
  // The first point is 10,20 inside A and the second 5,5 inside B. The third lies in B and in Top
  // and goes to Top, also at 5,5.
  kx_test::SendMotion(*Scene, 20, 30);
  kx_test::SendMotion(*Scene, 105, 15);
  kx_test::SendMotion(*Scene, 125, 25);
  Press(130, 30);
  Release(130, 30);
  // The old object is left before the new one is entered. The root beneath gets no entry, since
  // only the topmost object hit is told.
  EXPECT_EQ(gLog, (std::vector<std::string>{"A enter", "A move 10,20", "A leave", "B enter", "B move 5,5", "B leave",
                                            "Top enter", "Top move 5,5", "Top down 10,10 Left", "Top up 10,10"}));
  EXPECT_TRUE(top->IsMouseOver());

  // Leaving the window leaves the object under the pointer.
  gLog.clear();
  // The crossing is reported at 250, outside the window's width of 200.
  kx_test::SendCrossing(GDK_LEAVE_NOTIFY, *Scene, 250, 30);
  EXPECT_EQ(gLog, std::vector<std::string>{"Top leave"});
  EXPECT_FALSE(top->IsMouseOver());

  // A double click arrives as a press with the double state.
  gLog.clear();
  kx_test::SendButton(GDK_BUTTON_PRESS, *Scene, 20, 20, 1);
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Scene, 20, 20, 1, GDK_BUTTON1_MASK);
  kx_test::SendButton(GDK_2BUTTON_PRESS, *Scene, 20, 20, 1);
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Scene, 20, 20, 1, GDK_BUTTON1_MASK);
  ASSERT_GE(gLog.size(), 2u);
  // The entry is searched for and not expected at a fixed place, because the presses and releases
  // around it are logged as well.
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "A down 10,10 Left+Double"), gLog.end());
  (void)a;
}

TEST_F(SceneHostTest, TheCaptureHolderGetsMovesAndTheReleaseOutsideItsBounds) {
  TLogObject* a = Object("A", Root, 10, 10, 50, 50);
  Object("B", Root, 100, 10, 50, 50);
  // AutoCapture makes the press below take the capture, so A receives the following moves wherever
  // the pointer goes.
  a->AutoCapture = true;
  kx_test::SendMotion(*Scene, 20, 20);
  Press(20, 20);
  EXPECT_EQ(Scene->GetCaptured(), a);
  gLog.clear();
  // The point 120,30 lies over B. A still gets it, as 110,20 in its own coordinates, although A is
  // only 50 wide.
  kx_test::SendMotion(*Scene, 120, 30, GDK_BUTTON1_MASK);
  EXPECT_EQ(Scene->Hovered(), a) << "the object under the mouse is not updated during the capture";
  // The release is sent at 125,35, but A sees it at 110,20, where the last motion was.
  Release(125, 35);
  // Letting the pointer go may report a leave of the window (the real pointer is elsewhere).
  ASSERT_GE(gLog.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(gLog.begin(), gLog.begin() + 2),
            (std::vector<std::string>{"A move 110,20", "A up 110,20"}))
      << "the release is delivered at the last mouse position";
  EXPECT_EQ(Scene->GetCaptured(), nullptr);
}

TEST_F(SceneHostTest, TheWheelBubblesUpToTheFirstObjectThatHandlesIt) {
  TLogObject* outer = Object("Outer", Root, 10, 10, 100, 100);
  TLogObject* inner = Object("Inner", outer, 10, 10, 50, 50);
  // Inner refuses the wheel and Outer takes it, so each turn logs both. Nothing follows Outer, as
  // a handled wheel goes no further up.
  outer->handlesWheel = true;
  (void)inner;
  kx_test::SendMotion(*Scene, 30, 30);
  gLog.clear();
  // One notch up arrives as 120 and one notch down as -120.
  kx_test::SendScroll(*Scene, 30, 30, GDK_SCROLL_UP);
  kx_test::SendScroll(*Scene, 30, 30, GDK_SCROLL_DOWN);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Inner wheel 120", "Outer wheel 120", "Inner wheel -120",
                                            "Outer wheel -120"}));
}

// The wheel goes to the object under the pointer where the wheel event says it is, also when no
// motion brought the pointer there (a window opened under it, or the last motion was elsewhere).
TEST_F(SceneHostTest, TheWheelReachesTheObjectUnderThePointerWithoutAMoveThere) {
  TLogObject* a = Object("A", Root, 10, 10, 50, 50);
  TLogObject* b = Object("B", Root, 100, 10, 50, 50);
  // All three objects take the wheel, so a turn sent to the wrong object stops there and shows up
  // under its name.
  a->handlesWheel = b->handlesWheel = Root->handlesWheel = true;
  // Enter and leave entries may be logged along with the wheel, and they are filtered out here.
  auto wheels = [] {
    std::vector<std::string> w;
    for (const std::string& line : gLog)
      if (line.find(" wheel ") != std::string::npos) w.push_back(line);
    return w;
  };
  kx_test::SendScroll(*Scene, 120, 30, GDK_SCROLL_DOWN);
  EXPECT_EQ(wheels(), std::vector<std::string>{"B wheel -120"}) << "no motion reached the scene before";

  kx_test::SendMotion(*Scene, 20, 20);
  gLog.clear();
  kx_test::SendScroll(*Scene, 130, 40, GDK_SCROLL_UP);
  EXPECT_EQ(wheels(), std::vector<std::string>{"B wheel 120"}) << "the last motion was over A";
  // The wheel event also brings the hovered object up to date, although no motion was sent to B.
  EXPECT_EQ(Scene->Hovered(), b);
}

TEST_F(SceneHostTest, KeysGoToTheFocusedObjectAndTabCyclesTheFocus) {
  TLogObject* one = Object("One", Root, 10, 10, 20, 20);
  TLogObject* two = Object("Two", Root, 40, 10, 20, 20);
  TLogObject* hidden = Object("Hidden", Root, 70, 10, 20, 20);
  TLogObject* three = Object("Three", Root, 100, 10, 20, 20);
  // The hidden object may take the focus like the others, so that the Tab steps below show whether
  // visibility is tested.
  for (TLogObject* o : {one, two, hidden, three}) o->SetCanFocused(true);
  hidden->SetVisible(false);
  Scene->SetFocus();
  // Focus from the window system arrives later than the call, and keys sent before that would not
  // reach the scene.
  ASSERT_TRUE(PumpUntil([this] { return Scene->Focused(); }));
  gLog.clear();
  // Tab from nothing focuses the first focusable object; the key never reaches an object.
  Key(GDK_Tab);
  EXPECT_EQ(Scene->GetFocused(), one);
  Key(GDK_Tab);
  EXPECT_EQ(Scene->GetFocused(), two);
  Key(GDK_Tab);
  EXPECT_EQ(Scene->GetFocused(), hidden) << "the Tab key itself does not test visibility";
  // These two steps go from Hidden to Three and from Three back to One.
  Key(GDK_Tab);
  Key(GDK_Tab);
  EXPECT_EQ(Scene->GetFocused(), one) << "Tab on the last wraps to the first";
  // The key-up of Tab goes to the newly focused object.
  EXPECT_EQ(gLog, (std::vector<std::string>{"One focus", "One keyup 9 0 -", "Two focus", "Two keyup 9 0 -",
                                            "Hidden focus", "Hidden keyup 9 0 -", "Three focus", "Three keyup 9 0 -",
                                            "One focus", "One keyup 9 0 -"}));

  // A press is reported twice: first the virtual key with no character, then the character with
  // key 0. The release gives the character first and the key second. For "a" these are 65 and 97;
  // with Shift both are 65, the key and the code of "A". The left arrow types nothing, so only its
  // key is reported.
  struct Case {
    guint key, state;
    std::vector<std::string> expected;
  } cases[] = {
      {GDK_a, 0, {"One keydown 65 0 -", "One keydown 0 97 -", "One keyup 0 97 -", "One keyup 65 0 -"}},
      {GDK_A, GDK_SHIFT_MASK, {"One keydown 65 0 Shift", "One keydown 0 65 Shift", "One keyup 0 65 Shift", "One keyup 65 0 Shift"}},
      // Ctrl+C types the control character 3, which arrives as "c" with the key-down's state.
      {GDK_c, GDK_CONTROL_MASK,
       {"One keydown 67 0 Ctrl", "One keydown 0 99 Ctrl", "One keyup 0 99 Ctrl", "One keyup 67 0 Ctrl"}},
      // Meta+Z is the command key: "z" with the Ctrl state; the key itself stays, so its
      // character follows as well.
      {GDK_z,
       GDK_META_MASK,
       {"One keydown 0 122 Ctrl", "One keyup 0 122 Ctrl", "One keydown 0 122 Meta", "One keyup 0 122 Meta",
        "One keyup 90 0 Meta"}},
      {GDK_Left, 0, {"One keydown 37 0 -", "One keyup 37 0 -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    gLog.clear();
    Key(c.key, c.state);
    EXPECT_EQ(gLog, c.expected);
  }
}

TEST_F(SceneHostTest, EscapeTypedAsACharacterCancelsTheForm) {
  TLogObject* one = Object("One", Root, 10, 10, 20, 20);
  one->SetCanFocused(true);
  // One has the focus and leaves both arguments untouched, so the Escape passes it and goes on to
  // the form.
  one->SetFocus();
  Form->SetModalResult(mrNone);
  std::uint16_t key = 0;
  char16_t ch = 27;
  Scene->ProcessKeyDown(key, ch, {});
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  // The result is reset so that the second call has to set it again by itself.
  Form->SetModalResult(mrNone);
  // The second form of Escape is the virtual key without a character. It is set to 0 afterwards,
  // which marks it as used.
  key = VK_ESCAPE;
  ch = 0;
  Scene->ProcessKeyDown(key, ch, {});
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  EXPECT_EQ(key, 0);
}

TEST_F(SceneHostTest, ADragBetweenTwoObjectsReachesDragOverAndDragDrop) {
  TLogObject* source = Object("Source", Root, 10, 10, 40, 40);
  TLogObject* target = Object("Target", Root, 100, 10, 40, 40);
  // In automatic mode the press alone starts the drag, without any call from the object.
  source->SetDragMode(TkxDragMode::kxDragAutomatic);
  const TkxDragObject* seen = nullptr;
  std::vector<std::string> drags;
  // Both objects share this handler, so the sender's name tells which of them was reached. The
  // point is in the sender's own coordinates.
  auto accept = [&](TObject* Sender, const TkxDragObject& Data, const TkxPoint& P, bool& Accept) {
    drags.push_back(static_cast<TkxObject*>(Sender)->Name() + " over " + At(P.X, P.Y) + " from " +
                    (Data.Source ? static_cast<TkxObject*>(Data.Source)->Name() : "?"));
    EXPECT_TRUE(Data.Files.empty());
    seen = &Data;
    Accept = true;
  };
  source->OnDragOver = accept;
  target->OnDragOver = accept;
  target->OnDragDrop = [&](TObject* Sender, const TkxDragObject& Data, const TkxPoint& P) {
    drags.push_back(static_cast<TkxObject*>(Sender)->Name() + " drop " + At(P.X, P.Y) + " from " +
                    (Data.Source ? static_cast<TkxObject*>(Data.Source)->Name() : "?"));
  };
  Press(20, 20);
  ASSERT_TRUE(TControl::Dragging());
  kx_test::SendMotion(*Scene, 22, 22, GDK_BUTTON1_MASK);  // over itself: not accepted
  kx_test::SendMotion(*Scene, 110, 20, GDK_BUTTON1_MASK);
  kx_test::SendMotion(*Scene, 112, 25, GDK_BUTTON1_MASK);
  Release(112, 25);
  EXPECT_FALSE(TControl::Dragging());
  ASSERT_FALSE(drags.empty());
  // The drop at 112,25 less the target's position 100,10 gives 12,15. The list was checked for
  // being empty before, since back() needs an entry.
  EXPECT_EQ(drags.back(), "Target drop 12,15 from Source");
  EXPECT_NE(std::find(drags.begin(), drags.end(), "Target over 12,15 from Source"), drags.end());
  // The drop also ends the highlighted state, without a separate leave from the test.
  EXPECT_FALSE(target->IsDragOver());
  (void)seen;
}

// The interface is all that sets this object apart from TLogObject, and it is enough for the host
// to treat a press on it as the start of sizing.
class TGrip : public TLogObject, public IkxSizeGrip {};

TEST_F(SceneHostTest, APressOnEmptySpaceMovesTheWindowOnlyWhenAllowed) {
  Object("Box", Root, 10, 10, 20, 20);
  Root->SetHitTest(false);  // the root's own area counts as empty
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    Scene->SetAllowDrag(allow);
    const int left = Form->Left(), top = Form->Top();
    Press(150, 100);
    // The pointer moves 20 to the right and 10 down from the press, and the form is expected to
    // move by the same amount.
    kx_test::SendMotion(*Scene, 170, 110, GDK_BUTTON1_MASK);
    EXPECT_EQ(Form->Left(), allow ? left + 20 : left);
    EXPECT_EQ(Form->Top(), allow ? top + 10 : top);
    Release(170, 110);
    const int movedLeft = Form->Left();
    kx_test::SendMotion(*Scene, 180, 110);
    EXPECT_EQ(Form->Left(), movedLeft) << "the move ends with the release";
    // The form goes back to where it was, so that the second pass and its readings start from the
    // same place.
    Form->SetBounds(left, top, Form->Width(), Form->Height());
    Flush();
  }
}

TEST_F(SceneHostTest, APressOnASizeGripSizesTheWindow) {
  auto* grip = Create<TGrip>(Form.get());
  grip->SetName("Grip");
  // The grip fills the lower right corner of the 200 by 150 window, so the press at 185,135 lands
  // on it.
  grip->SetBounds(180, 130, 20, 20);
  grip->SetParent(Root);
  Press(185, 135);
  EXPECT_TRUE(gLog.empty()) << "the grip itself gets no press";
  // From 185,135 to 215,160 is 30 across and 25 down, which makes the form 230 by 175.
  kx_test::SendMotion(*Scene, 215, 160, GDK_BUTTON1_MASK);
  EXPECT_EQ(Form->Width(), 230);
  EXPECT_EQ(Form->Height(), 175);
  EXPECT_EQ(Scene->Cursor(), crSizeNWSE);
  Release(215, 160);
}

TEST_F(SceneHostTest, TheFirstRootFollowsTheControlsSize) {
  // The control grows to 300 by 200, and at a scale of 2 the root needs 150 by 100 of its own
  // units to cover it.
  Root->Scale()->SetPoint(PointOf(2, 2));
  Form->SetBounds(Form->Left(), Form->Top(), 300, 200);
  ASSERT_TRUE(PumpUntil([this] { return Scene->Width() == 300 && Scene->Height() == 200; }));
  EXPECT_EQ(Root->Position()->GetPoint(), PointOf(0, 0));
  EXPECT_EQ(Root->Width(), 150);
  EXPECT_EQ(Root->Height(), 100);
}

// A window canvas that records the sizes and text renderings its scene hands it.
class TRecordingCanvas : public TkxCanvasCairo {
public:
  using TkxCanvasCairo::TkxCanvasCairo;
  // The call is recorded and then passed on, so the buffer really changes and Width and Height can
  // be checked as well.
  void ResizeBuffer(int Width, int Height) override {
    Sizes.emplace_back(Width, Height);
    TkxCanvasCairo::ResizeBuffer(Width, Height);
  }
  // The value is only recorded and not passed on, so the text settings of the cairo canvas stay as
  // they were.
  void SetTextRendering(TkxTextRendering Value) override { Renderings.push_back(Value); }
  std::vector<std::pair<int, int>> Sizes;
  std::vector<TkxTextRendering> Renderings;
};

// Only the canvas made for a given size is replaced. The two bitmap entries are taken from the
// cairo class, so bitmaps work as before.
const TkxCanvasClass kRecordingCanvasClass{
    "TRecordingCanvas",
    [](int Width, int Height) -> std::unique_ptr<TkxCanvas> { return std::make_unique<TRecordingCanvas>(Width, Height); },
    TkxCanvasCairo::Class.CreateForBitmap, TkxCanvasCairo::Class.BitmapScanline};

// Puts the current canvas class back when the scope ends, so that the tests after it in the
// same process make cairo canvases again.
struct TCanvasClassSwap {
  // The old class is saved by the initializer before the body replaces it. The global must not be
  // left pointing at the recording class when a test ends early, so the destructor restores it.
  explicit TCanvasClassSwap(const TkxCanvasClass* Class) : old(CurrentCanvasClass) { CurrentCanvasClass = Class; }
  ~TCanvasClassSwap() { CurrentCanvasClass = old; }
  const TkxCanvasClass* old;
};

// The canvas takes the window's size whenever the window is resized, and the scene's text
// rendering again with it.
TEST_F(SceneHostTest, TheCanvasFollowsTheWindowsSize) {
  Form->Hide();  // the second window takes its place on the display
  auto form = CreateUnique<TForm>();
  form->SetBounds(1000, 760, 200, 150);
  TkxScene* scene = nullptr;
  {
    // The swap needs to last only for the creation of the scene, which makes its canvas then.
    // Later canvases are plain cairo ones again.
    const TCanvasClassSwap swap(&kRecordingCanvasClass);
    scene = Create<TkxScene>(form.get());
  }
  scene->SetParent(form.get());
  scene->SetAlign(TAlign::alClient);
  auto* canvas = dynamic_cast<TRecordingCanvas*>(scene->Canvas());
  ASSERT_NE(canvas, nullptr);
  scene->SetTextRendering(TkxTextRendering::kxLowQuality);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return canvas->Width() == 200 && canvas->Height() == 150; }));
  // Showing the form has already sized the canvas. Clearing both lists leaves only what the resize
  // below brings about.
  canvas->Sizes.clear();
  canvas->Renderings.clear();

  form->SetBounds(form->Left(), form->Top(), 260, 190);
  ASSERT_TRUE(PumpUntil([&] { return scene->Width() == 260 && scene->Height() == 190; }));
  EXPECT_EQ(canvas->Width(), 260);
  EXPECT_EQ(canvas->Height(), 190);
  ASSERT_FALSE(canvas->Sizes.empty());
  EXPECT_EQ(canvas->Sizes.back(), std::make_pair(260, 190));
  // The rendering was set once before the window was shown, so a new entry here means that the
  // scene handed it over again with the new size.
  ASSERT_FALSE(canvas->Renderings.empty());
  EXPECT_EQ(canvas->Renderings.back(), TkxTextRendering::kxLowQuality);
}

TEST_F(SceneHostTest, ScenesLeaveTheirStyleAndTheLastOneFreesTheClock) {
  TOwnedPtr<TkxResources> styles = CreateUnique<TkxResources>();
  Scene->SetStyle(styles.get());
  EXPECT_EQ(styles->SceneCount(), 1);
  auto* other = Create<TkxScene>(Form.get());
  other->SetStyle(styles.get());
  EXPECT_EQ(styles->SceneCount(), 2);
  other->Free();
  EXPECT_EQ(styles->SceneCount(), 1) << "a freed scene is no longer told of style changes";
  // This would reach a freed object if the scene had not taken itself off the list.
  styles->NotifyScenes();

  // The style container going first clears the scene's reference.
  styles.reset();
  EXPECT_EQ(Scene->Style(), nullptr);

  EnsureAniThread();
  // The fixture's scene has to be the only one left, or else freeing the form would not free the
  // last scene and the clock would stay.
  ASSERT_EQ(SceneCount(), 1);
  // From here on the Scene and Root pointers of the fixture are no longer usable. The reset in
  // TearDown finds an empty pointer and does nothing.
  Form.reset();
  EXPECT_EQ(AniThread(), nullptr) << "the last scene frees the clock";
}

}  // namespace
}  // namespace kx::test
