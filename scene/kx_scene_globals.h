#pragma once
// Process-wide state of the scene library, and its reset for tests.
namespace kx {

// Puts the "some child is aligned" mark back to its start, for tests. The other process-wide
// state has its own reset (docs/architecture.md lists each): the category list and the object
// clipboard go with FinalizeSceneUnit, and the registry of live objects empties itself as
// objects are freed.
void ResetSceneGlobals();

}  // namespace kx
