// A decoded picture copied into a bitmap lands where gdk-pixbuf's own turn puts each pixel, for
// every camera orientation, also where the copy packs the columns not yet copied and gives pages
// back (pictures of a megabyte and more that the copy holds alone).
#include "kx_decoded_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_pixel_convert.h"

namespace kx {
namespace {

struct TCase {
  int Channels, Width, Height;
};

// Each pixel's colour tells where it stood: red and green from x, blue from y, alpha from both.
GdkPixbuf* Numbered(const TCase& C) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, C.Channels == 4, 8, C.Width, C.Height);
  for (int y = 0; y < C.Height; ++y)
    for (int x = 0; x < C.Width; ++x) {
      guint8* q = gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p) + x * C.Channels;
      q[0] = guint8(x), q[1] = guint8(x >> 8), q[2] = guint8(y);
      if (C.Channels == 4) q[3] = guint8(128 + (x + y) % 128);
    }
  return p;
}

TEST(DecodedCopy, EveryOrientationPutsEachPixelWhereGdkPixbufTurnsIt) {
  const TCase cases[] = {
      {3, 40, 23},    // small: copied in one band
      {3, 701, 450},  // rows padded to whole words, packed after each band
      {4, 700, 451},  // straight alpha, packed after each band
  };
  for (const TCase& c : cases)
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::to_string(c.Channels) + " channels, " + std::to_string(c.Width) + " x " +
                   std::to_string(c.Height) + ", orientation " + std::to_string(orientation));
      // Two equal pictures: gdk-pixbuf turns one, the copy takes the other alone.
      GdkPixbuf* pair[2] = {Numbered(c), Numbered(c)};
      for (GdkPixbuf* p : pair) ASSERT_TRUE(gdk_pixbuf_set_option(p, "orientation", std::to_string(orientation).c_str()));
      GdkPixbuf* shown = gdk_pixbuf_apply_embedded_orientation(pair[0]);
      g_object_unref(pair[0]);
      GdkPixbuf* stored = pair[1];
      ASSERT_EQ(OrientationOf(stored), orientation);

      TkxBitmap b(1, 1);
      ASSERT_EQ(CopyDecoded(stored, false, orientation, b), TCopyResult::Copied);
      g_object_unref(stored);
      const int w = gdk_pixbuf_get_width(shown), h = gdk_pixbuf_get_height(shown);
      ASSERT_EQ(b.Width(), w);
      ASSERT_EQ(b.Height(), h);
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        std::vector<TkxColor> expected(std::size_t(w), 0);
        StraightRowToWords(gdk_pixbuf_read_pixels(shown) + y * gdk_pixbuf_get_rowstride(shown), c.Channels,
                           expected.data(), std::size_t(w));
        for (int x = 0; x < w; ++x)
          if (b.Pixel(x, y) != expected[std::size_t(x)] && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << b.Pixel(x, y) << " for "
                          << expected[std::size_t(x)];
      }
      EXPECT_EQ(wrong, 0);
      g_object_unref(shown);
    }
}

// A picture someone else also holds is copied without being touched.
TEST(DecodedCopy, ASharedPictureIsLeftAsItWas) {
  GdkPixbuf* stored = Numbered({3, 701, 450});
  GdkPixbuf* before = gdk_pixbuf_copy(stored);
  g_object_ref(stored);
  TkxBitmap b(1, 1);
  ASSERT_EQ(CopyDecoded(stored, false, 6, b), TCopyResult::Copied);
  EXPECT_EQ(b.Width(), 450);
  const std::size_t bytes = std::size_t(gdk_pixbuf_get_rowstride(stored)) * 449 + 701 * 3;
  EXPECT_EQ(0, memcmp(gdk_pixbuf_read_pixels(stored), gdk_pixbuf_read_pixels(before), bytes));
  g_object_unref(stored);
  g_object_unref(stored);
  g_object_unref(before);
}

}  // namespace
}  // namespace kx
