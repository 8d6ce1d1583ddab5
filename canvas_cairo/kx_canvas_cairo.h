#pragma once
// TkxCanvasCairo: the canvas on cairo, with text laid out by pango; and the start-up that makes
// it and the gdk-pixbuf codec the current classes. The cairo and pango types are only named
// here, so users of the canvas do not take in cairo's header.
#include <memory>
#include <vector>

#include "kx_canvas.h"
#include "kx_filter_gtk.h"
#include "kx_pixel_convert.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _PangoLayout PangoLayout;

namespace kx {

class TkxCanvasCairo : public TkxCanvas {
  KX_CLASS(TkxCanvasCairo, TkxCanvas)
  TkxCanvasCairo(int Width, int Height);
  explicit TkxCanvasCairo(TkxBitmap& Bitmap);
  ~TkxCanvasCairo() override;

  static const TkxCanvasClass Class;
  static TkxColor* BitmapScanline(TkxBitmap& Bitmap, int Y);
  // The cairo surface over a bitmap's own pixels, made when missing; null when cairo cannot
  // wrap them.
  static cairo_surface_t* EnsureBitmapSurface(TkxBitmap& Bitmap);

  // A window canvas draws on the host's context from BeginPaint to EndPaint.
  void BeginPaint(cairo_t* Context);
  void EndPaint();
  cairo_t* Context() const { return context_; }

  bool HasContext() const override { return context_ != nullptr; }
  void BeginWindowPaint(void* NativeContext) override { BeginPaint(static_cast<cairo_t*>(NativeContext)); }
  void EndWindowPaint() override { EndPaint(); }
  void BitmapRecreated() override;

  void FreeBuffer() override;
  void ResizeBuffer(int Width, int Height) override;
  void SetMatrix(const TkxMatrix& M) override;
  void MultiplyMatrix(const TkxMatrix& M) override;
  int SaveState() override;
  void RestoreState(int Index) override;
  void ClipToRects(const std::vector<TkxRect>& Rects) override;
  void IntersectClipRect(const TkxRect& R) override;
  std::optional<TkxRect> ClipBounds() override;
  void ExcludeClipRect(const TkxRect& R) override;
  void ClearClip() override;

  void DrawLine(const TkxPoint& P1, const TkxPoint& P2, float Opacity) override;
  void FillRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                TkxCornerType CornerType = TkxCornerType::kxCornerRound) override;
  void DrawRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                TkxCornerType CornerType = TkxCornerType::kxCornerRound) override;
  void FillEllipse(const TkxRect& R, float Opacity) override;
  void DrawEllipse(const TkxRect& R, float Opacity) override;
  bool PointInPath(const TkxPoint& P, const TkxRect& R, const TkxPathData& Path) override;
  void FillPath(const TkxPathData& Path, const TkxRect& R, float Opacity) override;
  void DrawPath(const TkxPathData& Path, const TkxRect& R, float Opacity) override;
  void DrawBitmap(TkxBitmap& Bitmap, const TkxRect& SrcRect, const TkxRect& DstRect, float Opacity,
                  bool HighSpeed = false) override;
  void FillText(const TkxRect& R, const TkxRect& ClipR, const std::u16string& Text, bool WordWrap, float Opacity,
                TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) override;
  void MeasureText(TkxRect& R, const TkxRect& ClipR, const std::u16string& Text, bool WordWrap,
                   TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                   TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) override;
  bool TextOutline(TkxPathData& Path, const TkxRect& R, const std::u16string& Text, bool WordWrap,
                   TkxTextAlign HAlign = TkxTextAlign::kxTextAlignCenter,
                   TkxTextAlign VAlign = TkxTextAlign::kxTextAlignCenter) override;

private:
  struct TSavedState {
    int Index = -1;
    bool CairoSaved = false;  // false once the context it was saved on is gone
    TkxMatrix Matrix;
    std::unique_ptr<TkxBrush> Fill;
    std::unique_ptr<TkxBrush> Stroke;
    float StrokeThickness = 0;
    TkxStrokeCap StrokeCap = TkxStrokeCap::kxCapFlat;
    TkxStrokeJoin StrokeJoin = TkxStrokeJoin::kxJoinMiter;
    TkxStrokeDash StrokeDash = TkxStrokeDash::kxDashSolid;
    std::vector<float> Dash;
    float DashOffset = 0;
    std::unique_ptr<TkxFont> Font;
  };

  // The layout that measures and outlines text, made at its first use.
  PangoLayout* MeasuringLayout();
  // The one check before drawing: a context to draw on, rebuilt when cairo put it in error, and
  // a transformation that does not collapse everything to nothing.
  bool Ready();
  void RebuildContext();
  void ForgetCairoStates();
  void ReleaseContext();
  void BindBitmap();

  void SetFillSource(const TkxRect& R, float Opacity);
  void ReleaseFillSource();
  void SetStrokeSource(const TkxRect& R, float Opacity);
  void SetTransparentSource();
  void RectPath(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, TkxCornerType CornerType,
                bool Plain);
  void AddFittedPath(cairo_t* Cr, const TkxPathData& Path, const TkxRect& R);
  bool EllipsePath(const TkxRect& R);
  void SetupLayout(PangoLayout* Layout, const TkxRect& R, const std::u16string& Text, bool WordWrap,
                   TkxTextAlign HAlign);
  double MatrixScale() const;
  bool FontCanBeMade();

  cairo_t* context_ = nullptr;
  bool ownsContext_ = false;
  bool degenerateMatrix_ = false;
  cairo_pattern_t* fillPattern_ = nullptr;
  cairo_surface_t* measureSurface_ = nullptr;
  cairo_t* measureContext_ = nullptr;
  PangoLayout* layout_ = nullptr;
  cairo_surface_t* bufferSurface_ = nullptr;
  cairo_surface_t* paintTarget_ = nullptr;  // the window surface during a paint
  std::vector<TSavedState> states_;
  std::vector<int> activeStates_;  // indices in the order they were saved
};

// Start-up: CurrentCanvasClass := TkxCanvasCairo, CurrentFilterClass := TkxFilterGtk.
void InitializeCanvasCairo();

}  // namespace kx
