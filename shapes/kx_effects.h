#pragma once
// The bitmap effects: shadow, glow, inner glow, blur, bevel and reflection. Each says how much
// room it needs around its parent's picture and changes the pixels of that picture.
#include <string>

#include "kx_blur.h"
#include "kx_color.h"
#include "kx_effect.h"

namespace kx {

class TkxShadowEffect : public TkxEffect {
  KX_CLASS(TkxShadowEffect, TkxEffect)
  float Distance() const { return distance_; }
  void SetDistance(float Value);
  float Direction() const { return direction_; }
  void SetDirection(float Value);
  float Softness() const { return softness_; }
  void SetSoftness(float Value);
  float Opacity() const { return opacity_; }
  void SetOpacity(float Value);
  std::string ShadowColor() const { return ColorToText(shadowColor_); }
  void SetShadowColor(const std::string& Value);

  TkxRect GetEffectBounds(const TkxRect& Rect) override;
  TkxPoint GetEffectOffset() override;
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;

private:
  float distance_ = 3;
  float direction_ = 45;
  float softness_ = 0.3f;
  float opacity_ = 0.6f;
  TkxColor shadowColor_ = 0xFF000000;
};

class TkxGlowEffect : public TkxEffect {
  KX_CLASS(TkxGlowEffect, TkxEffect)
  float Softness() const { return softness_; }
  void SetSoftness(float Value);
  float Opacity() const { return opacity_; }
  void SetOpacity(float Value);
  std::string GlowColor() const { return ColorToText(glowColor_); }
  void SetGlowColor(const std::string& Value);

  TkxRect GetEffectBounds(const TkxRect& Rect) override;
  TkxPoint GetEffectOffset() override;
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;

private:
  float softness_ = 0.4f;
  float opacity_ = 0.9f;
  TkxColor glowColor_ = 0xFFFFD700;
};

// A glow inside the object's outline, drawn over the object.
class TkxInnerGlowEffect : public TkxGlowEffect {
  KX_CLASS(TkxInnerGlowEffect, TkxGlowEffect)
  TkxInnerGlowEffect();
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;
};

// The blurred picture replaces the object's own painting.
class TkxBlurEffect : public TkxEffect {
  KX_CLASS(TkxBlurEffect, TkxEffect)
  TkxBlurEffect();
  float Softness() const { return softness_; }
  void SetSoftness(float Value);

  TkxRect GetEffectBounds(const TkxRect& Rect) override;
  TkxPoint GetEffectOffset() override;
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;

private:
  float softness_ = 0.3f;
};

// Lights the picture as a surface raised by its blurred alpha; replaces the object's painting.
class TkxBevelEffect : public TkxEffect {
  KX_CLASS(TkxBevelEffect, TkxEffect)
  TkxBevelEffect();
  float Direction() const { return direction_; }
  void SetDirection(float Value);
  int Size() const { return size_; }
  void SetSize(int Value);

  TkxRect GetEffectBounds(const TkxRect& Rect) override;
  TkxPoint GetEffectOffset() override;
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;

private:
  float direction_ = 45;
  int size_ = 10;
};

// The picture flipped beneath the object, fading out over Length of its height.
class TkxReflectionEffect : public TkxEffect {
  KX_CLASS(TkxReflectionEffect, TkxEffect)
  int Offset() const { return offset_; }
  void SetOffset(int Value);
  float Opacity() const { return opacity_; }
  void SetOpacity(float Value);
  float Length() const { return length_; }
  void SetLength(float Value);

  TkxRect GetEffectBounds(const TkxRect& Rect) override;
  TkxPoint GetEffectOffset() override;
  void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) override;

private:
  int offset_ = 0;
  float opacity_ = 0.5f;
  float length_ = 0.5f;
};

// Registers the effects under "Effects" for the design-time menus and for streaming.
void RegisterEffectClasses();

}  // namespace kx
