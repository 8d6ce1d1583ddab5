// Buttons, check boxes and text controls: pressing scripts, checking, and the forwarding of the
// control's values into its style parts.
#include <gtest/gtest.h>

#include <vector>

#include "kx_brushobject.h"
#include "kx_controls_fixture.h"
#include "kx_image.h"
#include "kx_text.h"

namespace kx::test {
namespace {

const TShiftState kLeftHeld{TShiftStateFlag::ssLeft};

// One step of a pointer script on a control placed at (10, 10) of 80 x 22.
enum class Act { Down, Move, Up, RightDown, RightUp };
// pressedAfter is the IsPressed() expected right after the step, so a script checks the path
// through the states and not just the end.
struct Step {
  Act act;
  float x, y;
  bool pressedAfter;
};
// clicks is the total of OnClick calls expected over the whole script.
struct Script {
  const char* name;
  bool staysPressed;
  std::vector<Step> steps;
  int clicks;
};

// Moves carry the held left button because the scripts move only between a left press and its
// release. Releases pass an empty state.
void RunStep(TkxTestScene& S, const Step& St) {
  switch (St.act) {
    case Act::Down: S.MouseDown(TMouseButton::mbLeft, {}, St.x, St.y); break;
    case Act::Move: S.MouseMove(kLeftHeld, St.x, St.y); break;
    case Act::Up: S.MouseUp(TMouseButton::mbLeft, {}, St.x, St.y); break;
    case Act::RightDown: S.MouseDown(TMouseButton::mbRight, {}, St.x, St.y); break;
    case Act::RightUp: S.MouseUp(TMouseButton::mbRight, {}, St.x, St.y); break;
  }
}

// Joins the scene fixture with the script parameter, so each script runs on a newly made scene and
// button.
class ButtonScripts : public ControlsTest, public ::testing::WithParamInterface<Script> {};

TEST_P(ButtonScripts, PressedStateAndClicks) {
  const Script& sc = GetParam();
  auto* b = Place<TkxButton>(10, 10, 80, 22);
  b->SetStaysPressed(sc.staysPressed);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  for (std::size_t i = 0; i < sc.steps.size(); ++i) {
    RunStep(*scene, sc.steps[i]);
    // Checked inside the loop, with the step number in the message, because a wrong state halfway
    // may have corrected itself by the end.
    EXPECT_EQ(b->IsPressed(), sc.steps[i].pressedAfter) << sc.name << " step " << i;
  }
  EXPECT_EQ(clicks, sc.clicks) << sc.name;
}

// The button spans 10 to 90 across and 10 to 32 down, so (30, 25) is inside while (200, 20) and
// (150, 150) are outside. A normal button looks released while the pointer is off it and clicks
// only when released inside. One that stays pressed changes on the press, ignores the pointer
// leaving, and clicks on both rounds.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonScripts,
    ::testing::Values(
        Script{"press and release", false, {{Act::Down, 20, 20, true}, {Act::Up, 20, 20, false}}, 1},
        Script{"drag off and back",
               false,
               {{Act::Down, 20, 20, true},
                {Act::Move, 200, 20, false},
                {Act::Move, 150, 150, false},
                {Act::Move, 30, 25, true},
                {Act::Up, 30, 25, false}},
               1},
        Script{"released outside", false, {{Act::Down, 20, 20, true}, {Act::Move, 200, 20, false}, {Act::Up, 200, 20, false}}, 0},
        Script{"stays pressed toggles",
               true,
               {{Act::Down, 20, 20, true},
                {Act::Move, 200, 20, true},
                {Act::Move, 20, 20, true},
                {Act::Up, 20, 20, true},
                {Act::Down, 20, 20, false},
                {Act::Up, 20, 20, false}},
               2},
        Script{"right button", false, {{Act::RightDown, 20, 20, false}, {Act::RightUp, 20, 20, false}}, 0}),
    [](const auto& Info) {
      std::string n = Info.param.name;
      // Google Test accepts only letters, digits and underscores in these names, so the spaces of
      // the script names are replaced.
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(ControlsTest, IsPressedSetterActsOnlyWhileStaysPressed) {
  auto* b = Place<TkxButton>(0, 0, 80, 22);
  b->SetIsPressed(true);
  // Setting it on an ordinary button is ignored, not remembered: it takes effect only when
  // repeated after SetStaysPressed(true).
  EXPECT_FALSE(b->IsPressed());
  b->SetStaysPressed(true);
  b->SetIsPressed(true);
  EXPECT_TRUE(b->IsPressed());
}

TEST_F(ControlsTest, CheckBoxTogglesOnceWhenReleasedInside) {
  auto* c = Place<TkxCheckBox>(10, 10, 120, 19);
  int changes = 0;
  c->OnChange = [&](TObject*) { ++changes; };
  scene->MouseDown(TMouseButton::mbLeft, {}, 20, 15);
  EXPECT_TRUE(c->IsPressed());
  // The press alone shows as pressed. The check mark and OnChange wait for the release.
  EXPECT_FALSE(c->IsChecked());
  scene->MouseUp(TMouseButton::mbLeft, {}, 20, 15);
  EXPECT_FALSE(c->IsPressed());
  EXPECT_TRUE(c->IsChecked());
  EXPECT_EQ(changes, 1);

  // Dragged off and released outside: unchanged.
  scene->MouseDown(TMouseButton::mbLeft, {}, 20, 15);
  // The check box ends at x = 130, so 250 is well outside and the release there must not toggle.
  scene->MouseMove(kLeftHeld, 250, 15);
  EXPECT_FALSE(c->IsPressed());
  scene->MouseUp(TMouseButton::mbLeft, {}, 250, 15);
  EXPECT_TRUE(c->IsChecked());
  EXPECT_EQ(changes, 1);

  // The same value again fires nothing.
  c->SetIsChecked(true);
  EXPECT_EQ(changes, 1);
  // Data reaches the same state as the setter, so a different value fires OnChange as well.
  c->SetData(TValue(false));
  EXPECT_FALSE(c->IsChecked());
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, ModalResultWithoutFormOnlyClicks) {
  auto* b = Place<TkxButton>(0, 0, 80, 22);
  b->SetModalResult(mrOk);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  // With no form to receive the modal result, the click still has to reach OnClick, once.
  scene->Click(10, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TextControlForwardsToTheTextPart) {
  auto* l = Place<TkxLabel>(0, 0, 100, 20);
  // Set while the label has no parts yet, so the part created next can get the text only from the
  // binding.
  l->SetText(u"before");
  auto* t = Part<TkxText>(l, "text");
  auto* fg = Part<TkxBrushObject>(l, "foreground");
  // Must be set before the binding, which is when the label takes its caption colour from this
  // part.
  fg->Brush()->SetSolidColor(0xFF123456);
  l->BindStyleParts();
  EXPECT_EQ(t->Text(), u"before");
  EXPECT_EQ(l->FontFill()->SolidColor(), 0xFF123456u) << "the style decides the caption colour";
  EXPECT_EQ(t->Fill()->SolidColor(), 0xFF123456u);

  // From here on there is no further binding: the setters have to pass their values to the bound
  // part themselves.
  l->SetText(u"after");
  l->SetTextAlign(TkxTextAlign::kxTextAlignFar);
  l->Font()->SetSize(20);
  TkxBrush red(TkxBrushStyle::kxBrushSolid, 0xFFFF0000);
  // A fill set by code replaces the colour taken from the style, both in the label and in the text
  // part.
  l->SetFontFill(&red);
  l->SetWordWrap(false);
  EXPECT_EQ(t->Text(), u"after");
  EXPECT_EQ(t->HorzTextAlign(), TkxTextAlign::kxTextAlignFar);
  EXPECT_EQ(t->Font()->Size(), 20);
  EXPECT_EQ(t->Fill()->SolidColor(), 0xFFFF0000u);
  EXPECT_FALSE(t->WordWrap());
  EXPECT_EQ(l->GetData(), TValue(std::u16string(u"after")));
}

TEST_F(ControlsTest, TextControlWithoutTextPartKeepsItsText) {
  auto* b = Place<TkxButton>(0, 0, 80, 22);
  // The name matches but the type does not. Binding has to check the type, or the setter below
  // would treat a plain object as a text.
  Part<TkxVisualObject>(b, "text");  // not a text object
  b->BindStyleParts();
  b->SetText(u"kept");
  EXPECT_EQ(b->Text(), u"kept");
}

TEST_F(ControlsTest, LabelAutoSizeTakesTheMeasuredText) {
  auto* l = Place<TkxLabel>(0, 0, 10, 10);
  auto* t = Part<TkxText>(l, "text");
  // An aligned part would take its size from the label, while auto size needs the label to take
  // its size from the text. The alignment must therefore be lifted for the measuring and be back
  // afterwards.
  t->SetAlign(TkxAlign::kaClient);
  l->SetWordWrap(false);
  l->SetText(u"A fairly long caption");
  l->SetAutoSize(true);
  // The label starts 10 wide, so exceeding 60 shows that it grew to the caption.
  EXPECT_GT(l->Width(), 60);
  EXPECT_EQ(l->Width(), t->Width());
  EXPECT_EQ(t->Align(), TkxAlign::kaClient) << "the part keeps its alignment";
  // Auto size on the label must not leave the part sizing itself.
  EXPECT_FALSE(t->AutoSize());
}

// One row of the table: the layout set on the button, and the alignment and padding its image part
// should end up with.
struct LayoutCase {
  TkxButtonLayout layout;
  TkxAlign align;
  TkxRect padding;  // left, top, right, bottom
};

class BitmapLayouts : public ControlsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BitmapLayouts, ImagePartFollowsTheLayout) {
  auto* b = Place<TkxBitmapButton>(0, 0, 50, 60);
  auto* image = Part<TkxImage>(b, "image");
  auto* text = Part<TkxText>(b, "text");
  // The spacing of 4 differs from the padding of 2 on the other sides, so the side that received
  // it can be told apart.
  b->SetBitmapSpacing(4);
  b->SetBitmapSize(24);
  b->SetBitmapLayout(GetParam().layout);
  TkxBitmap pic(8, 8);
  // Set last, since an empty bitmap leaves the image part unaligned whatever the layout is.
  b->SetBitmap(&pic);
  EXPECT_EQ(image->Align(), GetParam().align);
  EXPECT_EQ(image->Bitmap()->Width(), 8);
  EXPECT_EQ(image->Padding()->GetRect(), GetParam().padding);
  // The bitmap size applies along the docking direction only: the width at the left or right, the
  // height at the top or bottom. The alignment decides the other dimension.
  if (GetParam().align == TkxAlign::kaLeft || GetParam().align == TkxAlign::kaRight)
    EXPECT_EQ(image->Width(), 24);
  else
    EXPECT_EQ(image->Height(), 24);
  // The gap is made by the image's padding alone, so the text padding is the same in the four
  // layouts.
  EXPECT_EQ(text->Padding()->GetRect(), RectOf(2, 2, 2, 2));
}

// The spacing falls on the side that faces the text. An image at the left has 4 as its right
// padding, and one at the top has 4 at its bottom.
INSTANTIATE_TEST_SUITE_P(Table, BitmapLayouts,
                         ::testing::Values(LayoutCase{TkxButtonLayout::kxGlyphLeft, TkxAlign::kaLeft, RectOf(2, 2, 4, 2)},
                                           LayoutCase{TkxButtonLayout::kxGlyphRight, TkxAlign::kaRight, RectOf(4, 2, 2, 2)},
                                           LayoutCase{TkxButtonLayout::kxGlyphTop, TkxAlign::kaTop, RectOf(2, 2, 2, 4)},
                                           LayoutCase{TkxButtonLayout::kxGlyphBottom, TkxAlign::kaBottom, RectOf(2, 4, 2, 2)}));

TEST_F(ControlsTest, EmptyBitmapLeavesTheImagePartUnaligned) {
  auto* b = Place<TkxToolButton>(0, 0, 50, 60);
  auto* image = Part<TkxImage>(b, "image");
  // Given an alignment first, so that kaNone below can come only from the binding.
  image->SetAlign(TkxAlign::kaClient);
  b->BindStyleParts();
  EXPECT_EQ(image->Align(), TkxAlign::kaNone);
  EXPECT_EQ(b->BitmapLayout(), TkxButtonLayout::kxGlyphTop);
}

}  // namespace
}  // namespace kx::test
