#pragma once
// The start-up registrations the design windows need, once per test program, with GTK.
#include "kx_design_classes.h"
#include "kx_gtk_test.h"

namespace kx::test {

inline void StartDesignWindows() {
  kx_test::StartGtk();
  static const bool done = [] {
    RegisterDesignWindowClasses();
    return true;
  }();
  (void)done;
}

}  // namespace kx::test
