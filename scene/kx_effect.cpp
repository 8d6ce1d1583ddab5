// Class information of the animation and effect bases.
#include "kx_animation.h"
#include "kx_class_builder.h"
#include "kx_effect.h"
#include "kx_visualobject.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxAnimation) {}

KX_IMPLEMENT_CLASS(TkxEffect) {}

void TkxEffect::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  if (TkxObject* p = Parent()) p->ChildrenChanged();
}

}  // namespace kx
