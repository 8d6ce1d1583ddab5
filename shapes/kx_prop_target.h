#pragma once
// TkxPropertyTarget: the object and property name that an animation's dotted property path
// ("Fill.Color", "Parent.Position.Y") leads to from the animation's parent. The resolution is
// kept until the parent changes or a component met on the way is destroyed.
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_rtti.h"

namespace kx {

class TkxObject;

class TkxPropertyTarget {
public:
  // Resolves Path from Parent unless the kept resolution still holds. Segments that name no
  // object property are skipped; a null object on the way leaves no target.
  void Resolve(TkxObject* Parent, const std::string& Path);
  void Forget();
  TObject* Instance() const;
  const std::string& Name() const { return name_; }
  // The published property of the resolved name on the target; null when there is none.
  const TPropInfo* Prop() const;

private:
  bool StillValid(TkxObject* Parent) const;

  TObject* instance_ = nullptr;
  std::string name_;
  TkxObject* parent_ = nullptr;
  TWeakRef<TComponent> parentRef_;
  // Every component the path passed through; the target dies with any of them.
  std::vector<TWeakRef<TComponent>> chain_;
};

bool IsFloatProp(const TPropInfo* P);
bool IsStringProp(const TPropInfo* P);
bool IsIntegerProp(const TPropInfo* P);
bool IsClassProp(const TPropInfo* P);

}  // namespace kx
