#pragma once
// The Mac OS X icon file (.icns): run-length-coded 24-bit images with 8-bit masks for 16, 32, 48
// and 128 pixels and a JPEG 2000 (JP2) image for 256 pixels, all in straight colour.
#include <cstdint>
#include <memory>
#include <string>

#include "kx_bitmap.h"
#include "kx_icon_pixels.h"
#include "kx_streams.h"

namespace kx {

enum class TkxIcnsSize { is16, is32, is48, is128 };

// Writes Value as four bytes, most significant first.
void WriteUInt32BE(TStream& Stream, std::uint32_t Value);

// The colour element and the mask element of one size; Source must be N x N pixels.
std::unique_ptr<TMemoryStream> BuildIcnsRgbElement(const TkxIconPixels& Source, TkxIcnsSize Size);
// Appends a lossless JP2 file of the pixels to Stream; false, with nothing written, when the
// encoder fails.
bool EncodeJp2Image(const TkxIconPixels& Pixels, TStream& Stream);
// The "ic08" element of Source (256 x 256 in a written file); raises EWriteError when the
// encoder fails.
std::unique_ptr<TMemoryStream> BuildIcnsJp2Element(const TkxIconPixels& Source);

// The whole file from the five sizes, each exactly N x N.
std::unique_ptr<TMemoryStream> BuildIcnsFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                             const TkxIconPixels& P48, const TkxIconPixels& P128,
                                             const TkxIconPixels& P256);

// The same over bitmaps: each source is first resampled to its size (see ResampleIcon), so a
// bitmap of any size is accepted. The bitmaps are only read.
std::unique_ptr<TMemoryStream> BuildIcnsRgbElement(TkxBitmap& Source, TkxIcnsSize Size);
bool EncodeJp2Image(TkxBitmap& Bitmap, TStream& Stream);
std::unique_ptr<TMemoryStream> BuildIcnsJp2Element(TkxBitmap& Source);
// Resamples the five previews, builds the file and replaces FileName with it; raises on any
// failure (an encoder failure or a file that cannot be written), leaving no file or the old one.
void WriteIcnsFile(TkxBitmap& B16, TkxBitmap& B32, TkxBitmap& B48, TkxBitmap& B128, TkxBitmap& B256,
                   const std::string& FileName);

}  // namespace kx
