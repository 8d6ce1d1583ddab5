#pragma once
// TkxTabControl: captioned tab items laid out left to right in one header row; the page of the
// selected item is shown below the row. TkxTabItem: one header, naming its page by Layout.
#include <string>

#include "kx_control.h"
#include "kx_events.h"
#include "kx_text_control.h"

namespace kx {

class TkxTabItem : public TkxTextControl {
  KX_CLASS(TkxTabItem, TkxTextControl)
  TkxTabItem();
  ~TkxTabItem() override;
  void Initialize() override;

  // The index among the visible tab items, given by the tab control's layout.
  int Index() const { return index_; }
  // The page shown while this item is selected (not owned); cleared when the page is freed.
  TkxVisualObject* Layout() const { return layout_; }
  void SetLayout(TkxVisualObject* Value);
  bool IsSelected() const { return isSelected_; }
  // Stores even an unchanged value and fires "IsSelected".
  void SetIsSelected(bool Value);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DesignerSelected() override;
  void DesignerInserted() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void ArrangeChildren() override;
  void BindStyleParts() override;

private:
  friend class TkxTabControl;
  int index_ = 0;
  TkxVisualObject* layout_ = nullptr;
  bool isSelected_ = false;
};

class TkxTabControl : public TkxControl {
  KX_CLASS(TkxTabControl, TkxControl)
  TkxTabControl();
  ~TkxTabControl() override;
  void Initialize() override;

  // -1 selects no tab; an index that names no item is stored as given.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Value);
  // The first child tab item whose index is Index, or null.
  TkxTabItem* ItemByIndex(int Index) const;
  TNotifyEvent OnChange;

  std::string DesignItemClassName() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void PaintSubtree() override;
  void ArrangeChildren() override;
  void BindStyleParts() override;

private:
  int itemIndex_ = -1;
};

class TkxHudTabItem : public TkxTabItem {
  KX_CLASS(TkxHudTabItem, TkxTabItem)
};

class TkxHudTabControl : public TkxTabControl {
  KX_CLASS(TkxHudTabControl, TkxTabControl)
  std::string DesignItemClassName() override;
};

// The unit's start-up registration: the categories "Controls", "HUD" and "Items".
void RegisterTabControlClasses();

}  // namespace kx
