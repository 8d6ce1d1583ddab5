#pragma once
// Tests that drive the real pointer or keyboard (xdotool, a drag from another process) run on a
// display of their own, started by tests/support/on_own_display.sh, which sets KX_OWN_DISPLAY:
// on the display the rest of the suite shares, another test's window may lie over theirs, and
// their pointer would cross other tests' windows. Elsewhere they are skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#define KX_SKIP_UNLESS_OWN_DISPLAY() \
  if (!std::getenv("KX_OWN_DISPLAY")) GTEST_SKIP() << "runs on a display of its own (tests/CMakeLists.txt)"
