#pragma once
// TkxSceneUpdateLock: takes the scene's update lock unless it is held already, and lets it go
// without a repaint.
#include "kx_iscene.h"

namespace kx {

class TkxSceneUpdateLock {
public:
  explicit TkxSceneUpdateLock(IkxScene* Scene) : scene_(Scene && !Scene->GetUpdating() ? Scene : nullptr) {
    if (scene_) scene_->BeginUpdate();
  }
  ~TkxSceneUpdateLock() {
    if (scene_) scene_->EndUpdateNoRepaint();
  }
  TkxSceneUpdateLock(const TkxSceneUpdateLock&) = delete;
  TkxSceneUpdateLock& operator=(const TkxSceneUpdateLock&) = delete;

private:
  IkxScene* scene_;
};

}  // namespace kx
