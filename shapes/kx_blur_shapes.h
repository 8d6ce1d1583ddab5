#pragma once
// Soft shapes: a rectangle and a rounded rectangle drawn once into a cached bitmap of the
// object's size, inset by the blur radius, blurred, and then drawn as that bitmap until
// something that changes its pixels changes.
#include <memory>

#include "kx_bitmap.h"
#include "kx_shape.h"

namespace kx {

// The cache of one blurred shape. It is built at full opacity; the object's opacity applies
// when the picture is drawn, so fading never rebuilds it.
class TkxBlurCache {
public:
  using TDrawShape = void (*)(TkxShape& Shape, TkxCanvas& Canvas, const TkxRect& R);

  void Invalidate() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  // Null until the first paint.
  TkxBitmap* Bitmap() const { return bitmap_.get(); }
  // Rebuilds the picture when it is stale, its size differs from the shape's rounded size or
  // the shape's stroke settings changed, then draws it.
  void Paint(TkxShape& Shape, float Softness, TDrawShape Draw);

private:
  struct TStroke {
    float thickness;
    TkxStrokeCap cap;
    TkxStrokeJoin join;
    TkxStrokeDash dash;
    friend bool operator==(const TStroke&, const TStroke&) = default;
  };
  std::unique_ptr<TkxBitmap> bitmap_;
  bool dirty_ = true;
  TStroke stroke_{};
};

// The blur radius of a softness: Trunc(15 x Softness) pixels, never below 0.
int BlurRadiusOf(float Softness);

class TkxBlurRectangle : public TkxRectangle {
  KX_CLASS(TkxBlurRectangle, TkxRectangle)
  TkxBlurRectangle();
  ~TkxBlurRectangle() override;

  float Softness() const { return softness_; }
  void SetSoftness(float Value);
  const TkxBlurCache& Cache() const { return cache_; }
  TkxBlurCache& Cache() { return cache_; }

  void SetxRadius(float Value) override;
  void SetyRadius(float Value) override;
  void SetCorners(TkxCornerSet Value) override;
  void SetCornerType(TkxCornerType Value) override;
  void FillChanged() override;
  void StrokeChanged() override;
  void Paint() override;

private:
  float softness_ = 0.3f;
  TkxBlurCache cache_;
};

class TkxBlurRoundRect : public TkxRoundRect {
  KX_CLASS(TkxBlurRoundRect, TkxRoundRect)
  TkxBlurRoundRect();
  ~TkxBlurRoundRect() override;

  float Softness() const { return softness_; }
  void SetSoftness(float Value);
  const TkxBlurCache& Cache() const { return cache_; }
  TkxBlurCache& Cache() { return cache_; }

  void SetCorners(TkxCornerSet Value) override;
  void FillChanged() override;
  void StrokeChanged() override;
  void Paint() override;

private:
  float softness_ = 0.3f;
  TkxBlurCache cache_;
};

}  // namespace kx
