#pragma once
// The component base: owner and owned components, names, component state, notifications, the
// children protocol of streaming, two-phase construction, and weak references.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kx_persistent.h"
#include "kx_sets.h"

namespace kx {

class TPropInfo;
class TReader;
class TWriter;

KX_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning,
        csFreeNotification, csUpdating)
using TComponentState = TSet<TComponentStateFlag>;

KX_ENUM(TOperation, opInsert, opRemove)

using TGetChildProc = std::function<void(TComponent* Child)>;

// What weak references share with their component; Target reads null once the component's
// destruction has begun.
struct TLifeToken {
  TComponent* Target = nullptr;
};

class TComponent : public TPersistent {
  KX_CLASS(TComponent, TPersistent)
  // Construction runs in two phases (see Create below): the C++ constructor sets fields, then
  // Initialize runs with the object complete and inserted into its owner.
  TComponent() = default;
  ~TComponent() override;
  // The second construction phase. Overrides call inherited::Initialize() first.
  virtual void Initialize() {}
  // Destroys the component: marks it destroying, lets BeforeDestruction run, clears weak
  // references, sends free notifications, leaves the owner (telling its co-owned components),
  // then deletes it, which frees the components it owns. Nothing when destruction has begun.
  void Free();

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size() - emptySlots_); }
  // Raises EListError for an index out of range.
  TComponent* Components(int Index) const;
  int ComponentIndex() const;

  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier, or one another component of
  // the owner already has (ASCII case-insensitive). The empty name is always allowed.
  virtual void SetName(const std::string& NewName);
  std::int64_t Tag() const { return tag_; }
  void SetTag(std::int64_t Value) { tag_ = Value; }

  // A sub-component is a part of its owner: a read-only component property of the owner that
  // refers to it streams its published properties in place, as nested properties, and it is
  // never written on its own.
  bool IsSubComponent() const { return subComponent_; }
  void SetSubComponent(bool Value) { subComponent_ = Value; }

  TComponentState ComponentState() const { return state_; }
  bool IsLoading() const { return state_.Contains(TComponentStateFlag::csLoading); }
  bool IsReading() const { return state_.Contains(TComponentStateFlag::csReading); }
  bool IsDestroying() const { return state_.Contains(TComponentStateFlag::csDestroying); }
  bool IsDesigning() const { return state_.Contains(TComponentStateFlag::csDesigning); }
  void SetDesigning(bool Value, bool SetChildren = true);

  // An owned component by name (ASCII case-insensitive); null when none or Name is empty.
  TComponent* FindComponent(std::string_view Name) const;
  // Take AComponent into (or out of) the owned list, with insert and remove notifications.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, last first.
  void DestroyComponents();

  // AComponent is told (Notification with opRemove) when this component is destroyed, even
  // across owners; the link is mutual and removed by either side's destruction.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Told of components inserted into (the owner alone) or removed from the owner and of free
  // notifications. The base forgets a removed component's free-notification link and passes
  // removals on: to the removed component itself, and to every owned component when the
  // removed one asked for free notifications. (Other removals are not passed on to the others,
  // nor insertions at all: freeing or reading a tree of n components would cost n * n calls.)
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // Streaming. GetChildren lists the components written inside this one: the base lists, when
  // this is the root, the owned components that have no parent. Components read inside this
  // one are owned by GetChildOwner (null: the root) and parented to GetChildParent.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // The reader's parent hook, called for every component read inside another one.
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  // Runs once the whole stream is read; the base clears the loading state.
  virtual void Loaded();

  std::string GetNamePath() const override { return name_; }

  // Weak references share this token.
  const std::shared_ptr<TLifeToken>& LifeToken();
  // Gives the life token back when no weak reference shares it any more (the next weak reference
  // makes a new one): a reader takes weak references to everything it creates, and the token
  // would otherwise stay with each component, one more block to free, for its whole life.
  void ReleaseUnsharedLifeToken() {
    if (life_ && life_.use_count() == 1) life_.reset();
  }

protected:
  // Runs first in Free, with the destroying state set and the component still complete.
  virtual void BeforeDestruction() {}
  // Raises EComponentError when NewName clashes with another owned component.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  // Sets the published field of the owner that bears this component's name.
  void SetReference(bool Enable);

private:
  friend class TReader;
  friend class TWriter;
  void Include(TComponentStateFlag F) { state_.Include(F); }
  void Exclude(TComponentStateFlag F) { state_.Exclude(F); }
  void BeginDestruction();
  void MarkDestroying();
  void InsertOwned(TComponent* AComponent);
  void RemoveOwned(TComponent* AComponent);
  void CompactOwned() const;

  TComponent* owner_ = nullptr;
  // The owned components in order. A component that leaves from the middle leaves a null slot
  // (each knows its slot, so leaving costs the same for any number); the slots are closed up
  // before anything reads the list by index. The last slot is never null.
  mutable std::vector<TComponent*> components_;
  mutable std::size_t emptySlots_ = 0;
  mutable std::size_t ownerSlot_ = 0;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  std::int64_t tag_ = 0;
  TComponentState state_;
  bool destructionBegun_ = false;
  bool subComponent_ = false;
  std::shared_ptr<TLifeToken> life_;
};

// Creates a T owned by Owner (which frees it) or, with a null Owner, by the component tree's
// own rules (a parent, or the caller through Free). Runs the two construction phases.
template <typename T, typename... A> T* Create(TComponent* Owner, A&&... Args) {
  static_assert(std::is_base_of_v<TComponent, T>);
  T* p = new T(std::forward<A>(Args)...);
  try {
    if (Owner) Owner->InsertComponent(p);
    p->Initialize();
  } catch (...) {
    p->Free();
    throw;
  }
  return p;
}

struct TComponentDeleter {
  void operator()(TComponent* C) const {
    if (C) C->Free();
  }
};
template <typename T> using TOwnedPtr = std::unique_ptr<T, TComponentDeleter>;

// A component without owner held by the caller.
template <typename T, typename... A> TOwnedPtr<T> CreateUnique(A&&... Args) {
  return TOwnedPtr<T>(Create<T>(nullptr, std::forward<A>(Args)...));
}

// A reference to a component that reads null once the component's destruction has begun.
template <typename T> class TWeakRef {
public:
  TWeakRef() = default;
  TWeakRef(std::nullptr_t) {}
  TWeakRef(T* Target) { Reset(Target); }
  TWeakRef& operator=(T* Target) {
    Reset(Target);
    return *this;
  }
  void Reset(T* Target = nullptr) {
    ptr_ = Target;
    token_ = Target ? static_cast<TComponent*>(Target)->LifeToken() : nullptr;
  }
  T* Get() const { return token_ && token_->Target ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const TWeakRef& A, const T* B) { return A.Get() == B; }

private:
  T* ptr_ = nullptr;
  std::shared_ptr<TLifeToken> token_;
};

bool IsValidIdent(std::string_view Name);
// The longest name a component stream holds; SetName refuses longer ones, so every name a
// component has can be written.
inline constexpr std::size_t kMaxComponentNameLength = 255;

// The sub-component of Instance that the component property Prop refers to, when it is one
// owned by Instance; null otherwise (a plain reference, or no component).
TComponent* OwnedSubComponent(const TObject* Instance, const TPropInfo& Prop);

}  // namespace kx
