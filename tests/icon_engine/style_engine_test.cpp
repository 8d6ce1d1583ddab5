/*
 * Exercises cropping, composing and decoding on small synthetic pictures whose result can be
 * worked out pixel by pixel. Most tests build a crop, or make one directly, pass it to
 * ComposeStyledIcon with a geometry and optional decorations, and compare the result with the
 * source pixels. Destinations start at another size or hold an earlier result, so the tests also
 * show that the calls resize and replace what was there.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kx_canvas_cairo.h"
#include "kx_style_engine.h"
#include "kx_test_pixels.h"

namespace kx {
namespace {

class StyleEngine : public ::testing::Test {
protected:
  void SetUp() override { InitializeCanvasCairo(); }
};

// An opaque picture whose every pixel differs from its neighbours.
std::unique_ptr<TkxBitmap> OpaquePattern(int W, int H) {
  auto b = std::make_unique<TkxBitmap>(W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      b->Bits()[y * W + x] = 0xFF000000u | std::uint32_t((x * 7) & 0xFF) << 16 | std::uint32_t((y * 5) & 0xFF) << 8 |
                             std::uint32_t((x * y) & 0xFF);
  b->NeedsUpdate = true;
  return b;
}

std::unique_ptr<TkxBitmap> Uniform(int W, int H, TkxColor C) {
  auto b = std::make_unique<TkxBitmap>(W, H, 1);
  b->Clear(C);
  return b;
}

// The points are the corners of the unit square, clockwise from the top left. Offsets and angle
// keep their defaults, so each test changes just what it is about.
TkxStyleGeometry Kind(std::uint8_t K) {
  TkxStyleGeometry g;
  g.Kind = K;
  g.Points = {TkxPoint{0, 0}, TkxPoint{1, 0}, TkxPoint{1, 1}, TkxPoint{0, 1}};
  return g;
}

TEST_F(StyleEngine, PlainCropOfAnOpaquePictureIsTheSelection) {
  auto picture = OpaquePattern(100, 80);
  TkxBitmap crop(1, 1, 1), dest(1, 1, 1);
  // A 48-pixel square at (30, 20) in a view showing the picture at its own size.
  BuildStyleCrop(crop, *picture, RectOf(30, 20, 78, 68), 100, 48);
  // Kind 0 with no decorations must add nothing, so exact equality with the source is expected.
  // The selection is 48 view pixels wide, the view width equals the picture's 100, and the icon is
  // 48, so no scaling takes place.
  ComposeStyledIcon(dest, crop, Kind(0), {}, 48, TkxTextureShift::FromGreen);
  ASSERT_EQ(dest.Width(), 48);
  ASSERT_EQ(dest.Height(), 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(dest.Pixel(x, y), picture->Pixel(30 + x, 20 + y)) << x << "," << y;
}

TEST_F(StyleEngine, SmallPictureIsCentredAndUnscaled) {
  // A 16-pixel picture under the 256-pixel selection centred on it.
  auto picture = OpaquePattern(16, 16);
  TkxBitmap crop(1, 1, 1);
  // From -120 to 136 is 256 pixels around 8, the middle of the picture. The selection reaches past
  // every edge; picture pixel 0 lands on crop pixel 120, and all outside stays transparent.
  BuildStyleCrop(crop, *picture, RectOf(-120, -120, 136, 136), 16, 256);
  ASSERT_EQ(crop.Width(), 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool inside = x >= 120 && x < 136 && y >= 120 && y < 136;
      ASSERT_EQ(crop.Pixel(x, y), inside ? picture->Pixel(x - 120, y - 120) : 0u) << x << "," << y;
    }
}

TEST_F(StyleEngine, NoRegionGivesATransparentCrop) {
  auto picture = OpaquePattern(16, 16);
  TkxBitmap crop(4, 4, 1);
  // Filled with white at another size, so that old content left in the crop would show.
  crop.Clear(0xFFFFFFFF);
  // The region has a height of 15 but no width, and that alone must count as empty.
  BuildStyleCrop(crop, *picture, RectOf(5, 5, 5, 20), 16, 48);
  ASSERT_EQ(crop.Width(), 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(crop.Pixel(x, y), 0u);
}

TEST_F(StyleEngine, TextureAndMaskFollowThePicturesPixels) {
  auto crop = Uniform(48, 48, 0xFF404040);
  // Grey 0x80 is the neutral texture value: under it the crop's 0x40 comes through unchanged.
  auto texture = Uniform(48, 48, 0xFF808080);
  texture->Bits()[4 * 48 + 3] = 0xFF00FF00;  // (3, 4) brightens to white
  // The kept pixels and the cut column both have alpha 255 and differ only in red, so the mask
  // acts through its colour and not its alpha.
  auto mask = Uniform(48, 48, 0xFFFF0000);
  for (int y = 0; y < 48; ++y) mask->Bits()[y * 48 + 40] = 0xFF000000;  // column 40 cut away
  TkxBitmap dest(1, 1, 1);
  ComposeStyledIcon(dest, *crop, Kind(0), {texture.get(), mask.get(), nullptr, nullptr}, 48,
                    TkxTextureShift::FromGreen);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const TkxColor want = x == 40 ? 0u : (x == 3 && y == 4) ? 0xFFFFFFFFu : 0xFF404040u;
      ASSERT_EQ(dest.Pixel(x, y), want) << x << "," << y;
    }
}

TEST_F(StyleEngine, RotateAndMove) {
  auto crop = OpaquePattern(48, 48);
  TkxBitmap dest(1, 1, 1);
  TkxStyleGeometry half = Kind(2);
  // Offsets are fractions of the icon size: 0.5 x 48 moves the crop 24 pixels right. Columns 0 to
  // 23 become transparent, and the crop's right half falls outside.
  half.OffsetX = 0.5f;
  ComposeStyledIcon(dest, *crop, half, {}, 48, TkxTextureShift::FromGreen);
  ASSERT_EQ(dest.Width(), 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(dest.Pixel(x, y), x < 24 ? 0u : crop->Pixel(x - 24, y)) << x << "," << y;

  // A quarter turn about the top-left corner, moved back by the icon's width: the crop's
  // (x, y) lands on (47 - y, x).
  TkxStyleGeometry turn = Kind(2);
  turn.Angle = 90;
  turn.OffsetX = 1;
  ComposeStyledIcon(dest, *crop, turn, {}, 48, TkxTextureShift::FromGreen);
  // The outermost ring is skipped and a difference of one level allowed, since a turned drawing
  // may be filtered at its edges, unlike the plain move above.
  for (int y = 1; y < 47; ++y)
    for (int x = 1; x < 47; ++x)
      ASSERT_TRUE(test::NearColor(dest.Pixel(47 - y, x), crop->Pixel(x, y), 1)) << x << "," << y;
}

TEST_F(StyleEngine, PerspectiveWithTheUnitQuadIsThePlainPlacement) {
  auto crop = OpaquePattern(256, 256);
  TkxBitmap plain(1, 1, 1), quad(1, 1, 1);
  ComposeStyledIcon(plain, *crop, Kind(0), {}, 256, TkxTextureShift::FromBlueBase);
  ComposeStyledIcon(quad, *crop, Kind(1), {}, 256, TkxTextureShift::FromBlueBase);
  ASSERT_EQ(quad.Width(), 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_TRUE(test::NearColor(quad.Pixel(x, y), plain.Pixel(x, y), 1)) << x << "," << y;

  TkxStyleGeometry collapsed = Kind(1);
  // All four corners fall on one point, so the quad has no area. The destination still holds the
  // previous picture, so zeros everywhere show that it was cleared and not just left alone.
  collapsed.Points = {TkxPoint{0.5f, 0.5f}, TkxPoint{0.5f, 0.5f}, TkxPoint{0.5f, 0.5f}, TkxPoint{0.5f, 0.5f}};
  ComposeStyledIcon(quad, *crop, collapsed, {}, 256, TkxTextureShift::FromBlueBase);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(quad.Pixel(x, y), 0u);
}

TEST_F(StyleEngine, BackgroundAndFrontAreScaledToTheIcon) {
  // The crop's left half is transparent, so the background shows there.
  auto crop = Uniform(256, 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 128; x < 256; ++x) crop->Bits()[y * 256 + x] = 0xFF00FF00;
  // Larger than the icon on purpose, while the front is smaller, so one call covers both shrinking
  // and enlarging.
  auto background = Uniform(300, 300, 0xFF0000FF);
  // A front half as large as the icon, opaque red in its top-left quarter only.
  auto front = Uniform(128, 128, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) front->Bits()[y * 128 + x] = 0xFFFF0000;

  TkxBitmap dest(1, 1, 1);
  ComposeStyledIcon(dest, *crop, Kind(0), {nullptr, nullptr, background.get(), front.get()}, 256,
                    TkxTextureShift::FromBlueBase);
  ASSERT_EQ(dest.Width(), 256);
  ASSERT_EQ(dest.Height(), 256);
  struct Probe {
    int x, y;
    TkxColor color;
  };
  // The front doubles in size, so its 32-pixel red square covers 64: (60, 60) is red and (70, 70)
  // is not. The other probes show the background through the crop's clear left half and the crop
  // itself on the right. None lies next to a colour edge, where scaling may blend.
  for (const Probe& p : {Probe{10, 100, 0xFF0000FF}, Probe{120, 250, 0xFF0000FF}, Probe{140, 100, 0xFF00FF00},
                         Probe{250, 5, 0xFF00FF00}, Probe{5, 5, 0xFFFF0000}, Probe{60, 60, 0xFFFF0000},
                         Probe{70, 70, 0xFF0000FF}})
    EXPECT_EQ(dest.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(StyleEngine, PicturesThatDoNotDecodeAreAbsent) {
  EXPECT_EQ(DecodeStylePicture(TkxStylePicture{}), nullptr);
  // Begins like a PNG but breaks off into text, so a check of the first few bytes alone would
  // accept it.
  const std::string junk = "\x89PNG but not really";
  EXPECT_EQ(DecodeStylePicture(TkxStylePicture(junk.begin(), junk.end())), nullptr);

  auto picture = Uniform(64, 32, 0xFF336699);
  TMemoryStream png;
  ASSERT_TRUE(picture->SaveToStream(png, "png"));
  const TkxStylePicture bytes(png.Memory(), png.Memory() + png.GetSize());
  auto decoded = DecodeStylePicture(bytes);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->Width(), 64);
  EXPECT_EQ(decoded->Height(), 32);
  EXPECT_EQ(decoded->Pixel(10, 10), 0xFF336699u);

  // A 64 x 32 picture becomes a 48 x 48 one: the result is square whatever the source's shape. One
  // uniform colour lets the middle pixel be compared exactly despite the scaling.
  auto reduced = ReduceStylePicture(*decoded, 48);
  EXPECT_EQ(reduced->Width(), 48);
  EXPECT_EQ(reduced->Height(), 48);
  EXPECT_EQ(reduced->Pixel(24, 24), 0xFF336699u);
}

}  // namespace
}  // namespace kx
