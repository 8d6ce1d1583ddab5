// In-process drag and drop between controls, hints and the showing state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_forms.h"
#include "kx_gtk_test.h"

namespace {

using kx::TDragState;
using kx_test::Flush;
using kx_test::PumpUntil;

// Any state other than enter and leave reads as "move".
const char* StateText(TDragState S) {
  switch (S) {
    case TDragState::dsDragEnter: return "enter";
    case TDragState::dsDragLeave: return "leave";
    default: return "move";
  }
}

// A form of width 300 with two drop targets: Left takes 100 pixels, Right the remaining 200 and so
// starts at x = 100. Left accepts drops and Right refuses them. Carrier is only the drag's source.
// The handlers write to one Log, so a test can compare the exact order of events across controls.
class DragTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    Form = kx::CreateUnique<kx::TForm>();
    Form->SetBounds(20, 30, 300, 100);
    Left = AddTarget("left", kx::TAlign::alLeft, true);
    Right = AddTarget("right", kx::TAlign::alClient, false);
    Carrier = kx::Create<kx::TCustomControl>(Form.get());
    Carrier->SetBounds(0, 0, 1, 1);
    Carrier->SetParent(Form.get());
    Carrier->OnEndDrag = [this](kx::TObject* Sender, kx::TObject* Target, int X, int Y) {
      Log.push_back("end " + Name(Sender) + " on " + (Target ? Name(Target) : std::string("none")) + " " +
                    std::to_string(X) + "," + std::to_string(Y));
    };
    Form->Show();
    // Waits until the alignment has really moved Right beside Left on the screen. Before that,
    // both could share an origin and the expected coordinates would not hold.
    ASSERT_TRUE(PumpUntil([this] { return Right->Showing() && Right->ClientToScreen({0, 0}).X > Left->ClientToScreen({0, 0}).X; }));
  }
  void TearDown() override {
    // A test that stops early may leave a drag running, so it is ended while the form and Log that
    // its handlers use still exist.
    kx::TControl::CancelDrag();
    kx_test::GtkTest::TearDown();
  }

  // Compares addresses only and never looks into the object; "?" in the log means an unexpected
  // one.
  std::string Name(kx::TObject* O) const {
    if (O == Left) return "left";
    if (O == Right) return "right";
    if (O == Carrier) return "carrier";
    return "?";
  }

  kx::TCustomControl* AddTarget(const std::string& Label, kx::TAlign Align, bool Accepts) {
    auto* c = kx::Create<kx::TCustomControl>(Form.get());
    c->SetBounds(0, 0, 100, 100);
    c->SetAlign(Align);
    c->SetParent(Form.get());
    c->OnDragOver = [this, Label, Accepts](kx::TObject* Sender, kx::TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept) {
      EXPECT_TRUE(Accept);  // starts accepted when a handler is assigned
      Log.push_back(Label + " over " + Name(Source) + " " + std::to_string(X) + "," + std::to_string(Y) +
                    " " + StateText(State));
      EXPECT_EQ(Name(Sender), Label);
      // The handler's answer goes back through the reference and decides whether a release here
      // becomes a drop.
      Accept = Accepts;
    };
    c->OnDragDrop = [this, Label](kx::TObject*, kx::TObject* Source, int X, int Y) {
      Log.push_back(Label + " drop " + Name(Source) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    return c;
  }

  kx::TOwnedPtr<kx::TForm> Form;
  kx::TCustomControl* Left = nullptr;
  kx::TCustomControl* Right = nullptr;
  kx::TCustomControl* Carrier = nullptr;
  std::vector<std::string> Log;
};

TEST_F(DragTest, MovesReachTheControlUnderThePointerAndTheDropTheAcceptingOne) {
  // The press happened on the left control, so its window gets the pointer's events.
  Carrier->BeginDrag();
  EXPECT_TRUE(kx::TControl::Dragging());
  kx_test::SendMotion(*Left, 10, 20, GDK_BUTTON1_MASK);
  kx_test::SendMotion(*Left, 12, 22, GDK_BUTTON1_MASK);
  // Positions are sent relative to Left. Here 150 lies past its 100 pixels, so Left gets its leave
  // at 150 and Right its enter at 150 - 100 = 50. The next motion, at 40, is -60 for Right.
  kx_test::SendMotion(*Left, 150, 30, GDK_BUTTON1_MASK);  // over the right control
  kx_test::SendMotion(*Left, 40, 50, GDK_BUTTON1_MASK);
  // The release first reports one more move at its own position, then the drop, and the source's
  // end comes last.
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Left, 41, 50, 1, GDK_BUTTON1_MASK);
  EXPECT_FALSE(kx::TControl::Dragging());
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "left over carrier 10,20 enter", "left over carrier 12,22 move",
                     "left over carrier 150,30 leave", "right over carrier 50,30 enter",
                     "right over carrier -60,50 leave", "left over carrier 40,50 enter",
                     "left over carrier 41,50 move", "left drop carrier 41,50",
                     "end carrier on left 41,50"}));
}

TEST_F(DragTest, ADropWhereNothingAcceptsEndsWithoutTarget) {
  Carrier->BeginDrag();
  kx_test::SendMotion(*Right, 5, 6, GDK_BUTTON1_MASK);
  kx_test::SendButton(GDK_BUTTON_RELEASE, *Right, 5, 6, 1, GDK_BUTTON1_MASK);
  // Right refused, so there is no drop line and the end has no target. Its position is 105,6 and
  // not 5,6, because it is not given relative to Right, which starts 100 pixels into the form.
  EXPECT_EQ(Log, (std::vector<std::string>{"right over carrier 5,6 enter", "right over carrier 5,6 move",
                                           "end carrier on none 105,6"}));
  EXPECT_FALSE(kx::TControl::Dragging());
  // The pointer's events are the controls' own again.
  EXPECT_FALSE(gdk_display_pointer_is_grabbed(gdk_display_get_default()));
}

TEST_F(DragTest, EscapeCancelsAndAFreedSourceEndsTheDrag) {
  Carrier->BeginDrag();
  Left->SetFocus();
  kx_test::SendKey(GDK_KEY_PRESS, *Form, GDK_Escape);
  EXPECT_FALSE(kx::TControl::Dragging());
  ASSERT_EQ(Log.size(), 1u);
  // Tests the start of the line only, since no motion was sent that would fix the coordinates.
  EXPECT_EQ(Log[0].rfind("end carrier on none", 0), 0u);
  Log.clear();
  Carrier->BeginDrag();
  kx_test::SendMotion(*Left, 10, 20, GDK_BUTTON1_MASK);
  // Freeing the source ends the drag without an OnEndDrag, and the motion that follows reaches no
  // drag handler, so the log stays at its first line.
  Carrier->Free();
  EXPECT_FALSE(kx::TControl::Dragging());
  kx_test::SendMotion(*Left, 11, 20, GDK_BUTTON1_MASK);
  EXPECT_EQ(Log, std::vector<std::string>{"left over carrier 10,20 enter"});
}

// Answers hints for its left half only.
class THinted : public kx::TCustomControl {
protected:
  // Returning false means no hint at this point. With a width of 80 the border is at 40, so x = 10
  // gets the text and x = 60 does not.
  bool HintAt(kx::TPoint P, std::u16string& Text, kx::TRect& Rect) override {
    if (P.X >= Width() / 2) return false;
    Text = u"Zoom \u2013 in";
    Rect = kx::TRect{0, 0, Width() / 2, Height()};
    return true;
  }
  void ShowingChanged() override { Changes.push_back(Showing()); }

public:
  std::vector<bool> Changes;
};

TEST_F(DragTest, HintsComeFromTheControlAndShowingChangesAreReported) {
  auto* hinted = kx::Create<THinted>(Form.get());
  hinted->SetBounds(0, 0, 80, 40);
  hinted->SetShowHint(true);
  EXPECT_TRUE(gtk_widget_get_has_tooltip(hinted->Handle()));
  hinted->SetParent(Form.get());
  ASSERT_TRUE(PumpUntil([&] { return hinted->Showing(); }));
  // The tooltip is made by hand and the GTK signal emitted directly, so no real pointer has to
  // rest on the control.
  GtkTooltip* tip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
  gboolean shown = FALSE;
  g_signal_emit_by_name(hinted->Handle(), "query-tooltip", 10, 10, FALSE, tip, &shown);
  EXPECT_TRUE(shown);
  // Set to TRUE first, so that the FALSE below must come from the signal and is not left over.
  shown = TRUE;
  g_signal_emit_by_name(hinted->Handle(), "query-tooltip", 60, 10, FALSE, tip, &shown);
  EXPECT_FALSE(shown);
  g_object_unref(tip);
  hinted->Hide();
  Flush();
  // One entry for showing and one for hiding: a change is reported once, with the new state
  // already in place.
  EXPECT_EQ(hinted->Changes, (std::vector<bool>{true, false}));
}

}  // namespace
