#pragma once
// List boxes: a scrolled list or grid of item controls kept in a content object, the item, the
// highlight placed over the selected item, and the list laid out left to right.
#include <cstdint>

#include "kx_control.h"

namespace kx {

class TkxListBox;
class TkxScrollBar;

class TkxListBoxItem : public TkxControl {
  KX_CLASS(TkxListBoxItem, TkxControl)
  void Initialize() override;

  // The position among the list's items, renumbered by every arrangement.
  int Index = 0;
  // The nearest ancestor list box, or null.
  TkxListBox* ListBox() const;

  TComponent* GetParentComponent() const override;
  void DesignerSelected() override;

protected:
  void BeforeDestruction() override;
};

class TkxListBoxSelection : public TkxControl {
  KX_CLASS(TkxListBoxSelection, TkxControl)
  void Initialize() override;
  void PaintSubtree() override;
};

class TkxListBox : public TkxControl {
  KX_CLASS(TkxListBox, TkxControl)
  void Initialize() override;

  int ItemIndex() const { return itemIndex_; }
  virtual void SetItemIndex(int Value);
  // Sender is the newly selected item, null when the index names none.
  TNotifyEvent OnChange;
  bool DisableMouseWheel() const { return disableMouseWheel_; }
  void SetDisableMouseWheel(bool Value) { disableMouseWheel_ = Value; }
  float ScrollBarSize() const { return scrollBarSize_; }
  virtual void SetScrollBarSize(float Value);
  int Columns() const { return columns_; }
  void SetColumns(int Value);
  float ItemWidth() const { return itemWidth_; }
  void SetItemWidth(float Value);
  float ItemHeight() const { return itemHeight_; }
  void SetItemHeight(float Value);
  bool HideSelectionUnfocused() const { return hideSelectionUnfocused_; }
  void SetHideSelectionUnfocused(bool Value) { hideSelectionUnfocused_ = Value; }

  int Count() const;
  TkxListBoxItem* ItemByIndex(int Index) const;
  TkxListBoxItem* Selected() const { return ItemByIndex(itemIndex_); }
  TkxScrollBar* ScrollBarPart();
  TkxListBoxSelection* SelectionPart();
  TkxListBoxItem* ItemAtPoint(float X, float Y);
  TkxRect ContentRect();
  TkxVisualObject* Content() const { return content_; }

  virtual void ArrangeItems();
  // Frees every item; OnChange fires once afterwards when the selection changed.
  virtual void Clear();
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  std::string DesignItemClassName() override { return "TkxListBoxItem"; }
  void AddObject(TkxObject* Child) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void EnterFocus() override;
  void KillFocus() override;
  void ArrangeChildren() override;
  void BindStyleParts() override;

protected:
  friend class TkxListBoxItem;
  // The item just left the list: re-arrange and keep the index inside the list.
  void ItemRemoved();
  // The outer size of a child along each axis (Padding included).
  static float OuterHeight(TkxVisualObject& V);
  static float OuterWidth(TkxVisualObject& V);
  // Shows the highlight over Item (its visibility by the focus rule unless Always).
  void PlaceSelection(TkxVisualObject& Item, bool Always);
  void HideSelection();
  // Places the items row by row in Rect (the content rect less the scroll bar).
  void PlaceRows(const TkxRect& Rect);
  void ArrangeBase() { TkxControl::ArrangeChildren(); }

  TkxVisualObject* content_ = nullptr;
  int itemIndex_ = 0;
  bool mouseSelecting_ = false;
  bool disableMouseWheel_ = false;
  float scrollBarSize_ = 16;
  int columns_ = 1;
  float itemWidth_ = 0;
  float itemHeight_ = 0;
  int updateCount_ = 0;
  bool hideSelectionUnfocused_ = true;
  bool clearing_ = false;
};

// The same list laid out in columns from left to right and scrolled horizontally; Columns counts
// the items of one column.
class TkxHorzListBox : public TkxListBox {
  KX_CLASS(TkxHorzListBox, TkxListBox)
  void Initialize() override;

  void SetItemIndex(int Value) override;
  void SetScrollBarSize(float Value) override;
  void ArrangeItems() override;
  void ArrangeChildren() override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
};

}  // namespace kx
