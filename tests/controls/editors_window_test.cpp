// The memo, the colour editors and the tree view in a real window, styled by the built-in
// default style: each shows pixels of its own. KX_EDITORS_SHOT names a PNG file to write the
// window to; KX_EDITORS_WAIT keeps the window open for that many seconds, for driving it by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_scene_window.h"
#include "kx_custom_scene.h"

namespace kx::test {
namespace {

using EditorsWindow = StyledTest;

// Each control is created with the form, put under the root by add, filled and linked, and only
// then does the form show. The checks compare window pixels with the bare background, so nothing
// may be placed over the bottom left corner.
TEST_F(EditorsWindow, ShowsTheMemoTheColourEditorsAndTheTreeView) {
  TSceneWindow window(40, 40, 560, 360, u"Editors");
  auto& form = window.Form;
  auto* root = window.Root;
  std::vector<TkxVisualObject*> shown;
  auto add = [&](TkxVisualObject* O, float X, float Y, float W, float H) {
    O->SetParent(root);
    O->SetBounds(X, Y, W, H);
    shown.push_back(O);
  };

  auto* memo = Create<TkxMemo>(form.get());
  add(memo, 10, 10, 250, 150);
  std::u16string text = u"The memo holds one text.\r\nLines end with CR LF;";
  // The two digits are built by hand: 3 gives "03" and 12 gives "12". The first text already holds
  // two lines, so each number is also the line's place in the memo, up to 20.
  for (int i = 3; i <= 20; ++i) text += u"\r\nline " + std::u16string(1, char16_t(u'0' + i / 10)) + char16_t(u'0' + i % 10);
  memo->SetText(text);
  auto* wrapped = Create<TkxMemo>(form.get());
  add(wrapped, 10, 170, 250, 80);
  wrapped->SetWordWrap(true);
  wrapped->SetText(u"A wrapped memo cuts its long lines where the next character would reach the edge.");

  auto* box = Create<TkxColorBox>(form.get());
  auto* quad = Create<TkxColorQuad>(form.get());
  auto* picker = Create<TkxColorPicker>(form.get());
  auto* gradient = Create<TkxGradientEdit>(form.get());
  add(quad, 280, 10, 120, 120);
  add(picker, 410, 10, 20, 120);
  add(box, 440, 10, 40, 40);
  add(gradient, 270, 140, 220, 20);
  // The links form a chain from gradient to picker to quad to box.
  quad->SetColorBox(box);
  picker->SetColorQuad(quad);
  // Clearing first leaves exactly the three points added here, so index 1 below is the
  // half-transparent one at 0.6.
  gradient->Gradient()->Points()->Clear();
  gradient->Gradient()->Points()->Add(0xFF2060C0u, 0);
  gradient->Gradient()->Points()->Add(0x80E0A020u, 0.6f);
  gradient->Gradient()->Points()->Add(0xFFFFFFFFu, 1);
  gradient->SetColorPicker(picker);
  gradient->SetCurrentPoint(1);

  auto* tree = Create<TkxTreeView>(form.get());
  add(tree, 280, 170, 210, 170);
  tree->BeginUpdate();
  for (const char16_t* name : {u"Shapes", u"Controls", u"Effects"}) {
    auto* item = Create<TkxTreeViewItem>(form.get());
    item->SetText(name);
    item->SetParent(tree);
    for (int i = 1; i <= 3; ++i) {
      auto* sub = Create<TkxTreeViewItem>(form.get());
      sub->SetText(std::u16string(name) + u" " + char16_t(u'0' + i));
      sub->SetParent(item);
    }
  }
  tree->EndUpdate();
  tree->ItemAt(2)->SetIsExpanded(false);
  form->Show();

  auto pixel = [&](int X, int Y) { return window.Pixel(X, Y); };
  // The point (300, 20) lies in the colour quad and (5, 355) outside all controls. Waiting until
  // they differ, and the corner is no longer opaque white, keeps the background from being read
  // before painting.
  ASSERT_TRUE(kx_test::PumpUntil([&] { return pixel(300, 20) != pixel(5, 355) && pixel(5, 355) != 0xFFFFFFFF; }));
  const guint32 background = pixel(5, 355);
  for (TkxVisualObject* o : shown) EXPECT_TRUE(window.ShowsSomething(*o, background)) << o->ClassName() << " shows nothing in the window";
  // The element type is spelled out because a braced list of different pointer types can't be
  // deduced.
  for (TkxControl* c : std::initializer_list<TkxControl*>{memo, wrapped, tree})
    EXPECT_NE(c->StyleObject(), nullptr) << c->ClassName() << " took no style";
  EXPECT_GT(wrapped->LineCount(), 1) << "the wrapped memo wraps in its styled text area";
  if (const char* seconds = std::getenv("KX_EDITORS_WAIT")) {
    // A value that is no number gives 0 seconds. The wait comes after the checks, so driving the
    // window by hand can't change their results, but it can change the picture saved below.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(seconds));
    while (std::chrono::steady_clock::now() < until) gtk_main_iteration_do(FALSE), g_usleep(10000);
  }
  window.SaveShotIfAsked("KX_EDITORS_SHOT");
}

}  // namespace
}  // namespace kx::test
