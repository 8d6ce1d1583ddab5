// TkxImage: painting by wrap mode or by nine slices.
#include "kx_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_shape.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxImage) {
  b.Property("Bitmap", &TkxImage::Bitmap, &TkxImage::SetBitmap);
  b.Property("BitmapMargins", &TkxImage::BitmapMargins, &TkxImage::SetBitmapMargins);
  b.Property("WrapMode", &TkxImage::WrapMode, &TkxImage::SetWrapMode);
  b.Property("DisableInterpolation", &TkxImage::DisableInterpolation, &TkxImage::SetDisableInterpolation)
      .Default(false);
  b.Property("OnBitmapLoaded", &TkxImage::OnBitmapLoaded, &TkxImage::OnBitmapLoaded);
}

// A tiny bitmap in a huge image draws at most this many tiles along one side; the tiles past the
// image are clipped away anyway.
constexpr std::int64_t kMaxImageTilesPerSide = 256;

TkxImage::TkxImage()
    : bitmap_(std::make_unique<TkxBitmap>(1, 1)), bitmapMargins_(std::make_unique<TkxBounds>(TkxRect{})) {
  bitmap_->OnChange = [this](TObject*) {
    shown_.reset();
    InvalidateEffectCache();
    RequestRepaint();
  };
  bitmap_->OnLoadFinished = [this](TObject*) {
    OnBitmapLoaded(this);
    if (!IsDestroying()) RequestRepaint();
  };
}

TkxImage::~TkxImage() {
  bitmapMargins_.reset();
  bitmap_.reset();
}

void TkxImage::SetBitmap(const TkxBitmap* Value) {
  bitmap_->Assign(Value);
  RequestRepaint();
}

void TkxImage::SetDrawReduced(bool Value) {
  if (Value == drawReduced_) return;
  drawReduced_ = Value;
  shown_.reset();
  RequestRepaint();
}

// Past this many pixels, in the copy or in what the canvas's filter must read to make it, the
// whole bitmap is not copied at the shown size: the view is then larger than a window shows, or
// the filter would read most of a big picture. Only the visible part is copied then.
constexpr std::int64_t kMaxShownCopyPixels = std::int64_t(4) << 20;

namespace {

bool Holds(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom;
}

}  // namespace

bool TkxImage::MakeShownCopy(std::int64_t Width, std::int64_t Height, const TRect& Part) {
  const TkxBitmap& bmp = *bitmap_;
  // Changes to the bitmap drop the copy through OnChange; a new size without one drops it too.
  if (shown_ && shownWidth_ == Width && shownHeight_ == Height && shownFromWidth_ == bmp.Width() &&
      shownFromHeight_ == bmp.Height() && Holds(shownPart_, Part))
    return true;
  shown_.reset();
  auto copy = std::make_unique<TkxBitmap>(Part.Right - Part.Left, Part.Bottom - Part.Top);
  TkxCanvas* canvas = copy->Canvas();
  if (!canvas) return false;
  // The whole bitmap shown at Width x Height, placed so that Part lands on the copy; the filter
  // computes only the pixels of the copy.
  const TkxRect place = RectOf(float(-Part.Left), float(-Part.Top), float(Width - Part.Left), float(Height - Part.Top));
  TkxRect source = RectOf(0, 0, float(bmp.Width()), float(bmp.Height()));
  // Whole blocks are averaged first, down to no less than the shown size: the canvas's filter,
  // which costs in proportion to what it reads, then sees at most twice the shown size.
  const std::int64_t factor = std::min(bmp.Width() / Width, bmp.Height() / Height);
  if (factor >= 2) {
    TkxBitmap reduced;
    BlockAverage(bmp, source, int(factor), reduced);
    canvas->DrawBitmap(reduced, source, place, 1, disableInterpolation_);
  } else {
    canvas->DrawBitmap(*bitmap_, source, place, 1, disableInterpolation_);
  }
  shown_ = std::move(copy);
  shownWidth_ = Width;
  shownHeight_ = Height;
  shownPart_ = Part;
  shownFromWidth_ = bmp.Width();
  shownFromHeight_ = bmp.Height();
  return true;
}

void TkxImage::DrawScaled(TkxCanvas& Canvas, const TkxRect& R, float Opacity) {
  TkxBitmap& bmp = *bitmap_;
  const std::int64_t w = Round(WidthOf(R)), h = Round(HeightOf(R));
  if (drawReduced_ && w >= 1 && h >= 1 && w < bmp.Width() && h < bmp.Height()) {
    const std::int64_t factor = std::min(bmp.Width() / w, bmp.Height() / h);
    const std::int64_t filtered = (bmp.Width() / factor) * (bmp.Height() / factor);
    TRect part{0, 0, std::int32_t(w), std::int32_t(h)};
    bool copied = w * h <= kMaxShownCopyPixels && filtered <= kMaxShownCopyPixels;
    if (!copied) {
      if (const std::optional<TkxRect> clip = Canvas.ClipBounds()) {
        auto at = [](float V, std::int64_t Hi) {
          return std::int32_t(std::clamp<std::int64_t>(std::int64_t(V), 0, Hi));
        };
        part = TRect{at(std::floor(clip->Left - R.Left), w), at(std::floor(clip->Top - R.Top), h),
                     at(std::ceil(clip->Right - R.Left), w), at(std::ceil(clip->Bottom - R.Top), h)};
        if (part.Right <= part.Left || part.Bottom <= part.Top) return;  // none of it shows
        copied = std::int64_t(part.Right - part.Left) * (part.Bottom - part.Top) <= kMaxShownCopyPixels;
      }
    }
    if (copied && MakeShownCopy(w, h, part)) {
      // Pixel for pixel: the copy is already at the shown size.
      const TRect& p = shownPart_;
      const float pw = float(p.Right - p.Left), ph = float(p.Bottom - p.Top);
      const float x = R.Left + float(p.Left), y = R.Top + float(p.Top);
      Canvas.DrawBitmap(*shown_, RectOf(0, 0, pw, ph), RectOf(x, y, x + pw, y + ph), Opacity, true);
      return;
    }
  }
  Canvas.DrawBitmap(bmp, RectOf(0, 0, float(bmp.Width()), float(bmp.Height())), R, Opacity, disableInterpolation_);
}

void TkxImage::SetWrapMode(TkxImageWrap Value) {
  if (Value == wrapMode_) return;
  wrapMode_ = Value;
  RequestRepaint();
}

TValue TkxImage::GetData() { return TValue(std::string()); }

void TkxImage::SetData(const TValue& Value) { bitmap_->LoadFromFile(Value.AsString(), 0); }

void TkxImage::Paint() {
  DrawDesignFrame(*this);
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  TkxBitmap& bmp = *bitmap_;
  const float bw = float(bmp.Width()), bh = float(bmp.Height());
  const float w = Width(), h = Height();
  const float o = GetAbsoluteOpacity();
  const TkxRect whole = RectOf(0, 0, bw, bh);
  const TkxRect m = bitmapMargins_->GetRect();
  if (m.Left != 0 || m.Top != 0 || m.Right != 0 || m.Bottom != 0) {
    const float l = m.Left, t = m.Top, r = m.Right, b = m.Bottom;
    const TkxRect pieces[9][2] = {
        {RectOf(0, 0, l, t), RectOf(0, 0, l, t)},
        {RectOf(l, 0, bw - r, t), RectOf(l, 0, w - r, t)},
        {RectOf(bw - r, 0, bw, t), RectOf(w - r, 0, w, t)},
        {RectOf(0, t, l, bh - b), RectOf(0, t, l, h - b)},
        {RectOf(l, t, bw - r, bh - b), RectOf(l, t, w - r, h - b)},
        {RectOf(bw - r, t, bw, bh - b), RectOf(w - r, t, w, h - b)},
        {RectOf(0, bh - b, l, bh), RectOf(0, h - b, l, h)},
        {RectOf(l, bh - b, bw - r, bh), RectOf(l, h - b, w - r, h)},
        {RectOf(bw - r, bh - b, bw, bh), RectOf(w - r, h - b, w, h)},
    };
    for (const auto& p : pieces) c->DrawBitmap(bmp, p[0], p[1], o, true);
    return;
  }
  switch (wrapMode_) {
    case TkxImageWrap::kxImageOriginal: {
      TkxCanvasSaveState state(*c);
      c->IntersectClipRect(GetLocalRect());
      c->DrawBitmap(bmp, whole, whole, o, true);
      break;
    }
    case TkxImageWrap::kxImageFit: {
      TkxRect r = whole;
      FitRect(r, GetLocalRect());
      DrawScaled(*c, r, o);
      break;
    }
    case TkxImageWrap::kxImageStretch: {
      DrawScaled(*c, GetLocalRect(), o);
      break;
    }
    case TkxImageWrap::kxImageTile: {
      TkxCanvasSaveState state(*c);
      c->IntersectClipRect(GetLocalRect());
      const std::int64_t nx = std::min(Round(w / bw), kMaxImageTilesPerSide);
      const std::int64_t ny = std::min(Round(h / bh), kMaxImageTilesPerSide);
      for (std::int64_t i = 0; i <= nx; ++i)
        for (std::int64_t j = 0; j <= ny; ++j) {
          TkxRect r = whole;
          OffsetRect(r, float(i) * bw, float(j) * bh);
          c->DrawBitmap(bmp, whole, r, o, true);
        }
      break;
    }
  }
}

}  // namespace kx
