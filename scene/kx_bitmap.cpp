#include "kx_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_filer.h"
#include "kx_filter.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxBitmap) {}

TkxBitmap::TkxBitmap(int Width, int Height, int /*Unused*/) { RecreatePixels(Width, Height); }

std::unique_ptr<TkxBitmap> TkxBitmap::CreateFromStream(TStream& Stream) {
  auto bitmap = std::make_unique<TkxBitmap>(0, 0, 1);
  bitmap->LoadFromStream(Stream);
  return bitmap;
}

TkxBitmap::~TkxBitmap() {
  canvas_.reset();
  ReleaseHandle();
}

void TkxBitmap::ReleaseHandle() {
  if (OnReleaseHandle) OnReleaseHandle(*this);
  Handle = nullptr;
}

void TkxBitmap::RecreatePixels(int Width, int Height) {
  const int w = std::max(Width, 1);
  const int h = std::max(Height, 1);
  // Allocate first: when that fails the bitmap keeps its old block, size and surface.
  TkxPixelBlock block(std::size_t(w) * std::size_t(h));
  OnResizing(this);
  ReleaseHandle();
  bits_ = std::move(block);
  width_ = w;
  height_ = h;
  NeedsUpdate = true;
  // The canvas stays the same object so nobody is left holding a freed one; it re-binds itself
  // to the new pixels.
  if (canvas_) canvas_->BitmapRecreated();
  OnResized(this);
}

void TkxBitmap::SetSize(int Width, int Height) {
  if (Width == width_ && Height == height_) return;
  RecreatePixels(Width, Height);
}

void TkxBitmap::Clear(TkxColor Color) {
  std::fill_n(bits_.get(), std::size_t(width_) * std::size_t(height_), PremultiplyColor(Color));
  NeedsUpdate = true;
}

void TkxBitmap::Changed() {
  OnChange(this);
}

void TkxBitmap::FlipVertical() {
  const std::size_t w = std::size_t(width_);
  std::vector<TkxColor> row(w);
  for (int i = 0; i <= (height_ - 1) / 2; ++i) {
    TkxColor* a = bits_.get() + std::size_t(i) * w;
    TkxColor* b = bits_.get() + std::size_t(height_ - 1 - i) * w;
    std::memcpy(row.data(), a, w * 4);
    std::memcpy(a, b, w * 4);
    std::memcpy(b, row.data(), w * 4);
  }
  NeedsUpdate = true;
  Changed();
}

void TkxBitmap::FlipHorizontal() {
  for (int y = 0; y < height_; ++y) {
    TkxColor* row = bits_.get() + std::size_t(y) * std::size_t(width_);
    std::reverse(row, row + width_);
  }
  NeedsUpdate = true;
  Changed();
}

TkxColor* TkxBitmap::Scanline(int Y) {
  if (!CurrentCanvasClass || !CurrentCanvasClass->BitmapScanline) return nullptr;
  return CurrentCanvasClass->BitmapScanline(*this, Y);
}

TkxCanvas* TkxBitmap::Canvas() {
  if (!canvas_ && CurrentCanvasClass && CurrentCanvasClass->CreateForBitmap) {
    canvas_ = CurrentCanvasClass->CreateForBitmap(*this);
    if (canvas_) canvas_->SetMatrix(IdentityMatrix);
  }
  return canvas_.get();
}

std::unique_ptr<TkxFilter> TkxBitmap::MakeFilter() const {
  if (!CurrentFilterClass || !CurrentFilterClass->Create) return nullptr;
  return CurrentFilterClass->Create();
}

bool TkxBitmap::LoadFromFile(const std::string& FileName, float Rotate, std::string* Reason) {
  auto filter = MakeFilter();
  if (!filter || !filter->LoadFromFile(FileName, Rotate, *this)) {
    if (Reason) *Reason = filter ? filter->LastError() : std::string();
    return false;
  }
  Changed();
  return true;
}

bool TkxBitmap::LoadFromStream(TStream& Stream, std::string* Reason) {
  auto filter = MakeFilter();
  if (!filter || !filter->LoadFromStream(Stream, *this)) {
    if (Reason) *Reason = filter ? filter->LastError() : std::string();
    return false;
  }
  Changed();
  return true;
}

bool TkxBitmap::SaveToFile(const std::string& FileName, const std::string& Params, std::string* Reason) {
  auto filter = MakeFilter();
  if (filter && filter->SaveToFile(FileName, *this, Params)) return true;
  if (Reason) *Reason = filter ? filter->LastError() : std::string();
  return false;
}

bool TkxBitmap::SaveToStream(TStream& Stream, const std::string& Format, const std::string& Params) {
  auto filter = MakeFilter();
  return filter && filter->SaveToStream(Stream, *this, Format, Params);
}

void TkxBitmap::Assign(const TPersistent* Source) {
  auto* src = dynamic_cast<const TkxBitmap*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  if (src == this) return;
  SetSize(src->width_, src->height_);
  std::memcpy(bits_.get(), src->bits_.get(), std::size_t(width_) * std::size_t(height_) * 4);
  NeedsUpdate = true;
  Changed();
}

void TkxBitmap::InvertBitmapAlpha() {
  const std::size_t n = std::size_t(width_) * std::size_t(height_);
  for (std::size_t i = 0; i < n; ++i) {
    const TkxColor c = UnpremultiplyColor(bits_[i]);
    bits_[i] = PremultiplyColor((c & 0x00FFFFFFu) | ((255u - (c >> 24)) << 24));
  }
  NeedsUpdate = true;
  Changed();
}

bool TkxBitmap::IsTranslucent() const {
  const std::size_t n = std::size_t(width_) * std::size_t(height_);
  return std::any_of(bits_.get(), bits_.get() + n, [](TkxColor c) { return c < 0xFF000000u; });
}

// Always PNG: it is lossless, so a bitmap read back holds the words it was written with.
bool TkxBitmap::WritePNGData(TStream& Stream) { return SaveToStream(Stream, "png"); }

bool TkxBitmap::ReadPNGData(TStream& Stream) { return LoadFromStream(Stream); }

// A payload that does not decode leaves the bitmap as it was; it is not a stream error.
void TkxBitmap::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "PNG", [this](TStream& S) { ReadPNGData(S); },
      [this](TStream& S) {
        if (!WritePNGData(S)) throw EWriteError("The picture could not be encoded");
      },
      width_ > 0 && height_ > 0);
}

// The whole-block factor by which Source may shrink before it is still twice its place.
int BlockFactor(const TkxRect& Source, const TkxRect& Dest) {
  const float dw = WidthOf(Dest), dh = HeightOf(Dest);
  if (!(dw > 0) || !(dh > 0)) return 1;
  const float ratio = MinSingle(WidthOf(Source) / dw, HeightOf(Source) / dh) / 2;
  return ratio >= 2 ? static_cast<int>(ratio) : 1;
}

namespace {

// A word's four bytes spread over the 16-bit lanes of a 64-bit word: blue, red, green and alpha
// from the low lane up. Up to 257 such words add up without a carry from one lane into the next.
inline std::uint64_t Lanes(TkxColor C) {
  const std::uint64_t v = C;
  return (v & 0x00FF00FFu) | ((v & 0xFF00FF00u) << 24);
}

// Adds the lanes to the sums of blue, green, red and alpha.
inline void AddLanes(std::uint32_t* Sums, std::uint64_t L) {
  Sums[0] += static_cast<std::uint32_t>(L & 0xFFFF);
  Sums[2] += static_cast<std::uint32_t>((L >> 16) & 0xFFFF);
  Sums[1] += static_cast<std::uint32_t>((L >> 32) & 0xFFFF);
  Sums[3] += static_cast<std::uint32_t>(L >> 48);
}

}  // namespace

// Averages Factor x Factor blocks of the whole pixels under Source into Reduced (premultiplied
// words average exactly), and maps Source into Reduced's pixels.
void BlockAverage(const TkxBitmap& Picture, TkxRect& Source, int Factor, TkxBitmap& Reduced) {
  const int x0 = std::clamp(static_cast<int>(std::floor(Source.Left)), 0, Picture.Width() - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(Source.Top)), 0, Picture.Height() - 1);
  const int x1 = std::clamp(static_cast<int>(std::ceil(Source.Right)), x0 + 1, Picture.Width());
  const int y1 = std::clamp(static_cast<int>(std::ceil(Source.Bottom)), y0 + 1, Picture.Height());
  const int w = (x1 - x0 + Factor - 1) / Factor, h = (y1 - y0 + Factor - 1) / Factor;
  Reduced.SetSize(w, h);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4);
  // Blocks of at most 256 pixels add up in lanes over all their rows; wider ones in runs.
  const bool blockInLanes = Factor <= 16;
  std::vector<std::uint64_t> lanes(blockInLanes ? static_cast<std::size_t>(w) : 0);
  for (int by = 0; by < h; ++by) {
    std::fill(sums.begin(), sums.end(), 0u);
    std::fill(lanes.begin(), lanes.end(), 0u);
    const int rowTop = y0 + by * Factor, rowEnd = std::min(rowTop + Factor, y1);
    for (int y = rowTop; y < rowEnd; ++y) {
      const TkxColor* row = Picture.Bits() + static_cast<std::size_t>(y) * Picture.Width();
      for (int bx = 0, x = x0; bx < w; ++bx) {
        const int end = std::min(x + Factor, x1);
        if (blockInLanes) {
          std::uint64_t run = 0;
          for (; x < end; ++x) run += Lanes(row[x]);
          lanes[static_cast<std::size_t>(bx)] += run;
          continue;
        }
        while (x < end) {
          std::uint64_t run = 0;
          for (const int stop = std::min(x + 257, end); x < stop; ++x) run += Lanes(row[x]);
          AddLanes(&sums[static_cast<std::size_t>(bx) * 4], run);
        }
      }
    }
    for (std::size_t bx = 0; bx < lanes.size(); ++bx) AddLanes(&sums[bx * 4], lanes[bx]);
    TkxColor* out = Reduced.Bits() + static_cast<std::size_t>(by) * static_cast<std::size_t>(w);
    for (int bx = 0; bx < w; ++bx) {
      const int cols = std::min(x0 + (bx + 1) * Factor, x1) - (x0 + bx * Factor);
      const std::uint32_t n = static_cast<std::uint32_t>(cols * (rowEnd - rowTop)), half = n / 2;
      const std::uint32_t* s = &sums[static_cast<std::size_t>(bx) * 4];
      out[bx] = ((s[0] + half) / n) | (((s[1] + half) / n) << 8) | (((s[2] + half) / n) << 16) |
                (((s[3] + half) / n) << 24);
    }
  }
  Reduced.NeedsUpdate = true;
  const float f = static_cast<float>(Factor);
  Source = RectOf((Source.Left - x0) / f, (Source.Top - y0) / f, (Source.Right - x0) / f, (Source.Bottom - y0) / f);
}

}  // namespace kx
