/*
 * Checks the conversion from premultiplied to straight colour on chosen words, on a full sweep of
 * partial alphas, and through pixel views that declare which of the two forms their words have.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kx_icon_pixels.h"
#include "kx_icon_pictures.h"

namespace {

TEST(UnpremultiplyPixel, RoundsToNearestAndClamps) {
  const struct {
    std::uint32_t premultiplied, straight;
  } cases[] = {
      {0x00000000, 0x00000000}, {0x00FFFFFF, 0x00000000},  // no alpha: no colour
      {0xFF123456, 0xFF123456},                            // opaque words stay
      {0x80404040, 0x80808080},                            // 64 * 255 / 128 = 127.5 rounds up
      {0x80000180, 0x800002FF},                            // 1 -> 2 (1.99), 128 -> 255
      {0x01010000, 0x01FF0000},                            // the least alpha
      {0x10FF2000, 0x10FFFF00},                            // colour above alpha clamps to 255
  };
  for (const auto& c : cases)
    EXPECT_EQ(kx::UnpremultiplyPixel(c.premultiplied), c.straight) << std::hex << c.premultiplied;
}

TEST(UnpremultiplyPixel, PremultiplyingAgainGivesTheSameWord) {
  // Alpha 0 is left out because it loses the colour, and 255 because such words pass unchanged.
  // For a = 128 and p = 64 the straight value is 128, and 128 x 128 / 255 = 64.25 must return to
  // 64.
  for (std::uint32_t a = 1; a < 255; ++a)
    for (std::uint32_t p = 0; p <= a; ++p) {
      const std::uint32_t word = (a << 24) | (p << 16) | (p << 8) | p;
      ASSERT_EQ(kx::test::PremultiplyPixel(kx::UnpremultiplyPixel(word)), word) << a << " " << p;
    }
}

TEST(IconPixels, StraightViewsPassThrough) {
  // The same words are read in both forms. The second has colour but no alpha: a straight view
  // keeps it, a premultiplied one gives 0.
  const std::uint32_t words[2] = {0x80FF0000, 0x00123456};
  const kx::TkxIconPixels view{words, 2, 1, kx::TkxAlphaForm::Straight};
  EXPECT_EQ(view.StraightWord(0, 0), 0x80FF0000u);
  EXPECT_EQ(view.StraightWord(1, 0), 0x00123456u);
  const kx::TkxIconPixels premultiplied{words, 2, 1, kx::TkxAlphaForm::Premultiplied};
  EXPECT_EQ(premultiplied.StraightWord(0, 0), 0x80FF0000u);  // clamped
  EXPECT_EQ(premultiplied.StraightWord(1, 0), 0u);
}

}  // namespace
