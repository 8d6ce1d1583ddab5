// Costs per object of building and freeing many objects, at a large count against 1,000, taken
// in turns in one run: freeing components owned by a live component, freeing a scene tree owned
// by the scene, freeing a streamed root, and adding children to one parent. The counters give
// both figures per object, their ratio and the ratio the code must stay under.
//
// Beside each pair runs the allocator alone: every allocation and release that one round made
// through operator new and delete is recorded once per count, then replayed with plain malloc and
// free in the same order and sizes, the timed part timed alike ("alloc_" counters). Where the
// allocator's own ratio is near ours, what grows with the count is the allocator and the cache, not
// our code.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

#include "kx_component_stream.h"
#include "kx_platform.h"
#include "kx_headless_scene.h"
#include "kx_visualobject.h"

// ---- recording of operator new and delete

namespace {

struct TAllocEvent {
  void* Ptr;
  std::size_t Size;  // 0: a release
};

// A fixed buffer from malloc, so recording allocates nothing itself.
struct TAllocRecorder {
  TAllocEvent* Events = nullptr;
  std::size_t Count = 0, Capacity = 0;
  bool On = false;
  bool Overflowed = false;
  void Note(void* P, std::size_t Size) {
    if (Count == Capacity) {
      Overflowed = true;
      return;
    }
    Events[Count++] = {P, Size};
  }
} gRecorder;

void* Allocate(std::size_t Size) {
  void* p = std::malloc(Size == 0 ? 1 : Size);
  if (p == nullptr) throw std::bad_alloc();
  if (gRecorder.On) gRecorder.Note(p, Size == 0 ? 1 : Size);
  return p;
}

void Release(void* P) {
  if (P == nullptr) return;
  if (gRecorder.On) gRecorder.Note(P, 0);
  std::free(P);
}

}  // namespace

void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void* P) noexcept { Release(P); }
void operator delete[](void* P) noexcept { Release(P); }
void operator delete(void* P, std::size_t) noexcept { Release(P); }
void operator delete[](void* P, std::size_t) noexcept { Release(P); }

namespace kx {
namespace {

// One round's allocations and releases as slots: an allocation fills a slot of its size, a
// release empties one (releases of memory from before the round are dropped). Split where the
// timed part starts and ends.
struct TAllocScript {
  struct TStep {
    std::int64_t Slot;
    std::size_t Size;  // 0: a release
  };
  std::vector<TStep> Before, Timed, After;
  std::size_t Slots = 0;
};

class TAllocReplay {
public:
  // Records Work(N) once; Work calls TimedPartStarts() and TimedPartEnds() around its timed part.
  template <typename F> static TAllocScript Record(F Work, int N) {
    if (gRecorder.Events == nullptr) {
      gRecorder.Capacity = std::size_t(64) << 20;
      gRecorder.Events = static_cast<TAllocEvent*>(std::malloc(gRecorder.Capacity * sizeof(TAllocEvent)));
    }
    gRecorder.Count = 0;
    gRecorder.Overflowed = false;
    start_ = end_ = SIZE_MAX;
    gRecorder.On = true;
    Work(N);
    gRecorder.On = false;
    TAllocScript script;
    std::unordered_map<void*, std::int64_t> live;
    for (std::size_t i = 0; i < gRecorder.Count; ++i) {
      const TAllocEvent& e = gRecorder.Events[i];
      auto& steps = i < start_ ? script.Before : i < end_ ? script.Timed : script.After;
      if (e.Size != 0) {
        live[e.Ptr] = std::int64_t(script.Slots);
        steps.push_back({std::int64_t(script.Slots++), e.Size});
      } else if (auto it = live.find(e.Ptr); it != live.end()) {
        steps.push_back({it->second, 0});
        live.erase(it);
      }
    }
    return script;
  }
  static void TimedPartStarts() {
    if (gRecorder.On) start_ = gRecorder.Count;
  }
  static void TimedPartEnds() {
    if (gRecorder.On) end_ = gRecorder.Count;
  }
  // Runs the script with malloc and free; the seconds of its timed part. Memory the round left
  // allocated is freed after the clock stops.
  static double Run(const TAllocScript& Script) {
    std::vector<void*> slots(Script.Slots, nullptr);
    auto step = [&](const TAllocScript::TStep& S) {
      if (S.Size != 0) {
        slots[std::size_t(S.Slot)] = std::malloc(S.Size);
      } else {
        std::free(slots[std::size_t(S.Slot)]);
        slots[std::size_t(S.Slot)] = nullptr;
      }
    };
    for (const auto& s : Script.Before) step(s);
    const auto t = std::chrono::steady_clock::now();
    for (const auto& s : Script.Timed) step(s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    for (const auto& s : Script.After) step(s);
    for (void* p : slots) std::free(p);
    return seconds;
  }

private:
  static inline std::size_t start_ = SIZE_MAX, end_ = SIZE_MAX;
};

constexpr int kSmall = 1000;
constexpr double kBound = 1.5;

class TLifetimeBox : public TkxVisualObject {
  KX_CLASS(TLifetimeBox, TkxVisualObject)
};
KX_IMPLEMENT_CLASS(TLifetimeBox) {}

using TClock = std::chrono::steady_clock;
double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

// Work(n) does one round with n objects and returns the seconds of the part that counts. The
// small count runs as many times as makes up the large one, in turns with it; then the allocator
// alone replays the same rounds' allocations and releases in the same turns.
template <typename F> void PerObjectPair(benchmark::State& State, F Work) {
  const int large = int(State.range(0));
  const int reps = large / kSmall;
  const TAllocScript smallScript = TAllocReplay::Record(Work, kSmall);
  const TAllocScript largeScript = TAllocReplay::Record(Work, large);
  double small_s = 0, large_s = 0, allocSmall_s = 0, allocLarge_s = 0;
  std::int64_t rounds = 0;
  for (auto _ : State) {
    double s = 0;
    for (int r = 0; r < reps; ++r) s += Work(kSmall);
    const double l = Work(large);
    small_s += s;
    large_s += l;
    ++rounds;
    State.SetIterationTime(s + l);
    for (int r = 0; r < reps; ++r) allocSmall_s += TAllocReplay::Run(smallScript);
    allocLarge_s += TAllocReplay::Run(largeScript);
  }
  const double per_small = small_s / double(rounds * reps * kSmall) * 1e9;
  const double per_large = large_s / double(rounds * large) * 1e9;
  State.counters["ns_per_obj_1k"] = per_small;
  State.counters["ns_per_obj_large"] = per_large;
  State.counters["ratio"] = per_large / per_small;
  State.counters["bound"] = kBound;
  if (largeScript.Timed.empty()) return;
  const double alloc_small = allocSmall_s / double(rounds * reps * kSmall) * 1e9;
  const double alloc_large = allocLarge_s / double(rounds * large) * 1e9;
  State.counters["alloc_ns_per_obj_1k"] = alloc_small;
  State.counters["alloc_ns_per_obj_large"] = alloc_large;
  State.counters["alloc_ratio"] = alloc_large / alloc_small;
  State.counters["alloc_events_per_obj"] =
      double(largeScript.Timed.size()) / double(large);
}

// n plain components owned by one live component, freed one by one in the order made.
double FreeOwnedComponents(int N) {
  auto owner = CreateUnique<TComponent>();
  std::vector<TComponent*> owned;
  owned.reserve(std::size_t(N));
  for (int i = 0; i < N; ++i) owned.push_back(Create<TComponent>(owner.get()));
  TAllocReplay::TimedPartStarts();
  const auto t = TClock::now();
  for (TComponent* c : owned) c->Free();
  const double s = Seconds(t);
  TAllocReplay::TimedPartEnds();
  return s;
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
  TAllocReplay::TimedPartStarts();
  const auto t = TClock::now();
  root->Free();
  const double s = Seconds(t);
  TAllocReplay::TimedPartEnds();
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
  TAllocReplay::TimedPartStarts();
  const auto t = TClock::now();
  root->Free();
  const double s = Seconds(t);
  TAllocReplay::TimedPartEnds();
  return s;
}
void BM_FreeStreamedRoot(benchmark::State& S) { PerObjectPair(S, FreeStreamedRoot); }
BENCHMARK(BM_FreeStreamedRoot)->Arg(8000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond);

// n children added to one parent.
double AddChildren(int N) {
  auto parent = CreateUnique<TLifetimeBox>();
  std::vector<TkxObject*> children;
  children.reserve(std::size_t(N));
  for (int i = 0; i < N; ++i) children.push_back(Create<TLifetimeBox>(parent.get()));
  TAllocReplay::TimedPartStarts();
  const auto t = TClock::now();
  for (TkxObject* c : children) parent->AddObject(c);
  const double s = Seconds(t);
  TAllocReplay::TimedPartEnds();
  return s;
}
void BM_AddChildren(benchmark::State& S) { PerObjectPair(S, AddChildren); }
BENCHMARK(BM_AddChildren)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The cache's part, with no code of ours in the timed part: n objects made one after another,
// then read in the order made, one word from every cache line of each object (as its destructor
// reads it) or one word of each (as an add reads and writes the child's links). Per object at the
// large count against 1,000: the growth that touching the memory alone brings.
double ReadEachObject(int N, bool WholeObject) {
  auto owner = CreateUnique<TComponent>();
  std::vector<const TkxObject*> objects;
  objects.reserve(std::size_t(N));
  for (int i = 0; i < N; ++i) objects.push_back(Create<TLifetimeBox>(owner.get()));
  const std::size_t bytes = WholeObject ? sizeof(TLifetimeBox) : 1;
  TAllocReplay::TimedPartStarts();
  const auto t = TClock::now();
  std::uint64_t sum = 0;
  for (const TkxObject* o : objects) {
    const auto* p = reinterpret_cast<const volatile unsigned char*>(o);
    for (std::size_t i = 0; i < bytes; i += 64) sum += p[i];
  }
  const double s = Seconds(t);
  TAllocReplay::TimedPartEnds();
  benchmark::DoNotOptimize(sum);
  return s;
}
void BM_ReadEachObjectWhole(benchmark::State& S) {
  PerObjectPair(S, [](int N) { return ReadEachObject(N, true); });
}
void BM_ReadEachObjectOnce(benchmark::State& S) {
  PerObjectPair(S, [](int N) { return ReadEachObject(N, false); });
}
BENCHMARK(BM_ReadEachObjectWhole)->Arg(20000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEachObjectOnce)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

struct TRegistration {
  TRegistration() { RegisterClasses<TLifetimeBox>(); }
} registration;

}  // namespace
}  // namespace kx
