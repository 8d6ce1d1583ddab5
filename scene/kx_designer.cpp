// The design hook and its list of live scenes.
#include "kx_designer.h"

#include <algorithm>
#include <utility>

namespace kx {

namespace {
// Keeps one process-wide hook pointer and, inside each hook, paired lists of scenes and the links
// that registered them. A link remembers the hook it joined, so swapping the installed pointer
// leaves existing registrations where they are.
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

TkxDesigner::~TkxDesigner() {
  // Only the links need clearing: their later Leave then finds null and returns before touching
  // the lists freed with this hook.
  for (TkxDesignerLink* link : links_) link->designer_ = nullptr;
}

void TkxDesignerLink::Join(IkxScene* Scene) {
  Leave();
  TkxDesigner* d = ActiveDesigner();
  if (!d) return;
  scene_ = Scene;
  designer_ = d;
  d->links_.push_back(this);
  d->RegisterScene(Scene);
}

void TkxDesignerLink::Leave() {
  TkxDesigner* d = std::exchange(designer_, nullptr);
  if (!d) return;
  std::erase(d->links_, this);
  d->UnregisterScene(scene_);
}

TkxDesigner* ActiveDesigner() { return Installed(); }

TkxDesigner* SetActiveDesigner(TkxDesigner* Value) { return std::exchange(Installed(), Value); }

}  // namespace kx
