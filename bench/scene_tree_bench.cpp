// Building, arranging, painting and freeing trees of visual objects.
#include <benchmark/benchmark.h>

#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_canvas_cairo.h"
#include "kx_headless_scene.h"
#include "kx_visualobject.h"

namespace kx {
namespace {

class TBox : public TkxVisualObject {
public:
  void Paint() override {
    TkxCanvas* c = ObjectCanvas();
    c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    c->Fill().SetSolidColor(0xFF336699);
    c->FillRect(GetLocalRect(), 0, 0, AllCorners(), GetAbsoluteOpacity());
  }
};

// n objects: rows of ten under one root, each row aligned to the top, its cells to the left.
// The root starts too small to arrange, as a streamed tree defers its arrangement to Loaded;
// the first resize then arranges everything once. (Adding aligned children one by one to a
// parent of full size re-arranges the parent at every addition.)
TkxVisualObject* BuildTree(TkxHeadlessScene& Scene, int N, TComponent* Owner) {
  auto* root = Create<TBox>(Owner);
  root->SetSizeSilent(1, 1);
  Scene.AddObject(root);
  TkxVisualObject* row = nullptr;
  for (int i = 1; i < N; ++i) {
    TkxVisualObject* o = Create<TBox>(Owner);
    if (i % 10 == 1) {
      o->SetHeight(600.0f / float(N / 10 + 1));
      o->SetAlign(TkxAlign::kaTop);
      o->SetParent(root);
      row = o;
    } else {
      o->SetWidth(8);
      o->SetAlign(TkxAlign::kaLeft);
      o->SetParent(row);
    }
  }
  return root;
}

struct TSetup {
  TSetup() { InitializeCanvasCairo(); }
};

void Run(benchmark::State& State, bool Owned) {
  static TSetup setup;
  const int n = int(State.range(0));
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  scene->SetSize(800, 600);
  for (auto _ : State) {
    TkxVisualObject* root = BuildTree(*scene, n, Owned ? scene : nullptr);
    root->SetBounds(0, 0, 800, 600);  // arranges the whole tree
    scene->PaintAll();
    root->Free();
  }
  scene->Free();
  State.SetComplexityN(n);
  State.SetItemsProcessed(State.iterations() * n);
}

void BM_BuildArrangePaintFree(benchmark::State& State) { Run(State, false); }
// The same with every object owned by one component, as a form owns what it streams in.
void BM_BuildArrangePaintFreeOwned(benchmark::State& State) { Run(State, true); }

BENCHMARK(BM_BuildArrangePaintFree)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildArrangePaintFreeOwned)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

// Each stage alone, on a tree built outside the timing.
void BM_Arrange(benchmark::State& State) {
  static TSetup setup;
  const int n = int(State.range(0));
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  TkxVisualObject* root = BuildTree(*scene, n, nullptr);
  root->SetBounds(0, 0, 800, 600);
  float w = 700;
  for (auto _ : State) {
    w = w == 700 ? 701 : 700;
    root->SetWidth(w);
  }
  scene->Free();
  State.SetComplexityN(n);
}
BENCHMARK(BM_Arrange)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& State) {
  static TSetup setup;
  const int n = int(State.range(0));
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  scene->SetSize(800, 600);
  BuildTree(*scene, n, nullptr)->SetBounds(0, 0, 800, 600);
  for (auto _ : State) scene->PaintAll();
  scene->Free();
  State.SetComplexityN(n);
}
BENCHMARK(BM_Paint)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

void Free(benchmark::State& State, bool Owned) {
  static TSetup setup;
  const int n = int(State.range(0));
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  for (auto _ : State) {
    State.PauseTiming();
    TkxVisualObject* root = BuildTree(*scene, n, Owned ? scene : nullptr);
    root->SetBounds(0, 0, 800, 600);
    State.ResumeTiming();
    root->Free();
  }
  scene->Free();
  State.SetComplexityN(n);
}
void BM_Free(benchmark::State& State) { Free(State, false); }
void BM_FreeOwned(benchmark::State& State) { Free(State, true); }
BENCHMARK(BM_Free)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeOwned)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
