#pragma once
// Drags a selection frame by its inside the way a mouse does: a left press in its middle, one
// move with the button held, the release. The frame's own handlers move it and fire OnChange.
#include <vector>

#include "kx_selection.h"

namespace kx::test {

inline void DragSelectionBy(TkxSelection& Frame, float Dx, float Dy) {
  const float x = Frame.Width() / 2, y = Frame.Height() / 2;
  const TShiftState held{TShiftStateFlag::ssLeft};
  Frame.MouseDown(TMouseButton::mbLeft, held, x, y);
  Frame.MouseMove(held, x + Dx, y + Dy, Dx, Dy);
  Frame.MouseUp(TMouseButton::mbLeft, {}, x + Dx, y + Dy);
}

// Presses the frame at its own point Press (a grip's corner resizes, the inside moves) and moves
// the held pointer through the points Path, given in the frame's parent, then lets go there.
inline void DragSelectionThrough(TkxSelection& Frame, TkxPoint Press, const std::vector<TkxPoint>& Path) {
  const TShiftState held{TShiftStateFlag::ssLeft};
  Frame.MouseDown(TMouseButton::mbLeft, held, Press.X, Press.Y);
  TkxPoint last = Press;
  for (const TkxPoint& p : Path) {
    const TkxPoint local{p.X - Frame.Position()->X(), p.Y - Frame.Position()->Y()};
    Frame.MouseMove(held, local.X, local.Y, local.X - last.X, local.Y - last.Y);
    last = local;
  }
  Frame.MouseUp(TMouseButton::mbLeft, {}, last.X, last.Y);
}

}  // namespace kx::test
