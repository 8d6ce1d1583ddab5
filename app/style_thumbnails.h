#pragma once
// The style list's thumbnails composed from one 48 x 48 crop: the ones in view at once, the
// rest from the idle loop a few at a time, so that a long list never holds input.
#include <vector>

#include "kx_bitmap.h"
#include "kx_listbox.h"
#include "kx_timer.h"
#include "style_item.h"

namespace vellumark {

class TStyleThumbnails {
public:
  // Starts over with a copy of Crop48 for every style item of List; what was still waiting from
  // an earlier crop is dropped.
  void Recompose(kx::TkxListBox& List, const kx::TkxBitmap& Crop48);
  // Composes every thumbnail still waiting, now.
  void Finish();
  bool Pending() const { return !waiting_.empty(); }
  const kx::TkxBitmap& Crop() const { return crop_; }

private:
  bool Step();
  void Compose(TkxStyleItem* Item);

  kx::TkxBitmap crop_;
  // Composed from the back.
  std::vector<kx::TWeakRef<TkxStyleItem>> waiting_;
  kx::TIdleWork work_;
};

}  // namespace vellumark
