#pragma once
// The scene library's public interface.
#include "kx_classes.h"
#include "kx_color.h"
#include "kx_geometry.h"
#include "kx_pathdata.h"
#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_brushobject.h"
#include "kx_canvas.h"
#include "kx_filter.h"
#include "kx_font.h"
#include "kx_position.h"
