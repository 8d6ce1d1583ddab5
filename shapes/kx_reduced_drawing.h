#pragma once
// TkxReducedDrawing: a bitmap shown below its own size, drawn from a copy made at the shown size
// instead of through the canvas's filter over all of its pixels at every paint.
#include <cstdint>
#include <memory>
#include <vector>

#include "kx_bitmap.h"
#include "kx_intrect.h"

namespace kx {

class TkxCanvas;

class TkxReducedDrawing {
public:
  // Copies of at most this many pixels are made of the whole shown picture; larger ones only of
  // the part the canvas's clip lets through.
  explicit TkxReducedDrawing(std::int64_t MaxWholeCopyPixels = std::int64_t(4) << 20)
      : maxWholeCopy_(MaxWholeCopyPixels) {}

  // Draws the whole of Bitmap into R at Opacity, as DrawBitmap with the best filter would (or
  // the fast one with HighSpeed). False, with nothing drawn, when R is not below the bitmap's
  // size or no copy can be made: the caller then draws the bitmap itself.
  bool Draw(TkxCanvas& Canvas, TkxBitmap& Bitmap, const TkxRect& R, float Opacity, bool HighSpeed);
  // Forgets every copy: the bitmap's pixels changed.
  void Reset();

private:
  struct TSource {
    TkxBitmap* Bitmap;
    int Factor;  // bitmap pixels a side per pixel of Bitmap
  };
  TSource SourceFor(TkxBitmap& Bitmap, std::int64_t Factor);
  bool MakeCopy(TkxBitmap& Bitmap, std::int64_t Width, std::int64_t Height, const TRect& Part, bool HighSpeed);

  std::int64_t maxWholeCopy_;
  const TkxBitmap* from_ = nullptr;
  int fromWidth_ = 0;
  int fromHeight_ = 0;
  // The bitmap averaged over blocks of 4, 8, 16, ... pixels a side, made as a paint first needs them.
  std::vector<std::unique_ptr<TkxBitmap>> levels_;
  // The part Part of the bitmap shown at Width x Height.
  struct TCopy {
    std::unique_ptr<TkxBitmap> Pixels;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    TRect Part{};
    bool HighSpeed = false;
  };
  static bool Serves(const TCopy& Copy, std::int64_t Width, std::int64_t Height, const TRect& Part, bool HighSpeed);
  // The copy drawn last, and the one before it: zooming in and out again finds it.
  TCopy copy_, previous_;
};

}  // namespace kx
