// The popup box: its menu is rebuilt from Items at every click and estimated at 20 pixels per
// item, centred vertically on the box.
#include "kx_popup_box.h"

#include "kx_class_builder.h"
#include "kx_exceptions.h"
#include "kx_numtext.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxPopupBox) {
  b.Property("Items", &TkxPopupBox::Items, &TkxPopupBox::SetItems);
  b.Property("ItemIndex", &TkxPopupBox::ItemIndex, &TkxPopupBox::SetItemIndex);
  b.Property("OnChange", &TkxPopupBox::OnChange, &TkxPopupBox::OnChange);
}

KX_IMPLEMENT_CLASS(TkxHudPopupBox) { b.Hud(); }

TkxPopupBox::TkxPopupBox() : items_(std::make_unique<TkxWideStringList>()), menu_(CreateUnique<TPopupMenu>()) {
  // The handler holds a bare this, which is why the destructor clears it before the list is
  // released.
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TkxPopupBox::~TkxPopupBox() { items_->OnChange.Clear(); }

void TkxPopupBox::Initialize() {
  inherited::Initialize();
  SetHeight(21);
}

void TkxPopupBox::ItemsChanged() { RequestRepaint(); }

void TkxPopupBox::SetItemIndex(int Value) {
  if (Value == itemIndex_) return;
  // Checked before anything is stored, so a failed call leaves the old index and caption.
  if (Value >= items_->Count()) throw EListError("list index error");
  itemIndex_ = Value;
  // Setting the caption may run code that frees the box; OnChange is then skipped.
  TWeakRef<TkxPopupBox> self(this);
  if (itemIndex_ >= 0)
    SetText((*items_)[itemIndex_]);
  else
    RequestRepaint();
  if (self) OnChange(this);
}

TValue TkxPopupBox::GetData() { return TValue(Text()); }

void TkxPopupBox::SetData(const TValue& Value) { SetItemIndex(items_->IndexOf(Value.AsWString())); }

void TkxPopupBox::Click() {
  // A click handler may free the box, so the menu opens only if it still exists.
  TWeakRef<TkxPopupBox> self(this);
  inherited::Click();
  if (self) ShowPopupMenu();
}

void TkxPopupBox::ShowPopupMenu() {
  menu_->Clear();
  TWeakRef<TkxPopupBox> self(this);
  for (int i = 0; i < items_->Count(); ++i) {
    // The menu was just cleared and is filled in list order, so an entry's MenuIndex is its index
    // in Items. The weak reference makes a choice do nothing once the box is gone.
    TMenuItem* item = menu_->Add(Utf16ToUtf8((*items_)[i]), [self](TObject* Sender) {
      if (TkxPopupBox* box = self.Get()) box->SetItemIndex(static_cast<TMenuItem*>(Sender)->MenuIndex());
    });
    item->SetChecked(i == itemIndex_);
    item->SetEnabled(true);
  }
  if (!Scene()) return;
  // Half the box height minus half the estimated menu height: with height 21 and 3 items, 10.5 -
  // 30 = -19.5, truncated to -19, so the menu starts above the box.
  const float y = float(Trunc(Height() / 2 - float((items_->Count() * 20) / 2)));
  const TkxPoint a = LocalToAbsolute(PointOf(0, y));
  const TPoint p = Scene()->ClientToScreen(TPoint{int(Trunc(a.X)), int(Trunc(a.Y))});
  menu_->PopupComponent = this;
  menu_->Popup(p.X, p.Y);
}

}  // namespace kx
