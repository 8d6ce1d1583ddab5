#include "kx_decoded_copy.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "kx_bitmap.h"
#include "kx_filter_gtk.h"
#include "kx_pixel_convert.h"

namespace kx {

namespace {

std::uintptr_t PageSize() {
  static const std::uintptr_t page = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 && (p & (p - 1)) == 0 ? std::uintptr_t(p) : std::uintptr_t(0);
  }();
  return page;
}

// Hands the whole pages of a decoded picture's buffer below an address back to the kernel, in
// steps of a megabyte or more (fewer calls, the same peak within a megabyte). Only for a picture
// nobody else holds, which is freed right after the copy; the pages handed back read as zeros
// until then, and the partial page at either end is kept.
class TReleasedFront {
public:
  TReleasedFront(const guint8* Start, bool Sole)
      : start_(reinterpret_cast<std::uintptr_t>(Start)), released_(start_), sole_(Sole && PageSize() != 0) {}
  TReleasedFront(const TReleasedFront&) = delete;
  TReleasedFront& operator=(const TReleasedFront&) = delete;

  // The first Bytes of the buffer are not read again.
  void Done(std::size_t Bytes) {
    if (!sole_) return;
    const std::uintptr_t page = PageSize();
    const std::uintptr_t from = (released_ + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start_ + Bytes) & ~(page - 1);
    if (to < from + (std::uintptr_t(1) << 20)) return;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    released_ = to;
  }

private:
  std::uintptr_t start_;
  std::uintptr_t released_;
  bool sole_;
};

bool Usable(GdkPixbuf* Pixbuf) {
  if (!Pixbuf) return false;
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(Pixbuf);
  return w >= 1 && h >= 1 && w <= TkxFilterGtk::MaxSide && h <= TkxFilterGtk::MaxSide &&
         std::int64_t(w) * h <= TkxFilterGtk::MaxPixels && gdk_pixbuf_get_bits_per_sample(Pixbuf) == 8 &&
         gdk_pixbuf_get_colorspace(Pixbuf) == GDK_COLORSPACE_RGB && (channels == 3 || channels == 4);
}

bool Sole(GdkPixbuf* Pixbuf) { return G_OBJECT(Pixbuf)->ref_count == 1; }

// One run of Count pixels into premultiplied words.
void RunToWords(const guint8* Src, int Channels, bool Premultiplied, TkxColor* Dst, std::size_t Count) {
  if (Premultiplied)
    PremultipliedRowToWords(Src, Dst, Count);
  else
    StraightRowToWords(Src, Channels, Dst, Count);
}

// Orientations 1 to 4: row by row, upside down and mirrored as asked.
void CopyRows(GdkPixbuf* Pixbuf, bool Premultiplied, int Orientation, TkxBitmap& Bitmap) {
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(Pixbuf);
  const bool upsideDown = Orientation == 3 || Orientation == 4, mirrored = Orientation == 2 || Orientation == 3;
  const guint8* pixels = gdk_pixbuf_read_pixels(Pixbuf);
  const std::size_t stride = std::size_t(gdk_pixbuf_get_rowstride(Pixbuf));
  TReleasedFront released(pixels, Sole(Pixbuf));
  for (int y = 0; y < h; ++y) {
    TkxColor* dst = Bitmap.Bits() + std::size_t(upsideDown ? h - 1 - y : y) * std::size_t(w);
    RunToWords(pixels + std::size_t(y) * stride, channels, Premultiplied, dst, std::size_t(w));
    if (mirrored) std::reverse(dst, dst + w);
    released.Done(std::size_t(y + 1) * stride);
  }
}

// Orientations 5 to 8: each column of the decoded picture becomes a row of the bitmap. The
// columns go over in bands, each read in blocks of rows so that reads and writes both run along
// memory. Writing along the bitmap's rows fills its pages one after another; the decoded picture
// would keep every page until its last band, so when the codec holds it alone, after each band
// the columns not yet copied are packed against the buffer's end and the pages in front go back:
// the peak is the bitmap and one band of the decoded picture.
void CopyTurned(GdkPixbuf* Pixbuf, bool Premultiplied, int Orientation, TkxBitmap& Bitmap) {
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const std::size_t channels = std::size_t(gdk_pixbuf_get_n_channels(Pixbuf));
  const std::size_t stride = std::size_t(gdk_pixbuf_get_rowstride(Pixbuf));
  const bool sole = Sole(Pixbuf);
  // Only a picture held alone is rearranged; gdk_pixbuf_get_pixels would copy a shared one.
  guint8* writable = sole ? gdk_pixbuf_get_pixels(Pixbuf) : nullptr;
  const guint8* pixels = sole ? writable : gdk_pixbuf_read_pixels(Pixbuf);
  const std::size_t end = std::size_t(h - 1) * stride + std::size_t(w) * channels;  // the bytes in use
  // Pixel (x, y) goes to row x, or w - 1 - x, of the bitmap (h wide), at column y, or h - 1 - y.
  const bool rowsFromLeft = Orientation == 5 || Orientation == 6;
  const bool columnsFromTop = Orientation == 5 || Orientation == 8;
  // Row y's pixels not yet copied start at first + y * step, with column `done`.
  std::size_t first = 0, step = stride;
  int done = 0;
  TReleasedFront released(pixels, sole);
  const bool packs = sole && end >= (std::size_t(1) << 20);
  constexpr int Bands = 8, BlockRows = 32;
  const int bandWidth = packs ? std::max(64, (w + Bands - 1) / Bands) : w;
  std::vector<TkxColor> block(std::size_t(BlockRows) * std::size_t(std::min(bandWidth, w)));
  for (int x0 = 0; x0 < w; x0 += bandWidth) {
    const int x1 = std::min(w, x0 + bandWidth), width = x1 - x0;
    for (int y0 = 0; y0 < h; y0 += BlockRows) {
      const int rows = std::min(BlockRows, h - y0);
      for (int r = 0; r < rows; ++r)
        RunToWords(pixels + first + std::size_t(y0 + r) * step + std::size_t(x0 - done) * channels, int(channels),
                   Premultiplied, block.data() + std::size_t(r) * std::size_t(width), std::size_t(width));
      for (int x = x0; x < x1; ++x) {
        TkxColor* row = Bitmap.Bits() + std::size_t(rowsFromLeft ? x : w - 1 - x) * std::size_t(h);
        const TkxColor* from = block.data() + std::size_t(x - x0);
        if (columnsFromTop)
          for (int r = 0; r < rows; ++r) row[y0 + r] = from[std::size_t(r) * std::size_t(width)];
        else
          for (int r = 0; r < rows; ++r) row[h - 1 - (y0 + r)] = from[std::size_t(r) * std::size_t(width)];
      }
    }
    if (!packs || x1 == w) continue;
    // Pack the columns from x1 on against the end, the last row first: each row moves towards the
    // end by no less than the rows below it, so nothing is overwritten before it is moved.
    const std::size_t left = std::size_t(w - x1) * channels, packed = end - std::size_t(h) * left;
    for (int y = h - 1; y >= 0; --y)
      std::memmove(writable + packed + std::size_t(y) * left,
                   pixels + first + std::size_t(y) * step + std::size_t(x1 - done) * channels, left);
    first = packed, step = left, done = x1;
    released.Done(first);
  }
}

}  // namespace

int OrientationOf(GdkPixbuf* Pixbuf) {
  const gchar* text = gdk_pixbuf_get_option(Pixbuf, "orientation");
  return text && text[0] >= '1' && text[0] <= '8' && !text[1] ? text[0] - '0' : 1;
}

TCopyResult CopyDecoded(GdkPixbuf* Pixbuf, bool ArrivesPremultiplied, int Orientation, TkxBitmap& Bitmap) {
  if (!Usable(Pixbuf)) return TCopyResult::Unusable;
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const bool turned = Orientation >= 5 && Orientation <= 8;
  try {
    if (turned)
      Bitmap.SetSize(h, w);
    else
      Bitmap.SetSize(w, h);
  } catch (const std::bad_alloc&) {
    return TCopyResult::NoMemory;
  }
  const bool premultiplied = gdk_pixbuf_get_n_channels(Pixbuf) == 4 && ArrivesPremultiplied;
  if (turned)
    CopyTurned(Pixbuf, premultiplied, Orientation, Bitmap);
  else
    CopyRows(Pixbuf, premultiplied, Orientation, Bitmap);
  Bitmap.NeedsUpdate = true;
  return TCopyResult::Copied;
}

}  // namespace kx
