#pragma once
// The canvas on cairo and pango and the image codec on gdk-pixbuf.
#include "kx_cairo_canvas.h"
#include "kx_filter_gtk.h"
#include "kx_pixel_convert.h"

namespace kx {

// Start-up: CurrentCanvasClass := TkxCanvasCairo, CurrentFilterClass := TkxFilterGtk.
void InitializeCanvasCairo();

}  // namespace kx
