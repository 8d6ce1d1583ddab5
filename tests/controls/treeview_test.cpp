// The tree view: item heights and indents, expanding and collapsing, the scroll bar, selecting
// (also inside a collapsed branch, which opens and scrolls into view), the highlight, items
// under a point, the update bracket and the wheel.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Builds small trees and checks the geometry, selection and scrolling that come out of them. A
// test calls MakeView first, which sets the shared view and counts its change reports, and then
// adds items under the view or under other items. Apart from the styled test the numbers follow
// from a few sizes: rows of 19, an indent of 12 for each level and a scroll bar 18 wide. Item
// positions are relative to the parent's content, so tests go through scene coordinates to compare
// items on different levels.
class TreeViewTest : public ControlsTest {
protected:
  TkxTreeView* MakeView(float W = 200, float H = 100) {
    view = Place<TkxTreeView>(10, 10, W, H);
    view->OnChange = [this](TObject*) { ++changes; };
    return view;
  }
  // Parent may be the view or another item. New items start expanded, so a tree is fully open
  // until a test collapses something.
  TkxTreeViewItem* Item(TkxObject* Parent, const std::u16string& Text) {
    auto* item = Make<TkxTreeViewItem>();
    item->SetText(Text);
    item->SetParent(Parent);
    return item;
  }
  // Scene coordinates of a point inside an item's header.
  TkxPoint HeaderPoint(TkxTreeViewItem* I) { return I->LocalToAbsolute(PointOf(30, 5)); }
  TkxTreeView* view = nullptr;
  int changes = 0;
};

TEST_F(TreeViewTest, EmptyView) {
  MakeView();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->ItemAt(0), nullptr);
  EXPECT_FALSE(view->ScrollBar()->Visible());
  EXPECT_EQ(view->ScrollBar()->Value(), 0);
  EXPECT_FALSE(view->Highlight()->Visible());
  EXPECT_EQ(view->Highlight()->Height(), 1);
  EXPECT_EQ(view->ItemByPoint(50, 50), nullptr);
  EXPECT_EQ(view->Highlight()->Parent(), view->Content()) << "the highlight lives in the content";
}

TEST_F(TreeViewTest, HeightsAndIndents) {
  MakeView();
  auto* a = Item(view, u"a");
  auto* b = Item(view, u"b");
  auto* b1 = Item(b, u"b1");
  auto* b2 = Item(b, u"b2");
  EXPECT_EQ(view->Count(), 2);
  EXPECT_EQ(view->ItemAt(1), b);
  EXPECT_EQ(b1->Parent(), b->Content()) << "sub-items go into the item's content";
  EXPECT_EQ(b1->ParentItem(), b);
  EXPECT_EQ(b1->TreeView(), view);

  for (TkxTreeViewItem* leaf : {a, b1, b2}) {
    EXPECT_EQ(leaf->Height(), 19);
    // This padding keeps room for the item's own header above its sub-items.
    EXPECT_EQ(leaf->Content()->Padding()->Top(), 19);
    EXPECT_EQ(leaf->Button()->Height(), 19);
    EXPECT_FALSE(leaf->Button()->Visible()) << "a leaf has no expander button";
  }
  EXPECT_TRUE(b->Button()->Visible());
  // Two sub-items of 19 make the 38 below the top of the content.
  EXPECT_EQ(b->Height(), b->Content()->Position()->Y() + 38);
  EXPECT_EQ(b1->Position()->X(), 12) << "sub-items are indented by 12";
  EXPECT_EQ(b2->Position()->Y(), 19);
  EXPECT_EQ(b1->Width(), b->Width() - 12);
  // Top-level items stack in the content, which the view's margins inset.
  EXPECT_EQ(a->Position()->Y(), 0);
  EXPECT_EQ(b->Position()->Y(), 19);
  EXPECT_EQ(a->Width(), 200);

  // A new height applies to items that already exist, and those below move at once.
  view->SetItemHeight(25);
  EXPECT_EQ(a->Height(), 25);
  EXPECT_EQ(b->Position()->Y(), 25);
}

TEST_F(TreeViewTest, ExpandAndCollapse) {
  MakeView();
  auto* a = Item(view, u"a");
  Item(a, u"a1");
  Item(a, u"a2");
  auto* b = Item(view, u"b");
  // Taken before collapsing, so the test can check that expanding restores exactly this height.
  const float expanded = a->Height();
  a->SetIsExpanded(false);
  EXPECT_EQ(a->Height(), 19);
  EXPECT_EQ(b->Position()->Y(), 19) << "the items below move up";
  a->SetIsExpanded(true);
  EXPECT_EQ(a->Height(), expanded);
  EXPECT_EQ(b->Position()->Y(), expanded);
}

TEST_F(TreeViewTest, ScrollBarOnlyWhenTheItemsExceedTheContent) {
  // With no style the content is the whole view: 5 items of 19 fill a view 95 high exactly.
  MakeView(200, 95);
  for (int i = 0; i < 5; ++i) Item(view, u"x");
  EXPECT_FALSE(view->ScrollBar()->Visible()) << "equal heights need no bar";
  // Six rows need 6 * 19 = 114, more than the 95 there are.
  Item(view, u"y");
  ASSERT_TRUE(view->ScrollBar()->Visible());
  EXPECT_EQ(view->ScrollBar()->Max(), 114);
  EXPECT_EQ(view->ScrollBar()->ViewportSize(), 95);
  EXPECT_EQ(view->ItemAt(0)->Width(), 200 - 18) << "items do not run under the bar";

  bool handled = false;
  // A negative delta scrolls down. The value can't pass 114 - 95 = 19, which is one row, so the
  // second item lands at 0.
  view->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(view->ScrollBar()->Value(), 19) << "the value is clamped to the range";
  EXPECT_EQ(view->ItemAt(1)->Position()->Y(), 0);
  view->Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_FALSE(view->ScrollBar()->Visible());
  EXPECT_EQ(view->ScrollBar()->Value(), 0);
  // Reset, since the wheel event above left it true.
  handled = false;
  view->MouseWheel({}, -120, handled);
  EXPECT_FALSE(handled) << "without a bar the wheel goes on to the parents";
}

TEST_F(TreeViewTest, SelectingInACollapsedBranchOpensAndScrollsIt) {
  MakeView(200, 60);
  for (int i = 0; i < 3; ++i) Item(view, u"top");
  auto* branch = Item(view, u"branch");
  auto* mid = Item(branch, u"mid");
  auto* deep = Item(mid, u"deep");
  // Both ancestors are closed, so selecting the item has to open more than its direct parent.
  mid->SetIsExpanded(false);
  branch->SetIsExpanded(false);
  EXPECT_FALSE(view->ScrollBar()->Visible() && view->ScrollBar()->Value() > 0);
  view->SetSelected(deep);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(branch->IsExpanded());
  EXPECT_TRUE(mid->IsExpanded());
  // The item's own position is relative to the content of mid, so it is converted through the
  // scene to compare it with the view.
  const float top = view->Content()->AbsoluteToLocal(deep->LocalToAbsolute(PointOf(0, 0))).Y;
  EXPECT_GE(top, 0);
  EXPECT_LE(top + deep->Height(), view->Content()->Height()) << "the item is scrolled into view";
  // Opened, the tree is 6 * 19 = 114 high with the item in its last row, so a view of 60 has to
  // scroll.
  EXPECT_GT(view->ScrollBar()->Value(), 0);
  view->SetSelected(deep);
  EXPECT_EQ(changes, 1) << "selecting the selected item fires nothing";
  view->SetSelected(view->ItemAt(0));
  EXPECT_EQ(view->ScrollBar()->Value(), 0) << "an item above the view scrolls it back";
}

TEST_F(TreeViewTest, ItemByPointFindsTheDeepestItem) {
  MakeView();
  auto* a = Item(view, u"a");
  auto* a1 = Item(a, u"a1");
  auto* a11 = Item(a1, u"a11");
  auto* b = Item(view, u"b");
  // ItemByPoint takes view coordinates. They are worked out anew on each call, so they follow
  // items that have moved.
  auto local = [&](TkxTreeViewItem* I) { return view->AbsoluteToLocal(HeaderPoint(I)); };
  EXPECT_EQ(view->ItemByPoint(local(a).X, local(a).Y), a);
  EXPECT_EQ(view->ItemByPoint(local(a11).X, local(a11).Y), a11);
  EXPECT_EQ(view->ItemByPoint(local(b).X, local(b).Y), b);
  a->SetIsExpanded(false);
  // Collapsing moves b up to the place where a1 was, so a search that still saw hidden items could
  // find the wrong one here.
  const TkxPoint below = local(b);
  EXPECT_EQ(view->ItemByPoint(below.X, below.Y), b) << "hidden sub-items are never found";
  EXPECT_EQ(view->ItemByPoint(50, 90), nullptr);
}

TEST_F(TreeViewTest, MouseSelectsAndTheHighlightFollowsTheFocus) {
  MakeView();
  auto* a = Item(view, u"a");
  auto* b = Item(view, u"b");
  auto* b1 = Item(b, u"b1");
  TkxPoint p = HeaderPoint(b1);
  scene->Click(p.X, p.Y);
  EXPECT_EQ(view->Selected(), b1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(view->IsFocused());
  TkxTreeViewSelection* h = view->Highlight();
  EXPECT_TRUE(h->Visible());
  EXPECT_EQ(h->Position()->X(), 12);
  // The highlight lies in the view's content but b1 in the content of b, so the expected place is
  // the difference of two scene positions.
  EXPECT_EQ(h->Position()->Y(), b1->LocalToAbsolute(PointOf(0, 0)).Y - view->Content()->LocalToAbsolute(PointOf(0, 0)).Y);
  EXPECT_EQ(h->Width(), b1->Width());
  EXPECT_EQ(h->Height(), 19);

  p = HeaderPoint(a);
  // The header point is 5 below the top of a; 30 more makes 35, inside b's row from 19 to 38. The
  // drag therefore starts on b and ends on a.
  scene->MouseDown(TMouseButton::mbLeft, {}, p.X, p.Y + 30);
  scene->MouseMove({TShiftStateFlag::ssLeft}, p.X, p.Y);
  scene->MouseUp(TMouseButton::mbLeft, {}, p.X, p.Y);
  EXPECT_EQ(view->Selected(), a) << "dragging with the button held selects";

  scene->SetFocused(nullptr);
  EXPECT_FALSE(h->Visible()) << "hidden without the focus";
  view->SetHideSelectionUnfocused(false);
  view->ArrangeChildren();
  EXPECT_TRUE(h->Visible());

  changes = 0;
  // Three rows end at 10 + 57 = 67 in the scene, and the view reaches to 110, so this point is in
  // the view but on no item.
  scene->Click(100, 100);
  EXPECT_EQ(view->Selected(), nullptr) << "a press on empty space selects none";
  EXPECT_EQ(changes, 1);
  view->SetSelected(b1);
  // The view must drop its pointer when the item goes, or Selected would return a destroyed
  // object.
  b1->Free();
  EXPECT_EQ(view->Selected(), nullptr) << "a freed item is no longer selected";
}

TEST_F(TreeViewTest, UpdateBracketAndCollapseAll) {
  MakeView();
  auto* a = Item(view, u"a");
  auto* a1 = Item(a, u"a1");
  Item(a1, u"a11");
  // Begun twice but ended once below: the calls don't nest, so code inside an outer bracket must
  // not count on its own EndUpdate being harmless.
  view->BeginUpdate();
  view->BeginUpdate();
  auto* b = Item(view, u"b");
  EXPECT_EQ(b->Position()->Y(), 0) << "nothing is arranged while updating";
  view->EndUpdate();
  EXPECT_FALSE(view->Updating()) << "one EndUpdate ends the bracket";
  EXPECT_EQ(b->Position()->Y(), a->Height());
  view->CollapseAll();
  EXPECT_FALSE(a->IsExpanded());
  EXPECT_TRUE(a1->IsExpanded()) << "nested items keep their state";
  EXPECT_EQ(b->Position()->Y(), 19);
}

// An item that refuses to collapse.
class TStuckOpenItem : public TkxTreeViewItem {
public:
  // Only collapsing throws; expanding goes to the base class.
  void SetIsExpanded(bool Value) override {
    if (!Value) throw std::runtime_error("refused");
    TkxTreeViewItem::SetIsExpanded(Value);
  }
};

TEST_F(TreeViewTest, CollapseAllThatThrowsEndsTheUpdate) {
  MakeView();
  auto* a = Make<TStuckOpenItem>();
  a->SetText(u"a");
  a->SetParent(view);
  Item(a, u"a1");
  EXPECT_THROW(view->CollapseAll(), std::runtime_error);
  EXPECT_FALSE(view->Updating());
  // Added after the exception: were the view still updating, this item would stay at 0.
  auto* b = Item(view, u"b");
  EXPECT_EQ(b->Position()->Y(), a->Height()) << "the view arranges again";
}

TEST_F(TreeViewTest, ScrollBarWidth) {
  MakeView(200, 40);
  // Four rows make 76, more than the height of 40, so the bar shows and takes 10 of the 200.
  for (int i = 0; i < 4; ++i) Item(view, u"x");
  view->SetVScrollBarWidth(10);
  EXPECT_EQ(view->VScrollBarWidth(), 10);
  EXPECT_EQ(view->ItemAt(0)->Width(), 190);
}

TEST_F(TreeViewTest, StyledViewInsetsItsContent) {
  // The fixture is already set up when the test body starts, so it is taken down and set up again
  // with the new flags. The view is made only afterwards, in the new scene.
  WithDefaultStyle = true;
  TearDown();
  WithGtk = true;
  SetUp();
  MakeView();
  auto* a = Item(view, u"a");
  scene->PaintAll();
  EXPECT_EQ(view->Content()->Position()->X(), 2) << "the style's background margins";
  // A margin of 2 on either side leaves 200 - 4 = 196.
  EXPECT_EQ(view->Content()->Width(), 196);
  EXPECT_EQ(a->Width(), 196);
}

}  // namespace
}  // namespace kx::test
