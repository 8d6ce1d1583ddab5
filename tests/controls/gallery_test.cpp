// A gallery of the controls styled by the built-in default style: each paints pixels of its own
// into the scene's bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_scene_window.h"
#include "kx_custom_scene.h"
#include "kx_shapes.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// Both kinds of gallery test use this fixture: the scene tests paint into its bitmap, while the
// window test builds a window of its own.
class Gallery : public StyledTest {
protected:
  void SetUp() override {
    StyledTest::SetUp();
    // The base set-up has to run first, since the scene is resized here. At 400 by 400 it holds
    // the largest control, 200 wide and placed at (10, 10), with room to spare.
    scene->SetSize(400, 400);
  }
};

// All controls are created first and stacked at the same spot, then shown and painted one by one.
// A new control only needs a call to add to be covered by both checks in the final loop.
TEST_F(Gallery, EveryControlPaintsItsStyle) {
  std::vector<std::pair<std::string, TkxVisualObject*>> shown;
  auto add = [&](const char* Name, TkxVisualObject* O, float W, float H) {
    // The position must stay (10, 10), because the final loop counts pixels in a rectangle
    // starting there.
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
  // No HUD entry of its own: it takes the plain speed button's look.
  add("HUD speed button", MakeRoot<TkxHudSpeedButton>(23, 23), 23, 23);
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

  auto* value = MakeRoot<TkxValueLabel>(80, 15);
  value->SetText(u"12.5");
  add("value label", value, 80, 15);
  auto radio = [&](const char* Name, TkxRadioButton* R) {
    R->SetText(u"Radio");
    R->SetIsChecked(true);
    add(Name, R, 120, 19);
  };
  radio("radio button", MakeRoot<TkxRadioButton>(120, 19));
  radio("HUD radio button", MakeRoot<TkxHudRadioButton>(120, 19));
  // The cast gives both list elements one pointer type, which the loop needs. The class name then
  // tells the two apart for the failure message.
  for (auto* g : {MakeRoot<TkxGroupBox>(150, 80), static_cast<TkxGroupBox*>(MakeRoot<TkxHudGroupBox>(150, 80))}) {
    g->SetText(u"Group");
    add(g->ClassName() == "TkxGroupBox" ? "group box" : "HUD group box", g, 150, 80);
  }
  TkxPathData arrow;
  // A closed triangle pointing right, 10 by 10 units. Both path buttons below take it.
  arrow.SetData("M 0 0 L 10 5 L 0 10 Z");
  auto* path = MakeRoot<TkxPathButton>(50, 60);
  path->SetPath(&arrow);
  add("path button", path, 50, 60);
  auto* toolPath = MakeRoot<TkxToolPathButton>(50, 60);
  toolPath->SetPath(&arrow);
  add("tool path button", toolPath, 50, 60);
  add("expander button", MakeRoot<TkxExpanderButton>(24, 24), 24, 24);
  add("close button", MakeRoot<TkxCloseButton>(20, 20), 20, 20);
  add("HUD close button", MakeRoot<TkxHudCloseButton>(20, 20), 20, 20);
  add("size grip", MakeRoot<TkxSizeGrip>(20, 20), 20, 20);
  add("HUD size grip", MakeRoot<TkxHudSizeGrip>(20, 20), 20, 20);
  for (auto* bar : {MakeRoot<TkxStatusBar>(200, 22), static_cast<TkxStatusBar*>(MakeRoot<TkxHudStatusBar>(200, 22))}) {
    // Alignment is switched off so that the bar keeps the bounds add gives it; an aligned bar
    // would be laid out by its parent, away from the rectangle being counted. The splitter below
    // needs the same.
    bar->SetAlign(TkxAlign::kaNone);
    add(bar->ClassName() == "TkxStatusBar" ? "status bar" : "HUD status bar", bar, 200, 22);
  }
  auto* splitter = MakeRoot<TkxSplitter>(5, 100);
  splitter->SetAlign(TkxAlign::kaNone);
  add("splitter", splitter, 5, 100);
  auto* progress = MakeRoot<TkxProgressBar>(100, 20);
  progress->SetValue(60);
  add("progress bar", progress, 100, 20);
  for (auto* knob : {MakeRoot<TkxAngleButton>(30, 30), static_cast<TkxAngleButton*>(MakeRoot<TkxHudAngleButton>(30, 30))}) {
    knob->SetValue(45);
    add(knob->ClassName() == "TkxAngleButton" ? "angle button" : "HUD angle button", knob, 30, 30);
  }
  for (auto* number : {MakeRoot<TkxNumberBox>(80, 21), static_cast<TkxNumberBox*>(MakeRoot<TkxHudNumberBox>(80, 21))}) {
    number->SetValue(7);
    add(number->ClassName() == "TkxNumberBox" ? "number box" : "HUD number box", number, 80, 21);
  }
  // These two draw themselves and take no style.
  auto* state = MakeRoot<TkxBitmapStateButton>(64, 64);
  TkxBitmap picture(16, 16);
  // The bitmap gets one opaque colour, so the button has something to draw without a style.
  picture.Clear(0xFF3080D0u);
  state->SetBitmap(&picture);
  add("bitmap state button", state, 64, 64);
  auto* busy = MakeRoot<TkxAniIndicator>(32, 32);
  busy->SetStyle(TkxAniIndicatorStyle::kxAniIndicatorCircle);
  add("busy indicator", busy, 32, 32);

  for (auto& [name, o] : shown) {
    // One control at a time, so that each one's own pixels are counted.
    for (auto& [other, p] : shown) p->SetVisible(p == o);
    scene->PaintAll();
    // The rectangle uses the control's present size rather than the one passed to add, so a
    // control that sizes itself is still counted whole.
    const TkxRect r = RectOf(10, 10, 10 + o->Width(), 10 + o->Height());
    EXPECT_GT(PaintedIn(r), 0) << name << " drew nothing";
    // The two controls that draw themselves are left out here. For the others a failed cast counts
    // as having no style, and it also keeps the null pointer from being used.
    if (o != state && o != busy) {
      auto* control = dynamic_cast<TkxControl*>(o);
      EXPECT_TRUE(control && control->StyleObject()) << name << " took no style";
    }
  }
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The shift by 24 leaves the alpha byte of the mark's colour: 0xFF is opaque, 0 transparent, and a
// value such as 0x80 means that the animation is still under way.
TEST_F(Gallery, CheckmarkIsOpaqueAfterItsAnimation) {
  auto* check = MakeRoot<TkxCheckBox>(120, 19);
  // The paint comes before the lookup so that the style is applied by the time its part is asked
  // for.
  scene->PaintAll();
  auto* mark = dynamic_cast<TkxShape*>(check->FindStylePart("checkmark"));
  ASSERT_NE(mark, nullptr);
  // The colour changes over time, so each state is awaited while events are pumped. Starting from
  // a transparent mark proves that the opaque one below comes from checking the box.
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0; })) << "unchecked: transparent";
  check->SetIsChecked(true);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0xFF; }));
  check->SetIsChecked(false);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return (mark->Fill()->SolidColor() >> 24) == 0; }));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The gallery in a real window: each control's pixels differ from the window's background.
// With KX_GALLERY_SHOT set to a file name, the window is saved there as PNG for a look.
TEST_F(Gallery, WindowShowsTheStyledControls) {
  // The controls are laid out by hand within 420 by 340 without overlapping. The top left corner
  // has to stay free, because the background colour is read at (5, 5).
  TSceneWindow window(760, 40, 420, 340);
  auto& form = window.Form;
  auto* root = window.Root;
  std::vector<TkxVisualObject*> shown;
  auto add = [&](TkxVisualObject* O, float X, float Y, float W, float H) {
    // Controls are created with the form but parented to the root, and their bounds are in the
    // root's coordinates. Whatever goes through here is also checked for pixels at the end.
    O->SetParent(root);
    O->SetBounds(X, Y, W, H);
    shown.push_back(O);
    return O;
  };
  auto* button = Create<TkxButton>(form.get());
  button->SetText(u"Save");
  add(button, 10, 10, 80, 22);
  auto* hud = Create<TkxHudButton>(form.get());
  hud->SetText(u"HUD");
  add(hud, 100, 10, 80, 22);
  auto* check = Create<TkxCheckBox>(form.get());
  check->SetText(u"All Sizes");
  check->SetIsChecked(true);
  add(check, 190, 12, 120, 19);
  auto* label = Create<TkxLabel>(form.get());
  label->SetText(u"Zoom");
  add(label, 320, 14, 80, 15);
  auto* text = Create<TkxTextBox>(form.get());
  text->SetText(u"custom_1");
  add(text, 10, 45, 120, 21);
  auto* popup = Create<TkxPopupBox>(form.get());
  for (const char16_t* s : {u"Windows Icon", u"Mac OS X Icon", u"PNG"}) popup->Items()->Add(s);
  popup->SetItemIndex(0);
  add(popup, 140, 45, 120, 21);
  add(Create<TkxTrackBar>(form.get()), 270, 46, 140, 20);
  auto* bar = Create<TkxScrollBar>(form.get());
  // The range is set before the value, so that 30 is judged against the final maximum. The number
  // box below follows the same order.
  bar->SetMax(100);
  bar->SetViewportSize(20);
  bar->SetValue(30);
  add(bar, 10, 80, 200, 18);
  add(Create<TkxTrack>(form.get()), 220, 81, 190, 15);
  auto* list = Create<TkxHorzListBox>(form.get());
  add(list, 10, 110, 400, 90);
  list->SetItemHeight(70);
  // Eight items of width 64 come to 512 pixels, more than the list's 400, so the row is longer
  // than the list can show at once.
  for (int i = 0; i < 8; ++i) {
    auto* item = Create<TkxListBoxItem>(form.get());
    item->SetWidth(64);
    item->SetParent(list);
    auto* mark = Create<TkxRectangle>(form.get());
    mark->SetAlign(TkxAlign::kaClient);
    mark->Padding()->SetRect(RectOf(6, 6, 6, 6));
    // Each item gets its own colour: the first is 0xFF203040, the seventh 0xFFE151C0. The eighth
    // product, 0x1018200, spills into the alpha byte, but the OR keeps that at 0xFF, giving
    // 0xFF018200.
    mark->Fill()->SetSolidColor(0xFF000000u | (0x203040u * unsigned(i + 1)));
    mark->SetParent(item);
  }
  // The selection is made after the loop, since index 2 exists only once three items are in the
  // list.
  list->SetItemIndex(2);
  add(Create<TkxPanel>(form.get()), 10, 210, 190, 40);
  auto* toolbar = Create<TkxToolBar>(form.get());
  // Without this the tool bar could be moved by its alignment instead of staying beside the panel.
  // The status bar below is treated alike.
  toolbar->SetAlign(TkxAlign::kaNone);
  add(toolbar, 210, 210, 200, 40);
  auto* radio = Create<TkxRadioButton>(form.get());
  radio->SetText(u"Plain");
  radio->SetIsChecked(true);
  add(radio, 10, 262, 100, 19);
  // The second radio button stays unchecked, so the window shows both states.
  auto* other = Create<TkxRadioButton>(form.get());
  other->SetText(u"Perspective");
  add(other, 10, 284, 100, 19);
  auto* knob = Create<TkxAngleButton>(form.get());
  knob->SetShowValue(true);
  knob->SetValue(30);
  add(knob, 120, 262, 30, 30);
  auto* progress = Create<TkxProgressBar>(form.get());
  progress->SetValue(60);
  add(progress, 160, 267, 120, 20);
  auto* number = Create<TkxNumberBox>(form.get());
  number->SetMax(256);
  number->SetValue(48);
  add(number, 290, 266, 60, 21);
  auto* busy = Create<TkxAniIndicator>(form.get());
  add(busy, 360, 260, 32, 32);
  auto* status = Create<TkxStatusBar>(form.get());
  status->SetAlign(TkxAlign::kaNone);
  // With its top at 318 and a height of 22 the bar ends exactly at the window's lower edge of 340
  // and spans its full width.
  add(status, 0, 318, 420, 22);
  form->Show();

  auto pixel = [&](int X, int Y) { return window.Pixel(X, Y); };
  // The point (12, 20) lies inside the first button, which covers 10 to 90 across and 10 to 32
  // down. The wait ends once it differs from the corner and the corner is no longer opaque white.
  const bool painted = kx_test::PumpUntil([&] { return pixel(12, 20) != pixel(5, 5) && pixel(5, 5) != 0xFFFFFFFF; });
  // This has to stop the test: without a painted window the background read next would mean
  // nothing, and neither would the comparisons with it.
  ASSERT_TRUE(painted) << "window pixels " << std::hex << pixel(12, 20) << " and " << pixel(5, 5);
  const guint32 background = pixel(5, 5);
  for (TkxVisualObject* o : shown) EXPECT_TRUE(window.ShowsSomething(*o, background)) << o->ClassName() << " shows nothing in the window";
  // The checks in the loop don't end the test, so the picture is saved even when a control showed
  // nothing, which is when it helps most.
  window.SaveShotIfAsked("KX_GALLERY_SHOT");
}

}  // namespace
}  // namespace kx::test
