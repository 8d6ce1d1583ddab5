#pragma once
// A real window holding one scene with a background root, for tests that look at what the X
// server shows of styled controls.
#include <cstdlib>
#include <string>

#include "kx_controls.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"

namespace kx::test {

struct TSceneWindow {
  TSceneWindow(int X, int Y, int W, int H, const std::u16string& Caption = u"") : Width(W), Height(H) {
    Form = CreateUnique<TForm>();
    if (!Caption.empty()) Form->SetCaption(Caption);
    Form->SetBounds(X, Y, W, H);
    Host = Create<TkxScene>(Form.get());
    Host->SetParent(Form.get());
    Host->SetAlign(TAlign::alClient);
    Root = Create<TkxBackground>(Form.get());
    Root->SetBounds(0, 0, float(W), float(H));
    Host->AddObject(Root);
  }

  // A control of class T owned by the window, a child of the root at (X, Y) of W x H.
  template <typename T> T* Add(float X, float Y, float W, float H) {
    T* o = Create<T>(Form.get());
    o->SetParent(Root);
    o->SetBounds(X, Y, W, H);
    return o;
  }

  guint32 Pixel(int X, int Y) const { return kx_test::WindowPixel(*Host, X, Y); }

  // Whether some pixel of O's rect (every second one looked at) differs from Background.
  bool ShowsSomething(const TkxVisualObject& O, guint32 Background) const {
    const int x0 = int(O.Position()->X()), y0 = int(O.Position()->Y());
    for (int y = y0; y < y0 + int(O.Height()); y += 2)
      for (int x = x0; x < x0 + int(O.Width()); x += 2)
        if (Pixel(x, y) != Background) return true;
    return false;
  }

  // Saves the window as a PNG file when the environment variable Variable names one.
  void SaveShotIfAsked(const char* Variable) const {
    if (const char* file = std::getenv(Variable)) {
      EXPECT_TRUE(kx_test::SaveWindowShot(*Host, Width, Height, file));
    }
  }

  TOwnedPtr<TForm> Form;
  TkxScene* Host = nullptr;
  TkxBackground* Root = nullptr;
  int Width, Height;
};

}  // namespace kx::test
