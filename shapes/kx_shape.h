#pragma once
// TkxShape and its drawable descendants: line, rectangle, rounded rectangle, ellipse and path.
// A shape owns a fill and a stroke brush and hands them with its stroke settings to the canvas
// before it paints.
#include <memory>

#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_pathdata.h"
#include "kx_sets.h"
#include "kx_visualobject.h"

namespace kx {

KX_ENUM(TkxLineType, kxLineNormal, kxLineHorizontal, kxLineVertical)
KX_ENUM(TkxPathWrap, kxPathOriginal, kxPathFit, kxPathStretch, kxPathTile)

// The published form of a corner set (the canvas's own set type).
using TkxCornerSet = TkxCorners;
inline TkxCorners ToCorners(TkxCornerSet S) { return S; }

// Draws the dashed frame that marks an invisible or bitmap object at design time (only in a
// design-time scene, for an unlocked object that is not being painted into another canvas).
void DrawDesignFrame(TkxVisualObject& Object);

class TkxShape : public TkxVisualObject {
  KX_CLASS(TkxShape, TkxVisualObject)
  TkxShape();
  ~TkxShape() override;

  TkxBrush* Fill() const { return fill_.get(); }
  void SetFill(const TkxBrush* Value) { fill_->Assign(Value); }
  TkxBrush* Stroke() const { return stroke_.get(); }
  void SetStroke(const TkxBrush* Value) { stroke_->Assign(Value); }
  float StrokeThickness() const { return strokeThickness_; }
  void SetStrokeThickness(float Value);
  TkxStrokeCap StrokeCap() const { return strokeCap_; }
  void SetStrokeCap(TkxStrokeCap Value);
  TkxStrokeJoin StrokeJoin() const { return strokeJoin_; }
  void SetStrokeJoin(TkxStrokeJoin Value);
  TkxStrokeDash StrokeDash() const { return strokeDash_; }
  void SetStrokeDash(TkxStrokeDash Value);

  // The local rect, inset by half the stroke thickness when a stroke is drawn.
  TkxRect GetShapeRect();

  virtual void FillChanged();
  virtual void StrokeChanged();
  void BeforePaint() override;
  void AfterPaint() override;

protected:
  // Replaces a brush by one whose current and streaming defaults are Style and Color.
  void ResetFill(TkxBrushStyle Style, TkxColor Color);
  void ResetStroke(TkxBrushStyle Style, TkxColor Color);

private:
  void StrokeSettingChanged();

  std::unique_ptr<TkxBrush> fill_;
  std::unique_ptr<TkxBrush> stroke_;
  float strokeThickness_ = 1;
  TkxStrokeCap strokeCap_ = TkxStrokeCap::kxCapFlat;
  TkxStrokeJoin strokeJoin_ = TkxStrokeJoin::kxJoinMiter;
  TkxStrokeDash strokeDash_ = TkxStrokeDash::kxDashSolid;
};

class TkxLine : public TkxShape {
  KX_CLASS(TkxLine, TkxShape)
  TkxLineType LineType() const { return lineType_; }
  void SetLineType(TkxLineType Value);
  void Paint() override;

private:
  TkxLineType lineType_ = TkxLineType::kxLineNormal;
};

class TkxRectangle : public TkxShape {
  KX_CLASS(TkxRectangle, TkxShape)
  float xRadius() const { return xRadius_; }
  virtual void SetxRadius(float Value);
  float yRadius() const { return yRadius_; }
  virtual void SetyRadius(float Value);
  TkxCornerSet Corners() const { return corners_; }
  virtual void SetCorners(TkxCornerSet Value);
  TkxCornerType CornerType() const { return cornerType_; }
  virtual void SetCornerType(TkxCornerType Value);
  void Paint() override;

private:
  float xRadius_ = 0;
  float yRadius_ = 0;
  TkxCornerSet corners_ = AllCorners();
  TkxCornerType cornerType_ = TkxCornerType::kxCornerRound;
};

class TkxRoundRect : public TkxShape {
  KX_CLASS(TkxRoundRect, TkxShape)
  TkxCornerSet Corners() const { return corners_; }
  virtual void SetCorners(TkxCornerSet Value);
  void Paint() override;

private:
  TkxCornerSet corners_ = AllCorners();
};

class TkxEllipse : public TkxShape {
  KX_CLASS(TkxEllipse, TkxShape)
  void Paint() override;
  bool ContainsPoint(float X, float Y) override;
};

class TkxPath : public TkxShape {
  KX_CLASS(TkxPath, TkxShape)
  TkxPath();
  ~TkxPath() override;

  TkxPathData* Data() const { return data_.get(); }
  using inherited::SetData;  // the object's SetData of a bound value stays visible
  void SetData(const TkxPathData* Value) { data_->Assign(Value); }
  TkxPathWrap WrapMode() const { return wrapMode_; }
  void SetWrapMode(TkxPathWrap Value);
  void Paint() override;

private:
  void PaintInto(TkxCanvas& Canvas, const TkxRect& R, float Opacity);

  std::unique_ptr<TkxPathData> data_;
  TkxPathWrap wrapMode_ = TkxPathWrap::kxPathStretch;
};

// Registers the classes of this unit under "Shapes" and "Design" for the design-time menus and
// for streaming.
void RegisterShapeClasses();

}  // namespace kx
