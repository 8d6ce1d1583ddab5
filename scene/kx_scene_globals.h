#pragma once
// Process-wide state of the scene library, and its reset for tests.
namespace kx {

// Puts the process-wide state back to its start: the "some child is aligned" mark and the
// category list. The registry of live objects empties itself as objects are freed.
void ResetSceneGlobals();

}  // namespace kx
