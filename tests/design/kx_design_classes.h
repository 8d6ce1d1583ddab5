#pragma once
// The registrations the design windows need, in the program's start-up order: the library's
// classes, the built-in default style, the cairo canvas, the platform classes, then the editors.
#include "kx_ani.h"
#include "kx_canvas_cairo.h"
#include "kx_controls.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_effects.h"
#include "kx_layouts.h"
#include "kx_platform.h"
#include "kx_scene.h"
#include "kx_shapes.h"

namespace kx::test {

inline void RegisterDesignWindowClasses() {
  RegisterWideStringClasses();
  RegisterEffectClasses();
  RegisterShapeClasses();
  RegisterAnimationClasses();
  RegisterLayoutClasses();
  RegisterControlClasses();
  RegisterDefaultStyleResource();
  InitializeCanvasCairo();
  InitializeSceneUnit();
  RegisterPlatformClasses();
  RegisterPathDesigner();
  RegisterBrushDesigner();
  RegisterBitmapEditor();
}

}  // namespace kx::test
