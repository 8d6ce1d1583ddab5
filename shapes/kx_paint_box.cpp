/*
 * Runs the inherited painting first, then raises OnPaint with the object's canvas if both exist.
 */
#include "kx_paint_box.h"

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxPaintBox) { b.Property("OnPaint", &TkxPaintBox::OnPaint); }

void TkxPaintBox::Paint() {
  inherited::Paint();
  TkxCanvas* c = ObjectCanvas();
  if (c && OnPaint) OnPaint(this, c);
}

}  // namespace kx
