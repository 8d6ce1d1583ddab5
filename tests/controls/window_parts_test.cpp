// Close buttons close the first form among their scene's owners; a size grip, alone or as the
// status bar's part, sizes the real window it is pressed in.
#include <gtest/gtest.h>

#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_layouts.h"

namespace kx::test {
namespace {

using WindowPartsTest = GtkControlsTest;

// No window is shown here: the events go straight to a test scene. A left click raises OnClick
// whether or not CloseForm is set; a right click neither raises it nor closes the form.
TEST_F(WindowPartsTest, CloseButtonClosesItsFormOnlyAfterALeftPress) {
  struct Case {
    const char* name;
    bool closeForm;
    TMouseButton button;
    float releaseX;
    int closes, clicks;
  } cases[] = {
      {"left click", true, TMouseButton::mbLeft, 20, 1, 1},
      {"CloseForm off", false, TMouseButton::mbLeft, 20, 0, 1},
      {"right click", true, TMouseButton::mbRight, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = CreateUnique<TForm>();
    int closes = 0, clicks = 0;
    // caHide keeps the form alive after closing, since the unique pointer still owns it.
    form->OnClose = [&](TObject*, TCloseAction& Action) {
      ++closes;
      Action = TCloseAction::caHide;
    };
    // The form has to own the scene, as that is the way from the button to the form it closes.
    auto* host = Create<TkxTestScene>(form.get());
    auto* button = Create<TkxCloseButton>(form.get());
    host->AddObject(button);
    button->SetBounds(10, 10, 20, 20);
    button->SetCloseForm(c.closeForm);
    button->OnClick = [&](TObject*) { ++clicks; };
    host->MouseDown(c.button, {}, 20, 20);
    host->MouseUp(c.button, {}, c.releaseX, 20);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(clicks, c.clicks);
  }
}

// The styled close button in a real window: a click hides its form.
TEST_F(WindowPartsTest, StyledCloseButtonClosesItsWindow) {
  // Registered before the button is created, so that the default style is there when the button
  // needs it.
  RegisterDefaultStyleResource();
  auto form = CreateUnique<TForm>();
  form->SetBounds(900, 600, 200, 150);
  auto* host = Create<TkxScene>(form.get());
  host->SetParent(form.get());
  host->SetAlign(TAlign::alClient);
  auto* root = Create<TkxBackground>(form.get());
  root->SetBounds(0, 0, 200, 150);
  host->AddObject(root);
  auto* button = Create<TkxCloseButton>(form.get());
  button->SetParent(root);
  // Covers 170 to 190 by 10 to 30, so the events at 180, 20 hit its middle.
  button->SetBounds(170, 10, 20, 20);
  form->Show();
  // The style arrives while events are processed, so the click waits for it.
  ASSERT_TRUE(kx_test::PumpUntil([&] { return button->StyleObject() != nullptr; }));
  kx_test::SendButton(GDK_BUTTON_PRESS, *host, 180, 20, 1);
  // GDK's state describes the buttons just before the event, so a release still carries button 1.
  kx_test::SendButton(GDK_BUTTON_RELEASE, *host, 180, 20, 1, GDK_BUTTON1_MASK);
  EXPECT_FALSE(form->Visible());
}

TEST_F(WindowPartsTest, StatusBarShowsItsGripAsAPressablePart) {
  auto* look = Make<TkxLayout>();
  look->SetResourceName("teststatusbar");
  auto* grip = Part<TkxSizeGrip>(look, "sizegrip");
  // The grip in the style is locked and out of hit testing; the bar has to reverse both on the
  // part it shows, or the grip could not be pressed.
  grip->SetLocked(true);
  grip->SetHitTest(false);
  auto* bar = Place<TkxStatusBar>(0, 0, 200, 22);
  EXPECT_EQ(bar->Align(), TkxAlign::kaBottom);
  EXPECT_EQ(bar->Height(), 22);
  bar->SetResource("teststatusbar");
  auto* shown = dynamic_cast<TkxSizeGrip*>(bar->FindStylePart("sizegrip"));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Visible());
  EXPECT_FALSE(shown->Locked());
  EXPECT_TRUE(shown->HitTest());
  bar->SetShowSizeGrip(false);
  // Looked up again, because applying the style anew may have replaced the part found before.
  shown = dynamic_cast<TkxSizeGrip*>(bar->FindStylePart("sizegrip"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->Visible()) << "the style is applied again with the grip hidden";
}

// A press on the grip and a drag size the window by the pointer's movement, whether the grip
// stands alone or is the status bar's style part.
TEST_F(WindowPartsTest, SizeGripResizesItsWindow) {
  for (bool inStatusBar : {false, true}) {
    SCOPED_TRACE(inStatusBar ? "status bar's grip" : "size grip");
    auto form = CreateUnique<TForm>();
    form->SetBounds(900, 600, 200, 150);
    auto* host = Create<TkxScene>(form.get());
    host->SetParent(form.get());
    host->SetAlign(TAlign::alClient);
    auto* root = Create<TkxBackground>(form.get());
    root->SetBounds(0, 0, 200, 150);
    root->SetHitTest(false);
    host->AddObject(root);
    if (inStatusBar) {
      auto* look = Create<TkxLayout>(form.get());
      look->SetResourceName("gripbar");
      auto* part = Create<TkxSizeGrip>(form.get());
      part->SetResourceName("sizegrip");
      // Right-aligned and 20 wide in a bar at the bottom, the part lies under the same press at
      // 190, 140 as the free-standing grip.
      part->SetAlign(TkxAlign::kaRight);
      part->SetWidth(20);
      part->SetParent(look);
      auto* bar = Create<TkxStatusBar>(form.get());
      bar->SetParent(root);
      bar->SetResource("gripbar");
    } else {
      auto* grip = Create<TkxSizeGrip>(form.get());
      grip->SetParent(root);
      grip->SetBounds(180, 130, 20, 20);
    }
    form->Show();
    // The press point assumes the final size, so the test waits until the scene has been given its
    // 200 by 150.
    ASSERT_TRUE(kx_test::PumpUntil([&] { return host->Width() == 200 && host->Height() == 150; }));
    kx_test::SendButton(GDK_BUTTON_PRESS, *host, 190, 140, 1);
    // The pointer moves by 30 and 20 from the press, so 200 by 150 becomes 230 by 170.
    kx_test::SendMotion(*host, 220, 160, GDK_BUTTON1_MASK);
    EXPECT_EQ(form->Width(), 230);
    EXPECT_EQ(form->Height(), 170);
    kx_test::SendButton(GDK_BUTTON_RELEASE, *host, 220, 160, 1, GDK_BUTTON1_MASK);
    // This move carries no held button and must leave the size alone.
    kx_test::SendMotion(*host, 240, 170);
    EXPECT_EQ(form->Width(), 230) << "the sizing ends with the release";
  }
}

}  // namespace
}  // namespace kx::test
