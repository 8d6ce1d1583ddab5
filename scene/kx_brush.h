#pragma once
// Paint values: TkxBrush with its members TkxGradient (stops in TkxGradientPoints),
// TkxBrushBitmap, TkxBrushResource and TkxVisual; TkxTransform; TkxBrushObject, the named brush
// of a style. Brushes and gradients hold straight colour. Each value reports its changes through
// OnChanged; a brush forwards the changes of its members as its own.
#include <memory>
#include <string>

#include "kx_bitmap.h"
#include "kx_collections.h"
#include "kx_color.h"
#include "kx_component.h"
#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_position.h"

namespace kx {

KX_ENUM(TkxBrushStyle, kxBrushNone, kxBrushSolid, kxBrushGradient, kxBrushBitmap, kxBrushResource, kxBrushVisual)
KX_ENUM(TkxGradientStyle, kxLinearGradient, kxRadialGradient)
KX_ENUM(TkxWrapMode, kxWrapTile, kxWrapTileOriginal, kxWrapTileStretch)

// Holds a value's OnChanged off while it lives; the value fires once afterwards itself.
class TkxChangeHold {
public:
  explicit TkxChangeHold(int& Depth) : depth_(Depth) { ++depth_; }
  ~TkxChangeHold() { --depth_; }
  TkxChangeHold(const TkxChangeHold&) = delete;
  TkxChangeHold& operator=(const TkxChangeHold&) = delete;

private:
  int& depth_;
};

// One gradient stop; its colour is published as text.
class TkxGradientPoint : public TCollectionItem {
  KX_CLASS(TkxGradientPoint, TCollectionItem)
  TkxGradientPoint() = default;
  void Assign(const TPersistent* Source) override;
  std::string GetColorText() const { return ColorToText(Color); }
  void SetColorText(const std::string& Text) { Color = TextToColor(Text); }

  TkxColor Color = 0;
  float Offset = 0;
};

// The stops in collection order. Editing stops does not notify; call TkxGradient::Changed.
class TkxGradientPoints : public TCollection {
  KX_CLASS(TkxGradientPoints, TCollection)
  TkxGradientPoints() : TCollection(TkxGradientPoint::StaticClassInfo()) {}
  TkxGradientPoint* GetItem(int Index) const { return ItemAs<TkxGradientPoint>(Index); }
  TkxGradientPoint* Add(TkxColor Color, float Offset);
};

class TkxTransform : public TPersistent {
  KX_CLASS(TkxTransform, TPersistent)
  TkxTransform();

  const TkxMatrix& Matrix() const { return matrix_; }
  TkxPosition* Position() const { return const_cast<TkxPosition*>(&position_); }
  TkxPosition* Scale() const { return const_cast<TkxPosition*>(&scale_); }
  TkxPosition* RotateCenter() const { return const_cast<TkxPosition*>(&rotateCenter_); }
  void SetPosition(const TkxPosition* Value) { position_.Assign(Value); }
  void SetScale(const TkxPosition* Value) { scale_.Assign(Value); }
  void SetRotateCenter(const TkxPosition* Value) { rotateCenter_.Assign(Value); }
  float RotateAngle() const { return rotateAngle_; }
  // Stores only; the matrix follows at the next change of a position.
  void SetRotateAngle(float Value) { rotateAngle_ = Value; }
  // From a transform: the four positions without their events, then the matrix once; not the
  // angle.
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnChanged;

private:
  void RebuildMatrix();

  TkxMatrix matrix_ = IdentityMatrix;
  float rotateAngle_ = 0;
  TkxPosition position_{{0, 0}};
  TkxPosition scale_{{1, 1}};
  TkxPosition skew_{{0, 0}};  // the perspective entries m13 and m23, not published
  TkxPosition rotateCenter_{{0.5f, 0.5f}};
};

class TkxGradient : public TPersistent {
  KX_CLASS(TkxGradient, TPersistent)
  TkxGradient();

  TkxGradientPoints* Points() const { return const_cast<TkxGradientPoints*>(&points_); }
  void SetPoints(const TkxGradientPoints* Value) { points_.Assign(Value); }
  TkxGradientStyle Style() const { return style_; }
  void SetStyle(TkxGradientStyle Value);
  TkxPosition* StartPosition() const { return const_cast<TkxPosition*>(&startPosition_); }
  TkxPosition* StopPosition() const { return const_cast<TkxPosition*>(&stopPosition_); }
  TkxTransform* RadialTransform() const { return const_cast<TkxTransform*>(&radialTransform_); }
  void SetStartPosition(const TkxPosition* Value) { startPosition_.Assign(Value); }
  void SetStopPosition(const TkxPosition* Value) { stopPosition_.Assign(Value); }
  void SetRadialTransform(const TkxTransform* Value) { radialTransform_.Assign(Value); }

  void Assign(const TPersistent* Source) override;
  void Changed();
  // The colour at Offset, linearly blended between the stops that hold it; 0 with fewer than two.
  TkxColor ColorAtOffset(float Offset) const;

  // Stored rules: the positions only for a linear gradient, the transform only for a radial one.
  bool PositionsStored() const { return style_ == TkxGradientStyle::kxLinearGradient; }
  bool RadialTransformStored() const { return style_ == TkxGradientStyle::kxRadialGradient; }

  TNotifyEvent OnChanged;

private:
  TkxGradientPoints points_;
  TkxPosition startPosition_{{0, 0}};
  TkxPosition stopPosition_{{0, 1}};
  TkxGradientStyle style_ = TkxGradientStyle::kxLinearGradient;
  TkxTransform radialTransform_;
  int hold_ = 0;
};

class TkxBrushBitmap : public TPersistent {
  KX_CLASS(TkxBrushBitmap, TPersistent)
  TkxBrushBitmap();

  TkxBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(const TkxBitmap* Value) { bitmap_->Assign(Value); }
  TkxWrapMode WrapMode() const { return wrapMode_; }
  void SetWrapMode(TkxWrapMode Value);
  // From a brush bitmap: the wrap mode and the bitmap, then OnChanged.
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnChanged;

private:
  std::unique_ptr<TkxBitmap> bitmap_;
  TkxWrapMode wrapMode_ = TkxWrapMode::kxWrapTile;
};

class TkxBrush;
class TkxBrushObject;
class TkxVisualObject;

// A weak reference to a named brush object: it reads null, without an event, once that object
// is destroyed.
class TkxBrushResource : public TPersistent {
  KX_CLASS(TkxBrushResource, TPersistent)
  TkxBrushResource() = default;

  TkxBrushObject* Resource() const;
  void SetResource(TkxBrushObject* Value);
  // The referenced object's brush, or null.
  TkxBrush* GetBrush() const;
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnChanged;

private:
  TWeakRef<TComponent> resource_;
};

// A weak reference to a visual object; the canvas paints a visual brush transparent.
class TkxVisual : public TPersistent {
  KX_CLASS(TkxVisual, TPersistent)
  TkxVisual() = default;

  TkxVisualObject* VisualObject() const;
  void SetVisualObject(TkxVisualObject* Value);
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnChanged;

private:
  TWeakRef<TComponent> visualObject_;
};

class TkxBrush : public TPersistent {
  KX_CLASS(TkxBrush, TPersistent)
  // The style and colour given become the current and the default values.
  TkxBrush(TkxBrushStyle Style = TkxBrushStyle::kxBrushSolid, TkxColor Color = 0xFFFFFFFFu);

  TkxBrushStyle Style() const { return style_; }
  void SetStyle(TkxBrushStyle Value);
  TkxColor SolidColor() const { return solidColor_; }
  void SetSolidColor(TkxColor Value);
  // The published Color text: the solid colour; on a gradient brush the setter also sets the
  // first stop's colour.
  std::string GetColor() const { return ColorToText(solidColor_); }
  void SetColor(const std::string& Text);
  // The solid colour, or for a resource brush the colour its resource chain resolves to; a chain
  // that comes back to a brush already seen stops there.
  TkxColor GetSolidColor() const;

  TkxGradient* Gradient() const { return const_cast<TkxGradient*>(&gradient_); }
  TkxBrushBitmap* Bitmap() const { return const_cast<TkxBrushBitmap*>(&bitmap_); }
  TkxBrushResource* Resource() const { return const_cast<TkxBrushResource*>(&resource_); }
  TkxVisual* Visual() const { return const_cast<TkxVisual*>(&visual_); }
  void SetGradient(const TkxGradient* Value) { gradient_.Assign(Value); }
  void SetBitmap(const TkxBrushBitmap* Value) { bitmap_.Assign(Value); }
  void SetResource(const TkxBrushResource* Value) { resource_.Assign(Value); }
  void SetVisual(const TkxVisual* Value) { visual_.Assign(Value); }

  TkxBrushStyle DefaultStyle() const { return defaultStyle_; }
  TkxColor DefaultColor() const { return defaultColor_; }

  // From a brush: the defaults, the resolved solid colour, the style and the member that style
  // uses; OnChanged once.
  void Assign(const TPersistent* Source) override;
  void Assign(const TkxBrush& Source) { Assign(static_cast<const TPersistent*>(&Source)); }

  // Stored rules: a stream holds only the member that the style uses.
  bool ColorStored() const { return style_ == TkxBrushStyle::kxBrushSolid && solidColor_ != defaultColor_; }
  bool StyleStored() const { return style_ != defaultStyle_; }
  bool GradientStored() const { return style_ == TkxBrushStyle::kxBrushGradient; }
  bool BitmapStored() const { return style_ == TkxBrushStyle::kxBrushBitmap; }
  bool ResourceStored() const { return style_ == TkxBrushStyle::kxBrushResource; }
  bool VisualStored() const { return style_ == TkxBrushStyle::kxBrushVisual; }

  TNotifyEvent OnChanged;

private:
  void Changed();

  TkxColor solidColor_;
  TkxBrushStyle style_;
  TkxGradient gradient_;
  TkxVisual visual_;
  TkxBrushStyle defaultStyle_;
  TkxColor defaultColor_;
  TkxBrushResource resource_;
  TkxBrushBitmap bitmap_;
  int hold_ = 0;
};

}  // namespace kx
