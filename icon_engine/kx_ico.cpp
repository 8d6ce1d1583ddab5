#include "kx_ico.h"

#include <cstdint>
#include <vector>

#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_icon_resample.h"

namespace kx {

namespace {

constexpr std::uint32_t kDirectorySize = 6 + 6 * 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;

void WriteU16(TStream& Stream, std::uint16_t Value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8)};
  Stream.WriteBuffer(bytes, 2);
}

void WriteU32(TStream& Stream, std::uint32_t Value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8),
                                 static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 24)};
  Stream.WriteBuffer(bytes, 4);
}

// Bytes of the AND mask: N rows of 1 bit per pixel, each row padded to 32 bits.
std::uint32_t MaskRowBytes(int N) { return static_cast<std::uint32_t>((N + 31) / 32 * 4); }

std::uint32_t DibBytes(int N) {
  const auto n = static_cast<std::uint32_t>(N);
  return kBitmapHeaderSize + n * n * 4 + n * MaskRowBytes(N);
}

void WriteEntry(TStream& Stream, int N, std::uint32_t Bytes, std::uint32_t Offset) {
  const auto side = static_cast<std::uint8_t>(N >= 256 ? 0 : N);
  const std::uint8_t head[4] = {side, side, 0, 0};  // width, height, colour count, reserved
  Stream.WriteBuffer(head, 4);
  WriteU16(Stream, 1);   // colour planes
  WriteU16(Stream, 32);  // bits per pixel
  WriteU32(Stream, Bytes);
  WriteU32(Stream, Offset);
}

void WriteDib(TStream& Stream, const TkxIconPixels& Pixels) {
  const auto n = static_cast<std::uint32_t>(Pixels.Width);
  WriteU32(Stream, kBitmapHeaderSize);
  WriteU32(Stream, n);
  WriteU32(Stream, 2 * n);  // the colour rows and the AND mask
  WriteU16(Stream, 1);
  WriteU16(Stream, 32);
  WriteU32(Stream, 0);  // no compression
  WriteU32(Stream, n * n * 4);
  for (int i = 0; i < 4; ++i) WriteU32(Stream, 0);  // resolutions, colours used and important
  for (int y = Pixels.Height - 1; y >= 0; --y) WriteDibRow(Stream, Pixels, y);
  // All mask bits clear: the alpha channel alone decides what shows.
  const std::vector<std::uint8_t> mask(static_cast<std::size_t>(n) * MaskRowBytes(Pixels.Width), 0);
  Stream.WriteBuffer(mask.data(), mask.size());
}

}  // namespace

void WriteDibRow(TStream& Stream, const TkxIconPixels& Pixels, int Row) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Pixels.Width) * 4);
  for (int x = 0; x < Pixels.Width; ++x) {
    const std::uint32_t w = Pixels.StraightWord(x, Row);
    for (int b = 0; b < 4; ++b) bytes[static_cast<std::size_t>(x) * 4 + b] = static_cast<std::uint8_t>(w >> (8 * b));
  }
  Stream.WriteBuffer(bytes.data(), bytes.size());
}

std::unique_ptr<TMemoryStream> BuildIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                            const TkxIconPixels& P48, const TkxIconPixels& P64,
                                            const TkxIconPixels& P128, const TMemoryStream& Png256) {
  struct Image {
    const TkxIconPixels* Pixels;  // none for the PNG
    int N;
  };
  // The 256-px PNG comes first, in the directory and in the data: gdk-pixbuf's reader (GTK
  // programs, file-manager thumbnails) cannot decode a PNG entry placed after the largest bitmap.
  const Image images[] = {{nullptr, 256}, {&P32, 32}, {&P48, 48}, {&P64, 64}, {&P128, 128}, {&P16, 16}};
  for (const auto& image : images)
    if (image.Pixels != nullptr) RequireIconSize(*image.Pixels, image.N);

  auto file = std::make_unique<TMemoryStream>();
  WriteU16(*file, 0);  // reserved
  WriteU16(*file, 1);  // icon
  WriteU16(*file, 6);
  std::uint32_t offset = kDirectorySize;
  for (const auto& image : images) {
    const std::uint32_t bytes =
        image.Pixels != nullptr ? DibBytes(image.N) : static_cast<std::uint32_t>(Png256.Bytes().size());
    WriteEntry(*file, image.N, bytes, offset);
    offset += bytes;
  }
  for (const auto& image : images) {
    if (image.Pixels != nullptr)
      WriteDib(*file, *image.Pixels);
    else
      Png256.SaveToStream(*file);
  }
  return file;
}

// Measured on a smooth 256-px preview and on one with photo-like grain: the Up filter at zlib level 1
// takes 1.5 and 2.7 ms for 22 and 74 KB, where the encoder's adaptive choice per row at level 2
// (what gdk-pixbuf's PNG saver gives) takes 3.1 and 5.8 ms for 24 and 82 KB; higher levels
// cost twice the time for 2 to 10 % fewer bytes.
std::unique_ptr<TMemoryStream> MakeIcoPng(TkxBitmap& B256, int Compression, const std::string& Filter) {
  const auto icon = ResampleIcon(B256, 256);
  auto png = std::make_unique<TMemoryStream>();
  if (!icon->SaveToStream(*png, "png", "compression=" + std::to_string(Compression) + " filter=" + Filter) ||
      png->GetSize() == 0)
    throw EWriteError("Unable to encode the 256-pixel icon image as PNG");
  return png;
}

void WriteIcoFile(TkxBitmap& B16, TkxBitmap& B32, TkxBitmap& B48, TkxBitmap& B64, TkxBitmap& B128,
                  TkxBitmap& B256, const std::string& FileName) {
  const auto i16 = ResampleIcon(B16, 16), i32 = ResampleIcon(B32, 32), i48 = ResampleIcon(B48, 48),
             i64 = ResampleIcon(B64, 64), i128 = ResampleIcon(B128, 128);
  const auto png = MakeIcoPng(B256);
  const auto file = BuildIcoFile(IconPixelsOf(*i16), IconPixelsOf(*i32), IconPixelsOf(*i48), IconPixelsOf(*i64),
                                 IconPixelsOf(*i128), *png);
  WriteFileAtomically(FileName, file->Memory(), file->Bytes().size());
}

}  // namespace kx
