#pragma once
// What the main window's benchmarks share: the program's start-up, the shipped styles beside the
// program and the process's memory, beside the paired timing of kx_paired_bench.h.
#include <cstdint>
#include <fstream>
#include <string>

#include "kx_application.h"
#include "kx_paired_bench.h"
#include "picture_files.h"
#include "startup.h"

namespace kx::bench {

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

}  // namespace kx::bench
