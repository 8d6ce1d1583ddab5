#pragma once
// The icon writers' view of a bitmap, and the resampling of a preview to one icon size.
#include <memory>

#include "kx_bitmap.h"
#include "kx_icon_pixels.h"

namespace kx {

// The bitmap's premultiplied words.
TkxIconPixels IconPixelsOf(const TkxBitmap& Bitmap);
// A new transparent N x N bitmap into which the whole of Source is drawn through the canvas,
// scaled to fill it (a source of another shape is stretched, not cropped).
std::unique_ptr<TkxBitmap> ResampleIcon(TkxBitmap& Source, int N);

}  // namespace kx
