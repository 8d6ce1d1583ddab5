/*
 * Holds an image as tightly packed rows of four bytes a pixel, which tests fill, hand to drawing
 * code through Buffer and then compare.
 */
#pragma once
// Test helper: an owned buffer of premultiplied BGRA pixels with word access ($AARRGGBB).
#include <cstdint>
#include <cstring>
#include <vector>

#include "kx_pixel_buffer.h"

namespace kx::test {

class PixelImage {
public:
  PixelImage(int Width, int Height, std::uint32_t Fill = 0)
      : width_(Width), height_(Height), bytes_(static_cast<std::size_t>(Width) * Height * 4) {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) Set(x, y, Fill);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Points into this image without copying, so it must not outlive it.
  TkxPixelBuffer Buffer() { return {bytes_.data(), width_, height_, width_ * 4}; }

  // Coordinates are not checked. The copy avoids reading bytes through a wider pointer type.
  std::uint32_t Get(int X, int Y) const {
    std::uint32_t v;
    std::memcpy(&v, &bytes_[Offset(X, Y)], 4);
    return v;
  }
  void Set(int X, int Y, std::uint32_t V) { std::memcpy(&bytes_[Offset(X, Y)], &V, 4); }
  bool AllZero() const {
    for (auto b : bytes_)
      if (b != 0) return false;
    return true;
  }

private:
  std::size_t Offset(int X, int Y) const { return (static_cast<std::size_t>(Y) * width_ + X) * 4; }
  int width_, height_;
  std::vector<std::uint8_t> bytes_;
};

inline int Channel(std::uint32_t Color, int Shift) { return static_cast<int>((Color >> Shift) & 0xFF); }

// True when every channel of A and B differs by at most Tolerance.
inline bool NearColor(std::uint32_t A, std::uint32_t B, int Tolerance) {
  // Shifts 0, 8, 16 and 24 compare the channels separately, so with tolerance 2, 0x00000100 and
  // 0x000000FF differ: the low bytes are 255 apart.
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = Channel(A, shift) - Channel(B, shift);
    if (d > Tolerance || d < -Tolerance) return false;
  }
  return true;
}

}  // namespace kx::test
