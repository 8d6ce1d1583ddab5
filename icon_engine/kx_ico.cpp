#include "kx_ico.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

#include "kx_exceptions.h"
#include "kx_files.h"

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

void RequireSize(const TkxIconPixels& Pixels, int N) {
  if (Pixels.Bits == nullptr || Pixels.Width != N || Pixels.Height != N)
    throw EInvalidOperation("icon image of " + std::to_string(Pixels.Width) + " x " +
                            std::to_string(Pixels.Height) + " pixels where " + std::to_string(N) +
                            " x " + std::to_string(N) + " are needed");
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

struct PixbufFree {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};

}  // namespace

void WriteDibRow(TStream& Stream, const TkxIconPixels& Pixels, int Row) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Pixels.Width) * 4);
  for (int x = 0; x < Pixels.Width; ++x) {
    const std::uint32_t w = Pixels.StraightWord(x, Row);
    for (int b = 0; b < 4; ++b) bytes[static_cast<std::size_t>(x) * 4 + b] = static_cast<std::uint8_t>(w >> (8 * b));
  }
  Stream.WriteBuffer(bytes.data(), bytes.size());
}

bool EncodeIcoPng(const TkxIconPixels& Pixels, TStream& Stream) {
  if (Pixels.Bits == nullptr || Pixels.Width < 1 || Pixels.Height < 1) return false;
  std::unique_ptr<GdkPixbuf, PixbufFree> pixbuf(
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, Pixels.Width, Pixels.Height));
  if (!pixbuf) return false;
  guchar* base = gdk_pixbuf_get_pixels(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  for (int y = 0; y < Pixels.Height; ++y) {
    guchar* p = base + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < Pixels.Width; ++x, p += 4) {
      const std::uint32_t w = Pixels.StraightWord(x, y);
      p[0] = static_cast<guchar>(w >> 16);
      p[1] = static_cast<guchar>(w >> 8);
      p[2] = static_cast<guchar>(w);
      p[3] = static_cast<guchar>(w >> 24);
    }
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", &error, nullptr);
  if (error != nullptr) g_error_free(error);
  if (!ok || buffer == nullptr) {
    g_free(buffer);
    return false;
  }
  try {
    Stream.WriteBuffer(buffer, size);
  } catch (...) {
    g_free(buffer);
    throw;
  }
  g_free(buffer);
  return true;
}

std::unique_ptr<TMemoryStream> BuildIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                            const TkxIconPixels& P48, const TkxIconPixels& P64,
                                            const TkxIconPixels& P128, const TMemoryStream& Png256) {
  struct Image {
    const TkxIconPixels* Pixels;  // none for the PNG
    int N;
  };
  const Image images[] = {{&P32, 32}, {&P48, 48}, {&P64, 64}, {&P128, 128}, {nullptr, 256}, {&P16, 16}};
  for (const auto& image : images)
    if (image.Pixels != nullptr) RequireSize(*image.Pixels, image.N);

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

void WriteIcoFile(const TkxIconPixels& P16, const TkxIconPixels& P32, const TkxIconPixels& P48,
                  const TkxIconPixels& P64, const TkxIconPixels& P128, const TkxIconPixels& P256,
                  const std::string& FileName) {
  RequireSize(P256, 256);
  TMemoryStream png;
  if (!EncodeIcoPng(P256, png)) throw EWriteError("Unable to encode the 256-pixel icon image as PNG");
  const auto file = BuildIcoFile(P16, P32, P48, P64, P128, png);
  WriteFileAtomically(FileName, file->Memory(), file->Bytes().size());
}

}  // namespace kx
