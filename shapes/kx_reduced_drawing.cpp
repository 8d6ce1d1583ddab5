// A picture shown below its own size is drawn from a copy made at the shown size, once per size
// (or per visible part; the copy before is kept too), so a repaint copies pixels one for one. The copy is made from the
// smallest copy of the picture averaged over whole blocks (4, 8, 16, ... pixels a side, made once
// per picture) that is still at least the shown size; the canvas's filter then reads at most twice
// the shown size a side, and what a new zoom costs no longer grows with the picture.
#include "kx_reduced_drawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

#include "kx_canvas.h"
#include "kx_numtext.h"

namespace kx {

namespace {

// The smallest block side of the averaged copies: a copy averaged by 2 would hold a quarter of
// the picture's pixels for the few zooms between a half and a quarter, which the picture serves.
constexpr int kFirstLevelFactor = 4;
// No copy, whole or part, is larger than this; a view that would need one draws the picture itself.
constexpr std::int64_t kMaxCopyPixels = std::int64_t(4) << 20;
// How far past a part's edges, in shown pixels, the filter reads.
constexpr double kFilterMargin = 2;

// The block side of the averaged copy a paint at Factor (bitmap pixels a side per shown pixel)
// draws from: the largest no larger than Factor, else 1 (the bitmap itself).
std::int64_t LevelFactor(std::int64_t Factor) {
  std::int64_t f = 1;
  for (std::int64_t next = kFirstLevelFactor; next <= Factor; next *= 2) f = next;
  return f;
}

bool Holds(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom;
}

}  // namespace

void TkxReducedDrawing::Reset() {
  levels_.clear();
  copy_ = {};
  previous_ = {};
  from_ = nullptr;
}

bool TkxReducedDrawing::Serves(const TCopy& Copy, std::int64_t Width, std::int64_t Height, const TRect& Part,
                               bool HighSpeed) {
  return Copy.Pixels && Copy.Width == Width && Copy.Height == Height && Copy.HighSpeed == HighSpeed &&
         Holds(Copy.Part, Part);
}

// The averaged copy of the largest block side no larger than Factor (bitmap pixels a side per
// shown pixel), else the bitmap itself.
TkxReducedDrawing::TSource TkxReducedDrawing::SourceFor(TkxBitmap& Bitmap, std::int64_t Factor) {
  TSource source{&Bitmap, 1};
  std::size_t i = 0;
  for (std::int64_t f = kFirstLevelFactor; f <= LevelFactor(Factor); f *= 2, ++i) {
    if (i == levels_.size()) {
      const TkxBitmap& from = i == 0 ? Bitmap : *levels_[i - 1];
      TkxRect whole = RectOf(0, 0, float(from.Width()), float(from.Height()));
      auto level = std::make_unique<TkxBitmap>();
      BlockAverage(from, whole, i == 0 ? kFirstLevelFactor : 2, *level);
      levels_.push_back(std::move(level));
    }
    source = {levels_[i].get(), int(f)};
  }
  return source;
}

bool TkxReducedDrawing::MakeCopy(TkxBitmap& Bitmap, std::int64_t Width, std::int64_t Height, const TRect& Part,
                                 bool HighSpeed) {
  if (Serves(copy_, Width, Height, Part, HighSpeed)) return true;
  std::swap(copy_, previous_);
  if (Serves(copy_, Width, Height, Part, HighSpeed)) return true;
  copy_ = {};
  const std::int64_t factor = std::min(Bitmap.Width() / Width, Bitmap.Height() / Height);
  const TSource source = SourceFor(Bitmap, factor);
  // Whole blocks of the source averaged further, down to no less than the shown size.
  const int rest = int(factor / source.Factor);
  // The part of the bitmap under the copy, with the filter's margin, in the source's pixels,
  // starting on a whole block so that a part averages as the whole picture would.
  const double sx = double(Bitmap.Width()) / double(Width), sy = double(Bitmap.Height()) / double(Height);
  const double f = source.Factor;
  auto blockStart = [rest](double V) { return std::floor(V / rest) * rest; };
  const double left = blockStart(std::max(0.0, (Part.Left - kFilterMargin) * sx) / f);
  const double top = blockStart(std::max(0.0, (Part.Top - kFilterMargin) * sy) / f);
  const double right = std::min(double(Bitmap.Width()), (Part.Right + kFilterMargin) * sx) / f;
  const double bottom = std::min(double(Bitmap.Height()), (Part.Bottom + kFilterMargin) * sy) / f;
  TkxRect under = RectOf(float(left), float(top), float(right), float(bottom));
  // Where that lands on the copy.
  const TkxRect place = RectOf(float(left * f / sx - Part.Left), float(top * f / sy - Part.Top),
                               float(right * f / sx - Part.Left), float(bottom * f / sy - Part.Top));
  auto copy = std::make_unique<TkxBitmap>(Part.Right - Part.Left, Part.Bottom - Part.Top);
  TkxCanvas* canvas = copy->Canvas();
  if (!canvas) return false;
  if (rest >= 2) {
    TkxBitmap reduced;
    BlockAverage(*source.Bitmap, under, rest, reduced);
    canvas->DrawBitmap(reduced, under, place, 1, HighSpeed);
  } else {
    canvas->DrawBitmap(*source.Bitmap, under, place, 1, HighSpeed);
  }
  copy_ = {std::move(copy), Width, Height, Part, HighSpeed};
  return true;
}

bool TkxReducedDrawing::Draw(TkxCanvas& Canvas, TkxBitmap& Bitmap, const TkxRect& R, float Opacity, bool HighSpeed) {
  const std::int64_t w = Round(WidthOf(R)), h = Round(HeightOf(R));
  if (w < 1 || h < 1 || w >= Bitmap.Width() || h >= Bitmap.Height()) return false;
  if (from_ != &Bitmap || fromWidth_ != Bitmap.Width() || fromHeight_ != Bitmap.Height()) {
    Reset();
    from_ = &Bitmap;
    fromWidth_ = Bitmap.Width();
    fromHeight_ = Bitmap.Height();
  }
  // What the filter would read for a whole copy: the averaged source, at less than twice the shown
  // size a side unless the picture itself is drawn from.
  const std::int64_t factor = std::min(Bitmap.Width() / w, Bitmap.Height() / h);
  const std::int64_t reach = LevelFactor(factor) * (factor / LevelFactor(factor));
  const std::int64_t filtered = (Bitmap.Width() / reach) * (Bitmap.Height() / reach);
  TRect part{0, 0, std::int32_t(w), std::int32_t(h)};
  if (w * h > maxWholeCopy_ || filtered > kMaxCopyPixels) {
    const std::optional<TkxRect> clip = Canvas.ClipBounds();
    if (!clip) return false;
    auto at = [](double V, std::int64_t Hi) { return std::int32_t(std::clamp<std::int64_t>(std::int64_t(V), 0, Hi)); };
    part = TRect{at(std::floor(clip->Left - R.Left), w), at(std::floor(clip->Top - R.Top), h),
                 at(std::ceil(clip->Right - R.Left), w), at(std::ceil(clip->Bottom - R.Top), h)};
    if (part.Right <= part.Left || part.Bottom <= part.Top) return true;  // none of it shows
  }
  if (std::int64_t(part.Right - part.Left) * (part.Bottom - part.Top) > kMaxCopyPixels) return false;
  try {
    if (!MakeCopy(Bitmap, w, h, part, HighSpeed)) return false;
  } catch (const std::bad_alloc&) {
    Reset();
    return false;
  }
  // Pixel for pixel: the copy is already at the shown size.
  const TRect& p = copy_.Part;
  const float pw = float(p.Right - p.Left), ph = float(p.Bottom - p.Top);
  const float x = R.Left + float(p.Left), y = R.Top + float(p.Top);
  Canvas.DrawBitmap(*copy_.Pixels, RectOf(0, 0, pw, ph), RectOf(x, y, x + pw, y + ph), Opacity, true);
  return true;
}

}  // namespace kx
