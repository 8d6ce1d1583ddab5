/*
 * Checks that pictures survive the way between premultiplied 32-bit bitmap words and image files
 * or streams, and that refused input or output changes nothing. Helpers build bitmaps with
 * computable pixels. Tests then save them, load them back and compare word snapshots, exactly for
 * lossless formats and within a tolerance for JPEG. Where agreement between the codec's own saver
 * and loader would prove too little, gdk-pixbuf writes or reads the other side. File tests share a
 * fixture that gives each test its own temporary directory. Streams must be repositioned between
 * saving and loading, since loading starts at the current position.
 */
#include <gtest/gtest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"

namespace {

namespace fs = std::filesystem;
using kx::TkxBitmap;
using kx::TkxColor;

// The directory name joins the process id and the test name, so tests running at once in separate
// processes don't overwrite each other's files. TearDown removes the whole tree, so a test may
// leave files and subdirectories behind in it.
class Codec : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before each fixture test, so several times in one process when the tests run together.
    kx::InitializeCanvasCairo();
    dir_ = fs::temp_directory_path() / ("kx_codec_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& Name) const { return (dir_ / Name).string(); }

  fs::path dir_;
};

// Takes a snapshot that later changes to the bitmap can't alter. It reads the pixels as one block
// of width times height words, so it relies on rows following each other without padding.
std::vector<TkxColor> Words(const TkxBitmap& B) {
  return {B.Bits(), B.Bits() + std::size_t(B.Width()) * std::size_t(B.Height())};
}

// Every legal premultiplied word of a small grid of alphas and channel values.
TkxBitmap& Translucent(TkxBitmap& B) {
  B.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Alpha takes the 16 values 0, 17, ... 255, one per row, and p runs from 0 to alpha across
      // the row. Row 0 is therefore fully transparent and zero in each channel.
      const unsigned a = unsigned(y * 17);
      const unsigned p = a * unsigned(x) / 15;
      // No channel may exceed alpha, or the word would not be legal premultiplied colour and could
      // not come back unchanged. At x = 5, y = 8, alpha is 136 and p is 136 * 5 / 15 = 45, so
      // green is 91, blue is 22 and the word is 0x882D5B16.
      B.Bits()[y * 16 + x] = (a << 24) | (p << 16) | ((a - p) << 8) | (p / 2);
    }
  return B;
}

TkxBitmap& Opaque(TkxBitmap& B) {
  B.SetSize(9, 7);
  // The factors keep each channel within its byte, so nothing spills into its neighbour: red ends
  // at 224, green falls to 75 and blue peaks at 8 * 6 * 4 = 192. Nine pixels of three bytes make
  // rows of 27 bytes, which are not a multiple of four, so row padding matters when these are
  // saved.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      B.Bits()[y * 9 + x] = 0xFF000000u | unsigned(x * 28) << 16 | unsigned(255 - y * 30) << 8 | unsigned(x * y * 4);
  return B;
}

// Slowly varying colour: what JPEG keeps well even with its chroma halved.
TkxBitmap& Smooth(TkxBitmap& B) {
  B.SetSize(32, 32);
  // Red and green change by 4 per pixel and reach 124 at most, while blue stays at 0x80.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) B.Bits()[y * 32 + x] = 0xFF000080u | unsigned(x * 4) << 16 | unsigned(y * 4) << 8;
  return B;
}

// A file that can't be opened yields an empty vector instead of an error, so a prefix check on it
// fails.
std::vector<std::uint8_t> FileBytes(const std::string& Path) {
  std::ifstream f(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The size is compared first because std::equal walks the full prefix and would otherwise read
// past the end of a shorter file.
bool StartsWith(const std::vector<std::uint8_t>& Bytes, std::initializer_list<std::uint8_t> Prefix) {
  return Bytes.size() >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), Bytes.begin());
}

// The array behind an initializer_list lives as long as the list object it initializes, so these
// namespace-scope constants stay valid throughout the tests.
const std::initializer_list<std::uint8_t> kPngMagic{0x89, 'P', 'N', 'G'};
const std::initializer_list<std::uint8_t> kJpegMagic{0xFF, 0xD8};

// The lossless direction is words to straight bytes and back. At alpha 3 and channel 1 the
// straight value is 85, and (85 * 3 + 127) / 255 gives 1 again. The reverse can't hold for
// arbitrary straight bytes: at alpha 3 just four premultiplied values exist for 256 straight ones.
TEST(PixelConvert, StraightAndPremultipliedRoundTripForEveryWord) {
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned p = 0; p <= a; ++p) {
      const std::uint32_t word = (a << 24) | (p << 16) | (p << 8) | p;
      std::uint8_t rgba[4];
      kx::WordsToStraightRow(&word, rgba, 1);
      std::uint32_t back = 0;
      kx::StraightRowToWords(rgba, 4, &back, 1);
      ASSERT_EQ(back, a == 0 ? 0u : word) << "alpha " << a << " channel " << p;
    }
  // Straight half-transparent white is stored as $80808080 and written back as 255.
  const std::uint8_t white[4] = {255, 255, 255, 128};
  std::uint32_t w = 0;
  kx::StraightRowToWords(white, 4, &w, 1);
  EXPECT_EQ(w, 0x80808080u);
  // Three-channel input has no alpha byte, so the converter has to supply 255.
  const std::uint8_t rgb[6] = {255, 0, 0, 1, 2, 3};
  std::uint32_t two[2];
  kx::StraightRowToWords(rgb, 3, two, 2);
  EXPECT_EQ(two[0], 0xFFFF0000u);
  EXPECT_EQ(two[1], 0xFF010203u);
  // Rows of every length through the four-pixel path and its tail; the source holds exactly the
  // row's bytes, so a read past its end is a sanitizer report.
  for (std::size_t n = 1; n <= 40; ++n) {
    std::vector<std::uint8_t> row(3 * n);
    // 37 is odd, so the bytes of a row, 120 at most, are all different modulo 256. A skipped,
    // repeated or swapped source byte therefore shows up as a wrong word.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 37 + n);
    std::vector<std::uint32_t> words(n + 1, 0xDEADBEEFu);
    kx::StraightRowToWords(row.data(), 3, words.data(), n);
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(words[i], 0xFF000000u | (std::uint32_t(row[3 * i]) << 16) | (std::uint32_t(row[3 * i + 1]) << 8) | row[3 * i + 2])
          << "pixel " << i << " of " << n;
    ASSERT_EQ(words[n], 0xDEADBEEFu) << "written past a row of " << n;
  }
  // The swap works in place and leaves alpha and green where they are: in 0x11223344 just 22 and
  // 44 change places.
  std::uint32_t swap[2] = {0x11223344u, 0xAABBCCDDu};
  kx::SwapRedBlue(swap, 2);
  EXPECT_EQ(swap[0], 0x11443322u);
  EXPECT_EQ(swap[1], 0xAADDCCBBu);
}

TEST_F(Codec, FileRoundTripsByFormat) {
  enum Picture { kTranslucent, kOpaque, kSmooth };
  struct RoundTrip {
    const char* Name;
    Picture Kind;
    const char* Params;
    int Tolerance;  // per channel
  };
  // Translucent pictures go to PNG and TIFF, and BMP and JPEG get opaque ones. A tolerance of 0
  // demands identical words. The last case passes no parameters, so it runs at the saver's default
  // quality and is allowed a wider error; it also checks an upper-case extension.
  const RoundTrip cases[] = {
      {"t.png", kTranslucent, "", 0},  {"o.png", kOpaque, "", 0},  {"o.bmp", kOpaque, "", 0},
      {"o.tif", kOpaque, "", 0},       {"t.tiff", kTranslucent, "", 0}, {"s.jpg", kSmooth, "quality=100", 6},
      {"S.JPEG", kSmooth, "", 12},
  };
  for (const auto& c : cases) {
    TkxBitmap src(1, 1);
    c.Kind == kTranslucent ? Translucent(src) : c.Kind == kOpaque ? Opaque(src) : Smooth(src);
    const auto before = Words(src);
    ASSERT_TRUE(src.SaveToFile(Path(c.Name), c.Params)) << c.Name;
    EXPECT_EQ(Words(src), before) << c.Name << ": saving must not touch the bitmap";
    // The target starts at 1 x 1, smaller than each of the sources, so the size checks below prove
    // that loading resized it.
    TkxBitmap dst(1, 1);
    int changes = 0;
    // One load must report a single change, although both size and pixels are replaced.
    dst.OnChange = [&](kx::TObject*) { ++changes; };
    ASSERT_TRUE(dst.LoadFromFile(Path(c.Name))) << c.Name;
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(dst.Width(), src.Width());
    ASSERT_EQ(dst.Height(), src.Height());
    const auto after = Words(dst);
    if (c.Tolerance == 0) {
      EXPECT_EQ(after, before) << c.Name;
      continue;
    }
    // JPEG words can't be compared whole, since a small error in one channel makes the word
    // differ. Each byte is compared by itself, alpha included.
    for (std::size_t i = 0; i < before.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int(after[i] >> shift & 0xFF), int(before[i] >> shift & 0xFF), c.Tolerance) << c.Name << " " << i;
  }
}

TEST_F(Codec, WrittenFilesCarryStraightColour) {
  TkxBitmap b(2, 1);
  b.Bits()[0] = 0x80808080u;  // white at half alpha, premultiplied
  // Premultiplied red 0x20 is 32, and 32 * 255 / 64 = 127.5, which must be written as 128.
  b.Bits()[1] = 0x40200000u;  // red 128 at alpha 64
  ASSERT_TRUE(b.SaveToFile(Path("w.png")));
  // gdk-pixbuf reads the file here instead of the codec. If saving forgot to undo the
  // premultiplication and loading forgot to apply it, a round trip would still match.
  GdkPixbuf* p = gdk_pixbuf_new_from_file(Path("w.png").c_str(), nullptr);
  ASSERT_NE(p, nullptr);
  // The check comes before the read below, which takes eight bytes as two pixels of four channels.
  ASSERT_EQ(gdk_pixbuf_get_n_channels(p), 4);
  const guint8* px = gdk_pixbuf_read_pixels(p);
  EXPECT_EQ(std::vector<int>(px, px + 8), (std::vector<int>{255, 255, 255, 128, 128, 0, 0, 64}));
  g_object_unref(p);
}

TEST_F(Codec, LoadsFilesOfOtherPrograms) {
  // A 3 x 2 opaque red JPEG and a translucent PNG written by gdk-pixbuf itself.
  GdkPixbuf* red = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2);
  // gdk-pixbuf's fill colour is ordered red, green, blue, alpha, while bitmap words hold alpha in
  // the top byte. The same channel thus sits at a different place in the literals of this test.
  gdk_pixbuf_fill(red, 0xFF0000FFu);
  ASSERT_TRUE(gdk_pixbuf_save(red, Path("red.jpg").c_str(), "jpeg", nullptr, "quality", "100", nullptr));
  g_object_unref(red);
  GdkPixbuf* glass = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 2);
  gdk_pixbuf_fill(glass, 0x00FF0080u);  // green at alpha 128
  ASSERT_TRUE(gdk_pixbuf_save(glass, Path("glass.png").c_str(), "png", nullptr, nullptr));
  g_object_unref(glass);

  TkxBitmap b(1, 1);
  ASSERT_TRUE(b.LoadFromFile(Path("red.jpg")));
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  // JPEG is lossy even at quality 100, so the colour channels get a margin of 5. Alpha must be
  // exact because the format has none and the loader fills in 255.
  for (TkxColor w : Words(b)) {
    EXPECT_EQ(w >> 24, 0xFFu);
    EXPECT_GE(int(w >> 16 & 0xFF), 250);
    EXPECT_LE(int(w >> 8 & 0xFF), 5);
    EXPECT_LE(int(w & 0xFF), 5);
  }
  ASSERT_TRUE(b.LoadFromFile(Path("glass.png")));
  for (TkxColor w : Words(b)) EXPECT_EQ(w, 0x80008000u);  // premultiplied on load
  kx::TkxFilterGtk f;
  EXPECT_EQ(f.GetImageSize(Path("red.jpg")), (kx::TkxPoint{3, 2}));
  // A file that can't be read reports the size 0 x 0.
  EXPECT_EQ(f.GetImageSize(Path("missing.png")), (kx::TkxPoint{0, 0}));
  EXPECT_EQ(f.GetFileTypes(), "*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.png;*.bmp;*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG;*.BMP");
  // Dividing 3 x 2 by 1.6 gives 1.875 x 1.25, and rounding each to the nearest whole number gives
  // the expected 2 x 1.
  ASSERT_TRUE(f.LoadThumbnailFromFile(Path("red.jpg"), 1.6f, 10, false, b));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 1);
}

// Pictures of several megabytes, opaque and translucent, come through whole: every row, the
// last ones included, holds its own pixels after the decoded copy was handed back page by page.
TEST_F(Codec, LargePicturesArriveWhole) {
  constexpr int W = 1201, H = 1100;
  // Repeats the formulas of the fill loop below and must be kept in step with them. Masking with
  // 0xFF does here what the cast to guint8 does there.
  auto expected = [](int X, int Y, bool Alpha) {
    const std::uint32_t r = std::uint32_t(X * 7 + Y) & 0xFF, g = std::uint32_t(Y * 3 + X / 5) & 0xFF,
                        b = std::uint32_t(X ^ Y) & 0xFF, a = Alpha ? std::uint32_t(X + Y * 11) & 0xFF : 255;
    // With C = 200 and a = 128 this is (25600 + 127) / 255 = 100. With a = 255 it returns C
    // unchanged, so the opaque run uses the same formula.
    auto pm = [a](std::uint32_t C) { return (C * a + 127) / 255; };  // the codec's rounding
    return a << 24 | pm(r) << 16 | pm(g) << 8 | pm(b);
  };
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "translucent" : "opaque");
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, W, H);
    guint8* px = gdk_pixbuf_get_pixels(p);
    const int stride = gdk_pixbuf_get_rowstride(p), channels = alpha ? 4 : 3;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Rows are reached through the stride, because gdk-pixbuf may pad them: 1201 pixels of
        // three bytes are 3603 bytes, not a multiple of four.
        guint8* q = px + std::size_t(y) * stride + std::size_t(x) * channels;
        q[0] = guint8(x * 7 + y), q[1] = guint8(y * 3 + x / 5), q[2] = guint8(x ^ y);
        if (alpha) q[3] = guint8(x + y * 11);
      }
    ASSERT_TRUE(gdk_pixbuf_save(p, Path("large.png").c_str(), "png", nullptr, "compression", "1", nullptr));
    g_object_unref(p);
    TkxBitmap b(1, 1);
    ASSERT_TRUE(b.LoadFromFile(Path("large.png")));
    ASSERT_EQ(b.Width(), W);
    ASSERT_EQ(b.Height(), H);
    // Counts each mismatch but prints just the first four, as a shifted picture would otherwise
    // produce over a million messages. The && makes the counter advance for wrong pixels alone.
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (b.Pixel(x, y) != expected(x, y, alpha) && ++wrong < 5)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << b.Pixel(x, y) << " for " << expected(x, y, alpha);
    EXPECT_EQ(wrong, 0);
  }
}

// A photo's camera orientation (Exif 1 to 8) is applied as gdk-pixbuf itself applies it, also
// where the codec mirrors rows itself while it copies them: every shown pixel where gdk-pixbuf's
// own turn puts it, quarter-turned pictures taking the swapped size.
TEST_F(Codec, CameraOrientationIsShownAsGdkPixbufTurnsIt) {
  constexpr int W = 40, H = 23;  // rows not a whole number of bands
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      guint8* q = gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p) + x * 3;
      // Red gives x and green gives y without wrapping (at most 234 and 242), so a pixel's colour
      // tells where it came from. The blue corner breaks the symmetry more visibly still.
      q[0] = guint8(x * 6), q[1] = guint8(y * 11), q[2] = guint8(x < 8 && y < 5 ? 255 : 0);  // a marked corner
    }
  gchar* jpeg = nullptr;
  gsize size = 0;
  // The picture is encoded once and its compressed data goes into all eight files. Both decoders
  // then start from the same lossy data, which is why the pixels below can be compared exactly
  // although this is JPEG.
  ASSERT_TRUE(gdk_pixbuf_save_to_buffer(p, &jpeg, &size, "jpeg", nullptr, "quality", "100", nullptr));
  g_object_unref(p);
  const std::vector<std::uint8_t> plain(jpeg, jpeg + size);
  g_free(jpeg);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    // An APP1 segment right after the start marker: "Exif", a little-endian TIFF header and one
    // directory entry, Orientation (0x0112), a SHORT.
    const std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                            1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, std::uint8_t(orientation), 0, 0, 0,
                                            0, 0, 0, 0};
    std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 2);
    bytes.insert(bytes.end(), app1.begin(), app1.end());
    bytes.insert(bytes.end(), plain.begin() + 2, plain.end());
    const std::string file = Path("turned" + std::to_string(orientation) + ".jpg");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is opened again below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    GdkPixbuf* stored = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
    ASSERT_NE(stored, nullptr);
    // Proves that gdk-pixbuf recognized the inserted segment. Otherwise its turn would do nothing,
    // and the reference picture would be wrong without notice.
    ASSERT_STREQ(gdk_pixbuf_get_option(stored, "orientation"), std::to_string(orientation).c_str());
    // Returns a reference of its own, so the stored picture can be released at once; this one is
    // released at the end of the loop.
    GdkPixbuf* shown = gdk_pixbuf_apply_embedded_orientation(stored);
    g_object_unref(stored);
    TkxBitmap b(1, 1);
    ASSERT_TRUE(b.LoadFromFile(file));
    const int sw = gdk_pixbuf_get_width(shown), sh = gdk_pixbuf_get_height(shown);
    EXPECT_EQ(sw, orientation >= 5 ? H : W);
    ASSERT_EQ(b.Width(), sw);
    ASSERT_EQ(b.Height(), sh);
    int wrong = 0;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        const guint8* q = gdk_pixbuf_read_pixels(shown) + y * gdk_pixbuf_get_rowstride(shown) + x * gdk_pixbuf_get_n_channels(shown);
        const TkxColor expected = 0xFF000000u | TkxColor(q[0]) << 16 | TkxColor(q[1]) << 8 | q[2];
        wrong += b.Pixel(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0);
    g_object_unref(shown);
  }
}

// The size is read from a header that stands behind a long chunk of other data: in a PNG a
// 100 KB text before the pixels, in a JPEG a 30 KB colour profile before the frame header.
TEST_F(Codec, SizeFoundBehindLongHeaders) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 5, 3);
  gdk_pixbuf_fill(p, 0x336699FFu);
  const std::string text(100000, 'x');
  ASSERT_TRUE(gdk_pixbuf_save(p, Path("text.png").c_str(), "png", nullptr, "tEXt::Comment", text.c_str(), nullptr));
  // gdk-pixbuf takes the profile as base64 text, so 30000 bytes of the filler text are encoded
  // first. They need not form a real profile, as they just have to take up room.
  gchar* profile = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), 30000);
  ASSERT_TRUE(gdk_pixbuf_save(p, Path("profile.jpg").c_str(), "jpeg", nullptr, "icc-profile", profile, nullptr));
  g_free(profile);
  g_object_unref(p);
  // Makes sure the filler really reached the files at full length. If a saver had dropped or
  // compressed it, the size would stand near the start and the test would show nothing.
  ASSERT_GT(fs::file_size(Path("text.png")), 100000u);
  ASSERT_GT(fs::file_size(Path("profile.jpg")), 30000u);
  kx::TkxFilterGtk f;
  for (const char* name : {"text.png", "profile.jpg"}) {
    EXPECT_EQ(f.GetImageSize(Path(name)), (kx::TkxPoint{5, 3})) << name;
    TkxBitmap b(1, 1);
    ASSERT_TRUE(b.LoadFromFile(Path(name))) << name;
    EXPECT_EQ(b.Width(), 5) << name;
    EXPECT_EQ(b.Height(), 3) << name;
    // The last pixel is checked for alpha alone, because the JPEG's colours may be slightly off.
    EXPECT_EQ(b.Pixel(4, 2) >> 24, 0xFFu) << name;
  }
}

TEST_F(Codec, SavingFollowsTheExtensionAndRefusesWhatItCannotWrite) {
  TkxBitmap b(1, 1);
  Opaque(b);
  ASSERT_TRUE(b.SaveToFile(Path("upper.PNG")));
  EXPECT_TRUE(StartsWith(FileBytes(Path("upper.PNG")), kPngMagic));
  ASSERT_TRUE(b.SaveToFile(Path("pic.tif")));
  // TIFF allows both byte orders, and the first two bytes name the one used.
  EXPECT_TRUE(StartsWith(FileBytes(Path("pic.tif")), {'I', 'I'}) || StartsWith(FileBytes(Path("pic.tif")), {'M', 'M'}));
  ASSERT_TRUE(b.SaveToFile(Path("pic.bmp")));
  EXPECT_TRUE(StartsWith(FileBytes(Path("pic.bmp")), {'B', 'M'}));
  ASSERT_TRUE(b.SaveToFile(Path("pic.jpeg")));
  EXPECT_TRUE(StartsWith(FileBytes(Path("pic.jpeg")), kJpegMagic));
  // GIF is among the types offered for loading, yet saving to it is refused. In the last name the
  // dot belongs to the directory part, so it must not be taken for an extension. A refusal must
  // not leave an empty file behind either.
  for (const char* name : {"pic.gif", "pic.jpe", "noextension", "pic.", "dir.png/inner"}) {
    EXPECT_FALSE(b.SaveToFile(Path(name))) << name;
    EXPECT_FALSE(fs::exists(Path(name))) << name;
  }
  // A failed save leaves an existing file as it was.
  const auto old = FileBytes(Path("upper.PNG"));
  fs::create_directory(Path("sub"));
  EXPECT_FALSE(b.SaveToFile(Path("sub")));
  EXPECT_FALSE(b.SaveToFile(Path("missingdir/x.png")));
  EXPECT_EQ(FileBytes(Path("upper.PNG")), old);
}

TEST_F(Codec, StreamsByFormatNameAndParameters) {
  TkxBitmap b(1, 1);
  Opaque(b);
  kx::TkxFilterGtk f;
  struct StreamCase {
    const char* Format;
    const char* Params;
    bool Ok;
  };
  // Format and item names ignore case, and an unknown item such as foo is skipped. A value that
  // isn't a number, or a PNG level of 12, fails the save. The same level is harmless for JPEG,
  // which doesn't use it.
  const StreamCase cases[] = {
      {"JPG", "quality=100 foo=1", true}, {"jpeg", "QUALITY=5", true}, {"jpeg", "quality=abc", false},
      {"png", "", true},                  {"Tiff", "", true},          {"bmp", "", true},
      {"png", "compression=0", true},     {"png", "compression=12", false}, {"jpeg", "compression=12", true},
      {"gif", "", false},                 {"webp", "", false},         {"", "", false},
  };
  std::size_t q100 = 0, q5 = 0, png6 = 0, png0 = 0;
  for (const auto& c : cases) {
    kx::TMemoryStream s;
    EXPECT_EQ(f.SaveToStream(s, b, c.Format, c.Params), c.Ok) << c.Format << " " << c.Params;
    // A refused save must not have put even a few bytes into the stream.
    if (!c.Ok) {
      EXPECT_EQ(s.GetSize(), 0) << c.Format;
      continue;
    }
    if (std::string(c.Params) == "quality=100 foo=1") q100 = s.Bytes().size();
    if (std::string(c.Params) == "QUALITY=5") q5 = s.Bytes().size();
    // The conditional picks the variable that is assigned to. The PNG case with level 12 never
    // gets here, since failing cases have already continued.
    if (std::string(c.Format) == "png") (std::string(c.Params).empty() ? png6 : png0) = s.Bytes().size();
    // Saving leaves the position at the end, where there is nothing to load.
    s.SetPosition(0);
    TkxBitmap back(1, 1);
    ASSERT_TRUE(f.LoadFromStream(s, back)) << c.Format;
    EXPECT_EQ(back.Width(), 9);
  }
  EXPECT_GT(q100, q5);  // the quality item reached the saver
  EXPECT_GT(png0, png6);  // so did the PNG's zlib level (0 stores the rows as they are)
}

// A named row filter takes the PNG through libpng itself: every word survives the round trip, and
// the filter reaches the rows. At level 0 the rows are stored as they are, so the filter byte of
// the second row (the first may carry none) stands at a known place: after the signature, the
// IHDR chunk, the IDAT head, zlib's head and the stored block's head, and one row of 16 pixels.
TEST_F(Codec, PngRowFiltersKeepEveryWord) {
  TkxBitmap b(1, 1);
  Translucent(b);
  kx::TkxFilterGtk f;
  // The bytes 0 to 4 are the PNG filter types in the order none, sub, up, average, paeth. No byte
  // is expected for adaptive, where the filter is chosen per row, nor for the cases without level
  // 0, where the rows are compressed. An unknown filter name still saves, and the items may come
  // in either order.
  const struct {
    const char* Params;
    int FilterByte;  // -1: any
  } cases[] = {{"filter=none compression=0", 0},    {"filter=sub compression=0", 1},
               {"filter=UP compression=0", 2},      {"filter=average compression=0", 3},
               {"filter=paeth compression=0", 4},   {"filter=adaptive compression=0", -1},
               {"compression=1 filter=up", -1},     {"filter=up", -1},
               {"filter=other compression=1", -1}};
  // The sum is 113, a zero-based index. IHDR takes 25 bytes as length 4, type 4, data 13 and
  // checksum 4; a stored block's head takes 5; the first row is its filter byte plus 64 bytes of
  // pixels. Another picture width or another chunk before IDAT would move the place.
  constexpr std::size_t secondRowFilter = 8 + 25 + 8 + 2 + 5 + (1 + 16 * 4);
  for (const auto& c : cases) {
    kx::TMemoryStream s;
    ASSERT_TRUE(f.SaveToStream(s, b, "png", c.Params)) << c.Params;
    if (c.FilterByte >= 0) {
      ASSERT_GT(s.Bytes().size(), secondRowFilter) << c.Params;
      EXPECT_EQ(s.Bytes()[secondRowFilter], c.FilterByte) << c.Params;
    }
    s.SetPosition(0);
    TkxBitmap back(1, 1);
    ASSERT_TRUE(f.LoadFromStream(s, back)) << c.Params;
    EXPECT_EQ(Words(back), Words(b)) << c.Params;
  }
  // A level out of range or not a number must fail with a named filter as well, again leaving the
  // stream empty.
  for (const char* bad : {"filter=up compression=12", "filter=up compression=x"}) {
    kx::TMemoryStream s;
    EXPECT_FALSE(f.SaveToStream(s, b, "png", bad)) << bad;
    EXPECT_EQ(s.GetSize(), 0) << bad;
  }
}

TEST_F(Codec, StreamLoadsFromItsPosition) {
  TkxBitmap src(1, 1);
  Translucent(src);
  kx::TMemoryStream s;
  // Four foreign bytes put the picture at offset 4, so a loader that went back to the start of the
  // stream would meet them and fail.
  s.WriteBuffer("junk", 4);
  ASSERT_TRUE(src.SaveToStream(s, "png"));
  TkxBitmap dst(1, 1);
  EXPECT_FALSE(dst.LoadFromStream(s)) << "positioned at its end";
  s.SetPosition(4);
  ASSERT_TRUE(dst.LoadFromStream(s));
  EXPECT_EQ(Words(dst), Words(src));
  kx::TMemoryStream empty;
  EXPECT_FALSE(dst.LoadFromStream(empty));
  // Even from an empty stream a usable bitmap comes back: 1 x 1 with a zero pixel.
  auto made = TkxBitmap::CreateFromStream(empty);
  EXPECT_EQ(made->Width(), 1);
  EXPECT_EQ(made->Pixel(0, 0), 0u);
}

TEST_F(Codec, PNGPropertyIsAlwaysPNGAndReadsJPEGToo) {
  TkxBitmap b(1, 1);
  Opaque(b);
  kx::TMemoryStream s;
  ASSERT_TRUE(b.WritePNGData(s));
  EXPECT_TRUE(StartsWith(s.Bytes(), kPngMagic));
  s.SetPosition(0);
  TkxBitmap back(1, 1);
  ASSERT_TRUE(back.ReadPNGData(s));
  EXPECT_EQ(Words(back), Words(b));
  // The format is recognized by content, so the PNG reader takes JPEG data as well.
  kx::TMemoryStream jpeg;
  ASSERT_TRUE(b.SaveToStream(jpeg, "jpeg", "quality=100"));
  jpeg.SetPosition(0);
  ASSERT_TRUE(back.ReadPNGData(jpeg));
  EXPECT_EQ(back.Width(), 9);
}

// The bitwise CRC-32 that PNG chunks carry. Subtracting the low bit from zero gives a mask of all
// ones or all zeros, so the polynomial is mixed in just when a set bit is shifted out: 1 becomes
// 0xEDB88320, while 2 becomes 1. The initial all-ones value and the final inversion belong to the
// definition.
std::uint32_t Crc32(const std::uint8_t* Data, std::size_t Size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < Size; ++i) {
    crc ^= Data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header declares Width x Height, followed by no image data at all.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t Width, std::uint32_t Height) {
  std::vector<std::uint8_t> b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG numbers are big-endian, so the high byte goes first: 100000 becomes 00 01 86 A0.
  for (std::uint32_t v : {Width, Height})
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes, but not the 8-byte signature
  // and 4-byte length before them. It has to be right, or the header would count as damaged
  // whatever size it declares.
  const std::uint32_t crc = Crc32(b.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(crc >> s));
  return b;
}

TEST_F(Codec, BadFilesFailAndLeaveTheBitmapAsItWas) {
  TkxBitmap good(1, 1);
  Translucent(good);
  ASSERT_TRUE(good.SaveToFile(Path("good.png")));
  auto bytes = FileBytes(Path("good.png"));
  // Writes the bytes, closes the file and returns its full path, so the table below creates its
  // files while it is being initialized.
  auto write = [&](const std::string& Name, const std::vector<std::uint8_t>& B) {
    std::ofstream(Path(Name), std::ios::binary).write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
    return Path(Name);
  };
  // Half of a good file keeps a valid header, so decoding can begin and must fail partway without
  // the bitmap having been touched.
  const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
  struct BadFile {
    const char* What;
    std::string Path;
  };
  fs::create_directory(Path("folder.png"));
  // The two header-only cases differ in kind: 100000 x 100000 would need 40 billion bytes, while
  // 40000 x 1 is small but exceeds cairo's limit of 32767 pixels per side.
  const BadFile bad[] = {
      {"truncated PNG", write("trunc.png", truncated)},
      {"zero bytes", write("zero.png", {})},
      {"huge header", write("huge.png", PngHeaderOnly(100000, 100000))},
      {"wider than cairo", write("wide.png", PngHeaderOnly(40000, 1))},
      {"garbage", write("garbage.jpg", {1, 2, 3, 4, 5, 6, 7, 8})},
      {"directory", Path("folder.png")},
      {"missing file", Path("absent.png")},
  };
  for (const auto& b : bad) {
    TkxBitmap bmp(3, 2);
    bmp.Clear(0xFF445566u);
    int events = 0;
    // The handlers are attached after Clear, so changes made while preparing the bitmap aren't
    // counted. All three events raise one counter, which must stay at 0 because a failed load may
    // not even announce a resize.
    bmp.OnChange = bmp.OnResizing = bmp.OnResized = [&](kx::TObject*) { ++events; };
    EXPECT_FALSE(bmp.LoadFromFile(b.Path)) << b.What;
    EXPECT_EQ(bmp.Width(), 3) << b.What;
    EXPECT_EQ(bmp.Height(), 2) << b.What;
    for (TkxColor w : Words(bmp)) EXPECT_EQ(w, 0xFF445566u) << b.What;
    EXPECT_EQ(events, 0) << b.What;
    // The same bytes through a stream.
    if (fs::is_regular_file(b.Path)) {
      kx::TMemoryStream s;
      auto data = FileBytes(b.Path);
      // An empty file skips the write, as an empty vector's data pointer may be null; the stream
      // then simply stays empty.
      if (!data.empty()) s.WriteBuffer(data.data(), data.size());
      s.SetPosition(0);
      EXPECT_FALSE(bmp.LoadFromStream(s)) << b.What << " (stream)";
      EXPECT_EQ(bmp.Width(), 3) << b.What;
      EXPECT_EQ(bmp.Pixel(2, 1), 0xFF445566u) << b.What;
    }
  }
}

}  // namespace
