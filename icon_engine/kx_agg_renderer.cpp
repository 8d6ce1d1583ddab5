#include "kx_agg_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <agg_basics.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_trans_perspective.h>

namespace kx {

namespace {

using PixelFormat = agg::pixfmt_bgra32_pre;
using SourceAccessor = agg::image_accessor_clone<PixelFormat>;

// Per-pixel projective interpolator. AGG's own ones convert the transformed point to integer
// sub-pixels unchecked; near a quad's vanishing line the point can be huge or not a number, so
// here it is clamped first. The clone accessor then takes the nearest edge pixel.
class ClampedPerspectiveInterpolator {
public:
  using trans_type = agg::trans_perspective;
  enum subpixel_scale_e {
    subpixel_shift = agg::image_subpixel_shift,
    subpixel_scale = 1 << subpixel_shift
  };

  explicit ClampedPerspectiveInterpolator(const trans_type& Trans) : trans_(&Trans) {}

  void begin(double X, double Y, unsigned) {
    x_ = X;
    y_ = Y;
    Compute();
  }
  void operator++() {
    x_ += 1.0;
    Compute();
  }
  void coordinates(int* X, int* Y) const {
    *X = ix_;
    *Y = iy_;
  }

private:
  static int ToSubpixels(double V) {
    constexpr double Limit = 1 << 20;
    if (!(V > -Limit)) V = -Limit;  // also catches NaN
    if (V > Limit) V = Limit;
    return agg::iround(V * double(subpixel_scale));
  }
  void Compute() {
    double x = x_;
    double y = y_;
    trans_->transform(&x, &y);
    ix_ = ToSubpixels(x);
    iy_ = ToSubpixels(y);
  }

  const trans_type* trans_;
  double x_ = 0;
  double y_ = 0;
  int ix_ = 0;
  int iy_ = 0;
};

using SpanGenerator = agg::span_image_filter_rgba_bilinear<SourceAccessor, ClampedPerspectiveInterpolator>;

// Twice the area of the triangle A, B, C is the cross product; the corners are on one line
// when its sine of the angle at A is (nearly) zero. Written so that NaN counts as collinear.
bool Collinear(double Ax, double Ay, double Bx, double By, double Cx, double Cy) {
  const double ux = Bx - Ax, uy = By - Ay, vx = Cx - Ax, vy = Cy - Ay;
  const double cross = ux * vy - uy * vx;
  const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
  return !(std::fabs(cross) > 1e-9 * scale) || !(scale > 0);
}

}  // namespace

bool IsDegenerateQuad(const TkxQuad& Quad) {
  for (double v : Quad)
    if (!std::isfinite(v)) return true;
  for (int skip = 0; skip < 4; ++skip) {
    double p[6];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      if (i == skip) continue;
      p[n++] = Quad[2 * i];
      p[n++] = Quad[2 * i + 1];
    }
    if (Collinear(p[0], p[1], p[2], p[3], p[4], p[5])) return true;
  }
  return false;
}

void TkxAggRenderer::Clear() {
  if (target_.IsEmpty()) return;
  for (int y = 0; y < target_.Height; ++y)
    std::memset(target_.Row(y), 0, static_cast<std::size_t>(target_.Width) * 4);
}

bool TkxAggRenderer::TransformImage(const TkxPixelBuffer& Source, int SrcX, int SrcY, int SrcWidth,
                                    int SrcHeight, const TkxQuad& Quad) {
  if (target_.IsEmpty() || Source.IsEmpty() || IsDegenerateQuad(Quad)) return false;
  const int left = std::max(SrcX, 0), top = std::max(SrcY, 0);
  const long right = std::min<long>(static_cast<long>(SrcX) + SrcWidth, Source.Width);
  const long bottom = std::min<long>(static_cast<long>(SrcY) + SrcHeight, Source.Height);
  if (right <= left || bottom <= top) return false;
  const int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);

  // Destination pixels map back into the source rectangle, taken as an image of its own so
  // that the bilinear filter never reads the pixels around it.
  agg::trans_perspective toSource;
  if (!toSource.quad_to_rect(Quad.data(), 0, 0, width, height) || !toSource.is_valid()) return false;

  agg::rendering_buffer targetRows(target_.Bits, target_.Width, target_.Height, target_.Stride);
  PixelFormat targetPixels(targetRows);
  agg::renderer_base<PixelFormat> base(targetPixels);

  agg::rendering_buffer sourceRows(Source.Pixel(left, top), width, height, Source.Stride);
  PixelFormat sourcePixels(sourceRows);
  SourceAccessor accessor(sourcePixels);
  ClampedPerspectiveInterpolator interpolator(toSource);
  SpanGenerator spans(accessor, interpolator);
  agg::span_allocator<PixelFormat::color_type> allocator;

  // Clipping in doubles before the conversion to integer sub-pixels keeps far corners safe.
  agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> rasterizer;
  rasterizer.clip_box(0, 0, target_.Width, target_.Height);
  rasterizer.move_to_d(Quad[0], Quad[1]);
  for (int i = 1; i < 4; ++i) rasterizer.line_to_d(Quad[2 * i], Quad[2 * i + 1]);
  rasterizer.close_polygon();

  agg::scanline_u8 scanline;
  agg::render_scanlines_aa(rasterizer, scanline, base, allocator, spans);
  return true;
}

}  // namespace kx
