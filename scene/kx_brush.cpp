/*
 * Registers the published properties of brushes and their parts, and implements how those parts
 * change, copy themselves and report upwards. A change travels through callbacks: a position
 * rebuilds its transform's matrix, the transform notifies the gradient, and the gradient, bitmap,
 * resource or visual part notifies the brush, which fires its own OnChanged. Gradient and brush
 * share a pattern for Assign: a hold counter mutes the reports of the parts while they are copied,
 * then one Changed call announces the result. Resource and visual parts refer to other objects,
 * while a bitmap part holds its own pixels.
 */
#include "kx_brush.h"

#include <algorithm>
#include <vector>

#include "kx_brushobject.h"
#include "kx_class_builder.h"
#include "kx_visualobject.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxGradientPoint) {
  b.Property("Color", &TkxGradientPoint::GetColorText, &TkxGradientPoint::SetColorText);
  b.Property("Offset", &TkxGradientPoint::Offset, &TkxGradientPoint::Offset);
}

KX_IMPLEMENT_CLASS(TkxGradientPoints) {}

KX_IMPLEMENT_CLASS(TkxTransform) {
  b.Property("Position", &TkxTransform::Position, &TkxTransform::SetPosition);
  b.Property("Scale", &TkxTransform::Scale, &TkxTransform::SetScale);
  b.Property("RotateAngle", &TkxTransform::RotateAngle, &TkxTransform::SetRotateAngle);
  b.Property("RotateCenter", &TkxTransform::RotateCenter, &TkxTransform::SetRotateCenter);
}

KX_IMPLEMENT_CLASS(TkxGradient) {
  b.Property("Points", &TkxGradient::Points, &TkxGradient::SetPoints);
  b.Property("Style", &TkxGradient::Style, &TkxGradient::SetStyle);
  // Both positions use the same predicate, so one decision covers the pair.
  b.Property("StartPosition", &TkxGradient::StartPosition, &TkxGradient::SetStartPosition)
      .Stored(&TkxGradient::PositionsStored);
  b.Property("StopPosition", &TkxGradient::StopPosition, &TkxGradient::SetStopPosition)
      .Stored(&TkxGradient::PositionsStored);
  b.Property("RadialTransform", &TkxGradient::RadialTransform, &TkxGradient::SetRadialTransform)
      .Stored(&TkxGradient::RadialTransformStored);
}

KX_IMPLEMENT_CLASS(TkxBrushBitmap) {
  b.Property("Bitmap", &TkxBrushBitmap::Bitmap, &TkxBrushBitmap::SetBitmap);
  b.Property("WrapMode", &TkxBrushBitmap::WrapMode, &TkxBrushBitmap::SetWrapMode);
}

KX_IMPLEMENT_CLASS(TkxBrushResource) {
  b.Property("Resource", &TkxBrushResource::Resource, &TkxBrushResource::SetResource);
}

KX_IMPLEMENT_CLASS(TkxVisual) {
  b.Property("VisualObject", &TkxVisual::VisualObject, &TkxVisual::SetVisualObject);
}

KX_IMPLEMENT_CLASS(TkxBrush) {
  b.Property("Color", &TkxBrush::GetColor, &TkxBrush::SetColor).Stored(&TkxBrush::ColorStored);
  b.Property("Bitmap", &TkxBrush::Bitmap, &TkxBrush::SetBitmap).Stored(&TkxBrush::BitmapStored);
  b.Property("Style", &TkxBrush::Style, &TkxBrush::SetStyle).Stored(&TkxBrush::StyleStored);
  b.Property("Gradient", &TkxBrush::Gradient, &TkxBrush::SetGradient).Stored(&TkxBrush::GradientStored);
  b.Property("Resource", &TkxBrush::Resource, &TkxBrush::SetResource).Stored(&TkxBrush::ResourceStored);
  b.Property("Visual", &TkxBrush::Visual, &TkxBrush::SetVisual).Stored(&TkxBrush::VisualStored);
}


// ---- gradient stops

void TkxGradientPoint::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TkxGradientPoint*>(Source)) {
    Color = p->Color;
    Offset = p->Offset;
    return;
  }
  TCollectionItem::Assign(Source);
}

// Appends without sorting. ColorAtOffset treats the first and last items as the ends of the
// gradient, so stops have to be added in ascending order of Offset.
TkxGradientPoint* TkxGradientPoints::Add(TkxColor Color, float Offset) {
  auto* p = static_cast<TkxGradientPoint*>(TCollection::Add());
  p->Color = Color;
  p->Offset = Offset;
  return p;
}

// ---- TkxTransform

TkxTransform::TkxTransform() {
  for (TkxPosition* p : {&position_, &scale_, &skew_, &rotateCenter_})
    p->OnChange = [this](TObject*) { RebuildMatrix(); };
  // Gives matrix_ a value before any of the positions has changed.
  RebuildMatrix();
}

// Builds the matrix anew from the identity, so no earlier state accumulates. Without rotation,
// position (10, 20) and scale (2, 3) give m11 = 2, m22 = 3, m31 = 10 and m32 = 20. Every rebuild
// also fires OnChanged.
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
  OnChanged(this);
}

void TkxTransform::Assign(const TPersistent* Source) {
  if (auto* t = dynamic_cast<const TkxTransform*>(Source)) {
    // The points are set silently because each OnChange would rebuild the matrix and report a
    // half-copied transform; the single RebuildMatrix below does both once.
    position_.SetPointSilently(t->position_.GetPoint());
    scale_.SetPointSilently(t->scale_.GetPoint());
    skew_.SetPointSilently(t->skew_.GetPoint());
    rotateCenter_.SetPointSilently(t->rotateCenter_.GetPoint());
    RebuildMatrix();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TkxGradient

TkxGradient::TkxGradient() {
  points_.SetOwnerObject(this);
  // Black at 0 to white at 1: two stops are the fewest from which ColorAtOffset yields a colour.
  points_.Add(0xFF000000u, 0);
  points_.Add(0xFFFFFFFFu, 1);
  startPosition_.OnChange = [this](TObject*) { Changed(); };
  stopPosition_.OnChange = [this](TObject*) { Changed(); };
  radialTransform_.OnChanged = [this](TObject*) { Changed(); };
}

// A change made while hold_ is above zero is dropped, not queued, so whoever holds must call
// Changed after releasing.
void TkxGradient::Changed() {
  if (hold_ == 0) OnChanged(this);
}

void TkxGradient::SetStyle(TkxGradientStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TkxGradient::Assign(const TPersistent* Source) {
  auto* g = dynamic_cast<const TkxGradient*>(Source);
  if (!g) {
    TPersistent::Assign(Source);
    return;
  }
  if (g == this) return;
  {
    // The inner block ends the hold before the Changed call below; inside it that call would be
    // swallowed too.
    TkxChangeHold hold(hold_);
    points_.Assign(&g->points_);
    style_ = g->style_;
    // Only the geometry the copied style uses is taken over; the other kind keeps this gradient's
    // own values.
    if (style_ == TkxGradientStyle::kxRadialGradient) {
      radialTransform_.Assign(&g->radialTransform_);
    } else {
      stopPosition_.Assign(g->stopPosition_);
      startPosition_.Assign(g->startPosition_);
    }
  }
  Changed();
}

// Returns 0 with fewer than two stops. Offset is clamped to 0..1, and an offset before the first
// stop or after the last takes that end's colour.
TkxColor TkxGradient::ColorAtOffset(float Offset) const {
  const int n = points_.Count();
  if (n < 2) return 0;
  Offset = std::clamp(Offset, 0.0f, 1.0f);
  const TkxGradientPoint* first = points_.GetItem(0);
  const TkxGradientPoint* last = points_.GetItem(n - 1);
  if (first->Offset > Offset) return first->Color;
  if (last->Offset < Offset) return last->Color;
  TkxColor result = 0;
  // Runs on past the first match, so the last segment starting at or before Offset decides. With
  // stops at 0, 0.5 and 1 and Offset 0.75, the first segment's result is overwritten by the
  // second's, blended at (0.75 - 0.5) / 0.5 = 0.5.
  for (int i = 0; i + 1 < n; ++i) {
    const TkxGradientPoint* a = points_.GetItem(i);
    const TkxGradientPoint* b = points_.GetItem(i + 1);
    if (a->Offset > Offset) continue;
    const float span = b->Offset - a->Offset;
    // Two stops at the same offset have a span of 0; taking a's colour avoids dividing by it.
    result = span <= 0 ? a->Color : BlendColor(a->Color, b->Color, (Offset - a->Offset) / span);
  }
  return result;
}

// ---- TkxBrushBitmap

TkxBrushBitmap::TkxBrushBitmap() : bitmap_(std::make_unique<TkxBitmap>(1, 1, 1)) {}

void TkxBrushBitmap::SetWrapMode(TkxWrapMode Value) {
  if (Value == wrapMode_) return;
  wrapMode_ = Value;
  OnChanged(this);
}

// Copies the pixels into the existing bitmap object, so pointers to it stay valid. Unlike
// SetWrapMode, this fires OnChanged even when nothing differs or the source is this object.
void TkxBrushBitmap::Assign(const TPersistent* Source) {
  auto* b = dynamic_cast<const TkxBrushBitmap*>(Source);
  if (!b) {
    TPersistent::Assign(Source);
    return;
  }
  if (b != this) {
    wrapMode_ = b->wrapMode_;
    bitmap_->Assign(b->bitmap_.get());
  }
  OnChanged(this);
}

// ---- TkxBrushResource and TkxVisual

TkxBrushObject* TkxBrushResource::Resource() const { return static_cast<TkxBrushObject*>(resource_.Get()); }

void TkxBrushResource::SetResource(TkxBrushObject* Value) {
  if (Value == Resource()) return;
  resource_ = Value;
  OnChanged(this);
}

// Null when no resource is set, so callers must check, as GetSolidColor does.
TkxBrush* TkxBrushResource::GetBrush() const {
  TkxBrushObject* r = Resource();
  return r ? r->Brush() : nullptr;
}

void TkxBrushResource::Assign(const TPersistent* Source) {
  if (auto* r = dynamic_cast<const TkxBrushResource*>(Source)) {
    // The reference is copied, not the brush object: afterwards both refer to the same one. An
    // equal reference fires nothing.
    SetResource(r->Resource());
    return;
  }
  TPersistent::Assign(Source);
}

TkxVisualObject* TkxVisual::VisualObject() const { return static_cast<TkxVisualObject*>(visualObject_.Get()); }

void TkxVisual::SetVisualObject(TkxVisualObject* Value) {
  if (Value == VisualObject()) return;
  visualObject_ = Value;
  OnChanged(this);
}

void TkxVisual::Assign(const TPersistent* Source) {
  if (auto* v = dynamic_cast<const TkxVisual*>(Source)) {
    SetVisualObject(v->VisualObject());
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TkxBrush

TkxBrush::TkxBrush(TkxBrushStyle Style, TkxColor Color)
    : solidColor_(Color), style_(Style), defaultStyle_(Style), defaultColor_(Color) {
  // These callbacks capture this brush, which is why Assign copies values into the existing parts
  // and never replaces them.
  gradient_.OnChanged = [this](TObject*) { Changed(); };
  visual_.OnChanged = [this](TObject*) { Changed(); };
  resource_.OnChanged = [this](TObject*) { Changed(); };
  bitmap_.OnChanged = [this](TObject*) { Changed(); };
}

void TkxBrush::Changed() {
  if (hold_ == 0) OnChanged(this);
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
  // Under the gradient style the first stop takes the colour as well as solidColor_. The count
  // check guards against a gradient whose stops were all removed.
  if (style_ == TkxBrushStyle::kxBrushGradient && gradient_.Points()->Count() > 0)
    gradient_.Points()->GetItem(0)->Color = c;
  SetSolidColor(c);
}

// Follows resource brushes until one has another style, has no target, or leads back to a brush
// already seen. If A refers to B and B back to A, the walk from A stops at B and returns B's
// solidColor_.
TkxColor TkxBrush::GetSolidColor() const {
  std::vector<const TkxBrush*> seen{this};
  const TkxBrush* b = this;
  while (b->style_ == TkxBrushStyle::kxBrushResource) {
    const TkxBrush* next = b->resource_.GetBrush();
    if (!next || std::find(seen.begin(), seen.end(), next) != seen.end()) break;
    seen.push_back(next);
    b = next;
  }
  return b->solidColor_;
}

void TkxBrush::Assign(const TPersistent* Source) {
  auto* src = dynamic_cast<const TkxBrush*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this exit, a resource brush assigned to itself would overwrite its own solidColor_
  // with the resolved one.
  if (src == this) return;
  {
    // Keeps the parts' callbacks from firing OnChanged for a half-copied brush; the Changed call
    // after the block reports once.
    TkxChangeHold hold(hold_);
    defaultStyle_ = src->defaultStyle_;
    defaultColor_ = src->defaultColor_;
    // Stores the resolved colour, so a copy of a resource brush holds the colour found at the end
    // of the chain.
    solidColor_ = src->GetSolidColor();
    style_ = src->style_;
    // Only the part belonging to the new style is copied; the others keep what this brush had.
    switch (style_) {
      case TkxBrushStyle::kxBrushGradient:
        gradient_.Assign(&src->gradient_);
        break;
      case TkxBrushStyle::kxBrushBitmap:
        bitmap_.Assign(&src->bitmap_);
        break;
      case TkxBrushStyle::kxBrushResource:
        resource_.Assign(&src->resource_);
        break;
      case TkxBrushStyle::kxBrushVisual:
        visual_.Assign(&src->visual_);
        break;
      default:
        break;
    }
  }
  Changed();
}

}  // namespace kx
