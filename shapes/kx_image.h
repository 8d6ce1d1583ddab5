#pragma once
// TkxImage: a visual object that shows an owned bitmap by a wrap mode, or as a nine-slice
// picture when it has bitmap margins.
#include <memory>

#include "kx_bitmap.h"
#include "kx_bounds.h"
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
  // Fitted or stretched to less than half its size, the bitmap is drawn from a copy reduced by
  // whole blocks (made once per size and kept until the bitmap changes), so a large picture
  // costs in proportion to its place, not to its pixels. Not streamed; off by default.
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
  // The bitmap to draw into R, with the part of it that shows the whole bitmap.
  TkxBitmap& BitmapFor(const TkxRect& R, TkxRect& Source);
  bool drawReduced_ = false;
  std::unique_ptr<TkxBitmap> reduced_;
  int reducedFactor_ = 0;
  int reducedWidth_ = 0;
  int reducedHeight_ = 0;
  TkxRect reducedSource_{};
};

}  // namespace kx
