#pragma once
// List boxes: a scrolled list or grid of item controls kept in a content object, the item, the
// highlight placed over the selected item, and the list laid out left to right.
#include <cstdint>
#include <optional>

#include "kx_control.h"
#include "kx_list_lines.h"

namespace kx {

class TkxListAxes;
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
  virtual void EndUpdate();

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
  // Shows the highlight over Item (its visibility by the focus rule unless Always).
  void PlaceSelection(TkxVisualObject& Item, bool Always);
  void HideSelection();
  void ArrangeBase() { TkxControl::ArrangeChildren(); }

  // The arrangement both lists share, along the lines of each (rows or columns of items).
  // Sizes the content, the items and the lines in Rect and shows the scroll bar across the
  // lines when they need it, taking its room from Rect; true when the scroll bar shows. The
  // room for fixed-size items leaves out the list's own Padding when InsetByPadding.
  bool SizeLines(const TkxListAxes& A, TkxRect& Rect, bool InsetByPadding);
  // The content rect less a shown scroll bar.
  TkxRect ItemsRect(const TkxListAxes& A);
  // Places the items line by line in Rect, scrolled by a shown scroll bar, and numbers them; with
  // the line record of the same lines, only the lines in view now or at the last placement, and
  // the selected item's.
  void PlaceLines(const TkxListAxes& A, const TkxRect& Rect);
  // The ItemIndex setter, scrolling across the lines; the highlight shows whatever the focus
  // when AlwaysShow.
  void SelectIndex(const TkxListAxes& A, int Value, bool AlwaysShow);
  // The index a navigation key selects; none for any other key.
  std::optional<int> KeyTarget(const TkxListAxes& A, std::uint16_t Key) const;
  void ApplyScrollBarSize(const TkxListAxes& A, float Value);

  TkxLinedContent* content_ = nullptr;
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

private:
  // The content's children as a grid of Columns cells per line; a cell past the end or holding
  // a child that is no item gives null.
  int LineCount() const;
  TkxListBoxItem* Cell(int Line, int Column) const;
  void FitItems(const TkxListAxes& A, const TkxRect& Rect, bool InsetByPadding, TkxScrollBar* Sb);
  float EqualizeLines(const TkxListAxes& A);
  bool FitScrollBar(const TkxListAxes& A, TkxRect& Rect, float Total, TkxScrollBar& Sb);
  void TurnScrollBar(const TkxListAxes& A, TkxScrollBar& Sb);
  void PlaceInLine(const TkxListAxes& A, TkxListBoxItem& Item, int Column, float Start, float Cell, float Scroll);
  void PlaceShownLines(const TkxListAxes& A, float Scroll);
  // An item just appended to the rows of the vertical list, arranged as a whole arrangement would
  // arrange it; false (nothing done) when the whole list has to be arranged again.
  bool AppendToRows(TkxListBoxItem& Item);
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
