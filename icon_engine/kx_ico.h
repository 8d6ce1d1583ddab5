#pragma once
// The Windows icon file (.ico): six images in the order 256, 32, 48, 64, 128 and 16 pixels; the
// 256-pixel image is a PNG, the others are 32-bit bottom-up DIBs in straight colour, each followed
// by its AND mask.
#include <memory>
#include <string>

#include "kx_bitmap.h"
#include "kx_icon_pixels.h"
#include "kx_streams.h"

namespace kx {

// Writes the Width pixels at Row as straight B, G, R, A bytes.
void WriteDibRow(TStream& Stream, const TkxIconPixels& Pixels, int Row);

// The whole file from the five bitmap sizes, each exactly N x N, and the PNG of the 256 size.
std::unique_ptr<TMemoryStream> BuildIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                            const TkxIconPixels& P48, const TkxIconPixels& P64,
                                            const TkxIconPixels& P128, const TMemoryStream& Png256);
// The zlib level and row filter of the PNG entry, chosen by measurement (see the .cpp).
inline constexpr int IcoPngCompression = 1;
inline constexpr const char* IcoPngFilter = "up";
// The PNG entry: B256 resampled to 256 x 256 and saved by the image codec as "png" at the given
// zlib level and row filter (a name the codec knows: "none", "sub", "up", "average", "paeth",
// "adaptive"); raises EWriteError when the codec fails.
std::unique_ptr<TMemoryStream> MakeIcoPng(TkxBitmap& B256, int Compression = IcoPngCompression,
                                          const std::string& Filter = IcoPngFilter);
// Resamples the six previews to their sizes, builds the file and replaces FileName with it;
// raises on any failure (a PNG that cannot be made or a file that cannot be written), leaving no
// file or the old one. The bitmaps are only read.
void WriteIcoFile(TkxBitmap& B16, TkxBitmap& B32, TkxBitmap& B48, TkxBitmap& B64, TkxBitmap& B128,
                  TkxBitmap& B256, const std::string& FileName);

}  // namespace kx
