#pragma once
// Drags a selection frame by its inside the way a mouse does: a left press in its middle, one
// move with the button held, the release. The frame's own handlers move it and fire OnChange.
#include "kx_selection.h"

namespace kx::test {

inline void DragSelectionBy(TkxSelection& Frame, float Dx, float Dy) {
  const float x = Frame.Width() / 2, y = Frame.Height() / 2;
  const TShiftState held{TShiftStateFlag::ssLeft};
  Frame.MouseDown(TMouseButton::mbLeft, held, x, y);
  Frame.MouseMove(held, x + Dx, y + Dy, Dx, Dy);
  Frame.MouseUp(TMouseButton::mbLeft, {}, x + Dx, y + Dy);
}

}  // namespace kx::test
