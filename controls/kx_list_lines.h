#pragma once
// What a list's last full arrangement left of its lines (the list box's rows or columns, the tree
// view's top-level items): where each line starts across, unscrolled, the items by index and the
// content's children that are no items. With it a scroll re-places only the lines in view, a
// paint or a hit test visits only them, and an index finds its item without a search. It holds
// while the content keeps the children it had then; the content drops it when they change.
#include <utility>
#include <vector>

#include "kx_control.h"

namespace kx {

class TkxListLines {
public:
  bool Valid() const { return valid_; }
  void Drop() { valid_ = false; }

  // A new record of Children content children, Columns to a line, cells Cell long.
  void Begin(int Children, int Columns, float Cell);
  // The next line, Thickness across; its items are added with AddItem.
  void AddLine(float Thickness) { starts_.push_back(starts_.back() + Thickness); }
  void AddItem(TkxVisualObject* Item, int Line) {
    items_.push_back(Item);
    itemLines_.push_back(Line);
  }
  void AddOther(int ChildIndex) { others_.push_back(ChildIndex); }
  void End() { valid_ = true; }

  int LineCount() const { return int(starts_.size()) - 1; }
  float LineStart(int Line) const { return starts_[std::size_t(Line)]; }
  float Total() const { return starts_.back(); }
  int Columns() const { return columns_; }
  float Cell() const { return cell_; }
  int Children() const { return children_; }
  int ItemCount() const { return int(items_.size()); }
  TkxVisualObject* Item(int Index) const {
    return Index >= 0 && Index < ItemCount() ? items_[std::size_t(Index)] : nullptr;
  }
  // The line of the item with that index; -1 for none.
  int ItemLine(int Index) const { return Index >= 0 && Index < ItemCount() ? itemLines_[std::size_t(Index)] : -1; }
  // Grows the last line to Thickness, or adds a line of it, for an item appended at the end.
  void Append(TkxVisualObject* Item, int Line, bool NewLine, float Thickness);

  // The lines that meet the span From..To across (unscrolled), edges included: first and last,
  // last below first when none does.
  std::pair<int, int> LinesMeeting(float From, float To) const;
  // The lines placed for the view at the last placement.
  void SetPlaced(std::pair<int, int> Lines) { placed_ = Lines; }
  std::pair<int, int> Placed() const { return placed_; }
  // The content children of the placed lines and the other children, in child order.
  void ShownChildren(const TkxVisualObject& Content, std::vector<TkxVisualObject*>& Out) const;

private:
  bool valid_ = false;
  int children_ = 0;
  int columns_ = 1;
  float cell_ = 0;
  std::vector<float> starts_{0.0f};
  std::vector<TkxVisualObject*> items_;
  std::vector<int> itemLines_;
  std::vector<int> others_;
  std::pair<int, int> placed_{0, -1};
};

// The content of a list with a line record: it drops the record whenever a child comes or goes,
// and a paint or a hit test visits only the children of the lines in view while the record holds.
class TkxLinedContent : public TkxContent {
  KX_CLASS(TkxLinedContent, TkxContent)
  TkxListLines& Lines() { return lines_; }

  void AddObject(TkxObject* Child) override;
  void RemoveObject(TkxObject* Child) override;
  void ChildrenMeeting(const TkxRect& Area, std::vector<TkxVisualObject*>& Out) override;
  // Styles reach the children in view; the others take theirs when they are first painted.
  void ApplyStyle() override;

private:
  TkxListLines lines_;
};

}  // namespace kx
