/*
 * Checks .icns data made by the kx builders and writer, from the order of the elements down to
 * single pixels. Pictures supplies an image for each of five sizes; SplitIcns cuts the result into
 * elements, DecodeColour unpacks the colour planes, and Boxes cuts up the JP2 picture in a similar
 * way. Where outside tools are installed, they read the output too, and the pictures they extract
 * are compared with the sources. Tests that call Pictures::Write use a fixture that first
 * initializes the cairo canvas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_icns.h"
#include "kx_icns_rle_decode.h"
#include "kx_icon_pictures.h"
#include "kx_platform.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"

namespace {

using kx::test::IconPicture;
using kx::test::PictureKind;
using Bytes = std::vector<std::uint8_t>;

// Reads four bytes, so callers check the size first. The bytes are widened before shifting because
// a promoted int would overflow for a first byte of 128 or more. The bytes 0, 0, 1, 8 give 264.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t BigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

Bytes ReadFileBytes(const std::string& path) {
  // Binary mode and buffer iterators keep the bytes as they are, with no white space skipped. A
  // file that cannot be opened yields an empty vector, which then fails the comparison with the
  // expected bytes.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Leaving the function closes the stream, so the bytes are flushed before an outside tool opens
  // the path.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct Element {
  std::string Type;
  std::uint32_t Length = 0;  // as the element's header says, counting its 8 header bytes
  Bytes Body;
};

// Splits a .icns file into its elements; fails the test when a length runs past the end.
std::vector<Element> SplitIcns(const Bytes& file) {
  std::vector<Element> elements;
  EXPECT_GE(file.size(), 8u);
  // EXPECT does not stop the function, so this return protects the header reads below.
  if (file.size() < 8) return elements;
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "icns");
  EXPECT_EQ(BigEndian32(&file[4]), file.size()) << "total length field";
  std::size_t pos = 8;
  while (pos + 8 <= file.size()) {
    Element e;
    e.Type.assign(file.begin() + pos, file.begin() + pos + 4);
    e.Length = BigEndian32(&file[pos + 4]);
    EXPECT_GE(e.Length, 8u) << e.Type;
    EXPECT_LE(pos + e.Length, file.size()) << e.Type;
    // A length of 0 would loop forever and one of 1 to 7 would land inside the header; a length
    // past the end would copy from outside the file.
    if (e.Length < 8 || pos + e.Length > file.size()) break;
    e.Body.assign(file.begin() + pos + 8, file.begin() + pos + e.Length);
    elements.push_back(std::move(e));
    pos += elements.back().Length;
  }
  // The loop stops with fewer than 8 bytes left, so a stray tail too short for a header shows up
  // here.
  EXPECT_EQ(pos, file.size()) << "bytes after the last element";
  return elements;
}

// Decodes the three coded planes of a colour element body into straight $00RRGGBB words.
std::vector<std::uint32_t> DecodeColour(const Bytes& body, int n, std::size_t skip) {
  const std::size_t count = static_cast<std::size_t>(n) * n;
  std::vector<std::uint32_t> words(count, 0);
  std::size_t pos = skip;
  for (int shift : {16, 8, 0}) {
    // Decode packet by packet until the plane is complete; the next plane starts right after.
    Bytes plane;
    while (plane.size() < count && pos < body.size()) {
      const std::uint8_t c = body[pos];
      // The control byte sets the packet size: below 128 it is followed by c + 1 literal bytes, so
      // 4 means a packet of 6 bytes; otherwise one byte to repeat follows. As len is at least 2,
      // pos always advances.
      const std::size_t len = c < 128 ? c + 2u : 2u;
      // The size is cut to what is left, so a truncated last packet is not read past the body.
      const auto packet = kx::test::IcnsRleDecode(&body[pos], std::min(len, body.size() - pos));
      if (!packet) break;
      plane.insert(plane.end(), packet->begin(), packet->end());
      pos += len;
    }
    EXPECT_EQ(plane.size(), count) << "plane " << shift;
    // The last packet may overshoot the plane; that fails the check above, and the bound keeps the
    // copy inside words.
    for (std::size_t i = 0; i < std::min(count, plane.size()); ++i) words[i] |= std::uint32_t(plane[i]) << shift;
  }
  EXPECT_EQ(pos, body.size()) << "colour element ends with its third plane";
  return words;
}

// The same five images go in by two routes, pixel views for Build and bitmaps for Write, so a test
// can compare the two results byte for byte.
struct Pictures {
  explicit Pictures(PictureKind kind)
      : p16(16, kind, 1), p32(32, kind, 2), p48(48, kind, 3), p128(128, kind, 4), p256(256, kind, 5) {}
  IconPicture p16, p32, p48, p128, p256;
  std::unique_ptr<kx::TMemoryStream> Build() const {
    return kx::BuildIcnsFile(p16.View(), p32.View(), p48.View(), p128.View(), p256.View());
  }
  // Writes the previews as bitmaps of their own sizes, which the writer draws 1:1.
  void Write(const std::string& path) const {
    kx::WriteIcnsFile(*p16.Bitmap(), *p32.Bitmap(), *p48.Bitmap(), *p128.Bitmap(), *p256.Bitmap(), path);
  }
};

class IcnsWriter : public testing::Test {
protected:
  void SetUp() override { kx::InitializeCanvasCairo(); }
};

TEST(IcnsFile, ElementsInOrderWithTheirLengthsAndStraightColour) {
  for (PictureKind kind : {PictureKind::Opaque, PictureKind::Translucent}) {
    const Pictures pics(kind);
    const auto file = pics.Build();
    const auto elements = SplitIcns(file->Bytes());
    std::vector<std::string> types;
    for (const auto& e : elements) types.push_back(e.Type);
    // A mismatch ends the test, as the indexes below rely on nine elements: colour at 2 * s, its
    // mask at 2 * s + 1 and the JP2 picture at 8.
    ASSERT_THAT(types, testing::ElementsAre("is32", "s8mk", "il32", "l8mk", "ih32", "h8mk", "it32", "t8mk", "ic08"));

    const IconPicture* sizes[] = {&pics.p16, &pics.p32, &pics.p48, &pics.p128};
    for (int s = 0; s < 4; ++s) {
      const IconPicture& pic = *sizes[s];
      const int n = pic.N();
      const Element& colour = elements[2 * s];
      const Element& mask = elements[2 * s + 1];
      const bool it32 = n == 128;
      if (it32) {
        ASSERT_GE(colour.Body.size(), 4u);
        EXPECT_EQ(BigEndian32(colour.Body.data()), 0u) << "it32 opens with four zero bytes";
      }
      const auto rgb = DecodeColour(colour.Body, n, it32 ? 4 : 0);
      // Masks are not compressed: one byte per pixel plus the header, so 16 x 16 gives 264. This
      // check also guards the reads of mask.Body[i].
      ASSERT_EQ(mask.Length, static_cast<std::uint32_t>(n * n + 8)) << mask.Type;
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * n + x;
          // Translucent pixels would differ here if the file held premultiplied colour.
          const std::uint32_t straight = pic.Straight(x, y);
          ASSERT_EQ(rgb[i], straight & 0xFFFFFF) << colour.Type << " at " << x << ", " << y;
          ASSERT_EQ(mask.Body[i], straight >> 24) << mask.Type << " at " << x << ", " << y;
        }
    }
    const Element& jp2 = elements[8];
    // A JP2 file opens with its 12-byte signature box.
    const Bytes signature = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    ASSERT_GE(jp2.Body.size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), jp2.Body.begin()));
  }
}

TEST(IcnsFile, TransparentSmallImageCodesAsTwoRunsPerPlane) {
  const IconPicture clear(16, PictureKind::Transparent);
  const auto stream = kx::BuildIcnsRgbElement(clear.View(), kx::TkxIcnsSize::is16);
  Bytes expected = {'i', 's', '3', '2', 0, 0, 0, 20};
  // A run byte c stands for c - 125 copies: 0xFF gives 130, the longest run, and 0xFB gives 126,
  // together the 256 pixels of a plane. Three planes of 4 bytes and the 8-byte header make the
  // length 20 above.
  for (int plane = 0; plane < 3; ++plane) expected.insert(expected.end(), {0xFF, 0, 0xFB, 0});
  expected.insert(expected.end(), {'s', '8', 'm', 'k', 0, 0, 1, 8});
  expected.insert(expected.end(), 256, 0);
  EXPECT_EQ(stream->Bytes(), expected);
}

TEST(IcnsFile, ImagesOfTheWrongSizeAreRefused) {
  const IconPicture p32(32, PictureKind::Opaque);
  EXPECT_THROW(kx::BuildIcnsRgbElement(p32.View(), kx::TkxIcnsSize::is16), kx::EInvalidOperation);
  EXPECT_THROW(kx::BuildIcnsRgbElement(kx::TkxIconPixels{}, kx::TkxIcnsSize::is16), kx::EInvalidOperation);
  const Pictures pics(PictureKind::Opaque);
  // The first four images fit; the 128-pixel one in the 256-pixel place is what gets refused.
  EXPECT_THROW(kx::BuildIcnsFile(pics.p16.View(), pics.p32.View(), pics.p48.View(), pics.p128.View(),
                                 pics.p128.View()),
               kx::EInvalidOperation);
}

TEST(IcnsFile, FailedJpeg2000EncodingIsReported) {
  // Six resolution levels need at least 32 pixels a side, so the encoder refuses 16 x 16.
  const IconPicture tiny(16, PictureKind::Opaque);
  // A failed encoding must leave the stream empty, so that no partial picture can be taken for a
  // result.
  kx::TMemoryStream out;
  EXPECT_FALSE(kx::EncodeJp2Image(tiny.View(), out));
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_FALSE(kx::EncodeJp2Image(kx::TkxIconPixels{}, out));
  // The element builder turns the encoder's false into an exception instead of returning a header
  // with no picture behind it.
  EXPECT_THROW(kx::BuildIcnsJp2Element(tiny.View()), kx::EWriteError);
}

TEST_F(IcnsWriter, CheckerListsAndExtractsEveryImage) {
  if (!kx::test::HaveTool("icns2png", "icnsutils")) return;
  for (PictureKind kind : {PictureKind::Opaque, PictureKind::Translucent}) {
    const Pictures pics(kind);
    // Each kind gets a new folder, so files extracted in the first pass cannot stand in for those
    // of the second.
    kx::test::TempFolder dir;
    const std::string path = dir.File("icon.icns");
    pics.Write(path);

    const auto list = kx::test::RunTool({"icns2png", "-l", path});
    ASSERT_TRUE(list.Started) << list.Err;
    EXPECT_EQ(list.ExitStatus, 0) << list.Out << list.Err;
    for (const char* line : {"'is32' 16x16 32-bit icon", "'s8mk' 16x16 8-bit mask", "'il32' 32x32 32-bit icon",
                             "'l8mk' 32x32 8-bit mask", "'ih32' 48x48 32-bit icon", "'h8mk' 48x48 8-bit mask",
                             "'it32' 128x128 32-bit icon", "'t8mk' 128x128 8-bit mask",
                             "'ic08' 256x256 32-bit icon", "9 elements total"})
      EXPECT_THAT(list.Out, testing::HasSubstr(line));

    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    const auto extract = kx::test::RunTool({"icns2png", "-x", "-o", out, path});
    ASSERT_TRUE(extract.Started) << extract.Err;
    EXPECT_EQ(extract.ExitStatus, 0) << extract.Out << extract.Err;
    // Nine elements give five images because each mask becomes the alpha of its colour element,
    // while ic08 carries its own opacity.
    EXPECT_THAT(extract.Out, testing::HasSubstr("Extracted 5 images"));
    const std::map<std::string, const IconPicture*> expected = {
        {"icon_16x16x32.png", &pics.p16},   {"icon_32x32x32.png", &pics.p32},
        {"icon_48x48x32.png", &pics.p48},   {"icon_128x128x32.png", &pics.p128},
        {"icon_256x256x32.png", &pics.p256}};
    for (const auto& [name, pic] : expected) {
      const auto loaded = kx::test::LoadPicture(out + "/" + name);
      ASSERT_TRUE(loaded.has_value()) << name;
      EXPECT_EQ(kx::test::FirstDifference(*loaded, *pic), "") << name;
    }
  }
}

// The boxes of a JP2 file (or of a super box's contents): type and contents.
std::vector<std::pair<std::string, Bytes>> Boxes(const Bytes& data) {
  std::vector<std::pair<std::string, Bytes>> boxes;
  std::size_t pos = 0;
  // A box starts with a 4-byte length and a 4-byte type, and the length counts both, which is why
  // the contents begin at pos + 8.
  while (pos + 8 <= data.size()) {
    std::size_t len = BigEndian32(&data[pos]);
    if (len == 0) len = data.size() - pos;  // the last box runs to the end
    // In JP2 a length of 1 announces a 64-bit length; it stops the walk like the other values
    // below 8, and the boxes found so far are returned.
    if (len < 8 || pos + len > data.size()) break;
    boxes.emplace_back(std::string(data.begin() + pos + 4, data.begin() + pos + 8),
                       Bytes(data.begin() + pos + 8, data.begin() + pos + len));
    pos += len;
  }
  return boxes;
}

TEST(IcnsFile, Jpeg2000ImageIsLosslessSrgbWithAnOpacityChannel) {
  const bool tools = kx::test::HaveTool("opj_decompress", "libopenjp2-tools") &&
                     kx::test::HaveTool("opj_dump", "libopenjp2-tools");
  const IconPicture pic(256, PictureKind::Translucent, 9);
  const auto element = kx::BuildIcnsJp2Element(pic.View());
  // This refers to bytes owned by element, which has to stay alive while they are read.
  const Bytes& bytes = element->Bytes();
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ic08");
  EXPECT_EQ(BigEndian32(&bytes[4]), bytes.size());
  const Bytes jp2(bytes.begin() + 8, bytes.end());

  // Header box: image header, then the enumerated sRGB colour box (colr), then the channel
  // definitions (channel, type, association): three colours and opacity for the whole image.
  const auto top = Boxes(jp2);
  const auto header = std::find_if(top.begin(), top.end(), [](const auto& b) { return b.first == "jp2h"; });
  ASSERT_NE(header, top.end());
  const auto inner = Boxes(header->second);
  std::vector<std::string> innerTypes;
  for (const auto& b : inner) innerTypes.push_back(b.first);
  ASSERT_THAT(innerTypes, testing::ElementsAre("ihdr", "colr", "cdef"));
  const Bytes& colr = inner[1].second;
  // Three single bytes come first and then the 4-byte colour space number, hence the offset 3
  // below.
  ASSERT_EQ(colr.size(), 7u);
  EXPECT_EQ(colr[0], 1) << "enumerated colour space";
  EXPECT_EQ(BigEndian32(&colr[3]), 16u) << "sRGB";
  const Bytes& cdef = inner[2].second;
  // A 2-byte count, then four entries of three 2-byte fields. Field 1 of entry 3 is at 2 + 18 + 2
  // = 22 and must be 1, which marks opacity.
  ASSERT_EQ(cdef.size(), 2u + 4 * 6);
  EXPECT_EQ(BigEndian16(&cdef[0]), 4);
  const std::uint16_t entries[4][3] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 1, 0}};
  for (int i = 0; i < 4; ++i)
    for (int f = 0; f < 3; ++f) EXPECT_EQ(BigEndian16(&cdef[2 + i * 6 + f * 2]), entries[i][f]) << i << "," << f;

  // The structure checks above need no tools, so they run on any machine; the rest depends on both
  // programs.
  if (!tools) return;
  kx::test::TempFolder dir;
  const std::string jp2Path = dir.File("big.jp2");
  WriteFileBytes(jp2Path, jp2.data(), jp2.size());
  const auto dump = kx::test::RunTool({"opj_dump", "-i", jp2Path});
  EXPECT_EQ(dump.ExitStatus, 0) << dump.Err;
  EXPECT_THAT(dump.Out, testing::HasSubstr("x1=256, y1=256"));
  EXPECT_THAT(dump.Out, testing::HasSubstr("numcomps=4"));
  EXPECT_THAT(dump.Out, testing::HasSubstr("numlayers=1"));
  EXPECT_THAT(dump.Out, testing::HasSubstr("numresolutions=6"));
  // The pixel comparison below demands equality, which the irreversible wavelet would not give.
  EXPECT_THAT(dump.Out, testing::HasSubstr("qmfbid=1")) << "reversible wavelet";

  const std::string png = dir.File("big.png");
  const auto decode = kx::test::RunTool({"opj_decompress", "-i", jp2Path, "-o", png});
  EXPECT_EQ(decode.ExitStatus, 0) << decode.Out << decode.Err;
  const auto loaded = kx::test::LoadPicture(png);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(kx::test::FirstDifference(*loaded, pic), "");
}

TEST_F(IcnsWriter, WrittenFileIsTheBuiltFileAndFailuresLeaveNone) {
  const Pictures pics(PictureKind::Translucent);
  kx::test::TempFolder dir;
  const std::string path = dir.File("icon.icns");
  // The temporary stream closes at the end of this statement, so the old file is complete before
  // Write replaces it.
  std::ofstream(path) << "an older file";
  pics.Write(path);
  EXPECT_EQ(ReadFileBytes(path), pics.Build()->Bytes());
  // A single name means that no helper file was left beside the result.
  EXPECT_THAT(dir.Names(), testing::ElementsAre("icon.icns"));

  // A folder that does not exist, and one that nobody may write in, not even the superuser.
  for (const std::string& target : {dir.File("no such folder/icon.icns"), std::string("/proc/kx-test-icon.icns")}) {
    EXPECT_THROW(pics.Write(target), kx::EFCreateError) << target;
    EXPECT_FALSE(std::filesystem::exists(target)) << target;
  }
  // The missing folder was not created on the way, and the file written earlier is still there.
  EXPECT_THAT(dir.Names(), testing::ElementsAre("icon.icns"));
}

}  // namespace
