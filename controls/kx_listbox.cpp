// List boxes. Items live in the content object and are visited as a grid of Columns cells per
// line: per row in the vertical list, per column in the horizontal one, which runs the same
// arrangement with the axes exchanged. Every arrangement renumbers the items.
#include "kx_listbox.h"

#include <algorithm>
#include <vector>

#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_list_axes.h"
#include "kx_numtext.h"
#include "kx_scene_update_lock.h"
#include "kx_tracks.h"
#include "kx_update_block.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxListBoxItem) {}

KX_IMPLEMENT_CLASS(TkxListBoxSelection) {}

KX_IMPLEMENT_CLASS(TkxListBox) {
  b.Property("ItemIndex", &TkxListBox::ItemIndex, &TkxListBox::SetItemIndex);
  b.Property("OnChange", &TkxListBox::OnChange, &TkxListBox::OnChange);
  b.Property("DisableMouseWheel", &TkxListBox::DisableMouseWheel, &TkxListBox::SetDisableMouseWheel).Default(false);
  b.Property("ScrollBarSize", &TkxListBox::ScrollBarSize, &TkxListBox::SetScrollBarSize).Default(16.0f);
  b.Property("Columns", &TkxListBox::Columns, &TkxListBox::SetColumns).Default(1);
  b.Property("ItemWidth", &TkxListBox::ItemWidth, &TkxListBox::SetItemWidth).Default(0.0f);
  b.Property("ItemHeight", &TkxListBox::ItemHeight, &TkxListBox::SetItemHeight).Default(0.0f);
  b.Property("HideSelectionUnfocused", &TkxListBox::HideSelectionUnfocused, &TkxListBox::SetHideSelectionUnfocused)
      .Default(true);
}

KX_IMPLEMENT_CLASS(TkxHorzListBox) {}

namespace {

// Null for a null object and for children that are not items, which lets the loops over the
// content skip a selection placed there.
TkxListBoxItem* AsItem(TkxObject* O) { return dynamic_cast<TkxListBoxItem*>(O); }

// The vertical list's lines are rows, the horizontal list's columns.
constexpr TkxListAxes kRows(true);
constexpr TkxListAxes kColumns(false);

}  // namespace

// ---- TkxListBoxItem

void TkxListBoxItem::Initialize() {
  inherited::Initialize();
  SetWidth(19);
  SetHeight(19);
  // The mouse goes to the list box, which finds the item itself through ItemAtPoint.
  SetHitTest(false);
}

// Climbs the whole parent chain because an item's direct parent is the content object. Gives the
// nearest list box, or null for an item outside one.
TkxListBox* TkxListBoxItem::ListBox() const {
  for (TkxObject* p = Parent(); p; p = p->Parent())
    if (auto* lb = dynamic_cast<TkxListBox*>(p)) return lb;
  return nullptr;
}

TComponent* TkxListBoxItem::GetParentComponent() const {
  // Names the list instead of the content object, which the list creates itself and does not
  // store.
  if (TkxListBox* lb = ListBox()) return lb;
  return inherited::GetParentComponent();
}

void TkxListBoxItem::DesignerSelected() {
  inherited::DesignerSelected();
  if (TkxListBox* lb = ListBox()) lb->SetItemIndex(Index);
}

void TkxListBoxItem::BeforeDestruction() {
  TkxListBox* lb = ListBox();
  // An item freed on its own leaves the list first, so that Count and the numbering no longer
  // include it when ItemRemoved runs. The list is looked up beforehand because a detached item
  // cannot find it. While the list itself is being destroyed this is skipped.
  if (lb && !lb->IsDestroying()) {
    TWeakRef<TkxListBox> list(lb);
    SetParent(nullptr);
    if (list) list->ItemRemoved();
  }
  inherited::BeforeDestruction();
}

// ---- TkxListBoxSelection

void TkxListBoxSelection::Initialize() {
  inherited::Initialize();
  SetHitTest(false);
}

void TkxListBoxSelection::PaintSubtree() {
  // Skips the highlight together with its children in the designer.
  if (IsDesignMode()) return;
  inherited::PaintSubtree();
}

// ---- TkxListBox

void TkxListBox::Initialize() {
  inherited::Initialize();
  scrollBarSize_ = 16;
  columns_ = 1;
  hideSelectionUnfocused_ = true;
  SetCanFocused(true);
  AutoCapture = true;
  SetWidth(100);
  SetHeight(100);
  auto* content = Create<TkxLinedContent>(this);
  content->SetClipChildren(true);
  content->SetHitTest(false);
  content->SetStored(false);
  content->SetLocked(true);
  TkxControl::AddObject(content);
  content_ = content;
}

int TkxListBox::Count() const {
  if (!content_) return 0;
  if (content_->Lines().Valid()) return content_->Lines().ItemCount();
  int n = 0;
  for (int i = 0; i < content_->ChildCount(); ++i)
    if (AsItem(content_->ChildAt(i))) ++n;
  return n;
}

TkxListBoxItem* TkxListBox::ItemByIndex(int Index) const {
  if (!content_) return nullptr;
  if (content_->Lines().Valid()) {
    auto* it = static_cast<TkxListBoxItem*>(content_->Lines().Item(Index));
    if (!it || it->Index == Index) return it;
  }
  for (int i = 0; i < content_->ChildCount(); ++i)
    if (TkxListBoxItem* it = AsItem(content_->ChildAt(i)); it && it->Index == Index) return it;
  return nullptr;
}

// Looked up by name on each call, so the part of the current style is used; null when the style
// has none.
TkxScrollBar* TkxListBox::ScrollBarPart() { return dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar")); }

TkxListBoxSelection* TkxListBox::SelectionPart() {
  return dynamic_cast<TkxListBoxSelection*>(FindStylePart("selection"));
}

// Only the items in view can hold a point inside the list.
TkxListBoxItem* TkxListBox::ItemAtPoint(float X, float Y) {
  if (!content_) return nullptr;
  const TkxPoint a = LocalToAbsolute(PointOf(X, Y));
  std::vector<TkxVisualObject*> shown;
  content_->ChildrenMeeting(RectOf(a.X, a.Y, a.X, a.Y), shown);
  for (TkxVisualObject* v : shown)
    if (TkxListBoxItem* it = AsItem(v); it && it->ContainsPoint(a.X, a.Y)) return it;
  return nullptr;
}

TkxRect TkxListBox::ContentRect() {
  const TkxRect local = RectOf(0, 0, Width(), Height());
  if (TkxObject* bg = FindStylePart("background"); bg && bg->IsVisual())
    return bg->AsVisual()->Margins()->MarginRect(local);
  return Margins()->MarginRect(local);
}

void TkxListBox::SetScrollBarSize(float Value) { ApplyScrollBarSize(kRows, Value); }

void TkxListBox::ApplyScrollBarSize(const TkxListAxes& A, float Value) {
  scrollBarSize_ = Value < 1 ? 1 : Value;
  if (TkxScrollBar* sb = ScrollBarPart()) A.SetAlong(*sb, scrollBarSize_);
  if (!IsLoading()) ArrangeChildren();
}

void TkxListBox::SetColumns(int Value) {
  if (columns_ == Value) return;
  // Zero and negative values become 1. With a fixed item size along the lines, the arrangement
  // started here works out the number again in FitItems.
  columns_ = Value <= 0 ? 1 : Value;
  ArrangeChildren();
}

void TkxListBox::SetItemWidth(float Value) {
  if (itemWidth_ == Value) return;
  itemWidth_ = Value;
  ArrangeChildren();
}

void TkxListBox::SetItemHeight(float Value) {
  if (itemHeight_ == Value) return;
  itemHeight_ = Value;
  ArrangeChildren();
}

void TkxListBox::EndUpdate() {
  // Surplus calls are ignored, and nested updates arrange once, when the outermost one ends.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0) ArrangeChildren();
}

void TkxListBox::AddObject(TkxObject* Child) {
  if (content_ && Child != content_ && (AsItem(Child) || dynamic_cast<TkxListBoxSelection*>(Child))) {
    // An item appended to a list arranged as a whole takes its row without the others moving.
    const bool rowsKnown = content_->Lines().Valid() && Child->Parent() == nullptr;
    content_->AddObject(Child);
    if (TkxListBoxItem* item = AsItem(Child); item && rowsKnown && AppendToRows(*item)) return;
    ArrangeChildren();
    return;
  }
  inherited::AddObject(Child);
}

void TkxListBox::ItemRemoved() {
  // Clear frees the items one by one and each reports here; Clear does the correction itself.
  if (clearing_) return;
  ArrangeChildren();
  // Removing one of five items while the last is selected lowers the index from 4 to 3; removing
  // the only item gives -1, no selection.
  if (itemIndex_ >= Count()) SetItemIndex(Count() - 1);
}

void TkxListBox::Clear() {
  if (!content_) return;
  const int before = itemIndex_;
  int after = before;
  {
    TkxUpdateBlock update(*this);
    {
      TkxFlagGuard guard(clearing_, true);
      for (int i = content_->ChildCount() - 1; i >= 0; --i)
        if (TkxListBoxItem* it = AsItem(content_->ChildAt(i))) it->Free();
    }
    // The index is corrected once, after the update, so OnChange fires at most once.
    if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
    after = itemIndex_;
    itemIndex_ = before;
  }
  SetItemIndex(after);
}

void TkxListBox::PlaceSelection(TkxVisualObject& Item, bool Always) {
  TkxListBoxSelection* sel = SelectionPart();
  if (!sel) return;
  sel->SetVisible(Always || !hideSelectionUnfocused_ || IsFocused());
  // An item's position is relative to the content, the highlight's to the list, so the content's
  // position is added.
  sel->SetBounds(Item.Position()->X() + content_->Position()->X(), Item.Position()->Y() + content_->Position()->Y(),
                 Item.Width(), Item.Height());
}

void TkxListBox::HideSelection() {
  if (TkxListBoxSelection* sel = SelectionPart()) {
    sel->SetVisible(false);
    sel->SetHeight(1);
  }
}

// ---- The arrangement along the lines

int TkxListBox::LineCount() const {
  const int n = content_->ChildCount();
  // Division rounded up: 7 children in 3 columns give 6 / 3 + 1 = 3 lines.
  return n > 0 ? (n - 1) / columns_ + 1 : 0;
}

TkxListBoxItem* TkxListBox::Cell(int Line, int Column) const {
  const int i = Line * columns_ + Column;
  // Null for the unused cells at the end of the last line and for a child that is not an item.
  return i <= content_->ChildCount() - 1 ? AsItem(content_->ChildAt(i)) : nullptr;
}

// Fixed item sizes: with a fixed size along a line, Columns is as many cells of it as fit.
void TkxListBox::FitItems(const TkxListAxes& A, const TkxRect& Rect, bool InsetByPadding, TkxScrollBar* Sb) {
  // A size of 0 means not fixed. The positions are passed through unchanged here, since PlaceLines
  // sets them later.
  const float along = A.Along(itemWidth_, itemHeight_);
  const float across = A.Across(itemWidth_, itemHeight_);
  const int n = content_->ChildCount();
  if (along != 0) {
    float room = A.Along(Rect);
    if (InsetByPadding) room = room - A.PaddingBeforeAlong(*this) - A.PaddingAfterAlong(*this);
    const float bar = Sb && Sb->Visible() ? A.Along(*Sb) : 0;
    // 100 of room less a bar of 16 holds three cells of 25, as 84 / 25 is 3.36; there is at least
    // one even if none fits. The bar counts as the previous arrangement left it, because
    // FitScrollBar decides on it only after this step.
    columns_ = std::max(1, int(Trunc((room - bar) / along)));
    for (int i = 0; i < n; ++i)
      if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
        A.SetBounds(*v, A.AlongPosition(*v), A.AcrossPosition(*v), along, across != 0 ? across : A.Across(*v));
  } else if (across != 0) {
    for (int i = 0; i < n; ++i)
      if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
        A.SetBounds(*v, A.AlongPosition(*v), A.AcrossPosition(*v), A.Along(*v), across);
  }
}

// Every item of a line ends with the line's largest outer size across; gives the lines' total.
float TkxListBox::EqualizeLines(const TkxListAxes& A) {
  float total = 0;
  const int lines = LineCount();
  for (int r = 0; r < lines; ++r) {
    float thickness = 0;
    for (int c = 0; c < columns_; ++c)
      if (TkxListBoxItem* it = Cell(r, c)) thickness = std::max(thickness, A.OuterAcross(*it));
    // A second pass, since the largest size is known only after the first. Items of 20 and 30
    // without Padding both end at 30, and the line adds 30 to the total.
    for (int c = 0; c < columns_; ++c)
      if (TkxListBoxItem* it = Cell(r, c))
        A.SetAcross(*it, thickness - A.PaddingBeforeAcross(*it) - A.PaddingAfterAcross(*it));
    total += thickness;
  }
  return total;
}

void TkxListBox::TurnScrollBar(const TkxListAxes& A, TkxScrollBar& Sb) {
  // The bar runs across the lines: vertical for rows, horizontal for columns. Its own thickness
  // therefore lies along them.
  Sb.SetOrientation(A.Across(TkxOrientation::kxHorizontal, TkxOrientation::kxVertical));
  A.SetAlong(Sb, scrollBarSize_);
}

// The scroll bar shows only when the lines need more room than Rect has across; it then stands
// at the far end of Rect along the lines, as long as Rect across.
bool TkxListBox::FitScrollBar(const TkxListAxes& A, TkxRect& Rect, float Total, TkxScrollBar& Sb) {
  const float extent = A.Across(Rect);
  Sb.SetVisible(Total > extent);
  if (!Sb.Visible()) return false;
  TurnScrollBar(A, Sb);
  // The range is the lines' total and the viewport is the visible part; a small step is the
  // average share of one item, so 300 for 10 items gives 30.
  Sb.SetMax(Total);
  Sb.SetViewportSize(extent);
  if (const int count = Count(); count > 0) Sb.SetSmallChange(Total / float(count));
  A.SetBounds(Sb, A.AlongEnd(Rect) - A.Along(Sb), A.AcrossStart(Rect), A.Along(Sb), extent);
  // Rect is shortened for the caller, so that PlaceLines divides just the room the bar leaves: 100
  // with a bar of 16 becomes 84.
  A.AlongEnd(Rect) = A.AlongPosition(Sb);
  return true;
}

bool TkxListBox::SizeLines(const TkxListAxes& A, TkxRect& Rect, bool InsetByPadding) {
  content_->Lines().Drop();
  content_->SetBounds(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  TkxScrollBar* sb = ScrollBarPart();
  FitItems(A, Rect, InsetByPadding, sb);
  const float total = EqualizeLines(A);
  return sb && FitScrollBar(A, Rect, total, *sb);
}

TkxRect TkxListBox::ItemsRect(const TkxListAxes& A) {
  TkxRect rect = ContentRect();
  // Gives the same area that SizeLines leaves in its Rect, but from the bar as it stands, so a
  // scroll can place the items without measuring them again.
  if (TkxScrollBar* sb = ScrollBarPart(); sb && sb->Visible()) A.AlongEnd(rect) = A.AlongPosition(*sb);
  return rect;
}

void TkxListBox::PlaceInLine(const TkxListAxes& A, TkxListBoxItem& Item, int Column, float Start, float Cell,
                             float Scroll) {
  A.SetBounds(Item, float(Column) * Cell + A.PaddingBeforeAlong(Item), Start + A.PaddingBeforeAcross(Item) - Scroll,
              Cell, A.Across(Item));
}

// Cells along a line are ItemWidth (ItemHeight) long, else an equal share of Rect; each line
// starts where the one before ends across, less the scrolled distance.
void TkxListBox::PlaceLines(const TkxListAxes& A, const TkxRect& Rect) {
  TkxScrollBar* sb = ScrollBarPart();
  const float scroll = sb && sb->Visible() ? sb->Value() : 0;
  const float fixed = A.Along(itemWidth_, itemHeight_);
  const float cell = fixed != 0 ? fixed : A.Along(Rect) / float(columns_);
  TkxListLines& record = content_->Lines();
  if (record.Valid() && record.Cell() == cell && record.Columns() == columns_) {
    PlaceShownLines(A, scroll);
    return;
  }
  record.Begin(content_->ChildCount(), columns_, cell);
  const int lines = LineCount();
  int index = 0;
  for (int r = 0; r < lines; ++r) {
    const float start = record.Total();
    float thickness = 0;
    for (int c = 0; c < columns_; ++c) {
      const int i = r * columns_ + c;
      if (i >= content_->ChildCount()) break;
      TkxListBoxItem* it = AsItem(content_->ChildAt(i));
      if (!it) {
        record.AddOther(i);
        continue;
      }
      PlaceInLine(A, *it, c, start, cell, scroll);
      thickness = std::max(thickness, A.OuterAcross(*it));
      it->Index = index;
      record.AddItem(it, r);
      if (index == itemIndex_) PlaceSelection(*it, false);
      ++index;
    }
    record.AddLine(thickness);
  }
  record.SetPlaced(record.LinesMeeting(scroll, scroll + A.Across(*content_)));
  record.End();
}

// The items keep their sizes and lines; only those whose lines were in view, are in view now or
// hold the selected item move. The others stay outside the view, where no paint or hit test
// looks for them, until their lines come into view.
void TkxListBox::PlaceShownLines(const TkxListAxes& A, float Scroll) {
  TkxListLines& record = content_->Lines();
  const std::pair<int, int> before = record.Placed();
  const std::pair<int, int> now = record.LinesMeeting(Scroll, Scroll + A.Across(*content_));
  const int selectedLine = record.ItemLine(itemIndex_);
  auto placeLine = [&](int Line) {
    const float start = record.LineStart(Line);
    for (int c = 0; c < columns_; ++c)
      if (TkxListBoxItem* it = Cell(Line, c)) {
        PlaceInLine(A, *it, c, start, record.Cell(), Scroll);
        if (it->Index == itemIndex_) PlaceSelection(*it, false);
      }
  };
  for (int l = before.first; l <= before.second; ++l) placeLine(l);
  for (int l = now.first; l <= now.second; ++l)
    if (l < before.first || l > before.second) placeLine(l);
  if (selectedLine >= 0 && (selectedLine < before.first || selectedLine > before.second) &&
      (selectedLine < now.first || selectedLine > now.second))
    placeLine(selectedLine);
  record.SetPlaced(now);
}

bool TkxListBox::AppendToRows(TkxListBoxItem& Item) {
  TkxListLines& record = content_->Lines();
  const int child = content_->ChildCount() - 1;
  if (updateCount_ > 0 || arranging_ || IsLoading() || dynamic_cast<TkxHorzListBox*>(this) ||
      record.Children() != child || content_->ChildAt(child) != &Item || record.Columns() != columns_)
    return false;
  TkxScrollBar* sb = ScrollBarPart();
  const bool sbShown = sb && sb->Visible();
  const float extent = kRows.Across(*content_);
  const int line = child / columns_;
  const bool newLine = line == record.LineCount();
  TkxFlagGuard guard(arranging_, true);
  // Sized as FitItems and EqualizeLines size it; the scroll bar showing or hiding changes every
  // item's width, which only the whole arrangement gives.
  if (itemWidth_ != 0)
    Item.SetBounds(Item.Position()->X(), Item.Position()->Y(), itemWidth_, itemHeight_ != 0 ? itemHeight_ : Item.Height());
  else if (itemHeight_ != 0)
    Item.SetBounds(Item.Position()->X(), Item.Position()->Y(), Item.Width(), itemHeight_);
  const float before = newLine ? 0 : record.LineStart(line + 1) - record.LineStart(line);
  const float thickness = std::max(before, kRows.OuterAcross(Item));
  const float total = record.LineStart(line) + thickness;
  if (sb && (total > extent) != sbShown) return false;
  if (!newLine && thickness > before)
    for (int c = 0; c < columns_; ++c)
      if (TkxListBoxItem* it = Cell(line, c); it && it != &Item)
        kRows.SetAcross(*it, thickness - kRows.PaddingBeforeAcross(*it) - kRows.PaddingAfterAcross(*it));
  kRows.SetAcross(Item, thickness - kRows.PaddingBeforeAcross(Item) - kRows.PaddingAfterAcross(Item));
  const float scroll = sbShown ? sb->Value() : 0;
  PlaceInLine(kRows, Item, child % columns_, record.LineStart(line), record.Cell(), scroll);
  Item.Index = record.ItemCount();
  record.Append(&Item, line, newLine, thickness);
  record.SetPlaced(record.LinesMeeting(scroll, scroll + extent));
  record.End();
  if (sbShown) {
    sb->SetMax(total);
    sb->SetViewportSize(extent);
    sb->SetSmallChange(total / float(record.ItemCount()));
  }
  if (Item.Index == itemIndex_) PlaceSelection(Item, false);
  if (itemIndex_ < 0) HideSelection();
  RequestRepaint();
  return true;
}

void TkxListBox::SelectIndex(const TkxListAxes& A, int Value, bool AlwaysShow) {
  if (Value == itemIndex_) return;
  if (TkxListBoxItem* old = Selected()) old->RequestRepaint();
  itemIndex_ = Value;
  TkxListBoxItem* it = ItemByIndex(itemIndex_);
  TkxScrollBar* sb = ScrollBarPart();
  // An item outside the view may still stand where an older scroll left it.
  if (it && content_->Lines().Valid()) PlaceShownLines(A, sb && sb->Visible() ? sb->Value() : 0);
  if (it && content_ && sb) {
    // Scrolled until the item's far side (with its Padding) meets the content's, then until its
    // near side is not before 0; each scroll re-places the items.
    const float end = A.AcrossPosition(*it) + A.PaddingBeforeAcross(*it) + A.PaddingAfterAcross(*it) + A.Across(*it);
    if (A.Across(*content_) < end) sb->SetValue(sb->Value() + end - A.Across(*content_));
    it = ItemByIndex(itemIndex_);
    if (it && A.AcrossPosition(*it) < 0) sb->SetValue(sb->Value() + A.AcrossPosition(*it));
    it = ItemByIndex(itemIndex_);
  }
  if (itemIndex_ >= 0) {
    if (TkxListBoxSelection* sel = SelectionPart()) {
      sel->SetVisible(AlwaysShow || !hideSelectionUnfocused_ || IsFocused());
      sel->RequestRepaint();
      if (it) {
        PlaceSelection(*it, AlwaysShow);
        it->RequestRepaint();
      }
    }
  } else {
    HideSelection();
  }
  OnChange(ItemByIndex(itemIndex_));
}

std::optional<int> TkxListBox::KeyTarget(const TkxListAxes& A, std::uint16_t Key) const {
  const int count = Count();
  // A key along a line steps one item, a key across the lines a whole line.
  const int horizontalStep = A.LinesAreRows() ? 1 : columns_;
  // With rows of 3, index 5 and 7 items, the down key aims at 8 and is held at 6, the last item.
  const int verticalStep = A.LinesAreRows() ? columns_ : 1;
  const auto back = [&](int Step) { return itemIndex_ > 0 ? std::max(0, itemIndex_ - Step) : itemIndex_; };
  const auto on = [&](int Step) { return itemIndex_ < count - 1 ? std::min(count - 1, itemIndex_ + Step) : itemIndex_; };
  // An empty result means the key is not one for moving. A result equal to the current index still
  // counts, so the key is used up at the ends of the list too. Callers rule out an empty list
  // first.
  switch (Key) {
    // With fewer items than a line holds there is no full line: the last item.
    case VK_END: return count - columns_ >= 0 ? count - columns_ : count - 1;
    case VK_HOME: return 0;
    case VK_LEFT: return back(horizontalStep);
    case VK_UP: return back(verticalStep);
    case VK_RIGHT: return on(horizontalStep);
    case VK_DOWN: return on(verticalStep);
    default: return std::nullopt;
  }
}

// ---- TkxListBox arrangement, selection and input

void TkxListBox::ArrangeItems() {
  if (!content_) return;
  {
    TkxSceneUpdateLock lock(Scene());
    TkxFlagGuard guard(arranging_, true);
    // The path taken by scrolling: the lines are only placed again, with the sizes from the last
    // ArrangeChildren. The inner block ends the lock and the flag before the repaint is requested.
    PlaceLines(kRows, ItemsRect(kRows));
  }
  RequestRepaint();
}

void TkxListBox::ArrangeChildren() {
  // Put off during an update; EndUpdate makes up for it.
  if (updateCount_ > 0) return;
  inherited::ArrangeChildren();
  // Moving the items can lead back here; the flag stops such a call after the inherited step.
  if (arranging_ || !content_) return;
  TkxFlagGuard guard(arranging_, true);
  TkxRect rect = ContentRect();
  SizeLines(kRows, rect, false);
  // Uses rect as SizeLines left it, with the scroll bar's room taken off.
  PlaceLines(kRows, rect);
  if (itemIndex_ < 0 || Count() == 0) HideSelection();
}

void TkxListBox::SetItemIndex(int Value) { SelectIndex(kRows, Value, false); }

void TkxListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  if (TkxListBoxItem* it = ItemAtPoint(X, Y)) SetItemIndex(it->Index);
  // Tested again because SetItemIndex runs OnChange, which may free the list. The flag is set even
  // when the press hits no item, so a drag begun on empty space selects as it passes over items.
  if (self) mouseSelecting_ = true;
}

void TkxListBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  // Needs both the left button held now and a press that began in this list.
  if (!self || !Shift.Contains(TShiftStateFlag::ssLeft) || !mouseSelecting_) return;
  if (TkxListBoxItem* it = ItemAtPoint(X, Y)) SetItemIndex(it->Index);
}

void TkxListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self) mouseSelecting_ = false;
}

void TkxListBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseWheel(Shift, WheelDelta, Handled);
  if (!self || disableMouseWheel_) return;
  if (TkxScrollBar* sb = ScrollBarPart(); sb && sb->Visible()) {
    // One wheel notch of 120 moves the content by 24 units, towards the start when the delta is
    // positive. The event is marked handled only while the bar shows, so a list that fits leaves
    // it as it was.
    sb->SetValue(sb->Value() - float(WheelDelta) / 5);
    Handled = true;
  }
}

void TkxListBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  TWeakRef<TkxListBox> self(this);
  inherited::KeyDown(Key, KeyChar, Shift);
  if (!self || Count() == 0) return;
  const std::optional<int> next = KeyTarget(kRows, Key);
  if (!next) return;
  SetItemIndex(*next);
  // Marks the key as used. Key belongs to the caller, so it can be written even if an OnChange
  // handler has freed the list.
  Key = 0;
}

void TkxListBox::EnterFocus() {
  inherited::EnterFocus();
  // Undoes what KillFocus hides, but only if something is selected.
  if (hideSelectionUnfocused_ && itemIndex_ >= 0)
    if (TkxListBoxSelection* sel = SelectionPart()) sel->SetVisible(true);
}

void TkxListBox::KillFocus() {
  inherited::KillFocus();
  if (hideSelectionUnfocused_)
    if (TkxListBoxSelection* sel = SelectionPart()) sel->SetVisible(false);
}

void TkxListBox::BindStyleParts() {
  inherited::BindStyleParts();
  if (TkxScrollBar* sb = ScrollBarPart()) {
    // The bar keeps this handler, so it holds a weak reference and does nothing once the list is
    // gone.
    TWeakRef<TkxListBox> self(this);
    sb->OnChange = [self](TObject*) {
      if (TkxListBox* lb = self.Get()) lb->ArrangeItems();
    };
    // The horizontal list uses this method unchanged, so the axes are chosen here by the actual
    // class.
    TurnScrollBar(dynamic_cast<TkxHorzListBox*>(this) ? kColumns : kRows, *sb);
    sb->SetLocked(true);
  }
  // The new parts have no size or place yet that fits the items.
  ArrangeChildren();
}

// ---- TkxHorzListBox

void TkxHorzListBox::Initialize() {
  inherited::Initialize();
  SetResource("listboxstyle");
}

// For columns the bar lies horizontally, so the value sets its height.
void TkxHorzListBox::SetScrollBarSize(float Value) { ApplyScrollBarSize(kColumns, Value); }

// No scene lock and no repaint of its own; the highlight hides when nothing is selected.
void TkxHorzListBox::ArrangeItems() {
  if (!content_) return;
  {
    TkxFlagGuard guard(arranging_, true);
    PlaceLines(kColumns, ItemsRect(kColumns));
  }
  if (itemIndex_ < 0 || Count() == 0) HideSelection();
}

void TkxHorzListBox::ArrangeChildren() {
  if (updateCount_ > 0) return;
  // The list box's own aligned children (its style among them); the items are placed here.
  ArrangeBase();
  if (arranging_ || !content_) return;
  {
    TkxFlagGuard guard(arranging_, true);
    TkxRect rect = ContentRect();
    // With the scroll bar shown, an index past the last item is lowered to it without an event.
    if (SizeLines(kColumns, rect, true) && itemIndex_ > Count() - 1) itemIndex_ = Count() - 1;
  }
  // Called after the block so that the sizing flag has ended; it reads the area again from the
  // scroll bar instead of taking rect.
  ArrangeItems();
}

// The highlight shows whatever the focus; the arrangement that follows a scroll applies the
// focus rule again.
void TkxHorzListBox::SetItemIndex(int Value) { SelectIndex(kColumns, Value, true); }

void TkxHorzListBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (Count() == 0) {
    // An empty list leaves the key as the inherited handling returns it, unlike the path below,
    // which uses up every key.
    inherited::KeyDown(Key, KeyChar, Shift);
    return;
  }
  TWeakRef<TkxHorzListBox> self(this);
  if (const std::optional<int> next = KeyTarget(kColumns, Key)) {
    SetItemIndex(*next);
    // OnChange may have freed the list, and the inherited handling below needs it alive.
    if (!self) return;
    Key = 0;
  }
  // The vertical list's handling sees 0 for the keys used here; every key stops at this list.
  inherited::KeyDown(Key, KeyChar, Shift);
  Key = 0;
}

}  // namespace kx
