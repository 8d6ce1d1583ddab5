#pragma once
// TkxObject: the node of every scene tree (parent, ordered children, scene, lookup names,
// registry of live objects, dependents told of its destruction, trigger routing).
#include <cstddef>
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_easing.h"
#include "kx_iscene.h"
#include "kx_value.h"

namespace kx {

class TkxObject;
class TkxVisualObject;

// A value that refers to a scene object without owning it (a brush painting another object, a
// brush naming a brush object). The object calls FreeNotify(self) from its destruction, and the
// dependent forgets its reference when it points at that object.
class IkxFreeNotify {
public:
  virtual ~IkxFreeNotify() = default;
  virtual void FreeNotify(TkxObject* Obj) = 0;
};

class TkxObject : public TComponent {
  KX_CLASS(TkxObject, TComponent)
  TkxObject();
  ~TkxObject() override;
  void Initialize() override;

  // ---- tree
  TkxObject* Parent() const { return parent_; }
  virtual void SetParent(TkxObject* Value);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null for an index out of range.
  TkxObject* ChildAt(int Index) const;
  int ChildIndex(const TkxObject* Child) const;
  // Moves a child within the list (Index clamped into the list); no repaint or arrangement.
  void MoveChild(TkxObject* Child, int Index);
  virtual void AddObject(TkxObject* Child);
  virtual void RemoveObject(TkxObject* Child);
  virtual void DeleteChildren();
  void BringToFront();
  void SendToBack();
  // Appends this object and its whole subtree in depth-first pre-order.
  void AddSubtreeToList(std::vector<TkxObject*>& List);

  IkxScene* Scene() const { return scene_; }
  void SetSceneRecursive(IkxScene* Value);
  // Field write only, for scene hosts that take or drop a root.
  void SetScene(IkxScene* Value) { scene_ = Value; }

  bool IsVisual() const { return isVisual_; }
  TkxVisualObject* AsVisual();

  // ---- names and data
  const std::string& ResourceName() const { return resourceName_; }
  void SetResourceName(const std::string& Value) { resourceName_ = Value; }
  const std::string& BindingName() const { return bindingName_; }
  void SetBindingName(const std::string& Value) { bindingName_ = Value; }
  TkxObject* FindStylePart(const std::string& Name);
  TkxObject* FindBindingObject(const std::string& Name);
  virtual TValue GetBindingValue(const std::string& Name);
  virtual void SetBindingValue(const std::string& Name, const TValue& Value);
  virtual TValue GetData();
  virtual void SetData(const TValue& Value);
  virtual std::string DesignItemClassName();

  bool Stored() const { return stored_; }
  // Sets Stored on the object and its whole subtree.
  void SetStored(bool Value);

  void* ObjectTag = nullptr;
  float FloatTag = 0;
  std::string StringTag;

  // A deep copy of the object and its stored subtree owned by Owner, every name blank. Raises
  // what streaming raises; a failed copy leaves nothing behind.
  TkxObject* CloneObject(TComponent* Owner);

  // ---- dependents
  void AddFreeNotify(IkxFreeNotify* Dependent);
  void RemoveFreeNotify(IkxFreeNotify* Dependent);

  // ---- styles, animations, effects
  virtual void UpdateStyle();
  virtual void StartAnimation(const std::string& Name);
  virtual void StopAnimation(const std::string& Name);
  virtual void FireTrigger(TkxObject* Instance, const std::string& Trigger);
  virtual void FireTriggerAndWait(TkxObject* Instance, const std::string& Trigger);
  virtual void StopTriggeredAnimations(TkxObject* Instance);
  virtual void FireTriggerOnEffects(TkxObject* Instance, const std::string& Trigger);
  // Animates the float property PropertyName (a dotted path) from its current value to
  // NewValue with an animation child that frees itself once it has run.
  void StartFloatAnimation(const std::string& PropertyName, float NewValue, float Duration = 0.2f,
                           TkxAnimationType AnimationType = TkxAnimationType::kxAnimationIn,
                           TkxInterpolationType Interpolation = TkxInterpolationType::kxInterpolationLinear);
  // The same, returning once the animation has ended (waiting in the main loop).
  void RunFloatAnimation(const std::string& PropertyName, float NewValue, float Duration = 0.2f,
                         TkxAnimationType AnimationType = TkxAnimationType::kxAnimationIn,
                         TkxInterpolationType Interpolation = TkxInterpolationType::kxInterpolationLinear);
  // True when some child is an effect that is enabled or has a trigger; cached until the
  // children change.
  bool HasEffects();
  bool EffectsOff() const { return effectsOff_; }
  void SetEffectsOff(bool Value);
  // Forgets the cached answer of HasEffects (an effect child was switched on or off).
  void ChildrenChanged() { childrenChanged_ = true; }

  // ---- notifications
  // Told that another live object is being destroyed. Only objects that asked for it with
  // ListenToObjectDestroying get the call, so freeing a tree stays linear in its size.
  virtual void ObjectDestroying(TkxObject* Obj);

  // ---- streaming
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

protected:
  void BeforeDestruction() override;
  virtual void ParentChanged() {}
  // Objects that react to ObjectDestroying call this once, in their constructor.
  void ListenToObjectDestroying();
  // Field write of the parent, for painting into another canvas.
  void SetParentSilently(TkxObject* Value) { parent_ = Value; }
  // A parent that GetParentComponent skips for its own parent (a control's content part).
  virtual bool PassesParentComponent() const { return false; }
  // A part whose stored children are streamed as children of its parent.
  virtual bool StreamsChildrenThroughParent() const { return false; }

private:
  friend struct TkxRegistryAccess;
  void NotifyDependentsOfDestruction();

  bool stored_ = true;
  std::string resourceName_;
  bool childrenChanged_ = true;
  bool hasEffects_ = false;
  std::size_t effectChildren_ = 0;
  std::vector<IkxFreeNotify*> freeNotify_;
  std::string bindingName_;
  bool effectsOff_ = false;

  // Links of the registry of live objects (oldest first) and of its listeners.
  TkxObject* regPrev_ = nullptr;
  TkxObject* regNext_ = nullptr;
  bool registered_ = false;
  bool listens_ = false;

  // The tree links last, beside what a visual object keeps first: adding a child reads and
  // writes these of the child, so they share its one or two cache lines.
  std::vector<TkxObject*> children_;
  TkxObject* parent_ = nullptr;
  IkxScene* scene_ = nullptr;

protected:
  bool isVisual_ = false;
  // Set by the effect base's constructor, so that the tree finds effect children without casts.
  bool isEffect_ = false;
};

// ---- registry of live scene objects

// Enters Obj into the registry unless it is listed already (construction does this).
void RegisterObject(TkxObject* Obj);
bool IsObjectRegistered(const TkxObject* Obj);
std::size_t ObjectRegistryCount();
// The registered objects, oldest first.
std::vector<TkxObject*> RegisteredObjects();
// The newest stored object whose ResourceName matches Name (ASCII case-insensitive).
TkxObject* FindRegisteredResource(const std::string& Name);

// ASCII case-insensitive equality of names.
bool SameName(const std::string& A, const std::string& B);

}  // namespace kx
