// Popups: opening lifts the subtree into a borderless form with a scene of its own, placed by
// Placement next to its target; closing gives it back; the message popup's modal loop ends with
// its form.
#include <gtest/gtest.h>
#include <glib.h>

#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"

namespace kx::test {
namespace {

// Opens and closes popups and checks where the subtree lives, where its form stands and when that
// form is freed. SetUp builds one anchor with a target and a popup as its children, and shifts the
// scene to (300, 200) on the screen, so expected positions are that offset plus the target's (20,
// 30) and its size of 80 by 22. Placement, target and offsets are set before opening. A closed
// popup drops its form at once, but the form itself dies later in the main loop, so tests watch it
// through a weak reference and pump events.
class PopupTest : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    scene->ScreenOffset = {300, 200};
    anchor = MakeRoot<TkxVisualObject>(300, 300);
    target = Make<TkxVisualObject>(anchor);
    target->SetBounds(20, 30, 80, 22);
    popup = Make<TkxPopup>(anchor);
    popup->SetBounds(0, 0, 120, 60);
  }
  TkxVisualObject* anchor = nullptr;
  TkxVisualObject* target = nullptr;
  TkxPopup* popup = nullptr;
};

TEST_F(PopupTest, OpeningLiftsTheSubtreeAndClosingGivesItBack) {
  auto* child = Make<TkxVisualObject>(popup);
  popup->SetPlacementTarget(target);
  popup->SetIsOpen(true);
  kx_test::Flush();
  // Taken while the popup is open, because Form() returns null right after closing although the
  // form still exists.
  TWeakRef<TkxPopupForm> form(popup->Form());
  ASSERT_TRUE(form);
  ASSERT_NE(popup->PopupScene(), nullptr);
  // The popup is out of the anchor's child list while open; its own child follows it into the new
  // scene without being moved itself.
  EXPECT_EQ(popup->Parent(), nullptr);
  EXPECT_EQ(popup->Scene(), static_cast<IkxScene*>(popup->PopupScene()));
  EXPECT_EQ(child->Scene(), static_cast<IkxScene*>(popup->PopupScene()));
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_EQ(form->Left(), 300 + 20);
  EXPECT_EQ(form->Top(), 200 + 30 + 22) << "below its target";
  EXPECT_EQ(form->Width(), 120);

  popup->SetIsOpen(false);
  EXPECT_EQ(popup->Parent(), anchor);
  EXPECT_EQ(popup->Scene(), static_cast<IkxScene*>(scene));
  EXPECT_EQ(child->Scene(), static_cast<IkxScene*>(scene));
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(popup->Form(), nullptr);
  EXPECT_TRUE(kx_test::PumpUntil([&] { return !form; })) << "the form is freed from the idle loop";
}

// An empty rect means the target's own bounds; left and top are the form's expected screen
// position.
struct PlaceCase {
  TkxPlacement placement;
  TkxRect rect;
  bool withTarget;
  int left, top;
};

class Placements : public PopupTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placements, PutTheFormNextToItsTarget) {
  const PlaceCase& c = GetParam();
  popup->SetPlacement(c.placement);
  popup->PlacementRectangle()->SetRect(c.rect);
  popup->SetHorizontalOffset(2);
  popup->SetVerticalOffset(3);
  if (c.withTarget) popup->SetPlacementTarget(target);
  popup->Popup();
  ASSERT_NE(popup->Form(), nullptr);
  EXPECT_EQ(popup->Form()->Left(), c.left);
  EXPECT_EQ(popup->Form()->Top(), c.top);
  popup->ClosePopup();
}

// Offsets push away from the target: Top gives 230 - 60 - 3 = 167 and Left gives 320 - 120 - 2 =
// 198. Center adds them after centring, (80 - 120) / 2 = -20, so 302. Absolute ignores target and
// offsets and rounds 40.6 to 41. A rectangle that is not empty is relative to the target, so {10,
// 10, 20, 20} has its bottom at 230 + 20.
INSTANTIATE_TEST_SUITE_P(
    Table, Placements,
    ::testing::Values(PlaceCase{TkxPlacement::kxPlacementBottom, {}, true, 300 + 20 + 2, 200 + 30 + 22 + 3},
                      PlaceCase{TkxPlacement::kxPlacementTop, {}, true, 300 + 20 + 2, 200 + 30 - 60 - 3},
                      PlaceCase{TkxPlacement::kxPlacementLeft, {}, true, 300 + 20 - 120 - 2, 200 + 30 + 3},
                      PlaceCase{TkxPlacement::kxPlacementRight, {}, true, 300 + 20 + 80 + 2, 200 + 30 + 3},
                      PlaceCase{TkxPlacement::kxPlacementCenter, {}, true, 300 + 20 + (80 - 120) / 2 + 2,
                                200 + 30 + (22 - 60) / 2 + 3},
                      PlaceCase{TkxPlacement::kxPlacementAbsolute, {40.6f, 50.4f, 60, 70}, true, 41, 50},
                      PlaceCase{TkxPlacement::kxPlacementBottom, {10, 10, 20, 20}, true, 300 + 20 + 10 + 2,
                                200 + 30 + 20 + 3}));

TEST_F(PopupTest, NoTargetNoParentOpensAtTheScreenOriginPlusOffsets) {
  // Makes the popup a root of the scene; without target or parent the scene's screen offset is not
  // added either.
  popup->SetParent(nullptr);
  scene->AddObject(popup);
  popup->SetHorizontalOffset(5);
  popup->SetVerticalOffset(7);
  popup->Popup();
  ASSERT_NE(popup->Form(), nullptr);
  EXPECT_EQ(popup->Form()->Left(), 5);
  EXPECT_EQ(popup->Form()->Top(), 7);
  popup->ClosePopup();
  EXPECT_EQ(popup->Scene(), static_cast<IkxScene*>(scene)) << "a root goes back to its scene";
}

TEST_F(PopupTest, ADestroyedParentDoesNotGetTheSubtreeBack) {
  popup->Popup();
  ASSERT_NE(popup->Form(), nullptr);
  anchor->Free();  // the popup is not a child while open: it survives
  popup->ClosePopup();
  EXPECT_EQ(popup->Parent(), nullptr);
  // With its former parent gone, the popup is in no tree that would free it.
  popup->Free();
}

// The popup's window losing the keyboard focus closes it, unless it stays open.
TEST_F(PopupTest, LosingTheFocusClosesAPopupThatDoesNotStayOpen) {
  for (bool staysOpen : {false, true}) {
    SCOPED_TRACE(staysOpen ? "stays open" : "closes");
    popup->SetStaysOpen(staysOpen);
    popup->SetIsOpen(true);
    kx_test::Flush();
    ASSERT_NE(popup->Form(), nullptr);
    // The window gains the focus first, so that the next call is a real loss.
    kx_test::SendFocus(*popup->Form(), true);
    kx_test::SendFocus(*popup->Form(), false);
    EXPECT_EQ(popup->IsOpen(), staysOpen);
    // Closes the popup that stayed open, so that the next pass or the teardown starts from a
    // closed one.
    popup->SetIsOpen(false);
    kx_test::Flush();
  }
}

TEST_F(PopupTest, FreeingAnOpenPopupClosesIt) {
  popup->Popup();
  TWeakRef<TkxPopupForm> form(popup->Form());
  ASSERT_TRUE(form);
  popup->Free();
  EXPECT_TRUE(kx_test::PumpUntil([&] { return !form; }));
  EXPECT_EQ(anchor->ChildCount(), 1) << "only the target is left";
}

TEST_F(PopupTest, ModalLoopEndsWithTheModalResultOrWithTheForm) {
  auto* message = Make<TkxMessagePopup>(anchor);
  message->SetBounds(0, 0, 100, 40);
  EXPECT_TRUE(message->StaysOpen());
  EXPECT_TRUE(message->DragWithParent());
  // Lives on the stack; the timer may point to it because PopupModal returns only after the
  // callback has acted.
  struct Ctx {
    TkxMessagePopup* popup;
    bool destroy;
  } ctx{message, false};
  // Captures nothing, so it converts to the plain function pointer that GLib takes; its data comes
  // through the pointer argument.
  auto answer = [](gpointer p) -> gboolean {
    auto* c = static_cast<Ctx*>(p);
    if (TkxPopupForm* f = c->popup->Form()) {
      if (c->destroy)
        f->Free();
      else
        f->SetModalResult(mrOk);
    }
    // Each timer fires once, so the second run below adds its own.
    return G_SOURCE_REMOVE;
  };
  // Must be set before PopupModal, which blocks; the timer then fires inside the modal loop.
  g_timeout_add(50, answer, &ctx);
  EXPECT_EQ(message->PopupModal(), mrOk);
  EXPECT_EQ(message->Form(), nullptr);
  EXPECT_TRUE(anchor->Enabled()) << "the scene's root is enabled again";

  ctx.destroy = true;
  g_timeout_add(50, answer, &ctx);
  EXPECT_EQ(message->PopupModal(), mrCancel) << "a form destroyed from outside ends the loop";
  // Only the form was destroyed: the popup survives and still returns to its parent.
  EXPECT_EQ(message->Parent(), anchor);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The form is never shown and the scene has it only as owner, yet one Click both calls OnClick and
// sets the form's modal result.
TEST_F(PopupTest, ButtonModalResultReachesTheFormOfItsScene) {
  auto form = CreateUnique<TForm>();
  auto* host = Create<TkxScene>(form.get());
  auto* button = Create<TkxButton>(form.get());
  host->AddObject(button);
  button->SetModalResult(mrYes);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrYes);
}

}  // namespace
}  // namespace kx::test
