/*
 * Draws a preview scaled into a new square bitmap, and wraps a bitmap's pixels as a view without
 * copying them.
 */
#include "kx_icon_resample.h"

#include "kx_canvas.h"
#include "kx_exceptions.h"
#include "kx_geometry.h"

namespace kx {

// The view only borrows the pixels, so Bitmap must outlive it.
TkxIconPixels IconPixelsOf(const TkxBitmap& Bitmap) {
  return {Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), TkxAlphaForm::Premultiplied};
}

std::unique_ptr<TkxBitmap> ResampleIcon(TkxBitmap& Source, int N) {
  auto icon = std::make_unique<TkxBitmap>(N, N, 1);
  TkxCanvas* canvas = icon->Canvas();
  // Raising here keeps a blank icon from being returned as if it had been drawn.
  if (canvas == nullptr) throw EInvalidOperation("no canvas class to draw the icon images with");
  canvas->DrawBitmap(Source, RectOf(0, 0, static_cast<float>(Source.Width()), static_cast<float>(Source.Height())),
                     RectOf(0, 0, static_cast<float>(N), static_cast<float>(N)), 1, false);
  return icon;
}

}  // namespace kx
