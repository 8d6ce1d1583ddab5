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

// The bitmap's handlers capture this object, which owns the bitmap. Both margins and picture exist
// from the start, so the accessors and Paint use them without a null check.
TkxImage::TkxImage()
    : bitmap_(std::make_unique<TkxBitmap>(1, 1)), bitmapMargins_(std::make_unique<TkxBounds>(TkxRect{})) {
  // The reduced copy goes before the repaint is requested; otherwise DrawScaled could go on
  // showing the old pixels.
  bitmap_->OnChange = [this](TObject*) {
    reduced_.Reset();
    InvalidateEffectCache();
    RequestRepaint();
  };
  // The user's handler runs first and IsDestroying is read after it, so a teardown already under
  // way by then asks for no repaint.
  bitmap_->OnLoadFinished = [this](TObject*) {
    OnBitmapLoaded(this);
    if (!IsDestroying()) RequestRepaint();
  };
}

// Members die in reverse order of declaration, which would end reduced_ before bitmap_, although
// the bitmap's OnChange handler uses it. Releasing the bitmap here keeps reduced_ and the base
// object alive while the bitmap goes.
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
  reduced_.Reset();
  RequestRepaint();
}

// A false result from the reduced drawing is not an error: the full bitmap is then scaled into R
// instead.
void TkxImage::DrawScaled(TkxCanvas& Canvas, const TkxRect& R, float Opacity) {
  TkxBitmap& bmp = *bitmap_;
  if (drawReduced_ && reduced_.Draw(Canvas, bmp, R, Opacity, disableInterpolation_)) return;
  Canvas.DrawBitmap(bmp, RectOf(0, 0, float(bmp.Width()), float(bmp.Height())), R, Opacity, disableInterpolation_);
}

void TkxImage::SetWrapMode(TkxImageWrap Value) {
  if (Value == wrapMode_) return;
  wrapMode_ = Value;
  RequestRepaint();
}

// The file name given to SetData is not kept, so reading the data back yields empty text.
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
  // The four values are distances inward from the edges, not a rectangle. One non-zero value is
  // enough to choose the nine slices, and wrapMode_, drawReduced_ and disableInterpolation_ then
  // play no part.
  const TkxRect m = bitmapMargins_->GetRect();
  if (m.Left != 0 || m.Top != 0 || m.Right != 0 || m.Bottom != 0) {
    const float l = m.Left, t = m.Top, r = m.Right, b = m.Bottom;
    // Each pair is a source in the bitmap and its destination in the object. Corners keep their
    // size, edges stretch along one axis and the centre along both: with a 30 x 30 bitmap, margins
    // of 10 and a 100 x 50 object, the centre (10, 10, 20, 20) fills (10, 10, 90, 40).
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
    // Drawn unscaled from the top left corner; the clip cuts off what a larger bitmap would paint
    // outside the object.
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
      // Rounding can drop up to half a tile, which the inclusive loops make up for: a width of 100
      // with 30 wide tiles gives nx = 3, so columns 0 to 3 cover 120 and the clip trims the rest.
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
