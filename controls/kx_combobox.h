#pragma once
// Combo boxes: a control that owns a popup holding a list box and shows a live copy of the
// selected item; the list and combo box filled from a wide-string list; the HUD list variants;
// the source's start-up registration.
#include <memory>

#include "kx_canvas.h"
#include "kx_listbox.h"
#include "kx_popups.h"
#include "kx_wide_strings.h"

namespace kx {

class TkxComboBox;

// The list inside a combo box's popup.
class TkxComboListBox : public TkxListBox {
  KX_CLASS(TkxComboListBox, TkxListBox)
  void Initialize() override;

  TkxComboBox* ComboBox() const { return comboBox_.Get(); }

  // A release over an item of the open list picks it; any release closes the list.
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  // Only a pending style of the list itself; its items keep theirs.
  void ApplyStyle() override;

private:
  friend class TkxComboBox;
  friend class TkxStringComboBox;
  TWeakRef<TkxComboBox> comboBox_;
};

class TkxComboBox : public TkxControl {
  KX_CLASS(TkxComboBox, TkxControl)
  void Initialize() override;

  // -1 without a list.
  int ItemIndex() const;
  // Fires OnChange on every call, also when the index stays.
  void SetItemIndex(int Value);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int Value) { dropDownCount_ = Value; }
  TkxPlacement Placement() const { return placement_; }
  void SetPlacement(TkxPlacement Value) { placement_ = Value; }
  float ScrollBarSize() const;
  void SetScrollBarSize(float Value);
  TNotifyEvent OnChange;

  TkxPopup* Popup() const { return popup_.Get(); }
  TkxComboListBox* ListBox() const { return list_.Get(); }
  // Opens the list under the box, or closes it when open.
  virtual void DropDown();
  virtual void Clear();

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  std::string DesignItemClassName() override { return "TkxListBoxItem"; }
  void AddObject(TkxObject* Child) override;
  void DesignerDoubleClicked() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void ArrangeChildren() override;

protected:
  void BeforeDestruction() override;
  void ParentChanged() override;
  void BindStyleParts() override;

private:
  void PaintSelectedItem(TObject* Part, TkxCanvas* Canvas, const TkxRect& R);
  float OpenHeight() const;

  int dropDownCount_ = 8;
  // Owned by the combo box; the popup is a child of the combo box's parent, which may free it.
  TWeakRef<TkxPopup> popup_;
  TWeakRef<TkxComboListBox> list_;
  TkxPlacement placement_ = TkxPlacement::kxPlacementBottom;
};

// A list box whose items are made from Items, one text item per string.
class TkxStringListBox : public TkxListBox {
  KX_CLASS(TkxStringListBox, TkxListBox)
  TkxStringListBox();
  ~TkxStringListBox() override;
  void Initialize() override;

  TkxWideStringList* Items() const { return items_.get(); }
  void SetItems(const TkxWideStringList* Value) { items_->Assign(Value); }
  TkxTextAlign TextAlign() const { return textAlign_; }
  void SetTextAlign(TkxTextAlign Value);

  void EndUpdate() override;

protected:
  void BindStyleParts() override;

private:
  void Rebuild();

  std::unique_ptr<TkxWideStringList> items_;
  TkxTextAlign textAlign_ = TkxTextAlign::kxTextAlignCenter;
};

// A combo box whose items are made from Items; it keeps its index through a rebuild.
class TkxStringComboBox : public TkxComboBox {
  KX_CLASS(TkxStringComboBox, TkxComboBox)
  TkxStringComboBox();
  ~TkxStringComboBox() override;
  void Initialize() override;

  float ItemHeight() const { return itemHeight_; }
  void SetItemHeight(float Value);
  TkxWideStringList* Items() const { return items_.get(); }
  void SetItems(const TkxWideStringList* Value) { items_->Assign(Value); }
  TkxTextAlign TextAlign() const { return textAlign_; }
  void SetTextAlign(TkxTextAlign Value);

  void Clear() override;

protected:
  void BindStyleParts() override;

private:
  void Rebuild();

  float itemHeight_ = 19;
  std::unique_ptr<TkxWideStringList> items_;
  TkxTextAlign textAlign_ = TkxTextAlign::kxTextAlignCenter;
};

class TkxHudListBox : public TkxListBox {
  KX_CLASS(TkxHudListBox, TkxListBox)
};
class TkxHudHorzListBox : public TkxHorzListBox {
  KX_CLASS(TkxHudHorzListBox, TkxHorzListBox)
  void Initialize() override;
};
class TkxHudStringListBox : public TkxStringListBox {
  KX_CLASS(TkxHudStringListBox, TkxStringListBox)
  void Initialize() override;
};
class TkxHudComboBox : public TkxComboBox {
  KX_CLASS(TkxHudComboBox, TkxComboBox)
  void Initialize() override;
};
class TkxHudStringComboBox : public TkxStringComboBox {
  KX_CLASS(TkxHudStringComboBox, TkxStringComboBox)
  void Initialize() override;
};

// The categories "Controls", "Items" and "HUD" with the list box source's classes.
void RegisterListBoxClasses();

}  // namespace kx
