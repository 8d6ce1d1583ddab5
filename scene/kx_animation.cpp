// The animation base: starting, stopping, advancing by the clock, finishing at once, trigger
// matching, and animating one property of an object by name.
#include "kx_animation.h"

#include <cmath>

#include "kx_ani_clock.h"
#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_geometry.h"
#include "kx_main_loop_wait.h"
#include "kx_visualobject.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxAnimation) {
  b.Property("Enabled", &TkxAnimation::Enabled, &TkxAnimation::SetEnabled).Default(false);
  b.Property("Duration", &TkxAnimation::Duration, &TkxAnimation::SetDuration).Default(0.2f);
  b.Property("Interpolation", &TkxAnimation::Interpolation, &TkxAnimation::SetInterpolation)
      .Default(TkxInterpolationType::kxInterpolationLinear);
  b.Property("AnimationType", &TkxAnimation::AnimationType, &TkxAnimation::SetAnimationType)
      .Default(TkxAnimationType::kxAnimationIn);
  b.Property("Loop", &TkxAnimation::Loop, &TkxAnimation::SetLoop).Default(false);
  b.Property("AutoReverse", &TkxAnimation::AutoReverse, &TkxAnimation::SetAutoReverse).Default(false);
  b.Property("Inverse", &TkxAnimation::Inverse, &TkxAnimation::SetInverse).Default(false);
  b.Property("HideOnFinish", &TkxAnimation::HideOnFinish, &TkxAnimation::SetHideOnFinish).Default(false);
  b.Property("Trigger", &TkxAnimation::Trigger, &TkxAnimation::SetTrigger).Default(std::string());
  b.Property("OnFinish", &TkxAnimation::OnFinish, &TkxAnimation::OnFinish);
}

TkxAnimation::TkxAnimation() = default;

// The clock's weak references to this object may already read null here, so Remove matches by
// address. It also drops dead entries and turns the timer off once the list is empty.
TkxAnimation::~TkxAnimation() {
  if (TAniThread* clock = AniThread()) clock->Remove(this);
}

bool TkxAnimation::IsDesignMode() const { return IsDesigning() || (Scene() && Scene()->IsDesignTime()); }

// Looks at the direct parent only: a hidden grandparent doesn't count, and a missing or non-visual
// parent counts as not hidden.
bool TkxAnimation::ParentHidden() const {
  TkxObject* p = Parent();
  TkxVisualObject* v = p ? p->AsVisual() : nullptr;
  return v && !v->Visible();
}

// While loading, SetEnabled only stores the flag; the start it held back happens here, when the
// other properties have been read.
void TkxAnimation::Loaded() {
  inherited::Loaded();
  if (!IsDesignMode() && enabled_) Start();
}

void TkxAnimation::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  if (IsDesignMode() || IsLoading()) return;
  if (Value)
    Start();
  else
    Stop();
}

// The test is written as a negation so that a NaN duration also gives 0, as zero and negative ones
// do, and the division by duration is never reached with them.
float TkxAnimation::EasedProgress() const {
  if (!(duration_ > 0)) return 0;
  return static_cast<float>(InterpolateValue(interpolation_, animationType_, time_, 0, 1, duration_));
}

// Calling this on a running animation rewinds it; the clock ignores a second Add. A hidden parent
// means no step, no clock entry and no OnFinish.
void TkxAnimation::Start() {
  if (ParentHidden()) return;
  if (std::fabs(duration_) >= 0.001f && Scene() && !Scene()->IsDesignTime()) {
    running_ = true;
    // An inverse run counts down: with a duration of 0.2, time_ goes from 0.2 to 0, otherwise from
    // 0 to 0.2.
    time_ = inverse_ ? duration_ : 0;
    const TWeakRef<TkxAnimation> self(this);
    // Shows the first frame now instead of at the next tick. The step may free this animation, so
    // no member is touched again until the weak reference has been checked.
    AnimateStep();
    if (!self) return;
    EnsureAniThread()->Add(this);
    enabled_ = true;
    return;
  }
  FinishAtOnce();
}

// Without a clock to run on (no scene, design time, a duration too short to see), the
// animation shows its end at once: progress exactly 1 (0 when inverse).
void TkxAnimation::FinishAtOnce() {
  const float duration = duration_;
  time_ = inverse_ ? 0 : 1;
  // With the real duration of 0, EasedProgress would return 0 whatever time_ holds; 1 stands in
  // for this single step.
  duration_ = 1;
  running_ = true;
  struct TRestore {
    TkxAnimation& a;
    float duration;
    ~TRestore() {
      a.running_ = false;
      a.time_ = 0;
      a.duration_ = duration;
    }
  };
  const TWeakRef<TkxAnimation> self(this);
  {
    // The inner block ends before OnFinish, so the handler sees the real duration and an animation
    // that is no longer running. The restore also happens when the step throws.
    TRestore restore{*this, duration};
    AnimateStep();
  }
  if (!self) return;
  enabled_ = false;
  OnFinish(this);
}

// Stopping doesn't freeze the value midway: it jumps to the end of the current direction, shows
// that and fires OnFinish. Nothing happens when the animation isn't running.
void TkxAnimation::Stop() {
  if (!running_) return;
  if (TAniThread* clock = AniThread()) clock->Remove(this);
  time_ = inverse_ ? 0 : duration_;
  const TWeakRef<TkxAnimation> self(this);
  AnimateStep();
  if (!self) return;
  running_ = false;
  enabled_ = false;
  // Must stay last, since the handler may free this animation.
  OnFinish(this);
}

void TkxAnimation::Advance(double Delta) {
  if (IsDesignMode() || IsDestroying()) return;
  // An animation whose parent gets hidden midway is completed through Stop, so its end value is
  // set and OnFinish fires.
  if (ParentHidden()) {
    Stop();
    return;
  }
  if (!running_) return;
  if (inverse_)
    time_ -= static_cast<float>(Delta);
  else
    time_ += static_cast<float>(Delta);
  bool ended = false;
  // Overshoot is dropped, not carried over: at 0.19 of 0.2, a delta of 0.025 gives 0.215, which is
  // cut to 0.2.
  if (time_ >= duration_) {
    time_ = duration_;
    if (!loop_)
      ended = true;
    else if (autoReverse_)
      inverse_ = true;
    else
      time_ = 0;
  } else if (time_ <= 0) {
    time_ = 0;
    if (!loop_)
      ended = true;
    else if (autoReverse_)
      inverse_ = false;
    else
      time_ = duration_;
  }
  // Cleared before the step, so Running() is already false while the last frame is applied.
  if (ended) running_ = false;
  const TWeakRef<TkxAnimation> self(this);
  AnimateStep();
  if (!self) return;
  if (ended && Scene()) {
    if (TAniThread* clock = AniThread()) clock->Remove(this);
    OnFinish(this);
  }
}

// ---- triggers

bool TriggerMentions(const std::string& Text, const std::string& Fired) {
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  return lower(Text).find(lower(Fired)) != std::string::npos;
}

// Text holds name=value conditions split by semicolons. If A and B are both true, "A=true;B=false"
// gives {true, false}.
std::vector<bool> EvaluateTriggerConditions(TkxObject* Instance, const std::string& Text) {
  std::vector<bool> results;
  std::string rest = Text;
  while (!rest.empty()) {
    std::string condition = NextToken(rest, ";", "");
    const std::string name = NextToken(condition, "=", "");
    const TPropInfo* prop = GetPropInfo(Instance, name);
    // An unknown or non-Boolean property adds no result, so it can't block the others, whereas a
    // value other than true or false adds a failed one.
    if (!prop || prop->Kind() != TPropKind::pkBoolean) continue;
    const std::int64_t value = prop->GetOrd(Instance);
    if (SameName(condition, "true"))
      results.push_back(value > 0);
    else if (SameName(condition, "false"))
      results.push_back(value == 0);
    else
      results.push_back(false);
  }
  return results;
}

void TkxAnimation::MatchTrigger(TkxObject* Instance, const std::string& Trigger) {
  if (trigger_.empty() || !Instance) return;
  if (!TriggerMentions(trigger_, Trigger)) return;
  const std::vector<bool> results = EvaluateTriggerConditions(Instance, trigger_);
  // Without this, a trigger naming no usable property would pass the loop below and start the
  // animation.
  if (results.empty()) return;
  for (bool holds : results)
    if (!holds) return;
  // Calls Start directly because SetEnabled(true) would do nothing while enabled_ is still set.
  Start();
}

// ---- animating one property by name

namespace {

// The class and its properties are reached by name, so these strings must match the registered
// ones. The result is set up but not started.
TkxAnimation* MakeFloatAnimation(TkxObject* Obj, const std::string& PropertyName, float NewValue, float Duration,
                                 TkxAnimationType AnimationType, TkxInterpolationType Interpolation) {
  TComponent* made = FindClass("TkxFloatAnimation").CreateComponent(Obj);
  auto* a = dynamic_cast<TkxAnimation*>(made);
  if (!a) {
    if (made) made->Free();
    throw EClassNotFound("Class TkxFloatAnimation is not an animation");
  }
  // Holds the animation until release, so a setter that throws doesn't leave it half set up on
  // Obj.
  TOwnedPtr<TkxAnimation> guard(a);
  a->SetParent(Obj);
  a->SetDuration(Duration);
  a->SetAnimationType(AnimationType);
  a->SetInterpolation(Interpolation);
  SetPropValue(a, "PropertyName", TValue(PropertyName));
  SetPropValue(a, "StartFromCurrent", TValue(true));
  SetPropValue(a, "StopValue", TValue(NewValue));
  return guard.release();
}

}  // namespace

void TkxObject::StartFloatAnimation(const std::string& PropertyName, float NewValue, float Duration,
                                    TkxAnimationType AnimationType, TkxInterpolationType Interpolation) {
  TkxAnimation* a = MakeFloatAnimation(this, PropertyName, NewValue, Duration, AnimationType, Interpolation);
  // Freed once it has run; from the idle loop, since OnFinish runs inside its own steps.
  a->OnFinish = [](TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) Application().ReleaseComponent(c);
  };
  const TWeakRef<TkxAnimation> ref(a);
  a->Start();
  // Finished at once: nothing of it runs any more, so it goes now.
  if (TkxAnimation* left = ref.Get(); left && !left->Running()) left->Free();
}

// The wait ends when the animation ends, is freed, or has no clock left to advance it; a
// looping animation never ends and is not waited on.
void WaitForAnimation(TkxAnimation* Animation) {
  const TWeakRef<TkxAnimation> ref(Animation);
  // The reference is read afresh at each check, since code run by the main loop may free the
  // animation between two of them.
  WaitInMainLoop([&ref] {
    TkxAnimation* a = ref.Get();
    return !a || !a->Running() || a->Loop() || !AniThread() || !AniThread()->Contains(a);
  });
}

void TkxObject::RunFloatAnimation(const std::string& PropertyName, float NewValue, float Duration,
                                  TkxAnimationType AnimationType, TkxInterpolationType Interpolation) {
  TkxAnimation* a = MakeFloatAnimation(this, PropertyName, NewValue, Duration, AnimationType, Interpolation);
  const TWeakRef<TkxAnimation> ref(a);
  a->Start();
  WaitForAnimation(a);
  // The animation may have gone during the wait, for instance through a handler, hence the
  // reference and not the plain pointer.
  if (TkxAnimation* left = ref.Get()) left->Free();
}

}  // namespace kx
