/*
 * Checks texture shifting and masking on small premultiplied images with exact expected values.
 * The tables cover the arithmetic, and two further tests cover which pixels are touched when the
 * second image is smaller than the first. Both operations change Dest in place, so a fresh image
 * is made for each case. Colours are worked out on straight values and premultiplied again, so the
 * expected numbers include rounding effects.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "kx_style_pixels.h"
#include "kx_test_pixels.h"

namespace kx {
namespace {

using test::PixelImage;

struct PixelCase {
  std::string name;
  std::uint32_t pixel;    // premultiplied Dest pixel
  std::uint32_t texture;  // or mask pixel
  std::uint32_t expected;
};

// Each case's pixel is composed alone: one 1 x 1 Dest against one 1 x 1 texture.
std::uint32_t Textured(std::uint32_t Pixel, std::uint32_t Texture, TkxTextureShift Shift) {
  PixelImage dest(1, 1, Pixel), texture(1, 1, Texture);
  ApplyTexture(dest.Buffer(), texture.Buffer(), Shift);
  return dest.Get(0, 0);
}

TEST(StylePixels, TextureFromGreenShiftsTheStraightLightness) {
  // The shift is (green - 128) / 128, added to the lightness and held within 0 to 1. Green 0x90 is
  // 144, giving 16 / 128 = 0.125; green 255 gives 0.992, enough to take pure red from 0.5 to
  // white. Alpha is kept, so white at alpha 128 is 80808080.
  const PixelCase cases[] = {
      {"grey 128 changes nothing", 0x80404040, 0xFF808080, 0x80404040},
      {"opaque grey 128 changes nothing", 0xFF123456, 0xFF808080, 0xFF123456},
      {"255 brightens to white", 0xFF800000, 0xFFFFFFFF, 0xFFFFFFFF},
      {"255 brightens a translucent pixel", 0x80400000, 0xFF00FF00, 0x80808080},
      // Straight $807F0000 at L 0.249 + 0.125 is $80BF0000, premultiplied $805F0000.
      {"a small shift of a translucent pixel", 0x80400000, 0xFF009000, 0x805F0000},
      // Opaque grey 64 (L 64/255) shifted by -64/128 goes to black.
      {"darkens", 0xFF404040, 0xFF004000, 0xFF000000},
      {"transparent stays transparent", 0x00000000, 0xFFFFFFFF, 0x00000000},
      {"only green counts", 0xFF404040, 0xFFFF80FF, 0xFF404040},
  };
  for (const PixelCase& c : cases)
    EXPECT_EQ(Textured(c.pixel, c.texture, TkxTextureShift::FromGreen), c.expected) << c.name;
}

TEST(StylePixels, TextureFromBlueMeasuresAgainstTheTopLeftBlue) {
  // 2 x 1 texture: base blue 100 at (0, 0), the shifting pixel at (1, 0).
  struct Case {
    std::string name;
    std::uint32_t base, texture, pixel, expected;
  };
  // The shift is (blue - base) / base: 125 against 100 gives 0.25 and 75 gives -0.25. Nothing can
  // be divided by a base of 0, so that has to mean no shift.
  const Case cases[] = {
      {"t = 0.25 brightens grey 64 to 128", 0xFF000064, 0xFF00007D, 0xFF404040, 0xFF808080},
      {"t = -0.25 darkens grey 192 to 128", 0xFF000064, 0xFF00004B, 0xFFC0C0C0, 0xFF808080},
      {"the base itself changes nothing", 0xFF000064, 0xFF000064, 0x80404040, 0x80404040},
      {"a base blue of 0 shifts nothing", 0xFF000000, 0xFF0000FF, 0x80404040, 0x80404040},
      {"only blue counts", 0xFF000064, 0xFFFFFF64, 0xFF404040, 0xFF404040},
  };
  for (const Case& c : cases) {
    PixelImage dest(2, 1, c.pixel), texture(2, 1);
    texture.Set(0, 0, c.base);
    texture.Set(1, 0, c.texture);
    ApplyTexture(dest.Buffer(), texture.Buffer(), TkxTextureShift::FromBlueBase);
    EXPECT_EQ(dest.Get(1, 0), c.expected) << c.name;
  }
}

TEST(StylePixels, TextureReadsThePixelAtTheSamePlaceAndLeavesTheRestAlone) {
  PixelImage dest(3, 2, 0xFF404040);
  PixelImage texture(2, 1, 0xFF808080);
  // The texture covers two of the six pixels and is neither stretched nor repeated. (0, 0) stays
  // because green 128 is neutral, the other four because they lie outside.
  texture.Set(1, 0, 0xFF00FF00);  // brightens (1, 0) only
  ApplyTexture(dest.Buffer(), texture.Buffer(), TkxTextureShift::FromGreen);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(dest.Get(x, y), x == 1 && y == 0 ? 0xFFFFFFFFu : 0xFF404040u) << x << "," << y;
}

TEST(StylePixels, MaskScalesAlphaAndColourTogether) {
  // Premultiplying cuts fractions off: 127 * 64 / 255 = 31.87 is expected as 1F, which is 31. Red
  // 255 must give the pixel back exactly, though a trip through straight 7F at alpha 128 would
  // turn 40 into 3F.
  const PixelCase cases[] = {
      {"red 0 clears the pixel", 0xFF123456, 0xFF000000, 0x00000000},
      {"red 0 clears a translucent pixel", 0x80404040, 0xFF00FFFF, 0x00000000},
      {"red 255 keeps an opaque pixel", 0xFF123456, 0xFFFF0000, 0xFF123456},
      {"red 255 keeps a translucent pixel", 0x80404040, 0xFFFF0000, 0x80404040},
      // Alpha 128; straight C0 80 40 at alpha 128 premultiplied is 60 40 20.
      {"red 128 halves an opaque pixel", 0xFFC08040, 0xFF800000, 0x80604020},
      // Alpha Round(128 * 128 / 255) = 64; straight 7F at alpha 64 is 1F.
      {"red 128 halves a translucent pixel", 0x80404040, 0xFF800000, 0x401F1F1F},
      // Round(255 * 1 / 255) = 1; straight 255 at alpha 1 stays 1.
      {"red 1 leaves alpha 1", 0xFFFFFFFF, 0xFF010000, 0x01010101},
      {"only red counts", 0xFFC08040, 0x0000FFFF, 0x00000000},
  };
  for (const PixelCase& c : cases) {
    PixelImage dest(1, 1, c.pixel), mask(1, 1, c.texture);
    ApplyMask(dest.Buffer(), mask.Buffer());
    EXPECT_EQ(dest.Get(0, 0), c.expected) << c.name;
  }
}

TEST(StylePixels, MaskReadsThePixelAtTheSamePlaceAndLeavesTheRestAlone) {
  PixelImage dest(2, 3, 0xFF808080);
  PixelImage mask(2, 2, 0xFFFF0000);
  // Row 2 lies below the mask and keeps its value: outside the mask means untouched, not masked
  // out.
  mask.Set(0, 1, 0xFF000000);
  ApplyMask(dest.Buffer(), mask.Buffer());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(dest.Get(x, y), x == 0 && y == 1 ? 0u : 0xFF808080u) << x << "," << y;
}

}  // namespace
}  // namespace kx
