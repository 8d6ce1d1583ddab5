#pragma once
// TkxCanvas: the abstract drawing interface of the scene library, and the class reference
// CurrentCanvasClass through which window and bitmap canvases are made. The cairo canvas
// (canvas_cairo/) implements it; nothing here names that implementation.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_font.h"
#include "kx_geometry.h"
#include "kx_pathdata.h"
#include "kx_persistent.h"
#include "kx_sets.h"

namespace kx {

KX_ENUM(TkxStrokeCap, kxCapFlat, kxCapRound)
KX_ENUM(TkxStrokeJoin, kxJoinMiter, kxJoinRound, kxJoinBevel)
KX_ENUM(TkxStrokeDash, kxDashSolid, kxDashDash, kxDashDot, kxDashDashDot, kxDashDashDotDot, kxDashCustom)
KX_ENUM(TkxCornerType, kxCornerRound, kxCornerBevel, kxCornerInnerRound, kxCornerInnerLine)
KX_ENUM(TkxTextAlign, kxTextAlignCenter, kxTextAlignNear, kxTextAlignFar)
KX_ENUM(TkxTextRendering, kxAntiAlias, kxLowQuality, kxClearType)
KX_ENUM(TkxCorner, kxCornerTopLeft, kxCornerTopRight, kxCornerBottomLeft, kxCornerBottomRight)

// A set of corners; as bits 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
using TkxCorners = TSet<TkxCorner>;
constexpr TkxCorners AllCorners() {
  return {TkxCorner::kxCornerTopLeft, TkxCorner::kxCornerTopRight, TkxCorner::kxCornerBottomLeft,
          TkxCorner::kxCornerBottomRight};
}

class TkxCanvas : public TPersistent {
  KX_CLASS(TkxCanvas, TPersistent)
  ~TkxCanvas() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const TkxMatrix& Matrix() const { return matrix_; }
  TkxBrush& Fill() { return *fill_; }
  TkxBrush& Stroke() { return *stroke_; }
  TkxFont& Font() { return *font_; }
  // The bitmap drawn into, for a bitmap canvas (not owned).
  TkxBitmap* Bitmap() const { return bitmap_; }
  TkxStrokeDash StrokeDash() const { return strokeDash_; }
  // Sets the dash pattern of a named style (lengths in units of the stroke thickness);
  // kxDashCustom keeps Dash and DashOffset as the caller set them.
  void SetStrokeDash(TkxStrokeDash Value);

  float StrokeThickness = 0;
  TkxStrokeCap StrokeCap = TkxStrokeCap::kxCapFlat;
  TkxStrokeJoin StrokeJoin = TkxStrokeJoin::kxJoinMiter;
  std::vector<float> Dash;
  float DashOffset = 0;
  bool BufferChanged = false;
  bool Buffered = false;

  // Whether drawing operations draw now (a window canvas only between BeginWindowPaint and
  // EndWindowPaint).
  virtual bool HasContext() const = 0;
  // The scene host hands the window's native drawing context for one expose, then takes it back.
  virtual void BeginWindowPaint(void* NativeContext) = 0;
  virtual void EndWindowPaint() = 0;
  // The bitmap re-created its pixel block; a bitmap canvas binds itself to the new pixels.
  virtual void BitmapRecreated() = 0;

  virtual void FontChanged() {}
  virtual bool BeginScene() { return true; }
  virtual void EndScene() {}
  virtual void PresentBuffer(int /*X*/, int /*Y*/, void* /*Target*/) {}
  virtual void PresentBufferRect(int /*X*/, int /*Y*/, void* /*Target*/, const TkxRect& /*R*/) {}
  virtual void FreeBuffer();
  virtual void ResizeBuffer(int Width, int Height);

  virtual void SetMatrix(const TkxMatrix& M) { matrix_ = M; }
  virtual void MultiplyMatrix(const TkxMatrix& /*M*/) {}
  // Pushes the drawing state and returns its index; -1 when nothing was saved.
  virtual int SaveState() = 0;
  virtual void RestoreState(int Index) = 0;

  virtual void ClipToRects(const std::vector<TkxRect>& Rects) = 0;
  virtual void IntersectClipRect(const TkxRect& R) = 0;
  virtual void ExcludeClipRect(const TkxRect& R) = 0;
  virtual void ClearClip() = 0;
  // The bounds of what the clip lets through, in the current coordinates; none where unknown.
  virtual std::optional<TkxRect> ClipBounds() { return std::nullopt; }

  virtual void DrawLine(const TkxPoint& P1, const TkxPoint& P2, float Opacity) = 0;
  virtual void FillRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                        TkxCornerType CornerType = TkxCornerType::kxCornerRound) = 0;
  virtual void DrawRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                        TkxCornerType CornerType = TkxCornerType::kxCornerRound) = 0;
  virtual void FillEllipse(const TkxRect& R, float Opacity) = 0;
  virtual void DrawEllipse(const TkxRect& R, float Opacity) = 0;
  // Whether P lies inside the path fitted into R.
  virtual bool PointInPath(const TkxPoint& P, const TkxRect& R, const TkxPathData& Path) = 0;
  // The path stretched from its bounds into R.
  virtual void FillPath(const TkxPathData& Path, const TkxRect& R, float Opacity) = 0;
  virtual void DrawPath(const TkxPathData& Path, const TkxRect& R, float Opacity) = 0;
  // A source rect of a bitmap into a destination rect; HighSpeed chooses the fast filter.
  virtual void DrawBitmap(TkxBitmap& Bitmap, const TkxRect& SrcRect, const TkxRect& DstRect, float Opacity,
                          bool HighSpeed = false) = 0;
  virtual void ReservedDraw(void* /*Object*/, std::int32_t /*A*/, std::int32_t /*B*/) {}
  virtual void FillPolygon(const TkxPolygon& Polygon, float Opacity);
  virtual void DrawPolygon(const TkxPolygon& Polygon, float Opacity);
  virtual void FillText(const TkxRect& R, const TkxRect& ClipR, const std::u16string& Text, bool WordWrap,
                        float Opacity, TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                        TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) = 0;
  // Sets R to the rect the text takes when laid out in R.
  virtual void MeasureText(TkxRect& R, const TkxRect& ClipR, const std::u16string& Text, bool WordWrap,
                           TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                           TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) = 0;
  // Replaces Path by the text's outline, from the origin; false for an empty text.
  virtual bool TextOutline(TkxPathData& Path, const TkxRect& R, const std::u16string& Text, bool WordWrap,
                           TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                           TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) = 0;
  virtual void SetTextRendering(TkxTextRendering /*Value*/) {}

  float TextWidthOf(const std::u16string& Text);
  float TextHeightOf(const std::u16string& Text);

protected:
  // For a window: brushes, font, then the implementation calls ResizeBuffer itself.
  TkxCanvas(int Width, int Height);
  // For a bitmap: the bitmap's size, brushes and font; no buffer.
  explicit TkxCanvas(TkxBitmap& Bitmap);

  void SetSize(int Width, int Height) {
    width_ = Width;
    height_ = Height;
  }
  std::uint32_t* BufferPixels() { return bufferPixels_.data(); }

  TkxMatrix matrix_ = IdentityMatrix;
  TkxBitmap* bitmap_ = nullptr;
  std::vector<std::uint32_t> bufferPixels_;
  TkxStrokeDash strokeDash_ = TkxStrokeDash::kxDashSolid;

private:
  void MakeBrushesAndFont();
  static std::unique_ptr<TkxPathData> PolygonPath(const TkxPolygon& Polygon, bool CloseLast);

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TkxBrush> fill_;
  std::unique_ptr<TkxBrush> stroke_;
  std::unique_ptr<TkxFont> font_;
};

// A canvas class reference: the constructors and the row accessor of one implementation.
struct TkxCanvasClass {
  const char* ClassName;
  std::unique_ptr<TkxCanvas> (*CreateForWindow)(int Width, int Height);
  std::unique_ptr<TkxCanvas> (*CreateForBitmap)(TkxBitmap& Bitmap);
  TkxColor* (*BitmapScanline)(TkxBitmap& Bitmap, int Y);
};

// Set once at start-up by the canvas implementation; null until then.
extern const TkxCanvasClass* CurrentCanvasClass;

// Hands a native drawing context to a window canvas for the life of the guard.
class TkxWindowPaint {
public:
  TkxWindowPaint(TkxCanvas& Canvas, void* NativeContext) : canvas_(Canvas) { canvas_.BeginWindowPaint(NativeContext); }
  ~TkxWindowPaint() { canvas_.EndWindowPaint(); }
  TkxWindowPaint(const TkxWindowPaint&) = delete;
  TkxWindowPaint& operator=(const TkxWindowPaint&) = delete;

private:
  TkxCanvas& canvas_;
};

// Saves the canvas state for the life of the guard.
class TkxCanvasSaveState {
public:
  explicit TkxCanvasSaveState(TkxCanvas& Canvas) : canvas_(Canvas), index_(Canvas.SaveState()) {}
  ~TkxCanvasSaveState() { canvas_.RestoreState(index_); }
  TkxCanvasSaveState(const TkxCanvasSaveState&) = delete;
  TkxCanvasSaveState& operator=(const TkxCanvasSaveState&) = delete;
  int Index() const { return index_; }

private:
  TkxCanvas& canvas_;
  int index_;
};

}  // namespace kx
