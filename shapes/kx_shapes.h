#pragma once
// The shapes library: drawable scene objects, layouts, bitmap effects and animations.
#include "kx_ani.h"
#include "kx_blur.h"
#include "kx_blur_shapes.h"
#include "kx_effects.h"
#include "kx_image.h"
#include "kx_keyani.h"
#include "kx_layouts.h"
#include "kx_paint_box.h"
#include "kx_selection.h"
#include "kx_shape.h"
#include "kx_text.h"
