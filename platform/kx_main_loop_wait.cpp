/*
 * Blocks in the default GLib main context, iterating until Done holds.
 */
#include "kx_main_loop_wait.h"

#include <glib.h>

namespace kx {

void WaitInMainLoop(const std::function<bool()>& Done) {
  while (!Done()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace kx
