// List boxes. Items live in the content object and are visited as a grid of Columns cells per
// row (per column in the horizontal list); every arrangement renumbers them.
#include "kx_listbox.h"

#include <algorithm>
#include <vector>

#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"
#include "kx_tracks.h"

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

// Takes the scene's update lock unless it is held already, and lets it go without a repaint.
class TkxSceneUpdateLock {
public:
  explicit TkxSceneUpdateLock(IkxScene* Scene) : scene_(Scene && !Scene->GetUpdating() ? Scene : nullptr) {
    if (scene_) scene_->BeginUpdate();
  }
  ~TkxSceneUpdateLock() {
    if (scene_) scene_->EndUpdateNoRepaint();
  }
  TkxSceneUpdateLock(const TkxSceneUpdateLock&) = delete;
  TkxSceneUpdateLock& operator=(const TkxSceneUpdateLock&) = delete;

private:
  IkxScene* scene_;
};

TkxListBoxItem* AsItem(TkxObject* O) { return dynamic_cast<TkxListBoxItem*>(O); }

}  // namespace

// ---- TkxListBoxItem

void TkxListBoxItem::Initialize() {
  inherited::Initialize();
  SetWidth(19);
  SetHeight(19);
  SetHitTest(false);
}

TkxListBox* TkxListBoxItem::ListBox() const {
  for (TkxObject* p = Parent(); p; p = p->Parent())
    if (auto* lb = dynamic_cast<TkxListBox*>(p)) return lb;
  return nullptr;
}

TComponent* TkxListBoxItem::GetParentComponent() const {
  if (TkxListBox* lb = ListBox()) return lb;
  return inherited::GetParentComponent();
}

void TkxListBoxItem::DesignerSelected() {
  inherited::DesignerSelected();
  if (TkxListBox* lb = ListBox()) lb->SetItemIndex(Index);
}

void TkxListBoxItem::BeforeDestruction() {
  TkxListBox* lb = ListBox();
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
  auto* content = Create<TkxContent>(this);
  content->SetClipChildren(true);
  content->SetHitTest(false);
  content->SetStored(false);
  content->SetLocked(true);
  TkxControl::AddObject(content);
  content_ = content;
}

int TkxListBox::Count() const {
  if (!content_) return 0;
  int n = 0;
  for (int i = 0; i < content_->ChildCount(); ++i)
    if (AsItem(content_->ChildAt(i))) ++n;
  return n;
}

TkxListBoxItem* TkxListBox::ItemByIndex(int Index) const {
  if (!content_) return nullptr;
  for (int i = 0; i < content_->ChildCount(); ++i)
    if (TkxListBoxItem* it = AsItem(content_->ChildAt(i)); it && it->Index == Index) return it;
  return nullptr;
}

TkxScrollBar* TkxListBox::ScrollBarPart() { return dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar")); }

TkxListBoxSelection* TkxListBox::SelectionPart() {
  return dynamic_cast<TkxListBoxSelection*>(FindStylePart("selection"));
}

TkxListBoxItem* TkxListBox::ItemAtPoint(float X, float Y) {
  if (!content_) return nullptr;
  const TkxPoint a = LocalToAbsolute(PointOf(X, Y));
  for (int i = 0; i < content_->ChildCount(); ++i)
    if (TkxListBoxItem* it = AsItem(content_->ChildAt(i)); it && it->ContainsPoint(a.X, a.Y)) return it;
  return nullptr;
}

TkxRect TkxListBox::ContentRect() {
  const TkxRect local = RectOf(0, 0, Width(), Height());
  if (TkxObject* bg = FindStylePart("background"); bg && bg->IsVisual())
    return bg->AsVisual()->Margins()->MarginRect(local);
  return Margins()->MarginRect(local);
}

float TkxListBox::OuterHeight(TkxVisualObject& V) { return V.Padding()->Top() + V.Height() + V.Padding()->Bottom(); }
float TkxListBox::OuterWidth(TkxVisualObject& V) { return V.Padding()->Left() + V.Width() + V.Padding()->Right(); }

void TkxListBox::SetScrollBarSize(float Value) {
  scrollBarSize_ = Value < 1 ? 1 : Value;
  if (TkxScrollBar* sb = ScrollBarPart()) sb->SetWidth(scrollBarSize_);
  if (!IsLoading()) ArrangeChildren();
}

void TkxListBox::SetColumns(int Value) {
  if (columns_ == Value) return;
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
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0) ArrangeChildren();
}

void TkxListBox::AddObject(TkxObject* Child) {
  if (content_ && Child != content_ && (AsItem(Child) || dynamic_cast<TkxListBoxSelection*>(Child))) {
    content_->AddObject(Child);
    ArrangeChildren();
    return;
  }
  inherited::AddObject(Child);
}

void TkxListBox::ItemRemoved() {
  if (clearing_) return;
  ArrangeChildren();
  if (itemIndex_ >= Count()) SetItemIndex(Count() - 1);
}

void TkxListBox::Clear() {
  if (!content_) return;
  const int before = itemIndex_;
  {
    BeginUpdate();
    TkxFlagGuard guard(clearing_, true);
    for (int i = content_->ChildCount() - 1; i >= 0; --i)
      if (TkxListBoxItem* it = AsItem(content_->ChildAt(i))) it->Free();
  }
  // The index is corrected once, after the update, so OnChange fires at most once.
  if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
  const int after = itemIndex_;
  itemIndex_ = before;
  EndUpdate();
  SetItemIndex(after);
}

void TkxListBox::PlaceSelection(TkxVisualObject& Item, bool Always) {
  TkxListBoxSelection* sel = SelectionPart();
  if (!sel) return;
  sel->SetVisible(Always || !hideSelectionUnfocused_ || IsFocused());
  sel->SetBounds(Item.Position()->X() + content_->Position()->X(), Item.Position()->Y() + content_->Position()->Y(),
                 Item.Width(), Item.Height());
}

void TkxListBox::HideSelection() {
  if (TkxListBoxSelection* sel = SelectionPart()) {
    sel->SetVisible(false);
    sel->SetHeight(1);
  }
}

void TkxListBox::PlaceRows(const TkxRect& Rect) {
  TkxScrollBar* sb = ScrollBarPart();
  const bool sbShown = sb && sb->Visible();
  const int n = content_->ChildCount();
  float top = 0;
  int index = 0;
  for (int r = 0; r <= (n - 1) / columns_ && n > 0; ++r) {
    float rowHeight = 0;
    for (int c = 0; c < columns_; ++c) {
      const int i = r * columns_ + c;
      if (i > n - 1) continue;
      TkxListBoxItem* it = AsItem(content_->ChildAt(i));
      if (!it) continue;
      const float w = itemWidth_ != 0 ? itemWidth_ : (Rect.Right - Rect.Left) / float(columns_);
      it->SetBounds(float(c) * w + it->Padding()->Left(),
                    top + it->Padding()->Top() - (sbShown ? sb->Value() : 0), w, it->Height());
      rowHeight = std::max(rowHeight, OuterHeight(*it));
      it->Index = index;
      if (index == itemIndex_) PlaceSelection(*it, false);
      ++index;
    }
    top += rowHeight;
  }
}

void TkxListBox::ArrangeItems() {
  if (!content_) return;
  {
    TkxSceneUpdateLock lock(Scene());
    TkxFlagGuard guard(arranging_, true);
    TkxRect rect = ContentRect();
    TkxScrollBar* sb = ScrollBarPart();
    const bool sbShown = sb && sb->Visible();
    if (sbShown) rect.Right = sb->Position()->X();
    PlaceRows(rect);
  }
  RequestRepaint();
}

void TkxListBox::ArrangeChildren() {
  if (updateCount_ > 0) return;
  inherited::ArrangeChildren();
  if (arranging_) return;
  TkxFlagGuard guard(arranging_, true);
  if (!content_) return;
  TkxRect rect = ContentRect();
  content_->SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  TkxScrollBar* sb = ScrollBarPart();
  const int n = content_->ChildCount();
  if (itemWidth_ != 0) {
    const float sbw = sb && sb->Visible() ? sb->Width() : 0;
    columns_ = std::max(1, int(Trunc((rect.Right - rect.Left - sbw) / itemWidth_)));
    for (int i = 0; i < n; ++i)
      if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
        v->SetBounds(v->Position()->X(), v->Position()->Y(), itemWidth_, itemHeight_ != 0 ? itemHeight_ : v->Height());
  } else if (itemHeight_ != 0) {
    for (int i = 0; i < n; ++i)
      if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
        v->SetBounds(v->Position()->X(), v->Position()->Y(), v->Width(), itemHeight_);
  }
  float total = 0;
  for (int r = 0; r <= (n - 1) / columns_ && n > 0; ++r) {
    float rowHeight = 0;
    for (int c = 0; c < columns_; ++c)
      if (const int i = r * columns_ + c; i <= n - 1)
        if (TkxListBoxItem* it = AsItem(content_->ChildAt(i))) rowHeight = std::max(rowHeight, OuterHeight(*it));
    for (int c = 0; c < columns_; ++c)
      if (const int i = r * columns_ + c; i <= n - 1)
        if (TkxListBoxItem* it = AsItem(content_->ChildAt(i)))
          it->SetHeight(rowHeight - it->Padding()->Top() - it->Padding()->Bottom());
    total += rowHeight;
  }
  const float rectHeight = rect.Bottom - rect.Top;
  if (sb) {
    sb->SetVisible(total > rectHeight);
    if (sb->Visible()) {
      sb->SetOrientation(TkxOrientation::kxVertical);
      sb->SetWidth(scrollBarSize_);
      sb->SetMax(total);
      sb->SetViewportSize(rectHeight);
      if (const int count = Count(); count > 0) sb->SetSmallChange(total / float(count));
      sb->SetBounds(rect.Right - sb->Width(), rect.Top, sb->Width(), rectHeight);
      rect.Right = sb->Position()->X();
    }
  }
  PlaceRows(rect);
  if (itemIndex_ < 0 || Count() == 0) HideSelection();
}

void TkxListBox::SetItemIndex(int Value) {
  if (Value == itemIndex_) return;
  if (TkxListBoxItem* old = Selected()) old->RequestRepaint();
  itemIndex_ = Value;
  TkxListBoxItem* it = ItemByIndex(itemIndex_);
  TkxScrollBar* sb = ScrollBarPart();
  if (it && content_ && sb) {
    const float bottom = it->Position()->Y() + it->Padding()->Top() + it->Padding()->Bottom() + it->Height();
    if (content_->Height() < bottom) sb->SetValue(sb->Value() + bottom - content_->Height());
    it = ItemByIndex(itemIndex_);
    if (it && it->Position()->Y() < 0) sb->SetValue(sb->Value() + it->Position()->Y());
    it = ItemByIndex(itemIndex_);
  }
  if (itemIndex_ >= 0) {
    if (TkxListBoxSelection* sel = SelectionPart()) {
      sel->SetVisible(!hideSelectionUnfocused_ || IsFocused());
      sel->RequestRepaint();
      if (it) {
        PlaceSelection(*it, false);
        it->RequestRepaint();
      }
    }
  } else {
    HideSelection();
  }
  OnChange(ItemByIndex(itemIndex_));
}

void TkxListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  if (TkxListBoxItem* it = ItemAtPoint(X, Y)) SetItemIndex(it->Index);
  if (self) mouseSelecting_ = true;
}

void TkxListBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxListBox> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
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
    sb->SetValue(sb->Value() - float(WheelDelta) / 5);
    Handled = true;
  }
}

void TkxListBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  TWeakRef<TkxListBox> self(this);
  inherited::KeyDown(Key, KeyChar, Shift);
  const int count = Count();
  if (!self || count == 0) return;
  int next = itemIndex_;
  switch (Key) {
    case VK_END:
      // With fewer items than columns there is no full row: the last item.
      next = count - columns_ >= 0 ? count - columns_ : count - 1;
      break;
    case VK_HOME: next = 0; break;
    case VK_LEFT:
      if (itemIndex_ > 0) next = itemIndex_ - 1;
      break;
    case VK_UP:
      if (itemIndex_ > 0) next = std::max(0, itemIndex_ - columns_);
      break;
    case VK_RIGHT:
      if (itemIndex_ < count - 1) next = itemIndex_ + 1;
      break;
    case VK_DOWN:
      if (itemIndex_ < count - 1) next = std::min(count - 1, itemIndex_ + columns_);
      break;
    default: return;
  }
  SetItemIndex(next);
  Key = 0;
}

void TkxListBox::EnterFocus() {
  inherited::EnterFocus();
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
    TWeakRef<TkxListBox> self(this);
    sb->OnChange = [self](TObject*) {
      if (TkxListBox* lb = self.Get()) lb->ArrangeItems();
    };
    if (dynamic_cast<TkxHorzListBox*>(this)) {
      sb->SetOrientation(TkxOrientation::kxHorizontal);
      sb->SetHeight(scrollBarSize_);
    } else {
      sb->SetOrientation(TkxOrientation::kxVertical);
      sb->SetWidth(scrollBarSize_);
    }
    sb->SetLocked(true);
  }
  ArrangeChildren();
}

// ---- TkxHorzListBox

void TkxHorzListBox::Initialize() {
  inherited::Initialize();
  SetResource("listboxstyle");
}

void TkxHorzListBox::SetScrollBarSize(float Value) {
  scrollBarSize_ = Value < 1 ? 1 : Value;
  if (TkxScrollBar* sb = ScrollBarPart()) sb->SetHeight(scrollBarSize_);
  if (!IsLoading()) ArrangeChildren();
}

void TkxHorzListBox::ArrangeItems() {
  if (!content_) return;
  {
    TkxFlagGuard guard(arranging_, true);
    TkxRect rect = ContentRect();
    TkxScrollBar* sb = ScrollBarPart();
    const bool sbShown = sb && sb->Visible();
    if (sbShown) rect.Bottom = sb->Position()->Y();
    const int n = content_->ChildCount();
    const float h = itemHeight_ != 0 ? itemHeight_ : (rect.Bottom - rect.Top) / float(columns_);
    float left = 0;
    int index = 0;
    for (int r = 0; r <= (n - 1) / columns_ && n > 0; ++r) {
      float columnWidth = 0;
      for (int c = 0; c < columns_; ++c) {
        const int i = r * columns_ + c;
        if (i > n - 1) continue;
        TkxListBoxItem* it = AsItem(content_->ChildAt(i));
        if (!it) continue;
        it->SetBounds(left + it->Padding()->Left() - (sbShown ? sb->Value() : 0),
                      float(c) * h + it->Padding()->Top(), it->Width(), h);
        columnWidth = std::max(columnWidth, OuterWidth(*it));
        it->Index = index;
        if (index == itemIndex_) PlaceSelection(*it, false);
        ++index;
      }
      left += columnWidth;
    }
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
    content_->SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    TkxScrollBar* sb = ScrollBarPart();
    const int n = content_->ChildCount();
    if (itemHeight_ != 0) {
      const float sbh = sb && sb->Visible() ? sb->Height() : 0;
      columns_ = std::max(
          1, int(Trunc((rect.Bottom - rect.Top - Padding()->Top() - Padding()->Bottom() - sbh) / itemHeight_)));
      for (int i = 0; i < n; ++i)
        if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
          v->SetBounds(v->Position()->X(), v->Position()->Y(), itemWidth_ != 0 ? itemWidth_ : v->Width(), itemHeight_);
    } else if (itemWidth_ != 0) {
      for (int i = 0; i < n; ++i)
        if (TkxVisualObject* v = content_->ChildAt(i)->AsVisual())
          v->SetBounds(v->Position()->X(), v->Position()->Y(), itemWidth_, v->Height());
    }
    float total = 0;
    for (int r = 0; r <= (n - 1) / columns_ && n > 0; ++r) {
      float columnWidth = 0;
      for (int c = 0; c < columns_; ++c)
        if (const int i = r * columns_ + c; i <= n - 1)
          if (TkxListBoxItem* it = AsItem(content_->ChildAt(i))) columnWidth = std::max(columnWidth, OuterWidth(*it));
      for (int c = 0; c < columns_; ++c)
        if (const int i = r * columns_ + c; i <= n - 1)
          if (TkxListBoxItem* it = AsItem(content_->ChildAt(i)))
            it->SetWidth(columnWidth - it->Padding()->Left() - it->Padding()->Right());
      total += columnWidth;
    }
    const float rectWidth = rect.Right - rect.Left;
    if (sb) {
      sb->SetVisible(total > rectWidth);
      if (sb->Visible()) {
        sb->SetOrientation(TkxOrientation::kxHorizontal);
        sb->SetHeight(scrollBarSize_);
        sb->SetMax(total);
        sb->SetViewportSize(rectWidth);
        if (const int count = Count(); count > 0) sb->SetSmallChange(total / float(count));
        sb->SetBounds(rect.Left, rect.Bottom - sb->Height(), rectWidth, sb->Height());
        if (itemIndex_ > Count() - 1) itemIndex_ = Count() - 1;
      }
    }
  }
  ArrangeItems();
}

void TkxHorzListBox::SetItemIndex(int Value) {
  if (Value == itemIndex_) return;
  if (TkxListBoxItem* old = Selected()) old->RequestRepaint();
  itemIndex_ = Value;
  TkxListBoxItem* it = ItemByIndex(itemIndex_);
  TkxScrollBar* sb = ScrollBarPart();
  if (it && content_ && sb) {
    const float right = it->Position()->X() + it->Padding()->Left() + it->Padding()->Right() + it->Width();
    if (content_->Width() < right) sb->SetValue(sb->Value() + right - content_->Width());
    it = ItemByIndex(itemIndex_);
    if (it && it->Position()->X() < 0) sb->SetValue(sb->Value() + it->Position()->X());
    it = ItemByIndex(itemIndex_);
  }
  if (itemIndex_ >= 0) {
    if (TkxListBoxSelection* sel = SelectionPart()) {
      sel->SetVisible(true);
      sel->RequestRepaint();
      if (it) {
        PlaceSelection(*it, true);
        it->RequestRepaint();
      }
    }
  } else {
    HideSelection();
  }
  OnChange(ItemByIndex(itemIndex_));
}

void TkxHorzListBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  const int count = Count();
  if (count == 0) {
    inherited::KeyDown(Key, KeyChar, Shift);
    return;
  }
  TWeakRef<TkxHorzListBox> self(this);
  int next = itemIndex_;
  bool moved = true;
  switch (Key) {
    case VK_END: next = count - columns_ >= 0 ? count - columns_ : count - 1; break;
    case VK_HOME: next = 0; break;
    case VK_LEFT:
      if (itemIndex_ > 0) next = std::max(0, itemIndex_ - columns_);
      break;
    case VK_UP:
      if (itemIndex_ > 0) next = itemIndex_ - 1;
      break;
    case VK_RIGHT:
      if (itemIndex_ < count - 1) next = std::min(count - 1, itemIndex_ + columns_);
      break;
    case VK_DOWN:
      if (itemIndex_ < count - 1) next = itemIndex_ + 1;
      break;
    default: moved = false;
  }
  if (moved) {
    SetItemIndex(next);
    if (!self) return;
    Key = 0;
  }
  // The vertical list's handling sees 0 for the keys used here; every key stops at this list.
  inherited::KeyDown(Key, KeyChar, Shift);
  Key = 0;
}

}  // namespace kx
