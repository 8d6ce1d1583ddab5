/*
 * Implements the base of persistent objects and the ownership tree of components. An owner keeps
 * its components in a slot list, finds them by name and mirrors them into fields of the same name.
 * Destruction marks the subtree, clears the life token, notifies linked components, leaves the
 * owner and then frees what is owned. Notifications and removals may change these lists while they
 * are being walked, so the order of steps matters throughout.
 */
#include "kx_component.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_exceptions.h"

namespace kx {

// ---- TPersistent

KX_IMPLEMENT_CLASS(TPersistent) {}

void TPersistent::Assign(const TPersistent* Source) {
  if (Source) {
    // The source gets to convert itself to the target; the base AssignTo refuses, so a class
    // supports a copy by overriding one side or the other.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

void TPersistent::DefineProperties(TFiler& Filer) { (void)Filer; }

std::string TPersistent::GetNamePath() const {
  std::string r = ClassName();
  if (const TPersistent* owner = GetOwner()) {
    const std::string path = owner->GetNamePath();
    // An owner with path "Form1" and an object of class TFont give "Form1.TFont"; without an owner
    // the path is "TFont".
    if (!path.empty()) r = path + "." + r;
  }
  return r;
}

// ---- TComponent

KX_IMPLEMENT_CLASS(TComponent) {
  b.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  b.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

bool TClassInfo::IsComponentClass() const { return InheritsFrom(TComponent::StaticClassInfo()); }

TComponent* OwnedSubComponent(const TObject* Instance, const TPropInfo& Prop) {
  if (Prop.Kind() != TPropKind::pkComponent) return nullptr;
  auto* c = dynamic_cast<TComponent*>(Prop.GetObject(Instance));
  // A property that merely refers to a component owned elsewhere yields null.
  return c && c->IsSubComponent() && c->Owner() == Instance ? c : nullptr;
}

bool IsValidIdent(std::string_view Name) {
  if (Name.empty()) return false;
  // The ranges are spelled out in ASCII, so the locale has no say: "Item_1" passes, "1Item" and
  // accented letters do not.
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(Name[0])) return false;
  return std::all_of(Name.begin() + 1, Name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::~TComponent() {
  // A component deleted without Free gets the same protocol here, with only its TComponent part
  // left.
  BeginDestruction();
  DestroyComponents();
  if (owner_) owner_->RemoveOwned(this);
}

void TComponent::Free() {
  if (destructionBegun_) return;
  // Runs while the object is still whole, so overrides in derived classes can take part. The
  // destructor then finds the flag set and does not repeat it, and a second Free during the
  // callbacks returns at once.
  BeginDestruction();
  delete this;
}

void TComponent::MarkDestroying() {
  Include(TComponentStateFlag::csDestroying);
  for (TComponent* c : components_)
    if (c && !c->IsDestroying()) c->MarkDestroying();
}

void TComponent::BeginDestruction() {
  if (destructionBegun_) return;
  destructionBegun_ = true;
  MarkDestroying();
  // Cleared before the callbacks below, so holders of the token already see no target while they
  // run.
  if (life_) life_->Target = nullptr;
  BeforeDestruction();

  // Free notifications: each side forgets the other (the base Notification does that).
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    other->Notification(this, TOperation::opRemove);
    // The base Notification has normally removed the link on both sides. If an override did not
    // pass the call on, the pair is cut here, which also lets the loop end.
    if (!freeNotifies_.empty() && freeNotifies_.back() == other) {
      freeNotifies_.pop_back();
      auto& back = other->freeNotifies_;
      back.erase(std::remove(back.begin(), back.end(), this), back.end());
    }
  }

  if (owner_) {
    // An owner that is being destroyed itself only tells its other components about those
    // that asked for free notifications.
    if (owner_->IsDestroying() && !state_.Contains(TComponentStateFlag::csFreeNotification)) {
      // Needs owner_, so it comes before RemoveOwned resets it.
      SetReference(false);
      owner_->RemoveOwned(this);
    } else {
      owner_->RemoveComponent(this);
    }
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // Removals can leave null slots; closing them up makes slot numbers and positions agree.
  CompactOwned();
  return components_[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  owner_->CompactOwned();
  return static_cast<int>(ownerSlot_);
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == name_) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName.substr(0, 64) + "' is not a valid component name");
  if (NewName.size() > kMaxComponentNameLength)
    throw EComponentError("Name too long for a component: " + NewName.substr(0, 64) + "...");
  // The last check that can refuse the name; nothing has been changed up to here.
  if (owner_) owner_->ValidateRename(this, name_, NewName);
  // The owner's field is looked up by name_, so the old field is cleared under the old name before
  // the new one is set. Renaming Ok to Yes empties the field Ok and fills Yes.
  SetReference(false);
  name_ = NewName;
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // A change of case alone is allowed, and any number of components may be unnamed.
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* other = FindComponent(NewName);
  if (other && other != AComponent)
    throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetReference(bool Enable) {
  if (!owner_ || name_.empty()) return;
  const TFieldInfo* f = owner_->ClassInfo().FindField(name_);
  if (!f) return;
  // Clearing checks that the field still holds this component, so a reference to another one is
  // left alone.
  if (Enable)
    f->Set(owner_, this);
  else if (f->Get(owner_) == this)
    f->Set(owner_, nullptr);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    Include(TComponentStateFlag::csDesigning);
  else
    Exclude(TComponentStateFlag::csDesigning);
  if (SetChildren)
    for (TComponent* c : components_)
      if (c) c->SetDesigning(Value, true);
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  // Without this, an empty name would match the first unnamed component.
  if (Name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (c && SameText(c->name_, Name)) return c;
  return nullptr;
}

void TComponent::InsertOwned(TComponent* AComponent) {
  // The remembered slot lets RemoveOwned find the component without a search.
  AComponent->ownerSlot_ = components_.size();
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::RemoveOwned(TComponent* AComponent) {
  const std::size_t slot = AComponent->ownerSlot_;
  if (slot < components_.size() && components_[slot] == AComponent) {
    if (slot + 1 == components_.size()) {
      components_.pop_back();
      // Trailing nulls go too, so the last slot of a non-empty list holds a component.
      // DestroyComponents relies on this.
      while (!components_.empty() && !components_.back()) {
        components_.pop_back();
        --emptySlots_;
      }
    } else {
      // A null keeps the slot numbers of the others valid. With 5 slots, two such removals leave
      // gaps (4 > 5 is false) and a third closes them up (6 > 5).
      components_[slot] = nullptr;
      // Closing up once half the slots are empty keeps the cost per removal constant.
      if (++emptySlots_ * 2 > components_.size()) CompactOwned();
    }
  }
  AComponent->owner_ = nullptr;
}

void TComponent::CompactOwned() const {
  if (emptySlots_ == 0) return;
  std::size_t n = 0;
  for (TComponent* c : components_) {
    if (!c) continue;
    c->ownerSlot_ = n;
    // The write position never passes the read position, so the list can be compacted in place
    // while it is walked.
    components_[n++] = c;
  }
  components_.resize(n);
  emptySlots_ = 0;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  // The empty current name forces the full check against the names under the new owner.
  ValidateRename(AComponent, std::string(), AComponent->name_);
  InsertOwned(AComponent);
  // Works through owner_, which InsertOwned has just set.
  AComponent->SetReference(true);
  if (IsDesigning()) AComponent->SetDesigning(true);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  // Sent while the component is still owned, because Notification tests owner_ to decide whether
  // to tell the removed component itself.
  Notification(AComponent, TOperation::opRemove);
  AComponent->SetReference(false);
  RemoveOwned(AComponent);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Taken from the end and read afresh each round, since freeing one component may remove
    // others. It is detached before Free, so its own destruction finds no owner to notify.
    TComponent* c = components_.back();
    if (c->state_.Contains(TComponentStateFlag::csFreeNotification)) {
      RemoveComponent(c);
    } else {
      c->SetReference(false);
      RemoveOwned(c);
    }
    c->Free();
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!owner_ || AComponent->owner_ != owner_) {
    // No new link is made with a component being destroyed, whose list may already have been
    // emptied.
    if (IsDestroying() || AComponent->IsDestroying()) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
      freeNotifies_.push_back(AComponent);
      // The link is mutual. The entry was added before this call, so when the other side calls
      // back it is found and the recursion stops.
      AComponent->FreeNotification(this);
    }
  }
  // Components with the same owner need no list entry: this flag makes the owner pass the removal
  // on to all it owns.
  Include(TComponentStateFlag::csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent);
  if (it == freeNotifies_.end()) return;
  // Erased before the call to the other side, whose call back then finds nothing and ends.
  freeNotifies_.erase(it);
  AComponent->RemoveFreeNotification(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != TOperation::opRemove) return;
  if (AComponent) {
    RemoveFreeNotification(AComponent);
    // Only a component that asked for free notifications can be referred to by another one
    // (every other link is a weak reference), so only its removal is passed on to every owned
    // component; passing on every removal would make freeing n co-owned components cost n * n
    // calls. The removed component itself is always told.
    if (!AComponent->state_.Contains(TComponentStateFlag::csFreeNotification)) {
      if (AComponent->owner_ == this && AComponent != this) AComponent->Notification(AComponent, Operation);
      return;
    }
  }
  // By index from the end: a handler may free components of this list.
  for (std::size_t i = components_.size(); i-- > 0;) {
    // Checked again at each step, as the previous handler may have shortened the list or emptied
    // this slot.
    if (i >= components_.size() || !components_[i]) continue;
    components_[i]->Notification(AComponent, Operation);
  }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (Root != this) return;
  // Compacting first keeps nulls out of the copy, and the copy keeps the walk steady if Proc
  // changes the list.
  CompactOwned();
  const std::vector<TComponent*> owned = components_;
  for (TComponent* c : owned)
    if (!c->HasParent()) Proc(c);
}

void TComponent::Loaded() { Exclude(TComponentStateFlag::csLoading); }

const std::shared_ptr<TLifeToken>& TComponent::LifeToken() {
  static const std::shared_ptr<TLifeToken> dead = std::make_shared<TLifeToken>();
  // Once destruction has begun, callers get a common token not tied to this component, so no new
  // one can point to it after its own was cleared.
  if (destructionBegun_) return dead;
  if (!life_) life_ = std::make_shared<TLifeToken>(TLifeToken{this});
  return life_;
}

}  // namespace kx
