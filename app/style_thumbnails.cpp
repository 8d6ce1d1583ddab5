/*
 * Recompose copies the crop, composes the items in view and queues the others in waiting_. Step,
 * run by work_, and Finish both drain that queue through Compose, so a new Recompose replaces crop
 * and queue together.
 */
#include "style_thumbnails.h"

#include <chrono>

#include "kx_geometry.h"

namespace vellumark {

namespace {

// About one frame's share: the loop turns to input and repaints between slices.
constexpr auto SliceTime = std::chrono::milliseconds(4);

}  // namespace

void TStyleThumbnails::Recompose(kx::TkxListBox& List, const kx::TkxBitmap& Crop48) {
  crop_.Assign(Crop48);
  waiting_.clear();
  kx::TkxVisualObject* content = List.Content();
  if (!content) return;
  const kx::TkxRect view = List.GetAbsoluteRect();
  std::vector<TkxStyleItem*> later;
  for (int i = 0; i < content->ChildCount(); ++i) {
    auto* item = dynamic_cast<TkxStyleItem*>(content->ChildAt(i));
    if (!item || !item->Result()) continue;
    if (item->Visible() && kx::RectsIntersect(item->GetAbsoluteRect(), view))
      Compose(item);
    else
      later.push_back(item);
  }
  waiting_.reserve(later.size());
  // Filled in reverse so that taking from the back follows list order: C, D, E are stored as E, D,
  // C, and C is composed first.
  for (auto it = later.rbegin(); it != later.rend(); ++it) waiting_.emplace_back(*it);
  if (waiting_.empty())
    work_.Stop();
  else
    work_.Start([this] { return Step(); });
}

void TStyleThumbnails::Finish() {
  work_.Stop();
  while (!waiting_.empty()) {
    TkxStyleItem* item = waiting_.back().Get();
    waiting_.pop_back();
    if (item) Compose(item);
  }
}

bool TStyleThumbnails::Step() {
  const auto end = std::chrono::steady_clock::now() + SliceTime;
  while (!waiting_.empty()) {
    // Null if the item was freed while it waited; its entry is just dropped.
    TkxStyleItem* item = waiting_.back().Get();
    waiting_.pop_back();
    if (item) Compose(item);
    // Tested after composing, so a slice shortens the queue even when one thumbnail outlasts
    // SliceTime.
    if (std::chrono::steady_clock::now() >= end) break;
  }
  return !waiting_.empty();
}

void TStyleThumbnails::Compose(TkxStyleItem* Item) { Item->ComposeThumbnail(crop_); }

}  // namespace vellumark
