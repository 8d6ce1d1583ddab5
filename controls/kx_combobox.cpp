// Combo boxes and string lists. The combo box's popup is a sibling of the box (a child of the
// box's parent) so that it opens against the box wherever the box sits; both it and the list
// are owned by the box and held weakly, since the parent may free the popup first. The items
// live in the list but stream as children of the box.
#include "kx_combobox.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_flag_guard.h"
#include "kx_scene_update_lock.h"
#include "kx_streaming.h"
#include "kx_text_control.h"

namespace kx {

// A combo box builds a popup with a list in it, opens it on a left press and takes the choice when
// the mouse is released over the list. The chosen item is never moved; the box paints it a second
// time inside its own content part. The string variants keep a list of strings and turn it into
// throwaway items, all of them made anew by Rebuild whenever the strings, the alignment or the
// style change. Events may free the box, the popup or the list, so weak references are checked
// again after such calls.
KX_IMPLEMENT_CLASS(TkxComboListBox) {}

// The defaults of 8 rows and a scroll bar of 16 repeat what Initialize and ScrollBarSize use, so
// change them together.
KX_IMPLEMENT_CLASS(TkxComboBox) {
  b.Property("ItemIndex", &TkxComboBox::ItemIndex, &TkxComboBox::SetItemIndex);
  b.Property("DropDownCount", &TkxComboBox::DropDownCount, &TkxComboBox::SetDropDownCount).Default(8);
  b.Property("Placement", &TkxComboBox::Placement, &TkxComboBox::SetPlacement)
      .Default(TkxPlacement::kxPlacementBottom);
  b.Property("ScrollBarSize", &TkxComboBox::ScrollBarSize, &TkxComboBox::SetScrollBarSize).Default(16.0f);
  b.Property("OnChange", &TkxComboBox::OnChange, &TkxComboBox::OnChange);
}

KX_IMPLEMENT_CLASS(TkxStringListBox) {
  b.Property("TextAlign", &TkxStringListBox::TextAlign, &TkxStringListBox::SetTextAlign)
      .Default(TkxTextAlign::kxTextAlignCenter);
  b.Property("Items", &TkxStringListBox::Items, &TkxStringListBox::SetItems);
  b.Property("ItemIndex", &TkxStringListBox::ItemIndex, &TkxStringListBox::SetItemIndex);
}

KX_IMPLEMENT_CLASS(TkxStringComboBox) {
  b.Property("TextAlign", &TkxStringComboBox::TextAlign, &TkxStringComboBox::SetTextAlign)
      .Default(TkxTextAlign::kxTextAlignCenter);
  b.Property("ItemHeight", &TkxStringComboBox::ItemHeight, &TkxStringComboBox::SetItemHeight).Default(19.0f);
  b.Property("Items", &TkxStringComboBox::Items, &TkxStringComboBox::SetItems);
  b.Property("ItemIndex", &TkxStringComboBox::ItemIndex, &TkxStringComboBox::SetItemIndex);
}

KX_IMPLEMENT_CLASS(TkxHudListBox) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudHorzListBox) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudStringListBox) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudComboBox) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudStringComboBox) { b.Hud(); }

namespace {

// Puts back the size and the opacity that painting a copy of an item elsewhere changed,
// however the painting ends.
class TkxItemCopyGuard {
public:
  // Takes the size at construction, so the guard has to exist before the item is resized for
  // painting.
  explicit TkxItemCopyGuard(TkxVisualObject& Item) : item_(Item), width_(Item.Width()), height_(Item.Height()) {}
  ~TkxItemCopyGuard() {
    item_.OpacityChanged();
    item_.SetSizeSilent(width_, height_);
  }
  TkxItemCopyGuard(const TkxItemCopyGuard&) = delete;
  TkxItemCopyGuard& operator=(const TkxItemCopyGuard&) = delete;

private:
  TkxVisualObject& item_;
  float width_, height_;
};

// A text control standing for one string inside a generated item.
void AddTextItem(TkxListBoxItem& Item, const std::u16string& Text, const char* Style, TkxTextAlign Align) {
  // Owned by the item, so clearing the list frees the text along with it.
  auto* text = Create<TkxTextControl>(&Item);
  text->SetParent(&Item);
  text->SetText(Text);
  text->SetAlign(TkxAlign::kaContents);
  text->SetResource(Style);
  text->SetTextAlign(Align);
  // Lets the mouse reach the item underneath, whose Index is what the list needs for a choice.
  text->SetHitTest(false);
  text->SetLocked(true);
  // The string is already stored in Items; streaming the control as well would bring it back
  // twice.
  text->SetStored(false);
}

}  // namespace

// ---- TkxComboListBox

void TkxComboListBox::Initialize() {
  inherited::Initialize();
  SetHideSelectionUnfocused(false);
}

// Makes the choice on release. The inherited handler goes first and may free the list, hence the
// check before Parent is read. When the list isn't in an open popup, or its box is gone, nothing
// more happens.
void TkxComboListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxComboListBox> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  auto* popup = dynamic_cast<TkxPopup*>(Parent());
  TkxComboBox* combo = comboBox_.Get();
  if (!popup || !popup->IsOpen() || !combo) return;
  // SetItemIndex fires the box's OnChange, and its handler may free the popup, so the popup is
  // looked up again before it is closed.
  TWeakRef<TkxPopup> open(popup);
  const TkxRect r = GetLocalRect();
  // A release outside the list chooses nothing but still closes the popup.
  if (X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom)
    if (TkxListBoxItem* item = ItemAtPoint(X, Y)) combo->SetItemIndex(item->Index);
  if (TkxPopup* p = open.Get()) p->SetIsOpen(false);
}

void TkxComboListBox::ApplyStyle() {
  // Does the inherited work only when a style is waiting to be applied, so repeated calls cost
  // nothing.
  if (StylePending()) inherited::ApplyStyle();
}

// ---- TkxComboBox

void TkxComboBox::Initialize() {
  inherited::Initialize();
  dropDownCount_ = 8;
  auto* popup = Create<TkxPopup>(this);
  popup->SetStored(false);
  popup->SetLocked(true);
  popup->SetDesignHide(true);
  popup->SetStaysOpen(false);
  popup->SetPlacementTarget(this);
  // The box may have no parent at this point; ParentChanged moves the popup along once it gets
  // one.
  popup->SetParent(Parent());
  popup_ = popup;
  auto* list = Create<TkxComboListBox>(this);
  list->SetParent(popup);
  list->SetAlign(TkxAlign::kaClient);
  list->SetStored(false);
  // The way back from the list to its box; without it MouseUp could not pass on the choice.
  list->comboBox_ = this;
  list_ = list;
  SetWidth(100);
  SetHeight(23);
}

// A parent that is freeing its children frees the popup among them; the box then lets go of it,
// so that it is never freed twice.
void TkxComboBox::BeforeDestruction() {
  if (TkxPopup* popup = popup_.Get())
    if (TkxObject* p = popup->Parent(); p && p->IsDestroying()) RemoveComponent(popup);
  inherited::BeforeDestruction();
}

int TkxComboBox::ItemIndex() const {
  const TkxComboListBox* list = list_.Get();
  // The list holds the index, the box has no copy. -1 stands both for no selection and for a list
  // that is gone.
  return list ? list->ItemIndex() : -1;
}

// The list is changed first, so an OnChange handler reads the new index. The event follows every
// call, even one that sets the same index again, which is why Rebuild writes the list's field
// directly.
void TkxComboBox::SetItemIndex(int Value) {
  TWeakRef<TkxComboBox> self(this);
  if (TkxComboListBox* list = list_.Get()) list->SetItemIndex(Value);
  if (!self) return;
  OnChange(this);
  if (self) RequestRepaint();
}

float TkxComboBox::ScrollBarSize() const {
  const TkxComboListBox* list = list_.Get();
  return list ? list->ScrollBarSize() : 16;
}

void TkxComboBox::SetScrollBarSize(float Value) {
  if (TkxComboListBox* list = list_.Get()) list->SetScrollBarSize(Value);
}

float TkxComboBox::OpenHeight() const {
  const TkxComboListBox* list = list_.Get();
  const float item = list ? list->ItemHeight() : 0;
  // Rows of unknown height are taken to be as high as the box less 4. Eight rows of 19 give 152,
  // and so does a box 23 high whose list has no item height: 8 * (23 - 4).
  return float(dropDownCount_) * (item > 0 ? item : Height() - 4);
}

// Works as a toggle: a second call closes the popup. Placement and size are taken from the box at
// each opening, so changes made while it was closed count.
void TkxComboBox::DropDown() {
  TkxPopup* popup = popup_.Get();
  TkxComboListBox* list = list_.Get();
  if (!popup || !list) return;
  if (popup->IsOpen()) {
    popup->SetIsOpen(false);
    return;
  }
  popup->SetPlacement(placement_);
  popup->SetWidth(Width());
  popup->SetHeight(OpenHeight());
  // A style changed since the last opening shows now.
  list->SetResource(list->Resource());
  TWeakRef<TkxComboListBox> keep(list);
  popup->SetIsOpen(true);
  // Opening can run code that frees the list or closes the popup again, so the focus moves only if
  // both are still there and open.
  if (keep && popup_ && popup_->IsOpen()) keep->SetFocus();
}

void TkxComboBox::Clear() {
  if (TkxComboListBox* list = list_.Get()) list->Clear();
}

// Reports the list's items as if they were children of the box, because the popup and the list
// themselves are not stored. Generated items have Stored off and are passed over, so a string
// combo box streams its strings only.
void TkxComboBox::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  TkxComboListBox* list = list_.Get();
  if (!list || !list->Content()) return;
  TkxVisualObject* content = list->Content();
  for (int i = 0; i < content->ChildCount(); ++i)
    if (TkxObject* c = content->ChildAt(i); c->Stored()) Proc(c);
}

// The counterpart of GetChildren: items and selection marks added to the box go to its list, and
// other children, such as style parts, stay with the box.
void TkxComboBox::AddObject(TkxObject* Child) {
  TkxComboListBox* list = list_.Get();
  if (list && (dynamic_cast<TkxListBoxItem*>(Child) || dynamic_cast<TkxListBoxSelection*>(Child))) {
    list->AddObject(Child);
    if (TkxVisualObject* v = Child->AsVisual()) v->SetLocked(IsDesignMode());
    return;
  }
  inherited::AddObject(Child);
}

void TkxComboBox::ParentChanged() {
  inherited::ParentChanged();
  // Keeps the popup a sibling of the box when the box moves to another parent. An open popup is
  // left where it is.
  if (TkxPopup* popup = popup_.Get(); popup && !popup->IsOpen()) popup->SetParent(Parent());
}

void TkxComboBox::DesignerDoubleClicked() {
  inherited::DesignerDoubleClicked();
  TkxPopup* popup = popup_.Get();
  if (!popup) return;
  // Each double click in the designer shows or hides the popup. It is put directly under the box
  // whatever Placement says: a box at y 40 and 23 high gets its popup at 63.
  popup->SetDesignHide(!popup->DesignHide());
  popup->SetWidth(Width());
  popup->SetHeight(OpenHeight());
  popup->Position()->SetPoint(PointOf(Position()->X(), Position()->Y() + Height()));
}

void TkxComboBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxComboBox> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  // Opens on the press, whereas the choice is made on a release in the list.
  if (self && Button == TMouseButton::mbLeft) DropDown();
}

void TkxComboBox::ArrangeChildren() {
  inherited::ArrangeChildren();
  // Setting the widths below can cause another arrangement; the flag stops that from recursing.
  if (arranging_) return;
  TkxFlagGuard guard(arranging_, true);
  if (TkxPopup* popup = popup_.Get()) popup->SetWidth(Width());
  if (TkxComboListBox* list = list_.Get()) list->SetWidth(Width());
}

void TkxComboBox::BindStyleParts() {
  inherited::BindStyleParts();
  auto* content = dynamic_cast<TkxContent*>(FindStylePart("content"));
  if (!content) return;
  // The handler belongs to a style part and may be called after the box is gone, so it holds a
  // weak reference instead of this.
  TWeakRef<TkxComboBox> self(this);
  content->OnPaint = [self](TObject* Part, TkxCanvas* Canvas, const TkxRect& R) {
    if (TkxComboBox* box = self.Get()) box->PaintSelectedItem(Part, Canvas, R);
  };
  // Brings the selected item to the width at which it will be painted in the box.
  if (TkxComboListBox* list = list_.Get())
    if (TkxListBoxItem* item = list->Selected()) item->SetWidth(content->Width());
}

// The box shows a live copy of the selected item, whatever the item holds, drawn into the
// style's content part at the box's opacity.
void TkxComboBox::PaintSelectedItem(TObject* Part, TkxCanvas* Canvas, const TkxRect& R) {
  TkxComboListBox* list = list_.Get();
  TkxListBoxItem* item = list ? list->Selected() : nullptr;
  // With nothing selected the content part stays empty.
  if (!item || !Canvas) return;
  // Must come before the two changes below, because it records the item's size. The item goes on
  // living in the list, which needs its own size back after the painting.
  TkxItemCopyGuard guard(*item);
  item->SetSizeSilent(WidthOf(R), HeightOf(R));
  item->OverrideAbsoluteOpacity(Opacity());
  item->PaintTo(Canvas, R, dynamic_cast<TkxObject*>(Part));
}

// ---- TkxStringListBox

TkxStringListBox::TkxStringListBox() : items_(std::make_unique<TkxWideStringList>()) {
  // Editing the strings in place is enough to refresh the list; no setter has to be called.
  items_->OnChange = [this](TObject*) { Rebuild(); };
}

// The handler captures this and would otherwise be able to call Rebuild on a list that is being
// destroyed.
TkxStringListBox::~TkxStringListBox() { items_->OnChange.Clear(); }

void TkxStringListBox::Initialize() {
  inherited::Initialize();
  SetItemHeight(19);
  SetResource("listboxstyle");
}

void TkxStringListBox::SetTextAlign(TkxTextAlign Value) {
  if (Value == textAlign_) return;
  textAlign_ = Value;
  // The alignment is copied into each text control when it is made, so existing items have to be
  // generated again.
  if (!IsLoading()) Rebuild();
}

void TkxStringListBox::EndUpdate() {
  inherited::EndUpdate();
  // Rebuild does nothing while an update is open, so only the outermost EndUpdate brings the items
  // up to date, once for all the changes made in between.
  if (updateCount_ == 0) Rebuild();
}

void TkxStringListBox::BindStyleParts() {
  inherited::BindStyleParts();
  Rebuild();
}

void TkxStringListBox::Rebuild() {
  // Calls made during an update or while loading are dropped, not queued; EndUpdate and
  // BindStyleParts call again later.
  if (updateCount_ > 0 || IsLoading() || IsDestroying() || !items_) return;
  TkxSceneUpdateLock lock(Scene());
  // Raised by hand, because ending with EndUpdate would call Rebuild again and never finish. The
  // count also turns away any Rebuild set off by the work below.
  ++updateCount_;
  {
    // Holds back arranging while items come and go. The inner block ends the guard before the
    // ArrangeChildren call below, which then lays out all items in one pass.
    TkxFlagGuard guard(arranging_, true);
    Clear();
    for (int i = 0; i < items_->Count(); ++i) {
      auto* item = Create<TkxListBoxItem>(this);
      item->SetParent(this);
      item->SetHeight(ItemHeight());
      item->SetStored(false);
      item->SetLocked(true);
      AddTextItem(*item, (*items_)[i], "listboxtextstyle", textAlign_);
    }
  }
  --updateCount_;
  ArrangeChildren();
}

// ---- TkxStringComboBox

TkxStringComboBox::TkxStringComboBox() : items_(std::make_unique<TkxWideStringList>()) {
  items_->OnChange = [this](TObject*) { Rebuild(); };
}

TkxStringComboBox::~TkxStringComboBox() { items_->OnChange.Clear(); }

void TkxStringComboBox::Initialize() {
  inherited::Initialize();
  itemHeight_ = 19;
  SetResource("comboboxstyle");
}

void TkxStringComboBox::SetItemHeight(float Value) {
  if (Value == itemHeight_) return;
  itemHeight_ = Value;
  // The height is copied into each item when it is made, so a new one means new items.
  Rebuild();
}

void TkxStringComboBox::SetTextAlign(TkxTextAlign Value) {
  if (Value == textAlign_) return;
  textAlign_ = Value;
  if (!IsLoading()) Rebuild();
}

void TkxStringComboBox::Clear() { inherited::Clear(); }

void TkxStringComboBox::BindStyleParts() {
  inherited::BindStyleParts();
  Rebuild();
}

void TkxStringComboBox::Rebuild() {
  if (IsLoading() || IsDestroying() || !items_) return;
  TkxSceneUpdateLock lock(Scene());
  TkxComboListBox* list = ListBox();
  // Clearing loses the selection, so the index is remembered here and put back at the end.
  const int keep = list ? list->ItemIndex() : -1;
  // Directly, so that clearing fires nothing.
  if (list) list->itemIndex_ = -1;
  Clear();
  for (int i = 0; i < items_->Count(); ++i) {
    auto* item = Create<TkxListBoxItem>(this);
    item->SetParent(this);
    item->SetHeight(itemHeight_);
    item->SetStored(false);
    item->SetLocked(true);
    AddTextItem(*item, (*items_)[i], "comboboxtextstyle", textAlign_);
  }
  ArrangeChildren();
  // Also written directly, so rebuilding never fires OnChange. The index is held to the last item:
  // 5 with three items left becomes 2, an empty list gives -1, and no selection stays -1. The list
  // is fetched again because creating the items ran other code.
  if (TkxComboListBox* l = ListBox()) l->itemIndex_ = std::min(keep, l->Count() - 1);
  RequestRepaint();
}

// ---- HUD variants

void TkxHudHorzListBox::Initialize() {
  inherited::Initialize();
  // Has to follow the inherited call so that this style is the one that remains.
  SetResource("hudlistboxstyle");
}

void TkxHudStringListBox::Initialize() {
  inherited::Initialize();
  SetResource("hudlistboxstyle");
}

void TkxHudComboBox::Initialize() {
  inherited::Initialize();
  // The drop-down list is a separate control with a style of its own, so styling the box alone
  // would leave it unchanged.
  if (TkxComboListBox* list = ListBox()) list->SetResource("hudcombolistboxstyle");
}

void TkxHudStringComboBox::Initialize() {
  inherited::Initialize();
  // Replaces the "comboboxstyle" set by the base class.
  SetResource("hudcomboboxstyle");
  if (TkxComboListBox* list = ListBox()) list->SetResource("hudcombolistboxstyle");
}

// Groups the public classes by category. The drop-down list is registered without one, since each
// combo box makes its own in Initialize.
void RegisterListBoxClasses() {
  RegisterObjectCategory("Controls", {&TkxListBox::StaticClassInfo(), &TkxListBoxSelection::StaticClassInfo(),
                                      &TkxComboBox::StaticClassInfo(), &TkxStringListBox::StaticClassInfo(),
                                      &TkxStringComboBox::StaticClassInfo(), &TkxHorzListBox::StaticClassInfo()});
  RegisterObjectCategory("Items", {&TkxListBoxItem::StaticClassInfo()});
  RegisterObjectCategory("HUD", {&TkxHudListBox::StaticClassInfo(), &TkxHudHorzListBox::StaticClassInfo(),
                                 &TkxHudComboBox::StaticClassInfo(), &TkxHudStringListBox::StaticClassInfo(),
                                 &TkxHudStringComboBox::StaticClassInfo()});
  RegisterClasses<TkxComboListBox>();
}

}  // namespace kx
