#pragma once
// A window whose scene accepts files dropped from other programs, with one target object of
// class T as its root, for the tests of file drops.
#include "kx_canvas_cairo.h"
#include "kx_custom_scene.h"
#include "kx_file_drop.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"

namespace kx::test {

template <typename T> class DropSceneTest : public kx_test::GtkTest {
protected:
  void MakeDropScene(int W, int H) {
    InitializeCanvasCairo();
    Form = CreateUnique<TForm>();
    Form->SetBounds(0, 0, W, H);
    Scene = Create<TkxScene>(Form.get());
    Scene->SetParent(Form.get());
    Scene->SetBounds(0, 0, W, H);
    Target = Create<T>(Form.get());
    Scene->AddObject(Target);
    AcceptDroppedFiles(Scene);
  }
  void TearDown() override {
    Form.reset();
    kx_test::GtkTest::TearDown();
  }
  TOwnedPtr<TForm> Form;
  TkxScene* Scene = nullptr;
  T* Target = nullptr;
};

}  // namespace kx::test
