// Path buttons hand their path, brushes and layout to their style parts; bitmap state buttons
// draw the bitmap of their state, shrunk to fit or centred at its own size; the busy indicator's
// items share its turn evenly.
#include <gtest/gtest.h>

#include <set>

#include "kx_controls_fixture.h"
#include "kx_gtk_test.h"

namespace kx::test {
namespace {

// The three parts exist before the first setter runs, and BindStyleParts is not called here, so
// each expectation reads what the setters themselves have pushed into the parts.
TEST_F(ControlsTest, PathButtonLaysOutItsPathPart) {
  auto* button = Place<TkxPathButton>(0, 0, 50, 60);
  auto* owner = Part<TkxVisualObject>(button, "pathowner");
  auto* path = Part<TkxPath>(owner, "path");
  auto* text = Part<TkxText>(button, "text");
  button->SetPathPadding(3);
  EXPECT_EQ(owner->Align(), TkxAlign::kaNone) << "an empty path gets no place";
  EXPECT_EQ(owner->Padding()->Left(), 3);
  EXPECT_EQ(text->Padding()->Bottom(), 3);

  TkxPathData data;
  data.SetData("M 0 0 L 10 0 L 5 8 Z");
  button->SetPath(&data);
  EXPECT_EQ(path->Data()->Count(), data.Count()) << "the part draws a copy of the path";
  button->PathFill()->SetSolidColor(0xFF102030u);
  EXPECT_EQ(path->Fill()->SolidColor(), 0xFF102030u);
  button->SetPathStrokeThickness(2.5f);
  EXPECT_EQ(path->StrokeThickness(), 2.5f);
  struct Case {
    TkxButtonLayout layout;
    TkxAlign align;
  } cases[] = {{TkxButtonLayout::kxGlyphLeft, TkxAlign::kaLeft},
               {TkxButtonLayout::kxGlyphRight, TkxAlign::kaRight},
               {TkxButtonLayout::kxGlyphTop, TkxAlign::kaTop},
               {TkxButtonLayout::kxGlyphBottom, TkxAlign::kaBottom}};
  button->SetPathSize(24);
  button->SetPathSpacing(4);
  for (const Case& c : cases) {
    button->SetPathLayout(c.layout);
    EXPECT_EQ(owner->Align(), c.align);
    // The path size is the extent away from the docked edge: 24 is the width of an owner at the
    // left or right and the height of one at the top or bottom.
    const bool across = c.align == TkxAlign::kaLeft || c.align == TkxAlign::kaRight;
    EXPECT_EQ(across ? owner->Width() : owner->Height(), 24);
  }
  // The loop ends with the glyph at the bottom, so the owner's top side faces the caption. It
  // reads 4, not the padding of 3 set earlier nor their sum of 7; another order of the cases would
  // put the spacing on another side.
  EXPECT_EQ(owner->Padding()->Top(), 4) << "the spacing lies towards the caption";
  auto* tool = Place<TkxToolPathButton>(0, 0, 50, 60);
  EXPECT_EQ(tool->PathLayout(), TkxButtonLayout::kxGlyphTop);
}

// A 10 x 10 bitmap in a 64 x 64 button is drawn centred at its own size; a 128 x 128 one is
// shrunk into the whole button. The state picks the bitmap.
TEST_F(ControlsTest, BitmapStateButtonDrawsTheBitmapOfItsState) {
  auto* button = Place<TkxBitmapStateButton>(0, 0, 64, 64);
  TkxBitmap normal(10, 10), hot(10, 10), down(128, 128);
  normal.Clear(0xFFFF0000u);
  hot.Clear(0xFF00FF00u);
  down.Clear(0xFF0000FFu);
  button->SetBitmap(&normal);
  button->SetBitmapHot(&hot);
  button->SetBitmapDown(&down);
  scene->PaintAll();
  // Centred in 64 pixels, the 10 x 10 bitmap covers 27 to 37 in both directions: (32, 32) lies
  // inside it and (20, 20) outside, where the background stays 0.
  EXPECT_EQ(scene->PixelAt(32, 32), 0xFFFF0000u);
  EXPECT_EQ(scene->PixelAt(20, 20), 0u) << "drawn at its own size";
  scene->MouseMove({}, 32, 32);
  // PixelAt reads the bitmap of the last paint, so each change of state needs a PaintAll before
  // its pixel is looked at.
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(32, 32), 0xFF00FF00u) << "hot under the pointer";
  scene->MouseDown(TMouseButton::mbLeft, {}, 32, 32);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(32, 32), 0xFF0000FFu) << "pressed";
  EXPECT_EQ(scene->PixelAt(2, 2), 0xFF0000FFu) << "a larger bitmap is fitted into the button";
  scene->MouseUp(TMouseButton::mbLeft, {}, 32, 32);
}

using AniIndicatorTest = GtkControlsTest;

TEST_F(AniIndicatorTest, ItemsShareTheTurnEvenlyAndRunWhileEnabled) {
  auto* busy = Place<TkxAniIndicator>(0, 0, 40, 40);
  for (TkxAniIndicatorStyle style : {TkxAniIndicatorStyle::kxAniIndicatorLine, TkxAniIndicatorStyle::kxAniIndicatorCircle}) {
    busy->SetStyle(style);
    // The layer's angle serves as the clock for the phases. 359 lies just before the full turn,
    // where a phase that failed to wrap would reach 1 or more.
    for (float clock : {0.0f, 17.5f, 359.0f}) {
      busy->Layer()->SetRotateAngle(clock);
      std::set<float> phases;
      for (int i = 0; i < busy->ItemCount(); ++i) {
        const float p = busy->ItemPhase(i);
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 1);
        phases.insert(p);
      }
      // The set drops equal values, so its size matches the item count only when all phases
      // differ.
      EXPECT_EQ(int(phases.size()), busy->ItemCount()) << "no two items share a phase";
    }
  }
  EXPECT_EQ(busy->ItemCount(), 8);
  EXPECT_FALSE(busy->Rotation()->Running());
  scene->PaintAll();
  const TkxColor idle = scene->PixelAt(20 + 14, 20);
  EXPECT_NE(idle, 0u) << "the grey dots are drawn while idle";
  busy->SetEnabled(true);
  EXPECT_TRUE(busy->Rotation()->Running());
  EXPECT_TRUE(kx_test::PumpUntil([&] { return busy->Layer()->RotateAngle() > 0; })) << "the clock turns";
  busy->Layer()->SetRotateAngle(0);
  busy->SetEnabled(false);
  EXPECT_FALSE(busy->Rotation()->Running());
  busy->SetEnabled(true);
  // Stopping the animation leaves the indicator enabled: the paint shows the running look with the
  // clock held at 0, so the leading dot is at a known place.
  busy->Rotation()->Stop();
  busy->Layer()->SetRotateAngle(0);
  scene->PaintAll();
  EXPECT_NE(scene->PixelAt(20 + 14, 20), idle) << "the leading dot is darker while running";
}

}  // namespace
}  // namespace kx::test
