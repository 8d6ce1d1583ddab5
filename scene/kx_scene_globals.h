#pragma once
// Process-wide state of the scene library, and its reset for tests.
namespace kx {

// Keeps the category list as it stands as the one ResetSceneGlobals gives back; called once the
// start-up registrations have run.
void KeepStartupCategories();

// Puts the scene library's process-wide state back as start-up left it: the object clipboard
// emptied and the category list as KeepStartupCategories kept it (empty when it never ran), so
// that what one test registers is gone for the next. The other process-wide state has its own reset (docs/architecture.md lists
// each); the registry of live objects empties itself as objects are freed.
void ResetSceneGlobals();

}  // namespace kx
