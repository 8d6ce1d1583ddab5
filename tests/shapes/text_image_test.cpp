// Text objects (alignment, auto-size, stretch) and image objects (fit, stretch, tile, nine
// slices) in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kx_layouts.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// Columns of the scene bitmap in [X0, X1) with ink in rows [Y0, Y1).
std::pair<int, int> InkColumns(TkxTestScene& S, int X0, int X1, int Y0, int Y1) {
  int lo = X1, hi = -1;
  for (int x = X0; x < X1; ++x)
    for (int y = Y0; y < Y1; ++y)
      if (S.PixelAt(x, y) >> 24) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

// The whole scene painted afresh, its pixels row by row.
std::vector<TkxColor> PaintedPixels(TkxTestScene& S, int Width, int Height) {
  S.PaintAll();
  std::vector<TkxColor> out;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) out.push_back(S.PixelAt(x, y));
  return out;
}

// The largest difference of one channel between two paintings Width pixels wide, over the
// pixels with X0 <= x < X1 and Y0 <= y < Y1.
int WorstChannelGap(const std::vector<TkxColor>& A, const std::vector<TkxColor>& B, int Width, int X0, int Y0, int X1,
                    int Y1) {
  int most = 0;
  for (int y = Y0; y < Y1; ++y)
    for (int x = X0; x < X1; ++x)
      for (int shift : {0, 8, 16, 24}) {
        const std::size_t i = std::size_t(y) * std::size_t(Width) + std::size_t(x);
        most = std::max(most, std::abs(int(A[i] >> shift & 0xFF) - int(B[i] >> shift & 0xFF)));
      }
  return most;
}

TEST_F(ShapesTest, TextIsAlignedNearCentreAndFar) {
  auto* t = Place<TkxText>(0, 0, 200, 40);
  t->SetText(u"Wx");
  t->SetWordWrap(false);
  struct {
    TkxTextAlign align;
    int minLo, maxHi;
  } const cases[] = {
      {TkxTextAlign::kxTextAlignNear, 0, 40},
      {TkxTextAlign::kxTextAlignCenter, 70, 130},
      {TkxTextAlign::kxTextAlignFar, 160, 200},
  };
  for (auto& k : cases) {
    t->SetHorzTextAlign(k.align);
    scene->PaintAll();
    auto [lo, hi] = InkColumns(*scene, 0, 200, 0, 40);
    ASSERT_LE(lo, hi) << "no ink";
    EXPECT_GE(lo, k.minLo) << int(k.align);
    EXPECT_LE(hi, k.maxHi) << int(k.align);
  }
}

// Text at a size and scale no font can be made at, and objects the inspector moves to offsets
// far beyond any surface, paint nothing and leave nothing behind (no font pango failed to
// make); put back, they paint again.
TEST_F(ShapesTest, TextBeyondAnyFontAndObjectsAtHugeOffsetsPaintNothing) {
  auto* root = Place<TkxLayout>(0, 0, 200, 200);
  auto* text = Make<TkxText>(root);
  text->SetBounds(0, 0, 100, 30);
  text->SetText(u"Wx");
  auto* rect = Make<TkxRectangle>(root);
  rect->SetBounds(0, 50, 100, 30);
  auto textInk = [&] { return InkColumns(*scene, 0, 200, 0, 30).first <= 100; };
  scene->PaintAll();
  ASSERT_TRUE(textInk());
  struct {
    float size, scale;
  } const unmakeable[] = {{11, 100}, {110, 30}, {11, 1e38f}, {1e6f, 1}};
  for (const auto& c : unmakeable) {
    text->Font()->SetSize(c.size);
    text->Scale()->SetY(c.scale);
    scene->PaintAll();
    text->SetAutoSize(true);
    text->SetAutoSize(false);
  }
  text->Font()->SetSize(11);
  text->Scale()->SetY(1);
  text->SetBounds(0, 0, 100, 30);
  scene->PaintAll();
  EXPECT_TRUE(textInk()) << "at its size again";

  for (const float offset : {1e38f, -1e38f, 3.4e38f}) {
    for (TkxVisualObject* o : {static_cast<TkxVisualObject*>(text), static_cast<TkxVisualObject*>(rect)})
      o->Position()->SetY(offset);
    scene->PaintAll();
    auto [lo, hi] = InkColumns(*scene, 0, 200, 0, 200);
    EXPECT_GT(lo, hi) << offset << ": ink at column " << lo;
    scene->ClearHistory();
    text->Position()->SetY(0);
    rect->Position()->SetY(50);
    EXPECT_FALSE(scene->QueuedHistory.empty()) << offset;
    scene->PaintAll();
    EXPECT_TRUE(textInk()) << offset;
    EXPECT_LE(InkColumns(*scene, 0, 200, 50, 80).first, 100) << offset << ": the rectangle";
  }
}

TEST_F(ShapesTest, AutoSizeGrowsTheTextToItsMeasurePlusFour) {
  auto* t = Place<TkxText>(0, 0, 10, 10);
  t->SetWordWrap(false);
  t->SetText(u"Measured text");
  TkxCanvas* c = scene->GetCanvas();
  c->Font().Assign(*t->Font());
  TkxRect m = RectOf(0, 0, 1000, 1000);
  c->MeasureText(m, m, t->Text(), false, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignNear);
  t->SetAutoSize(true);
  EXPECT_FLOAT_EQ(t->Width(), WidthOf(m) + 4);
  EXPECT_FLOAT_EQ(t->Height(), HeightOf(m) + 4);
  // Word wrap keeps the width and sizes the height.
  t->SetWordWrap(true);
  t->SetWidth(300);
  t->SetText(u"Other");
  EXPECT_FLOAT_EQ(t->Width(), 300);
  // The same text again neither resizes nor repaints.
  t->SetHeight(77);
  scene->ClearHistory();
  t->SetText(u"Other");
  EXPECT_FLOAT_EQ(t->Height(), 77);
  EXPECT_TRUE(scene->QueuedHistory.empty());
}

// A new font, given whole or changed in place, measures the text again and repaints it.
TEST_F(ShapesTest, AFontChangeMeasuresAndRepaintsTheText) {
  const struct {
    const char* name;
    void (*change)(TkxText&);
  } cases[] = {
      {"SetFont", [](TkxText& T) {
         TkxFont f;
         f.Assign(T.Font());
         f.SetSize(T.Font()->Size() * 2);
         T.SetFont(&f);
       }},
      {"the font changed in place", [](TkxText& T) { T.Font()->SetSize(T.Font()->Size() * 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* t = Place<TkxText>(0, 0, 10, 10);
    t->SetWordWrap(false);
    t->SetText(u"Measured text");
    t->SetAutoSize(true);
    const float width = t->Width(), height = t->Height();
    scene->ClearHistory();
    c.change(*t);
    EXPECT_GT(t->Width(), width * 1.5f);
    EXPECT_GT(t->Height(), height * 1.3f);
    EXPECT_FALSE(scene->QueuedHistory.empty()) << "repainted";
    t->Free();
  }
}

TEST_F(ShapesTest, AutoSizeLeavesTheSizeWithoutTextOrWithoutACanvas) {
  auto* t = Place<TkxText>(0, 0, 33, 22);
  t->SetText(u"");
  t->SetAutoSize(true);
  EXPECT_FLOAT_EQ(t->Width(), 33);
  auto* loose = Make<TkxText>();  // in no scene: no canvas
  loose->SetAutoSize(true);
  EXPECT_FLOAT_EQ(loose->Width(), 50);
}

TEST_F(ShapesTest, StretchTurnsAutoSizeOffAndFillsTheBounds) {
  auto* t = Place<TkxText>(0, 0, 200, 100);
  t->SetText(u"ii");
  t->SetAutoSize(true);
  t->SetStretch(true);
  EXPECT_FALSE(t->AutoSize());
  t->SetAutoSize(true);
  EXPECT_TRUE(t->Stretch());
  t->SetAutoSize(false);
  t->SetBounds(0, 0, 200, 100);
  scene->PaintAll();
  auto [lo, hi] = InkColumns(*scene, 0, 200, 0, 100);
  EXPECT_GT(hi - lo, 40);  // two narrow letters spread far wider than their natural size
}

TEST_F(ShapesTest, ImageWrapModesPlaceTheBitmap) {
  auto* img = Place<TkxImage>(0, 0, 64, 64);
  struct {
    TkxImageWrap mode;
    int bw, bh;
    int x, y;
    bool inked;
  } const cases[] = {
      {TkxImageWrap::kxImageFit, 16, 16, 32, 32, true},    // kept 16 x 16 in the centre
      {TkxImageWrap::kxImageFit, 16, 16, 20, 32, false},
      {TkxImageWrap::kxImageFit, 256, 128, 32, 10, false},  // 64 x 32 at (0, 16)
      {TkxImageWrap::kxImageFit, 256, 128, 32, 20, true},
      {TkxImageWrap::kxImageFit, 256, 128, 32, 50, false},
      {TkxImageWrap::kxImageStretch, 16, 16, 2, 62, true},
      {TkxImageWrap::kxImageOriginal, 16, 16, 10, 10, true},
      {TkxImageWrap::kxImageOriginal, 16, 16, 20, 10, false},
      {TkxImageWrap::kxImageTile, 16, 16, 60, 60, true},
  };
  for (auto& k : cases) {
    img->SetWrapMode(k.mode);
    img->SetBitmap(SolidBitmap(k.bw, k.bh, 0xFFFF0000).get());
    scene->PaintAll();
    EXPECT_EQ(Alpha(k.x, k.y) > 128, k.inked) << int(k.mode) << " " << k.bw << " at " << k.x << "," << k.y;
  }
}

// A picture drawn from its reduced copy shows the same region at every zoom-out step of the
// picture view as drawn whole: the marker and the picture's edges land on the same pixels, also
// after the picture changes.
TEST_F(ShapesTest, ReducedDrawingShowsTheSameRegionAtEveryZoomStep) {
  scene->SetSize(600, 400);
  auto picture = SolidBitmap(600, 400, 0xFF0000FF);
  for (int y = 100; y < 160; ++y)
    for (int x = 360; x < 420; ++x) picture->Bits()[y * 600 + x] = 0xFFFF0000;
  auto* img = Place<TkxImage>(0, 0, 600, 400);
  img->SetWrapMode(TkxImageWrap::kxImageStretch);
  img->SetBitmap(picture.get());
  struct TBox {
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
  };
  // The bounding boxes of the marker (red) and of everything painted.
  auto boxes = [&] {
    scene->PaintAll();
    TBox marker, all;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) {
        const TkxColor c = scene->PixelAt(x, y);
        auto grow = [&](TBox& B) {
          B.l = std::min(B.l, x), B.t = std::min(B.t, y), B.r = std::max(B.r, x), B.b = std::max(B.b, y);
        };
        if (AlphaOf(c) > 128) grow(all);
        if (((c >> 16) & 0xFF) > 128 && (c & 0xFF) < 128) grow(marker);
      }
    return std::pair{marker, all};
  };
  auto expectNear = [](const TBox& A, const TBox& B, const std::string& What) {
    EXPECT_NEAR(A.l, B.l, 1) << What;
    EXPECT_NEAR(A.t, B.t, 1) << What;
    EXPECT_NEAR(A.r, B.r, 1) << What;
    EXPECT_NEAR(A.b, B.b, 1) << What;
  };
  int reducedSteps = 0;
  for (float scale = 1; scale >= 0.05f; scale *= 0.9f) {
    img->SetBounds(0, 0, 600 * scale, 400 * scale);
    img->SetDrawReduced(true);
    const auto reduced = boxes();
    img->Bitmap()->FlipHorizontal();  // the copy made for the last paint must not be drawn again
    const auto reducedFlipped = boxes();
    img->SetDrawReduced(false);
    const auto wholeFlipped = boxes();
    img->Bitmap()->FlipHorizontal();
    const auto whole = boxes();
    const std::string what = "scale " + std::to_string(scale);
    expectNear(reduced.first, whole.first, "marker at " + what);
    expectNear(reduced.second, whole.second, "picture at " + what);
    expectNear(reducedFlipped.first, wholeFlipped.first, "flipped marker at " + what);
    reducedSteps += BlockFactor(RectOf(0, 0, 600, 400), RectOf(0, 0, 600 * scale, 400 * scale)) >= 2;
  }
  EXPECT_GT(reducedSteps, 10);
}

// Drawn from its shown-size copy, a picture looks as drawn whole from its pixels at every
// zoom-out step, also placed between whole pixels (the copy then lands on the nearest ones, so
// the gradient stays gentle enough that half a pixel moves a channel by less than one step); at
// its own size and above it is drawn whole.
TEST_F(ShapesTest, ReducedDrawingLooksLikeTheWholePicture) {
  scene->SetSize(600, 400);
  auto picture = SolidBitmap(900, 600, 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 900; ++x)
      picture->Bits()[y * 900 + x] = 0xFF000000u | std::uint32_t(x * 255 / 899) << 16 | std::uint32_t(y * 255 / 599) << 8 |
                                     std::uint32_t((x + y) * 255 / 1498);
  auto* img = Place<TkxImage>(0, 0, 900, 600);
  img->SetWrapMode(TkxImageWrap::kxImageStretch);
  img->SetBitmap(picture.get());
  auto paint = [&] { return PaintedPixels(*scene, 600, 400); };
  for (float scale : {1.2f, 1.0f, 0.61f, 0.5f, 0.33f, 0.19f, 0.12f}) {
    for (float origin : {0.0f, 10.5f}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " at " + std::to_string(origin));
      img->SetBounds(origin, origin, 900 * scale, 600 * scale);
      img->SetDrawReduced(true);
      const auto reduced = paint();
      img->SetDrawReduced(false);
      const auto whole = paint();
      // Inside, away from the edges, where the filters fade the picture out differently.
      const int right = int(std::min(600.0f, origin + 900 * scale - 3)), bottom = int(std::min(400.0f, origin + 600 * scale - 3));
      EXPECT_LE(WorstChannelGap(reduced, whole, 600, int(origin) + 3, int(origin) + 3, right, bottom), 3);
    }
  }
}

// A picture whose shown-size copy would be larger than any window is copied only where it is
// visible: scrolled by the view's position, it still looks as drawn whole, and a paint after the
// picture changed shows the change.
TEST_F(ShapesTest, ReducedDrawingOfAViewLargerThanTheWindow) {
  scene->SetSize(600, 400);
  auto picture = SolidBitmap(3000, 2000, 0);
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 3000; ++x)
      picture->Bits()[y * 3000 + x] = 0xFF000000u | std::uint32_t(x * 255 / 2999) << 16 | std::uint32_t(y * 255 / 1999) << 8;
  auto* img = Place<TkxImage>(0, 0, 2250, 1500);  // 75 %
  img->SetWrapMode(TkxImageWrap::kxImageStretch);
  img->SetBitmap(picture.get());
  auto paint = [&] { return PaintedPixels(*scene, 600, 400); };
  auto worst = [](const std::vector<TkxColor>& A, const std::vector<TkxColor>& B) {
    return WorstChannelGap(A, B, 600, 0, 0, 600, 400);
  };
  for (const TkxPoint at : {TkxPoint{0, 0}, TkxPoint{-700.5f, -450}, TkxPoint{-1650, -1100}}) {
    SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
    img->SetBounds(at.X, at.Y, 2250, 1500);
    img->SetDrawReduced(true);
    const auto reduced = paint();
    img->SetDrawReduced(false);
    const auto whole = paint();
    EXPECT_LE(worst(reduced, whole), 3);
    EXPECT_EQ(reduced[200 * 600 + 300] >> 24, 0xFFu);  // the view covers the window
  }
  img->SetDrawReduced(true);
  paint();
  img->Bitmap()->FlipHorizontal();
  const auto flipped = paint();
  img->SetDrawReduced(false);
  EXPECT_LE(worst(flipped, paint()), 3) << "the copy made before the flip was drawn";
}

TEST_F(ShapesTest, TiledImageRepeatsFromTheLeftEdge) {
  auto* img = Place<TkxImage>(0, 0, 100, 10);
  auto bmp = SolidBitmap(30, 10, 0xFFFF0000);
  for (int y = 0; y < 10; ++y) bmp->Bits()[y * 30] = 0xFF0000FF;  // the first column blue
  img->SetBitmap(bmp.get());
  img->SetWrapMode(TkxImageWrap::kxImageTile);
  scene->PaintAll();
  for (int x : {0, 30, 60, 90}) EXPECT_EQ(scene->PixelAt(x, 5), 0xFF0000FFu) << x;
  for (int x : {15, 45, 75, 99}) EXPECT_EQ(scene->PixelAt(x, 5), 0xFFFF0000u) << x;
  EXPECT_EQ(Alpha(100, 5), 0u);  // clipped at the image's edge
}

TEST_F(ShapesTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre) {
  constexpr TkxColor kCorner = 0xFF0000FF, kEdge = 0xFF00FF00, kCentre = 0xFFFF0000;
  auto bmp = SolidBitmap(30, 30, kEdge);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
      bmp->Bits()[y * 30 + x] = ex && ey ? kCorner : (!ex && !ey ? kCentre : kEdge);
    }
  auto* img = Place<TkxImage>(0, 0, 100, 40);
  img->SetBitmap(bmp.get());
  img->BitmapMargins()->SetRect(RectOf(10, 10, 10, 10));
  scene->PaintAll();
  struct {
    int x, y;
    TkxColor c;
  } const cases[] = {
      {5, 5, kCorner}, {95, 5, kCorner}, {5, 35, kCorner}, {95, 35, kCorner},
      {50, 5, kEdge}, {5, 20, kEdge}, {95, 20, kEdge}, {50, 35, kEdge},
      {12, 12, kCentre}, {50, 20, kCentre}, {87, 27, kCentre},
  };
  for (auto& k : cases) EXPECT_EQ(scene->PixelAt(k.x, k.y), k.c) << k.x << "," << k.y;
}

TEST_F(ShapesTest, ATinyBitmapTiledOverAHugeImageStillPaints) {
  auto* img = Place<TkxImage>(0, 0, 1e7f, 1e7f);
  img->SetWrapMode(TkxImageWrap::kxImageTile);
  scene->PaintAll();
  EXPECT_EQ(Alpha(0, 0), 0u);  // the 1 x 1 transparent default bitmap
}

TEST_F(ShapesTest, ImageBitmapSetterCopiesAndRepaints) {
  auto* img = Place<TkxImage>(0, 0, 20, 20);
  auto bmp = SolidBitmap(4, 4, 0xFFFF0000);
  scene->ClearHistory();
  img->SetBitmap(bmp.get());
  EXPECT_FALSE(scene->QueuedHistory.empty());
  EXPECT_NE(img->Bitmap(), bmp.get());
  EXPECT_EQ(img->Bitmap()->Width(), 4);
}

}  // namespace
}  // namespace kx::test
