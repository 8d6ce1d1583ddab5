#pragma once
// Paint values: TkxBrush with its members TkxGradient (stops in TkxGradientPoints),
// TkxBrushBitmap, TkxBrushResource and TkxVisual; TkxTransform; TkxBrushObject, the named brush
// of a style. Brushes and gradients hold straight colour. Each value reports its changes through
// OnChanged; a brush forwards the changes of its members as its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_color.h"
#include "kx_geometry.h"
#include "kx_position.h"

namespace kx {

enum class TkxBrushStyle { kxBrushNone, kxBrushSolid, kxBrushGradient, kxBrushBitmap, kxBrushResource, kxBrushVisual };
enum class TkxGradientStyle { kxLinearGradient, kxRadialGradient };
enum class TkxWrapMode { kxWrapTile, kxWrapTileOriginal, kxWrapTileStretch };

using TkxNotify = std::function<void()>;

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

class TkxGradientPoint {
public:
  TkxGradientPoint() = default;
  TkxGradientPoint(TkxColor Color, float Offset) : Color(Color), Offset(Offset) {}
  void Assign(const TkxGradientPoint& Source) {
    Color = Source.Color;
    Offset = Source.Offset;
  }
  TkxColor Color = 0;
  float Offset = 0;
};

// The stops in collection order. Editing stops does not notify; call TkxGradient::Changed.
class TkxGradientPoints {
public:
  int Count() const { return int(items_.size()); }
  TkxGradientPoint& GetItem(int Index) { return *items_.at(std::size_t(Index)); }
  const TkxGradientPoint& GetItem(int Index) const { return *items_.at(std::size_t(Index)); }
  TkxGradientPoint& Add();
  TkxGradientPoint& Add(TkxColor Color, float Offset);
  void Delete(int Index);
  void Clear() { items_.clear(); }
  void Assign(const TkxGradientPoints& Source);

private:
  std::vector<std::unique_ptr<TkxGradientPoint>> items_;
};

class TkxTransform {
public:
  TkxTransform();
  TkxTransform(const TkxTransform&) = delete;
  TkxTransform& operator=(const TkxTransform&) = delete;
  virtual ~TkxTransform() = default;

  const TkxMatrix& Matrix() const { return matrix_; }
  TkxPosition& Position() { return position_; }
  TkxPosition& Scale() { return scale_; }
  TkxPosition& RotateCenter() { return rotateCenter_; }
  const TkxPosition& Position() const { return position_; }
  const TkxPosition& Scale() const { return scale_; }
  const TkxPosition& RotateCenter() const { return rotateCenter_; }
  float RotateAngle() const { return rotateAngle_; }
  // Stores only; the matrix follows at the next change of a position.
  void SetRotateAngle(float Value) { rotateAngle_ = Value; }
  // Copies the four positions without their events and rebuilds the matrix once; not the angle.
  void Assign(const TkxTransform& Source);

  TkxNotify OnChanged;

private:
  void RebuildMatrix();

  TkxMatrix matrix_ = IdentityMatrix;
  float rotateAngle_ = 0;
  TkxPosition position_{0, 0};
  TkxPosition scale_{1, 1};
  TkxPosition skew_{0, 0};  // the perspective entries m13 and m23
  TkxPosition rotateCenter_{0.5f, 0.5f};
};

class TkxGradient {
public:
  TkxGradient();
  TkxGradient(const TkxGradient&) = delete;
  TkxGradient& operator=(const TkxGradient&) = delete;
  virtual ~TkxGradient() = default;

  TkxGradientPoints& Points() { return points_; }
  const TkxGradientPoints& Points() const { return points_; }
  TkxGradientStyle Style() const { return style_; }
  void SetStyle(TkxGradientStyle Value);
  TkxPosition& StartPosition() { return startPosition_; }
  TkxPosition& StopPosition() { return stopPosition_; }
  TkxTransform& RadialTransform() { return radialTransform_; }
  const TkxPosition& StartPosition() const { return startPosition_; }
  const TkxPosition& StopPosition() const { return stopPosition_; }
  const TkxTransform& RadialTransform() const { return radialTransform_; }
  void SetStartPosition(const TkxPosition& Value) { startPosition_.Assign(Value); }
  void SetStopPosition(const TkxPosition& Value) { stopPosition_.Assign(Value); }
  void SetRadialTransform(const TkxTransform& Value) { radialTransform_.Assign(Value); }

  void Assign(const TkxGradient& Source);
  void Changed();
  // The colour at Offset, linearly blended between the stops that hold it; 0 with fewer than two.
  TkxColor ColorAtOffset(float Offset) const;

  // Stored rules: the positions only for a linear gradient, the transform only for a radial one.
  bool PositionsStored() const { return style_ == TkxGradientStyle::kxLinearGradient; }
  bool RadialTransformStored() const { return style_ == TkxGradientStyle::kxRadialGradient; }

  TkxNotify OnChanged;

private:
  TkxGradientPoints points_;
  TkxPosition startPosition_{0, 0};
  TkxPosition stopPosition_{0, 1};
  TkxGradientStyle style_ = TkxGradientStyle::kxLinearGradient;
  TkxTransform radialTransform_;
  int hold_ = 0;
};

class TkxBrushBitmap {
public:
  TkxBrushBitmap();
  TkxBrushBitmap(const TkxBrushBitmap&) = delete;
  TkxBrushBitmap& operator=(const TkxBrushBitmap&) = delete;
  virtual ~TkxBrushBitmap() = default;

  TkxBitmap& Bitmap() { return *bitmap_; }
  const TkxBitmap& Bitmap() const { return *bitmap_; }
  void SetBitmap(const TkxBitmap& Value) { bitmap_->Assign(Value); }
  TkxWrapMode WrapMode() const { return wrapMode_; }
  void SetWrapMode(TkxWrapMode Value);
  // Copies the wrap mode and the bitmap, then fires OnChanged.
  void Assign(const TkxBrushBitmap& Source);

  TkxNotify OnChanged;

private:
  std::unique_ptr<TkxBitmap> bitmap_;
  TkxWrapMode wrapMode_ = TkxWrapMode::kxWrapTile;
};

class TkxBrush;
class TkxBrushObject;
class TkxVisualObject;

// A reference to a named brush object; cleared, without an event, when that object goes.
class TkxBrushResource {
public:
  TkxBrushResource() = default;
  TkxBrushResource(const TkxBrushResource&) = delete;
  TkxBrushResource& operator=(const TkxBrushResource&) = delete;
  virtual ~TkxBrushResource();

  TkxBrushObject* Resource() const { return resource_; }
  void SetResource(TkxBrushObject* Value);
  // The referenced object's brush, or null.
  TkxBrush* GetBrush() const;
  void Assign(const TkxBrushResource& Source) { SetResource(Source.resource_); }

  TkxNotify OnChanged;

private:
  friend class TkxBrushObject;
  void SetResourceQuietly(TkxBrushObject* Value);
  TkxBrushObject* resource_ = nullptr;
};

// A reference to a visual object; the canvas paints a visual brush transparent.
class TkxVisual {
public:
  TkxVisual() = default;
  TkxVisual(const TkxVisual&) = delete;
  TkxVisual& operator=(const TkxVisual&) = delete;
  virtual ~TkxVisual() = default;

  TkxVisualObject* VisualObject() const { return visualObject_; }
  void SetVisualObject(TkxVisualObject* Value);
  void Assign(const TkxVisual& Source) { SetVisualObject(Source.visualObject_); }

  TkxNotify OnChanged;

private:
  TkxVisualObject* visualObject_ = nullptr;
};

class TkxBrush {
public:
  // The style and colour given become the current and the default values.
  TkxBrush(TkxBrushStyle Style, TkxColor Color);
  TkxBrush(const TkxBrush&) = delete;
  TkxBrush& operator=(const TkxBrush&) = delete;
  virtual ~TkxBrush() = default;

  TkxBrushStyle Style() const { return style_; }
  void SetStyle(TkxBrushStyle Value);
  TkxColor SolidColor() const { return solidColor_; }
  void SetSolidColor(TkxColor Value);
  // The published Color text: the solid colour; on a gradient brush the setter also sets the
  // first stop's colour.
  std::string GetColor() const { return ColorToText(solidColor_); }
  void SetColor(const std::string& Text);
  // The solid colour, or for a resource brush the colour its resource chain resolves to; a chain
  // that returns to a brush already seen stops there.
  TkxColor GetSolidColor() const;

  TkxGradient& Gradient() { return gradient_; }
  TkxBrushBitmap& Bitmap() { return bitmap_; }
  TkxBrushResource& Resource() { return resource_; }
  TkxVisual& Visual() { return visual_; }
  const TkxGradient& Gradient() const { return gradient_; }
  const TkxBrushBitmap& Bitmap() const { return bitmap_; }
  const TkxBrushResource& Resource() const { return resource_; }
  const TkxVisual& Visual() const { return visual_; }
  void SetGradient(const TkxGradient& Value) { gradient_.Assign(Value); }
  void SetBitmap(const TkxBrushBitmap& Value) { bitmap_.Assign(Value); }
  void SetResource(const TkxBrushResource& Value) { resource_.Assign(Value); }
  void SetVisual(const TkxVisual& Value) { visual_.Assign(Value); }

  TkxBrushStyle DefaultStyle() const { return defaultStyle_; }
  TkxColor DefaultColor() const { return defaultColor_; }

  // Copies the defaults, the resolved solid colour, the style and the member that style uses;
  // fires OnChanged once.
  void Assign(const TkxBrush& Source);

  // Stored rules: a stream holds only the member that the style uses.
  bool ColorStored() const { return style_ == TkxBrushStyle::kxBrushSolid && solidColor_ != defaultColor_; }
  bool StyleStored() const { return style_ != defaultStyle_; }
  bool GradientStored() const { return style_ == TkxBrushStyle::kxBrushGradient; }
  bool BitmapStored() const { return style_ == TkxBrushStyle::kxBrushBitmap; }
  bool ResourceStored() const { return style_ == TkxBrushStyle::kxBrushResource; }
  bool VisualStored() const { return style_ == TkxBrushStyle::kxBrushVisual; }

  TkxNotify OnChanged;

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

// The named brush of a style: other brushes refer to it through TkxBrushResource.
class TkxBrushObject {
public:
  TkxBrushObject();
  TkxBrushObject(const TkxBrushObject&) = delete;
  TkxBrushObject& operator=(const TkxBrushObject&) = delete;
  virtual ~TkxBrushObject();

  TkxBrush& Brush() { return *brush_; }
  void SetBrush(const TkxBrush& Value) { brush_->Assign(Value); }

private:
  friend class TkxBrushResource;
  std::unique_ptr<TkxBrush> brush_;
  std::vector<TkxBrushResource*> referrers_;
};

}  // namespace kx
