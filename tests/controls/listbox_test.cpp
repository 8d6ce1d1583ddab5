// List boxes: arrangement of items in rows and columns, the scroll bar part, keys, selection
// scrolled into view, removal and Clear; the horizontal list of picture items.
#include <gtest/gtest.h>

#include <vector>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

class ListBoxTest : public ControlsTest {
protected:
  // A list box with hand-made style parts: a scroll bar and a selection.
  template <typename T = TkxListBox> T* MakeList(float W, float H) {
    T* lb = Place<T>(0, 0, W, H);
    // The parts sit in a style root, as an inserted style holds them.
    auto* root = Make<TkxVisualObject>(lb);
    root->SetHitTest(false);
    sb = Part<TkxScrollBar>(root, "vscrollbar");
    sel = Part<TkxListBoxSelection>(root, "selection");
    lb->BindStyleParts();
    lb->OnChange = [this](TObject* Sender) { changes.push_back(dynamic_cast<TkxListBoxItem*>(Sender)); };
    return lb;
  }
  std::vector<TkxListBoxItem*> AddItems(TkxListBox* Lb, int N, float W = 19, float H = 19) {
    std::vector<TkxListBoxItem*> items;
    for (int i = 0; i < N; ++i) {
      auto* it = Make<TkxListBoxItem>();
      it->SetWidth(W);
      it->SetHeight(H);
      it->SetParent(Lb);
      items.push_back(it);
    }
    return items;
  }
  TkxScrollBar* sb = nullptr;
  TkxListBoxSelection* sel = nullptr;
  std::vector<TkxListBoxItem*> changes;
};

TEST_F(ListBoxTest, EmptyList) {
  auto* lb = MakeList(100, 100);
  EXPECT_EQ(lb->Count(), 0);
  EXPECT_EQ(lb->Selected(), nullptr);
  EXPECT_FALSE(sel->Visible());
  EXPECT_EQ(sel->Height(), 1);
  std::uint16_t seen = 0;
  lb->OnKeyDown = [&](std::uint16_t& K, char16_t&, TShiftState) { seen = K; };
  scene->SetFocused(lb);
  scene->KeyDown(VK_DOWN);
  EXPECT_EQ(seen, VK_DOWN);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ListBoxTest, ItemsGoIntoTheContentAndAreArrangedInRows) {
  auto* lb = MakeList(200, 100);
  lb->SetColumns(3);
  auto items = AddItems(lb, 3);
  items[1]->SetHeight(25);
  lb->ArrangeChildren();
  for (auto* it : items) EXPECT_EQ(it->Parent(), lb->Content());
  EXPECT_EQ(lb->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->Index, i);
    EXPECT_EQ(items[i]->Height(), 25) << "one outer height per row";
    EXPECT_FLOAT_EQ(items[i]->Position()->X(), float(i) * 200 / 3);
    EXPECT_FLOAT_EQ(items[i]->Width(), 200.0f / 3);
  }
  auto more = AddItems(lb, 1);
  EXPECT_EQ(more[0]->Position()->Y(), 25) << "the next row starts below the tallest item";
  EXPECT_FALSE(sb->Visible());
}

TEST_F(ListBoxTest, ItemWidthDecidesTheColumns) {
  auto* lb = MakeList(200, 100);
  AddItems(lb, 30);
  lb->SetItemWidth(60);
  lb->ArrangeChildren();
  EXPECT_TRUE(sb->Visible());
  EXPECT_EQ(lb->Columns(), 3) << "Trunc((200 - 16) / 60)";
}

TEST_F(ListBoxTest, ScrollBarShowsOnlyWhenItemsExceedTheHeight) {
  auto* lb = MakeList(100, 95);
  auto items = AddItems(lb, 5);
  EXPECT_FALSE(sb->Visible()) << "5 x 19 = 95 is not above 95";
  AddItems(lb, 1);
  EXPECT_TRUE(sb->Visible());
  EXPECT_EQ(sb->Max(), 114);
  EXPECT_EQ(sb->ViewportSize(), 95);
  EXPECT_EQ(sb->Width(), 16);
  EXPECT_FLOAT_EQ(sb->Position()->X(), 84);
  EXPECT_FLOAT_EQ(items[0]->Width(), 84) << "items leave the scroll bar free";
}

TEST_F(ListBoxTest, SelectingScrollsTheItemIntoView) {
  auto* lb = MakeList(100, 95);
  auto items = AddItems(lb, 10);
  scene->SetFocused(lb);
  lb->SetItemIndex(7);
  EXPECT_FLOAT_EQ(sb->Value(), 8 * 19 - 95) << "its bottom meets the content's bottom";
  EXPECT_FLOAT_EQ(items[7]->Position()->Y() + 19, 95);
  EXPECT_TRUE(sel->Visible());
  EXPECT_FLOAT_EQ(sel->Position()->Y(), items[7]->Position()->Y());
  lb->SetItemIndex(1);
  EXPECT_FLOAT_EQ(sb->Value(), 19) << "its top meets 0";
  EXPECT_EQ(changes.back(), items[1]);

  bool handled = false;
  lb->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_FLOAT_EQ(sb->Value(), 19 + 24);
}

struct KeyCase {
  int count, columns, start;
  std::uint16_t key;
  int expected;
  int events;
};

class ListKeys : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveTheSelectionOnce) {
  const KeyCase& k = GetParam();
  auto* lb = MakeList(300, 300);
  lb->SetColumns(k.columns);
  AddItems(lb, k.count);
  lb->SetItemIndex(k.start);
  changes.clear();
  scene->SetFocused(lb);
  std::uint16_t seen = 1;
  lb->OnKeyDown = [&](std::uint16_t& K, char16_t&, TShiftState) { seen = K; };
  scene->KeyDown(k.key);
  EXPECT_EQ(lb->ItemIndex(), k.expected);
  EXPECT_EQ(int(changes.size()), k.events);
  EXPECT_EQ(seen, k.key) << "the vertical list hands the key on before it moves";
}

INSTANTIATE_TEST_SUITE_P(Table, ListKeys,
                         ::testing::Values(KeyCase{7, 3, 6, VK_DOWN, 6, 0}, KeyCase{7, 3, 5, VK_DOWN, 6, 1},
                                           KeyCase{7, 3, 1, VK_UP, 0, 1}, KeyCase{7, 3, 4, VK_UP, 1, 1},
                                           KeyCase{7, 3, 2, VK_END, 4, 1}, KeyCase{2, 3, 0, VK_END, 1, 1},
                                           KeyCase{7, 3, 5, VK_HOME, 0, 1}, KeyCase{7, 1, 0, VK_LEFT, 0, 0},
                                           KeyCase{7, 1, 6, VK_RIGHT, 6, 0}, KeyCase{7, 1, 3, VK_RIGHT, 4, 1}));

TEST_F(ListBoxTest, FreeingTheSelectedLastItemSelectsTheNewLast) {
  auto* lb = MakeList(100, 100);
  auto items = AddItems(lb, 3);
  lb->SetItemIndex(2);
  changes.clear();
  items[2]->Free();
  EXPECT_EQ(lb->Count(), 2);
  EXPECT_EQ(lb->ItemIndex(), 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], items[1]);
}

TEST_F(ListBoxTest, ClearReportsOnceAfterTheUpdate) {
  auto* lb = MakeList(100, 100);
  AddItems(lb, 5);
  lb->SetItemIndex(3);
  changes.clear();
  lb->Clear();
  EXPECT_EQ(lb->Count(), 0);
  EXPECT_EQ(lb->ItemIndex(), -1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], nullptr);
  EXPECT_FALSE(sel->Visible());
}

TEST_F(ListBoxTest, MouseSelectsAndDragsTheSelection) {
  auto* lb = MakeList(100, 100);
  auto items = AddItems(lb, 4);
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 25);
  EXPECT_EQ(lb->ItemIndex(), 1);
  scene->MouseMove({TShiftStateFlag::ssLeft}, 10, 62);
  EXPECT_EQ(lb->ItemIndex(), 3);
  scene->MouseUp(TMouseButton::mbLeft, {}, 10, 62);
  scene->MouseMove({}, 10, 5);
  EXPECT_EQ(lb->ItemIndex(), 3);
  EXPECT_EQ(changes, (std::vector<TkxListBoxItem*>{items[1], items[3]}));
}

TEST_F(ListBoxTest, ScrollBarSizeIsAtLeastOne) {
  auto* lb = MakeList(100, 100);
  lb->SetScrollBarSize(0.5f);
  EXPECT_EQ(lb->ScrollBarSize(), 1);
  EXPECT_EQ(sb->Width(), 1);
}

// The icon maker's style list: picture items of 64 x 64 left to right in one row.
TEST_F(ListBoxTest, HorizontalListOfPictureItems) {
  auto* lb = MakeList<TkxHorzListBox>(200, 90);
  EXPECT_EQ(lb->Resource(), "listboxstyle");
  EXPECT_EQ(sb->Orientation(), TkxOrientation::kxHorizontal);
  lb->SetItemHeight(70);
  auto items = AddItems(lb, 6, 64, 64);
  EXPECT_EQ(lb->Columns(), 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items[i]->Index, i);
    EXPECT_FLOAT_EQ(items[i]->Position()->X(), float(i) * 64);
    EXPECT_FLOAT_EQ(items[i]->Height(), 70);
  }
  EXPECT_TRUE(sb->Visible());
  EXPECT_EQ(sb->Max(), 6 * 64);
  EXPECT_EQ(sb->ViewportSize(), 200);
  EXPECT_FLOAT_EQ(sb->Position()->Y(), 90 - 16);

  // Selected before the list has the focus: the highlight shows.
  lb->SetItemIndex(4);
  EXPECT_TRUE(sel->Visible());
  EXPECT_FLOAT_EQ(sb->Value(), 5 * 64 - 200);
  EXPECT_FLOAT_EQ(sel->Position()->X(), items[4]->Position()->X());

  scene->SetFocused(lb);
  std::uint16_t seen = 1;
  lb->OnKeyDown = [&](std::uint16_t& K, char16_t&, TShiftState) { seen = K; };
  scene->KeyDown(VK_RIGHT);
  EXPECT_EQ(lb->ItemIndex(), 5);
  EXPECT_EQ(seen, 0) << "the handler sees the key consumed";
  EXPECT_FLOAT_EQ(items[5]->Position()->X() + 64, 200);
  scene->KeyDown(VK_HOME);
  EXPECT_EQ(lb->ItemIndex(), 0);
  EXPECT_FLOAT_EQ(sb->Value(), 0);
  scene->KeyDown(VK_DOWN);
  EXPECT_EQ(lb->ItemIndex(), 1);
  scene->KeyDown('A', u'a');
  EXPECT_EQ(seen, 'A');

  bool handled = false;
  lb->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_FLOAT_EQ(sb->Value(), 24);
}

}  // namespace
}  // namespace kx::test
