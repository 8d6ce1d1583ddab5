// Forms: layout of children by alignment, window settings, closing and modal show.
#include <gtest/gtest.h>

#include <string>

#include "kx_exceptions.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_timer.h"

namespace {

using kx::TAlign;
using kx::TCloseAction;
using kx::TRect;
using kx_test::Flush;
using kx_test::PumpUntil;

class FormTest : public kx_test::GtkTest {};

// The form is both owner and parent, so callers keep raw pointers and free nothing. Of the size
// given, an aligned child keeps only its thickness: 10 x 20 with alTop becomes 300 x 20 in a form
// 300 wide.
kx::TCustomControl* AddChild(kx::TForm& Form, TAlign Align, int Width, int Height) {
  auto* c = kx::Create<kx::TCustomControl>(&Form);
  c->SetBounds(0, 0, Width, Height);
  c->SetAlign(Align);
  c->SetParent(&Form);
  return c;
}

// GTK reports a position and a size, while TRect holds edges, so 250, 20, 50 x 150 becomes 250,
// 20, 300, 170. GTK assigns allocations from its loop, which is why callers pump before they
// compare.
TRect Allocation(const kx::TControl& C) {
  GtkAllocation a;
  gtk_widget_get_allocation(C.Handle(), &a);
  return TRect{a.x, a.y, a.x + a.width, a.y + a.height};
}

TEST_F(FormTest, LaysOutChildrenByAlignment) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetBounds(0, 0, 300, 200);
  kx::TCustomControl* top = AddChild(*form, TAlign::alTop, 10, 20);
  kx::TCustomControl* bottom = AddChild(*form, TAlign::alBottom, 10, 30);
  kx::TCustomControl* left = AddChild(*form, TAlign::alLeft, 40, 10);
  kx::TCustomControl* right = AddChild(*form, TAlign::alRight, 50, 10);
  kx::TCustomControl* client = AddChild(*form, TAlign::alClient, 1, 1);
  kx::TCustomControl* free = AddChild(*form, TAlign::alNone, 15, 16);
  // AddChild places every child at 0, 0, so the free one is moved here. Its edges, 7 + 15 = 22 and
  // 8 + 16 = 24, stay the same at both form sizes.
  free->SetBounds(7, 8, 15, 16);
  kx::TCustomControl* hidden = AddChild(*form, TAlign::alTop, 10, 25);
  // While hidden it must take no strip, so the first expected rectangles ignore its height of 25.
  hidden->Hide();
  form->Show();

  struct Case {
    kx::TControl* Control;
    TRect At300x200;
    TRect At400x300;
  };
  // Top and bottom span the full width, left and right fill the height between them, and the
  // client takes the rest. At 300 x 200 that leaves 40 to 300 - 50 = 250 across and 20 to 200 - 30
  // = 170 down.
  const Case cases[] = {
      {top, {0, 0, 300, 20}, {0, 0, 400, 20}},
      {bottom, {0, 170, 300, 200}, {0, 270, 400, 300}},
      {left, {0, 20, 40, 170}, {0, 20, 40, 270}},
      {right, {250, 20, 300, 170}, {350, 20, 400, 270}},
      {client, {40, 20, 250, 170}, {40, 20, 350, 270}},
      {free, {7, 8, 22, 24}, {7, 8, 22, 24}},
  };
  // The client's rectangle depends on all four strips, so it is the one to wait for. The index 4
  // is its row in the table and has to follow any reordering.
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*client) == cases[4].At300x200; }));
  for (const Case& c : cases) {
    EXPECT_EQ(c.Control->BoundsRect(), c.At300x200);
    EXPECT_EQ(Allocation(*c.Control), c.At300x200);
  }
  // Left and Top are passed back unchanged, so only the size differs.
  form->SetBounds(form->Left(), form->Top(), 400, 300);
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*client) == cases[4].At400x300; }));
  for (const Case& c : cases) EXPECT_EQ(c.Control->BoundsRect(), c.At400x300);

  // Showing the hidden top control takes its strip below the first one.
  hidden->Show();
  // The second strip runs from 20 to 20 + 25 = 45, which pushes the client's top from 20 to 45.
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*client) == TRect{40, 45, 350, 270}; }));
  EXPECT_EQ(hidden->BoundsRect(), (TRect{0, 20, 400, 45}));
  // A child freed by its owner leaves the layout.
  hidden->Free();
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*client) == TRect{40, 20, 350, 270}; }));
}

// A form of its own whose destroy handler needs the whole form.
class TProbeForm : public kx::TForm {
public:
  // This member belongs to the derived class and is destroyed before the TForm destructor body
  // runs, so a handler can read it only if the event comes earlier.
  std::string Note = "still here";
};

TEST_F(FormTest, OnDestroySeesTheWholeFormOnce) {
  int calls = 0;
  std::string seen;
  TProbeForm* form = kx::Create<TProbeForm>(nullptr);
  form->OnDestroy = [&](kx::TObject* Sender) {
    ++calls;
    // Once destruction has reached TForm, the cast to TProbeForm would give null and leave seen
    // empty. The text therefore proves that the whole object was still there.
    if (auto* probe = dynamic_cast<TProbeForm*>(Sender)) seen = probe->Note;
  };
  form->Free();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, "still here");
}

TEST_F(FormTest, ParentFreedBeforeItsChildLetsItGo) {
  // Created without an owner and declared outside the block, so the form dies first while the
  // child is still placed in it.
  kx::TOwnedPtr<kx::TCustomControl> child = kx::CreateUnique<kx::TCustomControl>();
  {
    kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
    child->SetParent(form.get());
    form->Show();
    Flush();
    EXPECT_EQ(child->Parent(), form.get());
  }
  EXPECT_EQ(child->Parent(), nullptr);
  // GTK destroys the children of a container along with it, so the widget must have been taken out
  // of the form before the form's window went.
  EXPECT_EQ(gtk_widget_get_parent(child->Handle()), nullptr);
  // The child's widget survives and can be placed again.
  kx::TOwnedPtr<kx::TForm> again = kx::CreateUnique<kx::TForm>();
  child->SetParent(again.get());
  again->Show();
  Flush();
  // Children sit in the form's container widget, so that is the GTK parent to compare with.
  EXPECT_EQ(gtk_widget_get_parent(child->Handle()), again->ContainerWidget());
}

TEST_F(FormTest, WindowSettings) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetCaption(u"Gr\u00f6\u00dfe \u20ac");
  // The UTF-16 caption arrives as UTF-8. The literal is split because the letter e is a hex digit
  // and would otherwise be read as part of the escape before it.
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form->Handle())), "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac");

  struct Case {
    kx::TFormBorderStyle Style;
    bool Decorated;
    bool Resizable;
    GdkWindowTypeHint Hint;
  };
  const Case cases[] = {
      {kx::TFormBorderStyle::bsSizeable, true, true, GDK_WINDOW_TYPE_HINT_NORMAL},
      {kx::TFormBorderStyle::bsDialog, true, false, GDK_WINDOW_TYPE_HINT_DIALOG},
      {kx::TFormBorderStyle::bsSingle, true, false, GDK_WINDOW_TYPE_HINT_NORMAL},
      {kx::TFormBorderStyle::bsNone, false, false, GDK_WINDOW_TYPE_HINT_NORMAL},
      {kx::TFormBorderStyle::bsToolWindow, true, false, GDK_WINDOW_TYPE_HINT_UTILITY},
  };
  for (const Case& c : cases) {
    // One form goes through all the styles, so each row also checks that the previous one is
    // undone: bsToolWindow has to bring back the decoration that bsNone removed.
    form->SetBorderStyle(c.Style);
    GtkWindow* w = GTK_WINDOW(form->Handle());
    EXPECT_EQ(bool(gtk_window_get_decorated(w)), c.Decorated) << int(c.Style);
    EXPECT_EQ(bool(gtk_window_get_resizable(w)), c.Resizable) << int(c.Style);
    EXPECT_EQ(gtk_window_get_type_hint(w), c.Hint) << int(c.Style);
  }
  // A window that is not resizable keeps its size all the same.
  form->SetBorderStyle(kx::TFormBorderStyle::bsDialog);
  form->SetBounds(0, 0, 220, 130);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*form).Right == 220; }));
  EXPECT_EQ(Allocation(*form), (TRect{0, 0, 220, 130}));
}

TEST_F(FormTest, ABorderlessPopupShowsAtItsScreenPosition) {
  kx::TOwnedPtr<kx::TForm> popup = kx::CreateUnique<kx::TForm>();
  popup->SetBorderStyle(kx::TFormBorderStyle::bsNone);
  popup->SetFormStyle(kx::TFormStyle::fsStayOnTop);
  popup->SetBounds(123, 77, 80, 40);
  popup->Show();
  // Mapping and placing are waited for separately, so a failure tells a window that never appeared
  // from one that appeared elsewhere.
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(popup->Handle()); }));
  ASSERT_TRUE(PumpUntil([&] { return popup->ClientOrigin() == kx::TPoint{123, 77}; }));
  // Moving it places the window again.
  popup->SetBounds(300, 310, 80, 40);
  EXPECT_TRUE(PumpUntil([&] { return popup->ClientOrigin() == kx::TPoint{300, 310}; }));
}

TEST_F(FormTest, CentresOnTheScreenOrTheMainForm) {
  GdkScreen* screen = gdk_screen_get_default();
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetBounds(0, 0, 300, 200);
  form->SetPosition(kx::TPosition::poScreenCenter);
  form->Show();
  // Nothing is pumped between Show and these checks, so Show itself must work out the position. On
  // a screen of 1024 x 768 it would be (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
  EXPECT_EQ(form->Left(), (gdk_screen_get_width(screen) - 300) / 2);
  EXPECT_EQ(form->Top(), (gdk_screen_get_height(screen) - 200) / 2);
  form->Hide();

  kx::TOwnedPtr<kx::TForm> main = kx::CreateUnique<kx::TForm>();
  main->SetBounds(100, 100, 400, 300);
  main->Show();
  kx::Application().SetMainForm(main.get());
  kx::TOwnedPtr<kx::TForm> dialog = kx::CreateUnique<kx::TForm>();
  dialog->SetBounds(0, 0, 200, 100);
  dialog->SetPosition(kx::TPosition::poMainFormCenter);
  dialog->Show();
  // The main form covers 100 to 500 across and 100 to 400 down, so its centre is 300, 250. A
  // dialog of 200 x 100 around that point starts at 200, 200.
  EXPECT_EQ(dialog->BoundsRect(), (TRect{200, 200, 400, 300}));
  // The application object outlives this test, so it must let go of the main form before that form
  // is destroyed at the end of the scope.
  kx::Application().SetMainForm(nullptr);
}

TEST_F(FormTest, MinimumSizeLimitsTheWindow) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetMinSize(300, 200);
  form->SetBounds(0, 0, 400, 300);
  form->Show();
  // The full size has to be reached first; otherwise the wait for a width other than 400 below
  // could end on an allocation from before the form was laid out.
  ASSERT_TRUE(PumpUntil([&] { return form->Width() == 400 && Allocation(*form).Right == 400; }));
  form->SetBounds(0, 0, 100, 50);
  // Waiting for any change, and not for 300, lets a wrong limit show up as a readable mismatch in
  // the next line.
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*form).Right != 400; }));
  EXPECT_EQ(Allocation(*form), (TRect{0, 0, 300, 200}));
  // The form's own size follows the limited window and does not keep the requested 100 x 50.
  EXPECT_EQ(form->Width(), 300);
  EXPECT_EQ(form->Height(), 200);
}

TEST_F(FormTest, TranslucentFormAsksForAnRgbaColormap) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetTranslucent(true);
  GdkColormap* rgba = gdk_screen_get_rgba_colormap(gtk_widget_get_screen(form->Handle()));
  // A screen without an RGBA colormap returns null, and then only the app-paintable flag can be
  // checked.
  if (rgba) {
    EXPECT_EQ(gtk_widget_get_colormap(form->Handle()), rgba);
  }
  EXPECT_TRUE(gtk_widget_get_app_paintable(form->Handle()));
  form->Show();
  Flush();
  EXPECT_TRUE(form->Translucent());
  form->Hide();
  kx::TOwnedPtr<kx::TForm> plain = kx::CreateUnique<kx::TForm>();
  // The comparison case: an ordinary form does not have the flag, so it came from SetTranslucent.
  EXPECT_FALSE(gtk_widget_get_app_paintable(plain->Handle()));
}

TEST_F(FormTest, CloseRunsTheQueryAndTheCloseAction) {
  struct Case {
    bool CanClose;
    TCloseAction Action;
    bool VisibleAfter;
    bool AliveAfterIdle;
  };
  // The query decides first: when it refuses, OnClose does not run and the action in that row has
  // no effect. Otherwise the action chooses between staying open, hiding and freeing.
  const Case cases[] = {
      {false, TCloseAction::caHide, true, true},
      {true, TCloseAction::caNone, true, true},
      {true, TCloseAction::caHide, false, true},
      {true, TCloseAction::caFree, false, false},
  };
  for (const Case& c : cases) {
    kx::TForm* form = kx::Create<kx::TForm>(nullptr);
    // The caFree row frees the form by itself, so the test holds it by a raw pointer and asks this
    // weak reference whether it still exists.
    kx::TWeakRef<kx::TForm> alive(form);
    int queries = 0, closes = 0;
    form->OnCloseQuery = [&](kx::TObject*, bool& CanClose) {
      ++queries;
      CanClose = c.CanClose;
    };
    form->OnClose = [&](kx::TObject*, TCloseAction& Action) {
      ++closes;
      // The handler is handed caHide as the preset action, so a form whose handler changes nothing
      // is hidden.
      EXPECT_EQ(Action, TCloseAction::caHide);
      Action = c.Action;
    };
    form->Show();
    form->Close();
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(closes, c.CanClose ? 1 : 0);
    EXPECT_EQ(form->Visible(), c.VisibleAfter);
    // A freed form lives until the idle loop runs.
    EXPECT_TRUE(alive);
    Flush();
    EXPECT_EQ(bool(alive), c.AliveAfterIdle);
    // Frees the survivors of the first three rows before the counters and flags captured by their
    // handlers go out of scope.
    if (alive) alive->Free();
  }
}

TEST_F(FormTest, TheWindowManagersCloseGoesThroughClose) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  int closes = 0;
  form->OnClose = [&](kx::TObject* Sender, TCloseAction&) {
    EXPECT_EQ(Sender, form.get());
    ++closes;
  };
  form->Show();
  Flush();
  GdkEvent* e = gdk_event_new(GDK_DELETE);
  // Freeing a GDK event drops a reference on its window, so the event needs one of its own.
  e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(form->Handle())));
  e->any.send_event = TRUE;
  kx_test::PutEvent(e);
  Flush();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form->Visible());
  // Left unhandled, a delete event makes GTK destroy the window. Here the form is only hidden and
  // keeps its window.
  EXPECT_TRUE(GTK_IS_WINDOW(form->Handle()));
}

TEST_F(FormTest, ClosingTheMainFormEndsRun) {
  kx::TOwnedPtr<kx::TForm> main = kx::CreateUnique<kx::TForm>();
  kx::Application().SetMainForm(main.get());
  kx::TOwnedPtr<kx::TTimer> timer = kx::CreateUnique<kx::TTimer>();
  timer->SetInterval(5);
  bool shownWhenClosed = false;
  // The timer can fire only once a loop runs, so the close happens inside Run. The test never
  // calls Show, so a visible form at that moment means that Run showed it.
  timer->SetOnTimer([&](kx::TObject*) {
    shownWhenClosed = main->Visible();
    main->Close();
  });
  kx::Application().Run();
  EXPECT_TRUE(shownWhenClosed);
  EXPECT_FALSE(main->Visible());
  // Run clears the flag before it returns, which leaves the shared application object usable for
  // the next test.
  EXPECT_FALSE(kx::Application().Terminated());
  kx::Application().SetMainForm(nullptr);
}

// ShowModal blocks its caller, so the tests act through Timer, which ticks inside the modal loop.
// Other is a second open window that shows whether the rest of the program is disabled and enabled
// again.
class ModalTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    Other = kx::CreateUnique<kx::TForm>();
    Other->SetBounds(0, 0, 100, 100);
    Other->Show();
    Dialog = kx::Create<kx::TForm>(nullptr);
    Alive = Dialog;
    Timer = kx::CreateUnique<kx::TTimer>();
    Timer->SetInterval(5);
  }
  // The timer goes first because its handler refers to locals of the finished test body. The
  // dialog is freed only if the test has not already done so.
  void TearDown() override {
    Timer.reset();
    if (Alive) Alive->Free();
    kx_test::GtkTest::TearDown();
  }
  kx::TOwnedPtr<kx::TForm> Other;
  // Dangles once a test has freed the form, so Alive has to be asked before it is used.
  kx::TForm* Dialog = nullptr;
  kx::TWeakRef<kx::TForm> Alive;
  kx::TOwnedPtr<kx::TTimer> Timer;
};

TEST_F(ModalTest, ReturnsTheResultSetByAHandlerAndOtherWindowsComeBack) {
  // Each flag starts as the opposite of what is expected, so a value the handler failed to write
  // makes the test fail.
  bool otherSensitive = true, dialogSensitive = false, dialogShown = false;
  Timer->SetOnTimer([&](kx::TObject*) {
    otherSensitive = gtk_widget_is_sensitive(Other->Handle());
    dialogSensitive = gtk_widget_is_sensitive(Dialog->Handle());
    dialogShown = Dialog->Visible() && Dialog->Modal();
    // Setting a result is what ends the loop; ShowModal then returns that value.
    Dialog->SetModalResult(kx::mrOk);
  });
  EXPECT_EQ(Dialog->ShowModal(), kx::mrOk);
  EXPECT_FALSE(otherSensitive);
  EXPECT_TRUE(dialogSensitive);
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(gtk_widget_is_sensitive(Other->Handle()));
  EXPECT_FALSE(Dialog->Visible());
  EXPECT_FALSE(Dialog->Modal());
  EXPECT_FALSE(gdk_display_pointer_is_grabbed(gdk_display_get_default()));
}

TEST_F(ModalTest, ARefusedCloseKeepsTheLoopRunning) {
  int queries = 0, ticks = 0;
  // Refuses the first query and allows the second.
  Dialog->OnCloseQuery = [&](kx::TObject*, bool& CanClose) { CanClose = ++queries > 1; };
  Timer->SetOnTimer([&](kx::TObject*) {
    ++ticks;
    // The first tick sets mrYes, which the query refuses, and the loop goes on. The second sets
    // mrNo, and getting mrNo back shows that the refused result was dropped.
    Dialog->SetModalResult(ticks == 1 ? kx::mrYes : kx::mrNo);
  });
  EXPECT_EQ(Dialog->ShowModal(), kx::mrNo);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(ModalTest, CloseActionNoneKeepsItOpenAndFreeReleasesIt) {
  int closes = 0;
  Dialog->OnClose = [&](kx::TObject*, TCloseAction& Action) {
    // The first close leaves the form open and the loop running; the second ends the loop and
    // schedules the form to be freed.
    Action = ++closes == 1 ? TCloseAction::caNone : TCloseAction::caFree;
  };
  Timer->SetOnTimer([&](kx::TObject*) {
    // The timer keeps ticking during the Flush below, when the form may already be gone.
    if (Alive) Alive->Close();
  });
  // Close sets no result of its own choice here, so the caller gets mrCancel.
  EXPECT_EQ(Dialog->ShowModal(), kx::mrCancel);
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(Alive);
  Flush();
  EXPECT_FALSE(Alive);
}

TEST_F(ModalTest, AFormFreedWhileModalEndsTheLoop) {
  Timer->SetOnTimer([&](kx::TObject*) {
    // ShowModal is still running on the object that is freed here, so it has to notice this and
    // return mrCancel without touching the form again.
    if (Alive) Alive->Free();
  });
  EXPECT_EQ(Dialog->ShowModal(), kx::mrCancel);
  EXPECT_FALSE(Alive);
  EXPECT_TRUE(gtk_widget_is_sensitive(Other->Handle()));
}

TEST_F(ModalTest, TerminatingTheApplicationCancels) {
  Timer->SetOnTimer([&](kx::TObject*) { kx::Application().Terminate(); });
  EXPECT_EQ(Dialog->ShowModal(), kx::mrCancel);
  EXPECT_TRUE(kx::Application().Terminated());
  // What Run does when its loop ends.
  kx::Application().Run();
  // Run met a flag that was already set, returned and cleared it. Without that, the flag would
  // carry over into later tests.
  EXPECT_FALSE(kx::Application().Terminated());
}

// A close handler that throws ends the modal loop with its exception: the form is hidden and no
// longer modal, so it can be shown modally again and freed safely.
TEST_F(ModalTest, AThrowingCloseHandlerEndsTheModalStateToo) {
  // Pass 0 throws from the query and pass 1 from the close handler. Both use the same dialog, so
  // the second pass also relies on the first having left it clean.
  for (int handler = 0; handler < 2; ++handler) {
    if (handler == 0)
      Dialog->OnCloseQuery = [](kx::TObject*, bool&) { throw kx::EInvalidOperation("query failed"); };
    else
      Dialog->OnClose = [](kx::TObject*, TCloseAction&) { throw kx::EInvalidOperation("close failed"); };
    Timer->SetOnTimer([&](kx::TObject*) { Dialog->SetModalResult(kx::mrOk); });
    EXPECT_THROW(Dialog->ShowModal(), kx::EInvalidOperation) << handler;
    EXPECT_FALSE(Dialog->Visible()) << handler;
    EXPECT_FALSE(Dialog->Modal()) << handler;
    EXPECT_TRUE(gtk_widget_is_sensitive(Other->Handle())) << handler;
    // With the throwing handlers removed, the same timer closes the dialog normally, which proves
    // that it can be shown modally again.
    Dialog->OnCloseQuery.Clear();
    Dialog->OnClose.Clear();
    EXPECT_EQ(Dialog->ShowModal(), kx::mrOk) << handler;
  }
  Alive->Free();
}

TEST_F(ModalTest, AVisibleFormCannotBeShownModally) {
  Dialog->Show();
  EXPECT_THROW(Dialog->ShowModal(), kx::EInvalidOperation);
  // The refusal comes without leaving the other windows disabled.
  EXPECT_TRUE(gtk_widget_is_sensitive(Other->Handle()));
}

}  // namespace

namespace {

TEST_F(FormTest, PanelsNestTheLayout) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* panel = kx::Create<kx::TPanel>(form.get());
  panel->SetBounds(0, 0, 120, 10);
  panel->SetAlign(TAlign::alLeft);
  panel->SetParent(form.get());
  kx::TCustomControl* bar = AddChild(*form, TAlign::alBottom, 10, 20);
  // The client child is added before the top one, yet must get only what the top one leaves: the
  // layout goes by alignment and not by the order of adding.
  auto* inner = kx::Create<kx::TCustomControl>(form.get());
  inner->SetAlign(TAlign::alClient);
  inner->SetParent(panel);
  auto* innerTop = kx::Create<kx::TCustomControl>(form.get());
  innerTop->SetBounds(0, 0, 5, 30);
  innerTop->SetAlign(TAlign::alTop);
  innerTop->SetParent(panel);
  form->Show();
  // The bar takes 20 of the form's 200, so the panel is 180 high. Inside it the top child takes
  // 30, and the rest runs from 30 to 180 in the panel's own coordinates.
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*inner) == TRect{0, 30, 120, 180}; }));
  EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 120, 180}));
  EXPECT_EQ(bar->BoundsRect(), (TRect{0, 180, 300, 200}));
  EXPECT_EQ(innerTop->BoundsRect(), (TRect{0, 0, 120, 30}));
  EXPECT_EQ(inner->ParentForm(), form.get());
  // Screen positions go through the panel.
  EXPECT_EQ(inner->ClientToScreen(kx::TPoint{2, 3}),
            (kx::TPoint{form->ClientOrigin().X + 2, form->ClientOrigin().Y + 33}));
  // Resizing the form must reach the nested level: 260 - 20 = 240 is the new bottom of the inner
  // client.
  form->SetBounds(form->Left(), form->Top(), 300, 260);
  ASSERT_TRUE(PumpUntil([&] { return Allocation(*inner) == TRect{0, 30, 120, 240}; }));
}

}  // namespace
