#pragma once
// What the main window's benchmarks share: the program's start-up and the shipped styles beside
// the program, beside the paired timing of kx_paired_bench.h and the memory of kx_peak_memory.h.
#include <string>

#include "kx_application.h"
#include "kx_paired_bench.h"
#include "kx_peak_memory.h"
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

}  // namespace kx::bench
