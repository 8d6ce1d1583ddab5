// A blurred shape repainted unchanged (one draw of its cached picture) against one rebuilt at
// every paint (shape, blur, draw), with a plain rounded rectangle as the floor.
#include <benchmark/benchmark.h>

#include "kx_blur_shapes.h"
#include "kx_canvas_cairo.h"
#include "kx_headless_scene.h"

namespace kx {
namespace {

enum class Mode { Cached, Rebuilt, Plain };

void Run(benchmark::State& State, Mode M) {
  static const bool ready = (InitializeCanvasCairo(), true);
  (void)ready;
  const float w = float(State.range(0)), h = float(State.range(1));
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  scene->SetSize(int(w), int(h));
  TkxShape* shape = nullptr;
  TkxBlurRoundRect* blurred = nullptr;
  if (M == Mode::Plain) {
    shape = Create<TkxRoundRect>(scene);
  } else {
    blurred = Create<TkxBlurRoundRect>(scene);
    shape = blurred;
  }
  shape->SetSizeSilent(w, h);
  scene->AddObject(shape);
  scene->PaintAll();
  bool flip = false;
  for (auto _ : State) {
    // Both softness values give the same radius, so every rebuild blurs alike.
    if (M == Mode::Rebuilt) blurred->SetSoftness((flip = !flip) ? 0.31f : 0.3f);
    scene->PaintAll();
    benchmark::DoNotOptimize(scene->PixelAt(int(w) / 2, int(h) / 2));
  }
  scene->Free();
}

void BM_BlurredShapeCached(benchmark::State& State) { Run(State, Mode::Cached); }
void BM_BlurredShapeRebuilt(benchmark::State& State) { Run(State, Mode::Rebuilt); }
void BM_PlainRoundRect(benchmark::State& State) { Run(State, Mode::Plain); }

BENCHMARK(BM_BlurredShapeCached)->Args({100, 40})->Args({400, 300})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurredShapeRebuilt)->Args({100, 40})->Args({400, 300})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRoundRect)->Args({100, 40})->Args({400, 300})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kx
