#include "kx_png_encoder.h"

#include <png.h>

#include "kx_pixel_convert.h"

namespace kx {

namespace {

void AppendBytes(png_structp Png, png_bytep Data, png_size_t Count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(Png));
  // No exception may cross libpng's C frames: a failure goes back through its own error path.
  try {
    out->insert(out->end(), Data, Data + Count);
  } catch (...) {
    png_error(Png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// libpng reports errors by a long jump back to the setjmp here, so nothing with a destructor lives
// in this frame: the row buffer and the output belong to the caller.
bool EncodeRows(const std::uint32_t* Words, int Width, int Height, int Compression, int Filter, std::uint8_t* Row,
                std::vector<std::uint8_t>& Out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &Out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Compression);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, Filter);
  png_write_info(png, info);
  for (int y = 0; y < Height; ++y) {
    WordsToStraightRow(Words + std::size_t(y) * std::size_t(Width), Row, std::size_t(Width));
    png_write_row(png, Row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<int> PngRowFilterNamed(const std::string& Name) {
  if (Name == "none") return PNG_FILTER_NONE;
  if (Name == "sub") return PNG_FILTER_SUB;
  if (Name == "up") return PNG_FILTER_UP;
  if (Name == "average") return PNG_FILTER_AVG;
  if (Name == "paeth") return PNG_FILTER_PAETH;
  if (Name == "adaptive") return PNG_ALL_FILTERS;
  return std::nullopt;
}

bool EncodePng(const std::uint32_t* Words, int Width, int Height, int Compression, int Filter,
               std::vector<std::uint8_t>& Out) {
  if (Words == nullptr || Width <= 0 || Height <= 0 || Compression < 0 || Compression > 9) return false;
  std::vector<std::uint8_t> row(std::size_t(Width) * 4);
  Out.clear();
  return EncodeRows(Words, Width, Height, Compression, Filter, row.data(), Out);
}

}  // namespace kx
