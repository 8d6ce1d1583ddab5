#pragma once
// Moving pixels between the bitmap's premultiplied BGRA words and the straight RGBA bytes that
// image files hold. Both directions round to nearest, so straight -> premultiplied ->
// straight -> premultiplied gives back the same words.
#include <cstddef>
#include <cstdint>

namespace kx {

// Exchanges bytes 0 and 2 of each of Count words in place (BGRA <-> RGBA).
void SwapRedBlue(std::uint32_t* Pixels, std::size_t Count);

// p = (c * a + 127) / 255
inline std::uint8_t PremultiplyChannel(unsigned C, unsigned A) { return std::uint8_t((C * A + 127) / 255); }
// c = min(255, (p * 255 + a / 2) / a); 0 when a is 0
inline std::uint8_t UnpremultiplyChannel(unsigned P, unsigned A) {
  if (A == 0) return 0;
  const unsigned c = (P * 255 + A / 2) / A;
  return std::uint8_t(c > 255 ? 255 : c);
}

// One row of Count pixels of straight RGBA (Channels 4) or RGB (Channels 3) bytes into
// premultiplied words.
void StraightRowToWords(const std::uint8_t* Src, int Channels, std::uint32_t* Dst, std::size_t Count);
// One row of RGBA bytes that are premultiplied already into words (channels kept to alpha).
void PremultipliedRowToWords(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count);
// One row of premultiplied words into straight RGBA bytes.
void WordsToStraightRow(const std::uint32_t* Src, std::uint8_t* Dst, std::size_t Count);

}  // namespace kx
