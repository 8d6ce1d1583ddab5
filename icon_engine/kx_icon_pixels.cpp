/*
 * Converts premultiplied pixel words to straight colour and rejects images that are not of the
 * expected square size.
 */
#include "kx_icon_pixels.h"

#include <algorithm>
#include <string>

#include "kx_exceptions.h"

namespace kx {

std::uint32_t UnpremultiplyPixel(std::uint32_t Word) {
  const std::uint32_t a = Word >> 24;
  if (a == 255) return Word;
  // Leaving here also keeps the division by a below from dividing by zero.
  if (a == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t p = (Word >> shift) & 0xFF;
    // With p = 50 and a = 100 this gives (12750 + 50) / 100 = 128; the cap keeps a p above a from
    // spilling into the next channel.
    return std::min<std::uint32_t>(255, (p * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

void RequireIconSize(const TkxIconPixels& Pixels, int N) {
  if (Pixels.Bits == nullptr || Pixels.Width != N || Pixels.Height != N)
    throw EInvalidOperation("icon image of " + std::to_string(Pixels.Width) + " x " +
                            std::to_string(Pixels.Height) + " pixels where " + std::to_string(N) +
                            " x " + std::to_string(N) + " are needed");
}

}  // namespace kx
