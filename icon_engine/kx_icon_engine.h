#pragma once
// The icon engine: style records and files, placement (crop, rotation, perspective) and the
// style's pixel steps.
#include "kx_agg_renderer.h"
#include "kx_pixel_buffer.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"
#include "kx_style_pixels.h"
#include "kx_style_placement.h"
#include "kx_style_record.h"
