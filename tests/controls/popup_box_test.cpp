// The popup box: a click opens the platform menu with its items; choosing one sets ItemIndex,
// shows it as the caption and reports once.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "kx_controls_fixture.h"
#include "kx_display_lock.h"
#include "kx_text.h"

namespace kx::test {
namespace {

class PopupBoxTest : public GtkControlsTest {
protected:
  TkxPopupBox* MakeBox() {
    auto* box = Place<TkxPopupBox>(10, 10, 100, 21);
    text = Part<TkxText>(box, "text");
    text->SetHitTest(false);
    box->BindStyleParts();
    box->SetText(u"choose");
    for (const char16_t* s : {u"Windows Icon", u"Mac OS X Icon", u"PNG"}) box->Items()->Add(s);
    box->OnChange = [this](TObject*) { ++changes; };
    return box;
  }
  TkxText* text = nullptr;
  int changes = 0;
};

TEST_F(PopupBoxTest, ClickShowsTheItemsAndChoosingOneSetsTheCaption) {
  kx_test::DisplayLock pointer("pointer");  // the open menu needs the display's pointer grab
  auto* box = MakeBox();
  box->SetItemIndex(1);
  changes = 0;
  scene->ScreenOffset = {100, 200};
  TPopupMenu* menu = box->Menu();
  // Another program on the display may hold a grab for a moment; the menu then stays shut and
  // a second click opens it, as it would for a user.
  ASSERT_TRUE(kx_test::PumpUntil([&] {
    if (!menu->IsOpen()) scene->Click(20, 20);
    return menu->IsOpen();
  }));
  ASSERT_EQ(menu->Count(), 3);
  EXPECT_TRUE(GTK_IS_MENU(menu->Handle()));
  EXPECT_EQ(menu->Items(0)->Caption(), "Windows Icon");
  EXPECT_FALSE(menu->Items(0)->Checked());
  EXPECT_TRUE(menu->Items(1)->Checked()) << "the current choice is checked";
  EXPECT_EQ(menu->PopupComponent.Get(), box);

  gtk_menu_item_activate(GTK_MENU_ITEM(menu->Items(2)->Handle()));
  kx_test::Flush();
  menu->Close();
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(box->Text(), u"PNG");
  EXPECT_EQ(text->Text(), u"PNG");
  EXPECT_EQ(changes, 1);

  // Choosing the current item again reports nothing.
  box->SetItemIndex(2);
  EXPECT_EQ(changes, 1);
}

TEST_F(PopupBoxTest, IndexesAndData) {
  auto* box = MakeBox();
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), u"choose") << "no choice shows the box's own text";
  EXPECT_THROW(box->SetItemIndex(3), EListError);
  EXPECT_EQ(box->ItemIndex(), -1) << "a bad index is not stored";
  EXPECT_EQ(changes, 0);
  box->SetData(TValue(std::u16string(u"PNG")));
  EXPECT_EQ(box->ItemIndex(), 2);
  box->SetData(TValue(std::u16string(u"GIF")));
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), u"PNG") << "no choice leaves the caption";
  EXPECT_EQ(box->GetData(), TValue(std::u16string(u"PNG")));
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kx::test
