// Blurred shapes and the paint box: the cached picture is the shape inset by the blur radius and
// blurred, built at full opacity and rebuilt only when its pixels would change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kx_blur.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// The picture a cache should hold: Fill over R in a W x H bitmap, blurred with radius Radius.
std::unique_ptr<TkxBitmap> Expected(int W, int H, const TkxRect& R, TkxColor Fill, int Radius) {
  // The bitmap starts out transparent, so the blur mixes the shape's edge with nothing but empty
  // pixels.
  auto b = std::make_unique<TkxBitmap>(W, H);
  b->Clear(0);
  // An inset larger than half the size crosses over, as with 15 to 5 in the 20 x 20 case. The fill
  // is skipped then and the picture stays empty.
  if (R.Right > R.Left && R.Bottom > R.Top) {
    TkxCanvas* c = b->Canvas();
    c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    c->Fill().SetSolidColor(Fill);
    c->FillRect(R, 0, 0, AllCorners(), 1);
  }
  BlurBitmap(*b, Radius, true);
  return b;
}

bool SamePixels(const TkxBitmap& A, const TkxBitmap& B) {
  // Sizes are compared first because the loops read B with A's ranges.
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
  return true;
}

TEST_F(ShapesTest, BlurredRectangleCachesItsShapeInsetByTheRadius) {
  // The radii fit softness times 15 with the fraction dropped: 0.3 gives 4.5 and so 4, and 0.05
  // gives 0.75 and so 0. A negative softness acts like 0. The drawn rectangle is the bounds moved
  // in by that radius, so 60 x 30 with radius 4 leaves 4, 4 to 56, 26.
  struct Case {
    float softness, w, h;
    TkxRect drawn;
    int radius;
  } cases[] = {
      {1, 100, 40, RectOf(15, 15, 85, 25), 15},
      {0.3f, 60, 30, RectOf(4, 4, 56, 26), 4},
      {0.05f, 30, 20, RectOf(0, 0, 30, 20), 0},
      {1, 20, 20, RectOf(15, 15, 5, 5), 15},  // narrower than twice the radius: nothing drawn
      {-1, 30, 20, RectOf(0, 0, 30, 20), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "softness " << c.softness << ", " << c.w << " x " << c.h);
    auto* shape = Place<TkxBlurRectangle>(0, 0, c.w, c.h);
    EXPECT_EQ(shape->Cache().Bitmap(), nullptr) << "nothing is allocated before the first paint";
    EXPECT_EQ(shape->Stroke()->Style(), TkxBrushStyle::kxBrushNone);
    shape->SetSoftness(c.softness);
    shape->Fill()->SetSolidColor(0xFF3366CCu);
    scene->PaintAll();
    ASSERT_NE(shape->Cache().Bitmap(), nullptr);
    // The expected picture uses the plain fill colour, with no stroke, which is why the stroke
    // style is checked above.
    EXPECT_TRUE(SamePixels(*shape->Cache().Bitmap(), *Expected(int(c.w), int(c.h), c.drawn, 0xFF3366CCu, c.radius)));
    shape->Free();
  }
}

TEST_F(ShapesTest, BlurredRoundRectDrawsAHalfHeightRadius) {
  auto* shape = Place<TkxBlurRoundRect>(0, 0, 60, 30);
  // Without blur the outline stays sharp, so single pixels can tell inside from outside. A height
  // of 30 gives a corner radius of 15, putting the left end's centre at x = 15.
  shape->SetSoftness(0);
  scene->PaintAll();
  const TkxBitmap& b = *shape->Cache().Bitmap();
  EXPECT_EQ(AlphaOf(b.Pixel(30, 15)), 255u);
  EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 0u) << "the ends are round";
  EXPECT_EQ(AlphaOf(b.Pixel(15, 0)), 255u) << "the top edge is straight from one end's centre on";
}

// The cache holds full-opacity pixels; the object's opacity applies when it is drawn, so a fade
// neither darkens the cache twice nor leaves it stale.
TEST_F(ShapesTest, BlurredShapeOpacityAppliesOnceWhenDrawn) {
  auto* shape = Place<TkxBlurRectangle>(0, 0, 40, 40);
  shape->SetSoftness(0);
  shape->Fill()->SetSolidColor(0xFFFFFFFFu);
  shape->SetOpacity(0.5f);
  scene->PaintAll();
  // The cache is read directly to see it before the object's opacity is applied; the scene pixel
  // then shows 255 * 0.5, about 128.
  EXPECT_EQ(AlphaOf(shape->Cache().Bitmap()->Pixel(20, 20)), 255u);
  EXPECT_NEAR(Alpha(20, 20), 128, 1);
  // Going back to full opacity must bring back 255, which a cache built at half strength could not
  // give.
  shape->SetOpacity(1);
  scene->PaintAll();
  EXPECT_EQ(Alpha(20, 20), 255u);
}

// A marker written into the cache survives a paint that does not rebuild it.
TEST_F(ShapesTest, BlurredShapeRebuildsItsCacheOnlyWhenItsPixelsChange) {
  // The rebuilt flag tells whether a change touches the cached pixels. A width of 100.4 still
  // makes a 100 pixel bitmap, while opacity and position affect just the drawing of the finished
  // cache.
  struct Case {
    const char* change;
    std::function<void(TkxBlurRectangle&)> apply;
    bool rebuilt;
  } cases[] = {
      {"nothing", [](TkxBlurRectangle&) {}, false},
      {"size rounding to the same", [](TkxBlurRectangle& S) { S.SetWidth(100.4f); }, false},
      {"size", [](TkxBlurRectangle& S) { S.SetWidth(101); }, true},
      {"opacity", [](TkxBlurRectangle& S) { S.SetOpacity(0.3f); }, false},
      {"position", [](TkxBlurRectangle& S) { S.Position()->SetX(5); }, false},
      {"softness", [](TkxBlurRectangle& S) { S.SetSoftness(0.5f); }, true},
      {"fill", [](TkxBlurRectangle& S) { S.Fill()->SetSolidColor(0xFF00FF00u); }, true},
      {"x radius", [](TkxBlurRectangle& S) { S.SetxRadius(4); }, true},
      {"y radius", [](TkxBlurRectangle& S) { S.SetyRadius(4); }, true},
      {"corner type", [](TkxBlurRectangle& S) { S.SetCornerType(TkxCornerType::kxCornerBevel); }, true},
      {"corners", [](TkxBlurRectangle& S) { S.SetCorners(TkxCornerSet{TkxCorner::kxCornerTopLeft}); }, true},
      {"stroke brush", [](TkxBlurRectangle& S) { S.Stroke()->SetStyle(TkxBrushStyle::kxBrushSolid); }, true},
      {"stroke thickness", [](TkxBlurRectangle& S) { S.SetStrokeThickness(3); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto* shape = Place<TkxBlurRectangle>(0, 0, 100, 40);
    // The first paint creates the cache, so there is a picture to mark before the change is
    // applied.
    scene->PaintAll();
    TkxBitmap* cache = shape->Cache().Bitmap();
    ASSERT_NE(cache, nullptr);
    // No case paints this colour at the corner, so a rebuild is bound to wipe it out.
    cache->Bits()[0] = 0xFF010203u;
    c.apply(*shape);
    scene->PaintAll();
    // The bitmap is fetched again instead of using the earlier pointer, because a rebuild may have
    // replaced it.
    EXPECT_EQ(shape->Cache().Bitmap()->Pixel(0, 0) != 0xFF010203u, c.rebuilt);
    shape->Free();
  }
}

TEST_F(ShapesTest, PaintBoxDrawsThroughItsHandlerInLocalCoordinates) {
  auto* box = Place<TkxPaintBox>(50, 60, 30, 20);
  scene->PaintAll();
  EXPECT_EQ(Alpha(60, 70), 0u) << "without a handler nothing is drawn";
  std::vector<TObject*> senders;
  // The handler paints a 10 x 10 square at its own origin. With the box at (50, 60) that covers 50
  // to 60 across and 60 to 70 down in the scene, so (55, 65) is red and (65, 75), though inside
  // the box, stays empty.
  box->OnPaint = [&](TObject* Sender, TkxCanvas* Canvas) {
    senders.push_back(Sender);
    Canvas->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas->Fill().SetSolidColor(0xFFFF0000u);
    Canvas->FillRect(RectOf(0, 0, 10, 10), 0, 0, AllCorners(), 1);
  };
  scene->PaintAll();
  // A list with a single entry shows both that the sender is the box and that one paint calls the
  // handler once.
  EXPECT_EQ(senders, std::vector<TObject*>{box});
  EXPECT_EQ(scene->PixelAt(55, 65), 0xFFFF0000u) << "the box's (5, 5)";
  EXPECT_EQ(Alpha(65, 75), 0u);
}

}  // namespace
}  // namespace kx::test
