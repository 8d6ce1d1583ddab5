#pragma once
// A headless scene with the cairo canvas for the shapes tests, and pixel helpers.
#include <gtest/gtest.h>

#include "kx_canvas_cairo.h"
#include "kx_scene_fixture.h"
#include "kx_shapes.h"

namespace kx::test {

class ShapesTest : public SceneTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    SceneTest::SetUp();
    scene->SetSize(200, 200);
  }
  // An object of class T at (X, Y) of W x H as a root of the scene.
  template <typename T> T* Place(float X, float Y, float W, float H) {
    T* o = MakeRoot<T>(W, H);
    o->SetBounds(X, Y, W, H);
    return o;
  }
  unsigned Alpha(int X, int Y) { return scene->PixelAt(X, Y) >> 24; }
};

inline unsigned AlphaOf(TkxColor C) { return C >> 24; }

// A bitmap filled with one premultiplied colour.
inline std::unique_ptr<TkxBitmap> SolidBitmap(int W, int H, TkxColor Color) {
  auto b = std::make_unique<TkxBitmap>(W, H);
  b->Clear(Color);
  return b;
}

}  // namespace kx::test
