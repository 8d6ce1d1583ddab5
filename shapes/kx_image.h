#pragma once
// TkxImage: a visual object that shows an owned bitmap by a wrap mode, or as a nine-slice
// picture when it has bitmap margins.
#include <cstdint>
#include <memory>

#include "kx_bitmap.h"
#include "kx_bounds.h"
#include "kx_reduced_drawing.h"
#include "kx_visualobject.h"

namespace kx {

KX_ENUM(TkxImageWrap, kxImageOriginal, kxImageFit, kxImageStretch, kxImageTile)

class TkxImage : public TkxVisualObject {
  KX_CLASS(TkxImage, TkxVisualObject)
  TkxImage();
  ~TkxImage() override;

  TkxBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(const TkxBitmap* Value);
  TkxBounds* BitmapMargins() const { return bitmapMargins_.get(); }
  void SetBitmapMargins(const TkxBounds* Value) { bitmapMargins_->Assign(Value); }
  TkxImageWrap WrapMode() const { return wrapMode_; }
  void SetWrapMode(TkxImageWrap Value);
  bool DisableInterpolation() const { return disableInterpolation_; }
  void SetDisableInterpolation(bool Value) { disableInterpolation_ = Value; }
  // Fitted or stretched below its own size, the bitmap is drawn from a copy made at the size it
  // is shown at (once per size, kept until the bitmap changes), so a repaint of a large picture
  // costs what its place costs, not what its pixels cost; where a whole copy would be large, of
  // the visible part only. For an image shown at its own scale. Not streamed; off by default.
  bool DrawReduced() const { return drawReduced_; }
  void SetDrawReduced(bool Value);
  TNotifyEvent OnBitmapLoaded;

  TValue GetData() override;
  // Loads the bitmap from the file named by the value's text.
  void SetData(const TValue& Value) override;
  void Paint() override;

private:
  std::unique_ptr<TkxBitmap> bitmap_;
  std::unique_ptr<TkxBounds> bitmapMargins_;
  TkxImageWrap wrapMode_ = TkxImageWrap::kxImageFit;
  bool disableInterpolation_ = false;
  // Draws the whole bitmap into R, from the shown-size copy where there is one.
  void DrawScaled(TkxCanvas& Canvas, const TkxRect& R, float Opacity);
  bool drawReduced_ = false;
  TkxReducedDrawing reduced_;
};

}  // namespace kx
