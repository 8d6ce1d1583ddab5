#pragma once
// What the main window's benchmarks share: the program's start-up, the shipped styles beside the
// program, running the loop until idle, and timing a pair in turns.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "kx_application.h"
#include "picture_files.h"
#include "startup.h"

namespace kx::bench {

using TClock = std::chrono::steady_clock;
inline double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

// The build copies the shipped styles beside the program.
inline std::string ShippedStyles() { return vellumark::ExecutableDir() + "/../app/styles/"; }

// The program's start-up registrations and the application, once.
inline void Prepare() {
  static const bool done = [] {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
    return true;
  }();
  (void)done;
}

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
