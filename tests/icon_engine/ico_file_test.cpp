/*
 * Builds icon files from known pictures and checks them from several sides: field by field in
 * memory, through an image loader, and with the external icotool program. The pixels read back are
 * compared with the pictures that went in. The failure tests swap the global codec class and use
 * unwritable targets, then check that the error is raised and that the folder holds just what it
 * held before. Every test runs on the fixture that sets up the Cairo canvas first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_ico.h"
#include "kx_icon_pictures.h"
#include "kx_platform.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"

namespace {

using kx::test::IconPicture;
using kx::test::PictureKind;
using Bytes = std::vector<std::uint8_t>;

// Each byte is widened before the shift, so a top byte of 0x80 or more does not shift into the
// sign bit of an int. Nothing checks the range here: callers must assert the buffer's size first.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Pictures {
  explicit Pictures(PictureKind kind)
      : p16(16, kind, 1), p32(32, kind, 2), p48(48, kind, 3), p64(64, kind, 4), p128(128, kind, 5),
        p256(256, kind, 6) {}
  IconPicture p16, p32, p48, p64, p128, p256;
  // Writes the previews as bitmaps of their own sizes, which the writer draws 1:1.
  void Write(const std::string& path) const {
    // Temporaries from the six Bitmap() calls live until this whole statement ends, so the
    // references stay valid during the write.
    kx::WriteIcoFile(*p16.Bitmap(), *p32.Bitmap(), *p48.Bitmap(), *p64.Bitmap(), *p128.Bitmap(), *p256.Bitmap(),
                     path);
  }
};

class IcoFile : public testing::Test {
protected:
  void SetUp() override { kx::InitializeCanvasCairo(); }
};

TEST_F(IcoFile, DirectoryBitmapsMasksAndPng) {
  const Pictures pics(PictureKind::Translucent);
  const auto pngStream = kx::MakeIcoPng(*pics.p256.Bitmap());
  // Only a reference: pngStream has to outlive every use of png below.
  const kx::TMemoryStream& png = *pngStream;
  const auto file = kx::BuildIcoFile(pics.p16.View(), pics.p32.View(), pics.p48.View(), pics.p64.View(),
                                     pics.p128.View(), png);
  const Bytes& b = file->Bytes();
  const auto pngSize = static_cast<std::uint32_t>(png.Bytes().size());
  // The 102 bytes of directory are 6 for its head and 6 x 16 for the entries. Adding the 32, 48,
  // 64 and 128-px bitmaps (4264 + 9640 + 16936 + 67624) gives 98566; the PNG and the 1128-byte
  // 16-px bitmap make up the rest. This must be an assertion, because the reads below index the
  // buffer unchecked.
  ASSERT_EQ(b.size(), 98566u + pngSize + 1128u);
  EXPECT_EQ(Le16(b, 0), 0);
  EXPECT_EQ(Le16(b, 2), 1);
  EXPECT_EQ(Le16(b, 4), 6);

  // Each bitmap is its 40-byte header, N rows of N x 4 bytes and an AND mask of N rows padded
  // to 32 bits.
  const struct {
    // Entries stand in directory order, which is also the order of the data, so each offset is the
    // previous offset plus the previous size. For 48 px the size is 40 + 48 x 48 x 4 + 48 x 8 =
    // 9640: a mask row of 48 bits takes two 32-bit words.
    int n;
    std::uint32_t bytes, offset;
    const IconPicture* pic;
  } entries[] = {{256, pngSize, 102, nullptr},             {32, 4264, 102 + pngSize, &pics.p32},
                 {48, 9640, 4366 + pngSize, &pics.p48},     {64, 16936, 14006 + pngSize, &pics.p64},
                 {128, 67624, 30942 + pngSize, &pics.p128}, {16, 1128, 98566 + pngSize, &pics.p16}};
  for (int i = 0; i < 6; ++i) {
    const auto& e = entries[i];
    const std::size_t at = 6 + 16 * i;
    // Width and height have one byte each, so 256 does not fit and is stored as 0.
    EXPECT_EQ(b[at], e.n == 256 ? 0 : e.n) << e.n;
    EXPECT_EQ(b[at + 1], e.n == 256 ? 0 : e.n) << e.n;
    EXPECT_EQ(b[at + 2], 0) << e.n;
    EXPECT_EQ(b[at + 3], 0) << e.n;
    EXPECT_EQ(Le16(b, at + 4), 1) << e.n;
    EXPECT_EQ(Le16(b, at + 6), 32) << e.n;
    EXPECT_EQ(Le32(b, at + 8), e.bytes) << e.n;
    EXPECT_EQ(Le32(b, at + 12), e.offset) << e.n;
    // A null picture marks the PNG entry. Its data must be the PNG stream byte for byte, and the
    // bitmap header checks do not apply to it.
    if (e.pic == nullptr) {
      EXPECT_TRUE(std::equal(png.Bytes().begin(), png.Bytes().end(), b.begin() + e.offset));
      continue;
    }
    const std::size_t h = e.offset;
    // The header's height is twice the picture's, because it counts the colour rows and the mask
    // rows together.
    const std::uint32_t header[] = {40, std::uint32_t(e.n), std::uint32_t(2 * e.n)};
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Le32(b, h + 4 * f), header[f]) << e.n;
    EXPECT_EQ(Le16(b, h + 12), 1) << e.n;
    EXPECT_EQ(Le16(b, h + 14), 32) << e.n;
    EXPECT_EQ(Le32(b, h + 16), 0u) << e.n;
    EXPECT_EQ(Le32(b, h + 20), std::uint32_t(e.n * e.n * 4)) << e.n;
    for (int f = 24; f < 40; f += 4) EXPECT_EQ(Le32(b, h + f), 0u) << e.n;
    // Bottom row first, straight B, G, R, A.
    for (int row = 0; row < e.n; ++row)
      for (int x = 0; x < e.n; ++x) {
        const std::uint32_t stored = Le32(b, h + 40 + (static_cast<std::size_t>(row) * e.n + x) * 4);
        // Stored row 0 is picture row n - 1. The test stops at the first wrong pixel, so a flipped
        // image does not report thousands of failures.
        ASSERT_EQ(stored, e.pic->Straight(x, e.n - 1 - row)) << e.n << " row " << row << " x " << x;
      }
    const std::size_t mask = h + 40 + static_cast<std::size_t>(e.n) * e.n * 4;
    const std::size_t maskEnd = h + e.bytes;
    EXPECT_EQ(maskEnd - mask, static_cast<std::size_t>(e.n) * ((e.n + 31) / 32) * 4) << e.n;
    // The mask stays zero even for these translucent pictures, so transparency is carried by the
    // alpha bytes alone.
    EXPECT_TRUE(std::all_of(b.begin() + mask, b.begin() + maskEnd, [](std::uint8_t v) { return v == 0; })) << e.n;
  }
}

// Loads the PNG stream on its own, outside an icon file. A translucent picture is needed here,
// because with opaque pixels straight and premultiplied colours are the same.
TEST_F(IcoFile, PngEntryIsAStraightColourPng) {
  const IconPicture pic(256, PictureKind::Translucent, 3);
  const auto png = kx::MakeIcoPng(*pic.Bitmap());
  kx::test::TempFolder dir;
  png->SaveToFile(dir.File("big.png"));
  const auto loaded = kx::test::LoadPicture(dir.File("big.png"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(kx::test::FirstDifference(*loaded, pic), "");
}

// GTK programs and file-manager thumbnails read .ico files through gdk-pixbuf, which shows the
// largest entry it can decode: the 256-px PNG where its reader decodes PNG entries, else the
// 128-px bitmap. Either way the picture is one of the file's own, exactly.
TEST_F(IcoFile, GdkPixbufReadsTheLargestEntryItDecodes) {
  for (PictureKind kind : {PictureKind::Opaque, PictureKind::Translucent}) {
    SCOPED_TRACE(kind == PictureKind::Opaque ? "opaque" : "translucent");
    const Pictures pics(kind);
    kx::test::TempFolder dir;
    const std::string path = dir.File("icon.ico");
    pics.Write(path);
    const auto loaded = kx::test::LoadPicture(path);
    ASSERT_TRUE(loaded.has_value());
    // The loaded width tells which entry the reader chose, and so which picture to compare with.
    // Any size other than 256 is held against the 128-px picture and fails if it differs.
    EXPECT_EQ(kx::test::FirstDifference(*loaded, loaded->Width == 256 ? pics.p256 : pics.p128), "");
  }
}

TEST_F(IcoFile, CheckerListsAndExtractsEveryImage) {
  // Without icotool the test returns here and checks nothing.
  if (!kx::test::HaveTool("icotool", "icoutils")) return;
  for (PictureKind kind : {PictureKind::Opaque, PictureKind::Translucent}) {
    const Pictures pics(kind);
    kx::test::TempFolder dir;
    const std::string path = dir.File("icon.ico");
    pics.Write(path);

    const auto list = kx::test::RunTool({"icotool", "-l", path});
    ASSERT_TRUE(list.Started) << list.Err;
    EXPECT_EQ(list.ExitStatus, 0);
    // The error output is checked as well as the exit status, since a tool can print a warning and
    // still exit with 0.
    EXPECT_EQ(list.Err, "") << "icotool complains";
    // Directory order, not size order. The listing numbers images from 1, so index 1 is the 256-px
    // entry and index 6 the 16-px one. The pictures array further down must keep the same order.
    const int order[] = {256, 32, 48, 64, 128, 16};
    std::string expected;
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(order[i]);
      expected += "--icon --index=" + std::to_string(i + 1) + " --width=" + n + " --height=" + n +
                  " --bit-depth=32 --palette-size=0\n";
    }
    EXPECT_EQ(list.Out, expected);

    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    const auto extract = kx::test::RunTool({"icotool", "-x", "-o", out, path});
    EXPECT_EQ(extract.ExitStatus, 0) << extract.Err;
    EXPECT_EQ(extract.Err, "") << "icotool complains";
    const IconPicture* pictures[] = {&pics.p256, &pics.p32, &pics.p48, &pics.p64, &pics.p128, &pics.p16};
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(order[i]);
      // The first name comes out as icon_1_256x256x32.png: index, size and bit depth after the
      // stem of the icon file.
      const std::string name = "icon_" + std::to_string(i + 1) + "_" + n + "x" + n + "x32.png";
      const auto loaded = kx::test::LoadPicture(out + "/" + name);
      ASSERT_TRUE(loaded.has_value()) << name;
      EXPECT_EQ(kx::test::FirstDifference(*loaded, *pictures[i]), "") << name;
    }
  }
}

TEST_F(IcoFile, ImagesOfTheWrongSizeAreRefused) {
  // The first call passes the 64-px view in the 128-px place, the second an empty view as the
  // 16-px image. Each call has just one wrong image, so each shows that its own place is checked.
  const Pictures pics(PictureKind::Opaque);
  const kx::TMemoryStream png;
  EXPECT_THROW(kx::BuildIcoFile(pics.p16.View(), pics.p32.View(), pics.p48.View(), pics.p64.View(),
                                pics.p64.View(), png),
               kx::EInvalidOperation);
  EXPECT_THROW(kx::BuildIcoFile(kx::TkxIconPixels{}, pics.p32.View(), pics.p48.View(), pics.p64.View(),
                                pics.p128.View(), png),
               kx::EInvalidOperation);
}

// A codec that fails every save, or claims success without writing anything.
class BrokenFilter : public kx::TkxFilter {
public:
  explicit BrokenFilter(bool ClaimSuccess) : claim_(ClaimSuccess) {}
  bool LoadFromFile(const std::string&, float, kx::TkxBitmap&) override { return false; }
  bool LoadThumbnailFromFile(const std::string&, float, float, bool, kx::TkxBitmap&) override { return false; }
  bool SaveToFile(const std::string&, kx::TkxBitmap&, const std::string&) override { return claim_; }
  bool LoadFromStream(kx::TStream&, kx::TkxBitmap&) override { return false; }
  bool SaveToStream(kx::TStream&, kx::TkxBitmap&, const std::string&, const std::string&) override { return claim_; }

private:
  bool claim_;
};

// These records stand at namespace scope because the guard stores their addresses in a global
// pointer. The factory makes a new filter on each call and hands over its ownership.
const kx::TkxFilterClass kFailingFilter{"TFailingFilter",
                                        [] { return std::unique_ptr<kx::TkxFilter>(new BrokenFilter(false)); }};
const kx::TkxFilterClass kSilentFilter{"TSilentFilter",
                                       [] { return std::unique_ptr<kx::TkxFilter>(new BrokenFilter(true)); }};

// Puts another codec class in place for the life of the guard.
class FilterClassGuard {
public:
  // Remembers the class in force before replacing it. The destructor puts it back on every way out
  // of the scope, including a failed assertion, so later tests do not run with a broken codec.
  explicit FilterClassGuard(const kx::TkxFilterClass* Class) : saved_(kx::CurrentFilterClass) {
    kx::CurrentFilterClass = Class;
  }
  ~FilterClassGuard() { kx::CurrentFilterClass = saved_; }
  // A copy would restore the saved class a second time, at the end of its own life, perhaps while
  // another class should be in force.
  FilterClassGuard(const FilterClassGuard&) = delete;
  FilterClassGuard& operator=(const FilterClassGuard&) = delete;

private:
  const kx::TkxFilterClass* saved_;
};

TEST_F(IcoFile, FailuresAreRaisedAndLeaveTheOldFile) {
  const Pictures pics(PictureKind::Translucent);
  kx::test::TempFolder dir;
  const std::string path = dir.File("icon.ico");
  const Bytes old = {'o', 'l', 'd'};
  std::ofstream(path, std::ios::binary).write("old", 3);
  // The three codecs stand for a reported failure, a success with no data, and no codec at all.
  // The cast on nullptr gives all the list's elements one type, which the loop needs to deduce it.
  for (const kx::TkxFilterClass* codec : {&kFailingFilter, &kSilentFilter, static_cast<const kx::TkxFilterClass*>(nullptr)}) {
    // Lives for one pass of the loop, so the usual codec is back before the next pass and before
    // the successful write below.
    const FilterClassGuard guard(codec);
    EXPECT_THROW(pics.Write(path), kx::EWriteError) << (codec ? codec->ClassName : "no codec");
    EXPECT_EQ(ReadFileBytes(path), old);
  }
  // The folder listing also catches a temporary file left behind by a failed write.
  EXPECT_THAT(dir.Names(), testing::ElementsAre("icon.ico"));

  pics.Write(path);
  const Bytes written = ReadFileBytes(path);
  // Guards the read in the next line: offset 6 + 8 is the byte count in the first directory entry,
  // the size of the PNG.
  ASSERT_GE(written.size(), 102u);
  EXPECT_EQ(written.size(), 98566u + Le32(written, 6 + 8) + 1128u);

  // A folder that does not exist, and one that nobody may write in, not even the superuser.
  for (const std::string& target : {dir.File("no such folder/icon.ico"), std::string("/proc/kx-test-icon.ico")}) {
    EXPECT_THROW(pics.Write(target), kx::EFCreateError) << target;
    EXPECT_FALSE(std::filesystem::exists(target)) << target;
  }
  // The failed writes must not have created the missing folder either.
  EXPECT_THAT(dir.Names(), testing::ElementsAre("icon.ico"));
}

}  // namespace
