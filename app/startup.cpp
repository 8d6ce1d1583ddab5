// The start-up order: string lists first, then the library units' classes and the built-in
// default style, the canvas and codec class references, the scene unit, the platform classes,
// then the program's own form data and window class; the category list they made is kept as the
// one the scene's reset gives back.
#include "kx_class_registry.h"
#include "startup.h"

#include "customstyle.h"
#include "form_data.h"
#include "frm_main.h"
#include "kx_ani.h"
#include "kx_canvas_cairo.h"
#include "kx_controls.h"
#include "kx_effects.h"
#include "kx_layouts.h"
#include "kx_scene.h"
#include "kx_shapes.h"

namespace vellumark {

void RunStartupRegistrations() {
  static bool done = false;
  if (done) return;
  done = true;
  kx::RegisterWideStringClasses();
  kx::RegisterEffectClasses();
  kx::RegisterShapeClasses();
  kx::RegisterAnimationClasses();
  kx::RegisterLayoutClasses();
  kx::RegisterControlClasses();
  kx::RegisterDefaultStyleResource();
  kx::InitializeCanvasCairo();
  kx::InitializeSceneUnit();
  kx::RegisterPlatformClasses();
  RegisterFormData();
  kx::RegisterClasses<TfrmMain, TfrmCustomStyle>();
  kx::KeepStartupCategories();
}

}  // namespace vellumark
