#pragma once
// A headless scene with the cairo canvas for the controls tests, and helpers that give a control
// hand-made style parts (children found by their ResourceName). GTK runs under the virtual X
// server for the tests that need it. Tests of the control logic run without the default style, so only their hand-made
// parts are found; the style tests link it in (WithDefaultStyle).
#include <gtest/gtest.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_controls.h"
#include "kx_gtk_test.h"
#include "kx_platform.h"
#include "kx_resources.h"
#include "kx_scene_fixture.h"
#include "kx_shapes.h"
#include "kx_streaming.h"
#include "kx_style_resources.h"

namespace kx::test {

// The start-up registrations of the library units, once per test program; the scene's reset
// before each test gives their category list back.
inline void RegisterLibraryClasses() {
  static const bool done = [] {
    InitializeSceneUnit();
    RegisterShapeClasses();
    RegisterLayoutClasses();
    RegisterAnimationClasses();
    RegisterEffectClasses();
    RegisterControlClasses();
    KeepStartupCategories();
    return true;
  }();
  (void)done;
}

class ControlsTest : public SceneTest {
protected:
  void SetUp() override {
    // Text and popup boxes own platform menus, and popups open forms: those need GTK.
    if (WithGtk) kx_test::StartGtk();
    InitializeCanvasCairo();
    RegisterLibraryClasses();
    FreeDefaultStyleRoot();
    if (WithDefaultStyle)
      RegisterDefaultStyleResource();
    else
      UnRegisterResource("default", "KXSTYLE");
    SceneTest::SetUp();
    scene->SetSize(300, 300);
  }
  void TearDown() override {
    if (scene) scene->Free();
    scene = nullptr;
    FreeDefaultStyleRoot();
    SceneTest::TearDown();
  }
  // A control of class T at (X, Y) of W x H as a root of the scene.
  template <typename T> T* Place(float X, float Y, float W, float H) {
    T* o = MakeRoot<T>(W, H);
    o->SetBounds(X, Y, W, H);
    return o;
  }
  // A style part of class T named Name under Parent.
  template <typename T> T* Part(TkxObject* Parent, const std::string& Name) {
    T* o = Make<T>(Parent);
    o->SetResourceName(Name);
    return o;
  }
  // Counts the pixels of R in the scene's bitmap that differ from the transparent background.
  int PaintedIn(const TkxRect& R) {
    int n = 0;
    for (int y = int(R.Top); y < int(R.Bottom); ++y)
      for (int x = int(R.Left); x < int(R.Right); ++x)
        if (scene->PixelAt(x, y) != 0) ++n;
    return n;
  }
  bool WithDefaultStyle = false;
  bool WithGtk = false;
};

class GtkControlsTest : public ControlsTest {
protected:
  GtkControlsTest() { WithGtk = true; }
};

// Controls styled by the built-in default style.
class StyledTest : public ControlsTest {
protected:
  StyledTest() {
    WithDefaultStyle = true;
    WithGtk = true;
  }
};

}  // namespace kx::test
