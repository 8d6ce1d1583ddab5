#pragma once
// TkxFilter: the abstract image codec, and the class reference CurrentFilterClass of which a
// fresh instance is made for every load or save.
#include <memory>
#include <string>

#include "kx_bitmap.h"
#include "kx_geometry.h"
#include "kx_persistent.h"
#include "kx_streams.h"

namespace kx {

class TkxFilter : public TPersistent {
  KX_CLASS(TkxFilter, TPersistent)
  TkxFilter() = default;

  // File masks separated by ";" for an open dialog's filter.
  virtual std::string GetFileTypes() { return {}; }
  // Width and height of an image file without loading it; (0, 0) when it cannot be read.
  virtual TkxPoint GetImageSize(const std::string& /*FileName*/) { return {0, 0}; }
  // Each load returns true on success and leaves the bitmap unchanged on failure.
  virtual bool LoadFromFile(const std::string& FileName, float Rotate, TkxBitmap& Bitmap) = 0;
  virtual bool LoadThumbnailFromFile(const std::string& FileName, float FitWidth, float FitHeight, bool UseEmbedded,
                                     TkxBitmap& Bitmap) = 0;
  // The format follows the file name's extension; Params holds name=value items.
  virtual bool SaveToFile(const std::string& FileName, TkxBitmap& Bitmap, const std::string& Params) = 0;
  // Reads the image that starts at the stream's position.
  virtual bool LoadFromStream(TStream& Stream, TkxBitmap& Bitmap) = 0;
  virtual bool SaveToStream(TStream& Stream, TkxBitmap& Bitmap, const std::string& Format,
                            const std::string& Params) = 0;

  // Why the last load or save failed, in words for the user; empty when it gave no reason.
  const std::string& LastError() const { return lastError_; }

protected:
  // Records the reason and returns false, for "return Fail(...)".
  bool Fail(std::string Reason) {
    lastError_ = std::move(Reason);
    return false;
  }

private:
  std::string lastError_;
};

struct TkxFilterClass {
  const char* ClassName;
  std::unique_ptr<TkxFilter> (*Create)();
};

// Set once at start-up by the codec implementation; null until then.
extern const TkxFilterClass* CurrentFilterClass;

}  // namespace kx
