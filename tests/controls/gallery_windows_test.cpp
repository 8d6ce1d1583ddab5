// The gallery of expanders, windows, combo boxes and string lists, plain and HUD, styled by the
// built-in default style: painted into bitmaps one at a time, each draws, and shown together in
// a real window. With KX_GALLERY_SHOT set to a file name, the window is saved there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_scene_window.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"

namespace kx::test {
namespace {

// Fills a combo or string list with a few strings and selects the second.
template <typename T> T* WithStrings(T* Box) {
  for (const char16_t* s : {u"16 x 16", u"32 x 32", u"48 x 48", u"256 x 256"}) Box->Items()->Add(s);
  Box->SetItemIndex(1);
  return Box;
}

// The controls of the gallery, made by Make (owner and parent as the caller wants).
template <typename Make> std::vector<std::pair<std::string, TkxControl*>> GalleryControls(Make M) {
  std::vector<std::pair<std::string, TkxControl*>> v;
  auto* e = M.template operator()<TkxExpander>(150, 90);
  e->SetText(u"Options");
  v.emplace_back("expander", e);
  auto* closed = M.template operator()<TkxExpander>(150, 90);
  closed->SetText(u"Collapsed");
  closed->SetIsExpanded(false);
  v.emplace_back("collapsed expander", closed);
  auto* w = M.template operator()<TkxWindow>(180, 120);
  w->SetText(u"Window");
  v.emplace_back("window", w);
  auto* hud = M.template operator()<TkxHudWindow>(180, 120);
  hud->SetText(u"Inspector");
  v.emplace_back("HUD window", hud);
  auto* layer = M.template operator()<TkxLayerWindow>(180, 120);
  layer->SetText(u"Layer");
  v.emplace_back("layer window", layer);
  v.emplace_back("string combo box", WithStrings(M.template operator()<TkxStringComboBox>(120, 23)));
  v.emplace_back("HUD string combo box", WithStrings(M.template operator()<TkxHudStringComboBox>(120, 23)));
  v.emplace_back("string list box", WithStrings(M.template operator()<TkxStringListBox>(120, 80)));
  v.emplace_back("HUD string list box", WithStrings(M.template operator()<TkxHudStringListBox>(120, 80)));
  v.emplace_back("combo box", M.template operator()<TkxComboBox>(120, 23));
  v.emplace_back("HUD combo box", M.template operator()<TkxHudComboBox>(120, 23));
  v.emplace_back("HUD list box", M.template operator()<TkxHudListBox>(120, 80));
  v.emplace_back("HUD horizontal list box", M.template operator()<TkxHudHorzListBox>(150, 70));
  return v;
}

class WindowsGallery : public StyledTest {
protected:
  void SetUp() override {
    StyledTest::SetUp();
    scene->SetSize(400, 400);
  }
};

TEST_F(WindowsGallery, EachControlPaintsItsStyle) {
  auto* root = MakeRoot<TkxLayout>(400, 400);
  auto shown = GalleryControls([&]<typename T>(float W, float H) {
    T* o = Make<T>(root);
    o->SetBounds(10, 10, W, H);
    return o;
  });
  for (auto& [name, o] : shown) {
    for (auto& [other, p] : shown) p->SetVisible(p == o);
    scene->PaintAll();
    const TkxRect r = RectOf(10, 10, 10 + o->Width(), 10 + o->Height());
    EXPECT_GT(PaintedIn(r), 0) << name << " drew nothing";
    EXPECT_NE(o->StyleObject(), nullptr) << name << " took no style";
  }
}

TEST_F(WindowsGallery, WindowShowsThemTogether) {
  TSceneWindow window(700, 40, 560, 420);
  auto& form = window.Form;
  auto* root = window.Root;
  // Laid out in columns, top to bottom.
  float x = 10, y = 10, column = 0;
  auto shown = GalleryControls([&]<typename T>(float W, float H) {
    T* o = Create<T>(form.get());
    o->SetParent(root);
    if (y + H > 410) {
      x += column + 10;
      y = 10;
      column = 0;
    }
    o->SetBounds(x, y, W, H);
    y += H + 10;
    column = std::max(column, W);
    return o;
  });
  form->Show();
  auto pixel = [&](int X, int Y) { return window.Pixel(X, Y); };
  TkxControl* first = shown.front().second;
  ASSERT_TRUE(kx_test::PumpUntil([&] { return pixel(12, 12) != pixel(555, 415) && first->StyleObject(); }));
  const guint32 background = pixel(555, 415);
  for (auto& [name, o] : shown) EXPECT_TRUE(window.ShowsSomething(*o, background)) << name << " shows nothing in the window";
  window.SaveShotIfAsked("KX_GALLERY_SHOT");
  form.reset();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace
}  // namespace kx::test
