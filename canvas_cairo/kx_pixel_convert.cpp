#include "kx_pixel_convert.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kx {

void SwapRedBlue(std::uint32_t* Pixels, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) {
    const std::uint32_t v = Pixels[i];
    Pixels[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

namespace {

std::uint32_t Load32(const std::uint8_t* P) {
  std::uint32_t v;
  std::memcpy(&v, P, 4);
  return v;
}

// R G B (next) read as one little-endian word: byte-swapped and shifted it is 00RRGGBB.
void RgbRowToWordsPlain(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) {
  for (std::size_t i = 0; i + 1 < Count; ++i, Src += 3) Dst[i] = 0xFF000000u | (__builtin_bswap32(Load32(Src)) >> 8);
  Dst[Count - 1] = 0xFF000000u | (std::uint32_t(Src[0]) << 16) | (std::uint32_t(Src[1]) << 8) | Src[2];
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per byte shuffle: 16 bytes are read, the first 12 (four RGB triples) are
// reordered to B G R and the alpha byte set. The last pixels go the plain way, so no read passes
// the row's end.
__attribute__((target("ssse3"))) void RgbRowToWordsShuffled(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  std::size_t i = 0;
  for (; i + 6 <= Count; i += 4) {
    const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm_or_si128(_mm_shuffle_epi8(rgb, order), opaque));
  }
  if (i < Count) RgbRowToWordsPlain(Src + 3 * i, Dst + i, Count - i);
}

void RgbRowToWords(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) {
  static const bool shuffle = __builtin_cpu_supports("ssse3");
  if (shuffle)
    RgbRowToWordsShuffled(Src, Dst, Count);
  else
    RgbRowToWordsPlain(Src, Dst, Count);
}
#else
void RgbRowToWords(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) { RgbRowToWordsPlain(Src, Dst, Count); }
#endif

}  // namespace

// Branch-free: t = c * a + 128; (t + (t >> 8)) >> 8 is exactly (c * a + 127) / 255 for bytes,
// done for red and blue together in the two 16-bit halves of one word.
void StraightRowToWords(const std::uint8_t* Src, int Channels, std::uint32_t* Dst, std::size_t Count) {
  if (Count == 0) return;
  if (Channels == 3) {
    RgbRowToWords(Src, Dst, Count);
    return;
  }
  for (std::size_t i = 0; i < Count; ++i, Src += 4) {
    const std::uint32_t v = Load32(Src);  // A B G R from the high byte down
    const std::uint32_t a = v >> 24;
    std::uint32_t rb = (v & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((v >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    Dst[i] = (a << 24) | ((rb & 0xFFu) << 16) | (g << 8) | (rb >> 16);
  }
}

void PremultipliedRowToWords(const std::uint8_t* Src, std::uint32_t* Dst, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i, Src += 4) {
    const std::uint8_t a = Src[3];
    Dst[i] = (std::uint32_t(a) << 24) | (std::uint32_t(std::min(Src[0], a)) << 16) |
             (std::uint32_t(std::min(Src[1], a)) << 8) | std::min(Src[2], a);
  }
}

void WordsToStraightRow(const std::uint32_t* Src, std::uint8_t* Dst, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i, Dst += 4) {
    const std::uint32_t v = Src[i];
    const unsigned a = v >> 24;
    const unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    if (a == 255) {
      Dst[0] = std::uint8_t(r);
      Dst[1] = std::uint8_t(g);
      Dst[2] = std::uint8_t(b);
    } else {
      Dst[0] = UnpremultiplyChannel(r, a);
      Dst[1] = UnpremultiplyChannel(g, a);
      Dst[2] = UnpremultiplyChannel(b, a);
    }
    Dst[3] = std::uint8_t(a);
  }
}

}  // namespace kx
