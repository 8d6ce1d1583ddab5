#include <gtest/gtest.h>

#include "kx_canvas_cairo.h"
#include "preview_composer.h"

namespace {

using vellumark::TIconSize;
using S = TIconSize;

// A 512 x 512 picture of four opaque quarters: red, green / blue, white.
void MakeQuarters(kx::TkxBitmap& B) {
  B.SetSize(512, 512);
  for (int y = 0; y < 512; ++y) {
    kx::TkxColor* row = B.Scanline(y);
    for (int x = 0; x < 512; ++x)
      row[x] = y < 256 ? (x < 256 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 256 ? 0xFF0000FFu : 0xFFFFFFFFu);
  }
}

class PreviewComposer : public testing::Test {
protected:
  void SetUp() override {
    kx::InitializeCanvasCairo();
    MakeQuarters(picture);
    for (auto& r : selections) r = kx::RectOf(0, 0, 256, 256);  // the red quarter
    checks.fill(true);
    for (std::size_t i = 1; i < previews.size(); ++i) previews[i] = &bitmaps[i];
    // A rotate-and-move style that moves the crop right by half the icon: the left half is empty.
    style.Geometry.Kind = 2;
    style.Geometry.OffsetX = 0.5f;
  }
  kx::TkxColor Centre(S size) {
    kx::TkxBitmap& b = bitmaps[static_cast<std::size_t>(size)];
    return b.Scanline(b.Height() / 2)[b.Width() / 2];
  }
  kx::TkxColor At(S size, int x, int y) { return bitmaps[static_cast<std::size_t>(size)].Scanline(y)[x]; }

  kx::TkxBitmap picture;
  vellumark::TSizeSelections selections;
  vellumark::TSizeChecks checks;
  std::array<kx::TkxBitmap, vellumark::IconSizeCount> bitmaps;
  vellumark::TPreviewBitmaps previews{};
  vellumark::TPreviewStyle style;
  vellumark::TPreviewComposer composer;
};

TEST_F(PreviewComposer, EverySizeFromItsOwnSelection) {
  selections[static_cast<std::size_t>(S::Size32)] = kx::RectOf(256, 0, 512, 256);    // green
  selections[static_cast<std::size_t>(S::Size64)] = kx::RectOf(0, 256, 256, 512);    // blue
  selections[static_cast<std::size_t>(S::Size256)] = kx::RectOf(256, 256, 512, 512); // white
  style.Geometry.Kind = 0;
  composer.Compose(picture, selections, checks, &style, vellumark::PreviewsToRedraw(S::Size16, true), previews);
  struct Case {
    S size;
    int pixels;
    kx::TkxColor centre;
  } cases[] = {{S::Size16, 16, 0xFFFF0000u}, {S::Size32, 32, 0xFF00FF00u}, {S::Size48, 48, 0xFFFF0000u},
               {S::Size64, 64, 0xFF0000FFu}, {S::Size128, 128, 0xFFFF0000u}, {S::Size256, 256, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    EXPECT_EQ(bitmaps[static_cast<std::size_t>(c.size)].Width(), c.pixels);
    EXPECT_EQ(Centre(c.size), c.centre) << c.pixels;
  }
}

TEST_F(PreviewComposer, UncheckedSizeShowsThePlainCrop) {
  checks[static_cast<std::size_t>(S::Size64)] = false;
  composer.Compose(picture, selections, checks, &style, vellumark::PreviewsToRedraw(S::AllSizes, false), previews);
  // Styled: the crop moved right, so the left quarter is transparent; plain: red everywhere.
  EXPECT_EQ(At(S::Size128, 10, 64), 0u);
  EXPECT_EQ(At(S::Size128, 100, 64), 0xFFFF0000u);
  EXPECT_EQ(At(S::Size64, 5, 32), 0xFFFF0000u);
  EXPECT_EQ(At(S::Size256, 10, 128), 0u);
}

TEST_F(PreviewComposer, OnlyTheSizesAskedForAreRedrawn) {
  composer.Compose(picture, selections, checks, &style, {S::Size32}, previews);
  EXPECT_EQ(bitmaps[static_cast<std::size_t>(S::Size32)].Width(), 32);
  for (S other : {S::Size16, S::Size48, S::Size64, S::Size128, S::Size256})
    EXPECT_EQ(bitmaps[static_cast<std::size_t>(other)].Width(), 1);
}

// Without a style (no usable style file) every size shows its plain crop, never a blank icon.
TEST_F(PreviewComposer, NoStyleShowsThePlainCrops) {
  selections[static_cast<std::size_t>(S::Size32)] = kx::RectOf(256, 0, 512, 256);  // green
  composer.Compose(picture, selections, checks, nullptr, vellumark::PreviewsToRedraw(S::AllSizes, true), previews);
  for (std::size_t i = 1; i < bitmaps.size(); ++i) {
    const S size = static_cast<S>(i);
    EXPECT_EQ(bitmaps[i].Width(), vellumark::NamesOf(size).Pixels);
    EXPECT_EQ(At(size, 1, bitmaps[i].Height() / 2), size == S::Size32 ? 0xFF00FF00u : 0xFFFF0000u) << i;
  }
}

TEST_F(PreviewComposer, PictureChangeIsSeenAfterARecomposition) {
  composer.Compose(picture, selections, checks, &style, {S::Size256}, previews);
  picture.FlipHorizontal();  // the red quarter moves to the right: the selection now marks green
  composer.Compose(picture, selections, checks, &style, {S::Size256}, previews);
  EXPECT_EQ(At(S::Size256, 200, 128), 0xFF00FF00u);
}

}  // namespace
