/*
 * Draws into small bitmaps through the cairo canvas and reads the pixels back, so fills, strokes,
 * corners, clips, gradients and saved states are judged by what lands in memory. The fixture gives
 * each test a fresh 100 x 100 bitmap, the canvas drawing into it, a red fill and a blue stroke.
 * Drawing accumulates, so a test clears the bitmap wherever pixels of an earlier step would spoil
 * the next check. The last two tests take canvases made for a window instead, which draw only
 * while they hold a cairo context, lent for a paint or belonging to their own buffer.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kx_brushobject.h"
#include "kx_canvas_cairo.h"

namespace {

using kx::TkxBitmap;
using kx::TkxBrushStyle;
using kx::TkxCanvas;
using kx::TkxColor;
using kx::TkxCorner;
using kx::TkxCorners;
using kx::TkxCornerType;
using kx::TkxRect;

int Alpha(TkxColor C) { return int(C >> 24); }

class Canvas : public ::testing::Test {
protected:
  // The backend is initialized before the bitmap is asked for its canvas. A failed assertion here
  // makes gtest skip the test body, so no test runs with a null canvas. Red for fills and blue for
  // strokes tell which brush painted a pixel.
  void SetUp() override {
    kx::InitializeCanvasCairo();
    canvas_ = bitmap_.Canvas();
    ASSERT_NE(canvas_, nullptr);
    canvas_->Fill().SetSolidColor(0xFFFF0000u);
    canvas_->Stroke().SetSolidColor(0xFF0000FFu);
  }
  TkxColor At(int X, int Y) const { return bitmap_.Pixel(X, Y); }
  // Right and bottom are excluded, so {10, 10, 50, 50} looks at exactly 40 x 40 pixels and a rect
  // one unit wide counts a single column.
  int Count(const TkxRect& R, bool (*Pred)(TkxColor)) const {
    int n = 0;
    for (int y = int(R.Top); y < int(R.Bottom); ++y)
      for (int x = int(R.Left); x < int(R.Right); ++x) n += Pred(At(x, y)) ? 1 : 0;
    return n;
  }
  // Compares the whole word, so even a pixel with the faintest alpha counts as painted.
  bool Blank() const {
    for (int y = 0; y < bitmap_.Height(); ++y)
      for (int x = 0; x < bitmap_.Width(); ++x)
        if (At(x, y) != 0) return false;
    return true;
  }

  TkxBitmap bitmap_{100, 100, 1};
  // Borrowed from bitmap_, which has to outlive every use of it.
  TkxCanvas* canvas_ = nullptr;
};

const TkxCorners kAll = kx::AllCorners();

TEST_F(Canvas, BitmapCanvasSurvivesResizing) {
  EXPECT_TRUE(canvas_->HasContext());
  EXPECT_EQ(canvas_->Bitmap(), &bitmap_);
  // Rows lie next to each other without padding: row 3 of a bitmap 100 wide starts 3 x 100 words
  // in. Row numbers outside 0 to 99 give null.
  EXPECT_EQ(bitmap_.Scanline(3), bitmap_.Bits() + 300);
  EXPECT_EQ(bitmap_.Scanline(100), nullptr);
  EXPECT_EQ(bitmap_.Scanline(-1), nullptr);
  // The canvas pointer taken before the resize must stay valid and follow the new size. Filling up
  // to the last pixel, (19, 9), shows that it draws into the new pixels.
  bitmap_.SetSize(20, 10);
  EXPECT_EQ(bitmap_.Canvas(), canvas_);
  EXPECT_EQ(canvas_->Width(), 20);
  EXPECT_EQ(canvas_->Height(), 10);
  canvas_->FillRect({0, 0, 20, 10}, 0, 0, kAll, 1);
  EXPECT_EQ(At(19, 9), 0xFFFF0000u);
  // The pixels rewritten by the bitmap itself are what cairo reads next.
  bitmap_.Clear(0xFF00FF00u);
  TkxBitmap copy(20, 10);
  copy.Canvas()->DrawBitmap(bitmap_, {0, 0, 20, 10}, {0, 0, 20, 10}, 1, true);
  EXPECT_EQ(copy.Pixel(5, 5), 0xFF00FF00u);
}

TEST_F(Canvas, SolidFillsWithOpacity) {
  struct FillCase {
    TkxColor Color;
    float Opacity;
    TkxColor Expected;  // premultiplied
  };
  // The second row has alpha 64 = 0x40, and full red multiplied by that alpha is 0x40 too, giving
  // 0x40400000. In the third, 255 x 0.25 = 63.75 is cut to 63 = 0x3F.
  const FillCase cases[] = {
      {0xFFFF0000u, 1, 0xFFFF0000u},
      {0x80FF0000u, 0.5f, 0x40400000u},  // alpha Trunc(128 x 0.5) = 64
      {0xFF00FF00u, 0.25f, 0x3F003F00u},
      {0xFF0000FFu, 0, 0},
  };
  for (const auto& c : cases) {
    // Without clearing, a translucent fill would blend with the case before it, and the fill of
    // opacity 0 would leave the previous colour in place.
    bitmap_.Clear(0);
    canvas_->Fill().SetSolidColor(c.Color);
    canvas_->FillRect({10, 10, 20, 20}, 0, 0, kAll, c.Opacity);
    EXPECT_EQ(At(15, 15), c.Expected) << std::hex << c.Color;
    EXPECT_EQ(At(25, 15), 0u);
  }
  bitmap_.Clear(0);
  canvas_->Fill().SetStyle(TkxBrushStyle::kxBrushNone);
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  canvas_->FillEllipse({0, 0, 100, 100}, 1);
  EXPECT_TRUE(Blank());
}

TEST_F(Canvas, LinearAndRadialGradients) {
  auto& fill = canvas_->Fill();
  fill.SetStyle(TkxBrushStyle::kxBrushGradient);
  // Default gradient: black at 0 to white at 1, top to bottom of the painted rect.
  canvas_->FillRect({10, 10, 110, 30}, 0, 0, kAll, 1);
  // Colours are taken at pixel centres: row 10 is 0.5 / 20 of the way down, about 6 of 255, and
  // row 29 is 19.5 / 20 of the way, about 249. Neither end is therefore pure black or white.
  EXPECT_LE(At(50, 10) & 0xFF, 10u);
  EXPECT_GE(At(50, 29) & 0xFF, 245u);
  EXPECT_NEAR(int(At(50, 20) & 0xFF), 134, 8);  // (20.5 - 10) / 20 of the way
  EXPECT_EQ(At(50, 20) & 0xFF, At(90, 20) & 0xFF);

  // Stops at 0.2 and 0.8 get flat ends of their own colours.
  auto& pts = *fill.Gradient()->Points();
  pts.GetItem(0)->Offset = 0.2f;
  pts.GetItem(0)->Color = 0xFFFF0000u;
  pts.GetItem(1)->Offset = 0.8f;
  pts.GetItem(1)->Color = 0xFF0000FFu;
  fill.Gradient()->StopPosition()->SetPoint({1, 0});  // now left to right
  canvas_->FillRect({0, 40, 100, 50}, 0, 0, kAll, 1);
  EXPECT_EQ(At(5, 45), 0xFFFF0000u);
  EXPECT_EQ(At(15, 45), 0xFFFF0000u);
  EXPECT_EQ(At(85, 45), 0xFF0000FFu);
  EXPECT_EQ(At(99, 45), 0xFF0000FFu);
  // Opacity reaches every stop.
  canvas_->FillRect({0, 50, 100, 60}, 0, 0, kAll, 0.5f);
  // 255 x 0.5 = 127.5 is cut to 127, not rounded up.
  EXPECT_EQ(Alpha(At(5, 55)), 127);

  fill.Gradient()->SetStyle(kx::TkxGradientStyle::kxRadialGradient);
  bitmap_.Clear(0);
  canvas_->FillRect({0, 0, 100, 60}, 0, 0, kAll, 1);
  // Centred on the rect, radius the larger side: red up to 0.2 x 100 from the centre.
  EXPECT_EQ(At(50, 30), 0xFFFF0000u);
  EXPECT_EQ(At(60, 30), 0xFFFF0000u);
  // 49.5 of a radius of 100 is 0.495, about halfway between the stops at 0.2 and 0.8, so both red
  // and blue must be present.
  const TkxColor mid = At(99, 30);  // 49.5 from the centre: a blend
  EXPECT_GT(mid & 0xFF, 0u);
  EXPECT_GT(mid >> 16 & 0xFF, 0u);

  // Fewer than two stops: transparent.
  pts.Delete(1);
  bitmap_.Clear(0);
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_TRUE(Blank());
}

// Counts an antialiased edge pixel as painted when it is at least half covered, which lets a
// line's width be measured in whole pixels.
bool Mostly(TkxColor C) { return (C >> 24) >= 128; }
// Looks at alpha only; a test that cares about the colour compares the whole word.
bool Opaque(TkxColor C) { return (C >> 24) == 255; }

TEST_F(Canvas, StrokesWithDashesAndCaps) {
  canvas_->StrokeThickness = 2;
  // Flat dashes (3, 1) x 2 = 6 on, 2 off.
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDash);
  canvas_->DrawLine({0, 10}, {64, 10}, 1);
  // A period is 8 pixels: x = 0 to 5 is painted, 6 and 7 are not. The line is 2 thick around y =
  // 10, so it fills rows 9 and 10 completely and no dash pixel is left half covered.
  for (int x = 0; x < 64; ++x) EXPECT_EQ(Opaque(At(x, 10)), x % 8 < 6) << x;
  EXPECT_EQ(At(3, 12), 0u);

  // Round dots: dashes (0, 4); each dot is a disc of diameter 2 centred every 4 units.
  canvas_->StrokeCap = kx::TkxStrokeCap::kxCapRound;
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDot);
  canvas_->DrawLine({10, 30}, {50, 30}, 1);
  for (int dot = 0; dot < 10; ++dot) {
    // A dot of radius 1 around (10, 30) touches the four pixels that meet there, (9, 29) and (10,
    // 30) among them. It ends at x = 11 and the next begins at 13, which leaves pixel 12 empty.
    EXPECT_NE(At(10 + dot * 4, 30), 0u) << dot;
    EXPECT_NE(At(9 + dot * 4, 29), 0u) << dot;
    EXPECT_EQ(At(12 + dot * 4, 30), 0u) << dot;
  }
  // Round caps reach half a thickness beyond a solid line's ends; flat ones do not.
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashSolid);
  canvas_->StrokeThickness = 10;
  canvas_->DrawLine({20, 60}, {40, 60}, 1);
  // Half the thickness is 5, so the round cap reaches back from x = 20 to 15 and covers pixel 17.
  // The flat line below starts at 20 sharp and fills rows 75 to 84.
  EXPECT_TRUE(Opaque(At(17, 60)));
  canvas_->StrokeCap = kx::TkxStrokeCap::kxCapFlat;
  canvas_->DrawLine({20, 80}, {40, 80}, 1);
  EXPECT_EQ(At(17, 80), 0u);
  EXPECT_TRUE(Opaque(At(20, 80)));
  EXPECT_TRUE(Opaque(At(30, 84)));
  EXPECT_EQ(At(30, 86), 0u);
  // A stroke in any other style than solid is invisible.
  canvas_->Stroke().SetStyle(TkxBrushStyle::kxBrushGradient);
  bitmap_.Clear(0);
  canvas_->DrawLine({0, 50}, {100, 50}, 1);
  EXPECT_TRUE(Blank());
}

TEST_F(Canvas, SetStrokeDashKeepsACustomOffsetWhenUnchanged) {
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDash);
  EXPECT_EQ(canvas_->Dash, (std::vector<float>{3, 1}));
  canvas_->DashOffset = 2;
  // Choosing the dash already in force must leave the offset alone; choosing a different one
  // writes its pattern and puts the offset back to 0.
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDash);
  EXPECT_EQ(canvas_->DashOffset, 2);
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDashDotDot);
  EXPECT_EQ(canvas_->Dash, (std::vector<float>{3, 1, 1, 1, 1, 1}));
  EXPECT_EQ(canvas_->DashOffset, 0);
  canvas_->Dash = {2, 2};
  // The custom kind brings no pattern of its own, so the values put into Dash just before must
  // survive the call.
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashCustom);
  EXPECT_EQ(canvas_->Dash, (std::vector<float>{2, 2}));
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashSolid);
  EXPECT_TRUE(canvas_->Dash.empty());
}

TEST_F(Canvas, CornerTypes) {
  struct CornerCase {
    TkxCornerType Type;
    TkxCorners Corners;
    bool CornerPixel;  // the pixel right inside the top-left corner
    bool NearCorner;   // (L + 8, T + 8): inside a round corner, outside a bevel or a concave one
  };
  const CornerCase cases[] = {
      {TkxCornerType::kxCornerRound, kAll, false, true},
      {TkxCornerType::kxCornerBevel, kAll, false, false},
      {TkxCornerType::kxCornerInnerRound, kAll, false, false},
      {TkxCornerType::kxCornerInnerLine, kAll, false, false},
      {TkxCornerType::kxCornerRound, {TkxCorner::kxCornerBottomRight}, true, true},
      {TkxCornerType::kxCornerRound, {}, true, true},
  };
  for (const auto& c : cases) {
    bitmap_.Clear(0);
    canvas_->FillRect({10, 10, 90, 90}, 20, 20, c.Corners, 1, c.Type);
    EXPECT_EQ(Opaque(At(10, 10)), c.CornerPixel) << int(c.Type) << " " << int(c.Corners.Bits());
    // With radii of 20 the round corner is centred on (30, 30), and pixel (18, 18) is about 16
    // away, so inside. The bevel runs along x + y = 40, and the pixel's centre adds up to 37, so
    // it is cut off.
    EXPECT_EQ(Opaque(At(18, 18)), c.NearCorner) << int(c.Type) << " " << int(c.Corners.Bits());
    EXPECT_TRUE(Opaque(At(50, 50)));
    // The corners end 20 units in, at 30, so the middles of the edges stay straight and solid
    // whatever the corner type.
    EXPECT_TRUE(Opaque(At(50, 10)));
    EXPECT_TRUE(Opaque(At(10, 50)));
  }
  // Radii larger than half the size are cut to it: a 100 x 20 pill.
  bitmap_.Clear(0);
  canvas_->FillRect({0, 40, 100, 60}, 30, 30, kAll, 1);
  EXPECT_TRUE(Opaque(At(50, 40)));
  EXPECT_TRUE(Opaque(At(4, 50)));
  EXPECT_EQ(At(0, 40), 0u);
  // Each radius is cut on its own axis: 30 fits into half the width and stays, while the other
  // drops to 10, half the height. The top edge is thus straight only from x = 30, and pixel 15
  // still lies outside the curve.
  EXPECT_EQ(At(15, 40), 0u);
  EXPECT_TRUE(Opaque(At(30, 40)));
  // The outline follows the same corners.
  bitmap_.Clear(0);
  canvas_->StrokeThickness = 2;
  canvas_->DrawRect({10, 10, 90, 90}, 20, 20, kAll, 1);
  EXPECT_EQ(At(11, 11), 0u);
  EXPECT_TRUE(Opaque(At(50, 10)));
  EXPECT_EQ(At(50, 50), 0u);
  bitmap_.Clear(0);
  // With no corner selected the radii have no effect, so the line runs through the sharp corner.
  canvas_->DrawRect({10, 10, 90, 90}, 5, 5, {}, 1);
  EXPECT_NE(At(10, 10), 0u);
}

TEST_F(Canvas, Ellipses) {
  canvas_->FillEllipse({0, 0, 100, 50}, 1);
  EXPECT_TRUE(Opaque(At(50, 25)));
  EXPECT_TRUE(Opaque(At(2, 25)));
  EXPECT_EQ(At(3, 3), 0u);
  EXPECT_EQ(At(50, 60), 0u);
  // The line of a flat ellipse is 4 wide everywhere.
  bitmap_.Clear(0);
  canvas_->StrokeThickness = 4;
  canvas_->DrawEllipse({10, 10, 90, 50}, 1);
  // If the pen were stretched along with this 80 x 40 ellipse, its sides would come out twice as
  // thick as its top. One column and one row through the middle each cross the line twice, which
  // gives the 8.
  EXPECT_EQ(Count({49, 0, 50, 100}, Mostly), 2 * 4);  // top and bottom, 4 each
  EXPECT_EQ(Count({0, 29, 100, 30}, Mostly), 2 * 4);  // left and right, 4 each
}

TEST_F(Canvas, PathsFittedIntoRectsAndHitTesting) {
  kx::TkxPathData square;
  square.SetData("M 0,0 L 10,0 L 10,10 L 0,10 Z");
  kx::TkxBitmap big(300, 300);
  TkxCanvas& c = *big.Canvas();
  // Bounds (0, 0, 10, 10) into (100, 100, 200, 300): (5, 5) lands at (150, 200).
  EXPECT_TRUE(c.PointInPath({150, 200}, {100, 100, 200, 300}, square));
  EXPECT_TRUE(c.PointInPath({101, 299}, {100, 100, 200, 300}, square));
  EXPECT_FALSE(c.PointInPath({99, 200}, {100, 100, 200, 300}, square));
  EXPECT_FALSE(c.PointInPath({150, 301}, {100, 100, 200, 300}, square));
  kx::TkxPathData triangle;
  triangle.SetData("M 0,0 L 10,10 L 0,10 Z");
  // The triangle is the half below the diagonal, where y is larger than x. Both points lie within
  // its bounds, so a test of the bounds alone would accept (8, 2) as well.
  EXPECT_TRUE(c.PointInPath({2, 8}, {0, 0, 10, 10}, triangle));
  EXPECT_FALSE(c.PointInPath({8, 2}, {0, 0, 10, 10}, triangle));
  // Nothing of the hit test stays behind for the next drawing.
  c.Fill().SetSolidColor(0xFF00FF00u);
  // A path left in the context by the hit test would be filled together with this rect and would
  // colour (150, 200).
  c.FillRect({0, 0, 1, 1}, 0, 0, kAll, 1);
  EXPECT_EQ(big.Pixel(150, 200), 0u);

  canvas_->FillPath(triangle, {20, 20, 60, 60}, 1);
  EXPECT_TRUE(Opaque(At(25, 50)));
  EXPECT_EQ(At(50, 25), 0u);
  // A straight line has bounds of no height: moved, not scaled.
  kx::TkxPathData line;
  line.SetData("M 0,5 L 10,5");
  canvas_->StrokeThickness = 2;
  bitmap_.Clear(0);
  canvas_->DrawPath(line, {0, 50, 100, 50}, 1);
  EXPECT_TRUE(Opaque(At(50, 50)));
  // Only the height goes unscaled. The width still grows from 10 to 100, which is why the line
  // reaches x = 95.
  EXPECT_TRUE(Opaque(At(95, 49)));
  kx::TkxPathData curve;
  curve.SetData("M 0,0 C 0,10 10,10 10,0 Z");
  bitmap_.Clear(0);
  canvas_->FillPath(curve, {0, 0, 100, 100}, 1);
  EXPECT_TRUE(Opaque(At(50, 60)));
  // The control points count towards the bounds, making them 10 high although the curve dips only
  // to 7.5. Scaled by 10 it ends at y = 75; bounds of the curve alone would stretch it to 100 and
  // fill this pixel.
  EXPECT_EQ(At(50, 95), 0u);
}

TEST_F(Canvas, PolygonsWithFigureBreaks) {
  // A, B, C, break, D, E, F: the closed triangle A B C and the figure D E (F is dropped).
  const kx::TkxPolygon poly{{10, 10}, {40, 10}, {10, 40}, kx::PolygonBreak, {60, 60}, {90, 60}, {90, 90}};
  canvas_->FillPolygon(poly, 1);
  EXPECT_TRUE(Opaque(At(15, 15)));
  EXPECT_EQ(At(35, 35), 0u);
  EXPECT_EQ(At(85, 70), 0u);  // would be inside D E F
  canvas_->StrokeThickness = 2;
  bitmap_.Clear(0);
  canvas_->DrawPolygon(poly, 1);
  EXPECT_TRUE(Opaque(At(75, 60)));
  EXPECT_TRUE(Opaque(At(90, 75)));  // the open figure D E F keeps its last edge
  EXPECT_TRUE(Opaque(At(25, 25)) || Opaque(At(25, 24)) || Opaque(At(24, 25)));  // C back to A
}

TEST_F(Canvas, Clipping) {
  canvas_->IntersectClipRect({10, 10, 50, 50});
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  // The clip edges lie on whole pixels, so none is partly covered and the counts are exact.
  EXPECT_EQ(Count({0, 0, 100, 100}, Opaque), 40 * 40);
  canvas_->ClearClip();
  bitmap_.Clear(0);
  canvas_->ExcludeClipRect({10, 10, 50, 50});
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_EQ(Count({0, 0, 100, 100}, Opaque), 100 * 100 - 40 * 40);
  EXPECT_EQ(At(30, 30), 0u);
  canvas_->ClearClip();
  bitmap_.Clear(0);
  canvas_->ClipToRects({{0, 0, 10, 10}, {90, 90, 100, 100}});
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_EQ(Count({0, 0, 100, 100}, Opaque), 200);
  // Clipping to rects replaces the clip before.
  canvas_->ClipToRects({{20, 20, 30, 30}});
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  // The bitmap is not cleared in between: the 200 pixels of the earlier fill remain and 100 are
  // added. Had the two clips been intersected, nothing would be left to paint and the count would
  // stay at 200.
  EXPECT_EQ(Count({0, 0, 100, 100}, Opaque), 300);
  canvas_->ClearClip();
  bitmap_.Clear(0);
  // Excluding everything leaves an empty clip, which must stop all drawing and not be taken for
  // having no clip.
  canvas_->ExcludeClipRect({0, 0, 100, 100});
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_TRUE(Blank());
}

TEST_F(Canvas, DrawBitmapScalesAndCutsWordForWord) {
  TkxBitmap src(10, 10);
  // Every third pixel is translucent with premultiplied channels; the others differ in blue, at
  // most 99 x 2 = 198. A pixel shifted by one place or blended with its neighbour therefore shows
  // up as a different word.
  for (int i = 0; i < 100; ++i) src.Bits()[i] = i % 3 == 0 ? 0x80402010u : 0xFF000000u | unsigned(i * 2);
  canvas_->DrawBitmap(src, {0, 0, 10, 10}, {0, 0, 20, 20}, 1, true);
  // Each source pixel must become an exact 2 x 2 block: columns 6 and 7 both show source column 3.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), src.Pixel(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(At(20, 5), 0u);
  // The right half, unscaled, with the same words (translucent ones included).
  bitmap_.Clear(0);
  canvas_->DrawBitmap(src, {5, 0, 10, 10}, {30, 30, 35, 40}, 1, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(At(30 + x, 30 + y), src.Pixel(5 + x, y)) << x << "," << y;
  EXPECT_EQ(At(29, 30), 0u);
  EXPECT_EQ(At(35, 30), 0u);
  // A source rect reaching beyond the bitmap is cut to it.
  bitmap_.Clear(0);
  canvas_->DrawBitmap(src, {8, 8, 20, 20}, {0, 0, 2, 2}, 1, true);
  // The source shrinks to {8, 8, 10, 10} but the destination keeps its size, so its second pixel
  // each way is source pixel (9, 9).
  EXPECT_EQ(At(1, 1), src.Pixel(9, 9));
  // Opacity.
  bitmap_.Clear(0);
  TkxBitmap white(4, 4);
  white.Clear(0xFFFFFFFFu);
  canvas_->DrawBitmap(white, {0, 0, 4, 4}, {0, 0, 4, 4}, 0.5f, true);
  EXPECT_NEAR(Alpha(At(1, 1)), 128, 1);
}

TEST_F(Canvas, BitmapAndResourceBrushes) {
  auto& fill = canvas_->Fill();
  fill.SetStyle(TkxBrushStyle::kxBrushBitmap);
  TkxBitmap tile(2, 2);
  // A checkerboard: words 0 and 3 are the diagonal. When tiled, (8, 9) falls on column 0 of row 1,
  // word 2, which is blue.
  tile.Bits()[0] = tile.Bits()[3] = 0xFF00FF00u;
  tile.Bits()[1] = tile.Bits()[2] = 0xFF0000FFu;
  fill.Bitmap()->SetBitmap(&tile);
  canvas_->FillRect({0, 0, 10, 10}, 0, 0, kAll, 0.1f);  // opacity does not apply
  EXPECT_EQ(At(0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(1, 0), 0xFF0000FFu);
  EXPECT_EQ(At(8, 9), 0xFF0000FFu);  // tiled from the origin
  fill.Bitmap()->SetWrapMode(kx::TkxWrapMode::kxWrapTileOriginal);
  bitmap_.Clear(0);
  canvas_->FillRect({0, 0, 10, 10}, 0, 0, kAll, 1);
  // The bitmap is painted once at its own size, so (1, 1) is its last pixel and anything from 2 on
  // stays empty.
  EXPECT_EQ(At(1, 1), 0xFF00FF00u);
  EXPECT_EQ(At(5, 5), 0u);
  fill.Bitmap()->SetWrapMode(kx::TkxWrapMode::kxWrapTileStretch);
  bitmap_.Clear(0);
  canvas_->FillRect({0, 0, 40, 40}, 0, 0, kAll, 1);  // each bitmap pixel about 20 x 20 (filtered)
  auto green = [](TkxColor C) { return (C >> 8 & 0xFF) > 200 && (C & 0xFF) < 40; };
  auto blue = [](TkxColor C) { return (C & 0xFF) > 200 && (C >> 8 & 0xFF) < 40; };
  // Filtering blends the colours where two enlarged pixels meet, so the samples are taken in the
  // middle of each and compared with some tolerance.
  EXPECT_TRUE(green(At(10, 10))) << std::hex << At(10, 10);
  EXPECT_TRUE(blue(At(30, 10))) << std::hex << At(30, 10);
  EXPECT_TRUE(green(At(30, 30))) << std::hex << At(30, 30);

  auto named = kx::CreateUnique<kx::TkxBrushObject>();
  named->Brush()->SetSolidColor(0xFF123456u);
  fill.SetStyle(TkxBrushStyle::kxBrushResource);
  // The fill then paints with the brush of the named object, not with a colour of its own.
  fill.Resource()->SetResource(named.get());
  canvas_->FillRect({50, 50, 60, 60}, 0, 0, kAll, 1);
  EXPECT_EQ(At(55, 55), 0xFF123456u);
  fill.SetStyle(TkxBrushStyle::kxBrushVisual);
  bitmap_.Clear(0);
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_TRUE(Blank());
}

TEST_F(Canvas, SavedStatesRestoreBrushesAndMatrixAndUnwind) {
  const int first = canvas_->SaveState();
  EXPECT_GE(first, 0);
  canvas_->Fill().SetSolidColor(0xFF00FF00u);
  canvas_->StrokeThickness = 7;
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDot);
  canvas_->Font().SetSize(30);
  canvas_->SetMatrix({2, 0, 0, 0, 2, 0, 10, 10, 1});
  canvas_->IntersectClipRect({0, 0, 10, 10});
  const int second = canvas_->SaveState();
  EXPECT_NE(second, first);
  canvas_->Fill().SetSolidColor(0xFF0000FFu);
  canvas_->RestoreState(5);  // not saved: nothing
  EXPECT_EQ(canvas_->Fill().SolidColor(), 0xFF0000FFu);
  // Restoring the first state unwinds the second as well.
  canvas_->RestoreState(first);
  // Everything returns to its value before the first save: the red of the set-up, and the initial
  // thickness, dash, font size and matrix that the set-up leaves alone.
  EXPECT_EQ(canvas_->Fill().SolidColor(), 0xFFFF0000u);
  EXPECT_EQ(canvas_->StrokeThickness, 0);
  EXPECT_EQ(canvas_->StrokeDash(), kx::TkxStrokeDash::kxDashSolid);
  EXPECT_EQ(canvas_->Font().Size(), 11);
  EXPECT_EQ(canvas_->Matrix(), kx::IdentityMatrix);
  // Under the doubled matrix 50 would become 2 x 50 + 10 = 110, beyond the bitmap, so this pixel
  // proves that the matrix is back.
  canvas_->FillRect({50, 50, 60, 60}, 0, 0, kAll, 1);  // neither matrix nor clip of the saved-over state
  EXPECT_EQ(At(55, 55), 0xFFFF0000u);
  canvas_->RestoreState(second);  // already gone
  EXPECT_EQ(canvas_->Fill().SolidColor(), 0xFFFF0000u);
  // Records are reused.
  EXPECT_EQ(canvas_->SaveState(), first);
  {
    // The guard restores at the end of its block, so the colour set inside must not outlast it.
    kx::TkxCanvasSaveState guard(*canvas_);
    canvas_->Fill().SetSolidColor(1);
  }
  EXPECT_EQ(canvas_->Fill().SolidColor(), 0xFFFF0000u);
}

TEST_F(Canvas, MatrixAppliesToDrawing) {
  canvas_->SetMatrix({2, 0, 0, 0, 2, 0, 10, 20, 1});
  canvas_->FillRect({0, 0, 5, 5}, 0, 0, kAll, 1);
  EXPECT_TRUE(Opaque(At(10, 20)));
  EXPECT_TRUE(Opaque(At(19, 29)));
  EXPECT_EQ(At(20, 30), 0u);
  // The new matrix acts on the points before the one already set: x = 0 moves to 20, then becomes
  // 2 x 20 + 10 = 50. In the opposite order the square would cover 30 to 40 and miss the pixel
  // checked.
  canvas_->MultiplyMatrix({1, 0, 0, 0, 1, 0, 20, 0, 1});
  canvas_->FillRect({0, 0, 5, 5}, 0, 0, kAll, 1);
  EXPECT_TRUE(Opaque(At(50, 20)));
}

// An error in a cairo context is permanent, and later calls on it do nothing. The test feeds in
// zero, negative, NaN and empty values one after another, and only at the end checks that ordinary
// drawing still arrives.
TEST_F(Canvas, DegenerateInputNeverBlanksLaterDrawing) {
  canvas_->StrokeThickness = 0;
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashDash);
  canvas_->DrawLine({0, 0}, {50, 50}, 1);
  canvas_->StrokeCap = kx::TkxStrokeCap::kxCapRound;
  canvas_->Dash = {0.5f, 0.5f};
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashCustom);
  canvas_->StrokeThickness = 3;
  canvas_->DrawLine({0, 0}, {50, 50}, 1);  // negative dashes after the round-cap correction
  // An ellipse without width or height would need a scale of 0, which cairo refuses as an invalid
  // matrix.
  canvas_->FillEllipse({10, 10, 10, 40}, 1);
  canvas_->DrawEllipse({10, 10, 40, 10}, 1);
  TkxBitmap src(4, 4);
  canvas_->DrawBitmap(src, {0, 0, 0, 0}, {0, 0, 10, 10}, 1);
  canvas_->DrawBitmap(src, {0, 0, 4, 4}, {5, 5, 5, 20}, 1);
  canvas_->DrawBitmap(src, {10, 10, 20, 20}, {0, 0, 10, 10}, 1);
  canvas_->Fill().SetStyle(TkxBrushStyle::kxBrushBitmap);
  canvas_->FillRect({0, 0, -1.5f, 0}, 0, 0, kAll, 1);
  canvas_->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  const float nan = std::nanf("");
  canvas_->FillRect({nan, 0, 10, 10}, 0, 0, kAll, 1);
  kx::TkxPathData dot;
  dot.SetData("M 5,5 L 5,5");
  canvas_->FillPath(dot, {0, 0, 10, 10}, 1);
  canvas_->SetMatrix({0, 0, 0, 0, 0, 0, 0, 0, 1});  // singular: draws nothing
  canvas_->FillRect({0, 0, 100, 100}, 0, 0, kAll, 1);
  EXPECT_FALSE(canvas_->PointInPath({5, 5}, {0, 0, 10, 10}, dot));
  const int saved = canvas_->SaveState();
  canvas_->RestoreState(saved);
  // The singular matrix has to go first, or the plain drawing below would collapse to nothing.
  canvas_->SetMatrix(kx::IdentityMatrix);
  // Whatever came before, plain drawing still works, also on a context cairo put in error.
  cairo_set_dash(static_cast<kx::TkxCanvasCairo*>(canvas_)->Context(), nullptr, -1, 0);
  bitmap_.Clear(0);
  canvas_->StrokeThickness = 2;
  canvas_->SetStrokeDash(kx::TkxStrokeDash::kxDashSolid);
  canvas_->FillRect({60, 60, 70, 70}, 0, 0, kAll, 1);
  canvas_->DrawLine({0, 90}, {100, 90}, 1);
  EXPECT_EQ(At(65, 65), 0xFFFF0000u);
  EXPECT_EQ(At(50, 90), 0xFF0000FFu);
  EXPECT_EQ(At(5, 5), 0u);
}

TEST(WindowCanvas, DrawsOnlyWhileAContextIsHandedOver) {
  kx::InitializeCanvasCairo();
  auto canvas = kx::CurrentCanvasClass->CreateForWindow(0, 0);
  EXPECT_EQ(canvas->ClassName(), "TkxCanvasCairo");
  EXPECT_EQ(kx::CurrentFilterClass->Create()->ClassName(), "TkxFilterGtk");
  // A requested size of 0 is raised to 1 on both axes.
  EXPECT_EQ(canvas->Width(), 1);
  EXPECT_EQ(canvas->Height(), 1);
  EXPECT_TRUE(canvas->BufferChanged);
  canvas->ResizeBuffer(50, 40);
  EXPECT_EQ(canvas->Width(), 50);
  // Without a context there is nothing to save, which -1 reports; hit testing likewise answers
  // false, even for a point inside the path.
  EXPECT_EQ(canvas->SaveState(), -1);
  kx::TkxPathData square;
  square.SetData("M 0,0 L 10,0 L 10,10 L 0,10 Z");
  EXPECT_FALSE(canvas->PointInPath({5, 5}, {0, 0, 10, 10}, square));

  TkxBitmap target(50, 40);
  // This surface writes into the target's own pixels, so what is drawn through cr can be read back
  // with target.Pixel.
  cairo_surface_t* surface = kx::TkxCanvasCairo::EnsureBitmapSurface(target);
  cairo_t* cr = cairo_create(surface);
  canvas->FillRect({0, 0, 50, 40}, 0, 0, kAll, 1);
  EXPECT_EQ(target.Pixel(5, 5), 0u);
  {
    // The canvas may use cr only for the life of this object; leaving the block takes the context
    // away again.
    kx::TkxWindowPaint paint(*canvas, cr);
    EXPECT_TRUE(canvas->HasContext());
    EXPECT_TRUE(canvas->PointInPath({5, 5}, {0, 0, 10, 10}, square));
    canvas->FillRect({0, 0, 10, 10}, 0, 0, kAll, 1);
    EXPECT_GE(canvas->SaveState(), 0);  // left open: the end of the paint forgets it
  }
  EXPECT_FALSE(canvas->HasContext());
  canvas->FillRect({20, 20, 30, 30}, 0, 0, kAll, 1);
  // White is the fill a new canvas starts with, since this test sets no colour.
  EXPECT_EQ(target.Pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(target.Pixel(25, 25), 0u);
  // A context that cairo put in error during the paint is rebuilt on the same surface.
  {
    kx::TkxWindowPaint paint(*canvas, cr);
    auto* cairoCanvas = static_cast<kx::TkxCanvasCairo*>(canvas.get());
    cairo_set_dash(cairoCanvas->Context(), nullptr, -1, 0);
    // Makes sure the negative dash count really broke the context; otherwise the fill below would
    // prove nothing about recovery.
    ASSERT_NE(cairo_status(cairoCanvas->Context()), CAIRO_STATUS_SUCCESS);
    canvas->FillRect({20, 20, 30, 30}, 0, 0, kAll, 1);
  }
  EXPECT_EQ(target.Pixel(25, 25), 0xFFFFFFFFu);
  cairo_destroy(cr);
}

TEST(WindowCanvas, ABufferedCanvasDrawsIntoItsOwnBuffer) {
  kx::InitializeCanvasCairo();
  auto canvas = kx::CurrentCanvasClass->CreateForWindow(4, 4);
  EXPECT_FALSE(canvas->HasContext());
  // Buffering is switched on before the resize, and after that the canvas has a context with no
  // window paint around it.
  canvas->Buffered = true;
  canvas->ResizeBuffer(20, 10);
  ASSERT_TRUE(canvas->HasContext());
  canvas->FillRect({0, 0, 5, 5}, 0, 0, kAll, 1);
  EXPECT_EQ(canvas->SaveState(), 0);
  canvas->RestoreState(0);
  // Even an empty size keeps a buffer of at least one pixel, so the context remains until
  // FreeBuffer drops it.
  canvas->ResizeBuffer(0, 0);
  EXPECT_EQ(canvas->Width(), 1);
  EXPECT_TRUE(canvas->HasContext());
  canvas->FreeBuffer();
  EXPECT_FALSE(canvas->HasContext());
}

}  // namespace
