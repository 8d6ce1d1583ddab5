#pragma once
// The start-up registrations the design windows need (the library's classes, the built-in
// default style, the cairo canvas, the platform classes), once per test program, with GTK.
#include "kx_ani.h"
#include "kx_canvas_cairo.h"
#include "kx_controls.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_effects.h"
#include "kx_gtk_test.h"
#include "kx_layouts.h"
#include "kx_scene.h"
#include "kx_shapes.h"

namespace kx::test {

inline void StartDesignWindows() {
  kx_test::StartGtk();
  static const bool done = [] {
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
    return true;
  }();
  (void)done;
}

}  // namespace kx::test
