#pragma once
// TkxPaintBox: an empty visual object whose look is drawn by its OnPaint handler, in the box's
// local coordinates on the canvas the scene paints it on.
#include "kx_canvas.h"
#include "kx_visualobject.h"

namespace kx {

using TkxPaintEvent = TEvent<TObject*, TkxCanvas*>;

class TkxPaintBox : public TkxVisualObject {
  KX_CLASS(TkxPaintBox, TkxVisualObject)
  // Hides the visual object's OnPaint, which also passes a rect.
  TkxPaintEvent OnPaint;
  void Paint() override;
};

}  // namespace kx
