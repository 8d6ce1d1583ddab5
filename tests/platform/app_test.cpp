// The application loop's exception handling and deferred frees, timers, popup menus and the
// clipboard.
#include <gtest/gtest.h>

#include "kx_display_lock.h"
#include "kx_clipboard.h"
#include "kx_exceptions.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_menus.h"
#include "kx_timer.h"

namespace {

using kx_test::Flush;
using kx_test::PumpUntil;

class AppTest : public kx_test::GtkTest {};

// The count is taken from inside the handler, which disables its own timer on the third tick. A
// second timer then measures out time in which further ticks would show.
TEST_F(AppTest, TimerTicksUntilDisabled) {
  kx::TOwnedPtr<kx::TTimer> timer = kx::CreateUnique<kx::TTimer>();
  kx::TOwnedPtr<kx::TTimer> witness = kx::CreateUnique<kx::TTimer>();
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1000u);
  int ticks = 0, witnessTicks = 0;
  timer->SetInterval(5);
  timer->SetOnTimer([&](kx::TObject* Sender) {
    EXPECT_EQ(Sender, timer.get());
    if (++ticks == 3) timer->SetEnabled(false);
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks == 3; }));
  // Five ticks of the witness at the same interval give the disabled timer ample time to tick by
  // mistake. A count checked at once would prove nothing.
  witness->SetInterval(5);
  witness->SetOnTimer([&](kx::TObject*) { ++witnessTicks; });
  ASSERT_TRUE(PumpUntil([&] { return witnessTicks >= 5; }));
  EXPECT_EQ(ticks, 3);
  // Enabled again, it ticks again.
  timer->SetEnabled(true);
  // The handler disables the timer at exactly 3, a value the count has already passed, so this
  // time the timer keeps running.
  ASSERT_TRUE(PumpUntil([&] { return ticks == 4; }));
}

TEST_F(AppTest, ATimerFreedInItsOwnHandlerStops) {
  // With no owner, nothing but the handler frees this timer. The weak reference is how the test
  // learns that it has gone, since the raw pointer dangles from then on.
  kx::TTimer* timer = kx::Create<kx::TTimer>(nullptr);
  kx::TWeakRef<kx::TTimer> alive(timer);
  int ticks = 0;
  timer->SetInterval(5);
  timer->SetOnTimer([&](kx::TObject*) {
    ++ticks;
    // Free is the last statement because the timer holds this closure, and the captures should not
    // be touched once the timer is gone.
    alive->Free();
  });
  ASSERT_TRUE(PumpUntil([&] { return !alive; }));
  kx::TOwnedPtr<kx::TTimer> witness = kx::CreateUnique<kx::TTimer>();
  int witnessTicks = 0;
  witness->SetInterval(5);
  witness->SetOnTimer([&](kx::TObject*) { ++witnessTicks; });
  ASSERT_TRUE(PumpUntil([&] { return witnessTicks >= 3; }));
  EXPECT_EQ(ticks, 1);
}

TEST_F(AppTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  kx::TOwnedPtr<kx::TTimer> timer = kx::CreateUnique<kx::TTimer>();
  int ticks = 0;
  timer->SetInterval(5);
  timer->SetOnTimer([&](kx::TObject*) {
    // Ticks 1 and 2 throw, 3 and 4 return normally. Reaching 4 therefore shows that neither
    // exception stopped the timer or the loop, and the two messages match the two throws.
    if (++ticks <= 2) throw kx::EFOpenError("Cannot open file \"x.sxsp\"");
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 4; }));
  ASSERT_EQ(Dialogs.Messages(), (std::vector<std::u16string>{u"Cannot open file \"x.sxsp\"",
                                                             u"Cannot open file \"x.sxsp\""}));
  EXPECT_EQ(Dialogs.Requests[0].Type, kx::TMsgDlgType::mtError);
  EXPECT_EQ(Dialogs.Requests[0].Caption, u"Vellumark");
  EXPECT_EQ(Dialogs.Requests[0].Buttons, kx::TMsgDlgButtons{kx::TMsgDlgBtn::mbOK});
}

// A control whose handlers throw, from each kind of entry GTK makes.
class TThrowing : public kx::TCustomControl {
public:
  // Counted before the throw, so the press that fails is included.
  int Downs = 0;
  bool ThrowInPaint = false;

protected:
  void Paint(cairo_t*, const kx::TRect&) override {
    if (ThrowInPaint) {
      // Cleared before throwing, so that the next paint succeeds. A flag left set would make the
      // control fail at each repaint, and the test also waits on this flag to know that a paint
      // has happened.
      ThrowInPaint = false;
      throw std::runtime_error("paint failed");
    }
  }
  void MouseDown(kx::TMouseButton, kx::TShiftState, int, int) override {
    if (++Downs == 1) throw kx::EInvalidOperation("press failed");
  }
  // An int is not a std::exception and carries no text, which is why the test expects the general
  // "Unknown exception" for it.
  void KeyDown(std::uint16_t&, kx::TShiftState) override { throw 42; }
};

// The three messages are compared in order, so the steps must stay in the sequence paint, press,
// key.
TEST_F(AppTest, ExceptionsFromPaintPointerAndKeysReachTheHandler) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->SetBounds(0, 0, 100, 100);
  auto* c = kx::Create<TThrowing>(form.get());
  c->SetParent(form.get());
  c->ThrowInPaint = true;
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return !c->ThrowInPaint; }));
  // The first press throws and the second does not. A count of 2 shows that the control still
  // receives input after a failure.
  kx_test::SendButton(GDK_BUTTON_PRESS, *c, 1, 1, 1);
  kx_test::SendButton(GDK_BUTTON_PRESS, *c, 1, 1, 1);
  EXPECT_EQ(c->Downs, 2);
  // The key event is sent to the form, so it is the focus that brings it to this control.
  c->SetFocus();
  kx_test::SendKey(GDK_KEY_PRESS, *form, GDK_a);
  EXPECT_EQ(Dialogs.Messages(), (std::vector<std::u16string>{u"paint failed", u"press failed",
                                                             u"Unknown exception"}));
}

// While OnException is set, errors go to it and no box is shown. If the hook itself throws, its
// own error goes to the box: "handler failed" appears there, and "bad again" appears in neither
// list.
TEST_F(AppTest, OnExceptionReplacesTheMessageBox) {
  std::vector<std::string> seen;
  kx::Application().OnException = [&](const std::exception_ptr& E) { seen.push_back(kx::ExceptionMessage(E)); };
  kx::CallGuarded([] { throw kx::EConvertError("bad"); });
  // Running out of memory is said in words, not by the exception's type name.
  kx::CallGuarded([] { throw std::bad_alloc(); });
  kx::Application().OnException = [&](const std::exception_ptr&) { throw std::runtime_error("handler failed"); };
  kx::CallGuarded([] { throw kx::EConvertError("bad again"); });
  // The application object outlives this test, so a hook left behind would swallow the errors of
  // later tests.
  kx::Application().OnException = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"bad", "Not enough memory to complete the operation."}));
  EXPECT_EQ(Dialogs.Messages(), std::vector<std::u16string>{u"handler failed"});
}

// Frees its form from its own press handler.
class TCloser : public kx::TCustomControl {
public:
  bool AliveAfterRelease = false;

protected:
  void MouseDown(kx::TMouseButton, kx::TShiftState, int, int) override {
    kx::TCustomForm* form = ParentForm();
    // The next line still uses the form and this control, which works because Release puts the
    // freeing off. Free at this point would destroy both in the middle of their own handler.
    form->Release();
    AliveAfterRelease = Parent() == form && Handle() != nullptr;
  }
};

TEST_F(AppTest, AFormReleasedFromItsOwnHandlerIsFreedFromTheIdleLoop) {
  kx::TForm* form = kx::Create<kx::TForm>(nullptr);
  kx::TWeakRef<kx::TForm> alive(form);
  auto* closer = kx::Create<TCloser>(form);
  kx::TWeakRef<TCloser> closerAlive(closer);
  closer->SetParent(form);
  form->Show();
  Flush();
  kx_test::PutEvent(kx_test::ButtonEvent(GDK_BUTTON_PRESS, kx_test::WindowOf(*closer), 1, 1, 1, 0));
  ASSERT_TRUE(PumpUntil([&] { return !alive; }));
  // The form owns the control, so the control goes with it.
  EXPECT_FALSE(closerAlive);
  // Releasing twice, or releasing what is already freed, frees nothing twice.
  kx::TForm* twice = kx::Create<kx::TForm>(nullptr);
  kx::TWeakRef<kx::TForm> twiceAlive(twice);
  twice->Release();
  twice->Release();
  Flush();
  EXPECT_FALSE(twiceAlive);
  kx::TForm* early = kx::Create<kx::TForm>(nullptr);
  early->Release();
  // The form is freed while its release is still pending. The Flush that follows has to drop that
  // pending release without touching the dead form.
  early->Free();
  Flush();
}

TEST_F(AppTest, PopupMenuItemsCarryCheckEnabledAndClick) {
  kx::TOwnedPtr<kx::TPopupMenu> menu = kx::CreateUnique<kx::TPopupMenu>();
  std::vector<int> clicked;
  // Clicks are recorded by position in the menu, so "Mac OS X Icon" gives 0 and "Windows Icon"
  // gives 1.
  auto onClick = [&](kx::TObject* Sender) { clicked.push_back(static_cast<kx::TMenuItem*>(Sender)->MenuIndex()); };
  kx::TMenuItem* a = menu->Add("Mac OS X Icon", onClick);
  kx::TMenuItem* b = menu->Add("Windows Icon", onClick);
  // A caption of "-" makes a separator. It takes up a position like other items, which is why the
  // count is 4.
  kx::TMenuItem* sep = menu->Add("-");
  kx::TMenuItem* c = menu->Add("PNG Image", onClick);
  b->SetChecked(true);
  c->SetEnabled(false);
  EXPECT_EQ(menu->Count(), 4);
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(sep->Handle()));
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(a->Handle())), "Mac OS X Icon");
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(b->Handle())));
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(a->Handle())));
  EXPECT_FALSE(gtk_widget_get_sensitive(c->Handle()));
  EXPECT_TRUE(clicked.empty());  // setting the mark is no click

  // GTK flips a check item's mark by itself on activation. The checks below expect that flip to be
  // undone and the handler to run once per activation.
  gtk_menu_item_activate(GTK_MENU_ITEM(a->Handle()));
  gtk_menu_item_activate(GTK_MENU_ITEM(b->Handle()));
  EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
  // Activation leaves the marks as the program set them.
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(a->Handle())));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(b->Handle())));

  // A handler that rebuilds the menu it was clicked in, and one that throws.
  a->OnClick = [&](kx::TObject*) {
    // This removes the item whose handler is running, and the next line still reads a capture of
    // that handler. The closure must therefore last until it returns. From here on a, b, sep and c
    // must not be used.
    menu->Clear();
    menu->Add("fresh");
  };
  gtk_menu_item_activate(GTK_MENU_ITEM(a->Handle()));
  ASSERT_EQ(menu->Count(), 1);
  EXPECT_EQ(menu->Items(0)->Caption(), "fresh");
  // The handler is reached through a GTK signal, and an exception must not unwind through GTK's C
  // frames. It has to be caught on the way and end up in the message box.
  menu->Items(0)->OnClick = [](kx::TObject*) { throw kx::EListError("list index error"); };
  gtk_menu_item_activate(GTK_MENU_ITEM(menu->Items(0)->Handle()));
  EXPECT_EQ(Dialogs.Messages(), std::vector<std::u16string>{u"list index error"});
}

TEST_F(AppTest, SubmenusAutomaticChecksAndRadioGroups) {
  kx::TOwnedPtr<kx::TPopupMenu> menu = kx::CreateUnique<kx::TPopupMenu>();
  kx::TMenuItem* grid = menu->Add("Grid");
  std::vector<std::string> clicks;
  auto onClick = [&](kx::TObject* Sender) {
    auto* item = static_cast<kx::TMenuItem*>(Sender);
    // The mark is read inside the handler, so the log shows whether the automatic check was
    // applied before the click was reported: "1+" means item 1 was already checked.
    clicks.push_back(std::to_string(item->Tag) + (item->Checked() ? "+" : "-"));
  };
  kx::TMenuItem* show = grid->Add("Show snap grid", onClick);
  show->Tag = 1;
  show->AutoCheck = true;
  kx::TMenuItem* radios[3];
  const char* names[] = {"Snap to grid", "Snap to lines", "Snap disabled"};
  for (int i = 0; i < 3; ++i) {
    radios[i] = grid->Add(names[i], onClick);
    radios[i]->Tag = i + 2;
    radios[i]->AutoCheck = true;
    radios[i]->SetRadioItem(true);
  }
  // Starting with the middle item checked shows that activating another one clears it. Like any
  // mark set by the program, it adds nothing to the click log.
  radios[1]->SetChecked(true);
  ASSERT_EQ(grid->Count(), 4);
  // Adding items to an item gives it a submenu, and the new items' widgets sit directly in that
  // submenu.
  EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(grid->Handle())), gtk_widget_get_parent(show->Handle()));
  EXPECT_TRUE(gtk_check_menu_item_get_draw_as_radio(GTK_CHECK_MENU_ITEM(radios[0]->Handle())));

  // Two activations turn the check item on and off, giving "1+" and "1-". The radio items then
  // give "2+", "2+" and "4+", and the mark ends on the last one alone.
  gtk_menu_item_activate(GTK_MENU_ITEM(show->Handle()));
  gtk_menu_item_activate(GTK_MENU_ITEM(show->Handle()));
  gtk_menu_item_activate(GTK_MENU_ITEM(radios[0]->Handle()));
  gtk_menu_item_activate(GTK_MENU_ITEM(radios[0]->Handle()));  // a radio item stays checked
  gtk_menu_item_activate(GTK_MENU_ITEM(radios[2]->Handle()));
  EXPECT_EQ(clicks, (std::vector<std::string>{"1+", "1-", "2+", "2+", "4+"}));
  EXPECT_EQ((std::vector<bool>{radios[0]->Checked(), radios[1]->Checked(), radios[2]->Checked()}),
            (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(radios[2]->Handle())));
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(radios[1]->Handle())));
  grid->Clear();
  EXPECT_EQ(grid->Count(), 0);
}

TEST_F(AppTest, PopupMenuOpensAtTheScreenPoint) {
  kx::TOwnedPtr<kx::TPopupMenu> menu = kx::CreateUnique<kx::TPopupMenu>();
  menu->Add("One");
  menu->Add("Two");
  kx_test::DisplayLock pointer("pointer");  // the open menu needs the display's pointer grab
  ASSERT_TRUE(PumpUntil([&] {
    // Opening can fail while something else holds the pointer, so it is tried again on each round
    // until the menu reports that it is open.
    if (!menu->IsOpen()) menu->Popup(210, 160);
    return menu->IsOpen();
  }));
  GtkWidget* top = gtk_widget_get_toplevel(menu->Handle());
  // The window is placed by the display server, so its position may lag behind the open state. It
  // is polled instead of being read once.
  ASSERT_TRUE(PumpUntil([&] {
    gint x = -1, y = -1;
    gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
    return x == 210 && y == 160;
  }));
  menu->Close();
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(AppTest, ClipboardTextRoundTripsAsUtf16) {
  kx_test::DisplayLock clipboard("clipboard");
  // The text covers the encoding lengths: the euro sign takes three bytes in UTF-8, and U+1F600
  // takes four there but a surrogate pair in UTF-16. Cutting or converting unit by unit would
  // break the pair.
  const std::u16string text = u"Gr\u00fc\u00dfe \u20ac \U0001F600 line\nnext";
  // A program outside the test run may take the clipboard between the two steps; try again then.
  ASSERT_TRUE(PumpUntil([&] {
    // Setting and reading stand in the same condition, so a retry puts the text there again before
    // it looks.
    kx::SetClipboardText(text);
    return kx::ClipboardHasText() && kx::GetClipboardText() == text;
  }));
}

}  // namespace
