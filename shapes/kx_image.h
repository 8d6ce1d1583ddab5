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
};

}  // namespace kx
