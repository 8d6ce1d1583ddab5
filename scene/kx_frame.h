#pragma once
// TkxFrame: shows the content of another scene control by borrowing that scene's first root as
// its client-aligned child; the other scene paints nothing while its root is away. When another
// frame holds that root already, the frame makes a copy of the form that owns the scene (from
// the idle loop) and borrows the copy's root. At design time nothing is borrowed.
#include "kx_component.h"
#include "kx_visualobject.h"

namespace kx {

class TCustomForm;
class TkxCustomScene;

class TkxFrame : public TkxVisualObject {
  KX_CLASS(TkxFrame, TkxVisualObject)
  TkxFrame();
  ~TkxFrame() override;

  TkxCustomScene* SceneObject() const { return sceneObject_.Get(); }
  void SetSceneObject(TkxCustomScene* Value);
  // The form made for this frame's own copy of the shown scene, or null.
  TCustomForm* CopyForm() const { return copyForm_.Get(); }
  // A copy is waiting to be made (the shown scene's root was borrowed elsewhere).
  bool BorrowPending() const { return deferred_; }

  // The shown scene is being destroyed: its root goes home first, then the frame forgets it.
  void SceneObjectDestroying(TkxCustomScene* Scene);

  // The borrowed root is never written with the frame.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Paint() override;

protected:
  void BeforeDestruction() override;

private:
  bool RunTime();
  void Borrow(TkxCustomScene* Scene);
  void GiveBack(TkxCustomScene* Scene);
  void MakeCopy();
  void FreeCopyForm();

  TWeakRef<TkxCustomScene> sceneObject_;
  bool deferred_ = false;
  bool copyQueued_ = false;
  // Freed by the frame when the root goes home; a weak reference, so that a copy freed by
  // anyone else is never freed twice.
  TWeakRef<TCustomForm> copyForm_;
};

}  // namespace kx
