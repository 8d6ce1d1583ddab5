// The frame: borrowing another scene's root, giving it back, and the copy of the owning form
// made for a second frame.
#include "kx_frame.h"

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxFrame) {
  b.Property("SceneObject", &TkxFrame::SceneObject, &TkxFrame::SetSceneObject);
}

TkxFrame::TkxFrame() = default;

TkxFrame::~TkxFrame() = default;

bool TkxFrame::RunTime() { return !Scene() || !Scene()->IsDesignTime(); }

void TkxFrame::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Proc;
  (void)Root;
}

void TkxFrame::Borrow(TkxCustomScene* S) {
  TkxObject* root = S->GetRoot();
  if (!root) return;
  S->SetBorrowingFrame(this);
  root->SetParent(this);
  if (TkxVisualObject* v = root->AsVisual()) {
    v->SetAlign(TkxAlign::kaClient);
    ArrangeChildren();
  }
}

void TkxFrame::FreeCopyForm() {
  if (TCustomForm* copy = copyForm_.Get()) {
    copyForm_ = nullptr;
    copy->Free();
  }
}

// Only a root this frame holds goes back: a frame still waiting for its copy holds none.
void TkxFrame::GiveBack(TkxCustomScene* S) {
  if (S->BorrowingFrame() != this) return;
  if (ChildCount() > 0) S->AddObject(ChildAt(0));
  S->SetBorrowingFrame(nullptr);
  FreeCopyForm();
}

void TkxFrame::SetSceneObject(TkxCustomScene* Value) {
  TkxCustomScene* old = sceneObject_.Get();
  if (Value == old) return;
  if (Value && Scene() && Scene()->GetComponent() == Value) return;
  const bool runTime = RunTime();
  if (runTime && old) GiveBack(old);
  sceneObject_ = Value;
  deferred_ = false;
  if (runTime && Value) {
    if (Value->BorrowingFrame())
      deferred_ = true;
    else if (Value->GetRoot())
      Borrow(Value);
  }
  if (!runTime) RequestRepaint();
}

void TkxFrame::SceneObjectDestroying(TkxCustomScene* S) {
  GiveBack(S);
  if (sceneObject_.Get() == S || !sceneObject_) sceneObject_ = nullptr;
}

void TkxFrame::Paint() {
  if (!deferred_) return;
  deferred_ = false;
  TkxCustomScene* shown = sceneObject_.Get();
  if (!RunTime() || !shown) return;
  TkxVisualObject* holder = shown->BorrowingFrame();
  if (holder && holder != this) {
    // Making a form runs its whole creation, which must not happen inside a paint.
    if (copyQueued_) return;
    copyQueued_ = true;
    TWeakRef<TkxFrame> self(this);
    Application().QueueIdle([self] {
      if (TkxFrame* f = self.Get()) f->MakeCopy();
    });
  } else if (!holder && shown->GetRoot()) {
    Borrow(shown);
  }
}

void TkxFrame::MakeCopy() {
  copyQueued_ = false;
  TkxCustomScene* shown = sceneObject_.Get();
  if (!shown || !RunTime()) return;
  TkxVisualObject* holder = shown->BorrowingFrame();
  if (!holder || holder == this) {
    if (!holder && shown->GetRoot()) Borrow(shown);
    return;
  }
  auto* owner = dynamic_cast<TCustomForm*>(shown->Owner());
  TCustomForm* copy = owner ? Application().CreateForm(owner->ClassInfo()) : nullptr;
  auto* scene = copy ? dynamic_cast<TkxCustomScene*>(copy->FindComponent(shown->Name())) : nullptr;
  if (!scene) {
    if (copy) copy->Free();
    sceneObject_ = nullptr;
    return;
  }
  FreeCopyForm();
  copyForm_ = copy;
  sceneObject_ = scene;
  if (!scene->BorrowingFrame() && scene->GetRoot()) Borrow(scene);
  RequestRepaint();
}

void TkxFrame::BeforeDestruction() {
  // The borrowed root goes home before the inherited destruction frees the children.
  if (TkxCustomScene* shown = sceneObject_.Get(); shown && RunTime()) GiveBack(shown);
  FreeCopyForm();
  inherited::BeforeDestruction();
}

}  // namespace kx
