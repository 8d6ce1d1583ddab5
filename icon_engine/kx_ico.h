#pragma once
// The Windows icon file (.ico): six images in the order 32, 48, 64, 128, 256 and 16 pixels; the
// 256-pixel image is a PNG, the others are 32-bit bottom-up DIBs in straight colour, each followed
// by its AND mask.
#include <memory>
#include <string>

#include "kx_icon_pixels.h"
#include "kx_streams.h"

namespace kx {

// Writes the Width pixels at Row as straight B, G, R, A bytes.
void WriteDibRow(TStream& Stream, const TkxIconPixels& Pixels, int Row);
// Appends a PNG file of the pixels, in straight colour, to Stream; false when encoding failed.
bool EncodeIcoPng(const TkxIconPixels& Pixels, TStream& Stream);

// The whole file from the five bitmap sizes, each exactly N x N, and the PNG of the 256 size.
std::unique_ptr<TMemoryStream> BuildIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                            const TkxIconPixels& P48, const TkxIconPixels& P64,
                                            const TkxIconPixels& P128, const TMemoryStream& Png256);
// Encodes the PNG, builds the file and replaces FileName with it; raises on any failure (a PNG
// that cannot be made or a file that cannot be written), leaving no file or the old one.
void WriteIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32, const TkxIconPixels& P48,
                  const TkxIconPixels& P64, const TkxIconPixels& P128, const TkxIconPixels& P256,
                  const std::string& FileName);

}  // namespace kx
