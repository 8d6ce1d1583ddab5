#pragma once
// A view of 32-bit pixels held as bytes B, G, R, A (premultiplied), rows top first.
#include <cstddef>
#include <cstdint>

namespace kx {

struct TkxPixelBuffer {
  std::uint8_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // bytes from one row to the next, at least Width * 4

  bool IsEmpty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
  std::uint8_t* Row(int Y) const { return Bits + static_cast<std::ptrdiff_t>(Y) * Stride; }
  std::uint8_t* Pixel(int X, int Y) const { return Row(Y) + static_cast<std::ptrdiff_t>(X) * 4; }
};

}  // namespace kx
