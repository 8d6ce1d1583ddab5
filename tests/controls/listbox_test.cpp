// List boxes: arrangement of items in rows and columns, the scroll bar part, keys, selection
// scrolled into view, removal and Clear; the horizontal list of picture items.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Builds list boxes whose scroll bar and selection are hand-made parts, so a test can read the
// geometry the list gives them without the default style. A test first calls MakeList, which also
// starts recording OnChange, then AddItems, and then drives the list directly or through the
// scene's mouse and keys. The parameterized suites below derive from this fixture and run one test
// body over a table of keys or of line layouts. Expected positions include the scroll offset, so
// an item's Position moves as the list scrolls.
class ListBoxTest : public ControlsTest {
protected:
  // A list box with hand-made style parts: a scroll bar and a selection.
  template <typename T = TkxListBox> T* MakeList(float W, float H) {
    T* lb = Place<T>(0, 0, W, H);
    // The parts sit in a style root, as an inserted style holds them.
    auto* root = Make<TkxVisualObject>(lb);
    // Without this the style root, a child that lies over the list, could take the mouse meant for
    // the items.
    root->SetHitTest(false);
    sb = Part<TkxScrollBar>(root, "vscrollbar");
    sel = Part<TkxListBoxSelection>(root, "selection");
    // The parts are found by ResourceName, so both must exist before this call; parts added later
    // would not be bound by it.
    lb->BindStyleParts();
    // A null Sender is recorded as a null entry, which is how a change to no selection shows up in
    // the record.
    lb->OnChange = [this](TObject* Sender) { changes.push_back(dynamic_cast<TkxListBoxItem*>(Sender)); };
    return lb;
  }
  // Adds N items of equal size and returns them in index order. Outside an update each SetParent
  // arranges the list, so tests may read positions right away. The size is set before the parent
  // so that this arrangement already sees it. With the default height of 19, item i of a
  // single-column list starts at i * 19.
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
  // The parts of the list made last: a second MakeList replaces both pointers, and they dangle
  // once that list is freed.
  TkxScrollBar* sb = nullptr;
  TkxListBoxSelection* sel = nullptr;
  // One entry per OnChange call, in order. Selecting an item during set-up is recorded too, so
  // tests clear this before the step they measure.
  std::vector<TkxListBoxItem*> changes;
};

TEST_F(ListBoxTest, EmptyList) {
  auto* lb = MakeList(100, 100);
  EXPECT_EQ(lb->Count(), 0);
  EXPECT_EQ(lb->Selected(), nullptr);
  EXPECT_FALSE(sel->Visible());
  EXPECT_EQ(sel->Height(), 1);
  // Starts at 0 so that VK_DOWN below proves the handler ran, even though an empty list has
  // nothing to move to.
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
  // Only the middle item grows; the row takes the height of its tallest item, so the two items of
  // 19 are stretched to 25 as well.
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
  // Item 3 wraps to column 0 of the second row. The rows then need 25 + 19 = 44 of the 100
  // available, so the scroll bar stays hidden.
  auto more = AddItems(lb, 1);
  EXPECT_EQ(more[0]->Position()->Y(), 25) << "the next row starts below the tallest item";
  EXPECT_FALSE(sb->Visible());
}

TEST_F(ListBoxTest, ItemWidthDecidesTheColumns) {
  auto* lb = MakeList(200, 100);
  // Enough items to need the scroll bar even in three columns: 10 rows of 19 make 190, above the
  // height of 100.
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
  // The sixth item brings the total to 6 * 19 = 114, which becomes Max. The bar of 16 then sits at
  // 100 - 16 = 84, and the items added earlier are narrowed to that width.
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
  // Item 7 ends at 8 * 19 = 152, so the list scrolls by the least that shows it whole: 152 - 95 =
  // 57. Its top then stands at 133 - 57 = 76.
  lb->SetItemIndex(7);
  EXPECT_FLOAT_EQ(sb->Value(), 8 * 19 - 95) << "its bottom meets the content's bottom";
  EXPECT_FLOAT_EQ(items[7]->Position()->Y() + 19, 95);
  EXPECT_TRUE(sel->Visible());
  EXPECT_FLOAT_EQ(sel->Position()->Y(), items[7]->Position()->Y());
  // Item 1 starts at 19, above the current offset of 57, so this time the top edge decides and the
  // offset drops to 19.
  lb->SetItemIndex(1);
  EXPECT_FLOAT_EQ(sb->Value(), 19) << "its top meets 0";
  EXPECT_EQ(changes.back(), items[1]);

  bool handled = false;
  // A wheel step of -120 scrolls down by 24, not by a whole item of 19.
  lb->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_FLOAT_EQ(sb->Value(), 19 + 24);
}

// One key press: a list of count items in the given columns with start selected, the index
// expected afterwards, and how many OnChange calls the press may cause. Zero events marks a key
// that has nowhere to go.
struct KeyCase {
  int count, columns, start;
  std::uint16_t key;
  int expected;
  int events;
  // The horizontal list exchanges the axes: Left and Right step by a column, Up and Down by
  // one item, and the keys it uses reach OnKeyDown as 0.
  bool horizontal = false;
};

class ListKeys : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveTheSelectionOnce) {
  const KeyCase& k = GetParam();
  TkxListBox* lb = k.horizontal ? MakeList<TkxHorzListBox>(300, 300) : MakeList(300, 300);
  lb->SetColumns(k.columns);
  AddItems(lb, k.count);
  lb->SetItemIndex(k.start);
  // Drops the event that selecting the start item caused, so that only the key press is counted.
  changes.clear();
  scene->SetFocused(lb);
  // Starts at 1, a value no case expects, so a handler that never ran cannot pass for a key
  // consumed to 0.
  std::uint16_t seen = 1;
  lb->OnKeyDown = [&](std::uint16_t& K, char16_t&, TShiftState) { seen = K; };
  scene->KeyDown(k.key);
  EXPECT_EQ(lb->ItemIndex(), k.expected);
  EXPECT_EQ(int(changes.size()), k.events);
  if (k.horizontal)
    EXPECT_EQ(seen, 0) << "the horizontal list consumes the key before it hands it on";
  else
    EXPECT_EQ(seen, k.key) << "the vertical list hands the key on before it moves";
}

// Steps past an end are clamped: Down from 5 in three columns aims at 8 and lands on 6, Up from 1
// aims at -2 and lands on 0. End with 7 items in 3 columns is expected at 7 - 3 = 4, not at the
// last item; with 2 items, fewer than the columns, it is expected at 1.
INSTANTIATE_TEST_SUITE_P(Table, ListKeys,
                         ::testing::Values(KeyCase{7, 3, 6, VK_DOWN, 6, 0}, KeyCase{7, 3, 5, VK_DOWN, 6, 1},
                                           KeyCase{7, 3, 1, VK_UP, 0, 1}, KeyCase{7, 3, 4, VK_UP, 1, 1},
                                           KeyCase{7, 3, 2, VK_END, 4, 1}, KeyCase{2, 3, 0, VK_END, 1, 1},
                                           KeyCase{7, 3, 5, VK_HOME, 0, 1}, KeyCase{7, 1, 0, VK_LEFT, 0, 0},
                                           KeyCase{7, 1, 6, VK_RIGHT, 6, 0}, KeyCase{7, 1, 3, VK_RIGHT, 4, 1}));

// The same clamping with the axes exchanged: Left from 4 goes back a column of three to 1, Right
// from 5 stops at 6, while Up and Down move by one. Home and End land where they do in the
// vertical list.
INSTANTIATE_TEST_SUITE_P(
    Horizontal, ListKeys,
    ::testing::Values(KeyCase{7, 3, 4, VK_LEFT, 1, 1, true}, KeyCase{7, 3, 1, VK_LEFT, 0, 1, true},
                      KeyCase{7, 3, 4, VK_UP, 3, 1, true}, KeyCase{7, 3, 0, VK_UP, 0, 0, true},
                      KeyCase{7, 3, 5, VK_RIGHT, 6, 1, true}, KeyCase{7, 3, 6, VK_RIGHT, 6, 0, true},
                      KeyCase{7, 3, 2, VK_DOWN, 3, 1, true}, KeyCase{7, 3, 2, VK_END, 4, 1, true},
                      KeyCase{2, 3, 0, VK_END, 1, 1, true}, KeyCase{7, 3, 5, VK_HOME, 0, 1, true}));

// Lines of items in both lists: rows of the vertical list, columns of the horizontal one, each as
// thick as its thickest item with Padding, cells of ItemWidth (ItemHeight) or of an equal share,
// and the scroll bar across the lines.
struct ItemSpec {
  float width, height;
  TkxRect padding;
};
struct Bounds {
  float x, y, width, height;
};
struct LinesCase {
  // Becomes part of the test name through the lambda at the instantiation, so gtest needs it
  // unique and made of letters, digits and underscores.
  const char* name;
  bool horizontal;
  float width, height;
  TkxRect ownPadding;
  // The count asked for. A fixed item size along the line overrides it: with width 200 and
  // itemWidth 60 a request for 1 ends as 3 in columnsAfter. In the horizontal list it counts the
  // items down one column.
  int columns;
  // 0 leaves a size unset: the items then share the line equally, or the line is as thick as its
  // thickest item.
  float itemWidth, itemHeight;
  std::vector<ItemSpec> items;
  int columnsAfter;
  std::vector<Bounds> bounds;
  float scrollMax;  // 0: the scroll bar is hidden
  // Compared only when scrollMax is above 0; cases without a scroll bar leave it empty.
  Bounds scrollBar;
};

class ListLines : public ListBoxTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(ListLines, SizeAndPlaceTheItems) {
  const LinesCase& c = GetParam();
  TkxListBox* lb = c.horizontal ? MakeList<TkxHorzListBox>(c.width, c.height) : MakeList(c.width, c.height);
  lb->Padding()->SetRect(c.ownPadding);
  lb->SetColumns(c.columns);
  lb->SetItemWidth(c.itemWidth);
  lb->SetItemHeight(c.itemHeight);
  std::vector<TkxListBoxItem*> items;
  for (const ItemSpec& s : c.items) {
    auto* it = Make<TkxListBoxItem>();
    it->SetWidth(s.width);
    it->SetHeight(s.height);
    it->Padding()->SetRect(s.padding);
    it->SetParent(lb);
    items.push_back(it);
  }
  lb->ArrangeChildren();
  EXPECT_EQ(lb->Columns(), c.columnsAfter);
  // Must stop the test on a mismatch, since the loop indexes bounds by item.
  ASSERT_EQ(items.size(), c.bounds.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i]->Index, int(i));
    EXPECT_FLOAT_EQ(items[i]->Position()->X(), c.bounds[i].x);
    EXPECT_FLOAT_EQ(items[i]->Position()->Y(), c.bounds[i].y);
    EXPECT_FLOAT_EQ(items[i]->Width(), c.bounds[i].width);
    EXPECT_FLOAT_EQ(items[i]->Height(), c.bounds[i].height);
  }
  EXPECT_EQ(sb->Visible(), c.scrollMax > 0);
  if (c.scrollMax > 0) {
    EXPECT_EQ(sb->Orientation(), c.horizontal ? TkxOrientation::kxHorizontal : TkxOrientation::kxVertical);
    EXPECT_FLOAT_EQ(sb->Max(), c.scrollMax);
    EXPECT_FLOAT_EQ(sb->Position()->X(), c.scrollBar.x);
    EXPECT_FLOAT_EQ(sb->Position()->Y(), c.scrollBar.y);
    EXPECT_FLOAT_EQ(sb->Width(), c.scrollBar.width);
    EXPECT_FLOAT_EQ(sb->Height(), c.scrollBar.height);
  }
}

const TkxRect kNoPadding{};

// In rows_with_padding the second item needs 3 + 19 + 2 = 24, so the first is stretched to 24 and
// the next row starts there. In columns_with_padding the second column is 50 thick, and the left
// padding of 5 puts its lower item at 35 with width 45. List padding counts only across the
// horizontal list: 90 - 10 = 80 holds two items of 30, where 90 would hold three. In scrolled_rows
// three rows of 20 exceed 50, so two items share 100 - 16 = 84 and get 42 each.
INSTANTIATE_TEST_SUITE_P(
    Table, ListLines,
    ::testing::Values(
        LinesCase{"rows_with_padding", false, 200, 100, kNoPadding, 2, 0, 0,
                  {{19, 19, kNoPadding}, {19, 19, RectOf(0, 3, 0, 2)}, {19, 19, RectOf(4, 0, 0, 0)}}, 2,
                  {{0, 0, 100, 24}, {100, 3, 100, 19}, {4, 24, 100, 19}}, 0, {}},
        LinesCase{"rows_of_fixed_items", false, 200, 100, kNoPadding, 1, 60, 30,
                  {{19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}},
                  3, {{0, 0, 60, 30}, {60, 0, 60, 30}, {120, 0, 60, 30}, {0, 30, 60, 30}}, 0, {}},
        LinesCase{"rows_ignore_the_list_padding", false, 200, 100, RectOf(10, 0, 10, 0), 1, 50, 0,
                  {{19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}},
                  4, {{0, 0, 50, 19}, {50, 0, 50, 19}, {100, 0, 50, 19}, {150, 0, 50, 19}}, 0, {}},
        LinesCase{"rows_of_fixed_height", false, 200, 100, kNoPadding, 2, 0, 30,
                  {{19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}}, 2,
                  {{0, 0, 100, 30}, {100, 0, 100, 30}, {0, 30, 100, 30}}, 0, {}},
        LinesCase{"scrolled_rows", false, 100, 50, kNoPadding, 2, 0, 0,
                  {{19, 20, kNoPadding}, {19, 20, kNoPadding}, {19, 20, kNoPadding}, {19, 20, kNoPadding},
                   {19, 20, kNoPadding}},
                  2, {{0, 0, 42, 20}, {42, 0, 42, 20}, {0, 20, 42, 20}, {42, 20, 42, 20}, {0, 40, 42, 20}}, 60,
                  {84, 0, 16, 50}},
        LinesCase{"columns_with_padding", true, 200, 90, kNoPadding, 1, 0, 40,
                  {{30, 30, kNoPadding}, {30, 30, kNoPadding}, {50, 30, kNoPadding}, {30, 30, RectOf(5, 0, 0, 0)},
                   {30, 30, kNoPadding}},
                  2, {{0, 0, 30, 40}, {0, 40, 30, 40}, {30, 0, 50, 40}, {35, 40, 45, 40}, {80, 0, 30, 40}}, 0, {}},
        LinesCase{"columns_leave_out_the_list_padding", true, 200, 90, RectOf(0, 5, 0, 5), 1, 0, 30,
                  {{30, 30, kNoPadding}, {30, 30, kNoPadding}, {30, 30, kNoPadding}}, 2,
                  {{0, 0, 30, 30}, {0, 30, 30, 30}, {30, 0, 30, 30}}, 0, {}},
        LinesCase{"columns_of_fixed_width", true, 200, 90, kNoPadding, 3, 50, 0,
                  {{19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}, {19, 19, kNoPadding}}, 3,
                  {{0, 0, 50, 30}, {0, 30, 50, 30}, {0, 60, 50, 30}, {50, 0, 50, 30}}, 0, {}},
        LinesCase{"scrolled_columns", true, 100, 90, kNoPadding, 1, 0, 37,
                  {{30, 30, kNoPadding}, {30, 30, kNoPadding}, {30, 30, kNoPadding}, {30, 30, kNoPadding},
                   {30, 30, kNoPadding}, {30, 30, kNoPadding}, {30, 30, kNoPadding}, {30, 30, kNoPadding}},
                  2,
                  {{0, 0, 30, 37}, {0, 37, 30, 37}, {30, 0, 30, 37}, {30, 37, 30, 37}, {60, 0, 30, 37},
                   {60, 37, 30, 37}, {90, 0, 30, 37}, {90, 37, 30, 37}},
                  120, {0, 74, 100, 16}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// An index past the last item: the horizontal list with a scroll bar lowers it to the last item
// without an event; the vertical list keeps it.
TEST_F(ListBoxTest, IndexPastTheEndAfterArrangement) {
  for (bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal);
    changes.clear();
    TkxListBox* lb = horizontal ? MakeList<TkxHorzListBox>(100, 50) : MakeList(100, 50);
    AddItems(lb, 8, 30, 30);
    // The horizontal list lowers the index only when it has a scroll bar, so the case depends on
    // this: 8 * 30 = 240 exceeds both the width of 100 and the height of 50.
    ASSERT_TRUE(sb->Visible());
    lb->SetItemIndex(20);
    changes.clear();
    lb->ArrangeChildren();
    EXPECT_EQ(lb->ItemIndex(), horizontal ? 7 : 20);
    EXPECT_TRUE(changes.empty());
    lb->Free();
  }
}

TEST_F(ListBoxTest, FreeingTheSelectedLastItemSelectsTheNewLast) {
  auto* lb = MakeList(100, 100);
  auto items = AddItems(lb, 3);
  lb->SetItemIndex(2);
  changes.clear();
  // From here items[2] dangles; only the two remaining entries may be used.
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
  // The single event carries no item, as nothing is selected any more.
  EXPECT_EQ(changes[0], nullptr);
  EXPECT_FALSE(sel->Visible());
}

// An item whose freeing fails once it has left the list.
class TThrowingItem : public TkxListBoxItem {
protected:
  // The inherited step runs first, so the exception leaves an item that is already out of the list
  // but not yet deleted.
  void BeforeDestruction() override {
    TkxListBoxItem::BeforeDestruction();
    throw std::runtime_error("refused");
  }
};

TEST_F(ListBoxTest, ClearThatThrowsLeavesTheListArranging) {
  auto* lb = MakeList(100, 100);
  AddItems(lb, 2);
  // Added last, behind two plain items. Those two are still in the list after the failed Clear,
  // which is why the new item below gets index 2 and Y 2 * 19 = 38.
  auto* refusing = Make<TThrowingItem>();
  refusing->SetParent(lb);
  EXPECT_THROW(lb->Clear(), std::runtime_error);
  delete refusing;  // its Free stopped before the delete
  // Out of the update, a new item is arranged at once: numbered and placed under the others.
  auto added = AddItems(lb, 1);
  EXPECT_EQ(lb->ItemByIndex(2), added[0]);
  EXPECT_EQ(added[0]->Position()->Y(), 38);
}

TEST_F(ListBoxTest, MouseSelectsAndDragsTheSelection) {
  auto* lb = MakeList(100, 100);
  auto items = AddItems(lb, 4);
  // Y 25 falls in item 1, which spans 19 to 38; Y 62 below falls in item 3, which spans 57 to 76.
  // The drag jumps there in one move, so item 2 is never reported.
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 25);
  EXPECT_EQ(lb->ItemIndex(), 1);
  scene->MouseMove({TShiftStateFlag::ssLeft}, 10, 62);
  EXPECT_EQ(lb->ItemIndex(), 3);
  scene->MouseUp(TMouseButton::mbLeft, {}, 10, 62);
  // With the button released, moving over item 0 must leave the selection alone.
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
  // One item of 70 fits into the height of 90, with or without the bar of 16, so the list keeps a
  // single row and the items of 64 are stretched to 70.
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
  // Item 5 ends at 6 * 64 = 384, so the offset becomes 384 - 200 = 184 and its right edge meets
  // the list's right edge at 200.
  scene->KeyDown(VK_RIGHT);
  EXPECT_EQ(lb->ItemIndex(), 5);
  EXPECT_EQ(seen, 0) << "the handler sees the key consumed";
  EXPECT_FLOAT_EQ(items[5]->Position()->X() + 64, 200);
  scene->KeyDown(VK_HOME);
  EXPECT_EQ(lb->ItemIndex(), 0);
  EXPECT_FLOAT_EQ(sb->Value(), 0);
  scene->KeyDown(VK_DOWN);
  EXPECT_EQ(lb->ItemIndex(), 1);
  // A key the list does not use reaches the handler unchanged, in contrast to the arrows, which
  // arrive as 0.
  scene->KeyDown('A', u'a');
  EXPECT_EQ(seen, 'A');

  bool handled = false;
  // Item 1 was already in view at offset 0, so the wheel starts from 0 and moves the row sideways
  // by 24.
  lb->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_FLOAT_EQ(sb->Value(), 24);
}

}  // namespace
}  // namespace kx::test
