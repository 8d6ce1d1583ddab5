// Shapes: the shape rect and its stroke inset, fills and strokes in pixels, rounded corners,
// lines, the ellipse hit test, stored rules and what each setter marks.
#include <gtest/gtest.h>

#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_effect.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// Each painting test places shapes as roots of the 200 x 200 headless scene, sets their
// properties, calls PaintAll and then reads single pixels back, so a property set after the last
// paint does not show in them. Colours are opaque, which is why alpha is compared with exactly 0
// or 255 wherever a pixel is wholly outside or inside a shape. The other tests compare state
// instead: hit tests, streamed text, queued repaints and the stale flag of the effect picture. The
// registration tests at the end use no scene and work on the process-wide class and category
// lists, which may already hold entries.
constexpr TkxColor kRed = 0xFFFF0000;
constexpr TkxColor kBlack = 0xFF000000;

TEST_F(ShapesTest, RectangleWithoutStrokeFillsToItsEdgeAndAStrokeInsetsTheFillByHalfItsThickness) {
  auto* plain = Place<TkxRectangle>(10, 10, 40, 40);
  plain->Fill()->SetSolidColor(kRed);
  // Style none alone takes away the inset; the thickness stays as created.
  plain->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  auto* stroked = Place<TkxRectangle>(100, 10, 40, 40);
  stroked->Fill()->SetSolidColor(kRed);
  // Half of 4 is 2, so the shape rect runs from 2 to 38 on both axes. The stroke is centred on
  // that rect and so reaches the object's edge without passing it. Its colour is not set here: the
  // black expected below is the default.
  stroked->SetStrokeThickness(4);
  EXPECT_EQ(plain->GetShapeRect(), RectOf(0, 0, 40, 40));
  EXPECT_EQ(stroked->GetShapeRect(), RectOf(2, 2, 38, 38));
  scene->PaintAll();
  // These are scene points, so in the second square the local column is x - 100: 103 is local 3,
  // still stroke, and 105 is local 5, already fill. 99 and 140 are the first pixels outside it on
  // either side.
  struct {
    int x, y;
    TkxColor expected;
  } const cases[] = {
      {10, 10, kRed}, {49, 49, kRed}, {9, 30, 0}, {50, 30, 0},   // fill reaches every edge
      {100, 30, kBlack}, {103, 30, kBlack}, {139, 30, kBlack},  // the stroke covers 0..4
      {105, 30, kRed}, {120, 30, kRed}, {99, 30, 0}, {140, 30, 0},
  };
  for (auto& k : cases) EXPECT_EQ(scene->PixelAt(k.x, k.y), k.expected) << k.x << "," << k.y;
}

// A stroke far wider than any surface, typed into the inspector or scaled up, paints without
// writing outside the scene's bitmap; back at its width, the rectangle paints as before.
TEST_F(ShapesTest, AStrokeFarWiderThanAnySurfacePaintsSafely) {
  auto* r = Place<TkxRectangle>(100, 10, 40, 40);
  r->Fill()->SetSolidColor(kRed);
  // The second thickness is near the largest float, so doubling it already overflows to infinity.
  // The third is wide only once scaled: 1e4 * 1e4 = 1e8.
  const struct {
    float thickness, scale;
  } cases[] = {{2.5e7f, 1}, {3e38f, 1}, {1e4f, 1e4f}};
  for (const auto& c : cases) {
    r->SetStrokeThickness(c.thickness);
    r->Scale()->SetPoint(PointOf(c.scale, c.scale));
    // No pixel is expected of this paint; it only has to return. The checks come after the second
    // paint, at normal width and scale, where anything the wide stroke left behind would show.
    scene->PaintAll();
    r->SetStrokeThickness(4);
    r->Scale()->SetPoint(PointOf(1, 1));
    scene->PaintAll();
    EXPECT_EQ(scene->PixelAt(101, 30), kBlack) << c.thickness;
    EXPECT_EQ(scene->PixelAt(120, 30), kRed) << c.thickness;
    EXPECT_EQ(scene->PixelAt(99, 30), 0u) << c.thickness;
  }
}

TEST_F(ShapesTest, RoundedCornersLeaveTheCornerPixelsOutExceptForCornersNotInTheSet) {
  auto* r = Place<TkxRectangle>(0, 0, 80, 80);
  r->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  r->Fill()->SetSolidColor(kRed);
  // With radius 20 the top left arc is centred on (20, 20). The centre of pixel (1, 1) is 18.5
  // away on each axis, about 26 in all, so it lies outside the arc and stays empty.
  r->SetxRadius(20);
  r->SetyRadius(20);
  r->SetCorners(AllCorners() - TkxCorners{TkxCorner::kxCornerBottomLeft});
  auto* pill = Place<TkxRoundRect>(100, 0, 100, 20);
  pill->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  pill->Fill()->SetSolidColor(kRed);
  scene->PaintAll();
  EXPECT_EQ(Alpha(1, 1), 0u);        // rounded top left
  EXPECT_EQ(Alpha(78, 1), 0u);       // rounded top right
  EXPECT_EQ(Alpha(78, 78), 0u);      // rounded bottom right
  EXPECT_EQ(Alpha(1, 78), 255u);     // square bottom left
  EXPECT_EQ(Alpha(40, 1), 255u);
  // A round rect's radius is half its height: its ends are half circles.
  EXPECT_EQ(Alpha(101, 1), 0u);
  // The radius is 10 here. At half height the end reaches its full width, so local column 1 is
  // filled, while in row 1 the same column is outside the half circle.
  EXPECT_EQ(Alpha(101, 10), 255u);
  EXPECT_EQ(Alpha(150, 1), 255u);
  EXPECT_EQ(Alpha(198, 18), 0u);
}

TEST_F(ShapesTest, LinesRunAlongTheShapeRectByTheirType) {
  struct {
    TkxLineType type;
    int onX, onY, offX, offY;
  } const cases[] = {
      {TkxLineType::kxLineHorizontal, 50, 1, 50, 5},   // from (1, 1) to (99, 1)
      {TkxLineType::kxLineVertical, 1, 15, 50, 15},    // from (1, 1) to (1, 29)
      {TkxLineType::kxLineNormal, 50, 15, 10, 25},     // the diagonal
  };
  auto* line = Place<TkxLine>(0, 0, 100, 30);
  // Thickness 2 insets the shape rect to (1, 1, 99, 29). The horizontal line then covers rows 0
  // and 1 completely, and the diagonal passes through the middle, (50, 15).
  line->SetStrokeThickness(2);
  for (auto& k : cases) {
    line->SetLineType(k.type);
    scene->PaintAll();
    // A slanted line may cover a pixel only in part, so this asks for clear ink and not for full
    // alpha.
    EXPECT_GT(Alpha(k.onX, k.onY), 100u) << int(k.type);
    EXPECT_EQ(Alpha(k.offX, k.offY), 0u) << int(k.type);
    EXPECT_EQ(Alpha(50, 29), k.type == TkxLineType::kxLineVertical ? 0u : Alpha(50, 29));
  }
}

TEST_F(ShapesTest, EllipseHitsInsideItsWholeLocalRectOnly) {
  auto* e = Place<TkxEllipse>(0, 0, 100, 50);
  // A point hits when (dx / 50)² + (dy / 25)² is at most 1, measured from the centre (50, 25). (1,
  // 25) gives 0.96 and hits; (95, 45) gives 0.81 + 0.64 = 1.45 and misses although it is inside
  // the rect.
  struct {
    float x, y;
    bool hit;
  } const cases[] = {{50, 25, true}, {99, 1, false}, {1, 25, true}, {50, 0.5f, true}, {95, 45, false}};
  for (auto& k : cases) EXPECT_EQ(e->ContainsPoint(k.x, k.y), k.hit) << k.x << "," << k.y;
  // With no width the horizontal radius is 0. Such an ellipse must be hit nowhere, not even at its
  // own centre, (0, 25).
  e->SetWidth(0);
  EXPECT_FALSE(e->ContainsPoint(0, 25));
}

TEST_F(ShapesTest, StreamsTheThicknessAndCornersOnlyWhenTheyDifferFromTheirDefaults) {
  auto* r = Make<TkxRectangle>();
  // Writes the object anew into a fresh stream at each call, so the later checks see the changed
  // properties and no earlier text.
  auto text = [&] {
    TStringStream s;
    WriteComponentText(s, r);
    return s.DataString();
  };
  EXPECT_EQ(text().find("StrokeThickness"), std::string::npos);
  EXPECT_EQ(text().find("Corners"), std::string::npos);
  r->SetStrokeThickness(1.5f);
  r->SetCorners(AllCorners() - TkxCorners{TkxCorner::kxCornerBottomLeft});
  EXPECT_NE(text().find("StrokeThickness = 1.5"), std::string::npos) << text();
  EXPECT_NE(text().find("Corners = [kxCornerTopLeft, kxCornerTopRight, kxCornerBottomRight]"), std::string::npos)
      << text();
}

TEST_F(ShapesTest, CornersAndLineTypeRepaintWithoutStalingTheEffectPictureRadiiDoBoth) {
  // Effect pictures belong to children: the root paints its children's.
  auto* root = MakeRoot<TkxVisualObject>(200, 200);
  auto* r = Make<TkxRectangle>(root);
  r->SetBounds(0, 0, 50, 50);
  Make<TkxEffect>(r);
  auto* line = Make<TkxLine>(root);
  line->SetBounds(60, 0, 50, 50);
  Make<TkxEffect>(line);
  // stale tells whether the change must also outdate the cached effect picture. For Corners and
  // LineType the repaint is queued but the cached picture stays valid; a setter that starts to
  // mark it stale fails here.
  struct {
    const char* what;
    std::function<void()> change;
    TkxVisualObject* object;
    bool stale;
  } const cases[] = {
      {"Corners", [&] { r->SetCorners(TkxCorners{TkxCorner::kxCornerTopLeft}); }, r, false},
      {"LineType", [&] { line->SetLineType(TkxLineType::kxLineVertical); }, line, false},
      {"xRadius", [&] { r->SetxRadius(4); }, r, true},
      {"CornerType", [&] { r->SetCornerType(TkxCornerType::kxCornerBevel); }, r, true},
      {"StrokeDash", [&] { r->SetStrokeDash(TkxStrokeDash::kxDashDot); }, r, true},
      {"Fill", [&] { r->Fill()->SetSolidColor(kRed); }, r, true},
  };
  for (auto& k : cases) {
    // The paint brings the effect picture up to date, and the history is cleared only afterwards.
    // What is queued or stale below therefore comes from this one change and not from the previous
    // case.
    scene->PaintAll();
    ASSERT_FALSE(k.object->EffectCacheStale());
    scene->ClearHistory();
    k.change();
    EXPECT_FALSE(scene->QueuedHistory.empty()) << k.what;
    EXPECT_EQ(k.object->EffectCacheStale(), k.stale) << k.what;
  }
}

TEST_F(ShapesTest, FillAndStrokeSettersCopyTheBrush) {
  auto* r = Make<TkxRectangle>();
  TkxBrush given(TkxBrushStyle::kxBrushSolid, kRed);
  r->SetFill(&given);
  // Changing the source after the call tells a copy from a kept pointer. The brush is a local of
  // this test, so the shape must not hold on to it.
  given.SetSolidColor(kBlack);
  EXPECT_EQ(r->Fill()->SolidColor(), kRed);
  EXPECT_NE(r->Fill(), &given);
}

TEST_F(ShapesTest, PathStretchesFitsAndTilesItsData) {
  auto* p = Place<TkxPath>(0, 0, 100, 100);
  p->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  p->Fill()->SetSolidColor(kRed);
  // A 10 x 20 rectangle figure.
  p->Data()->SetData("M 0,0 L 10,0 L 10,20 L 0,20 Z");
  // Stretch scales the figure by 10 across and 5 down. Fit takes the smaller factor, 5, for both,
  // giving 50 x 100 at columns 25 to 75, so column 10 stays empty. Original leaves it 10 x 20 at
  // the top left, and tiling puts (95, 95) in the tile that starts at (90, 80).
  struct {
    TkxPathWrap mode;
    int x, y;
    unsigned alpha;
  } const cases[] = {
      {TkxPathWrap::kxPathStretch, 95, 95, 255},
      {TkxPathWrap::kxPathFit, 50, 50, 255},  // 50 x 100 in the middle
      {TkxPathWrap::kxPathFit, 10, 50, 0},
      {TkxPathWrap::kxPathOriginal, 5, 15, 255},
      {TkxPathWrap::kxPathOriginal, 15, 15, 0},
      {TkxPathWrap::kxPathTile, 95, 95, 255},  // tiles without gaps when there is no stroke
  };
  for (auto& k : cases) {
    p->SetWrapMode(k.mode);
    scene->PaintAll();
    EXPECT_EQ(Alpha(k.x, k.y), k.alpha) << int(k.mode) << " at " << k.x << "," << k.y;
  }
}

TEST_F(ShapesTest, EmptyPathPaintsOnlyTheDesignFrameAtDesignTime) {
  auto* p = Place<TkxPath>(10, 10, 50, 50);
  scene->PaintAll();
  EXPECT_EQ(Alpha(10, 10), 0u);
  EXPECT_EQ(Alpha(30, 30), 0u);
  scene->SetDesignTime(true);
  scene->PaintAll();
  // Four neighbouring rows of the left edge are added up, so a gap in the frame at one of them
  // does not fail the check.
  EXPECT_GT(Alpha(10, 30) + Alpha(10, 31) + Alpha(10, 32) + Alpha(10, 33), 0u);
  EXPECT_EQ(Alpha(30, 30), 0u);
  // Locking the object hides the frame even at design time.
  p->SetLocked(true);
  scene->PaintAll();
  EXPECT_EQ(Alpha(10, 30) + Alpha(10, 31) + Alpha(10, 32) + Alpha(10, 33), 0u);
}

TEST_F(ShapesTest, ATinyPathTiledAcrossAHugeObjectStillPaints) {
  // One tile per unit square would make 1e12 tiles, so the count has to be limited for this paint
  // to finish.
  auto* p = Place<TkxPath>(0, 0, 1e6f, 1e6f);
  p->Data()->SetData("M 0,0 L 1,0 L 1,1 Z");
  p->SetWrapMode(TkxPathWrap::kxPathTile);
  scene->PaintAll();
  auto paintedIn = [&](int Right, int Bottom) {
    int n = 0;
    for (int y = 0; y < Bottom; ++y)
      for (int x = 0; x < Right; ++x) n += Alpha(x, y) > 0;
    return n;
  };
  EXPECT_GT(paintedIn(20, 20), 100) << "the capped tiles still cover the corner in view";
  // Both paths cover the same corner of the scene, so the first must go before the ink of the
  // second is counted.
  p->Free();
  auto* flat = Place<TkxPath>(0, 0, 100, 100);
  // A figure without height has no area to fill, so the ink counted below comes from the stroke.
  flat->Data()->SetData("M 0,0 L 50,0");  // no height: one tile, no division by zero
  flat->SetWrapMode(TkxPathWrap::kxPathTile);
  scene->PaintAll();
  EXPECT_GT(paintedIn(100, 100), 0) << "the flat path is drawn once";
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST(ShapeRegistration, RegistersTheShapesAndDesignCategoriesForStreaming) {
  // A snapshot of what earlier registrations left in the list. The final comparison is exact, in
  // order and in length, so it needs these entries to hold whatever ran before.
  std::vector<std::pair<std::string, const TClassInfo*>> before;
  for (const auto& e : ClassCategories()) before.emplace_back(e.Category, e.Class);
  RegisterShapeClasses();
  for (const char* name : {"TkxLine", "TkxRectangle", "TkxBlurRectangle", "TkxRoundRect", "TkxBlurRoundRect",
                           "TkxEllipse", "TkxText", "TkxPath", "TkxImage", "TkxPaintBox", "TkxSelection",
                           "TkxSelectionPoint"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  // Newest first: the last class registered under "Design" leads, the first under "Shapes" comes
  // last of the twelve, and what was listed before follows them unchanged.
  std::vector<std::pair<std::string, const TClassInfo*>> expected = {
      {"Design", &TkxSelectionPoint::StaticClassInfo()}, {"Design", &TkxSelection::StaticClassInfo()},
      {"Shapes", &TkxPaintBox::StaticClassInfo()},       {"Shapes", &TkxImage::StaticClassInfo()},
      {"Shapes", &TkxPath::StaticClassInfo()},           {"Shapes", &TkxText::StaticClassInfo()},
      {"Shapes", &TkxEllipse::StaticClassInfo()},        {"Shapes", &TkxBlurRoundRect::StaticClassInfo()},
      {"Shapes", &TkxRoundRect::StaticClassInfo()},      {"Shapes", &TkxBlurRectangle::StaticClassInfo()},
      {"Shapes", &TkxRectangle::StaticClassInfo()},      {"Shapes", &TkxLine::StaticClassInfo()},
  };
  expected.insert(expected.end(), before.begin(), before.end());
  std::vector<std::pair<std::string, const TClassInfo*>> after;
  for (const auto& e : ClassCategories()) after.emplace_back(e.Category, e.Class);
  EXPECT_EQ(after, expected);
}

TEST(ShapeRegistration, LayoutsEffectsAndAnimationsRegisterUnderTheirCategories) {
  RegisterLayoutClasses();
  RegisterEffectClasses();
  RegisterAnimationClasses();
  struct {
    const char* category;
    std::vector<const char*> names;
  } const cases[] = {
      {"Layout", {"TkxLayout", "TkxScaledLayout", "TkxGrid"}},
      {"Effects",
       {"TkxShadowEffect", "TkxBlurEffect", "TkxGlowEffect", "TkxInnerGlowEffect", "TkxBevelEffect",
        "TkxReflectionEffect"}},
      {"Animations",
       {"TkxColorAnimation", "TkxGradientAnimation", "TkxFloatAnimation", "TkxRectAnimation", "TkxBitmapAnimation",
        "TkxColorKeyAnimation", "TkxFloatKeyAnimation", "TkxPathAnimation"}},
  };
  for (auto& k : cases)
    for (const char* name : k.names) {
      const TClassInfo* c = GetClass(name);
      ASSERT_NE(c, nullptr) << name;
      // Class and category must match in the same entry. Position and other entries are ignored,
      // so this holds whatever else has been registered.
      bool listed = false;
      for (const auto& e : ClassCategories()) listed = listed || (e.Class == c && e.Category == k.category);
      EXPECT_TRUE(listed) << name;
    }
}

}  // namespace
}  // namespace kx::test
