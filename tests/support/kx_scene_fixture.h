#pragma once
// A test fixture with a headless scene that owns the objects a test makes, and checks that
// every scene object the test made is gone once the scene is freed. Objects alive before the
// test (the built-in default style, which the controls load once for the process) are not its.
#include <gtest/gtest.h>

#include "kx_object.h"
#include "kx_scene_globals.h"
#include "kx_headless_scene.h"
#include "kx_visualobject.h"

namespace kx::test {

// The tests' scene: the scene core over a bitmap.
using TkxTestScene = TkxHeadlessScene;

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSceneGlobals();
    liveBefore = ObjectRegistryCount();
    scene = Create<TkxTestScene>(nullptr);
  }
  void TearDown() override {
    if (scene) scene->Free();
    scene = nullptr;
    EXPECT_EQ(ObjectRegistryCount(), liveBefore) << "scene objects outlived their scene";
  }

  // An object owned by the scene component, optionally a child of Parent.
  template <typename T = TkxVisualObject> T* Make(TkxObject* Parent = nullptr) {
    T* o = Create<T>(scene);
    if (Parent) o->SetParent(Parent);
    return o;
  }
  // A visual root of the scene at (0, 0) with the given size (also its last arranged size).
  template <typename T = TkxVisualObject> T* MakeRoot(float W, float H) {
    T* o = Make<T>();
    o->SetSizeSilent(W, H);
    scene->AddObject(o);
    return o;
  }

  TkxTestScene* scene = nullptr;
  std::size_t liveBefore = 0;
};

}  // namespace kx::test
