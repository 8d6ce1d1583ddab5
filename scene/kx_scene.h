#pragma once
// The scene library's public interface.
#include "kx_classes.h"
#include "kx_color.h"
#include "kx_geometry.h"
#include "kx_pathdata.h"
