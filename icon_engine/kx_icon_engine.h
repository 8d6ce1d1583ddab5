#pragma once
// The icon engine: style records and files, placement (crop, rotation, perspective), the
// style's pixel steps and the styled icon composed from them; the .icns and .ico writers.
#include "kx_agg_renderer.h"
#include "kx_icns.h"
#include "kx_icns_rle.h"
#include "kx_ico.h"
#include "kx_icon_pixels.h"
#include "kx_icon_resample.h"
#include "kx_pixel_buffer.h"
#include "kx_style_engine.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"
#include "kx_style_pixels.h"
#include "kx_style_placement.h"
#include "kx_style_record.h"
