#pragma once
// WaitInMainLoop: yields to the GLib main loop, sleeping while no event is due, until Done
// answers true. Done is asked before each wait, so a wait that is already over costs nothing.
#include <functional>

namespace kx {

void WaitInMainLoop(const std::function<bool()>& Done);

}  // namespace kx
