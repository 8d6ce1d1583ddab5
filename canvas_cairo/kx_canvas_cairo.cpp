/*
 * Draws shapes, bitmaps and text through cairo and pango, onto a window buffer, a host's context
 * or the pixels of a bitmap. A drawing call first passes Ready, which rebuilds a context that
 * cairo has put in error, then sets a brush source, builds a path and fills or strokes it. Bitmap
 * surfaces and the buffer surface share memory with the pixels they show, so nothing is copied
 * between them. Saved states live in records beside cairo's own save stack, and the two have to be
 * unwound together. Measuring and outlining text use a small context of their own.
 */
#include "kx_canvas_cairo.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_value.h"

namespace kx {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The largest font size in points that pango is asked for: far larger ones FreeType cannot make,
// and pango never frees the font it failed to make.
constexpr double kLargestFontPoints = 32768;
// The widest stroke in device pixels: twice the largest surface cairo makes.
constexpr double kWidestStrokePixels = 65536;

// Points are row vectors here, so m31 and m32 are the translation and x' = x * m11 + y * m21 +
// m31. Cairo takes the values in the order xx, yx, xy, yy, x0, y0, which matches the fields as
// passed.
cairo_matrix_t ToCairo(const TkxMatrix& M) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, M.m11, M.m12, M.m21, M.m22, M.m31, M.m32);
  return m;
}

// cairo_matrix_invert overwrites its argument, so it gets a copy. The finite checks come as well
// because an infinite or NaN translation does not show in the determinant.
bool Invertible(const cairo_matrix_t& M) {
  cairo_matrix_t copy = M;
  return std::isfinite(M.xx) && std::isfinite(M.yx) && std::isfinite(M.xy) && std::isfinite(M.yy) &&
         std::isfinite(M.x0) && std::isfinite(M.y0) && cairo_matrix_invert(&copy) == CAIRO_STATUS_SUCCESS;
}

bool Finite(const TkxRect& R) {
  return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) && std::isfinite(R.Bottom);
}

// The colour holds alpha in its top byte, then red, green and blue. Cairo takes components that
// are not multiplied by alpha: 0x80FF0000 becomes red 1.0 with alpha 128 / 255, about 0.5.
void SetRgba(cairo_t* Cr, TkxColor C) {
  cairo_set_source_rgba(Cr, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, (C & 0xFF) / 255.0,
                        (C >> 24) / 255.0);
}

// Installed as the bitmap's OnReleaseHandle when its surface is made. Clearing Handle keeps the
// surface from being destroyed twice and makes the next EnsureBitmapSurface create a new one.
void ReleaseBitmapSurface(TkxBitmap& Bitmap) {
  if (Bitmap.Handle) cairo_surface_destroy(static_cast<cairo_surface_t*>(Bitmap.Handle));
  Bitmap.Handle = nullptr;
}

// The size is turned into whole points and appended to the family, since pango parses both from
// one string: size 16 gives "Sans 12" for the family Sans. The caller owns the result and has to
// free it.
PangoFontDescription* MakeFontDescription(const TkxFont& Font) {
  const std::string size = IntToText(Round(0.75 * double(Font.Size())));
  PangoFontDescription* desc = pango_font_description_from_string((Font.Family() + " " + size).c_str());
  if (!desc) desc = pango_font_description_from_string(("Sans " + size).c_str());
  const TkxFontStyle s = Font.Style();
  if (s == TkxFontStyle::kxFontItalic || s == TkxFontStyle::kxFontBoldItalic)
    pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  if (s == TkxFontStyle::kxFontBold || s == TkxFontStyle::kxFontBoldItalic)
    pango_font_description_set_weight(desc, PangoWeight(700));
  return desc;
}

// The vertical offset of laid-out text of height H in R.
double VerticalOffset(const TkxRect& R, int H, TkxTextAlign VAlign) {
  switch (VAlign) {
    case TkxTextAlign::kxTextAlignCenter:
      return (HeightOf(R) - H) / 2.0;
    case TkxTextAlign::kxTextAlignFar:
      return HeightOf(R) - H;
    default:
      return 0;
  }
}

// The horizontal offset that puts an unwrapped 5000-pixel layout onto R.
double UnwrappedOffset(const TkxRect& R, TkxTextAlign HAlign) {
  switch (HAlign) {
    case TkxTextAlign::kxTextAlignCenter:
      return WidthOf(R) / 2.0 - 2500;
    case TkxTextAlign::kxTextAlignFar:
      return WidthOf(R) - 5000.0;
    default:
      return 0;
  }
}

std::unique_ptr<TkxCanvas> MakeWindowCanvas(int Width, int Height) {
  return std::make_unique<TkxCanvasCairo>(Width, Height);
}

std::unique_ptr<TkxCanvas> MakeBitmapCanvas(TkxBitmap& Bitmap) { return std::make_unique<TkxCanvasCairo>(Bitmap); }

}  // namespace

KX_IMPLEMENT_CLASS(TkxCanvasCairo) {}

// Points the two global class pointers at this backend. Calling it again only stores the same
// values.
void InitializeCanvasCairo() {
  CurrentCanvasClass = &TkxCanvasCairo::Class;
  CurrentFilterClass = &TkxFilterGtk::Class;
}

const TkxCanvasClass TkxCanvasCairo::Class{"TkxCanvasCairo", &MakeWindowCanvas, &MakeBitmapCanvas,
                                           &TkxCanvasCairo::BitmapScanline};

// ---- construction, buffers and bitmap surfaces

TkxCanvasCairo::TkxCanvasCairo(int Width, int Height) : TkxCanvas(Width, Height) {
  ResizeBuffer(Width, Height);
}

// Takes no buffer of its own: the context draws straight into the bitmap's pixels.
TkxCanvasCairo::TkxCanvasCairo(TkxBitmap& Bitmap) : TkxCanvas(Bitmap) { BindBitmap(); }

// FreeBuffer is named with its class because virtual calls in a destructor no longer reach derived
// classes anyway. The ReleaseContext after it drops a host context that is still held when there
// is neither a bitmap nor a buffer surface.
TkxCanvasCairo::~TkxCanvasCairo() {
  ReleaseFillSource();
  if (layout_) g_object_unref(layout_);
  if (measureContext_) cairo_destroy(measureContext_);
  if (measureSurface_) cairo_surface_destroy(measureSurface_);
  TkxCanvasCairo::FreeBuffer();
  ReleaseContext();
  if (paintTarget_) cairo_surface_destroy(paintTarget_);
}

// Made at the first measure, not with the canvas: most bitmap canvases draw no text, and the first
// layout of a process starts the font machinery (reading the font configuration).
PangoLayout* TkxCanvasCairo::MeasuringLayout() {
  if (!layout_) {
    // One pixel is enough: this surface is never drawn on and only gives pango a context with an
    // identity matrix.
    measureSurface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measureContext_ = cairo_create(measureSurface_);
    layout_ = pango_cairo_create_layout(measureContext_);
  }
  return layout_;
}

// Rows lie one after another without padding, so row Y starts Y * Width words in. A missing pixel
// block or a row outside the bitmap gives null.
TkxColor* TkxCanvasCairo::BitmapScanline(TkxBitmap& Bitmap, int Y) {
  if (!Bitmap.Bits() || Y < 0 || Y >= Bitmap.Height()) return nullptr;
  return Bitmap.Bits() + std::size_t(Y) * std::size_t(Bitmap.Width());
}

// Returns the bitmap's cached cairo surface and makes it at the first request. The surface uses
// the bitmap's own memory, so it must be released before that memory goes away, which is what
// OnReleaseHandle is for. Null means that there are no pixels or that cairo refused the surface;
// Handle stays empty then, and the next call tries again.
cairo_surface_t* TkxCanvasCairo::EnsureBitmapSurface(TkxBitmap& Bitmap) {
  if (!Bitmap.Handle && Bitmap.Bits()) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Bitmap.Bits()),
                                                             CAIRO_FORMAT_ARGB32, Bitmap.Width(), Bitmap.Height(),
                                                             Bitmap.Width() * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return nullptr;
    }
    Bitmap.Handle = s;
    Bitmap.OnReleaseHandle = &ReleaseBitmapSurface;
    // A new surface has nothing cached from the pixels, so there is no change left to announce.
    Bitmap.NeedsUpdate = false;
  } else if (Bitmap.Handle && Bitmap.NeedsUpdate) {
    // The bitmap rewrote its pixels behind cairo's back.
    cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(Bitmap.Handle));
    Bitmap.NeedsUpdate = false;
  }
  return static_cast<cairo_surface_t*>(Bitmap.Handle);
}

// Without a surface the context stays null, and Ready then makes the drawing methods return early.
void TkxCanvasCairo::BindBitmap() {
  SetSize(bitmap_->Width(), bitmap_->Height());
  if (cairo_surface_t* s = EnsureBitmapSurface(*bitmap_)) {
    context_ = cairo_create(s);
    ownsContext_ = true;
  }
  matrix_ = IdentityMatrix;
  degenerateMatrix_ = false;
}

// The old context refers to the old surface, so a new one is bound. The saves on cairo's stack go
// with the old context, so the records are told first; they still hold brushes, font and matrix
// for RestoreState.
void TkxCanvasCairo::BitmapRecreated() {
  if (!bitmap_) return;
  ForgetCairoStates();
  ReleaseContext();
  BindBitmap();
}

// Drops only this canvas's reference. Safe to repeat, since the pointers and the flag are cleared.
void TkxCanvasCairo::ReleaseContext() {
  ReleaseFillSource();
  if (context_ && ownsContext_) cairo_destroy(context_);
  context_ = nullptr;
  ownsContext_ = false;
}

// The context goes before the surface and the surface before the base class's FreeBuffer, because
// the surface reads and writes the base's pixel memory.
void TkxCanvasCairo::FreeBuffer() {
  if (bitmap_) {
    ForgetCairoStates();
    ReleaseContext();
  } else if (bufferSurface_) {
    paintTarget_ = nullptr;
    ForgetCairoStates();
    ReleaseContext();
    cairo_surface_destroy(bufferSurface_);
    bufferSurface_ = nullptr;
  }
  TkxCanvas::FreeBuffer();
}

void TkxCanvasCairo::ResizeBuffer(int Width, int Height) {
  TkxCanvas::ResizeBuffer(Width, Height);
  if (!Buffered || bitmap_) return;
  // The surface lies directly over the pixels that the base class has just allocated, so this has
  // to follow the base call. It reads the size back from the canvas rather than from the
  // arguments, to match that allocation.
  bufferSurface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(BufferPixels()),
                                                       CAIRO_FORMAT_ARGB32, this->Width(), this->Height(),
                                                       this->Width() * 4);
  if (cairo_surface_status(bufferSurface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(bufferSurface_);
    bufferSurface_ = nullptr;
    return;
  }
  context_ = cairo_create(bufferSurface_);
  ownsContext_ = true;
  paintTarget_ = nullptr;
}

void TkxCanvasCairo::BeginPaint(cairo_t* Context) {
  if (bitmap_ || !Context) return;
  ReleaseContext();
  // The extra reference keeps the host's context alive until EndPaint, and ownsContext_ makes
  // ReleaseContext give back that reference and not the host's own.
  context_ = cairo_reference(Context);
  ownsContext_ = true;
  // Kept so that a context that cairo puts in error during the paint can be rebuilt.
  if (cairo_status(Context) == CAIRO_STATUS_SUCCESS) paintTarget_ = cairo_surface_reference(cairo_get_target(Context));
  // The host's context comes with its own matrix; the stored one starts again from there.
  matrix_ = IdentityMatrix;
  degenerateMatrix_ = false;
}

void TkxCanvasCairo::EndPaint() {
  if (bitmap_) return;
  // The records are marked before the context goes, so a RestoreState in a later paint does not
  // pop a save that was made on this one.
  ForgetCairoStates();
  ReleaseContext();
  if (paintTarget_) cairo_surface_destroy(paintTarget_);
  paintTarget_ = nullptr;
}

// ---- the one place where cairo's sticky errors are handled

void TkxCanvasCairo::ForgetCairoStates() {
  for (int i : activeStates_) states_[std::size_t(i)].CairoSaved = false;
}

// Once a cairo context is in error it ignores every later call, and the error cannot be cleared,
// so a new context on the same surface takes its place. It starts without the old clip and save
// stack; the stored matrix_ is put back. When no usable target exists the context becomes null and
// drawing stops.
void TkxCanvasCairo::RebuildContext() {
  cairo_surface_t* target = bitmap_ ? EnsureBitmapSurface(*bitmap_) : paintTarget_;
  cairo_t* fresh = target && cairo_surface_status(target) == CAIRO_STATUS_SUCCESS ? cairo_create(target) : nullptr;
  ForgetCairoStates();
  ReleaseContext();
  if (fresh && cairo_status(fresh) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(fresh);
    fresh = nullptr;
  }
  context_ = fresh;
  ownsContext_ = fresh != nullptr;
  if (context_) SetMatrix(matrix_);
}

// The gate in front of the drawing and clipping methods. It may replace context_, so a pointer to
// the context taken before the call must not be used after it.
bool TkxCanvasCairo::Ready() {
  if (!context_) return false;
  if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) RebuildContext();
  return context_ != nullptr && !degenerateMatrix_;
}

// ---- matrix

void TkxCanvasCairo::SetMatrix(const TkxMatrix& M) {
  if (!context_) return;
  matrix_ = M;
  const cairo_matrix_t m = ToCairo(M);
  // A singular matrix draws nothing until the next matrix; it never reaches cairo.
  degenerateMatrix_ = !Invertible(m);
  if (!degenerateMatrix_) cairo_set_matrix(context_, &m);
}

// cairo_transform applies M before the matrix already set. A singular M is kept from cairo and
// only raises the flag, which stays up until a new matrix is set or the context is bound afresh.
void TkxCanvasCairo::MultiplyMatrix(const TkxMatrix& M) {
  if (!context_) return;
  const cairo_matrix_t m = ToCairo(M);
  if (!Invertible(m)) {
    degenerateMatrix_ = true;
    return;
  }
  cairo_transform(context_, &m);
}

// ---- states

int TkxCanvasCairo::SaveState() {
  if (!context_) return -1;
  if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) RebuildContext();
  if (!context_) return -1;
  cairo_save(context_);
  // A record with Index -1 is free and is used again, so the vector grows only to the deepest
  // nesting reached. An index is therefore unique only among active states. The order of saving is
  // kept in activeStates_, not in the vector.
  auto free = std::find_if(states_.begin(), states_.end(), [](const TSavedState& s) { return s.Index == -1; });
  if (free == states_.end()) free = states_.emplace(states_.end());
  TSavedState& s = *free;
  s.Index = int(free - states_.begin());
  s.CairoSaved = true;
  s.Matrix = matrix_;
  // Brushes and font are copied, so later changes to the canvas's own objects do not reach the
  // record.
  s.Stroke = std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0);
  s.Stroke->Assign(Stroke());
  s.Fill = std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0);
  s.Fill->Assign(Fill());
  s.StrokeThickness = StrokeThickness;
  s.StrokeCap = StrokeCap;
  s.StrokeJoin = StrokeJoin;
  s.StrokeDash = strokeDash_;
  if (strokeDash_ != TkxStrokeDash::kxDashSolid) s.Dash = Dash;
  s.DashOffset = DashOffset;
  s.Font = std::make_unique<TkxFont>();
  s.Font->Assign(Font());
  activeStates_.push_back(s.Index);
  return s.Index;
}

// Restoring a state below the top unwinds every state saved after it first, so cairo's stack
// and the records never disagree.
void TkxCanvasCairo::RestoreState(int Index) {
  if (!context_) return;
  const auto at = std::find(activeStates_.begin(), activeStates_.end(), Index);
  // An unknown index is ignored, and so are -1 from a failed SaveState and a state that was
  // already restored.
  if (at == activeStates_.end()) return;
  while (!activeStates_.empty()) {
    const int top = activeStates_.back();
    activeStates_.pop_back();
    TSavedState& s = states_[std::size_t(top)];
    // Skipped for states saved on a context that has since been replaced; their brushes, font and
    // matrix are restored all the same.
    if (s.CairoSaved) cairo_restore(context_);
    s.Index = -1;
    s.CairoSaved = false;
    // States above the requested one are only popped and freed. With states 0, 1 and 2 active,
    // restoring 1 drops 2, applies 1 and leaves 0 active.
    if (top != Index) {
      s.Fill.reset();
      s.Stroke.reset();
      s.Font.reset();
      continue;
    }
    matrix_ = s.Matrix;
    Stroke().Assign(*s.Stroke);
    Fill().Assign(*s.Fill);
    s.Stroke.reset();
    s.Fill.reset();
    // Comes after cairo_restore and sets the matrix explicitly, which also covers a context with
    // no save to pop. It works out degenerateMatrix_ again too, which cairo's stack does not hold.
    SetMatrix(matrix_);
    StrokeThickness = s.StrokeThickness;
    StrokeCap = s.StrokeCap;
    StrokeJoin = s.StrokeJoin;
    strokeDash_ = s.StrokeDash;
    if (strokeDash_ != TkxStrokeDash::kxDashSolid) Dash = s.Dash;
    DashOffset = s.DashOffset;
    Font().Assign(*s.Font);
    s.Font.reset();
    break;
  }
}

// ---- clipping

void TkxCanvasCairo::ClipToRects(const std::vector<TkxRect>& Rects) {
  if (!Ready()) return;
  cairo_reset_clip(context_);
  cairo_new_path(context_);
  for (const TkxRect& r : Rects)
    if (Finite(r)) cairo_rectangle(context_, r.Left, r.Top, WidthOf(r), HeightOf(r));
  cairo_clip(context_);
}

void TkxCanvasCairo::IntersectClipRect(const TkxRect& R) {
  if (!Ready() || !Finite(R)) return;
  cairo_new_path(context_);
  cairo_rectangle(context_, R.Left, R.Top, WidthOf(R), HeightOf(R));
  cairo_clip(context_);
}

// The bounds are in user units under the current matrix. A clip that lets nothing through gives a
// rect of zero size; no value means that the canvas cannot draw.
std::optional<TkxRect> TkxCanvasCairo::ClipBounds() {
  if (!Ready()) return std::nullopt;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(context_, &x1, &y1, &x2, &y2);
  return RectOf(float(x1), float(y1), float(x2), float(y2));
}

// Cairo can only intersect clips, so R is cut out by intersecting with four bands around it. On a
// canvas 100 by 80 with R from (20, 10) to (60, 40), they are x 0 to 20, x 60 to 160, and between
// them y 0 to 10 and y 40 to 120. The parts beyond the canvas do no harm.
void TkxCanvasCairo::ExcludeClipRect(const TkxRect& R) {
  if (!Ready() || !Finite(R)) return;
  const double w = Width(), h = Height();
  cairo_new_path(context_);
  cairo_rectangle(context_, 0, 0, R.Left, h);
  cairo_rectangle(context_, R.Right, 0, w, h);
  cairo_rectangle(context_, R.Left, 0, R.Right - R.Left, R.Top);
  cairo_rectangle(context_, R.Left, R.Bottom, R.Right - R.Left, h);
  cairo_clip(context_);
}

void TkxCanvasCairo::ClearClip() {
  if (!Ready()) return;
  cairo_reset_clip(context_);
}

// ---- brush sources

void TkxCanvasCairo::SetTransparentSource() { cairo_set_source_rgba(context_, 0, 0, 0, 0); }

// Makes the fill brush the context's source. Each brush that cannot be used, such as a gradient
// with fewer than two points or a bitmap without a surface, ends as a transparent source, so the
// source of an earlier call is never painted by mistake. Callers release with ReleaseFillSource
// after filling.
void TkxCanvasCairo::SetFillSource(const TkxRect& R, float Opacity) {
  if (!context_) return;
  ReleaseFillSource();
  TkxBrush& fill = Fill();
  if (fill.Style() == TkxBrushStyle::kxBrushResource) {
    // The resolved brush is copied over the canvas's own one, so the switch below sees its real
    // style. A resource that cannot be resolved falls to the default case.
    if (TkxBrush* resolved = fill.Resource()->GetBrush(); resolved && resolved != &fill) fill.Assign(*resolved);
  }
  const double w = WidthOf(R), h = HeightOf(R);
  switch (fill.Style()) {
    case TkxBrushStyle::kxBrushSolid:
      SetRgba(context_, ColorWithOpacity(fill.GetSolidColor(), Opacity));
      return;
    case TkxBrushStyle::kxBrushGradient: {
      const TkxGradient& g = *fill.Gradient();
      const TkxGradientPoints& pts = *g.Points();
      if (pts.Count() < 2) break;
      cairo_pattern_t* p;
      if (g.Style() == TkxGradientStyle::kxLinearGradient) {
        // The gradient's points are fractions of R: on a rect from 20 to 120, X = 0.25 is placed
        // at 45.
        p = cairo_pattern_create_linear(R.Left + w * g.StartPosition()->X(), R.Top + h * g.StartPosition()->Y(),
                                        R.Left + w * g.StopPosition()->X(), R.Top + h * g.StopPosition()->Y());
      } else {
        const double cx = R.Left + w / 2, cy = R.Top + h / 2;
        p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(w, h));
      }
      auto stop = [&](double Offset, TkxColor C) {
        C = ColorWithOpacity(C, Opacity);
        cairo_pattern_add_color_stop_rgba(p, Offset, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0,
                                          (C & 0xFF) / 255.0, (C >> 24) / 255.0);
      };
      const TkxGradientPoint* first = pts.GetItem(0);
      const TkxGradientPoint* last = pts.GetItem(pts.Count() - 1);
      // The end colours are extended to both ends of the range: points at 0.2 and 0.7 get a stop
      // at 0 in the first colour and one at 1 in the last. This relies on the points being ordered
      // by offset.
      if (first->Offset > 0) stop(0, first->Color);
      for (int i = 0; i < pts.Count(); ++i) stop(pts.GetItem(i)->Offset, pts.GetItem(i)->Color);
      if (last->Offset < 1) stop(1, last->Color);
      if (cairo_pattern_status(p) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(p);
        break;
      }
      cairo_set_source(context_, p);
      // The context holds its own reference to the pattern; this one belongs to the canvas until
      // ReleaseFillSource.
      fillPattern_ = p;
      return;
    }
    case TkxBrushStyle::kxBrushBitmap: {
      TkxBitmap& bmp = *fill.Bitmap()->Bitmap();
      if (bmp.Width() < 1 || bmp.Height() < 1) break;
      cairo_surface_t* s = EnsureBitmapSurface(bmp);
      if (!s) break;
      cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
      switch (fill.Bitmap()->WrapMode()) {
        case TkxWrapMode::kxWrapTileStretch: {
          const double sw = w + StrokeThickness / 2.0, sh = h + StrokeThickness / 2.0;
          // These sizes would give a division by zero or a matrix that puts the context in error.
          if (sw == 0 || sh == 0 || !std::isfinite(sw) || !std::isfinite(sh)) {
            cairo_pattern_destroy(p);
            SetTransparentSource();
            return;
          }
          cairo_matrix_t m;
          // A pattern matrix goes from user space to bitmap pixels, so it is the inverse of the
          // visible enlargement. A bitmap 50 wide on a rect 98 wide with thickness 4 has sw = 100
          // and a scale of 0.5.
          cairo_matrix_init_scale(&m, bmp.Width() / sw, bmp.Height() / sh);
          cairo_pattern_set_matrix(p, &m);
          break;
        }
        case TkxWrapMode::kxWrapTile:
          // Without this the pattern is transparent outside the bitmap, as it stays in the
          // kxWrapTileOriginal case.
          cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
          break;
        case TkxWrapMode::kxWrapTileOriginal:
          break;
      }
      cairo_set_source(context_, p);
      fillPattern_ = p;
      return;
    }
    default:
      break;
  }
  SetTransparentSource();
}

void TkxCanvasCairo::ReleaseFillSource() {
  if (fillPattern_) cairo_pattern_destroy(fillPattern_);
  fillPattern_ = nullptr;
}

// Sets the colour and the whole pen: cap, dashes, join and width. Only a solid brush, after a
// resource is resolved, gives a visible stroke.
void TkxCanvasCairo::SetStrokeSource(const TkxRect& /*R*/, float Opacity) {
  if (!context_) return;
  TkxBrush& stroke = Stroke();
  if (stroke.Style() == TkxBrushStyle::kxBrushResource) {
    if (TkxBrush* resolved = stroke.Resource()->GetBrush(); resolved && resolved != &stroke) stroke.Assign(*resolved);
  }
  if (stroke.Style() == TkxBrushStyle::kxBrushSolid)
    SetRgba(context_, ColorWithOpacity(stroke.GetSolidColor(), Opacity));
  else
    SetTransparentSource();
  cairo_set_line_cap(context_, StrokeCap == TkxStrokeCap::kxCapRound ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);

  // Round caps add half a thickness at each end of a dash, so dashes shrink and gaps grow by one
  // thickness to keep the pattern's proportions.
  std::vector<double> dashes;
  dashes.reserve(Dash.size());
  const bool round = StrokeCap == TkxStrokeCap::kxCapRound;
  double total = 0;
  bool valid = true;
  for (std::size_t i = 0; i < Dash.size(); ++i) {
    double d = Dash[i];
    // Even entries are dashes and odd ones gaps. With round caps, {3, 1} at thickness 2 becomes 4
    // and 4; the caps add 1 at each end, so 6 and 2 are seen, which is again 3 to 1. A dash
    // shorter than one thickness turns negative here and makes the line solid.
    if (round) d += i % 2 == 0 ? -1 : 1;
    d *= StrokeThickness;
    if (!std::isfinite(d) || d < 0) valid = false;
    total += d;
    dashes.push_back(d);
  }
  // Dashes that are all zero (a zero thickness among others) would put the context in error:
  // the line is drawn solid instead.
  if (valid && total > 0 && std::isfinite(DashOffset))
    cairo_set_dash(context_, dashes.data(), int(dashes.size()), DashOffset);
  else
    cairo_set_dash(context_, nullptr, 0, 0);
  switch (StrokeJoin) {
    case TkxStrokeJoin::kxJoinMiter:
      cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
      break;
    case TkxStrokeJoin::kxJoinRound:
      cairo_set_line_join(context_, CAIRO_LINE_JOIN_ROUND);
      break;
    case TkxStrokeJoin::kxJoinBevel:
      cairo_set_line_join(context_, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
  // Wider than any surface a stroke shows the same; far wider, cairo's stroker writes outside
  // the surface.
  const double widest = kWidestStrokePixels / std::max(MatrixScale(), 1e-30);
  cairo_set_line_width(context_, std::isfinite(StrokeThickness) ? std::clamp(double(StrokeThickness), 0.0, widest) : 0.0);
}

// ---- drawing

void TkxCanvasCairo::DrawLine(const TkxPoint& P1, const TkxPoint& P2, float Opacity) {
  if (!Ready() || Stroke().Style() == TkxBrushStyle::kxBrushNone) return;
  SetStrokeSource({P1.X, P1.Y, P2.X, P2.Y}, Opacity);
  cairo_new_path(context_);
  cairo_move_to(context_, P1.X, P1.Y);
  cairo_line_to(context_, P2.X, P2.Y);
  cairo_stroke(context_);
}

// Builds the outline clockwise from the left edge, with a straight line between one corner and the
// next. It leaves the path on the context for the caller to fill or stroke.
void TkxCanvasCairo::RectPath(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners,
                              TkxCornerType CornerType, bool Plain) {
  cairo_t* cr = context_;
  cairo_new_path(cr);
  if (Plain) {
    cairo_rectangle(cr, R.Left, R.Top, WidthOf(R), HeightOf(R));
    return;
  }
  const double W = WidthOf(R), H = HeightOf(R);
  // Radii are limited to half the side so that opposite corners meet but do not cross: a radius of
  // 8 on a width of 10 becomes 5, and the straight part of that edge has no length.
  const double x = 2.0 * XRadius > W ? W / 2 : XRadius;
  const double y = 2.0 * YRadius > H ? H / 2 : YRadius;
  const double x2 = x / 2, y2 = y / 2;
  const double L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  auto curve = [cr](double ax, double ay, double bx, double by, double ex, double ey) {
    cairo_curve_to(cr, ax, ay, bx, by, ex, ey);
  };
  // One corner: its shape's two inner points (round and inner-round take them as control
  // points, inner-line as a polyline), the sharp corner point, and the end.
  auto corner = [&](TkxCorner Which, double rx1, double ry1, double rx2, double ry2, double ix1, double iy1, double ix2,
                    double iy2, double sx, double sy, double ex, double ey) {
    if (!Corners.Contains(Which)) {
      cairo_line_to(cr, sx, sy);
      cairo_line_to(cr, ex, ey);
      return;
    }
    switch (CornerType) {
      case TkxCornerType::kxCornerBevel:
        cairo_line_to(cr, ex, ey);
        break;
      case TkxCornerType::kxCornerInnerRound:
        curve(ix1, iy1, ix2, iy2, ex, ey);
        break;
      case TkxCornerType::kxCornerInnerLine:
        cairo_line_to(cr, ix1, iy1);
        cairo_line_to(cr, ix2, iy2);
        cairo_line_to(cr, ex, ey);
        break;
      default:
        curve(rx1, ry1, rx2, ry2, ex, ey);
        break;
    }
  };
  cairo_move_to(cr, L, T + y);
  // For a rect at (0, 0) with both radii 10, the pen is at (0, 10). The round shape has its
  // control points at (0, 5) and (5, 0), the inner shapes theirs at (5, 10) and (10, 5). The sharp
  // corner is (0, 0) and the end (10, 0).
  corner(TkxCorner::kxCornerTopLeft, L, T + y2, L + x2, T, L + x2, T + y, L + x, T + y2, L, T, L + x, T);
  cairo_line_to(cr, Rt - x, T);
  corner(TkxCorner::kxCornerTopRight, Rt - x2, T, Rt, T + y2, Rt - x, T + y2, Rt - x2, T + y, Rt, T, Rt, T + y);
  cairo_line_to(cr, Rt, B - y);
  corner(TkxCorner::kxCornerBottomRight, Rt, B - y2, Rt - x2, B, Rt - x2, B - y, Rt - x, B - y2, Rt, B, Rt - x, B);
  cairo_line_to(cr, L + x, B);
  corner(TkxCorner::kxCornerBottomLeft, L + x2, B, L, B - y2, L + x, B - y2, L + x2, B - y, L, B, L, B - y);
  cairo_close_path(cr);
}

void TkxCanvasCairo::FillRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                              TkxCornerType CornerType) {
  if (!Ready() || Fill().Style() == TkxBrushStyle::kxBrushNone || !Finite(R)) return;
  SetFillSource(R, Opacity);
  RectPath(R, XRadius, YRadius, Corners, CornerType, (XRadius == 0 && YRadius == 0) || Corners.Empty());
  cairo_fill(context_);
  ReleaseFillSource();
}

void TkxCanvasCairo::DrawRect(const TkxRect& R, float XRadius, float YRadius, TkxCorners Corners, float Opacity,
                              TkxCornerType CornerType) {
  if (!Ready() || Stroke().Style() == TkxBrushStyle::kxBrushNone || !Finite(R)) return;
  SetStrokeSource(R, Opacity);
  // With an empty corner set RectPath still gives a plain rect here, as every corner then takes
  // its sharp point.
  RectPath(R, XRadius, YRadius, Corners, CornerType, XRadius < 1e-40f && YRadius < 1e-40f);
  cairo_stroke(context_);
}

// Traces a unit circle under a matrix that stretches it to R; a rect 100 by 50 scales by 50 and
// 25. The matrix is restored before the caller strokes, or the pen would be stretched too. Cairo's
// save and restore leave the path alone, so it outlives them. Returns false when there is nothing
// to draw.
bool TkxCanvasCairo::EllipsePath(const TkxRect& R) {
  const double w = WidthOf(R), h = HeightOf(R);
  // A flat ellipse would scale the context to nothing.
  if (w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) return false;
  cairo_new_path(context_);
  cairo_save(context_);
  cairo_translate(context_, R.Left + w / 2, R.Top + h / 2);
  cairo_scale(context_, w / 2, h / 2);
  cairo_arc(context_, 0, 0, 1, 0, kTwoPi);
  cairo_restore(context_);
  return true;
}

void TkxCanvasCairo::FillEllipse(const TkxRect& R, float Opacity) {
  if (!Ready() || Fill().Style() == TkxBrushStyle::kxBrushNone) return;
  SetFillSource(R, Opacity);
  if (EllipsePath(R)) cairo_fill(context_);
  ReleaseFillSource();
}

void TkxCanvasCairo::DrawEllipse(const TkxRect& R, float Opacity) {
  if (!Ready() || Stroke().Style() == TkxBrushStyle::kxBrushNone) return;
  SetStrokeSource(R, Opacity);
  if (EllipsePath(R)) cairo_stroke(context_);
}

// Every point goes from the path's bounds into R; an axis on which the bounds have no extent is
// moved without scaling.
void TkxCanvasCairo::AddFittedPath(cairo_t* Cr, const TkxPathData& Path, const TkxRect& R) {
  const TkxRect b = Path.GetBounds();
  const double bw = WidthOf(b), bh = HeightOf(b);
  const double sx = bw != 0 ? WidthOf(R) / bw : 1.0;
  const double sy = bh != 0 ? HeightOf(R) / bh : 1.0;
  auto mapX = [&](float X) { return R.Left + (X - b.Left) * sx; };
  auto mapY = [&](float Y) { return R.Top + (Y - b.Top) * sy; };
  // The count has to end on a whole record, because the curve case reads the two points after i
  // without a check of its own.
  const std::size_t n = CompleteRecordCount(Path.Points());
  for (std::size_t i = 0; i < n; ++i) {
    const TkxPathPoint& p = Path[i];
    switch (p.Kind) {
      case TkxPathPointKind::kxPathPointMoveTo:
        cairo_move_to(Cr, mapX(p.Point.X), mapY(p.Point.Y));
        break;
      case TkxPathPointKind::kxPathPointLineTo:
        cairo_line_to(Cr, mapX(p.Point.X), mapY(p.Point.Y));
        break;
      case TkxPathPointKind::kxPathPointCurveTo: {
        const TkxPoint& c2 = Path[i + 1].Point;
        const TkxPoint& e = Path[i + 2].Point;
        cairo_curve_to(Cr, mapX(p.Point.X), mapY(p.Point.Y), mapX(c2.X), mapY(c2.Y), mapX(e.X), mapY(e.Y));
        // A curve takes three points: two controls and the end. The loop's own step passes the
        // first, this one the other two.
        i += 2;
        break;
      }
      case TkxPathPointKind::kxPathPointClose:
        cairo_close_path(Cr);
        break;
    }
  }
}

// P and the fitted path are both in user units. cairo_in_fill looks at the geometry alone, so
// neither the clip nor the brush affects the answer. The path is dropped afterwards so that
// nothing is left for later calls.
bool TkxCanvasCairo::PointInPath(const TkxPoint& P, const TkxRect& R, const TkxPathData& Path) {
  if (!Ready() || Path.IsEmpty() || !Finite(R)) return false;
  cairo_save(context_);
  cairo_new_path(context_);
  AddFittedPath(context_, Path, R);
  cairo_restore(context_);
  const bool inside = cairo_in_fill(context_, P.X, P.Y);
  cairo_new_path(context_);
  return inside;
}

void TkxCanvasCairo::FillPath(const TkxPathData& Path, const TkxRect& R, float Opacity) {
  if (!Ready() || Fill().Style() == TkxBrushStyle::kxBrushNone || Path.IsEmpty() || !Finite(R)) return;
  SetFillSource(R, Opacity);
  cairo_save(context_);
  cairo_new_path(context_);
  AddFittedPath(context_, Path, R);
  cairo_fill(context_);
  // Dropping the canvas's reference here is fine, since the context keeps its own until its source
  // changes.
  ReleaseFillSource();
  cairo_restore(context_);
}

void TkxCanvasCairo::DrawPath(const TkxPathData& Path, const TkxRect& R, float Opacity) {
  if (!Ready() || Stroke().Style() == TkxBrushStyle::kxBrushNone || Path.IsEmpty() || !Finite(R)) return;
  SetStrokeSource(R, Opacity);
  cairo_save(context_);
  cairo_new_path(context_);
  AddFittedPath(context_, Path, R);
  cairo_stroke(context_);
  cairo_restore(context_);
}

void TkxCanvasCairo::DrawBitmap(TkxBitmap& Bitmap, const TkxRect& SrcRect, const TkxRect& DstRect, float Opacity,
                                bool HighSpeed) {
  cairo_surface_t* whole = EnsureBitmapSurface(Bitmap);
  if (!Ready() || !whole || !Finite(SrcRect) || !Finite(DstRect)) return;
  const double dw = WidthOf(DstRect), dh = HeightOf(DstRect);
  if (dw == 0 || dh == 0) return;

  cairo_surface_t* source = whole;
  cairo_surface_t* part = nullptr;
  double srcW = Bitmap.Width(), srcH = Bitmap.Height();
  // When the rect is exactly the bitmap, the cached surface is used directly and no second one is
  // made.
  const bool isWhole = SrcRect.Left == 0 && SrcRect.Top == 0 && SrcRect.Right == float(Bitmap.Width()) &&
                       SrcRect.Bottom == float(Bitmap.Height());
  if (!isWhole) {
    // The source rect in whole pixels, kept inside the bitmap, as a surface over the same words.
    std::int64_t left = Trunc(SrcRect.Left), top = Trunc(SrcRect.Top);
    // Position and size are truncated separately: Left 2.7 with width 5.9 gives left 2 and right
    // 7, so columns 2 to 6. The 64-bit values leave room for rects far outside the bitmap.
    std::int64_t right = left + Trunc(WidthOf(SrcRect)), bottom = top + Trunc(HeightOf(SrcRect));
    left = std::clamp<std::int64_t>(left, 0, Bitmap.Width());
    top = std::clamp<std::int64_t>(top, 0, Bitmap.Height());
    // The lower bound is the left edge already clamped, so std::clamp gets bounds in the right
    // order and the width cannot turn negative.
    right = std::clamp<std::int64_t>(right, left, Bitmap.Width());
    bottom = std::clamp<std::int64_t>(bottom, top, Bitmap.Height());
    if (right <= left || bottom <= top) return;
    // The part surface reads the pixels behind the back of the whole one, so drawing that cairo
    // still holds has to reach memory first.
    cairo_surface_flush(whole);
    auto* origin = reinterpret_cast<unsigned char*>(Bitmap.Bits() + top * Bitmap.Width() + left);
    // The stride stays that of the whole bitmap, so each row of the part steps over the columns
    // outside it. The surface only borrows the pixels and is destroyed before the method returns.
    part = cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_ARGB32, int(right - left), int(bottom - top),
                                               Bitmap.Width() * 4);
    if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(part);
      return;
    }
    source = part;
    srcW = double(right - left);
    srcH = double(bottom - top);
  }
  const double sx = srcW / dw, sy = srcH / dh;
  cairo_save(context_);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, sx, sy);
  // The translation is applied to a point before the scale. With a source 64 wide drawn from x 100
  // to 228, sx is 0.5 and x = 164 reads source column (164 - 100) * 0.5 = 32.
  cairo_matrix_translate(&m, -DstRect.Left, -DstRect.Top);
  if (Invertible(m)) {
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, HighSpeed ? CAIRO_FILTER_FAST : CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_set_source(context_, pattern);
    cairo_new_path(context_);
    cairo_rectangle(context_, DstRect.Left, DstRect.Top, dw, dh);
    // Paint covers the whole clip, so the clip is narrowed to the destination. The surrounding
    // save and restore take back both this clip and the source.
    cairo_clip(context_);
    cairo_paint_with_alpha(context_, Opacity);
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(context_);
  if (part) cairo_surface_destroy(part);
}

// ---- text

void TkxCanvasCairo::SetupLayout(PangoLayout* Layout, const TkxRect& R, const std::u16string& Text, bool WordWrap,
                                 TkxTextAlign HAlign) {
  PangoFontDescription* desc = MakeFontDescription(Font());
  pango_layout_set_font_description(Layout, desc);
  pango_font_description_free(desc);
  // Converts pixels to pango units, 1024 to a pixel, so 20 becomes 20480. The upper limit keeps
  // the result inside int for huge rects.
  const auto clampUnits = [](double V) {
    return int(std::clamp<std::int64_t>(Round(V * PANGO_SCALE), -1, std::int64_t(G_MAXINT / 2)));
  };
  pango_layout_set_height(Layout, clampUnits(HeightOf(R)));
  // Pango reads a width of -1 as no width at all and would stop wrapping, so a negative one
  // becomes 0. Unwrapped text also gets a real width, because pango aligns the lines within it;
  // UnwrappedOffset then moves the layout into place.
  pango_layout_set_width(Layout, WordWrap ? std::max(clampUnits(WidthOf(R)), 0) : 5000 * PANGO_SCALE);
  switch (HAlign) {
    case TkxTextAlign::kxTextAlignCenter:
      pango_layout_set_alignment(Layout, PANGO_ALIGN_CENTER);
      break;
    case TkxTextAlign::kxTextAlignNear:
      pango_layout_set_alignment(Layout, PANGO_ALIGN_LEFT);
      break;
    case TkxTextAlign::kxTextAlignFar:
      pango_layout_set_alignment(Layout, PANGO_ALIGN_RIGHT);
      break;
  }
  // Lone surrogates become U+FFFD rather than losing the text; the text ends at a NUL.
  const std::string utf8 = Utf16ToUtf8(Text);
  pango_layout_set_text(Layout, utf8.c_str(), -1);
}

// The largest length in device pixels that one unit of the current matrix becomes.
double TkxCanvasCairo::MatrixScale() const {
  double ux = 1, uy = 0, vx = 0, vy = 1;
  if (context_) {
    cairo_user_to_device_distance(context_, &ux, &uy);
    cairo_user_to_device_distance(context_, &vx, &vy);
  }
  return std::max(std::hypot(ux, uy), std::hypot(vx, vy));
}

// Whether pango can make the font for the current font and matrix: it asks for the point size
// times the square of the matrix's largest scale.
bool TkxCanvasCairo::FontCanBeMade() {
  const double scale = MatrixScale();
  return 0.75 * double(Font().Size()) * scale * scale <= kLargestFontPoints;
}

void TkxCanvasCairo::FillText(const TkxRect& R, const TkxRect& /*ClipR*/, const std::u16string& Text, bool WordWrap,
                              float Opacity, TkxTextAlign HAlign, TkxTextAlign VAlign) {
  if (!Ready() || Fill().Style() == TkxBrushStyle::kxBrushNone || Text.empty() || !Finite(R)) return;
  SetFillSource(R, Opacity);
  cairo_save(context_);
  cairo_new_path(context_);
  cairo_rectangle(context_, R.Left, R.Top, WidthOf(R), HeightOf(R));
  cairo_clip(context_);
  // Text that shows nowhere, or whose glyphs would be larger than a font can be made, is not
  // laid out: the fonts pango would make for it are ones cairo cannot use and never frees.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(context_, &x1, &y1, &x2, &y2);
  // Written as a negated test so that NaN extents also count as empty.
  if (!(x1 < x2 && y1 < y2) || !FontCanBeMade()) {
    cairo_restore(context_);
    ReleaseFillSource();
    return;
  }
  cairo_translate(context_, R.Left, R.Top);
  // Made from the drawing context, so pango picks the font for its current matrix; the measuring
  // layout has no such matrix.
  PangoLayout* layout = pango_cairo_create_layout(context_);
  SetupLayout(layout, R, Text, WordWrap, HAlign);
  if (!WordWrap) cairo_translate(context_, UnwrappedOffset(R, HAlign), 0);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // The height is known only after layout, so the vertical move comes last. Both moves shift the
  // origin without changing the scale, so the layout stays valid.
  cairo_translate(context_, 0, VerticalOffset(R, logical.height, VAlign));
  pango_cairo_show_layout(context_, layout);
  g_object_unref(layout);
  cairo_restore(context_);
  ReleaseFillSource();
}

// Puts the text's size into Right and Bottom and leaves Left and Top alone. With wrapping, the
// incoming width is the limit for the lines. Empty text or a font too large to make leaves R
// unchanged, except that unwrapped text has its width set to zero first.
void TkxCanvasCairo::MeasureText(TkxRect& R, const TkxRect& /*ClipR*/, const std::u16string& Text, bool WordWrap,
                                 TkxTextAlign HAlign, TkxTextAlign /*VAlign*/) {
  if (!WordWrap) R.Right = R.Left;
  if (Text.empty() || !FontCanBeMade()) return;
  PangoLayout* layout = MeasuringLayout();
  SetupLayout(layout, R, Text, WordWrap, HAlign);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  R.Right = R.Left + float(logical.width);
  R.Bottom = R.Top + float(logical.height);
}

// Empty text returns false and leaves Path as it was; otherwise its old content is replaced. The
// points are relative to the top left corner of R and do not depend on the canvas's matrix,
// because the measuring context keeps the identity.
bool TkxCanvasCairo::TextOutline(TkxPathData& Path, const TkxRect& R, const std::u16string& Text, bool WordWrap,
                                 TkxTextAlign HAlign, TkxTextAlign VAlign) {
  if (Text.empty()) return false;
  Path.Clear();
  PangoLayout* layout = MeasuringLayout();
  SetupLayout(layout, R, Text, WordWrap, HAlign);
  const double dx = WordWrap ? 0.0 : UnwrappedOffset(R, HAlign);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const double dy = VerticalOffset(R, logical.height, VAlign);
  cairo_new_path(measureContext_);
  pango_cairo_layout_path(measureContext_, layout);
  cairo_path_t* path = cairo_copy_path(measureContext_);
  // The measuring context is used again by later calls, so the glyph path is not left on it.
  cairo_new_path(measureContext_);
  auto at = [&](const cairo_path_data_t& D) { return TkxPoint{float(D.point.x + dx), float(D.point.y + dy)}; };
  if (path->status == CAIRO_STATUS_SUCCESS) {
    // Each record is a header followed by its points, and its length counts the header too: 2 for
    // a move or a line, 4 for a curve and 1 for a close. So the points start at d[1].
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t* d = &path->data[i];
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
          Path.MoveTo(at(d[1]));
          break;
        case CAIRO_PATH_LINE_TO:
          Path.LineTo(at(d[1]));
          break;
        case CAIRO_PATH_CURVE_TO:
          Path.CurveTo(at(d[1]), at(d[2]), at(d[3]));
          break;
        case CAIRO_PATH_CLOSE_PATH:
          Path.ClosePath();
          break;
      }
    }
  }
  cairo_path_destroy(path);
  return true;
}

}  // namespace kx
