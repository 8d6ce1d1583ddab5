#pragma once
// PNG encoding through libpng, for when the row filter matters (gdk-pixbuf's saver offers only
// the zlib level and always lets libpng pick a filter per row).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

// The libpng filter set of a name: "none", "sub", "up", "average", "paeth", or "adaptive" (libpng
// picks per row); nothing for any other name.
std::optional<int> PngRowFilterNamed(const std::string& Name);

// Width x Height premultiplied words as an 8-bit straight RGBA PNG (see WordsToStraightRow) at
// zlib level Compression with the libpng filter set Filter. False when libpng fails.
bool EncodePng(const std::uint32_t* Words, int Width, int Height, int Compression, int Filter,
               std::vector<std::uint8_t>& Out);

}  // namespace kx
