// The tab control numbers its visible items on every layout, so hiding a tab shifts the indices
// of the tabs after it; pages belong to the form, the control only places, shows and hides them.
#include "kx_tabcontrol.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_designer.h"
#include "kx_flag_guard.h"
#include "kx_layouts.h"
#include "kx_streaming.h"

namespace kx {

// Ties a row of header items to pages of which one is shown. A click on an item passes its index
// to the tab control, which deselects the old item, lays everything out, selects the new item and
// then calls OnChange. The control's layout numbers and places the items and sets each page's
// visibility, while each item sizes its own page. An item refers to its page without owning it and
// relies on free notifications to forget a page that is freed.
KX_IMPLEMENT_CLASS(TkxTabItem) {
  b.Property("IsSelected", &TkxTabItem::IsSelected);
  b.Property("Font", &TkxTabItem::Font, &TkxTabItem::SetFont);
  b.Property("TextAlign", &TkxTabItem::TextAlign, &TkxTabItem::SetTextAlign);
  b.Property("Text", &TkxTabItem::Text, &TkxTabItem::SetText);
  b.Property("Layout", &TkxTabItem::Layout, &TkxTabItem::SetLayout);
}

KX_IMPLEMENT_CLASS(TkxTabControl) {
  b.Property("ItemIndex", &TkxTabControl::ItemIndex, &TkxTabControl::SetItemIndex).Default(-1);
  b.Property("OnChange", &TkxTabControl::OnChange);
}

KX_IMPLEMENT_CLASS(TkxHudTabItem) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudTabControl) { b.Hud(); }

namespace {

TkxTabControl* TabControlOf(TkxObject* O) { return O ? dynamic_cast<TkxTabControl*>(O->Parent()) : nullptr; }

}  // namespace

// ---- TkxTabItem

TkxTabItem::TkxTabItem() = default;

TkxTabItem::~TkxTabItem() {
  // The page may outlive the item and must not notify a freed one.
  if (layout_) layout_->RemoveFreeNotification(this);
}

void TkxTabItem::Initialize() {
  inherited::Initialize();
  SetHeight(20);
  SetHitTest(true);
}

void TkxTabItem::SetLayout(TkxVisualObject* Value) {
  if (Value == layout_) return;
  // The old page is released before the new one is stored, so the item is registered with one page
  // at a time. Null detaches the item from its page.
  if (layout_) layout_->RemoveFreeNotification(this);
  layout_ = Value;
  if (layout_) layout_->FreeNotification(this);
}

void TkxTabItem::SetIsSelected(bool Value) {
  isSelected_ = Value;
  FireState("IsSelected");
}

void TkxTabItem::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == static_cast<TComponent*>(layout_)) layout_ = nullptr;
}

void TkxTabItem::DesignerSelected() {
  inherited::DesignerSelected();
  if (TkxTabControl* tc = TabControlOf(this)) tc->SetItemIndex(index_);
}

// Gives an item inserted in the designer a page, unless it already has one. The page gets the
// item's owner and becomes a child of the tab control, not of the item, so it can fill the area
// below the headers.
void TkxTabItem::DesignerInserted() {
  inherited::DesignerInserted();
  TkxTabControl* tc = TabControlOf(this);
  if (layout_ || !tc) return;
  TOwnedPtr<TkxLayout> page(Create<TkxLayout>(Owner()));
  page->SetParent(tc);
  // Without a form designer there is no unique-name service, so the page stays unnamed.
  if (TkxDesigner* d = ActiveDesigner()) page->SetName(d->MakeUniqueName(Owner(), page->ClassName()));
  SetLayout(page.release());
}

void TkxTabItem::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTabItem> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  // index_ is the number given by the control's last layout.
  if (TkxTabControl* tc = TabControlOf(this)) tc->SetItemIndex(index_);
}

void TkxTabItem::ArrangeChildren() {
  inherited::ArrangeChildren();
  if (arranging_) return;
  TkxTabControl* tc = TabControlOf(this);
  if (!layout_ || !tc) return;
  TkxFlagGuard guard(arranging_, true);
  const TkxRect m = tc->Margins()->GetRect();
  const TkxRect p = layout_->Padding()->GetRect();
  // The page goes below the header, inside the control's margins and its own padding. In a control
  // of 200 by 200 without margins, an item 20 high and a page padding of 2 give the position (2,
  // 22) and a size of 196 by 176. The item's height must therefore be final before this runs.
  layout_->Position()->SetPoint(PointOf(p.Left + m.Left, m.Top + Height() + p.Top));
  layout_->SetWidth(tc->Width() - m.Left - m.Right - p.Left - p.Right);
  layout_->SetHeight(tc->Height() - Height() - m.Top - m.Bottom - p.Top - p.Bottom);
}

void TkxTabItem::BindStyleParts() {
  inherited::BindStyleParts();
  TkxTabControl* tc = TabControlOf(this);
  SetIsSelected(tc && tc->ItemIndex() == index_);
}

// ---- TkxTabControl

TkxTabControl::TkxTabControl() = default;
TkxTabControl::~TkxTabControl() = default;

void TkxTabControl::Initialize() {
  inherited::Initialize();
  SetWidth(200);
  SetHeight(200);
  SetCanFocused(true);
  AutoCapture = true;
  SetClipChildren(true);
}

TkxTabItem* TkxTabControl::ItemByIndex(int Index) const {
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* t = dynamic_cast<TkxTabItem*>(ChildAt(i)); t && t->index_ == Index) return t;
  return nullptr;
}

// The old item is looked up before itemIndex_ changes, and the new one after the layout, which may
// renumber the items. The value is not checked against the items: with three items, 5 or -1 shows
// no page and selects nothing, but OnChange still fires.
void TkxTabControl::SetItemIndex(int Value) {
  if (Value == itemIndex_) return;
  TWeakRef<TkxTabControl> self(this);
  if (TkxTabItem* old = ItemByIndex(itemIndex_)) old->SetIsSelected(false);
  if (!self) return;
  itemIndex_ = Value;
  ArrangeChildren();
  if (TkxTabItem* now = ItemByIndex(itemIndex_)) now->SetIsSelected(true);
  if (self) OnChange(this);
}

std::string TkxTabControl::DesignItemClassName() { return "TkxTabItem"; }
std::string TkxHudTabControl::DesignItemClassName() { return "TkxHudTabItem"; }

void TkxTabControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTabControl> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (self) ArrangeChildren();
}

void TkxTabControl::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
}

void TkxTabControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseUp(Button, Shift, X, Y);
}

void TkxTabControl::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  inherited::MouseWheel(Shift, WheelDelta, Handled);
}

void TkxTabControl::PaintSubtree() { inherited::PaintSubtree(); }

void TkxTabControl::ArrangeChildren() {
  inherited::ArrangeChildren();
  if (arranging_ || IsDestroying()) return;
  // Moving and resizing children can ask for another layout; a nested call stops after the
  // inherited part.
  TkxFlagGuard guard(arranging_, true);

  // Header height and numbering.
  float h = 0;
  int n = 0;
  std::vector<TkxTabItem*> items;
  for (int i = 0; i < ChildCount(); ++i) {
    auto* t = dynamic_cast<TkxTabItem*>(ChildAt(i));
    if (!t || !t->Visible()) continue;
    t->index_ = n++;
    // The row is as high as its tallest visible item with padding. Items of 20 and 24 with a
    // padding of 1 above and below need 22 and 26, so h is 26.
    h = std::max(h, t->Padding()->Top() + t->Height() + t->Padding()->Bottom());
    items.push_back(t);
  }

  // The style fills the area below the header row.
  if (TkxVisualObject* s = StyleObject()) {
    const TkxRect p = s->Padding()->GetRect();
    // Alignment is switched off, here and for items and pages below, so that it does not compete
    // with the positions set by hand.
    s->SetAlign(TkxAlign::kaNone);
    s->Position()->SetPoint(PointOf(p.Left, h + p.Top));
    s->SetWidth(Width() - p.Left - p.Right);
    s->SetHeight(Height() - h - p.Top - p.Bottom);
    s->BringToFront();
  }

  // The header row, left to right; each item's page is shown only while it is selected.
  float x = 0;
  // The calls in the loop can run code that frees an item, so it walks weak references and skips
  // those that are gone.
  for (const TWeakRef<TkxTabItem>& ref : std::vector<TWeakRef<TkxTabItem>>(items.begin(), items.end())) {
    TkxTabItem* t = ref.Get();
    if (!t) continue;
    const TkxRect p = t->Padding()->GetRect();
    t->SetAlign(TkxAlign::kaNone);
    t->Position()->SetPoint(PointOf(x + p.Left, p.Top));
    if (TkxVisualObject* page = t->Layout()) {
      const bool shown = t->index_ == itemIndex_;
      page->SetAlign(TkxAlign::kaNone);
      page->SetVisible(shown);
      page->SetDesignHide(!shown);
      page->SetClipChildren(true);
      // The style was brought to the front above, so the selected page has to be raised over it.
      if (shown) page->BringToFront();
    }
    // Stretches the item to the full row: with h = 26 and a padding of 1 above and below it
    // becomes 24 high, and a repeated layout finds the same h.
    t->SetHeight(h - p.Top - p.Bottom);
    x += p.Left + t->Width() + p.Right;
    // Runs after the height is set, because the item places its page from that height.
    t->ArrangeChildren();
  }
}

void TkxTabControl::BindStyleParts() {
  inherited::BindStyleParts();
  // The style object has just been bound and still needs its place below the header row.
  ArrangeChildren();
}

void RegisterTabControlClasses() {
  RegisterObjectCategory("Controls", {&TkxTabControl::StaticClassInfo()});
  RegisterObjectCategory("HUD", {&TkxHudTabControl::StaticClassInfo()});
  RegisterObjectCategory("Items", {&TkxTabItem::StaticClassInfo(), &TkxHudTabItem::StaticClassInfo()});
}

}  // namespace kx
