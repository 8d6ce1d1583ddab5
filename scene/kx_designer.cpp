// The design hook and its list of live scenes.
#include "kx_designer.h"

#include <algorithm>
#include <utility>

namespace kx {

namespace {
TkxDesigner*& Installed() {
  static TkxDesigner* hook = nullptr;
  return hook;
}
}  // namespace

void TkxDesigner::RegisterScene(IkxScene* Scene) {
  if (Scene && std::find(scenes_.begin(), scenes_.end(), Scene) == scenes_.end()) scenes_.push_back(Scene);
}

void TkxDesigner::UnregisterScene(IkxScene* Scene) {
  std::erase(scenes_, Scene);
  // The last scene to leave gives the list's memory back.
  if (scenes_.empty()) std::vector<IkxScene*>().swap(scenes_);
}

TkxDesigner* ActiveDesigner() { return Installed(); }

TkxDesigner* SetActiveDesigner(TkxDesigner* Value) { return std::exchange(Installed(), Value); }

}  // namespace kx
