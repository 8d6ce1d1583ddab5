/*
 * Checks the style file reader and writer against bytes laid out by hand, then the file, folder
 * and custom-name functions built on them. Bytes assembles the little-endian layout without
 * calling the writer, so a mistake shared by reader and writer still shows up. Read and Write wrap
 * the two stream functions for in-memory strings, and Perspective supplies a record with varied
 * fields. Tests that touch the disk make their own TempFolder, so they share no state and can run
 * in any order.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kx_exceptions.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"
#include "kx_temp_folder.h"

namespace kx {
namespace {

using test::TempFolder;

// Builds style file bytes field by field, independently of the writer.
class Bytes {
public:
  // Stores the low 32 bits, lowest byte first: 0x0301 becomes 01 03 00 00. The parameter is 64
  // bits wide so that -1 and 0xFFFFFFFF can both be passed and give the same four bytes.
  Bytes& I32(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) s_.push_back(static_cast<char>(u >> (8 * i)));
    return *this;
  }
  Bytes& F32(float v) { return I32(std::bit_cast<std::uint32_t>(v)); }
  Bytes& Raw(const std::string& b) {
    s_ += b;
    return *this;
  }
  Bytes& Str(const std::string& b) { return I32(static_cast<std::int64_t>(b.size())).Raw(b); }
  // With the 15-character magic this is 19 bytes of string plus five 4-byte fields, 39 in total.
  // The last integer is the number of 12-byte extra entries that follow the header, here none.
  Bytes& Header(const std::string& magic = "SX_STYLE_FILE_4") { return Str(magic).I32(0).F32(0).F32(0).F32(0).I32(0); }
  // A section without pictures and the given placement.
  Bytes& Section(std::int64_t kind = 0, float fill = 0) {
    // One leading integer, five picture slots marked absent, the kind, then 11 floats: four points
    // of two, two offsets and the angle. That makes 18 fields of 4 bytes, the 72 that the offset
    // and size sums in these tests rely on.
    I32(0);
    for (int i = 0; i < 5; ++i) I32(0);
    I32(kind);
    for (int i = 0; i < 11; ++i) F32(fill);
    return *this;
  }
  const std::string& Text() const { return s_; }

private:
  std::string s_;
};

std::string Minimal() {
  Bytes b;
  b.Header();
  for (int i = 0; i < 8; ++i) b.Section();
  return b.Text();
}

// An empty optional means the bytes were refused; malformed input must not throw, as that would
// fail the calling test.
std::optional<TkxStyleRecord> Read(const std::string& bytes) {
  TStringStream stream(bytes);
  return ReadStyleRecord(stream);
}

std::string Write(const TkxStyleRecord& record) {
  TStringStream stream;
  WriteStyleRecord(stream, record);
  return stream.DataString();
}

TkxStylePicture Picture(const std::string& text) { return {text.begin(), text.end()}; }

TkxStyleRecord Perspective() {
  TkxStyleRecord r;
  r.Kind = 1;
  r.Points = {TkxPoint{0.1f, 0.2f}, TkxPoint{0.9f, 0.05f}, TkxPoint{1.0f, 1.0f}, TkxPoint{0.0f, 0.75f}};
  r.OffsetX = 0.25f;
  r.OffsetY = -0.5f;
  r.Angle = 12.5f;
  r.Picture(TkxStyleSlot::Texture) = Picture("texture bytes");
  r.Picture(TkxStyleSlot::Mask) = Picture("mask!");
  r.Picture(TkxStyleSlot::Style) = Picture("background picture");
  r.Picture(TkxStyleSlot::Top) = Picture("front");
  return r;
}

TEST(StyleFile, MinimalFileIsOnePlainStyle) {
  const std::string bytes = Minimal();
  ASSERT_EQ(bytes.size(), 39u + 8 * 72);
  const auto record = Read(bytes);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, TkxStyleRecord{});
  EXPECT_EQ(StyleKindOf(record->Kind), TkxStyleKind::Plain);
}

TEST(StyleFile, MagicMustMatchExactly) {
  struct Case {
    std::string magic;
    bool read;
  };
  const Case cases[] = {
      {"SX_STYLE_FILE_4", true}, {"sx_style_file_4", false},  {"SX_STYLE_FILE_3", false},
      {"SX_STYLE_FILE_", false}, {"SX_STYLE_FILE_40", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magic);
    Bytes b;
    b.Header(c.magic);
    for (int i = 0; i < 8; ++i) b.Section();
    EXPECT_EQ(Read(b.Text()).has_value(), c.read);
  }
  // A length field that is not 15 is refused before anything else is read.
  EXPECT_FALSE(Read(Bytes().I32(0x7FFFFFFF).Raw(Minimal().substr(4)).Text()));
  EXPECT_FALSE(Read(Bytes().I32(-1).Raw(Minimal().substr(4)).Text()));
}

TEST(StyleFile, ReaderTakesTheSeventhSectionAndSkipsWhatItIsToldTo) {
  Bytes b;
  // The header fields hold values the reader must ignore, apart from the extra count: 2 entries of
  // 12 bytes are the 24 bytes of x it has to step over.
  b.Str("SX_STYLE_FILE_4").I32(99).F32(1).F32(2).F32(3).I32(2).Raw(std::string(24, 'x'));
  for (int i = 0; i < 6; ++i) b.Section(2, 0.5f);
  // Section 7: a texture with a present value of 2 and a name, a front, kind 0x0301.
  b.I32(0);
  // A nonzero value marks a picture as present, not just the 1 that the writer uses. The name is
  // read past and dropped; the data after it becomes the picture.
  b.I32(2).Str("named").Str("TEX");
  b.I32(0).I32(0);
  b.I32(1).Str("").Str("");
  b.I32(0);
  // The low byte alone gives the kind: 0x0301 is read as 1, and the 3 above it is discarded.
  b.I32(0x0301);
  // The values rise in file order, x before y, so Points[3] must be 6 * 0.125 = 0.75 and 7 * 0.125
  // = 0.875.
  for (int i = 0; i < 8; ++i) b.F32(0.125f * i);
  b.F32(0.25f).F32(0.5f).F32(-30);
  b.Section(2, 0.75f).Raw("trailing bytes are not read");

  const auto record = Read(b.Text());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Kind, 1);
  EXPECT_EQ(record->Points[0], (TkxPoint{0, 0.125f}));
  EXPECT_EQ(record->Points[3], (TkxPoint{0.75f, 0.875f}));
  EXPECT_EQ(record->OffsetX, 0.25f);
  EXPECT_EQ(record->OffsetY, 0.5f);
  EXPECT_EQ(record->Angle, -30);
  EXPECT_EQ(record->Picture(TkxStyleSlot::Texture), Picture("TEX"));
  EXPECT_FALSE(record->Picture(TkxStyleSlot::Mask));
  EXPECT_FALSE(record->Picture(TkxStyleSlot::Style));
  EXPECT_EQ(record->Picture(TkxStyleSlot::Top), Picture(""));
  EXPECT_FALSE(record->Picture(TkxStyleSlot::Shadow));
}

// Walks a written file and checks every field against the record.
TEST(StyleFile, WrittenFileHasTheFormatsLayout) {
  TkxStyleRecord record = Perspective();
  record.Picture(TkxStyleSlot::Mask).reset();
  record.Picture(TkxStyleSlot::Shadow) = Picture("never written");
  const std::string file = Write(record);

  std::size_t pos = 0;
  // Advances pos, so the checks below must run in file order. file.at throws past the end instead
  // of reading stray bytes.
  auto i32 = [&] {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(file.at(pos++))) << (8 * i);
    return static_cast<std::int32_t>(v);
  };
  auto f32 = [&] { return std::bit_cast<float>(i32()); };
  auto raw = [&](std::size_t n) {
    std::string s = file.substr(pos, n);
    pos += n;
    return s;
  };

  EXPECT_EQ(i32(), 15);
  EXPECT_EQ(raw(15), "SX_STYLE_FILE_4");
  EXPECT_EQ(i32(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i32(), 0);  // 0.0 as bits
  EXPECT_EQ(i32(), 0);
  const std::string slotPictures[5] = {"texture bytes", "", "background picture", "front", ""};
  for (int section = 0; section < 8; ++section) {
    SCOPED_TRACE(section);
    EXPECT_EQ(i32(), 0);
    for (int slot = 0; slot < 5; ++slot) {
      // Pictures belong to the seventh section, index 6, while the kind and placement are repeated
      // in all eight. The mask was reset and the writer drops the shadow, so both are empty
      // strings here and expect a 0.
      const bool present = section == 6 && !slotPictures[slot].empty();
      ASSERT_EQ(i32(), present ? 1 : 0) << "slot " << slot;
      if (!present) continue;
      EXPECT_EQ(i32(), 0);  // empty name
      ASSERT_EQ(i32(), static_cast<std::int32_t>(slotPictures[slot].size()));
      EXPECT_EQ(raw(slotPictures[slot].size()), slotPictures[slot]);
    }
    EXPECT_EQ(i32(), 1);
    for (const TkxPoint& p : record.Points) {
      EXPECT_EQ(f32(), p.X);
      EXPECT_EQ(f32(), p.Y);
    }
    EXPECT_EQ(f32(), record.OffsetX);
    EXPECT_EQ(f32(), record.OffsetY);
    EXPECT_EQ(f32(), record.Angle);
  }
  EXPECT_EQ(pos, file.size());
  // Three pictures add 8 bytes each for name length and size, plus 13, 18 and 5 bytes of data: 615
  // + 24 + 36 = 675.
  EXPECT_EQ(file.size(), 39u + 8 * 72 + 3 * 8 + 13 + 18 + 5);
}

TEST(StyleFile, WriteThenReadGivesTheSameRecord) {
  TkxStyleRecord rotate;
  rotate.Kind = 2;
  rotate.Angle = -45;
  rotate.OffsetX = 0.5f;
  rotate.Picture(TkxStyleSlot::Mask) = Picture("m");
  TkxStyleRecord odd = Perspective();
  odd.Kind = 7;
  odd.Picture(TkxStyleSlot::Texture) = TkxStylePicture{};  // present but empty
  TkxStyleRecord binary;
  binary.Picture(TkxStyleSlot::Top) = TkxStylePicture(300, 0);
  // Multiplying by the odd number 7 makes the first 256 bytes run through all 256 possible values,
  // among them 0 and line breaks, so text handling or a stop at a zero byte would be noticed.
  for (std::size_t i = 0; i < 300; ++i) (*binary.Picture(TkxStyleSlot::Top))[i] = static_cast<std::uint8_t>(i * 7);

  for (const TkxStyleRecord& record : {TkxStyleRecord{}, Perspective(), rotate, odd, binary}) {
    const auto back = Read(Write(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
  }
  // The shadow is never written.
  TkxStyleRecord shadowed = Perspective();
  shadowed.Picture(TkxStyleSlot::Shadow) = Picture("s");
  const auto back = Read(Write(shadowed));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Picture(TkxStyleSlot::Shadow));
  EXPECT_EQ(*back, Perspective());
}

TEST(StyleFile, EveryTruncationIsRefused) {
  const std::string file = Write(Perspective());
  // Cuts inside the eighth section are the subtle ones: the record is complete by then, but the
  // file must still be refused.
  for (std::size_t n = 0; n < file.size(); ++n) ASSERT_FALSE(Read(file.substr(0, n))) << n;
  EXPECT_TRUE(Read(file));
}

TEST(StyleFile, LengthsAndCountsOutOfRangeAreRefused) {
  // Puts the given lengths in the seventh section's texture slot. No name bytes are written, so a
  // positive name length eats into what follows. After the payload come four absent slots and the
  // kind, then the 11 floats and the eighth section.
  auto withTexture = [](std::int64_t nameLength, std::int64_t size, const std::string& payload) {
    Bytes b;
    b.Header();
    for (int i = 0; i < 6; ++i) b.Section();
    b.I32(0).I32(1).I32(nameLength).I32(size).Raw(payload);
    b.I32(0).I32(0).I32(0).I32(0).I32(0);
    for (int i = 0; i < 11; ++i) b.F32(0);
    b.Section();
    return b.Text();
  };
  auto withExtra = [](std::int64_t count) {
    Bytes b;
    b.Str("SX_STYLE_FILE_4").I32(0).F32(0).F32(0).F32(0).I32(count);
    for (int i = 0; i < 8; ++i) b.Section();
    return b.Text();
  };
  EXPECT_TRUE(Read(withTexture(0, 3, "abc")));
  // Slips one 12-byte entry between the 39-byte header and the sections. This valid case shows
  // that the refusals below come from the values and not from how the files are built.
  EXPECT_TRUE(Read(withExtra(1) .substr(0, 39) + std::string(12, 'e') + withExtra(0).substr(39)));
  struct Case {
    std::string name;
    std::string bytes;
  };
  // The large values also test the arithmetic: 12 * 0x7FFFFFFF wraps to -12 in 32 bits, which
  // would slip past a plain comparison with the remaining length. A size of 2000 is modest but
  // exceeds the 139 bytes left after the size field.
  const Case cases[] = {
      {"negative extra count", withExtra(-1)},
      {"extra entries beyond the end", withExtra(1000)},
      {"huge extra count", withExtra(0x7FFFFFFF)},
      {"negative name length", withTexture(-5, 3, "abc")},
      {"name beyond the end", withTexture(0x7FFFFFF0, 3, "abc")},
      {"negative picture size", withTexture(0, -1, "abc")},
      {"picture beyond the end", withTexture(0, 0x7FFFFFFF, "abc")},
      {"picture longer than the rest", withTexture(0, 2000, "abc")},
  };
  for (const Case& c : cases) EXPECT_FALSE(Read(c.bytes)) << c.name;
}

TEST(StyleFile, PicturesOverTheLimitAreRefused) {
  auto fileWithPicture = [](std::size_t size) {
    TkxStyleRecord r;
    r.Picture(TkxStyleSlot::Style) = TkxStylePicture(size, 0xAB);
    TStringStream stream;
    WriteStyleRecord(stream, r);
    return stream.DataString();
  };
  const std::string atLimit = fileWithPicture(MaxStylePictureBytes);
  EXPECT_TRUE(Read(atLimit));
  // The same file with the size field raised by one and one more byte in the picture.
  const std::size_t sizeField = 39 + 6 * 72 + 4 + 4 * 3 + 4;
  std::string over = atLimit;
  const std::uint32_t size = static_cast<std::uint32_t>(MaxStylePictureBytes + 1);
  std::memcpy(&over[sizeField], &size, 4);
  // The extra byte keeps the file consistent with its size field, so the refusal is due to the
  // limit and not to a length mismatch.
  over.insert(sizeField + 4, 1, '\xAB');
  EXPECT_FALSE(Read(over));

  TkxStyleRecord big;
  big.Picture(TkxStyleSlot::Texture) = TkxStylePicture(MaxStylePictureBytes + 1);
  TStringStream stream;
  EXPECT_THROW(WriteStyleRecord(stream, big), EWriteError);
}

// A picture declaring more than 4096 pixels a side makes its file malformed before anything
// decodes it (a few compressed bytes can declare gigabytes).
TEST(StyleFile, PicturesDeclaringMoreThan4096ASideAreRefused) {
  auto be32 = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  auto le32 = [&](std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
  auto png = [&](std::uint32_t w, std::uint32_t h) {
    // The explicit length 5 keeps the zero bytes, which would otherwise end the string. There is
    // no pixel data, so the dimensions must be judged from the header.
    return std::string("\x89PNG\r\n\x1a\n") + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
  };
  auto jpeg = [](unsigned w, unsigned h) {
    // A comment segment, then the frame header.
    return std::string("\xFF\xD8\xFF\xFE\x00\x04hi\xFF\xC0\x00\x11\x08", 13) + char(h >> 8) + char(h) +
           char(w >> 8) + char(w) + std::string("\x03\x01\x22\x00", 4);
  };
  auto gif = [&](unsigned w, unsigned h) { return "GIF89a" + le16(w) + le16(h) + std::string(3, '\0'); };
  auto bmp = [&](std::int32_t w, std::int32_t h) {
    // A negative height is valid in a BMP and means the top row comes first, so the limit applies
    // to the magnitude: -5000 counts as 5000.
    return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(std::uint32_t(w)) + le32(std::uint32_t(h));
  };
  struct Case {
    const char* What;
    std::string Picture;
    bool Read;
  };
  const Case cases[] = {
      {"PNG 4096 x 4096", png(4096, 4096), true},  {"PNG 4097 wide", png(4097, 16), false},
      {"PNG 30000 high", png(16, 30000), false},   {"JPEG 4096 x 10", jpeg(4096, 10), true},
      {"JPEG 5000 wide", jpeg(5000, 10), false},   {"GIF 4100 high", gif(10, 4100), false},
      {"BMP top row first", bmp(10, -5000), false}, {"BMP 200 x 100", bmp(200, 100), true},
      {"no header known", "texture bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TkxStyleRecord r;
    r.Picture(TkxStyleSlot::Mask) = Picture(c.Picture);
    EXPECT_EQ(Read(Write(r)).has_value(), c.Read);
  }
}

TEST(StyleFile, FilesAreReadOnlyWhenRegularAndValid) {
  TempFolder folder;
  folder.Write("good.sxsp", Write(Perspective()));
  folder.Write("short.sxsp", Write(Perspective()).substr(0, 100));
  ASSERT_EQ(::mkdir(folder.File("folder.sxsp").c_str(), 0755), 0);
  // Opening a pipe for reading normally blocks until a writer appears, so a loader that did not
  // sort out the file type first could hang here.
  ASSERT_EQ(::mkfifo(folder.File("pipe.sxsp").c_str(), 0644), 0);
  folder.Write("huge.sxsp", Minimal());
  // Grows a valid file with zeros to one byte over the limit. The reader ignores trailing bytes,
  // so the size check is what refuses it.
  ASSERT_EQ(::truncate(folder.File("huge.sxsp").c_str(), static_cast<off_t>(MaxStyleFileBytes) + 1), 0);

  EXPECT_EQ(LoadStyleRecordFile(folder.File("good.sxsp")), Perspective());
  for (const char* name : {"short.sxsp", "folder.sxsp", "pipe.sxsp", "huge.sxsp", "missing.sxsp"})
    EXPECT_FALSE(LoadStyleRecordFile(folder.File(name))) << name;
}

TEST(StyleFile, SavingReplacesTheFileWhole) {
  TempFolder folder;
  folder.Write("custom_1.sxsp", "old");
  SaveStyleRecordFile(folder.File("custom_1.sxsp"), Perspective());
  EXPECT_EQ(LoadStyleRecordFile(folder.File("custom_1.sxsp")), Perspective());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"custom_1.sxsp"});
}

TEST(StyleFolder, ScanReadsShippedStylesFirstAndMarksCustomOnes) {
  TempFolder folder;
  TkxStyleRecord shipped;
  shipped.Angle = 1;
  TkxStyleRecord other;
  other.Angle = 2;
  folder.Write("custom_2.sxsp", Write(Perspective()));
  folder.Write("plain.sxsp", Write(shipped));
  folder.Write("xcustom_1.sxsp", Write(other));
  folder.Write("custom_bad.sxsp", Minimal().substr(0, 50));
  folder.Write("lower.sxsp", Bytes().Header("sx_style_file_4").Raw(Minimal().substr(39)).Text());
  folder.Write("style.txt", Write(shipped));
  folder.Write("style.sxsp.bak", Write(shipped));
  ASSERT_EQ(::mkdir(folder.File("dir.sxsp").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(folder.File("custom_9.sxsp").c_str(), 0644), 0);

  const auto entries = ScanStyleFolder(folder.Path());
  ASSERT_EQ(entries.size(), 3u);
  // Shipped styles come in the folder's order, so either of the two may be first.
  const bool plainFirst = entries[0].Record == shipped;
  EXPECT_EQ(entries[plainFirst ? 0 : 1].FileName, folder.File("plain.sxsp"));
  EXPECT_EQ(entries[plainFirst ? 1 : 0].FileName, folder.File("xcustom_1.sxsp"));
  EXPECT_EQ(entries[plainFirst ? 1 : 0].Record, other);
  EXPECT_FALSE(entries[0].Custom);
  EXPECT_FALSE(entries[1].Custom);
  EXPECT_EQ(entries[2].FileName, folder.File("custom_2.sxsp"));
  EXPECT_EQ(entries[2].Record, Perspective());
  EXPECT_TRUE(entries[2].Custom);
}

TEST(StyleFolder, EmptyOrMissingFolderHasNoStyles) {
  TempFolder folder;
  EXPECT_TRUE(ScanStyleFolder(folder.Path()).empty());
  EXPECT_TRUE(ScanStyleFolder(folder.File("missing")).empty());
}

TEST(StyleFolder, NewCustomStyleTakesTheFirstFreeNumber) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  // A gap is filled before the numbering goes on, and custom_2.txt does not occupy number 2
  // because the extension differs.
  const Case cases[] = {
      {{}, "custom_1.sxsp"},
      {{"custom_1.sxsp", "custom_2.sxsp"}, "custom_3.sxsp"},
      {{"custom_2.sxsp"}, "custom_1.sxsp"},
      {{"custom_1.sxsp", "custom_3.sxsp", "custom_01.sxsp", "custom_2.txt"}, "custom_2.sxsp"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The contents are no valid style, so it is the name that counts as taken.
    for (const std::string& name : c.existing) folder.Write(name, "taken " + name);
    const std::string path = CreateCustomStyleFile(folder.Path(), Perspective());
    EXPECT_EQ(path, folder.File(c.expected));
    EXPECT_EQ(LoadStyleRecordFile(path), Perspective());
    for (const std::string& name : c.existing) EXPECT_EQ(folder.Read(name), "taken " + name);
    EXPECT_EQ(folder.Names().size(), c.existing.size() + 1);
  }
}

TEST(StyleFolder, CustomStyleNamesSkipEntriesOfEveryKind) {
  TempFolder folder;
  ASSERT_EQ(::mkdir(folder.File("custom_1.sxsp").c_str(), 0755), 0);
  // The link's target does not exist, so a check that follows links would call this name free.
  ASSERT_EQ(::symlink(folder.File("nowhere").c_str(), folder.File("custom_2.sxsp").c_str()), 0);
  EXPECT_EQ(CreateCustomStyleFile(folder.Path(), TkxStyleRecord{}), folder.File("custom_3.sxsp"));
  EXPECT_THROW(CreateCustomStyleFile(folder.File("missing"), TkxStyleRecord{}), EFCreateError);
}

}  // namespace
}  // namespace kx
