// Windows drawn inside a scene: the close button closes the form unless the window's
// OnCloseClick is assigned, the flags show and hide their parts, and the HUD window pushes its
// settings into its style.
#include <gtest/gtest.h>

#include "kx_controls_fixture.h"
#include "kx_forms.h"
#include "kx_layouts.h"

namespace kx::test {
namespace {

using WindowTest = GtkControlsTest;

// A hand-made window style: a close button and a size grip.
TkxLayout* WindowLook(TComponent* Owner, const char* Name) {
  // Owner holds all three components, while SetParent builds the visual tree. The layout itself
  // gets no parent, and the tests reach it later through its resource name.
  auto* look = Create<TkxLayout>(Owner);
  look->SetResourceName(Name);
  auto* close = Create<TkxCloseButton>(Owner);
  close->SetResourceName("close");
  // The button covers x 170 to 190 and y 5 to 25, so a press at (180, 15) in a window placed at
  // the origin lands on its centre.
  close->SetBounds(170, 5, 20, 20);
  close->SetParent(look);
  auto* grip = Create<TkxSizeGrip>(Owner);
  grip->SetResourceName("sizegrip");
  grip->SetParent(look);
  return look;
}

// Builds a new form, scene and window for each case, then clicks the close button through the
// scene. The two handler cases differ in whether OnCloseClick is assigned before or after the
// style is applied, since the order must not matter.
TEST_F(WindowTest, OnCloseClickReplacesClosingTheForm) {
  enum class Handler { none, beforeStyle, afterStyle };
  struct Case {
    const char* name;
    Handler handler;
    int closes, handled;
  } const cases[] = {
      {"no handler", Handler::none, 1, 0},
      {"handler set before the style", Handler::beforeStyle, 0, 1},
      {"handler set after the style", Handler::afterStyle, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = CreateUnique<TForm>();
    int closes = 0, handled = 0;
    // The unique pointer still owns the form after the click, so the close is answered with
    // hiding.
    form->OnClose = [&](TObject*, TCloseAction& Action) {
      ++closes;
      Action = TCloseAction::caHide;
    };
    auto* host = Create<TkxTestScene>(form.get());
    WindowLook(form.get(), "testwindow");
    auto* w = Create<TkxWindow>(form.get());
    host->AddObject(w);
    w->SetBounds(0, 0, 200, 200);
    auto handler = [&](TObject*) { ++handled; };
    if (c.handler == Handler::beforeStyle) w->OnCloseClick = handler;
    w->SetResource("testwindow");
    // Without this part the click would hit no button and the counts below would mislead, so the
    // case stops here.
    ASSERT_NE(w->FindStylePart("close"), nullptr);
    if (c.handler == Handler::afterStyle) w->OnCloseClick = handler;
    // A click needs both the press and the release over the button. Window and scene coordinates
    // agree because the window sits at (0, 0).
    host->MouseDown(TMouseButton::mbLeft, {}, 180, 15);
    host->MouseUp(TMouseButton::mbLeft, {}, 180, 15);
    // One of the two counts is 1 and the other 0: an assigned handler takes the place of the close
    // and does not run beside it.
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(handled, c.handled);
  }
}

TEST_F(WindowTest, FlagsShowAndHideTheirParts) {
  WindowLook(scene, "testwindow");
  auto* w = Place<TkxWindow>(0, 0, 200, 200);
  EXPECT_FALSE(w->HitTest());
  EXPECT_EQ(w->TextAlign(), TkxTextAlign::kxTextAlignNear);
  w->SetResource("testwindow");
  // Looks the part up again on every call instead of keeping a pointer, so the answer comes from
  // the style in use at that moment.
  auto visible = [&](const char* Part) { return w->FindStylePart(Part)->AsVisual()->Visible(); };
  EXPECT_TRUE(visible("close"));
  EXPECT_TRUE(visible("sizegrip"));
  w->SetShowCloseButton(false);
  EXPECT_FALSE(visible("close"));
  EXPECT_TRUE(visible("sizegrip"));
  w->SetShowSizeGrip(false);
  // Turning one flag on just after the other went off shows that they are independent: the close
  // button returns while the grip stays hidden.
  w->SetShowCloseButton(true);
  EXPECT_TRUE(visible("close"));
  EXPECT_FALSE(visible("sizegrip"));
}

TEST_F(WindowTest, HudWindowPushesItsSettingsIntoItsStyle) {
  auto* look = Make<TkxLayout>();
  look->SetResourceName("testhud");
  auto* back = Part<TkxRectangle>(look, "back");
  auto* stroke = Part<TkxRectangle>(look, "stroke");
  auto* caption = Part<TkxRectangle>(look, "caption");
  // The close button and the text sit inside the caption, one level deeper than back and stroke,
  // so the lookups below must also find nested parts.
  auto* close = Part<TkxCloseButton>(caption, "close");
  auto* text = Part<TkxText>(caption, "text");
  (void)back, (void)stroke, (void)close, (void)text;

  auto* w = Place<TkxHudWindow>(0, 0, 200, 200);
  EXPECT_EQ(w->Font()->Style(), TkxFontStyle::kxFontBold);
  w->SetResource("testhud");
  // The checks read the parts found through the window, not the pointers made above, so they see
  // the objects the window really uses as its style.
  auto* b = dynamic_cast<TkxRectangle*>(w->FindStylePart("back"));
  auto* s = dynamic_cast<TkxRectangle*>(w->FindStylePart("stroke"));
  auto* cap = w->FindStylePart("caption")->AsVisual();
  auto* cl = w->FindStylePart("close")->AsVisual();
  auto* tx = w->FindStylePart("text")->AsVisual();
  // No setter has run yet: these colours and the left alignment are the window's defaults, pushed
  // when the style was applied.
  EXPECT_EQ(b->Fill()->SolidColor(), 0xE02F2F2Fu);
  EXPECT_EQ(s->Stroke()->SolidColor(), 0x5B000000u);
  EXPECT_EQ(cl->Align(), TkxAlign::kaLeft);

  // One setter reaches several parts. With thickness 3 the stroke's left margin is 3, and the
  // caption is 20 + 3 = 23 high with the extra 3 as top padding and none at the bottom.
  w->SetStrokeThickness(3);
  EXPECT_EQ(s->StrokeThickness(), 3);
  EXPECT_EQ(s->Margins()->GetRect().Left, 3);
  EXPECT_EQ(cap->Height(), 23);
  EXPECT_EQ(cap->Padding()->GetRect().Top, 3);
  EXPECT_EQ(cap->Padding()->GetRect().Bottom, 0);
  w->SetButtonAlign(TkxCloseAlign::kxButtonAlignRight);
  EXPECT_EQ(cl->Align(), TkxAlign::kaRight);
  TkxBrush red(TkxBrushStyle::kxBrushSolid, 0xFFFF0000u);
  w->SetFill(&red);
  EXPECT_EQ(b->Fill()->SolidColor(), 0xFFFF0000u);

  // Without a caption its caption, text and close button are hidden, also from the designer.
  w->SetShowCaption(false);
  // The close button and the text are checked in their own right, although they lie in the
  // caption: hiding the parent alone would not satisfy this.
  for (TkxVisualObject* v : {cap, cl, tx}) {
    EXPECT_FALSE(v->Visible());
    EXPECT_TRUE(v->DesignHide());
  }
  w->SetShowCaption(true);
  for (TkxVisualObject* v : {cap, cl, tx}) {
    EXPECT_TRUE(v->Visible());
    EXPECT_FALSE(v->DesignHide());
  }
}

// Every window finds its look in the default style.
class StyledWindowTest : public StyledTest {};

TEST_F(StyledWindowTest, WindowsTakeTheirDefaultStyles) {
  struct {
    TkxControl* window;
    const char* style;
  } const cases[] = {
      {Place<TkxWindow>(0, 0, 200, 200), "windowstyle"},
      {Place<TkxHudWindow>(0, 0, 200, 200), "hudwindowstyle"},
      {Place<TkxLayerWindow>(0, 0, 200, 200), "layerwindowstyle"},
  };
  for (const auto& c : cases) {
    // Applies the style directly, so the test needs no painting to trigger it.
    c.window->ApplyStyle();
    // The next line dereferences the style object, so a window without one ends the test and names
    // the style.
    ASSERT_NE(c.window->StyleObject(), nullptr) << c.style;
    EXPECT_TRUE(SameName(c.window->StyleObject()->ResourceName(), c.style)) << c.window->StyleObject()->ResourceName();
  }
}

}  // namespace
}  // namespace kx::test
