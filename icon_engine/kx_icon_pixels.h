#pragma once
// A read-only view of the pixels an icon writer stores: Width x Height 32-bit $AARRGGBB words
// (bytes B, G, R, A in memory), top row first, stride Width x 4.
#include <cstddef>
#include <cstdint>

namespace kx {

enum class TkxAlphaForm { Premultiplied, Straight };

struct TkxIconPixels {
  const std::uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  TkxAlphaForm Form = TkxAlphaForm::Premultiplied;

  std::uint32_t Word(int X, int Y) const {
    return Bits[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)];
  }
  // The word with its colour made straight; icon files always carry straight colour.
  std::uint32_t StraightWord(int X, int Y) const;
};

// Raises EInvalidOperation unless Pixels holds N x N pixels.
void RequireIconSize(const TkxIconPixels& Pixels, int N);

// Straight colour of a premultiplied word, rounded to nearest: c = min(255, (p * 255 + a / 2) / a);
// a fully transparent word becomes 0.
std::uint32_t UnpremultiplyPixel(std::uint32_t Word);

inline std::uint32_t TkxIconPixels::StraightWord(int X, int Y) const {
  const std::uint32_t w = Word(X, Y);
  return Form == TkxAlphaForm::Straight ? w : UnpremultiplyPixel(w);
}

}  // namespace kx
