// Reset of the scene library's process-wide state.
#include "kx_scene_globals.h"

#include <vector>

#include "kx_class_registry.h"
#include "kx_streaming.h"

namespace kx {

namespace {

std::vector<TClassCategoryEntry>& StartupCategories() {
  static std::vector<TClassCategoryEntry> kept;
  return kept;
}

}  // namespace

void KeepStartupCategories() { StartupCategories() = ClassCategories(); }

void ResetSceneGlobals() {
  ObjectClipboardText().clear();
  ClearClassCategories();
  // Each registration enters its class at the front: the kept list is entered last entry first.
  const std::vector<TClassCategoryEntry>& kept = StartupCategories();
  for (auto e = kept.rbegin(); e != kept.rend(); ++e) RegisterClassCategory(e->Category, {e->Class});
}

}  // namespace kx
