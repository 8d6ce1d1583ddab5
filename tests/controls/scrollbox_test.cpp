// The scroll box: bar ranges and viewports from the content's extent, auto-hiding, content
// left of and above 0, the wheel, and children streamed or added into the content.
#include <gtest/gtest.h>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Puts children of known bounds into a 100 x 100 box and checks what its two bars and its content
// object make of them. A child's extent sets the bar ranges, a bar's value moves the content by
// the opposite amount, and the wheel acts through a bar. Bars are 18 thick, which is where 82
// comes from.
class ScrollBoxTest : public ControlsTest {
protected:
  TkxVisualObject* Child(TkxScrollBox* Box, float X, float Y, float W, float H) {
    auto* c = Make<TkxVisualObject>();
    c->SetBounds(X, Y, W, H);
    // The parent is set after the bounds, so the child arrives at its final place. It ends up
    // under the box's content, not under the box itself.
    c->SetParent(Box);
    return c;
  }
};

TEST_F(ScrollBoxTest, WideContentShowsTheHorizontalBar) {
  auto* box = Place<TkxScrollBox>(0, 0, 100, 100);
  auto* c = Child(box, 0, 0, 300, 50);
  EXPECT_EQ(c->Parent(), box->Content());
  TkxScrollBar* h = box->HScrollBar();
  TkxScrollBar* v = box->VScrollBar();
  EXPECT_TRUE(h->Enabled());
  EXPECT_TRUE(h->Visible());
  EXPECT_EQ(h->Min(), 0);
  EXPECT_EQ(h->Max(), 300);
  EXPECT_EQ(h->ViewportSize(), 100);
  EXPECT_EQ(h->Width(), 100) << "the hidden vertical bar leaves the full width";
  EXPECT_EQ(h->Position()->Y(), 100 - 18);
  EXPECT_FALSE(v->Enabled());
  EXPECT_FALSE(v->Visible());

  h->SetValue(150);
  EXPECT_EQ(box->Content()->Position()->X(), -150);
  bool handled = false;
  box->MouseWheel({}, 120, handled);
  EXPECT_TRUE(handled);
  // One wheel step of 120 moves the value by 24 against its sign: 150 - 24 = 126.
  EXPECT_EQ(h->Value(), 126) << "without a vertical bar the wheel scrolls sideways";
  h->SetValue(1000);
  EXPECT_EQ(h->Value(), 200) << "clamped to Max - ViewportSize";
}

TEST_F(ScrollBoxTest, BothBarsShareTheCorner) {
  auto* box = Place<TkxScrollBox>(0, 0, 100, 100);
  Child(box, 0, 0, 300, 400);
  EXPECT_EQ(box->HScrollBar()->ViewportSize(), 100 - 18);
  EXPECT_EQ(box->VScrollBar()->ViewportSize(), 100 - 18);
  EXPECT_EQ(box->VScrollBar()->Max(), 400);
  bool handled = false;
  box->MouseWheel({}, -120, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(box->VScrollBar()->Value(), 24);
  EXPECT_EQ(box->Content()->Position()->Y(), -24);
  const TkxRect clip = box->Content()->GetClipRect();
  // The clip is in the content's own coordinates, so it moves down by the 24 scrolled while its
  // size stays 82 x 82.
  EXPECT_EQ(clip, RectOf(0, 24, 82, 24 + 82));
}

TEST_F(ScrollBoxTest, ContentBeforeZeroCanBeScrolledIntoView) {
  auto* box = Place<TkxScrollBox>(0, 0, 100, 100);
  Child(box, -20, 0, 50, 50);
  Child(box, 0, -30, 50, 50);
  EXPECT_EQ(box->HScrollBar()->Min(), -20);
  EXPECT_EQ(box->VScrollBar()->Min(), -30) << "the vertical bar starts at the content's top";
  // Max is 100 although the children end at y 50.
  EXPECT_EQ(box->VScrollBar()->Max(), 100);
  box->VScrollBar()->SetValue(-30);
  EXPECT_EQ(box->Content()->Position()->Y(), 30);
}

TEST_F(ScrollBoxTest, WheelLeftAloneWhenDisabled) {
  auto* box = Place<TkxScrollBox>(0, 0, 100, 100);
  Child(box, 0, 0, 50, 400);
  box->SetDisableMouseWheel(true);
  bool handled = false;
  box->MouseWheel({}, -120, handled);
  EXPECT_FALSE(handled);
  // The child is 400 high, so there is room to scroll and only the switch holds the value at 0.
  EXPECT_EQ(box->VScrollBar()->Value(), 0);
}

}  // namespace
}  // namespace kx::test
