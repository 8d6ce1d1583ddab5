#include "kx_style_file.h"

#include <glib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "kx_exceptions.h"
#include "kx_files.h"

namespace kx {

namespace {

constexpr int SectionCount = 8;
constexpr int BuiltSection = 6;  // the seventh, counted from 0

// Reads little-endian fields while counting the bytes that remain, so that no length read from
// the file can ask for more than the file holds.
class BoundedReader {
public:
  explicit BoundedReader(TStream& Stream) : stream_(Stream) {
    const std::int64_t left = Stream.GetSize() - Stream.GetPosition();
    left_ = left > 0 ? left : 0;
  }

  std::uint32_t UInt32() {
    std::uint8_t b[4];
    Take(b, 4);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  }
  std::int32_t Int32() { return static_cast<std::int32_t>(UInt32()); }
  float Single() { return std::bit_cast<float>(UInt32()); }

  // A length or count field of items of ItemSize bytes that must all still be in the stream.
  std::int64_t Length(std::int64_t ItemSize = 1) {
    const std::int32_t n = Int32();
    if (n < 0 || static_cast<std::int64_t>(n) * ItemSize > left_) throw EReadError("Style file length out of range");
    return n;
  }

  void Take(void* Buffer, std::size_t Count) {
    if (static_cast<std::int64_t>(Count) > left_) throw EReadError("Style file ends early");
    stream_.ReadBuffer(Buffer, Count);
    left_ -= static_cast<std::int64_t>(Count);
  }
  std::vector<std::uint8_t> Bytes(std::int64_t Count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Count));
    if (Count > 0) Take(bytes.data(), bytes.size());
    return bytes;
  }
  void Skip(std::int64_t Count) {
    if (Count > left_) throw EReadError("Style file ends early");
    stream_.Seek(Count, TSeekOrigin::soCurrent);
    left_ -= Count;
  }

private:
  TStream& stream_;
  std::int64_t left_ = 0;
};

void WriteUInt32(TStream& Stream, std::uint32_t Value) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8),
                             static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 24)};
  Stream.WriteBuffer(b, 4);
}
void WriteInt32(TStream& Stream, std::int32_t Value) { WriteUInt32(Stream, static_cast<std::uint32_t>(Value)); }
void WriteSingle(TStream& Stream, float Value) { WriteUInt32(Stream, std::bit_cast<std::uint32_t>(Value)); }

// One section; with Build the pictures and the placement go into Record, else they are passed over.
void ReadStyleSection(BoundedReader& Reader, TkxStyleRecord& Record, bool Build) {
  Reader.Int32();  // reserved
  for (auto& picture : Record.Pictures) {
    if (Reader.Int32() == 0) continue;
    Reader.Skip(Reader.Length());  // the slot's name, not used
    const std::int64_t size = Reader.Length();
    if (static_cast<std::uint64_t>(size) > MaxStylePictureBytes) throw EReadError("Style picture too large");
    if (Build)
      picture = Reader.Bytes(size);
    else
      Reader.Skip(size);
  }
  const auto kind = static_cast<std::uint8_t>(Reader.UInt32() & 0xFF);
  std::array<TkxPoint, 4> points;
  for (TkxPoint& p : points) {
    p.X = Reader.Single();
    p.Y = Reader.Single();
  }
  const float offsetX = Reader.Single(), offsetY = Reader.Single(), angle = Reader.Single();
  if (!Build) return;
  Record.Kind = kind;
  Record.Points = points;
  Record.OffsetX = offsetX;
  Record.OffsetY = offsetY;
  Record.Angle = angle;
}

void WriteStyleSection(TStream& Stream, const TkxStyleRecord& Record, bool Empty) {
  WriteInt32(Stream, 0);
  for (int slot = 0; slot < StyleSlotCount; ++slot) {
    const auto& picture = Record.Pictures[slot];
    const bool present = !Empty && picture && slot != static_cast<int>(TkxStyleSlot::Shadow);
    WriteInt32(Stream, present ? 1 : 0);
    if (!present) continue;
    WriteStr(Stream, "");
    WriteInt32(Stream, static_cast<std::int32_t>(picture->size()));
    if (!picture->empty()) Stream.WriteBuffer(picture->data(), picture->size());
  }
  WriteInt32(Stream, Record.Kind);
  for (const TkxPoint& p : Record.Points) {
    WriteSingle(Stream, p.X);
    WriteSingle(Stream, p.Y);
  }
  WriteSingle(Stream, Record.OffsetX);
  WriteSingle(Stream, Record.OffsetY);
  WriteSingle(Stream, Record.Angle);
}

}  // namespace

TkxStyleKind StyleKindOf(std::uint8_t Kind) {
  switch (Kind) {
    case 1: return TkxStyleKind::Perspective;
    case 2: return TkxStyleKind::RotateMove;
    default: return TkxStyleKind::Plain;
  }
}

const char* StyleSlotName(TkxStyleSlot Slot) {
  switch (Slot) {
    case TkxStyleSlot::Texture: return "texture";
    case TkxStyleSlot::Mask: return "mask";
    case TkxStyleSlot::Style: return "style";
    case TkxStyleSlot::Top: return "top";
    case TkxStyleSlot::Shadow: return "shadow";
  }
  return "";
}

std::string ReadStr(TStream& Stream) {
  BoundedReader reader(Stream);
  const auto bytes = reader.Bytes(reader.Length());
  return {bytes.begin(), bytes.end()};
}

void WriteStr(TStream& Stream, std::string_view Text) {
  WriteInt32(Stream, static_cast<std::int32_t>(Text.size()));
  if (!Text.empty()) Stream.WriteBuffer(Text.data(), Text.size());
}

namespace {

// The larger side a style picture's header declares (PNG, JPEG, GIF or BMP); 0 when its header
// gives none that can be read here, which leaves it to the codec's own limits.
std::uint32_t DeclaredPictureSide(const TkxStylePicture& B) {
  auto be16 = [&](std::size_t At) { return std::uint32_t(B[At]) << 8 | B[At + 1]; };
  auto le16 = [&](std::size_t At) { return std::uint32_t(B[At]) | std::uint32_t(B[At + 1]) << 8; };
  auto le32 = [&](std::size_t At) { return le16(At) | le16(At + 2) << 16; };
  auto larger = [](std::int64_t W, std::int64_t H) {
    return std::uint32_t(std::min<std::int64_t>(std::max(W < 0 ? -W : W, H < 0 ? -H : H), UINT32_MAX));
  };
  const std::size_t n = B.size();
  if (n >= 24 && B[0] == 0x89 && B[1] == 'P' && B[12] == 'I' && B[13] == 'H' && B[14] == 'D' && B[15] == 'R')
    return larger(be16(16) << 16 | be16(18), be16(20) << 16 | be16(22));
  if (n >= 10 && B[0] == 'G' && B[1] == 'I' && B[2] == 'F') return larger(le16(6), le16(8));
  if (n >= 26 && B[0] == 'B' && B[1] == 'M')
    return le32(14) == 12 ? larger(le16(18), le16(20)) : larger(std::int32_t(le32(18)), std::int32_t(le32(22)));
  if (n >= 4 && B[0] == 0xFF && B[1] == 0xD8) {
    // The frame header follows the other segments; the scan data starts after all of them.
    std::size_t i = 2;
    while (i + 4 <= n && B[i] == 0xFF) {
      const std::uint8_t marker = B[i + 1];
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      if (marker == 0xDA || marker == 0xD9) break;
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame && i + 9 <= n) return larger(be16(i + 7), be16(i + 5));
      i += 2 + be16(i + 2);
    }
  }
  return 0;
}

}  // namespace

std::optional<TkxStyleRecord> ReadStyleRecord(TStream& Stream) {
  try {
    BoundedReader reader(Stream);
    // The magic's length is checked before its bytes are read.
    if (reader.Int32() != static_cast<std::int32_t>(StyleFileMagic.size())) return std::nullopt;
    char magic[StyleFileMagic.size()];
    reader.Take(magic, sizeof magic);
    if (std::string_view(magic, sizeof magic) != StyleFileMagic) return std::nullopt;
    reader.Int32();
    for (int i = 0; i < 3; ++i) reader.Single();
    reader.Skip(reader.Length(12) * 12);

    // The whole file is parsed before the record is handed out.
    TkxStyleRecord record;
    for (int section = 0; section < SectionCount; ++section)
      ReadStyleSection(reader, record, section == BuiltSection);
    // A picture larger than any style needs makes the file malformed, before anything decodes it.
    for (const auto& picture : record.Pictures)
      if (picture && DeclaredPictureSide(*picture) > MaxStylePictureSide) return std::nullopt;
    return record;
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

void WriteStyleRecord(TStream& Stream, const TkxStyleRecord& Record) {
  for (const auto& picture : Record.Pictures)
    if (picture && picture->size() > MaxStylePictureBytes) throw EWriteError("Style picture too large");
  WriteStr(Stream, StyleFileMagic);
  WriteInt32(Stream, 0);
  for (int i = 0; i < 3; ++i) WriteSingle(Stream, 0.0f);
  WriteInt32(Stream, 0);
  for (int section = 0; section < SectionCount; ++section)
    WriteStyleSection(Stream, Record, section != BuiltSection);
}

std::string StyleFileChecksum(const void* Bytes, std::size_t Count) {
  gchar* sum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, static_cast<const guchar*>(Bytes), Count);
  std::string text = sum ? sum : "";
  g_free(sum);
  return text;
}

std::optional<TkxStyleRecord> LoadStyleRecordFile(const std::string& FileName, std::string* Checksum) {
  auto bytes = ReadRegularFile(FileName, MaxStyleFileBytes);
  if (!bytes) return std::nullopt;
  if (Checksum) *Checksum = StyleFileChecksum(bytes->data(), bytes->size());
  TMemoryStream stream;
  if (!bytes->empty()) stream.WriteBuffer(bytes->data(), bytes->size());
  stream.SetPosition(0);
  return ReadStyleRecord(stream);
}

bool ReplaceUnchangedStyleFile(const std::string& FileName, const std::string& Expected, const TkxStyleRecord& Record,
                               std::string& Checksum) {
  // The content is compared, not the time stamp: a file replaced within the same second, or by
  // a style numbered alike after a delete, differs in its bytes.
  const auto current = ReadRegularFile(FileName, MaxStyleFileBytes);
  if (!current || Expected.empty() || StyleFileChecksum(current->data(), current->size()) != Expected) return false;
  TMemoryStream stream;
  WriteStyleRecord(stream, Record);
  WriteFileAtomically(FileName, stream.Memory(), stream.Bytes().size());
  Checksum = StyleFileChecksum(stream.Memory(), stream.Bytes().size());
  return true;
}

void SaveStyleRecordFile(const std::string& FileName, const TkxStyleRecord& Record) {
  TMemoryStream stream;
  WriteStyleRecord(stream, Record);
  WriteFileAtomically(FileName, stream.Memory(), stream.Bytes().size());
}

}  // namespace kx
