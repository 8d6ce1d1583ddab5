// The effect base: switching on and off, trigger matching and repaint requests.
#include "kx_effect.h"

#include "kx_animation.h"
#include "kx_class_builder.h"
#include "kx_visualobject.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxEffect) {
  b.Property("Enabled", &TkxEffect::Enabled, &TkxEffect::SetEnabled).Default(true);
  b.Property("Trigger", &TkxEffect::Trigger, &TkxEffect::SetTrigger).Default(std::string());
}

void TkxEffect::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  if (TkxObject* p = Parent()) p->ChildrenChanged();
  EffectChanged();
}

void TkxEffect::EffectChanged() {
  if (IsLoading()) return;
  TkxObject* p = Parent();
  TkxVisualObject* v = p ? p->AsVisual() : nullptr;
  if (!v) return;
  v->InvalidateEffectCache();
  v->InvalidateUpdateRect();
  // Counted as enabled while the place is asked for, so that the area a just switched-off
  // effect covered is repainted too.
  struct TRestore {
    TkxEffect& e;
    bool enabled;
    ~TRestore() {
      e.enabled_ = enabled;
      if (TkxObject* p = e.Parent()) p->ChildrenChanged();
      if (TkxObject* p = e.Parent(); p && p->AsVisual()) p->AsVisual()->InvalidateUpdateRect();
    }
  } restore{*this, enabled_};
  enabled_ = true;
  p->ChildrenChanged();
  v->RequestRepaint();
}

void TkxEffect::MatchTrigger(TkxObject* Instance, const std::string& Trigger) {
  if (trigger_.empty() || !Instance) return;
  if (!TriggerMentions(trigger_, Trigger)) return;
  const std::vector<bool> results = EvaluateTriggerConditions(Instance, trigger_);
  SetEnabled(!results.empty() && results.back());
}

}  // namespace kx
