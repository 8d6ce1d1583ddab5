// Pictures from outside that must be refused, each with the reason the user is shown, made at
// test time: what is not a regular file, tiny files declaring huge pictures, formats the codec
// does not offer, sizes declared too late, pictures cut short; and photos turned as they ask.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_filter_gtk.h"
#include "kx_temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using kx::test::TempFolder;

std::string Text(const Bytes& B) { return {B.begin(), B.end()}; }

void Le16(Bytes& B, unsigned V) {
  B.push_back(std::uint8_t(V));
  B.push_back(std::uint8_t(V >> 8));
}
void Le32(Bytes& B, std::uint32_t V) {
  Le16(B, V & 0xFFFF);
  Le16(B, V >> 16);
}

std::uint32_t Crc32(const std::uint8_t* Data, std::size_t Size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < Size; ++i) {
    crc ^= Data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG header declaring Width x Height and nothing after it.
Bytes PngHeader(std::uint32_t Width, std::uint32_t Height) {
  Bytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {Width, Height})
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  const std::uint32_t crc = Crc32(b.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(crc >> s));
  return b;
}

// A one-frame GIF of Width x Height with a two-colour table (index 0 red) and one coded pixel.
Bytes Gif(unsigned Width, unsigned Height) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  Le16(b, Width);
  Le16(b, Height);
  b.insert(b.end(), {0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0x2C, 0, 0, 0, 0});
  Le16(b, Width);
  Le16(b, Height);
  b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
  return b;
}

// The 54-byte header of a 32-bit BMP declaring Width x Height, and no pixels.
Bytes BmpHeader(std::int32_t Width, std::int32_t Height) {
  Bytes b{'B', 'M'};
  Le32(b, 54);
  Le32(b, 0);
  Le32(b, 54);
  Le32(b, 40);
  Le32(b, std::uint32_t(Width));
  Le32(b, std::uint32_t(Height));
  Le16(b, 1);
  Le16(b, 32);
  for (int i = 0; i < 6; ++i) Le32(b, 0);
  return b;
}

// The same header with another info header length and pixel data offset.
Bytes BmpWithHeaderFields(std::uint32_t InfoLength, std::uint32_t PixelOffset, std::uint32_t Colours = 0) {
  Bytes b = BmpHeader(4, 4);
  for (int i = 0; i < 4; ++i) {
    b[std::size_t(10 + i)] = std::uint8_t(PixelOffset >> (8 * i));
    b[std::size_t(14 + i)] = std::uint8_t(InfoLength >> (8 * i));
    b[std::size_t(46 + i)] = std::uint8_t(Colours >> (8 * i));
  }
  return b;
}

// A TIFF header and directory declaring Width x Height, and no pixels.
Bytes TiffHeader(unsigned Width, unsigned Height) {
  Bytes b{'I', 'I', 42, 0};
  Le32(b, 8);
  Le16(b, 2);
  for (auto [tag, value] : {std::pair{256u, Width}, std::pair{257u, Height}}) {
    Le16(b, tag);
    Le16(b, 4);  // LONG
    Le32(b, 1);
    Le32(b, value);
  }
  Le32(b, 0);
  return b;
}

// An 18-byte true-colour TGA header declaring 40000 x 40000.
Bytes TgaHeader() {
  Bytes b{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Le16(b, 40000);
  Le16(b, 40000);
  b.insert(b.end(), {32, 8});
  return b;
}

// The picture's file bytes through gdk-pixbuf's saver with one option; the picture is released.
Bytes Encoded(GdkPixbuf* P, const char* Type, const char* Key, const char* Value) {
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(P, &buffer, &size, Type, nullptr, Key, Value, nullptr);
  g_object_unref(P);
  Bytes b(buffer, buffer + size);
  g_free(buffer);
  return b;
}

// A real JPEG of W x H written by gdk-pixbuf, left half red and right half blue.
Bytes Jpeg(int W, int H) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, W, H);
  guchar* px = gdk_pixbuf_get_pixels(p);
  const int stride = gdk_pixbuf_get_rowstride(p);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      guchar* q = px + y * stride + x * 3;
      q[0] = x < W / 2 ? 255 : 0;
      q[1] = 0;
      q[2] = x < W / 2 ? 0 : 255;
    }
  return Encoded(p, "jpeg", "quality", "100");
}

// The JPEG with its frame header's size replaced.
Bytes WithFrameSize(Bytes B, unsigned W, unsigned H) {
  for (std::size_t i = 2; i + 8 < B.size(); ++i)
    if (B[i] == 0xFF && B[i + 1] == 0xC0) {
      B[i + 5] = std::uint8_t(H >> 8);
      B[i + 6] = std::uint8_t(H);
      B[i + 7] = std::uint8_t(W >> 8);
      B[i + 8] = std::uint8_t(W);
      return B;
    }
  ADD_FAILURE() << "no frame header";
  return B;
}

// The JPEG with segments inserted after its start marker.
Bytes WithSegments(const Bytes& B, const Bytes& Segments) {
  Bytes out(B.begin(), B.begin() + 2);
  out.insert(out.end(), Segments.begin(), Segments.end());
  out.insert(out.end(), B.begin() + 2, B.end());
  return out;
}

// Comment segments of 64 KiB each, enough to push the frame header past Total bytes.
Bytes Comments(std::size_t Total) {
  Bytes b;
  while (b.size() < Total) {
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    b.resize(b.size() + 0xFFFD, 'c');
  }
  return b;
}

// An Exif segment that gives the camera orientation (6: turn a quarter to the right to view).
Bytes ExifOrientation(unsigned Orientation) {
  Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0};
  Le16(tiff, Orientation);
  tiff.insert(tiff.end(), {0, 0, 0, 0, 0, 0});
  Bytes b{0xFF, 0xE1};
  const unsigned length = unsigned(2 + 6 + tiff.size());
  b.push_back(std::uint8_t(length >> 8));
  b.push_back(std::uint8_t(length));
  b.insert(b.end(), {'E', 'x', 'i', 'f', 0, 0});
  b.insert(b.end(), tiff.begin(), tiff.end());
  return b;
}

// A 64 x 64 PNG stored without compression, so that half of it stops inside the pixels.
Bytes StoredPng() {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 64, 64);
  gdk_pixbuf_fill(p, 0x11223344u);
  return Encoded(p, "png", "compression", "0");
}

class BadPicture : public ::testing::Test {
protected:
  void SetUp() override { kx::InitializeCanvasCairo(); }
  TempFolder dir;
  std::string Write(const std::string& Name, const Bytes& B) const {
    dir.Write(Name, Text(B));
    return dir.File(Name);
  }
};

TEST_F(BadPicture, RefusedBeforeDecodingWithTheirReason) {
  ASSERT_EQ(::mkfifo(dir.File("pipe.png").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.File("zero.png").c_str()), 0);
  const Bytes jpeg = Jpeg(16, 8);
  const Bytes whole = StoredPng();
  const Bytes cutPng(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
  struct Case {
    const char* What;
    std::string Path;
    std::string Reason;  // a part of the message
  };
  const std::string oneGiB = "more than the 1 GiB of pixels (268435456 pixels) that can be opened";
  const Case cases[] = {
      {"a pipe nobody writes", dir.File("pipe.png"), "it is not a regular file"},
      {"a link to a device", dir.File("zero.png"), "it is not a regular file"},
      {"a folder", dir.Path(), "it is a folder"},
      {"no such file", dir.File("missing.png"), "No such file or directory"},
      {"JPEG declaring 30000 x 30000", Write("huge.jpg", WithFrameSize(jpeg, 30000, 30000)), "30000 x 30000 pixels, " + oneGiB},
      {"PNG declaring 20000 x 20000", Write("huge.png", PngHeader(20000, 20000)), "20000 x 20000 pixels, " + oneGiB},
      {"GIF declaring 20000 x 20000", Write("huge.gif", Gif(20000, 20000)), "20000 x 20000 pixels, " + oneGiB},
      {"BMP declaring 30000 x 30000", Write("huge.bmp", BmpHeader(30000, 30000)), "30000 x 30000 pixels, " + oneGiB},
      {"TIFF declaring 30000 x 30000", Write("huge.tif", TiffHeader(30000, 30000)), "30000 x 30000 pixels, " + oneGiB},
      {"BMP stored top row first", Write("down.bmp", BmpHeader(30000, -30000)), "30000 x 30000 pixels, " + oneGiB},
      {"wider than can be shown", Write("wide.png", PngHeader(40000, 2)), "40000 x 2 pixels, more than the 32767 pixels a side"},
      {"TGA, a format not offered", Write("huge.tga", TgaHeader()), "is not a PNG, JPEG, GIF, BMP or TIFF picture"},
      {"SVG, a format not offered", Write("drawing.png", {'<', 's', 'v', 'g', '>', '<', '/', 's', 'v', 'g', '>'}),
       "is not a PNG, JPEG, GIF, BMP or TIFF picture"},
      {"a large non-picture", Write("large.jpg", Bytes(std::size_t(6) << 20, 'x')), "is not a PNG, JPEG, GIF, BMP or TIFF picture"},
      {"size declared after 4 MiB", Write("late.jpg", WithSegments(jpeg, Comments(std::size_t(5) << 20))),
       "its size is not given in its first 4 MiB"},
      {"a picture still being written", Write("cut.png", cutPng), "Cannot read the picture"},
      // gdk-pixbuf would allocate the 4 GiB these headers claim before it looks at them.
      {"BMP with an info header of 4 GiB", Write("long.bmp", BmpWithHeaderFields(0xFFFFFE28u, 54)),
       "its size is not given"},
      {"BMP with pixels beyond its end", Write("far.bmp", BmpWithHeaderFields(40, 0xFFFFFF00u)), "its size is not given"},
      {"BMP with a palette beyond its end", Write("palette.bmp", BmpWithHeaderFields(40, 54, 0xA73900A7u)),
       "its size is not given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    kx::TkxBitmap b(3, 2);
    b.Clear(0xFF445566u);
    std::string reason;
    EXPECT_FALSE(b.LoadFromFile(c.Path, 0, &reason));
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    EXPECT_NE(reason.find(c.Path), std::string::npos) << "the message names the file: " << reason;
    EXPECT_EQ(reason.find("/proc/"), std::string::npos) << "and no name of the program's own: " << reason;
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(2, 1), 0xFF445566u);
  }
}

TEST_F(BadPicture, ListedFormatsWithinTheLimitsLoad) {
  struct Case {
    const char* What;
    std::string Path;
    int W, H;
  };
  const Case cases[] = {
      {"GIF", Write("one.gif", Gif(1, 1)), 1, 1},
      {"JPEG behind 3 MiB of comments", Write("late.jpg", WithSegments(Jpeg(16, 8), Comments(std::size_t(3) << 20))), 16, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    kx::TkxBitmap b(1, 1);
    ASSERT_TRUE(b.LoadFromFile(c.Path));
    EXPECT_EQ(b.Width(), c.W);
    EXPECT_EQ(b.Height(), c.H);
  }
  // A TIFF whose directory follows more than 4 MiB of pixels, as its writers put it.
  kx::TkxBitmap noise(1400, 1100);
  for (int i = 0; i < 1400 * 1100; ++i) noise.Bits()[i] = 0xFF000000u | std::uint32_t(i) * 2654435761u >> 8;
  ASSERT_TRUE(noise.SaveToFile(dir.File("big.tif")));
  ASSERT_GT(std::filesystem::file_size(dir.File("big.tif")), std::uintmax_t(4) << 20);
  kx::TkxBitmap tiff(1, 1);
  ASSERT_TRUE(tiff.LoadFromFile(dir.File("big.tif")));
  EXPECT_EQ(tiff.Width(), 1400);
  EXPECT_EQ(tiff.Pixel(7, 9), noise.Pixel(7, 9));

  kx::TkxBitmap bmp(4, 3);
  bmp.Clear(0xFF102030u);
  ASSERT_TRUE(bmp.SaveToFile(dir.File("small.bmp")));
  kx::TkxBitmap back(1, 1);
  ASSERT_TRUE(back.LoadFromFile(dir.File("small.bmp")));
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(back.Pixel(3, 2), 0xFF102030u);
}

// A photo whose camera was held upright is shown upright: the left half (red) of the stored
// picture becomes the top once turned a quarter to the right.
TEST_F(BadPicture, JpegOrientationIsApplied) {
  const Bytes stored = Jpeg(32, 16);
  struct Case {
    unsigned Orientation;
    int W, H;
    int RedX, RedY, BlueX, BlueY;
  };
  const Case cases[] = {
      {1, 32, 16, 4, 8, 28, 8},  // as stored
      {6, 16, 32, 8, 4, 8, 28},  // turned right: left half on top
      {8, 16, 32, 8, 28, 8, 4},  // turned left: left half at the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Orientation);
    const std::string path = Write("photo.jpg", WithSegments(stored, ExifOrientation(c.Orientation)));
    kx::TkxBitmap b(1, 1);
    ASSERT_TRUE(b.LoadFromFile(path));
    ASSERT_EQ(b.Width(), c.W);
    ASSERT_EQ(b.Height(), c.H);
    EXPECT_GT(int(b.Pixel(c.RedX, c.RedY) >> 16 & 0xFF), 200);
    EXPECT_LT(int(b.Pixel(c.RedX, c.RedY) & 0xFF), 60);
    EXPECT_GT(int(b.Pixel(c.BlueX, c.BlueY) & 0xFF), 200);
    EXPECT_LT(int(b.Pixel(c.BlueX, c.BlueY) >> 16 & 0xFF), 60);
  }
}

// A streamed picture (a style's slot, a "PNG" property, the clipboard's) takes the same checks,
// for the same reasons, and the message names no file: the stream has none.
TEST_F(BadPicture, StreamsAreCheckedAlikeAndNameNoFile) {
  const Bytes png = StoredPng();
  const struct {
    const char* What;
    Bytes Stream;
    std::string Reason;  // a part of the message
  } cases[] = {
      {"PNG declaring 30000 x 30000", PngHeader(30000, 30000), "The picture is 30000 x 30000 pixels, more than the 1 GiB"},
      {"JPEG declaring 30000 x 30000", WithFrameSize(Jpeg(16, 8), 30000, 30000), "The picture is 30000 x 30000 pixels"},
      {"BMP declaring 30000 x 30000", BmpHeader(30000, 30000), "The picture is 30000 x 30000 pixels"},
      {"a PNG cut short", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), "Cannot read the picture: "},
      {"TGA", TgaHeader(), "The picture is not a PNG, JPEG, GIF, BMP or TIFF picture."},
      {"BMP with an info header of 4 GiB", BmpWithHeaderFields(0xFFFFFE28u, 54), "its size is not given"},
      {"BMP with pixels beyond its end", BmpWithHeaderFields(40, 0xFFFFFF00u), "its size is not given"},
      {"BMP with a palette beyond its end", BmpWithHeaderFields(40, 54, 0xA73900A7u), "its size is not given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    kx::TMemoryStream stream;
    stream.WriteBuffer(c.Stream.data(), c.Stream.size());
    stream.SetPosition(0);
    kx::TkxBitmap b(3, 2);
    std::string reason;
    EXPECT_FALSE(b.LoadFromStream(stream, &reason));
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('/'), std::string::npos) << "no file named: " << reason;
    EXPECT_EQ(b.Width(), 3);
  }
  kx::TMemoryStream whole;
  whole.WriteBuffer(png.data(), png.size());
  whole.SetPosition(0);
  kx::TkxBitmap b(1, 1);
  ASSERT_TRUE(b.LoadFromStream(whole));
  EXPECT_EQ(b.Width(), 64);
}

}  // namespace
