#pragma once
// TkxTreeView: a vertically scrolled tree of expandable items. Every item is an expander whose
// content holds its sub-items; the view sizes the tree bottom-up, stacks the top-level items
// and draws a highlight behind the selected one.
#include "kx_expander.h"
#include "kx_list_lines.h"
#include "kx_tracks.h"

namespace kx {

class TkxTreeView;

class TkxTreeViewItem : public TkxExpander {
  KX_CLASS(TkxTreeViewItem, TkxExpander)
  void Initialize() override;

  // The nearest ancestor that is a tree view, or a tree view item.
  TkxTreeView* TreeView() const;
  TkxTreeViewItem* ParentItem() const;
  // The deepest item under a scene point, this one when no sub-item holds it; null when this
  // item does not hold it.
  TkxTreeViewItem* ItemByPoint(float X, float Y);

  std::string DesignItemClassName() override { return ClassName(); }
  void DesignerSelected() override;
  void DesignerInserted() override;
  void ArrangeChildren() override;
  void SetIsExpanded(bool Value) override;

private:
  friend class TkxTreeView;
  // The line of a top-level item in its view's line record.
  int line_ = -1;
};

class TkxTreeViewSelection : public TkxControl {
  KX_CLASS(TkxTreeViewSelection, TkxControl)
  void Initialize() override;
  // Never shown in a form designer.
  void PaintSubtree() override;
};

class TkxTreeView : public TkxControl {
  KX_CLASS(TkxTreeView, TkxControl)
  void Initialize() override;

  TNotifyEvent OnChange;
  TkxTreeViewItem* Selected() const { return selected_.Get(); }
  virtual void SetSelected(TkxTreeViewItem* Item);
  float ItemHeight() const { return itemHeight_; }
  void SetItemHeight(float Value);
  bool HideSelectionUnfocused() const { return hideSelectionUnfocused_; }
  void SetHideSelectionUnfocused(bool Value) { hideSelectionUnfocused_ = Value; }
  float VScrollBarWidth() const;
  void SetVScrollBarWidth(float Value);

  // Frees every top-level item, from the last to the first.
  void Clear();
  // Not counted: one EndUpdate ends any number of BeginUpdate.
  void BeginUpdate() { updating_ = true; }
  void EndUpdate();
  bool Updating() const { return updating_; }
  // Collapses the top-level items; nested items keep their state.
  void CollapseAll();
  int Count() const;
  TkxTreeViewItem* ItemAt(int Index) const;
  // The deepest item under a point in local coordinates, or null.
  TkxTreeViewItem* ItemByPoint(float X, float Y);
  TkxContent* Content() const { return content_; }
  // The line record of the top-level items, dropped when one of them changes its height.
  TkxListLines& Lines() { return content_->Lines(); }
  TkxScrollBar* ScrollBar() const { return scrollBar_; }
  TkxTreeViewSelection* Highlight() const { return highlight_; }

  // Places the items again for the scroll bar's value, without sizing them.
  virtual void ArrangeItems();

  std::string DesignItemClassName() override { return "TkxTreeViewItem"; }
  void AddObject(TkxObject* Child) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void EnterFocus() override;
  void KillFocus() override;
  void ArrangeChildren() override;
  void BindStyleParts() override;

private:
  TkxRect ContentRect();
  // Stacks the items from the top, shifted by the scroll bar's value, and places the highlight;
  // with the line record, only the items in view now or at the last placement move, and the
  // one that holds the selected item.
  void PlaceItems(const TkxRect& R);
  void PlaceShownItems(const TkxRect& R, float Scroll);
  // Places the top-level item that holds Item for the current scroll.
  void PlaceItemOf(TkxTreeViewItem* Item);
  void PlaceHighlight();

  bool mouseSelecting_ = false;
  TWeakRef<TkxTreeViewItem> selected_;
  bool updating_ = false;
  float itemHeight_ = 19;
  bool hideSelectionUnfocused_ = true;
  TkxLinedContent* content_ = nullptr;
  TkxScrollBar* scrollBar_ = nullptr;
  TkxTreeViewSelection* highlight_ = nullptr;
};

}  // namespace kx
