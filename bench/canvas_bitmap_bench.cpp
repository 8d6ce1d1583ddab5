// DrawBitmap through the canvas against the same cairo calls made directly: a 256-px picture
// into 16, 32, 48 and 128 px with the best filter, and a large picture with the fast filter.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "kx_canvas_cairo.h"

namespace {

void Paint(kx::TkxBitmap& B) {
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      // Alpha runs from 128 to 255 along the diagonals, and red and green are scaled by it as
      // premultiplied pixels need: x = 100, y = 0 gives alpha 228 and red 100 * 228 / 255 = 89.
      const unsigned a = 128 + unsigned((x + y) & 0x7F);
      B.Bits()[y * B.Width() + x] = a << 24 | (unsigned(x) * a / 255 & 0xFF) << 16 | (unsigned(y) * a / 255 & 0xFF) << 8;
    }
}

// Both ways of drawing start from this same setup, built before the timed loop, so that only the
// drawing is measured.
struct Setup {
  Setup(int Source, int Target) : src(Source, Source), dst(Target, Target) {
    kx::InitializeCanvasCairo();
    Paint(src);
    canvas = dst.Canvas();
    srcSurface = kx::TkxCanvasCairo::EnsureBitmapSurface(src);
    dstSurface = kx::TkxCanvasCairo::EnsureBitmapSurface(dst);
  }
  kx::TkxBitmap src, dst;
  kx::TkxCanvas* canvas;
  cairo_surface_t* srcSurface;
  cairo_surface_t* dstSurface;
};

void ThroughCanvas(benchmark::State& State, int Source, int Target, bool HighSpeed) {
  Setup s(Source, Target);
  const kx::TkxRect src{0, 0, float(Source), float(Source)};
  const kx::TkxRect dst{0, 0, float(Target), float(Target)};
  for (auto _ : State) {
    s.canvas->DrawBitmap(s.src, src, dst, 1, HighSpeed);
    benchmark::DoNotOptimize(s.dst.Bits());
  }
}

// What the canvas asks of cairo, without the canvas.
void DirectCairo(benchmark::State& State, int Source, int Target, bool HighSpeed) {
  Setup s(Source, Target);
  cairo_t* cr = cairo_create(s.dstSurface);
  // A pattern matrix maps target coordinates back to the source, hence source over target: 256
  // into 16 gives 16, and target x = 3 reads from source x = 48.
  const double scale = double(Source) / Target;
  for (auto _ : State) {
    // cairo_clip only ever narrows the clip, so each iteration saves the state and restores it,
    // and no clip or source carries over into the next.
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s.srcSurface);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, HighSpeed ? CAIRO_FILTER_FAST : CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, Target, Target);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, 1);
    // The context holds its own reference to the pattern as its source, so this gives up only the
    // one from creation; the restore below lets go of the other.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    benchmark::DoNotOptimize(s.dst.Bits());
  }
  cairo_destroy(cr);
}

void BM_CanvasBest256(benchmark::State& S) { ThroughCanvas(S, 256, int(S.range(0)), false); }
void BM_CairoBest256(benchmark::State& S) { DirectCairo(S, 256, int(S.range(0)), false); }
void BM_CanvasFastLarge(benchmark::State& S) { ThroughCanvas(S, 2048, 1536, true); }
void BM_CairoFastLarge(benchmark::State& S) { DirectCairo(S, 2048, 1536, true); }

// Each canvas benchmark has a cairo twin with the same sizes and filter, and the difference
// between the two is the canvas's own cost.
BENCHMARK(BM_CanvasBest256)->Arg(16)->Arg(32)->Arg(48)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoBest256)->Arg(16)->Arg(32)->Arg(48)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFastLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoFastLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
