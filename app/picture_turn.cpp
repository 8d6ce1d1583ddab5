// The turn buttons turn the picture as it is now, not as its file holds it, so earlier flips
// and turns stay.
#include "picture_turn.h"

#include <cstddef>

namespace vellumark {

void TurnPicture(kx::TkxBitmap& Picture, TQuarterTurn Turn) {
  const int w = Picture.Width(), h = Picture.Height();
  // Turned into a copy first, so a failure leaves the picture whole.
  kx::TkxBitmap turned(h, w);
  const kx::TkxColor* src = Picture.Bits();
  kx::TkxColor* dst = turned.Bits();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Clockwise, pixel (x, y) goes to column h - 1 - y of row x; anticlockwise, to column y of
      // row w - 1 - x. The turned picture is h wide.
      const int tx = Turn == TQuarterTurn::Right ? h - 1 - y : y;
      const int ty = Turn == TQuarterTurn::Right ? x : w - 1 - x;
      dst[std::size_t(ty) * std::size_t(h) + std::size_t(tx)] = src[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
  Picture.Assign(turned);
}

}  // namespace vellumark
