#pragma once
// TkxFilterGtk: the image codec on gdk-pixbuf. Loading premultiplies what the file holds and
// saving writes straight colour, both rounded, so a save followed by a load gives back the
// same words.
#include "kx_filter.h"

namespace kx {

class TkxFilterGtk : public TkxFilter {
  KX_CLASS(TkxFilterGtk, TkxFilter)
  static const TkxFilterClass Class;
  // The largest side cairo can wrap.
  static constexpr int MaxSide = 32767;
  // The most pixels a picture may have: 1 GiB of 32-bit words. Larger ones are refused before
  // they are decoded.
  static constexpr long long MaxPixels = 268435456;

  std::string GetFileTypes() override;
  TkxPoint GetImageSize(const std::string& FileName) override;
  // Loads open only regular files, read only PNG, JPEG, GIF, BMP and TIFF (told by content),
  // learn the size from a bounded prefix and refuse what cannot be held before decoding; a
  // refusal's reason is LastError. A picture is turned as its file's orientation says. Rotate
  // is not applied.
  bool LoadFromFile(const std::string& FileName, float Rotate, TkxBitmap& Bitmap) override;
  bool LoadThumbnailFromFile(const std::string& FileName, float FitWidth, float FitHeight, bool UseEmbedded,
                             TkxBitmap& Bitmap) override;
  // Only "jpg", "jpeg", "png", "bmp", "tif" and "tiff" are written; any other extension or
  // format name returns false and writes nothing. A file is replaced only once it is complete.
  bool SaveToFile(const std::string& FileName, TkxBitmap& Bitmap, const std::string& Params) override;
  bool LoadFromStream(TStream& Stream, TkxBitmap& Bitmap) override;
  bool SaveToStream(TStream& Stream, TkxBitmap& Bitmap, const std::string& Format, const std::string& Params) override;
};

}  // namespace kx
