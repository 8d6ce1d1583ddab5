// The windowed custom control: painting, invalidation, pointer, wheel, keys, focus, capture,
// cursors and coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kx_forms.h"
#include "kx_gtk_test.h"

namespace {

using kx::TShiftState;
using F = kx::TShiftStateFlag;
using kx_test::Flush;
using kx_test::PumpUntil;

// The index is cast straight to a flag, so the names must stay in the numeric order of
// TShiftStateFlag. The text follows that order too, whatever order the mask was written in:
// control with button 1 gives "Ctrl+Left". An empty set gives "-".
std::string ShiftText(TShiftState S) {
  static const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double", "Meta"};
  std::string t;
  for (int i = 0; i < 8; ++i)
    if (S.Contains(static_cast<F>(i))) t += std::string(t.empty() ? "" : "+") + names[i];
  return t.empty() ? "-" : t;
}

const char* ButtonText(kx::TMouseButton B) {
  switch (B) {
    case kx::TMouseButton::mbLeft: return "L";
    case kx::TMouseButton::mbRight: return "R";
    case kx::TMouseButton::mbMiddle: return "M";
    default: return "X";
  }
}

// Records every input it receives as a line of text.
class TRecorder : public kx::TCustomControl {
public:
  std::vector<std::string> Log;
  std::vector<kx::TRect> Painted;
  // Filled together with Painted, so entry i of both lists belongs to the same paint. Clear both
  // or neither.
  std::vector<kx::TRect> Clips;
  // When set, KeyDown zeroes the key through its reference parameter, which tells the caller that
  // the key is used up.
  bool ZeroKeys = false;

  // Gives an empty string when nothing was logged, so a missing event shows up as a failed
  // comparison and not as a read from an empty vector.
  std::string Last() const { return Log.empty() ? "" : Log.back(); }

protected:
  void Paint(cairo_t* Cr, const kx::TRect& Area) override {
    Painted.push_back(Area);
    double x1, y1, x2, y2;
    // Cairo reports the clip as doubles. The rectangles compared in the tests have whole
    // coordinates, so the casts below suffice.
    cairo_clip_extents(Cr, &x1, &y1, &x2, &y2);
    Clips.push_back(kx::TRect{int(x1), int(y1), int(x2), int(y2)});
    cairo_set_source_rgb(Cr, 1, 0, 0);
    cairo_paint(Cr);
  }
  void MouseDown(kx::TMouseButton B, TShiftState S, int X, int Y) override {
    Log.push_back("down " + std::string(ButtonText(B)) + " " + std::to_string(X) + "," + std::to_string(Y) + " " + ShiftText(S));
  }
  void MouseMove(TShiftState S, int X, int Y) override {
    Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y) + " " + ShiftText(S));
  }
  void MouseUp(kx::TMouseButton B, TShiftState S, int X, int Y) override {
    Log.push_back("up " + std::string(ButtonText(B)) + " " + std::to_string(X) + "," + std::to_string(Y) + " " + ShiftText(S));
  }
  void DblClick() override { Log.push_back("dblclick"); }
  bool DoMouseWheel(TShiftState S, int Delta, kx::TPoint P) override {
    Log.push_back("wheel " + std::to_string(Delta) + " " + std::to_string(P.X) + "," + std::to_string(P.Y) + " " + ShiftText(S));
    return true;
  }
  void MouseEnter() override { Log.push_back("enter"); }
  void MouseLeave() override { Log.push_back("leave"); }
  void KeyDown(std::uint16_t& Key, TShiftState S) override {
    Log.push_back("keydown " + std::to_string(Key) + " " + ShiftText(S));
    if (ZeroKeys) Key = 0;
  }
  void KeyUp(std::uint16_t& Key, TShiftState S) override {
    Log.push_back("keyup " + std::to_string(Key) + " " + ShiftText(S));
  }
  // Logs the UTF-16 code unit as a number, which keeps control characters readable: Ctrl+C appears
  // as "char 3".
  void KeyPress(char16_t& Key) override { Log.push_back("char " + std::to_string(int(Key))); }
  void DoEnter() override { Log.push_back("focus in"); }
  void DoExit() override { Log.push_back("focus out"); }
  void Resize() override { Log.push_back("resize " + std::to_string(Width()) + "x" + std::to_string(Height())); }
};

// Gives each test a shown form of 200 by 150 with one recorder filling it. The form owns the
// recorder, so Control is a plain pointer that must not be used once Form is gone.
class CustomControlTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    Form = kx::CreateUnique<kx::TForm>();
    Form->SetBounds(10, 10, 200, 150);
    Control = kx::Create<TRecorder>(Form.get());
    Control->SetParent(Form.get());
    Control->SetAlign(kx::TAlign::alClient);
    Form->Show();
    // The first paint proves that the window exists and is on screen; the events sent by the tests
    // need that window.
    ASSERT_TRUE(PumpUntil([this] { return !Control->Painted.empty(); }));
    // Drops what showing the form logged. Painted and Clips are kept, because the first paint is
    // examined by a test.
    Control->Log.clear();
  }
  kx::TOwnedPtr<kx::TForm> Form;
  TRecorder* Control = nullptr;
};

TEST_F(CustomControlTest, PaintsTheClientAreaClippedToTheExposedRegion) {
  EXPECT_EQ(Control->Width(), 200);
  EXPECT_EQ(Control->Height(), 150);
  EXPECT_TRUE(Control->HandleAllocated());
  ASSERT_FALSE(Control->Painted.empty());
  // Looks at the first paint, since further exposes may have added entries after it.
  EXPECT_EQ(Control->Painted.front(), (kx::TRect{0, 0, 200, 150}));
  EXPECT_EQ(Control->Clips.front(), (kx::TRect{0, 0, 200, 150}));
}

TEST_F(CustomControlTest, AnInvalidatedRectIsExposed) {
  // A late expose from the X server may still be pending on a loaded machine; it merges with
  // the invalidated rect into one bigger paint. Ask again until the rect is painted on its own.
  const kx::TRect r{10, 20, 40, 60};
  // Area and clip must both equal the rect in the same paint; a match in two different paints does
  // not count.
  const auto paintedAlone = [this, &r] {
    for (std::size_t i = 0; i < Control->Painted.size(); ++i)
      if (Control->Painted[i] == r && Control->Clips[i] == r) return true;
    return false;
  };
  bool found = false;
  // Each attempt empties both lists first, so that only paints after the new request are judged,
  // and gives up after 20.
  for (int attempt = 0; attempt < 20 && !found; ++attempt) {
    Control->Painted.clear();
    Control->Clips.clear();
    Control->InvalidateRect(r);
    ASSERT_TRUE(PumpUntil([this] { return !Control->Painted.empty(); }));
    found = paintedAlone();
  }
  EXPECT_TRUE(found);
  // An empty rect asks for nothing.
  Control->Painted.clear();
  // Left and right are both 5, so the rect has no width although it is 4 high.
  Control->InvalidateRect(kx::TRect{5, 5, 5, 9});
  Flush();
  // Unrelated paints may still arrive, so the list need not be empty; only this rect must be
  // absent.
  for (const kx::TRect& p : Control->Painted) EXPECT_NE(p, (kx::TRect{5, 5, 5, 9}));
}

TEST_F(CustomControlTest, PointerEventsCarryPositionButtonAndShiftState) {
  struct Case {
    GdkEventType Type;
    double X, Y;
    guint Button;
    guint State;
    std::string Expected;
  };
  // GDK reports the modifier state from before the event, so the expected text adds the button on
  // a press and drops it on a release. A press with only the shift mask gives "Shift+Left"; the
  // release with shift and button 1 gives "Shift". Fractions are cut off, 5.7 becoming 5, and
  // positions outside the control, such as -15,170, pass through unclamped.
  const Case cases[] = {
      {GDK_BUTTON_PRESS, 10, 20, 1, GDK_SHIFT_MASK, "down L 10,20 Shift+Left"},
      {GDK_BUTTON_RELEASE, 12, 22, 1, GDK_SHIFT_MASK | GDK_BUTTON1_MASK, "up L 12,22 Shift"},
      {GDK_BUTTON_PRESS, 5.7, 6.2, 3, GDK_CONTROL_MASK, "down R 5,6 Ctrl+Right"},
      {GDK_BUTTON_RELEASE, 5, 6, 3, GDK_BUTTON3_MASK, "up R 5,6 -"},
      {GDK_BUTTON_PRESS, 199, 149, 2, GDK_MOD1_MASK, "down M 199,149 Alt+Middle"},
      {GDK_BUTTON_RELEASE, -15, 170, 2, GDK_BUTTON2_MASK, "up M -15,170 -"},
  };
  for (const Case& c : cases) {
    kx_test::SendButton(c.Type, *Control, c.X, c.Y, c.Button, c.State);
    EXPECT_EQ(Control->Last(), c.Expected);
  }
  // A move changes no button, so the state is passed on as it is.
  kx_test::SendMotion(*Control, 30, 40, GDK_BUTTON1_MASK | GDK_CONTROL_MASK);
  EXPECT_EQ(Control->Last(), "move 30,40 Ctrl+Left");
  kx_test::SendMotion(*Control, 31, 41);
  EXPECT_EQ(Control->Last(), "move 31,41 -");
}

TEST_F(CustomControlTest, DoubleClickReplacesTheSecondPress) {
  kx_test::SendButton(GDK_BUTTON_PRESS, *Control, 10, 10, 1);
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Control, 10, 10, 1, GDK_BUTTON1_MASK);
  // GDK queues the second press and the double click together.
  kx_test::PutEvent(kx_test::ButtonEvent(GDK_BUTTON_PRESS, kx_test::WindowOf(*Control), 11, 10, 1, 0));
  // Both events are in the queue before Flush handles either. The second press must be logged
  // once, with Double in its shift state, followed by "dblclick" and no further "down".
  kx_test::PutEvent(kx_test::ButtonEvent(GDK_2BUTTON_PRESS, kx_test::WindowOf(*Control), 11, 10, 1, 0));
  Flush();
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Control, 11, 10, 1, GDK_BUTTON1_MASK);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"down L 10,10 Left", "up L 10,10 -",
                                                    "down L 11,10 Left+Double", "dblclick",
                                                    "up L 11,10 -"}));
}

TEST_F(CustomControlTest, WheelNotchesAre120) {
  kx_test::SendScroll(*Control, 50, 60, GDK_SCROLL_UP);
  EXPECT_EQ(Control->Last(), "wheel 120 50,60 -");
  kx_test::SendScroll(*Control, 51, 61, GDK_SCROLL_DOWN, GDK_CONTROL_MASK);
  EXPECT_EQ(Control->Last(), "wheel -120 51,61 Ctrl");
  Control->Log.clear();
  // Sideways scrolling is not passed on as a wheel turn.
  kx_test::SendScroll(*Control, 51, 61, GDK_SCROLL_LEFT);
  EXPECT_TRUE(Control->Log.empty());
}

TEST_F(CustomControlTest, EnterAndLeaveReachTheControl) {
  kx_test::SendCrossing(GDK_ENTER_NOTIFY, *Control, 1, 1);
  kx_test::SendCrossing(GDK_LEAVE_NOTIFY, *Control, -1, 1);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(CustomControlTest, KeysArriveAsVirtualKeysThenCharacters) {
  struct Case {
    guint KeyValue;
    guint State;
    std::vector<std::string> Expected;
  };
  // Navigation and function keys give a key code only. Return, Escape, BackSpace and Tab also type
  // their control character. Letters use the code of the capital whatever the case: GDK_a gives 65
  // and then character 97. Ctrl turns a letter into its place in the alphabet, c into 3 and z into
  // 26, whereas Meta leaves the character alone. Shift+Tab arrives from X as GDK_ISO_Left_Tab and
  // must still read as key 9. The last two have no key code and type a character only.
  const std::vector<Case> cases = {
      {GDK_Left, 0, {"keydown 37 -"}},
      {GDK_Page_Up, 0, {"keydown 33 -"}},
      {GDK_Page_Down, GDK_SHIFT_MASK, {"keydown 34 Shift"}},
      {GDK_End, 0, {"keydown 35 -"}},
      {GDK_Home, 0, {"keydown 36 -"}},
      {GDK_Up, 0, {"keydown 38 -"}},
      {GDK_Right, 0, {"keydown 39 -"}},
      {GDK_Down, GDK_CONTROL_MASK, {"keydown 40 Ctrl"}},
      {GDK_Insert, 0, {"keydown 45 -"}},
      {GDK_Delete, 0, {"keydown 46 -"}},
      {GDK_Menu, 0, {"keydown 93 -"}},
      {GDK_F2, 0, {"keydown 113 -"}},
      {GDK_Return, 0, {"keydown 13 -", "char 13"}},
      {GDK_Escape, 0, {"keydown 27 -", "char 27"}},
      {GDK_BackSpace, 0, {"keydown 8 -", "char 8"}},
      {GDK_Tab, 0, {"keydown 9 -", "char 9"}},
      {GDK_ISO_Left_Tab, GDK_SHIFT_MASK, {"keydown 9 Shift", "char 9"}},
      {GDK_a, 0, {"keydown 65 -", "char 97"}},
      {GDK_A, GDK_SHIFT_MASK, {"keydown 65 Shift", "char 65"}},
      {GDK_c, GDK_CONTROL_MASK, {"keydown 67 Ctrl", "char 3"}},
      {GDK_z, GDK_CONTROL_MASK, {"keydown 90 Ctrl", "char 26"}},
      {GDK_v, GDK_SUPER_MASK, {"keydown 86 Meta", "char 118"}},
      {GDK_eacute, 0, {"char 233"}},
      {GDK_EuroSign, 0, {"char 8364"}},
  };
  // Keys are sent to the form, which hands them to the focused control; without focus the log
  // would stay empty.
  Control->SetFocus();
  ASSERT_TRUE(Control->Focused());
  for (const Case& c : cases) {
    Control->Log.clear();
    kx_test::SendKey(GDK_KEY_PRESS, *Form, c.KeyValue, c.State);
    EXPECT_EQ(Control->Log, c.Expected) << "key value " << std::hex << c.KeyValue;
  }
  Control->Log.clear();
  // A release gives "keyup" alone, with no character.
  kx_test::SendKey(GDK_KEY_RELEASE, *Form, GDK_Down, GDK_SHIFT_MASK);
  EXPECT_EQ(Control->Log, std::vector<std::string>{"keyup 40 Shift"});
}

TEST_F(CustomControlTest, AKeyHandledInKeyDownTypesNoCharacter) {
  Control->ZeroKeys = true;
  Control->SetFocus();
  // Without ZeroKeys these two would also log "char 97" and "char 9".
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_a);
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_Tab);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"keydown 65 -", "keydown 9 -"}));
}

TEST_F(CustomControlTest, TabStaysWithTheControlAndFocusEventsArrive) {
  // A second control gives Tab somewhere to go, so keeping the focus is a real result.
  TRecorder* other = kx::Create<TRecorder>(Form.get());
  other->SetBounds(0, 0, 20, 20);
  other->SetParent(Form.get());
  Flush();
  other->Log.clear();
  Control->SetFocus();
  // Choosing the control and activating the form must together produce a single "focus in".
  kx_test::SendFocus(*Form, true);
  EXPECT_TRUE(Form->Active());
  EXPECT_EQ(Control->Log, std::vector<std::string>{"focus in"});
  Control->Log.clear();
  // These are keys with which GTK normally moves the focus between widgets; here they must reach
  // the control as input.
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_Tab);
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_ISO_Left_Tab, GDK_SHIFT_MASK);
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_Right);
  EXPECT_TRUE(Control->Focused());
  EXPECT_FALSE(other->Focused());
  EXPECT_TRUE(other->Log.empty());
  EXPECT_EQ(Control->Log[0], "keydown 9 -");
  Control->Log.clear();
  // The control is told when the form loses the focus, although no other control has taken it.
  kx_test::SendFocus(*Form, false);
  EXPECT_FALSE(Form->Active());
  EXPECT_EQ(Control->Log, std::vector<std::string>{"focus out"});
}

TEST_F(CustomControlTest, MouseCaptureGrabsThePointer) {
  GdkDisplay* display = gdk_display_get_default();
  // Another test process may hold a grab for a moment; try again until it is free.
  ASSERT_TRUE(PumpUntil([this] {
    // The request is repeated on each poll, because a refused grab leaves MouseCapture false.
    Control->SetMouseCapture(true);
    return Control->MouseCapture();
  }));
  EXPECT_TRUE(gdk_display_pointer_is_grabbed(display));
  // Events outside the control still reach it, in its own coordinates (the grab may also bring
  // real focus and crossing events; only the move is of interest here).
  Control->Log.clear();
  // The point lies left of and below the 200 by 150 control.
  kx_test::SendMotion(*Control, -20, 300, GDK_BUTTON1_MASK);
  EXPECT_NE(std::find(Control->Log.begin(), Control->Log.end(), "move -20,300 Left"), Control->Log.end());
  // The grab covers the display, so it has to be given back before the test ends or other windows
  // would go without the pointer.
  Control->SetMouseCapture(false);
  EXPECT_FALSE(Control->MouseCapture());
  Flush();
  EXPECT_FALSE(gdk_display_pointer_is_grabbed(display));
}

TEST_F(CustomControlTest, CursorsByNumber) {
  struct Case {
    kx::TCursor Cursor;
    GdkCursorType Type;
  };
  const Case cases[] = {
      {kx::crIBeam, GDK_XTERM},           {kx::crSizeNWSE, GDK_BOTTOM_RIGHT_CORNER},
      {kx::crHandPoint, GDK_HAND2},       {kx::crCross, GDK_CROSSHAIR},
      {kx::crSizeAll, GDK_FLEUR},         {kx::crArrow, GDK_LEFT_PTR},
      {kx::crHourGlass, GDK_WATCH},       {kx::crSizeWE, GDK_SB_H_DOUBLE_ARROW},
  };
  // Fetched once: changing the cursor must act on the existing window.
  GdkWindow* w = kx_test::WindowOf(*Control);
  for (const Case& c : cases) {
    Control->SetCursor(c.Cursor);
    GdkCursor* shown = gdk_window_get_cursor(w);
    // Fatal, because the next line reads the type through this pointer.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gdk_cursor_get_cursor_type(shown), c.Type) << c.Cursor;
  }
  // The default cursor is the absence of one: with none set, GDK shows the cursor of the parent
  // window.
  Control->SetCursor(kx::crDefault);
  EXPECT_EQ(gdk_window_get_cursor(w), nullptr);
  // A cursor set before the window exists is applied when it is made.
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  TRecorder* later = kx::Create<TRecorder>(form.get());
  // There is no parent or window yet, so the control has to remember the value.
  later->SetCursor(kx::crIBeam);
  later->SetParent(form.get());
  form->Show();
  ASSERT_TRUE(PumpUntil([later] { return later->HandleAllocated(); }));
  GdkCursor* shown = gdk_window_get_cursor(kx_test::WindowOf(*later));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(gdk_cursor_get_cursor_type(shown), GDK_XTERM);
}

TEST_F(CustomControlTest, ConvertsBetweenClientAndScreen) {
  // Ends the client alignment, which would otherwise keep the control filling the form.
  Control->SetAlign(kx::TAlign::alNone);
  Control->SetBounds(30, 40, 50, 50);
  // GTK hands out the new position on a later pass of the main loop, so wait for it before
  // converting.
  ASSERT_TRUE(PumpUntil([this] {
    GtkAllocation a;
    gtk_widget_get_allocation(Control->Handle(), &a);
    return a.x == 30 && a.y == 40;
  }));
  const kx::TPoint origin = Form->ClientOrigin();
  // The form's origin, the control's offset and the point add up: 30 + 1 = 31 across and 40 + 2 =
  // 42 down.
  EXPECT_EQ(Control->ClientToScreen(kx::TPoint{1, 2}), (kx::TPoint{origin.X + 31, origin.Y + 42}));
  EXPECT_EQ(Control->ScreenToClient(kx::TPoint{origin.X + 31, origin.Y + 42}), (kx::TPoint{1, 2}));
}

TEST_F(CustomControlTest, ResizeFollowsTheFormSize) {
  // Only the form is resized; the control has to follow through its client alignment.
  Form->SetBounds(Form->Left(), Form->Top(), 260, 180);
  ASSERT_TRUE(PumpUntil([this] { return Control->Width() == 260 && Control->Height() == 180; }));
  // Intermediate sizes may be logged as well, so only the last entry is compared.
  EXPECT_EQ(Control->Last(), "resize 260x180");
}

}  // namespace
