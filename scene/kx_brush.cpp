#include "kx_brush.h"

#include <algorithm>

namespace kx {

// ---- TkxGradientPoints

TkxGradientPoint& TkxGradientPoints::Add() { return *items_.emplace_back(std::make_unique<TkxGradientPoint>()); }

TkxGradientPoint& TkxGradientPoints::Add(TkxColor Color, float Offset) {
  return *items_.emplace_back(std::make_unique<TkxGradientPoint>(Color, Offset));
}

void TkxGradientPoints::Delete(int Index) {
  GetItem(Index);  // range check
  items_.erase(items_.begin() + Index);
}

void TkxGradientPoints::Assign(const TkxGradientPoints& Source) {
  if (&Source == this) return;
  std::vector<std::unique_ptr<TkxGradientPoint>> copy;
  copy.reserve(Source.items_.size());
  for (const auto& p : Source.items_) copy.push_back(std::make_unique<TkxGradientPoint>(p->Color, p->Offset));
  items_ = std::move(copy);
}

// ---- TkxTransform

TkxTransform::TkxTransform() {
  for (TkxPosition* p : {&position_, &scale_, &skew_, &rotateCenter_}) p->OnChange = [this] { RebuildMatrix(); };
  RebuildMatrix();
}

void TkxTransform::RebuildMatrix() {
  TkxMatrix m = IdentityMatrix;
  m.m31 = position_.X();
  m.m32 = position_.Y();
  m.m13 = skew_.X();
  m.m23 = skew_.Y();
  m.m11 = scale_.X();
  m.m22 = scale_.Y();
  if (rotateAngle_ != 0) {
    // The rotation comes before scale and translation, about the origin.
    TkxMatrix r;
    MatrixMultiply(RotationMatrix(DegToRad(rotateAngle_)), m, r);
    m = r;
  }
  matrix_ = m;
  if (OnChanged) OnChanged();
}

void TkxTransform::Assign(const TkxTransform& Source) {
  position_.SetPointSilently(Source.position_.GetPoint());
  scale_.SetPointSilently(Source.scale_.GetPoint());
  skew_.SetPointSilently(Source.skew_.GetPoint());
  rotateCenter_.SetPointSilently(Source.rotateCenter_.GetPoint());
  RebuildMatrix();
}

// ---- TkxGradient

TkxGradient::TkxGradient() {
  points_.Add(0xFF000000u, 0);
  points_.Add(0xFFFFFFFFu, 1);
  startPosition_.OnChange = [this] { Changed(); };
  stopPosition_.OnChange = [this] { Changed(); };
  radialTransform_.OnChanged = [this] { Changed(); };
}

void TkxGradient::Changed() {
  if (hold_ == 0 && OnChanged) OnChanged();
}

void TkxGradient::SetStyle(TkxGradientStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TkxGradient::Assign(const TkxGradient& Source) {
  if (&Source == this) return;
  {
    TkxChangeHold hold(hold_);
    points_.Assign(Source.points_);
    style_ = Source.style_;
    if (style_ == TkxGradientStyle::kxRadialGradient) {
      radialTransform_.Assign(Source.radialTransform_);
    } else {
      stopPosition_.Assign(Source.stopPosition_);
      startPosition_.Assign(Source.startPosition_);
    }
  }
  Changed();
}

TkxColor TkxGradient::ColorAtOffset(float Offset) const {
  const int n = points_.Count();
  if (n < 2) return 0;
  Offset = std::clamp(Offset, 0.0f, 1.0f);
  const auto& first = points_.GetItem(0);
  const auto& last = points_.GetItem(n - 1);
  if (first.Offset > Offset) return first.Color;
  if (last.Offset < Offset) return last.Color;
  TkxColor result = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const auto& a = points_.GetItem(i);
    const auto& b = points_.GetItem(i + 1);
    if (a.Offset > Offset) continue;
    const float span = b.Offset - a.Offset;
    result = span <= 0 ? a.Color : BlendColor(a.Color, b.Color, (Offset - a.Offset) / span);
  }
  return result;
}

// ---- TkxBrushBitmap

TkxBrushBitmap::TkxBrushBitmap() : bitmap_(std::make_unique<TkxBitmap>(1, 1, 1)) {}

void TkxBrushBitmap::SetWrapMode(TkxWrapMode Value) {
  if (Value == wrapMode_) return;
  wrapMode_ = Value;
  if (OnChanged) OnChanged();
}

void TkxBrushBitmap::Assign(const TkxBrushBitmap& Source) {
  if (&Source != this) {
    wrapMode_ = Source.wrapMode_;
    bitmap_->Assign(*Source.bitmap_);
  }
  if (OnChanged) OnChanged();
}

// ---- TkxBrushResource and TkxVisual

TkxBrushResource::~TkxBrushResource() { SetResourceQuietly(nullptr); }

void TkxBrushResource::SetResourceQuietly(TkxBrushObject* Value) {
  if (resource_) std::erase(resource_->referrers_, this);
  resource_ = Value;
  if (resource_) resource_->referrers_.push_back(this);
}

void TkxBrushResource::SetResource(TkxBrushObject* Value) {
  if (Value == resource_) return;
  SetResourceQuietly(Value);
  if (OnChanged) OnChanged();
}

TkxBrush* TkxBrushResource::GetBrush() const { return resource_ ? &resource_->Brush() : nullptr; }

void TkxVisual::SetVisualObject(TkxVisualObject* Value) {
  if (Value == visualObject_) return;
  visualObject_ = Value;
  if (OnChanged) OnChanged();
}

// ---- TkxBrush

TkxBrush::TkxBrush(TkxBrushStyle Style, TkxColor Color)
    : solidColor_(Color), style_(Style), defaultStyle_(Style), defaultColor_(Color) {
  gradient_.OnChanged = [this] { Changed(); };
  visual_.OnChanged = [this] { Changed(); };
  resource_.OnChanged = [this] { Changed(); };
  bitmap_.OnChanged = [this] { Changed(); };
}

void TkxBrush::Changed() {
  if (hold_ == 0 && OnChanged) OnChanged();
}

void TkxBrush::SetStyle(TkxBrushStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TkxBrush::SetSolidColor(TkxColor Value) {
  if (Value == solidColor_) return;
  solidColor_ = Value;
  Changed();
}

void TkxBrush::SetColor(const std::string& Text) {
  const TkxColor c = TextToColor(Text);
  if (style_ == TkxBrushStyle::kxBrushGradient && gradient_.Points().Count() > 0)
    gradient_.Points().GetItem(0).Color = c;
  SetSolidColor(c);
}

TkxColor TkxBrush::GetSolidColor() const {
  std::vector<const TkxBrush*> seen;
  const TkxBrush* b = this;
  for (;;) {
    if (b->style_ != TkxBrushStyle::kxBrushResource) return b->solidColor_;
    const TkxBrush* next = b->resource_.GetBrush();
    if (!next || std::find(seen.begin(), seen.end(), next) != seen.end() || next == this) return b->solidColor_;
    seen.push_back(b);
    b = next;
  }
}

void TkxBrush::Assign(const TkxBrush& Source) {
  if (&Source == this) return;
  {
    TkxChangeHold hold(hold_);
    defaultStyle_ = Source.defaultStyle_;
    defaultColor_ = Source.defaultColor_;
    solidColor_ = Source.GetSolidColor();
    style_ = Source.style_;
    switch (style_) {
      case TkxBrushStyle::kxBrushGradient:
        gradient_.Assign(Source.gradient_);
        break;
      case TkxBrushStyle::kxBrushBitmap:
        bitmap_.Assign(Source.bitmap_);
        break;
      case TkxBrushStyle::kxBrushResource:
        resource_.Assign(Source.resource_);
        break;
      case TkxBrushStyle::kxBrushVisual:
        visual_.Assign(Source.visual_);
        break;
      default:
        break;
    }
  }
  Changed();
}

// ---- TkxBrushObject

TkxBrushObject::TkxBrushObject() : brush_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFFFFFFFFu)) {}

TkxBrushObject::~TkxBrushObject() {
  // Weak references: every resource that names this object reads null from now on.
  for (TkxBrushResource* r : std::vector<TkxBrushResource*>(referrers_)) r->resource_ = nullptr;
  brush_.reset();
}

}  // namespace kx
