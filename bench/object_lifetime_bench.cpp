// Costs per object of building and freeing many objects, at a large count against 1,000, taken
// in turns in one run: freeing components owned by a live component, freeing a scene tree owned
// by the scene, freeing a streamed root, and adding children to one parent. The counters give
// both figures per object, their ratio and the ratio the code must stay under.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "kx_component_stream.h"
#include "kx_platform.h"
#include "kx_headless_scene.h"
#include "kx_visualobject.h"

namespace kx {
namespace {

constexpr int kSmall = 1000;
constexpr double kBound = 1.5;

class TLifetimeBox : public TkxVisualObject {
  KX_CLASS(TLifetimeBox, TkxVisualObject)
};
KX_IMPLEMENT_CLASS(TLifetimeBox) {}

using TClock = std::chrono::steady_clock;
double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

// Work(n) does one round with n objects and returns the seconds of the part that counts. The
// small count runs as many times as makes up the large one, in turns with it.
template <typename F> void PerObjectPair(benchmark::State& State, F Work) {
  const int large = int(State.range(0));
  const int reps = large / kSmall;
  double small_s = 0, large_s = 0;
  std::int64_t rounds = 0;
  for (auto _ : State) {
    double s = 0;
    for (int r = 0; r < reps; ++r) s += Work(kSmall);
    const double l = Work(large);
    small_s += s;
    large_s += l;
    ++rounds;
    State.SetIterationTime(s + l);
  }
  const double per_small = small_s / double(rounds * reps * kSmall) * 1e9;
  const double per_large = large_s / double(rounds * large) * 1e9;
  State.counters["ns_per_obj_1k"] = per_small;
  State.counters["ns_per_obj_large"] = per_large;
  State.counters["ratio"] = per_large / per_small;
  State.counters["bound"] = kBound;
}

// n plain components owned by one live component, freed one by one in the order made.
double FreeOwnedComponents(int N) {
  auto owner = CreateUnique<TComponent>();
  std::vector<TComponent*> owned;
  owned.reserve(std::size_t(N));
  for (int i = 0; i < N; ++i) owned.push_back(Create<TComponent>(owner.get()));
  const auto t = TClock::now();
  for (TComponent* c : owned) c->Free();
  return Seconds(t);
}
void BM_FreeOwnedComponents(benchmark::State& S) { PerObjectPair(S, FreeOwnedComponents); }
BENCHMARK(BM_FreeOwnedComponents)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tree of n objects (rows of ten under one root) owned by Owner.
TkxVisualObject* BuildRows(int N, TComponent* Owner) {
  auto* root = Create<TLifetimeBox>(Owner);
  TkxVisualObject* row = nullptr;
  for (int i = 1; i < N; ++i) {
    auto* o = Create<TLifetimeBox>(Owner);
    if (i % 10 == 1) {
      o->SetParent(root);
      row = o;
    } else {
      o->SetParent(row);
    }
  }
  return root;
}

// The tree owned by the scene that shows it, as a form owns what it streams in; the root freed.
double FreeSceneOwnedTree(int N) {
  auto* scene = Create<TkxHeadlessScene>(nullptr);
  TkxVisualObject* root = BuildRows(N, scene);
  scene->AddObject(root);
  const auto t = TClock::now();
  root->Free();
  const double s = Seconds(t);
  scene->Free();
  return s;
}
void BM_FreeSceneOwnedTree(benchmark::State& S) { PerObjectPair(S, FreeSceneOwnedTree); }
BENCHMARK(BM_FreeSceneOwnedTree)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A root read from a component stream owns every object read inside it; the root freed.
double FreeStreamedRoot(int N) {
  TMemoryStream bin;
  {
    auto source = CreateUnique<TLifetimeBox>();
    TkxVisualObject* tree = BuildRows(N - 1, source.get());
    tree->SetParent(source.get());
    WriteComponentBinary(bin, source.get());
  }
  bin.SetPosition(0);
  auto* root = Create<TLifetimeBox>(nullptr);
  TReader reader(bin);
  reader.ReadRootComponent(root);
  benchmark::DoNotOptimize(root);
  const auto t = TClock::now();
  root->Free();
  return Seconds(t);
}
void BM_FreeStreamedRoot(benchmark::State& S) { PerObjectPair(S, FreeStreamedRoot); }
BENCHMARK(BM_FreeStreamedRoot)->Arg(8000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond);

// n children added to one parent.
double AddChildren(int N) {
  auto parent = CreateUnique<TLifetimeBox>();
  std::vector<TkxObject*> children;
  children.reserve(std::size_t(N));
  for (int i = 0; i < N; ++i) children.push_back(Create<TLifetimeBox>(parent.get()));
  const auto t = TClock::now();
  for (TkxObject* c : children) parent->AddObject(c);
  return Seconds(t);
}
void BM_AddChildren(benchmark::State& S) { PerObjectPair(S, AddChildren); }
BENCHMARK(BM_AddChildren)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

struct TRegistration {
  TRegistration() { RegisterClasses<TLifetimeBox>(); }
} registration;

}  // namespace
}  // namespace kx
