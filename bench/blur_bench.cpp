// The stack blur per pixel across sizes and radii, beside a memcpy of the same buffer: the time
// per pixel should not grow with the radius.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "kx_blur.h"
#include "kx_color.h"

namespace {

// The fixed seed gives the same picture in every run. Random channels could exceed their alpha, so
// each pixel is premultiplied before it is stored.
std::unique_ptr<kx::TkxBitmap> Noise(int Side) {
  auto bmp = std::make_unique<kx::TkxBitmap>(Side, Side);
  std::mt19937 rng(42);
  for (int i = 0; i < Side * Side; ++i) bmp->Bits()[i] = kx::PremultiplyColor(kx::TkxColor(rng()));
  return bmp;
}

void BM_BlurBitmap(benchmark::State& State) {
  const int side = int(State.range(0)), radius = int(State.range(1));
  auto source = Noise(side);
  kx::TkxBitmap work(side, side);
  for (auto _ : State) {
    State.PauseTiming();
    // The blur works in place: without a new copy, each iteration would blur the result of the one
    // before. The copy stays outside the timing.
    std::memcpy(work.Bits(), source->Bits(), std::size_t(side) * side * 4);
    State.ResumeTiming();
    kx::BlurBitmap(work, radius, true);
    benchmark::DoNotOptimize(work.Bits()[0]);
  }
  const double pixels = double(side) * side;
  // The two flags multiply the pixels by the iterations, divide by the time and invert the result,
  // which leaves seconds per pixel: 65536 pixels in 655 microseconds show as about 10n.
  State.counters["ns_per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
// Side, then radius. Within one side only the radius changes, so those rows compare directly.
BENCHMARK(BM_BlurBitmap)
    ->Args({256, 4})
    ->Args({256, 8})
    ->Args({256, 15})
    ->Args({460, 95})
    ->Args({1024, 1})
    ->Args({1024, 8})
    ->Args({1024, 135})
    ->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& State) {
  const int side = int(State.range(0));
  std::vector<std::uint32_t> a(std::size_t(side) * side, 0x80402010u), b(a.size());
  for (auto _ : State) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    // Makes the copied bytes count as read, so that the compiler cannot drop the copy.
    benchmark::ClobberMemory();
  }
  State.counters["ns_per_pixel"] = benchmark::Counter(double(a.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_Memcpy)->Arg(256)->Arg(460)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
