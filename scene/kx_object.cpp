// The scene object: tree, registry of live objects, destruction order and trigger routing.
#include "kx_object.h"

#include <algorithm>

#include "kx_animation.h"
#include "kx_class_builder.h"
#include "kx_effect.h"
#include "kx_visualobject.h"

namespace kx {

// ---- registry of live objects: an intrusive list (oldest first) so that entering and leaving
// it cost the same for any number of live objects, and a list of the objects that want to hear
// of every destruction.

namespace {

// Keeps the scene tree and the list of live objects in step while objects are added, moved and
// freed. An object enters the registry in Initialize and leaves it in BeforeDestruction, which
// then also undoes its links to parent, scene and children. AddObject and RemoveObject together
// maintain the child list, the child's parent_, the scene of its whole subtree and the effect
// count that HasEffects reads. Triggers travel from an object to its direct animation or effect
// children, and further down only through parts accepted by PassesTriggers. The shared state has
// no lock, so these calls belong on one thread.
struct TRegistry {
  TkxObject* head = nullptr;
  TkxObject* tail = nullptr;
  std::size_t count = 0;
  std::vector<TkxObject*> listeners;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Reaches the private link fields of TkxObject as its friend. An object is linked exactly while
// registered_ is true, which makes a second Add or Remove harmless, and it is in the listener list
// only while both registered_ and listens_ are true.
struct TkxRegistryAccess {
  static void Add(TkxObject* o) {
    TRegistry& r = Registry();
    if (o->registered_) return;
    o->registered_ = true;
    o->regPrev_ = r.tail;
    o->regNext_ = nullptr;
    if (r.tail)
      r.tail->regNext_ = o;
    else
      r.head = o;
    r.tail = o;
    ++r.count;
    if (o->listens_) r.listeners.push_back(o);
  }
  static void Remove(TkxObject* o) {
    TRegistry& r = Registry();
    if (!o->registered_) return;
    o->registered_ = false;
    if (o->regPrev_)
      o->regPrev_->regNext_ = o->regNext_;
    else
      r.head = o->regNext_;
    if (o->regNext_)
      o->regNext_->regPrev_ = o->regPrev_;
    else
      r.tail = o->regPrev_;
    o->regPrev_ = o->regNext_ = nullptr;
    --r.count;
    if (o->listens_) {
      auto it = std::find(r.listeners.begin(), r.listeners.end(), o);
      if (it != r.listeners.end()) r.listeners.erase(it);
    }
  }
  // Usually runs from a constructor, before Initialize has registered the object. Then only the
  // flag is set, and Add enters the object into the listeners later; an object already registered
  // is entered at once.
  static void Listen(TkxObject* o) {
    if (o->listens_) return;
    o->listens_ = true;
    if (o->registered_) Registry().listeners.push_back(o);
  }
  static TkxObject* Newest() { return Registry().tail; }
  static TkxObject* Older(TkxObject* o) { return o->regPrev_; }
  static TkxObject* Oldest() { return Registry().head; }
  static TkxObject* Newer(TkxObject* o) { return o->regNext_; }
};

void RegisterObject(TkxObject* Obj) {
  if (Obj) TkxRegistryAccess::Add(Obj);
}

// Compares addresses and never reads through Obj, so a pointer to a freed object may be passed. A
// new object at the same address also answers true. The cost grows with the number of live
// objects.
bool IsObjectRegistered(const TkxObject* Obj) {
  for (TkxObject* o = TkxRegistryAccess::Oldest(); o; o = TkxRegistryAccess::Newer(o))
    if (o == Obj) return true;
  return false;
}

std::size_t ObjectRegistryCount() { return Registry().count; }

std::vector<TkxObject*> RegisteredObjects() {
  std::vector<TkxObject*> list;
  list.reserve(Registry().count);
  for (TkxObject* o = TkxRegistryAccess::Oldest(); o; o = TkxRegistryAccess::Newer(o)) list.push_back(o);
  return list;
}

TkxObject* FindRegisteredResource(const std::string& Name) {
  // Walks from newest to oldest, so a resource registered later hides an older one of the same
  // name.
  for (TkxObject* o = TkxRegistryAccess::Newest(); o; o = TkxRegistryAccess::Older(o))
    if (o->Stored() && SameName(o->ResourceName(), Name)) return o;
  return nullptr;
}

// Folds only A to Z; other bytes must be identical. Two empty names are equal.
bool SameName(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

// ---- construction and destruction

KX_IMPLEMENT_CLASS(TkxObject) {
  // Parent is not written as a property because GetChildren and SetParentComponent carry the tree
  // through streaming.
  b.Property("Parent", &TkxObject::Parent, &TkxObject::SetParent).Stored(false);
  b.Property("BindingName", &TkxObject::BindingName, &TkxObject::SetBindingName).Default(std::string());
  b.Property("ResourceName", &TkxObject::ResourceName, &TkxObject::SetResourceName).Default(std::string());
}

TkxObject::TkxObject() = default;

// After a completed BeforeDestruction the object is unregistered and has neither parent nor
// children, so the test fails and the steps do not run twice. When they do run from here, the
// derived parts are already gone and virtual calls reach the versions of this class.
TkxObject::~TkxObject() {
  // Free runs the destruction steps; a component deleted without Free still leaves the tree
  // and the registry.
  if (registered_ || parent_ || !children_.empty()) BeforeDestruction();
}

void TkxObject::Initialize() {
  inherited::Initialize();
  RegisterObject(this);
  stored_ = true;
  childrenChanged_ = true;
}

void TkxObject::ListenToObjectDestroying() { TkxRegistryAccess::Listen(this); }

void TkxObject::NotifyDependentsOfDestruction() {
  std::vector<IkxFreeNotify*> list;
  // Emptying the member first lets a dependent call RemoveFreeNotify from inside FreeNotify
  // without disturbing this loop.
  list.swap(freeNotify_);
  for (IkxFreeNotify* d : list) d->FreeNotify(this);
}

void TkxObject::BeforeDestruction() {
  inherited::BeforeDestruction();
  // 1. the scene forgets every reference it holds to this object
  if (scene_) scene_->Notification(this, TOperation::opRemove);
  // 2. dependents forget it
  NotifyDependentsOfDestruction();
  // 3. the registry, then the objects that listen to destructions
  if (registered_) {
    // Unlinked before the listeners are told, so a lookup made in ObjectDestroying no longer finds
    // this object.
    TkxRegistryAccess::Remove(this);
    // A copy of weak references, since a handler may free other listeners or change the listener
    // list; one freed meanwhile reads as null and is passed over.
    std::vector<TWeakRef<TkxObject>> listeners(Registry().listeners.begin(), Registry().listeners.end());
    for (auto& l : listeners)
      if (TkxObject* o = l.Get(); o && o != this) o->ObjectDestroying(this);
  }
  // 4. detach
  if (parent_)
    parent_->RemoveObject(this);
  else if (scene_)
    scene_->RemoveObject(this);
  // 5. the scene reference
  scene_ = nullptr;
  // 6. the children, first to last
  DeleteChildren();
}

void TkxObject::DeleteChildren() {
  // The list is taken over first: every child is detached from it before it is freed, and the
  // walk costs the same for any number of children.
  std::vector<TkxObject*> list;
  list.swap(children_);
  // Reset by hand, because the children do not pass through RemoveObject, which would count them
  // down one at a time.
  effectChildren_ = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    TkxObject* c = list[i];
    // With no parent set, the child's own BeforeDestruction does not come back to search this
    // object's list.
    c->parent_ = nullptr;
    c->Free();
  }
  childrenChanged_ = true;
}

// ---- tree

TkxVisualObject* TkxObject::AsVisual() { return isVisual_ ? static_cast<TkxVisualObject*>(this) : nullptr; }

TkxObject* TkxObject::ChildAt(int Index) const {
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(Index)];
}

int TkxObject::ChildIndex(const TkxObject* Child) const {
  auto it = std::find(children_.begin(), children_.end(), Child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// Index counts positions after the child has been taken out. With children A, B, C, moving A to 1
// gives B, A, C, and moving A to 3 is clamped to 2 and gives B, C, A. A child not in the list
// changes nothing.
void TkxObject::MoveChild(TkxObject* Child, int Index) {
  int cur = ChildIndex(Child);
  if (cur < 0) return;
  children_.erase(children_.begin() + cur);
  Index = std::clamp(Index, 0, ChildCount());
  children_.insert(children_.begin() + Index, Child);
}

void TkxObject::SetParent(TkxObject* Value) {
  if (Value == parent_) return;
  // A parent inside the own subtree would make the tree a cycle.
  for (TkxObject* p = Value; p; p = p->parent_)
    if (p == this) return;
  // The old link has to go first, as AddObject does not take the child out of an earlier parent or
  // scene.
  if (parent_)
    parent_->RemoveObject(this);
  else if (scene_)
    scene_->RemoveObject(this);
  parent_ = Value;
  // With a null Value the object ends up detached, and ParentChanged is not called.
  if (!Value) return;
  parent_ = nullptr;  // AddObject writes the field again
  Value->AddObject(this);
  ParentChanged();
}

// Expects a child that is in no list yet: it is appended without a search for duplicates.
// SetParent also guards against cycles, which this method does not beyond refusing the object
// itself.
void TkxObject::AddObject(TkxObject* Child) {
  if (!Child || Child == this) return;
  children_.push_back(Child);
  if (Child->isEffect_) ++effectChildren_;
  Child->parent_ = this;
  // The whole added subtree joins the scene.
  Child->SetSceneRecursive(scene_);
  TkxVisualObject* child = Child->AsVisual();
  if (child) child->InvalidateInheritedState();
  Child->ParentChanged();
  // Must come before the HasEffects call below, which would otherwise answer from a cache that
  // does not know the new child.
  childrenChanged_ = true;
  TkxVisualObject* self = AsVisual();
  // While loading, the repaint, arrangement and opacity work is skipped; the links and the scene
  // are still set.
  if (self && !IsLoading()) {
    self->InvalidateUpdateRect();
    if (HasEffects()) {
      self->InvalidateEffectCache();
      self->RequestRepaint();
    }
    if (child && child->Align() != TkxAlign::kaNone) self->ArrangeChildren();
  }
  if (child && !IsLoading()) child->OpacityChanged();
}

void TkxObject::RemoveObject(TkxObject* Child) {
  // Searched from the end: children are freed last first, which then costs the same for any
  // number of them.
  const auto found = std::find(children_.rbegin(), children_.rend(), Child);
  if (found == children_.rend()) return;
  // Turns the reverse position into a forward index. For C in A, B, C, D the distance to rend is
  // 3, so i is 2.
  const int i = int(children_.rend() - found) - 1;
  // The whole removed subtree leaves the scene.
  Child->parent_ = nullptr;
  Child->SetSceneRecursive(nullptr);
  children_.erase(children_.begin() + i);
  if (Child->isEffect_) --effectChildren_;
  childrenChanged_ = true;
  if (TkxVisualObject* child = Child->AsVisual()) child->InvalidateInheritedState();
}

void TkxObject::SetSceneRecursive(IkxScene* Value) {
  scene_ = Value;
  for (TkxObject* c : children_) c->SetSceneRecursive(Value);
}

void TkxObject::BringToFront() {
  if (!parent_ || parent_->children_.empty()) return;
  // Later children stand in front. ChildCount() is one past the last place, and MoveChild clamps
  // it to the end once the object is taken out.
  parent_->MoveChild(this, parent_->ChildCount());
  if (TkxVisualObject* v = AsVisual()) v->RequestRepaint();
}

void TkxObject::SendToBack() {
  if (!parent_ || parent_->children_.empty()) return;
  parent_->MoveChild(this, 0);
  if (TkxVisualObject* p = parent_->AsVisual()) p->ArrangeChildren();
}

void TkxObject::AddSubtreeToList(std::vector<TkxObject*>& List) {
  List.push_back(this);
  for (TkxObject* c : children_) c->AddSubtreeToList(List);
}

// ---- names and data

namespace {

// Searches depth first and leaves Root itself untested. If Root holds A and C, and A holds B, the
// order is A, B, C, so a match deep inside an earlier child wins over a later direct child.
template <typename Key> TkxObject* FindDescendant(TkxObject* Root, const std::string& Name, Key key) {
  for (int i = 0; i < Root->ChildCount(); ++i) {
    TkxObject* c = Root->ChildAt(i);
    if (SameName(key(c), Name)) return c;
    if (TkxObject* found = FindDescendant(c, Name, key)) return found;
  }
  return nullptr;
}

}  // namespace

TkxObject* TkxObject::FindStylePart(const std::string& Name) {
  return FindDescendant(this, Name, [](TkxObject* o) -> const std::string& { return o->ResourceName(); });
}

TkxObject* TkxObject::FindBindingObject(const std::string& Name) {
  return FindDescendant(this, Name, [](TkxObject* o) -> const std::string& { return o->BindingName(); });
}

TValue TkxObject::GetBindingValue(const std::string& Name) {
  if (TkxObject* o = FindBindingObject(Name)) return o->GetData();
  // An unknown name yields an empty string, just as SetBindingValue ignores one, so callers cannot
  // tell a missing object from one with empty data.
  return TValue(std::string());
}

void TkxObject::SetBindingValue(const std::string& Name, const TValue& Value) {
  if (TkxObject* o = FindBindingObject(Name)) o->SetData(Value);
}

// The base object has no data of its own: it reports its component name and ignores SetData.
// Derived classes override the pair.
TValue TkxObject::GetData() { return TValue(Name()); }

void TkxObject::SetData(const TValue& Value) { (void)Value; }

std::string TkxObject::DesignItemClassName() { return std::string(); }

void TkxObject::SetStored(bool Value) {
  if (stored_ == Value) return;
  stored_ = Value;
  for (TkxObject* c : children_) c->SetStored(Value);
}

// ---- dependents

void TkxObject::AddFreeNotify(IkxFreeNotify* Dependent) {
  // A dependent is listed once however often it is added, so a single RemoveFreeNotify undoes
  // several adds.
  if (Dependent && std::find(freeNotify_.begin(), freeNotify_.end(), Dependent) == freeNotify_.end())
    freeNotify_.push_back(Dependent);
}

void TkxObject::RemoveFreeNotify(IkxFreeNotify* Dependent) {
  auto it = std::find(freeNotify_.begin(), freeNotify_.end(), Dependent);
  if (it != freeNotify_.end()) freeNotify_.erase(it);
}

void TkxObject::ObjectDestroying(TkxObject* Obj) { (void)Obj; }

// ---- styles, animations, effects

void TkxObject::UpdateStyle() {
  if (IsLoading() || IsDestroying()) return;
  // Weak references again, because restyling one child may free another.
  std::vector<TWeakRef<TkxObject>> list(children_.begin(), children_.end());
  for (auto& c : list)
    if (TkxObject* o = c.Get()) o->UpdateStyle();
}

namespace {

// Children walked over a copy: a handler may add or free children while the walk runs.
std::vector<TWeakRef<TkxObject>> SnapshotChildren(TkxObject* O) {
  // Children added during a walk are not in the copy and so are not visited; children freed during
  // it read as null.
  std::vector<TWeakRef<TkxObject>> list;
  list.reserve(static_cast<std::size_t>(O->ChildCount()));
  for (int i = 0; i < O->ChildCount(); ++i) list.emplace_back(O->ChildAt(i));
  return list;
}

// Style parts inside a control react to the control's state.
bool PassesTriggers(TkxObject* O) {
  // Only a visual that is locked and takes no hits counts as a part. Other children keep their own
  // triggers, so a trigger fired on a container does not spill into the controls it holds.
  TkxVisualObject* v = O->AsVisual();
  return v && v->Locked() && !v->HitTest();
}

}  // namespace

void TkxObject::StartAnimation(const std::string& Name) {
  // Looks at direct children only and starts every animation with that name, not just the first.
  for (auto& c : SnapshotChildren(this))
    if (auto* a = dynamic_cast<TkxAnimation*>(c.Get()); a && SameName(a->Name(), Name)) a->Start();
}

void TkxObject::StopAnimation(const std::string& Name) {
  for (auto& c : SnapshotChildren(this))
    if (auto* a = dynamic_cast<TkxAnimation*>(c.Get()); a && SameName(a->Name(), Name)) a->Stop();
}

void TkxObject::FireTrigger(TkxObject* Instance, const std::string& Trigger) {
  // Stops what an earlier trigger started before the new one is matched, so that the two do not
  // animate at the same time.
  StopTriggeredAnimations(Instance);
  for (auto& c : SnapshotChildren(this)) {
    TkxObject* o = c.Get();
    if (!o) continue;
    if (auto* a = dynamic_cast<TkxAnimation*>(o))
      a->MatchTrigger(Instance, Trigger);
    else if (PassesTriggers(o))
      o->FireTrigger(Instance, Trigger);
  }
}

void TkxObject::FireTriggerAndWait(TkxObject* Instance, const std::string& Trigger) {
  StopTriggeredAnimations(Instance);
  for (auto& c : SnapshotChildren(this)) {
    TkxObject* o = c.Get();
    if (!o) continue;
    if (auto* a = dynamic_cast<TkxAnimation*>(o)) {
      a->MatchTrigger(Instance, Trigger);
      // Waits inside the loop, so children are handled one after another: a later animation is
      // matched only once the wait for the earlier one has returned.
      WaitForAnimation(a);
    } else if (PassesTriggers(o)) {
      o->FireTriggerAndWait(Instance, Trigger);
    }
  }
}

void TkxObject::StopTriggeredAnimations(TkxObject* Instance) {
  for (auto& c : SnapshotChildren(this)) {
    TkxObject* o = c.Get();
    if (!o) continue;
    if (auto* a = dynamic_cast<TkxAnimation*>(o)) {
      // Animations without a trigger were not started by one and are left running.
      if (!a->Trigger().empty()) a->Stop();
    } else if (PassesTriggers(o)) {
      o->StopTriggeredAnimations(Instance);
    }
  }
}

// Unlike FireTrigger this has no stopping step; it only hands the trigger to effects here and in
// nested parts.
void TkxObject::FireTriggerOnEffects(TkxObject* Instance, const std::string& Trigger) {
  for (auto& c : SnapshotChildren(this)) {
    TkxObject* o = c.Get();
    if (!o) continue;
    if (auto* e = dynamic_cast<TkxEffect*>(o))
      e->MatchTrigger(Instance, Trigger);
    else if (PassesTriggers(o))
      o->FireTriggerOnEffects(Instance, Trigger);
  }
}

bool TkxObject::HasEffects() {
  if (childrenChanged_) {
    // Cleared before the scan, so repeated calls cost one test until the children, an effect's
    // state or EffectsOff change. With no effect children the scan is skipped and the answer is
    // false.
    childrenChanged_ = false;
    hasEffects_ = false;
    if (!effectsOff_ && effectChildren_ > 0)
      for (TkxObject* c : children_) {
        if (!c->isEffect_) continue;
        // The unchecked cast relies on isEffect_ being set only by the effect base class.
        const auto* e = static_cast<TkxEffect*>(c);
        if (e->Enabled() || !e->Trigger().empty()) {
          hasEffects_ = true;
          break;
        }
      }
  }
  return hasEffects_;
}

void TkxObject::SetEffectsOff(bool Value) {
  effectsOff_ = Value;
  // The cached answer depends on effectsOff_, so it has to be worked out again.
  childrenChanged_ = true;
}

// ---- streaming

void TkxObject::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Root;
  // Such a part reports nothing itself because its parent reports for it below. If a control holds
  // part P and P holds X, the control yields X and then P, each only if stored. Proc must not add
  // or remove children, as the live lists are being walked.
  if (StreamsChildrenThroughParent()) return;
  for (TkxObject* c : children_) {
    if (c->StreamsChildrenThroughParent())
      for (TkxObject* g : c->children_)
        if (g->stored_) Proc(g);
    if (c->stored_) Proc(c);
  }
}

// The cast to IkxScene works across classes, since a scene host derives from both TComponent and
// the scene interface. A Value that is neither object nor scene, null included, leaves the object
// without a parent.
void TkxObject::SetParentComponent(TComponent* Value) {
  inherited::SetParentComponent(Value);
  if (parent_) parent_->RemoveObject(this);
  if (auto* o = dynamic_cast<TkxObject*>(Value))
    o->AddObject(this);
  else if (auto* s = dynamic_cast<IkxScene*>(Value))
    s->AddObject(this);
}

TComponent* TkxObject::GetParentComponent() const {
  TkxObject* p = parent_;
  // Mirrors GetChildren: X inside part P of a control names the control as its parent. Only one
  // level is skipped. A root without a parent names the scene's component instead.
  if (p && p->PassesParentComponent()) p = p->parent_;
  if (p) return p;
  if (scene_) return scene_->GetComponent();
  return nullptr;
}

}  // namespace kx
