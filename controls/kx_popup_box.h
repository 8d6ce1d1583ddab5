#pragma once
// TkxPopupBox: a button that offers a list of strings through the platform's popup menu and
// shows the chosen one as its caption.
#include "kx_buttons.h"
#include "kx_menus.h"
#include "kx_wide_strings.h"

namespace kx {

class TkxPopupBox : public TkxButton {
  KX_CLASS(TkxPopupBox, TkxButton)
  TkxPopupBox();
  ~TkxPopupBox() override;
  void Initialize() override;

  TkxWideStringList* Items() const { return items_.get(); }
  void SetItems(const TkxWideStringList* Value) { items_->Assign(Value); }
  int ItemIndex() const { return itemIndex_; }
  // -1 chooses nothing; an index past the end raises the list's index error and stores nothing.
  void SetItemIndex(int Value);
  TNotifyEvent OnChange;
  // The platform menu the box opens.
  TPopupMenu* Menu() const { return menu_.get(); }

  virtual void ItemsChanged();
  virtual void ShowPopupMenu();
  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void Click() override;

private:
  std::unique_ptr<TkxWideStringList> items_;
  int itemIndex_ = -1;
  TOwnedPtr<TPopupMenu> menu_;
};

class TkxHudPopupBox : public TkxPopupBox {
  KX_CLASS(TkxHudPopupBox, TkxPopupBox)
};

}  // namespace kx
