// Resolution of an animation's property path.
#include "kx_prop_target.h"

#include "kx_geometry.h"
#include "kx_object.h"

namespace kx {

bool IsFloatProp(const TPropInfo* P) { return P && P->Kind() == TPropKind::pkFloat; }
bool IsStringProp(const TPropInfo* P) {
  return P && (P->Kind() == TPropKind::pkString || P->Kind() == TPropKind::pkWString);
}
bool IsIntegerProp(const TPropInfo* P) {
  return P && (P->Kind() == TPropKind::pkInteger || P->Kind() == TPropKind::pkInt64);
}
bool IsClassProp(const TPropInfo* P) { return P && IsObjectKind(P->Kind()); }

void TkxPropertyTarget::Forget() {
  instance_ = nullptr;
  name_.clear();
  parent_ = nullptr;
  parentRef_.Reset();
  chain_.clear();
}

// The weak reference must still yield the same parent: comparing addresses alone would accept a
// new object placed at a destroyed parent's address.
bool TkxPropertyTarget::StillValid(TkxObject* Parent) const {
  if (!instance_ || Parent != parent_ || parentRef_.Get() != Parent) return false;
  for (const auto& c : chain_)
    if (!c.Get()) return false;
  return true;
}

// instance_ is a raw pointer, so it is handed out only while the parent and every component on the
// path are alive.
TObject* TkxPropertyTarget::Instance() const {
  for (const auto& c : chain_)
    if (!c.Get()) return nullptr;
  return parentRef_.Get() ? instance_ : nullptr;
}

const TPropInfo* TkxPropertyTarget::Prop() const {
  TObject* o = Instance();
  return o ? GetPropInfo(o, name_) : nullptr;
}

void TkxPropertyTarget::Resolve(TkxObject* Parent, const std::string& Path) {
  if (!Parent || Path.empty()) return;
  // The match is on Parent, not on Path, so a changed path needs Forget first.
  if (StillValid(Parent)) return;
  Forget();
  TObject* target = Parent;
  std::vector<TWeakRef<TComponent>> chain;
  std::string rest = Path;
  while (rest.find('.') != std::string::npos) {
    // For "Parent.Position.Y" the loop takes "Parent", then "Position", and leaves "Y" as the
    // property name.
    const std::string segment = NextToken(rest, ".", "");
    const TPropInfo* p = GetPropInfo(target, segment);
    if (!p || !IsObjectKind(p->Kind())) continue;
    target = p->GetObject(target);
    // Forget has already run and the members are set only after the loop, so Instance gives null
    // after this return.
    if (!target) return;
    if (auto* c = dynamic_cast<TComponent*>(target)) chain.emplace_back(c);
  }
  instance_ = target;
  name_ = rest;
  parent_ = Parent;
  parentRef_ = Parent;
  chain_ = std::move(chain);
}

}  // namespace kx
