// The bitmap effects: their room around the object and their pixel operations.
#include "kx_effects.h"

#include <cmath>

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_streaming.h"

namespace kx {

// Turns the picture of an object into its shadow, glow, blur, bevel or reflection by rewriting the
// pixels in place. GetEffectBounds gives the area the result covers, GetEffectOffset the padding
// at the left and top, and ApplyToBitmap does the pixel work; the first two must use the same
// padding. Setters go through Store, which reports only real changes. The glows and the shadow
// share one order: save the alpha mask, colourize, blur, then fade under the mask.
KX_IMPLEMENT_CLASS(TkxShadowEffect) {
  b.Property("Distance", &TkxShadowEffect::Distance, &TkxShadowEffect::SetDistance).Default(3.0f);
  b.Property("Direction", &TkxShadowEffect::Direction, &TkxShadowEffect::SetDirection).Default(45.0f);
  b.Property("Softness", &TkxShadowEffect::Softness, &TkxShadowEffect::SetSoftness).Default(0.3f);
  b.Property("Opacity", &TkxShadowEffect::Opacity, &TkxShadowEffect::SetOpacity).Default(0.6f);
  b.Property("ShadowColor", &TkxShadowEffect::ShadowColor, &TkxShadowEffect::SetShadowColor)
      .Default(std::string("#FF000000"));
}

KX_IMPLEMENT_CLASS(TkxGlowEffect) {
  b.Property("Softness", &TkxGlowEffect::Softness, &TkxGlowEffect::SetSoftness).Default(0.4f);
  b.Property("Opacity", &TkxGlowEffect::Opacity, &TkxGlowEffect::SetOpacity).Default(0.9f);
  b.Property("GlowColor", &TkxGlowEffect::GlowColor, &TkxGlowEffect::SetGlowColor)
      .Default(std::string("#FFFFD700"));
}

KX_IMPLEMENT_CLASS(TkxInnerGlowEffect) {}

KX_IMPLEMENT_CLASS(TkxBlurEffect) {
  b.Property("Softness", &TkxBlurEffect::Softness, &TkxBlurEffect::SetSoftness).Default(0.3f);
}

KX_IMPLEMENT_CLASS(TkxBevelEffect) {
  b.Property("Direction", &TkxBevelEffect::Direction, &TkxBevelEffect::SetDirection).Default(45.0f);
  b.Property("Size", &TkxBevelEffect::Size, &TkxBevelEffect::SetSize).Default(10);
}

KX_IMPLEMENT_CLASS(TkxReflectionEffect) {
  b.Property("Offset", &TkxReflectionEffect::Offset, &TkxReflectionEffect::SetOffset).Default(0);
  b.Property("Opacity", &TkxReflectionEffect::Opacity, &TkxReflectionEffect::SetOpacity).Default(0.5f);
  b.Property("Length", &TkxReflectionEffect::Length, &TkxReflectionEffect::SetLength).Default(0.5f);
}

namespace {

float Clamp(float V, float Lo, float Hi) { return V < Lo ? Lo : (V > Hi ? Hi : V); }

// The room a soft effect needs on every side.
int Pad(float Softness) { return int(Trunc(20.0 * double(Softness))); }

TkxRect Grown(const TkxRect& R, float D) {
  TkxRect r = R;
  InflateRect(r, D, D);
  return r;
}

// Stores Value in Field and tells the parent, unless it is unchanged.
template <typename T> void Store(TkxEffect& E, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  E.EffectChanged();
}

// The glow's steps: colourize, blur, and erase under the object.
void Glow(TkxBitmap& Bitmap, TkxColor Color, float Opacity, float Softness) {
  // Taken first, because colourizing and blurring both change the alpha that marks where the
  // object is.
  const std::vector<std::uint8_t> mask = AlphaMask(Bitmap);
  ColorizeBitmap(Bitmap, ColorWithOpacity(Color, Opacity));
  // Softness 0.4 gives 10 x 0.4 + 5 = 9 pixels; at softness 0 the radius is still 5.
  BlurBitmap(Bitmap, int(Trunc(10.0 * double(Softness) + 5)), true);
  FadeUnderMask(Bitmap, mask, 0, 0);
}

}  // namespace

// ---- shadow

void TkxShadowEffect::SetDistance(float Value) { Store(*this, distance_, Value); }
void TkxShadowEffect::SetDirection(float Value) { Store(*this, direction_, Value); }
void TkxShadowEffect::SetSoftness(float Value) { Store(*this, softness_, Clamp(Value, 0, 3)); }
void TkxShadowEffect::SetOpacity(float Value) { Store(*this, opacity_, Clamp(Value, 0, 1)); }
void TkxShadowEffect::SetShadowColor(const std::string& Value) { Store(*this, shadowColor_, TextToColor(Value)); }

TkxRect TkxShadowEffect::GetEffectBounds(const TkxRect& Rect) {
  TkxRect r = Grown(Rect, float(Pad(softness_)));
  const double d = double(DegToRad(direction_));
  // Angles run clockwise from the right, as y grows downwards: distance 3 at 45 degrees moves the
  // rect by about 2.12 both ways.
  OffsetRect(r, float(std::cos(d) * distance_), float(std::sin(d) * distance_));
  return r;
}

// Only the padding: the shift by distance is already in GetEffectBounds.
TkxPoint TkxShadowEffect::GetEffectOffset() { return PointOf(float(Pad(softness_)), float(Pad(softness_))); }

void TkxShadowEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float Scale) {
  if (!Bitmap) return;
  const std::vector<std::uint8_t> mask = AlphaMask(*Bitmap);
  ColorizeBitmap(*Bitmap, ColorWithOpacity(shadowColor_, opacity_));
  BlurBitmap(*Bitmap, int(Trunc(10.0 * double(softness_) + 5)), true);
  const double d = double(DegToRad(direction_));
  const int px = int(Round(std::cos(d) * distance_ * Scale));
  const int py = int(Round(std::sin(d) * distance_ * Scale));
  // The shadow is shown shifted by (px, py), so the object lies at the opposite shift inside this
  // bitmap: with px = py = 2, shadow pixel (10, 10) is faded by the mask at (12, 12).
  FadeUnderMask(*Bitmap, mask, -px, -py);
}

// ---- glow and inner glow

void TkxGlowEffect::SetSoftness(float Value) { Store(*this, softness_, Clamp(Value, 0, 9)); }
void TkxGlowEffect::SetOpacity(float Value) { Store(*this, opacity_, Clamp(Value, 0, 1)); }
void TkxGlowEffect::SetGlowColor(const std::string& Value) { Store(*this, glowColor_, TextToColor(Value)); }

TkxRect TkxGlowEffect::GetEffectBounds(const TkxRect& Rect) { return Grown(Rect, float(Pad(softness_))); }

TkxPoint TkxGlowEffect::GetEffectOffset() { return PointOf(float(Pad(softness_)), float(Pad(softness_))); }

void TkxGlowEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) {
  if (Bitmap) Glow(*Bitmap, glowColor_, opacity_, softness_);
}

TkxInnerGlowEffect::TkxInnerGlowEffect() { drawsOver_ = true; }

void TkxInnerGlowEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) {
  if (!Bitmap) return;
  // Inverting makes the surroundings opaque and an opaque object clear, so the colour blurs
  // inwards; the mask Glow then takes is opaque outside and erases the colour there.
  Bitmap->InvertBitmapAlpha();
  Glow(*Bitmap, TextToColor(GlowColor()), Opacity(), Softness());
}

// ---- blur

TkxBlurEffect::TkxBlurEffect() { replacesObject_ = true; }

void TkxBlurEffect::SetSoftness(float Value) { Store(*this, softness_, Clamp(Value, 0, 9)); }

// Padding of 20 x softness covers the blur radius of 15 x softness: at 0.3 that is 6 against 4.
TkxRect TkxBlurEffect::GetEffectBounds(const TkxRect& Rect) { return Grown(Rect, float(Pad(softness_))); }

TkxPoint TkxBlurEffect::GetEffectOffset() { return PointOf(float(Pad(softness_)), float(Pad(softness_))); }

void TkxBlurEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) {
  if (Bitmap && softness_ > 0) BlurBitmap(*Bitmap, int(Trunc(15.0 * double(softness_))), true);
}

// ---- bevel

TkxBevelEffect::TkxBevelEffect() { replacesObject_ = true; }

void TkxBevelEffect::SetDirection(float Value) { Store(*this, direction_, Value); }
void TkxBevelEffect::SetSize(int Value) { Store(*this, size_, Value); }

// The margin does not depend on the size, since pixels with zero alpha are skipped and the bevel
// does not spread outwards.
TkxRect TkxBevelEffect::GetEffectBounds(const TkxRect& Rect) { return Grown(Rect, 5); }

TkxPoint TkxBevelEffect::GetEffectOffset() { return PointOf(5, 5); }

void TkxBevelEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) {
  if (!Bitmap || size_ == 0) return;
  const int w = Bitmap->Width(), h = Bitmap->Height();
  TkxBitmap height(w, h);
  height.Assign(*Bitmap);
  // The blurred alpha serves as a height map: the hard edge becomes a slope, while working on a
  // copy leaves the picture's own pixels sharp.
  BlurBitmap(height, size_, true);
  const double a = double(DegToRad(direction_));
  const double lx = std::cos(a), ly = 0, lz = std::sin(a);
  TkxColor* p = Bitmap->Bits();
  const TkxColor* q = height.Bits();
  auto alphaAt = [&](int x, int y) { return double(q[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) / 255; };
  // Starts one short of the last row and column, which stay as they are, because each pixel reads
  // neighbours at x + 1 and y + 1.
  for (int y = h - 2; y >= 0; --y)
    for (int x = w - 2; x >= 0; --x) {
      TkxColor& c = p[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      const unsigned alpha = c >> 24;
      if (alpha == 0) continue;
      const double cc = alphaAt(x + 1, y + 1), r = alphaAt(x + 1, y), d = alphaAt(x, y + 1);
      // nx is the change of alpha downwards and nz the change to the right, so at 45 degrees k is
      // positive on top and left edges and negative on bottom and right ones. Flat areas give nx =
      // nz = 0 and, as ly is 0, k = 0.
      const double nx = cc - r, ny = 1, nz = cc - d;
      const double len = std::sqrt(lx * lx + ly * ly + lz * lz) * std::sqrt(nx * nx + ny * ny + nz * nz);
      const double k = std::fabs(len) <= 1e-40 ? 1 : (lx * nx + ly * ny + lz * nz) / len;
      c = PremultiplyColor(ColorWithOpacity(AdjustHSL(c, 0, 0, float(0.4 * size_ * k)), float(alpha) / 255));
    }
  // The pixels were written straight through Bits(), so the change is announced by hand.
  Bitmap->OnChange(Bitmap);
  Bitmap->NeedsUpdate = true;
}

// ---- reflection

void TkxReflectionEffect::SetOffset(int Value) { Store(*this, offset_, Value); }
void TkxReflectionEffect::SetOpacity(float Value) { Store(*this, opacity_, Clamp(Value, 0, 1)); }
void TkxReflectionEffect::SetLength(float Value) { Store(*this, length_, Clamp(Value, 0.1f, 1)); }

TkxRect TkxReflectionEffect::GetEffectBounds(const TkxRect& Rect) {
  TkxRect r = Grown(Rect, 2);
  // Moved by the height of the ungrown rect: (0, 0, 100, 50) with offset 0 becomes (-2, 48, 102,
  // 102), so inside the margin of 2 the picture starts at the object's bottom edge, 50.
  OffsetRect(r, 0, float(offset_) + HeightOf(Rect));
  return r;
}

TkxPoint TkxReflectionEffect::GetEffectOffset() { return PointOf(2, 2); }

void TkxReflectionEffect::ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) {
  if (!Bitmap) return;
  const int w = Bitmap->Width();
  const int h = Bitmap->Height() - 1;
  const int len = int(Round(double(h) * double(length_)));
  // Must come before the fade, which counts rows from the object's bottom edge, now at the top.
  Bitmap->FlipVertical();
  TkxColor* p = Bitmap->Bits();
  for (int r = h; r >= 0; --r) {
    TkxColor* row = p + std::size_t(r) * std::size_t(w);
    for (int x = 0; x < w; ++x) {
      // Rows past the fade are cleared; this also keeps the division below from running when len
      // is 0.
      if (r >= len) {
        row[x] = 0;
        continue;
      }
      const unsigned a = row[x] >> 24;
      if (a == 0) continue;
      // With len 50 and opacity 0.5, an opaque pixel gets alpha 127 in row 0 and 63 in row 25.
      const auto na = std::uint32_t(Trunc(double(len - r) / double(len) * double(opacity_) * double(a)));
      row[x] = PremultiplyColor((na << 24) | (row[x] & 0x00FFFFFFu));
    }
  }
  Bitmap->OnChange(Bitmap);
  Bitmap->NeedsUpdate = true;
}

// ---- registration

void RegisterEffectClasses() {
  // A new effect class has to be added to this list too.
  RegisterObjectCategory("Effects", {&TkxShadowEffect::StaticClassInfo(), &TkxBlurEffect::StaticClassInfo(),
                                     &TkxGlowEffect::StaticClassInfo(), &TkxInnerGlowEffect::StaticClassInfo(),
                                     &TkxBevelEffect::StaticClassInfo(), &TkxReflectionEffect::StaticClassInfo()});
}

}  // namespace kx
