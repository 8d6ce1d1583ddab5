// The colour editors: the box over its checkerboard, the quad and the picker linked by hue and
// picking by mouse, and the gradient edit adding, moving, reordering and removing stops.
#include <gtest/gtest.h>

#include <cmath>

#include "kx_color.h"
#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

const TShiftState kLeft{TShiftStateFlag::ssLeft};

// Colours are 0xAARRGGBB, so red sits in bits 16 to 23 and green in bits 8 to 15.
unsigned RedOf(TkxColor C) { return (C >> 16) & 0xFF; }
unsigned GreenOf(TkxColor C) { return (C >> 8) & 0xFF; }

using ColorsTest = ControlsTest;

TEST_F(ColorsTest, BoxShowsTheBoardThroughATranslucentColour) {
  auto* box = Place<TkxColorBox>(0, 0, 25, 15);
  // Without a stroke the sampled pixels show only the colour over the board.
  box->SetStrokeThickness(0);
  box->SetColor(0x80FF0000u);
  EXPECT_EQ(box->GetColor(), 0x80FF0000u);
  scene->PaintAll();
  // The samples lie in four different cells: going from x = 5 to 15, or from y = 5 to 12, crosses
  // a cell border.
  const TkxColor white = scene->PixelAt(5, 5), grey = scene->PixelAt(15, 5), grey2 = scene->PixelAt(5, 12);
  EXPECT_NE(white, grey) << "the cells differ under the colour";
  EXPECT_EQ(grey, grey2) << "cells alternate in both directions";
  EXPECT_EQ(scene->PixelAt(15, 12), white);
  for (TkxColor c : {white, grey}) {
    // The board below is opaque, so the result is opaque even though the colour is not.
    EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_GT(RedOf(c), GreenOf(c)) << "red over the board";
    EXPECT_GT(GreenOf(c), 0u) << "the board shows through";
  }
  EXPECT_EQ(scene->PixelAt(30, 5), 0u) << "clipped to the box";
}

TEST_F(ColorsTest, QuadGivesItsColourToTheBox) {
  auto* box = Place<TkxColorBox>(0, 0, 10, 10);
  auto* quad = Place<TkxColorQuad>(20, 0, 100, 100);
  int changes = 0;
  quad->OnChange = [&](TObject*) { ++changes; };
  quad->SetColorBox(box);
  // The hue already has this value, so the call must leave the count at zero.
  quad->SetHue(0);
  EXPECT_EQ(changes, 0) << "an unchanged value fires nothing";
  quad->SetSat(1);
  quad->SetLum(0.5f);
  quad->SetAlpha(0.5f);
  EXPECT_EQ(box->GetColor(), 0x80FF0000u) << "alpha 0.5 rounds to 128";
  // Two thirds of the hue circle is blue. This is the fourth real change, after saturation,
  // lightness and alpha, which the count below confirms.
  quad->SetHue(2.0f / 3);
  EXPECT_EQ(box->GetColor(), 0x800000FFu);
  EXPECT_EQ(changes, 4);
  quad->SetLum(7);
  EXPECT_EQ(quad->Lum(), 1) << "components are clamped";
  // NaN fails every ordered comparison, so a clamp does not catch it by itself. It has to end as
  // 0.
  quad->SetSat(NAN);
  EXPECT_EQ(quad->Sat(), 0);
  box->Free();
  EXPECT_EQ(quad->ColorBox(), nullptr) << "a freed box is forgotten";
  // The quad would pass its colour on here, so the call shows that it no longer reaches for the
  // freed box.
  quad->SetLum(0.2f);
}

TEST_F(ColorsTest, QuadClickPicksSaturationAndLightness) {
  auto* quad = Place<TkxColorQuad>(0, 0, 100, 100);
  // Saturation grows to the right and lightness upwards: x = 25 of 100 gives 0.25, and y = 75
  // gives 1 - 0.75 = 0.25.
  scene->MouseDown(TMouseButton::mbLeft, kLeft, 25, 75);
  scene->MouseUp(TMouseButton::mbLeft, {}, 25, 75);
  EXPECT_FLOAT_EQ(quad->Sat(), 0.25f);
  EXPECT_FLOAT_EQ(quad->Lum(), 0.25f);
  scene->MouseDown(TMouseButton::mbLeft, kLeft, 50, 50);
  // The quad still gets moves outside its bounds while pressed, and both values stop at their
  // limits.
  scene->MouseMove(kLeft, 200, -40);
  EXPECT_EQ(quad->Sat(), 1) << "dragging out of the square clamps";
  EXPECT_EQ(quad->Lum(), 1);
  scene->MouseUp(TMouseButton::mbLeft, {}, 200, -40);

  quad->SetStrokeThickness(50);  // nothing left inside the border: no division by zero
  quad->MouseMove(kLeft, 10, 10, 0, 0);
  EXPECT_EQ(quad->Sat(), 1);
  scene->PaintAll();
}

TEST_F(ColorsTest, PickerSetsTheQuadByHue) {
  auto* quad = Place<TkxColorQuad>(0, 0, 100, 100);
  auto* picker = Place<TkxColorPicker>(110, 0, 20, 100);
  picker->SetColorQuad(quad);
  // Pure green has hue 1/3, full saturation and lightness 0.5. All of it goes to the linked quad,
  // together with the alpha.
  picker->SetColor(0xFF00FF00u);
  EXPECT_FLOAT_EQ(picker->Hue(), 1.0f / 3);
  EXPECT_FLOAT_EQ(quad->Hue(), 1.0f / 3);
  EXPECT_FLOAT_EQ(quad->Sat(), 1);
  EXPECT_FLOAT_EQ(quad->Lum(), 0.5f);
  EXPECT_FLOAT_EQ(quad->Alpha(), 1);
  // The strip is 100 high, so y = 50 is the middle and gives hue 0.5.
  scene->Click(120, 50);
  EXPECT_FLOAT_EQ(picker->Hue(), 0.5f) << "a click on the strip picks the hue";
  EXPECT_FLOAT_EQ(quad->Hue(), 0.5f);
  scene->PaintAll();
  const TkxColor strip = scene->PixelAt(112, 90);
  float h, s, l;
  RGBToHSL(strip, h, s, l);
  // The row at y = 90 should show hue 0.9. The tolerance covers the position of the row and the
  // rounding to 8-bit channels.
  EXPECT_NEAR(h, 0.9f, 0.02f) << "hues run from top to bottom";
}

class GradientEditTest : public ControlsTest {
protected:
  TkxGradientEdit* MakeEdit(std::initializer_list<std::pair<float, TkxColor>> Stops) {
    auto* edit = Place<TkxGradientEdit>(0, 0, 200, 20);
    TkxGradientPoints* points = edit->Gradient()->Points();
    // Removes whatever stops the new gradient comes with, so the tests see exactly those they pass
    // in.
    points->Clear();
    for (auto [offset, color] : Stops) points->Add(color, offset);
    // The handlers are attached after the stops are added, so the setup itself does not raise the
    // counters.
    edit->OnChange = [this](TObject*) { ++changes; };
    edit->OnSelectPoint = [this](TObject*) { ++selects; };
    return edit;
  }
  static std::vector<float> Offsets(TkxGradientEdit* Edit) {
    std::vector<float> v;
    for (int i = 0; i < Edit->Gradient()->Points()->Count(); ++i) v.push_back(Edit->Gradient()->Points()->GetItem(i)->Offset);
    return v;
  }
  int changes = 0;
  int selects = 0;
};

TEST_F(GradientEditTest, ClickOnTheBarAddsAStop) {
  auto* edit = MakeEdit({{0, 0xFF000000u}, {1, 0xFFFFFFFFu}});
  auto* picker = Place<TkxColorPicker>(0, 30, 20, 100);
  auto* quad = Place<TkxColorQuad>(30, 30, 100, 100);
  picker->SetColorQuad(quad);
  edit->SetColorPicker(picker);
  EXPECT_FLOAT_EQ(quad->Lum(), 0) << "linking gives the picker the current stop's colour";
  // Markers are 10 wide and fill the lower half of the edit. The centre at offset 1 is x = 190 and
  // at offset 0 it is x = 10, which leaves 180 pixels of travel. An index past the last stop gives
  // an empty rectangle.
  EXPECT_EQ(edit->StopMarkerRect(1), RectOf(185, 10, 195, 20));
  EXPECT_EQ(edit->StopMarkerRect(2), RectOf(0, 0, 0, 0));

  // y = 5 is on the bar, and (100 - 10) / 180 makes the new offset 0.5.
  scene->Click(100, 5);
  ASSERT_EQ(Offsets(edit), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(edit->CurrentPoint(), 1);
  EXPECT_EQ(edit->Gradient()->Points()->GetItem(1)->Color, edit->Gradient()->ColorAtOffset(0.5f));
  EXPECT_NEAR(quad->Lum(), 0.5f, 0.01f) << "the new stop's colour goes to the picker";
  EXPECT_GE(changes, 1);

  scene->Click(100, 15);
  EXPECT_EQ(Offsets(edit).size(), 3u) << "the markers' row adds nothing";
  selects = 0;
  scene->Click(10, 15);
  EXPECT_EQ(edit->CurrentPoint(), 0) << "a marker selects its stop";
  // One click on a marker fires OnSelectPoint twice, so a handler has to accept being called again
  // for the same stop.
  EXPECT_EQ(selects, 2);
}

TEST_F(GradientEditTest, DraggedStopsReorderAndLeaveByTheBottom) {
  auto* edit = MakeEdit({{0, 0xFFFF0000u}, {0.5f, 0xFF00FF00u}, {0.8f, 0xFF0000FFu}});
  // With 180 pixels of travel the markers are centred at x = 10, 100 and 154, so this press takes
  // the green stop.
  scene->MouseDown(TMouseButton::mbLeft, kLeft, 100, 15);
  ASSERT_EQ(edit->CurrentPoint(), 1);
  // At 150 the offset is about 0.78, still below the 0.8 of the blue stop, so the order holds.
  scene->MouseMove(kLeft, 150, 15);
  EXPECT_EQ(edit->CurrentPoint(), 1);
  // 205 lies beyond the travel, so the offset is clamped to 1. That passes 0.8, and the current
  // index has to follow the stop to its new place.
  scene->MouseMove(kLeft, 205, 15);
  EXPECT_EQ(edit->CurrentPoint(), 2) << "dragged past the last stop, the stop moves up";
  EXPECT_EQ(edit->Gradient()->Points()->GetItem(2)->Color, 0xFF00FF00u);
  EXPECT_EQ(Offsets(edit), (std::vector<float>{0, 0.8f, 1}));
  scene->MouseMove(kLeft, 100, 15);
  EXPECT_EQ(edit->CurrentPoint(), 1);
  scene->MouseMove(kLeft, 100, 31);
  // Paints while the stop is dragged out but not yet released, a state that exists only in the
  // middle of a drag.
  scene->PaintAll();
  scene->MouseUp(TMouseButton::mbLeft, {}, 100, 31);
  EXPECT_EQ(Offsets(edit), (std::vector<float>{0, 0.8f})) << "released below the edit, the stop is removed";
  EXPECT_EQ(edit->Gradient()->Points()->GetItem(1)->Color, 0xFF0000FFu);
  EXPECT_EQ(edit->CurrentPoint(), 0);

  scene->MouseDown(TMouseButton::mbLeft, kLeft, 10, 15);
  scene->MouseMove(kLeft, 10, 31);
  scene->MouseUp(TMouseButton::mbLeft, {}, 10, 31);
  // The same gesture that removed the middle stop must leave an end stop in place, so the gradient
  // keeps two.
  EXPECT_EQ(Offsets(edit).size(), 2u) << "the first and the last stop stay";
}

TEST_F(GradientEditTest, BarIsPaintedPremultiplied) {
  // A transparent gradient leaves the board as it is.
  MakeEdit({{0, 0x00FFFFFFu}, {1, 0x00FFFFFFu}});
  scene->PaintAll();
  // In premultiplied form a transparent white adds nothing. If its colour channels were painted as
  // they are, the grey cell at x = 25 would turn lighter.
  EXPECT_EQ(scene->PixelAt(25, 5), 0xFFD3D3D3u);
  EXPECT_EQ(scene->PixelAt(15, 5), 0xFFFFFFFFu);
}

TEST_F(GradientEditTest, NarrowEditsDivideByNothing) {
  auto* edit = MakeEdit({{0, 0xFF000000u}, {1, 0xFFFFFFFFu}});
  // At this width 20 - 2 x 10 leaves no travel for the markers, so turning a position into an
  // offset would divide by zero.
  edit->SetWidth(20);
  scene->Click(10, 5);
  EXPECT_EQ(Offsets(edit).size(), 2u);
  // Dragging takes another way to a new offset than clicking on the bar, so it is tried on its
  // own, and no offset may become NaN.
  scene->MouseDown(TMouseButton::mbLeft, kLeft, 10, 15);
  scene->MouseMove(kLeft, 50, 15);
  scene->MouseUp(TMouseButton::mbLeft, {}, 50, 15);
  for (float o : Offsets(edit)) EXPECT_FALSE(std::isnan(o));
  scene->PaintAll();
}

}  // namespace
}  // namespace kx::test
