#pragma once
// The process's memory for the benchmarks: its resident size, its peak, and the peak of an
// action against the raw pixels of a picture. No part of the program in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace kx::bench {

// A field of /proc/self/status in KiB.
inline std::int64_t StatusKiB(const char* Field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(Field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
  return -1;
}

// Starts the peak (VmHWM) over from the present resident size.
inline bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return bool(out);
}

// The worst peak of Act above the resident size after Settle, over the rounds, against the raw
// pixels of a W x H picture.
template <typename S, typename A> void PeakAgainstRawPixels(benchmark::State& State, int W, int H, S Settle, A Act) {
  double worst = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Settle();
    const std::int64_t baseline = StatusKiB("VmRSS");
    if (!ResetPeak()) State.SkipWithError("the peak cannot be reset");
    State.ResumeTiming();
    Act();
    State.PauseTiming();
    worst = std::max(worst, double(StatusKiB("VmHWM") - baseline) * 1024);
    State.ResumeTiming();
  }
  const double raw = double(W) * double(H) * 4;
  State.counters["MiB_peak_above_baseline"] = worst / (1 << 20);
  State.counters["MiB_raw_pixels"] = raw / (1 << 20);
  State.counters["ratio"] = worst / raw;
}

}  // namespace kx::bench
