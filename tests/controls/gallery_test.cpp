// A gallery of the controls styled by the built-in default style: each paints pixels of its own
// into the scene's bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_shapes.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

class Gallery : public StyledTest {
protected:
  void SetUp() override {
    StyledTest::SetUp();
    scene->SetSize(400, 400);
  }
  // Counts the pixels of R that differ from the transparent background.
  int PaintedIn(const TkxRect& R) {
    int n = 0;
    for (int y = int(R.Top); y < int(R.Bottom); ++y)
      for (int x = int(R.Left); x < int(R.Right); ++x)
        if (scene->PixelAt(x, y) != 0) ++n;
    return n;
  }
};

TEST_F(Gallery, EveryControlPaintsItsStyle) {
  std::vector<std::pair<std::string, TkxVisualObject*>> shown;
  auto add = [&](const char* Name, TkxVisualObject* O, float W, float H) {
    O->SetBounds(10, 10, W, H);
    shown.emplace_back(Name, O);
    return O;
  };
  auto* button = MakeRoot<TkxButton>(80, 22);
  button->SetText(u"OK");
  add("button", button, 80, 22);
  auto* check = MakeRoot<TkxCheckBox>(120, 19);
  check->SetText(u"Check");
  check->SetIsChecked(true);
  add("check box", check, 120, 19);
  auto* label = MakeRoot<TkxLabel>(80, 15);
  label->SetText(u"Label");
  add("label", label, 80, 15);
  add("speed button", MakeRoot<TkxSpeedButton>(23, 23), 23, 23);
  add("bitmap button", MakeRoot<TkxBitmapButton>(50, 60), 50, 60);
  add("panel", MakeRoot<TkxPanel>(100, 50), 100, 50);
  add("tool bar", MakeRoot<TkxToolBar>(200, 40), 200, 40);
  add("track", MakeRoot<TkxTrack>(100, 15), 100, 15);
  add("track bar", MakeRoot<TkxTrackBar>(100, 20), 100, 20);
  add("scroll bar", MakeRoot<TkxScrollBar>(150, 18), 150, 18);
  auto* text = MakeRoot<TkxTextBox>(100, 21);
  text->SetText(u"edit me");
  add("text box", text, 100, 21);
  auto* popup = MakeRoot<TkxPopupBox>(100, 21);
  popup->Items()->Add(u"One");
  popup->SetItemIndex(0);
  add("popup box", popup, 100, 21);
  auto* list = MakeRoot<TkxListBox>(100, 100);
  for (int i = 0; i < 3; ++i) Create<TkxListBoxItem>(scene)->SetParent(list);
  add("list box", list, 100, 100);
  auto* hlist = MakeRoot<TkxHorzListBox>(150, 70);
  for (int i = 0; i < 4; ++i) Create<TkxListBoxItem>(scene)->SetParent(hlist);
  add("horizontal list box", hlist, 150, 70);

  for (auto& [name, o] : shown) {
    // One control at a time, so that each one's own pixels are counted.
    for (auto& [other, p] : shown) p->SetVisible(p == o);
    scene->PaintAll();
    const TkxRect r = RectOf(10, 10, 10 + o->Width(), 10 + o->Height());
    EXPECT_GT(PaintedIn(r), 0) << name << " drew nothing";
    EXPECT_GT(o->ChildCount(), 0) << name << " took no style";
  }
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST_F(Gallery, CheckmarkIsOpaqueAfterItsAnimation) {
  auto* check = MakeRoot<TkxCheckBox>(120, 19);
  scene->PaintAll();
  auto* mark = dynamic_cast<TkxShape*>(check->FindStylePart("checkmark"));
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0; })) << "unchecked: transparent";
  check->SetIsChecked(true);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0xFF; }));
  check->SetIsChecked(false);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0; }));
}

}  // namespace
}  // namespace kx::test
