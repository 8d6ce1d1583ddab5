// The tree view. Items are sized bottom-up (each item stacks its sub-items in its content and
// takes their height when expanded), then the view stacks its top-level items in its content,
// shifted by the scroll bar's value. While updating, nothing is arranged.
#include "kx_treeview.h"

#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_iscene.h"
#include "kx_scene_update_lock.h"
#include "kx_text.h"
#include "kx_update_block.h"

namespace kx {

// Lays out and scrolls a tree of items and keeps one of them selected. ArrangeChildren makes the
// full pass: the items size themselves, the scroll bar takes its range from the total, and the
// top-level items are stacked and noted in the content's line record. Scrolling goes through
// ArrangeItems, which reuses a record that still fits and moves just the lines shown before and
// now. A left press or drag finds the item under the pointer and hands it to SetSelected, which
// opens the branches above it, scrolls it into view and fires OnChange.
KX_IMPLEMENT_CLASS(TkxTreeViewItem) {}

KX_IMPLEMENT_CLASS(TkxTreeViewSelection) {}

KX_IMPLEMENT_CLASS(TkxTreeView) {
  b.Property("ItemHeight", &TkxTreeView::ItemHeight, &TkxTreeView::SetItemHeight).Default(19.0f);
  b.Property("HideSelectionUnfocused", &TkxTreeView::HideSelectionUnfocused, &TkxTreeView::SetHideSelectionUnfocused)
      .Default(true);
  b.Property("VScrollBarWidth", &TkxTreeView::VScrollBarWidth, &TkxTreeView::SetVScrollBarWidth);
  b.Property("OnChange", &TkxTreeView::OnChange, &TkxTreeView::OnChange);
}

namespace {

constexpr float kDefaultItemHeight = 19;

// Visits direct children only, so deeper items are reached by recursion through each item's
// content. Children of other types, such as the highlight, are skipped, and a null Parent visits
// nothing.
template <typename F> void ForEachItem(TkxObject* Parent, F&& Fn) {
  if (!Parent) return;
  for (int i = 0; i < Parent->ChildCount(); ++i)
    if (auto* item = dynamic_cast<TkxTreeViewItem*>(Parent->ChildAt(i))) Fn(item);
}

float OuterHeight(TkxVisualObject* V) { return V->Height() + V->Padding()->Top() + V->Padding()->Bottom(); }

}  // namespace

// ---- TkxTreeViewItem

void TkxTreeViewItem::Initialize() {
  inherited::Initialize();
  if (TkxExpanderButton* button = Button()) {
    button->SetBounds(0, 0, 17, 17);
    button->SetResource("treeviewexpanderbuttonstyle");
  }
  if (TkxContent* content = Content()) {
    content->Margins()->SetRect(RectOf(12, 0, 0, 0));
    content->Padding()->SetRect(RectOf(0, 17, 0, 0));
  }
  SetHeight(17);
  SetHitTest(false);
  SetClipChildren(true);
  SetTextAlign(TkxTextAlign::kxTextAlignNear);
}

TkxTreeView* TkxTreeViewItem::TreeView() const {
  for (TkxObject* p = Parent(); p; p = p->Parent())
    if (auto* view = dynamic_cast<TkxTreeView*>(p)) return view;
  return nullptr;
}

TkxTreeViewItem* TkxTreeViewItem::ParentItem() const {
  for (TkxObject* p = Parent(); p; p = p->Parent())
    if (auto* item = dynamic_cast<TkxTreeViewItem*>(p)) return item;
  return nullptr;
}

// X and Y are absolute, and the caller has already found them inside this item. The search goes
// down through open branches; a point on the header or beside the sub-items yields this item.
TkxTreeViewItem* TkxTreeViewItem::ItemByPoint(float X, float Y) {
  // A collapsed item's sub-items are hidden below its header.
  if (!IsExpanded()) return this;
  TkxTreeViewItem* hit = nullptr;
  ForEachItem(Content(), [&](TkxTreeViewItem* sub) {
    if (!hit && sub->ContainsPoint(X, Y)) hit = sub->ItemByPoint(X, Y);
  });
  return hit ? hit : this;
}

void TkxTreeViewItem::DesignerSelected() {
  inherited::DesignerSelected();
  if (TkxTreeView* view = TreeView()) view->SetSelected(this);
}

void TkxTreeViewItem::DesignerInserted() {
  inherited::DesignerInserted();
  TkxTreeViewItem* parent = ParentItem();
  if (parent && !parent->IsExpanded()) parent->DesignerDoubleClicked();
  if (parent) parent->ArrangeChildren();
  if (TkxTreeView* view = TreeView()) view->ArrangeChildren();
}

void TkxTreeViewItem::ArrangeChildren() {
  TkxTreeView* view = TreeView();
  if (view && view->Updating()) return;
  inherited::ArrangeChildren();
  if (arranging_) return;
  TkxFlagGuard guard(arranging_, true);
  const float h = view ? view->ItemHeight() : kDefaultItemHeight;
  if (TkxObject* text = FindStylePart("text"); text && text->AsVisual()) text->AsVisual()->SetHeight(h);
  TkxContent* content = Content();
  if (!content) return;
  // A top-level item of another height moves the items after it.
  struct TDropLinesIfResized {
    TkxTreeViewItem& item;
    TkxTreeView* view;
    float height;
    // Runs on leaving the method, whichever branch set the height. Without a record the view's
    // next placement restacks all top-level items; a resized sub-item matters here once it changes
    // the height of its top-level ancestor.
    ~TDropLinesIfResized() {
      if (view && item.Height() != height && item.Parent() == view->Content()) view->Lines().Drop();
    }
  } dropIfResized{*this, view, Height()};
  content->SetBounds(0, content->Padding()->Top(), Width(), 1000);
  const TkxRect r = content->GetBoundsRect();
  float total = 0;
  // Sub-items are sized first, because their heights give both total and the offsets of the second
  // loop.
  ForEachItem(content, [&](TkxTreeViewItem* sub) {
    sub->ArrangeChildren();
    total += OuterHeight(sub);
  });
  if (Button()) Button()->SetVisible(total > 0);
  float y = 0;
  ForEachItem(content, [&](TkxTreeViewItem* sub) {
    // Indents add up because contents nest: without padding, a sub-item with indent 12 in a
    // content 200 wide starts at 12 and is 188 wide, and its own sub-items get 176.
    const float indent = sub->Content() ? sub->Content()->Margins()->Left() : 0;
    const TkxRect pad = sub->Padding()->GetRect();
    sub->SetBounds(indent + pad.Left, y + pad.Top, WidthOf(r) - pad.Left - pad.Right - indent, sub->Height());
    y += OuterHeight(sub);
  });
  if (!IsExpanded() || total == 0) {
    SetHeight(h);
    TkxRect pad = content->Padding()->GetRect();
    // The header height is kept in the content's top padding, from which the next arrangement
    // takes the content's top.
    pad.Top = h;
    content->Padding()->SetRect(pad);
    if (Button()) Button()->SetBounds(Button()->Position()->X(), Button()->Position()->Y(), h, h);
  } else {
    // Three closed sub-items of 19 below a content top of 19 give 57 + 19 = 76.
    SetHeight(total + content->Position()->Y());
  }
}

void TkxTreeViewItem::SetIsExpanded(bool Value) {
  if (Value == IsExpanded()) return;
  TWeakRef<TkxTreeViewItem> self(this);
  inherited::SetIsExpanded(Value);
  if (!self) return;
  if (TkxTreeView* view = TreeView()) view->ArrangeChildren();
}

// ---- TkxTreeViewSelection

void TkxTreeViewSelection::Initialize() {
  inherited::Initialize();
  SetHitTest(false);
}

void TkxTreeViewSelection::PaintSubtree() {
  if (IsDesignMode()) return;
  inherited::PaintSubtree();
}

// ---- TkxTreeView

void TkxTreeView::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
  AutoCapture = true;
  SetWidth(100);
  SetHeight(100);
  // The bar first, a direct child; then the content, into which the highlight is routed.
  auto* bar = Create<TkxScrollBar>(this);
  bar->SetStored(false);
  bar->SetLocked(true);
  bar->SetOrientation(TkxOrientation::kxVertical);
  bar->SetWidth(18);
  TWeakRef<TkxTreeView> self(this);
  // Scrolling changes no sizes, so the bar asks for ArrangeItems and not for the full
  // ArrangeChildren.
  bar->OnChange = [self](TObject*) {
    if (TkxTreeView* view = self.Get()) view->ArrangeItems();
  };
  TkxControl::AddObject(bar);
  scrollBar_ = bar;

  auto* content = Create<TkxLinedContent>(this);
  content->SetStored(false);
  content->SetLocked(true);
  content->SetClipChildren(true);
  content->SetHitTest(false);
  TkxControl::AddObject(content);
  content_ = content;

  auto* highlight = Create<TkxTreeViewSelection>(this);
  highlight->SetStored(false);
  highlight->SetLocked(true);
  // content_ has to be set by now, or the highlight would not land in the content. The arrangement
  // this call starts finds highlight_ still null, and PlaceHighlight leaves at once.
  AddObject(highlight);
  highlight_ = highlight;
  highlight->SetVisible(false);
  highlight->SetHeight(1);
}

void TkxTreeView::SetItemHeight(float Value) {
  if (itemHeight_ == Value) return;
  itemHeight_ = Value;
  ArrangeChildren();
}

float TkxTreeView::VScrollBarWidth() const { return scrollBar_ ? scrollBar_->Width() : 16; }

void TkxTreeView::SetVScrollBarWidth(float Value) {
  if (!scrollBar_) return;
  scrollBar_->SetWidth(Value);
  if (!IsLoading()) ArrangeChildren();
}

// Counting, lookup and placement rely on the items being children of the content. Each one added
// outside an update arranges the whole tree.
void TkxTreeView::AddObject(TkxObject* Child) {
  if (content_ && (dynamic_cast<TkxTreeViewItem*>(Child) || dynamic_cast<TkxTreeViewSelection*>(Child))) {
    content_->AddObject(Child);
    if (!updating_) ArrangeChildren();
    return;
  }
  inherited::AddObject(Child);
}

void TkxTreeView::Clear() {
  if (!content_) return;
  // Counted down so that an item leaving the list does not shift the indexes still to come; the
  // highlight is no item and stays.
  for (int i = content_->ChildCount() - 1; i >= 0; --i)
    if (auto* item = dynamic_cast<TkxTreeViewItem*>(content_->ChildAt(i))) item->Free();
  // The bar and the highlight follow at once.
  if (!updating_) ArrangeChildren();
}

// updating_ is a flag and no count, so one EndUpdate ends the update however often it was begun.
void TkxTreeView::EndUpdate() {
  updating_ = false;
  ArrangeChildren();
}

// Only the top-level items close; deeper ones keep their state and reappear as they were when a
// branch is opened. The block spares an arrangement per item.
void TkxTreeView::CollapseAll() {
  TkxUpdateBlock update(*this);
  ForEachItem(content_, [](TkxTreeViewItem* item) { item->SetIsExpanded(false); });
}

// Counts top-level items only. A valid record answers without walking the children.
int TkxTreeView::Count() const {
  if (content_ && content_->Lines().Valid()) return content_->Lines().ItemCount();
  int n = 0;
  ForEachItem(content_, [&](TkxTreeViewItem*) { ++n; });
  return n;
}

TkxTreeViewItem* TkxTreeView::ItemAt(int Index) const {
  if (content_ && content_->Lines().Valid()) return static_cast<TkxTreeViewItem*>(content_->Lines().Item(Index));
  TkxTreeViewItem* found = nullptr;
  int i = 0;
  ForEachItem(content_, [&](TkxTreeViewItem* item) {
    if (i++ == Index) found = item;
  });
  return found;
}

// Only the items in view can hold a point inside the view.
TkxTreeViewItem* TkxTreeView::ItemByPoint(float X, float Y) {
  if (!content_) return nullptr;
  const TkxPoint p = LocalToAbsolute(PointOf(X, Y));
  std::vector<TkxVisualObject*> shown;
  // An empty rect at the absolute point narrows the search to the children there; the highlight
  // may be among them, hence the cast below.
  content_->ChildrenMeeting(RectOf(p.X, p.Y, p.X, p.Y), shown);
  for (TkxVisualObject* v : shown)
    if (auto* item = dynamic_cast<TkxTreeViewItem*>(v); item && item->ContainsPoint(p.X, p.Y))
      return item->ItemByPoint(p.X, p.Y);
  return nullptr;
}

TkxRect TkxTreeView::ContentRect() {
  TkxRect r = GetLocalRect();
  TkxObject* background = FindStylePart("background");
  const TkxRect m = background && background->AsVisual() ? background->AsVisual()->Margins()->GetRect()
                                                          : Margins()->GetRect();
  return RectOf(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
}

// The item may sit several contents deep, so its position goes through absolute coordinates. The
// highlight is one row high and does not take the item's height, as an open branch also contains
// its sub-items.
void TkxTreeView::PlaceHighlight() {
  if (!highlight_) return;
  TkxTreeViewItem* item = Selected();
  if (!item || !content_) {
    highlight_->SetVisible(false);
    highlight_->SetHeight(1);
    return;
  }
  const TkxPoint p = content_->AbsoluteToLocal(item->LocalToAbsolute(PointOf(0, 0)));
  highlight_->SetBounds(p.X, p.Y, item->Width(), itemHeight_);
  highlight_->SetVisible(hideSelectionUnfocused_ ? IsFocused() : true);
}

void TkxTreeView::PlaceItems(const TkxRect& R) {
  const float v = scrollBar_ && scrollBar_->Visible() ? scrollBar_->Value() : 0;
  TkxListLines& record = content_->Lines();
  // A bar that appears or vanishes changes the width, so the record no longer fits and all items
  // are placed again.
  if (record.Valid() && record.Cell() == WidthOf(R)) {
    PlaceShownItems(R, v);
    return;
  }
  record.Begin(content_->ChildCount(), 1, WidthOf(R));
  for (int i = 0; i < content_->ChildCount(); ++i) {
    auto* item = dynamic_cast<TkxTreeViewItem*>(content_->ChildAt(i));
    if (!item) {
      // Each child gets a line, a non-item one of height 0, so a line number is also the child
      // index that PlaceShownItems and PlaceItemOf use.
      record.AddOther(i);
      record.AddLine(0);
      continue;
    }
    const TkxRect pad = item->Padding()->GetRect();
    // Without padding, heights 19, 57 and 19 at a scroll of 10 put the items at -10, 9 and 66.
    item->SetBounds(pad.Left, record.Total() + pad.Top - v, WidthOf(R) - pad.Left - pad.Right, item->Height());
    record.AddItem(item, i);
    item->line_ = i;
    record.AddLine(OuterHeight(item));
  }
  record.SetPlaced(record.LinesMeeting(v, v + content_->Height()));
  record.End();
  PlaceHighlight();
}

// Items outside the view stay where their last placement put them, outside the view too, and so
// does the highlight of a selected item among them.
void TkxTreeView::PlaceShownItems(const TkxRect& R, float Scroll) {
  TkxListLines& record = content_->Lines();
  const std::pair<int, int> before = record.Placed();
  const std::pair<int, int> now = record.LinesMeeting(Scroll, Scroll + content_->Height());
  auto placeLine = [&](int Line) {
    if (auto* item = dynamic_cast<TkxTreeViewItem*>(content_->ChildAt(Line))) {
      const TkxRect pad = item->Padding()->GetRect();
      item->SetBounds(pad.Left, record.LineStart(Line) + pad.Top - Scroll, WidthOf(R) - pad.Left - pad.Right,
                      item->Height());
    }
  };
  // Lines shown before are moved too, so that those scrolled out leave the view. Going from 0..5
  // to 3..8, this loop places 0 to 5 and the next one 6 to 8.
  for (int l = before.first; l <= before.second; ++l) placeLine(l);
  for (int l = now.first; l <= now.second; ++l)
    if (l < before.first || l > before.second) placeLine(l);
  record.SetPlaced(now);
  PlaceHighlight();
}

// An item scrolled out keeps an old position, so SetSelected calls this before it measures: the
// top-level ancestor is put where the record and the present scroll want it.
void TkxTreeView::PlaceItemOf(TkxTreeViewItem* Item) {
  if (!content_ || !content_->Lines().Valid()) return;
  TkxObject* top = Item;
  while (top && top->Parent() != content_) top = top->Parent();
  auto* item = dynamic_cast<TkxTreeViewItem*>(top);
  // line_ counts only while the child at that index is this item, as children may have come or
  // gone since.
  if (!item || item->line_ < 0 || content_->ChildAt(item->line_) != item) return;
  const float v = scrollBar_ && scrollBar_->Visible() ? scrollBar_->Value() : 0;
  const TkxRect pad = item->Padding()->GetRect();
  const float width = content_->Lines().Cell();
  item->SetBounds(pad.Left, content_->Lines().LineStart(item->line_) + pad.Top - v, width - pad.Left - pad.Right,
                  item->Height());
}

void TkxTreeView::ArrangeChildren() {
  if (updating_) return;
  inherited::ArrangeChildren();
  if (arranging_ || !content_) return;
  TWeakRef<TkxTreeView> self(this);
  TkxFlagGuard guard(arranging_, true);
  TkxRect r = ContentRect();
  content_->SetBounds(r.Left, r.Top, WidthOf(r), HeightOf(r));
  // The items are about to be sized anew, so the recorded line starts no longer hold and
  // PlaceItems must make its full pass.
  content_->Lines().Drop();
  float total = 0;
  int n = 0;
  ForEachItem(content_, [&](TkxTreeViewItem* item) {
    item->ArrangeChildren();
    total += OuterHeight(item);
    ++n;
  });
  if (scrollBar_) {
    const bool visible = total > HeightOf(r);
    scrollBar_->SetVisible(visible);
    if (visible) {
      // Max goes first because the viewport is clipped to the range: with a range still 0 to 1, a
      // view height of 100 would be cut to 1.
      scrollBar_->SetMax(total);
      scrollBar_->SetViewportSize(HeightOf(r));
      if (n > 0) scrollBar_->SetSmallChange(total / float(n));
      const float w = scrollBar_->Width();
      scrollBar_->SetBounds(r.Right - w, r.Top, w, HeightOf(r));
      r.Right = scrollBar_->Position()->X();
    } else {
      // Going back to 0 can run the bar's OnChange and with it ArrangeItems, so the view is
      // checked before the final placement.
      scrollBar_->SetValue(0);
      if (!self) return;
    }
  }
  PlaceItems(r);
}

void TkxTreeView::ArrangeItems() {
  if (updating_ || !content_) return;
  TkxFlagGuard guard(arranging_, true);
  TkxRect r = ContentRect();
  {
    TkxSceneUpdateLock lock(Scene());
    // The same right edge as in ArrangeChildren, so the width matches the record and the short
    // pass can be used.
    if (scrollBar_ && scrollBar_->Visible()) r.Right = scrollBar_->Position()->X();
    PlaceItems(r);
  }
  RequestRepaint();
}

void TkxTreeView::BindStyleParts() {
  inherited::BindStyleParts();
  ArrangeChildren();
}

void TkxTreeView::SetSelected(TkxTreeViewItem* Item) {
  if (Item == Selected()) return;
  TWeakRef<TkxTreeView> self(this);
  if (TkxTreeViewItem* old = Selected()) old->RequestRepaint();
  selected_ = Item;
  if (Item && content_) {
    // Every collapsed branch above the item opens.
    for (TkxObject* p = Item->Parent(); p && !dynamic_cast<TkxTreeView*>(p); p = p->Parent())
      if (auto* branch = dynamic_cast<TkxTreeViewItem*>(p)) branch->SetIsExpanded(true);
    if (!self) return;
  }
  if (Item && scrollBar_ && content_) {
    PlaceItemOf(Item);
    if (!self) return;
    // Scrolled into view within the content.
    const float top = content_->AbsoluteToLocal(Item->LocalToAbsolute(PointOf(0, 0))).Y;
    if (top < 0) scrollBar_->SetValue(scrollBar_->Value() + top);
    if (!self) return;
    // With top 90, height 19 and a content height of 100 the excess is 9, and scrolling by it
    // brings the item's bottom to the edge.
    const float excess = top + OuterHeight(Item) - content_->Height();
    if (excess > 0) scrollBar_->SetValue(scrollBar_->Value() + excess);
    if (!self) return;
  }
  if (Item && highlight_) {
    highlight_->RequestRepaint();
    PlaceHighlight();
  }
  if (TkxTreeViewItem* item = Selected()) item->RequestRepaint();
  // Fired last, since the handler may free the view; nothing is touched after it.
  OnChange(this);
}

void TkxTreeView::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTreeView> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  SetSelected(ItemByPoint(X, Y));
  // Set after the selection, whose handler may have freed the view; from here MouseMove selects
  // the items the held button passes over.
  if (self) mouseSelecting_ = true;
}

void TkxTreeView::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxTreeView> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (self && mouseSelecting_ && Shift.Contains(TShiftStateFlag::ssLeft)) SetSelected(ItemByPoint(X, Y));
}

void TkxTreeView::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTreeView> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self) mouseSelecting_ = false;
}

void TkxTreeView::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TWeakRef<TkxTreeView> self(this);
  inherited::MouseWheel(Shift, WheelDelta, Handled);
  if (!self || !scrollBar_ || !scrollBar_->Visible()) return;
  // A delta of 120 lowers the value by 24, towards the top. Handled is set even when the bar is
  // already at its end.
  scrollBar_->SetValue(scrollBar_->Value() - float(WheelDelta) / 5);
  Handled = true;
}

void TkxTreeView::EnterFocus() {
  TWeakRef<TkxTreeView> self(this);
  inherited::EnterFocus();
  if (self && hideSelectionUnfocused_ && highlight_ && Selected()) highlight_->SetVisible(true);
}

void TkxTreeView::KillFocus() {
  TWeakRef<TkxTreeView> self(this);
  inherited::KillFocus();
  if (self && hideSelectionUnfocused_ && highlight_) highlight_->SetVisible(false);
}

}  // namespace kx
