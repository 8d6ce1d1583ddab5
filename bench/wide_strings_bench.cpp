// The UTF-16 string lists: appends, sorted adds, sorting and loading a text file's worth of lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kx_scene.h"

namespace {

// A fixed seed makes the list the same on every call, so runs and benchmarks with equal counts
// work on equal data.
std::vector<std::u16string> Words(int Count) {
  std::vector<std::u16string> words;
  words.reserve(static_cast<std::size_t>(Count));
  std::uint32_t x = 12345;
  for (int i = 0; i < Count; ++i) {
    std::u16string w;
    for (int k = 0; k < 8; ++k) {
      // The unsigned 32-bit product and sum wrap modulo 2^32, which is defined behaviour and part
      // of the generator.
      x = x * 1664525u + 1013904223u;
      // The top five bits give 0 to 31, and % 26 folds 26 to 31 back onto the first six letters:
      // 27 becomes 'b'.
      w += static_cast<char16_t>(u'a' + (x >> 27) % 26);
    }
    words.push_back(w);
  }
  return words;
}

void BM_Append(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kx::TkxWideStringList list;
    for (const auto& w : words) list.Add(w);
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Append)->Arg(1000)->Arg(100000);

void BM_InsertAtFront(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kx::TkxWideStringList list;
    for (const auto& w : words) list.Insert(0, w);
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertAtFront)->Arg(1000)->Arg(10000);

void BM_SortedAdd(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kx::TkxWideStringList list;
    // Both properties are set while the list is empty, so the same settings hold for every Add.
    list.Sorted = true;
    list.Duplicates = kx::TkxDuplicates::dupAccept;
    for (const auto& w : words) list.Add(w);
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedAdd)->Arg(1000)->Arg(10000);

void BM_Sort(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Sort changes the list in place, so each iteration needs a fresh unsorted one, and building
    // it stays outside the timing.
    state.PauseTiming();
    kx::TkxWideStringList list;
    for (const auto& w : words) list.Add(w);
    state.ResumeTiming();
    list.Sort();
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sort)->Arg(1000)->Arg(100000);

void BM_LoadFromStream(benchmark::State& state) {
  kx::TkxWideStringList source;
  for (const auto& w : Words(static_cast<int>(state.range(0)))) source.Add(w);
  kx::TMemoryStream stream;
  source.SaveToStream(stream);
  for (auto _ : state) {
    // The save above and each earlier load move the stream position, so every load starts by
    // rewinding.
    stream.SetPosition(0);
    kx::TkxWideStringList list;
    list.LoadFromStream(stream);
    benchmark::DoNotOptimize(list.GetCount());
  }
  // GetSize is the length of the saved text, so the throughput counts encoded bytes rather than
  // strings.
  state.SetBytesProcessed(state.iterations() * stream.GetSize());
}
BENCHMARK(BM_LoadFromStream)->Arg(10000);

}  // namespace
