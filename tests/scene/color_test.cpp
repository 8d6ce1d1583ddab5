/*
 * Checks the colour functions of kx on packed 32-bit values that hold alpha in the top byte, then
 * red, green and blue. Most tests walk a table of inputs and expected results and compare both as
 * hex text, so that a failure shows the channels. One test sweeps premultiplied and straight
 * channel values over the partial alphas instead, and asserts bounds rather than exact results.
 * The text conversions share one check that runs under two locales, since the result must not
 * depend on the locale.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kx_locale_guard.h"
#include "kx_scene.h"

namespace {

using kx::TkxColor;

// Eight digits, the dollar sign and the terminator take 10 of the 16 bytes. The padding keeps
// leading zero channels visible, so 0x00123456 reads $00123456.
std::string Hex(TkxColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", c);
  return buf;
}

struct UnaryCase {
  TkxColor in, out;
};

TEST(Color, Premultiply) {
  // Each channel becomes channel * alpha / 255, truncated: with alpha 0x40, 0xC0 gives 192 * 64 /
  // 255 = 48.2, so 0x30. At alpha 0xFE a channel of 1 falls to 0.
  const UnaryCase cases[] = {
      {0x80FF0000, 0x80800000}, {0x40C0FF01, 0x40304000}, {0x00FFFFFF, 0x00000000},
      {0xFF123456, 0xFF123456}, {0x01FFFFFF, 0x01010101}, {0xFE010203, 0xFE000102},
      {0xFEFFFFFF, 0xFEFEFEFE},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(kx::PremultiplyColor(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(Color, Unpremultiply) {
  // A channel equal to its alpha must come out as exactly 255. Because the result is truncated, a
  // quotient a hair below 255 would show up as FE in rows such as 0x21212121.
  const UnaryCase cases[] = {
      {0x80404040, 0x807F7F7F},  // 64 / (128 / 255) = 127.5, truncated
      {0x00FFFFFF, 0x00000000}, {0xFF123456, 0xFF123456}, {0x01010101, 0x01FFFFFF},
      {0x80800000, 0x80FF0000}, {0x21212121, 0x21FFFFFF},
      // Channels above their alpha saturate at 255.
      {0x80FF0000, 0x80FF0000}, {0x10FF2010, 0x10FFFFFF}, {0x01020304, 0x01FFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(kx::UnpremultiplyColor(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(Color, UnpremultiplyAcrossEveryAlphaAndChannel) {
  auto red = [](TkxColor c) { return (c >> 16) & 0xFF; };
  // Alpha 0 and 255 are left to the tables above. Only red is swept, with the other channels at 0.
  for (unsigned a = 1; a <= 254; ++a) {
    // Starts again for each alpha, because the results rise with the channel only while alpha
    // stays the same.
    unsigned previous = 0;
    for (unsigned p = 0; p <= 255; ++p) {
      const TkxColor pm = (a << 24) | (p << 16);
      const unsigned u = red(kx::UnpremultiplyColor(pm));
      ASSERT_GE(u, previous) << "not monotonic at alpha " << a << " channel " << p;
      previous = u;
      // A channel at its alpha is full intensity; above it (no valid premultiplied value) it saturates.
      if (p >= a) {
        ASSERT_EQ(u, 255u) << "alpha " << a << " channel " << p;
      }
      // Going back never exceeds the premultiplied value.
      ASSERT_LE(red(kx::PremultiplyColor(kx::UnpremultiplyColor(pm))), p) << "alpha " << a << " channel " << p;
    }
    for (unsigned c = 0; c <= 255; ++c) {
      // A straight colour premultiplied and back loses at most 255 / alpha, never gains.
      const unsigned back = red(kx::UnpremultiplyColor(kx::PremultiplyColor((a << 24) | (c << 16))));
      ASSERT_LE(back, c) << "alpha " << a << " channel " << c;
      // The division is integral, so the 1 makes up for its dropped fraction. With alpha 2,
      // channel 254 premultiplies to 1 and comes back as 127, within 127 + 1 of 254. Adding on the
      // left avoids an unsigned subtraction that could wrap.
      ASSERT_GE(back + 255 / a + 1, c) << "alpha " << a << " channel " << c;
    }
  }
}

TEST(Color, ColorWithOpacity) {
  struct Case {
    TkxColor in;
    float opacity;
    TkxColor out;
  };
  // Opacity scales the alpha already there and leaves the colour channels alone: 0x80 at 0.5 gives
  // 0x40, and 255 * 0.999 = 254.7 is cut to 0xFE. Above 1 it counts as 1.
  const Case cases[] = {
      {0xFF123456, 0.5f, 0x7F123456}, {0xFF123456, 1.0f, 0xFF123456}, {0xFF123456, 2.0f, 0xFF123456},
      {0xFF123456, 0.0f, 0x00123456}, {0xFF123456, 0.999f, 0xFE123456}, {0x80123456, 0.5f, 0x40123456},
      {0xFF123456, -0.5f, 0x00123456},  // below 0 taken as 0
      {0x80ABCDEF, -100.0f, 0x00ABCDEF},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(kx::ColorWithOpacity(c.in, c.opacity)), Hex(c.out)) << c.opacity;
}

TEST(Color, BlendColor) {
  struct Case {
    TkxColor start, stop;
    float t;
    TkxColor out;
  };
  // Each channel is start + Trunc((stop - start) * t). In the last row red is 240 - 312 = -72,
  // held at 0, while the others reach 16 + 24 = 0x28.
  const Case cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF7F7F7F},
      {0x12345678, 0x9ABCDEF0, 0.0f, 0x12345678},
      {0x12345678, 0x9ABCDEF0, 1.0f, 0x9ABCDEF0},
      {0xFFFFFFFF, 0x00000000, 0.5f, 0x80808080},  // 255 + Trunc(-127.5)
      {0x00102030, 0x80304050, 0.25f, 0x20182838},
      // T is not clamped, but each channel stays within 0..255.
      {0x00000000, 0x80808080, 2.0f, 0xFFFFFFFF},
      {0x10101010, 0x20202020, -1.0f, 0x00000000},
      {0x10101010, 0x20202020, -2.0f, 0x00000000},
      {0x10F01010, 0x20202020, 1.5f, 0x28002828},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hex(kx::BlendColor(c.start, c.stop, c.t)), Hex(c.out)) << Hex(c.start) << " " << Hex(c.stop) << " " << c.t;
}

TEST(Color, RGBToHSL) {
  struct Case {
    TkxColor c;
    float h, s, l;
  };
  // Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. Greys have no hue and report 0
  // for both hue and saturation.
  const Case cases[] = {
      {0xFFFF0000, 0, 1, 0.5f},
      {0x00FF0000, 0, 1, 0.5f},  // alpha ignored
      {0xFF808080, 0, 0, 128.0f / 255},
      {0xFF00FF00, 1.0f / 3, 1, 0.5f},
      {0xFF0000FF, 2.0f / 3, 1, 0.5f},
      {0xFFFFFF00, 1.0f / 6, 1, 0.5f},  // red and green both maximal: the red formula
      {0xFFFF00FF, 5.0f / 6, 1, 0.5f},  // negative hue wrapped
      {0xFFFFFFFF, 0, 0, 1},
      {0xFF400000, 0, 1, 32.0f / 255},
      {0xFFFF8080, 0, 1, 383.0f / 510},  // light: S = d / (2 - max - min)
  };
  for (const auto& c : cases) {
    // The results lie in 0..1, so an output that is never written keeps -1 and fails.
    float h = -1, s = -1, l = -1;
    kx::RGBToHSL(c.c, h, s, l);
    EXPECT_NEAR(h, c.h, 1e-6) << Hex(c.c);
    EXPECT_NEAR(s, c.s, 1e-6) << Hex(c.c);
    EXPECT_NEAR(l, c.l, 1e-6) << Hex(c.c);
  }
}

TEST(Color, HSLToRGB) {
  struct Case {
    float h, s, l;
    TkxColor c;
  };
  // The result is opaque in each row. With saturation 0 the hue has no effect, as the three white
  // rows with different hues show.
  const Case cases[] = {
      {0, 1, 0.5f, 0xFFFF0000},      {1.0f / 3, 1, 0.5f, 0xFF00FF00}, {2.0f / 3, 1, 0.5f, 0xFF0000FF},
      {1, 1, 0.5f, 0xFFFF0000},      {0, 0, 1, 0xFFFFFFFF},           {0.4f, 0, 1, 0xFFFFFFFF},
      {0.9f, 0, 1, 0xFFFFFFFF},      {0, 0, 0, 0xFF000000},
      {0, 0, 0.5f, 0xFF808080},  // Round(127.5) is 128, ties to even
      {1.0f / 6, 1, 0.5f, 0xFFFFFF00}, {0, 1, 0.75f, 0xFFFF8080},
      {0, 0, 2, 0xFFFFFFFF},  // lightness beyond 1 still yields a byte
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(kx::HSLToRGB(c.h, c.s, c.l)), Hex(c.c)) << c.h << " " << c.s << " " << c.l;

  // Going to HSL and back must restore these bytes exactly. They are all opaque because HSL
  // carries no alpha.
  for (TkxColor c : {0xFF123456u, 0xFFABCDEFu, 0xFF808080u, 0xFFFF8000u, 0xFF010203u, 0xFFFEFDFCu}) {
    float h, s, l;
    kx::RGBToHSL(c, h, s, l);
    EXPECT_EQ(Hex(kx::HSLToRGB(h, s, l)), Hex(c));
  }
}

TEST(Color, AdjustHSL) {
  struct Case {
    TkxColor in;
    float dh, ds, dl;
    TkxColor out;
  };
  // The shifts are added to the colour's own HSL and the sums are held within 0..1, not wrapped:
  // green at 1/3 shifted by -1 stops at 0, which is red. Alpha passes through, even when the
  // colour turns black.
  const Case cases[] = {
      {0x80FF0000, 1.5f, 0, 0, 0x80FF0000},  // hue clamped at 1, which is red again
      {0xFFFF0000, 1.0f / 3, 0, 0, 0xFF00FF00},
      {0xFF00FF00, -1, 0, 0, 0xFFFF0000},
      {0xFF808080, 0, 0, 1, 0xFFFFFFFF},
      {0x40FF0000, 0, -2, 0, 0x40808080},
      {0x12345678, 0, 0, -1, 0x12000000},
      {0x00FF0000, 0, 0, 0, 0x00FF0000},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(kx::AdjustHSL(c.in, c.dh, c.ds, c.dl)), Hex(c.out)) << Hex(c.in);
}

// Holds the whole text check so that both locale tests run the same rows.
void CheckColorText() {
  struct WriteCase {
    TkxColor c;
    const char* text;
  };
  const WriteCase writes[] = {
      {0xFF00FF00, "#FF00FF00"}, {0, "#00000000"}, {0x0A0B0C0D, "#0A0B0C0D"}, {0xFFFFFFFF, "#FFFFFFFF"},
  };
  for (const auto& c : writes) {
    EXPECT_EQ(kx::ColorToText(c.c), c.text);
    EXPECT_EQ(Hex(kx::TextToColor(c.text)), Hex(c.c));
  }
  struct ReadCase {
    std::string text;
    TkxColor c;
  };
  // Both # and $ introduce hex digits, and bare digits are decimal, including values beyond a
  // signed 32-bit integer. The one-character NUL text is built by count, since a literal would end
  // at the NUL and repeat the empty row.
  const ReadCase reads[] = {
      {"#FFFF0000", 0xFFFF0000}, {"$FFFF0000", 0xFFFF0000}, {"255", 0x000000FF}, {"#ff00ff00", 0xFF00FF00},
      {"#12", 0x00000012},       {"4278190080", 0xFF000000}, {std::string(1, '\0'), 0},
      // Texts that do not convert give 0.
      {"", 0}, {"#", 0}, {"xyz", 0}, {"#GG000000", 0}, {"1.5", 0}, {"#FF,00", 0},
  };
  for (const auto& c : reads) EXPECT_EQ(Hex(kx::TextToColor(c.text)), Hex(c.c)) << '"' << c.text << '"';
}

TEST(ColorText, InTheCLocale) {
  kxtest::LocaleGuard locale("C");
  CheckColorText();
}

TEST(ColorText, IgnoresAGermanLocale) {
  kxtest::LocaleGuard locale("de_DE.UTF-8");
  // Stops here when the locale is missing; otherwise the check would pass without having met a
  // decimal comma.
  ASSERT_TRUE(locale.Active()) << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
  CheckColorText();
}

}  // namespace
