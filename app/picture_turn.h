#pragma once
// Turning the loaded picture a quarter in memory.
#include "kx_bitmap.h"

namespace vellumark {

enum class TQuarterTurn { Left, Right };

// Turns Picture by 90 degrees (Right: clockwise) in place; a W x H picture becomes H x W. What
// was done to the pixels before (flips) is kept. Raises std::bad_alloc, leaving the picture as
// it was, when the turned copy cannot be held.
void TurnPicture(kx::TkxBitmap& Picture, TQuarterTurn Turn);

}  // namespace vellumark
