// The line record of a list and the content that keeps it.
#include "kx_list_lines.h"

#include <algorithm>

#include "kx_class_builder.h"

namespace kx {

// The record stays invalid until End, so lookups made while it is being filled fall back to
// walking the children.
void TkxListLines::Begin(int Children, int Columns, float Cell) {
  valid_ = false;
  children_ = Children;
  columns_ = Columns;
  cell_ = Cell;
  starts_.assign(1, 0.0f);
  items_.clear();
  itemLines_.clear();
  others_.clear();
  placed_ = {0, -1};
}

// Without NewLine the last line's end is recomputed from its start: starts 0, 20, 40 and Thickness
// 25 give 0, 20, 45. That needs a line already recorded.
void TkxListLines::Append(TkxVisualObject* Item, int Line, bool NewLine, float Thickness) {
  if (NewLine)
    starts_.push_back(starts_.back() + Thickness);
  else
    starts_.back() = starts_[starts_.size() - 2] + Thickness;
  items_.push_back(Item);
  itemLines_.push_back(Line);
  ++children_;
}

std::pair<int, int> TkxListLines::LinesMeeting(float From, float To) const {
  // Line l spans starts_[l]..starts_[l + 1]; the first whose end is not before From, then every
  // line up to the last that starts not after To.
  const auto first = std::lower_bound(starts_.begin() + 1, starts_.end(), From);
  const auto last = std::upper_bound(starts_.begin(), starts_.end() - 1, To);
  return {int(first - starts_.begin()) - 1, int(last - starts_.begin()) - 1};
}

void TkxListLines::ShownChildren(const TkxVisualObject& Content, std::vector<TkxVisualObject*>& Out) const {
  const int from = std::max(0, placed_.first * columns_);
  const int to = std::min(children_, (placed_.second + 1) * columns_);
  auto other = others_.begin();
  auto take = [&](int I) {
    if (TkxObject* c = Content.ChildAt(I)) {
      if (TkxVisualObject* v = c->AsVisual()) Out.push_back(v);
    }
  };
  // Others between from and to are skipped here, since the middle loop already takes them as
  // children.
  for (; other != others_.end() && *other < from; ++other) take(*other);
  for (int i = from; i < to; ++i) take(i);
  for (; other != others_.end(); ++other)
    if (*other >= to) take(*other);
}

KX_IMPLEMENT_CLASS(TkxLinedContent) {}

void TkxLinedContent::AddObject(TkxObject* Child) {
  // Drop clears only the flag; the list box's AppendToRows extends the kept data and makes it
  // valid again.
  lines_.Drop();
  inherited::AddObject(Child);
}

void TkxLinedContent::RemoveObject(TkxObject* Child) {
  // Items are held as raw pointers, so the record must not be used once one leaves.
  lines_.Drop();
  inherited::RemoveObject(Child);
}

void TkxLinedContent::ChildrenMeeting(const TkxRect& Area, std::vector<TkxVisualObject*>& Out) {
  if (lines_.Valid())
    lines_.ShownChildren(*this, Out);
  else
    inherited::ChildrenMeeting(Area, Out);
}

void TkxLinedContent::ApplyStyle() {
  if (!lines_.Valid()) {
    inherited::ApplyStyle();
    return;
  }
  std::vector<TkxVisualObject*> shown;
  lines_.ShownChildren(*this, shown);
  // Weak references, because styling one child may free another.
  const std::vector<TWeakRef<TkxVisualObject>> refs(shown.begin(), shown.end());
  for (const TWeakRef<TkxVisualObject>& ref : refs)
    if (TkxVisualObject* v = ref.Get()) v->ApplyStyle();
}

}  // namespace kx
