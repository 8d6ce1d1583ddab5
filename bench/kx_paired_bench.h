#pragma once
// Timing a large case against a small one in turns, and running the loop until idle: what the
// paired benchmarks share, with no part of the program in it.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <cstdint>

#include "kx_application.h"

namespace kx::bench {

using TClock = std::chrono::steady_clock;
inline double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

// Handles what is pending and what it brings, events and repaints, up to the work the program
// leaves to the idle loop.
inline void RunUntilIdle() {
  bool idle = false;
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE - 1,
      [](gpointer Data) -> gboolean {
        *static_cast<bool*>(Data) = true;
        return G_SOURCE_REMOVE;
      },
      &idle, nullptr);
  while (!idle) kx::Application().HandleMessage();
}

// The pair in turns, each round timing Run(true) (the large case) then Run(false); the counters
// give both in ms per round, their ratio and the ratio the code must stay under. A first round
// is not counted: what a process does once (its first window, its fonts, the files a case is
// given) would otherwise fall on the large case whenever a single round is timed.
template <typename F> void InTurns(benchmark::State& State, F Run, double Bound) {
  Run(true);
  Run(false);
  double large = 0, small = 0;
  std::int64_t rounds = 0;
  for (auto _ : State) {
    const double l = Run(true), s = Run(false);
    large += l;
    small += s;
    ++rounds;
    State.SetIterationTime(l + s);
  }
  State.counters["ms_large"] = large / double(rounds) * 1e3;
  State.counters["ms_small"] = small / double(rounds) * 1e3;
  State.counters["ratio"] = large / small;
  State.counters["bound"] = Bound;
}

}  // namespace kx::bench
