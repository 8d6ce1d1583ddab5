#pragma once
// TkxAnimation: the base of every animation child: timing, easing, looping, reversing,
// finishing and trigger matching. The concrete animations write their property in AnimateStep.
#include <string>

#include "kx_easing.h"
#include "kx_events.h"
#include "kx_object.h"

namespace kx {

class TkxAnimation : public TkxObject {
  KX_CLASS(TkxAnimation, TkxObject)
  TkxAnimation();
  ~TkxAnimation() override;
  void Loaded() override;

  // Applies the animation at the current time; the base does nothing.
  virtual void AnimateStep() {}
  virtual void Start();
  virtual void Stop();
  // Starts the animation when the fired Trigger name occurs in the trigger text and every
  // condition on a published Boolean property of Instance holds.
  virtual void MatchTrigger(TkxObject* Instance, const std::string& Trigger);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  float Duration() const { return duration_; }
  void SetDuration(float Value) { duration_ = Value; }
  TkxInterpolationType Interpolation() const { return interpolation_; }
  void SetInterpolation(TkxInterpolationType Value) { interpolation_ = Value; }
  TkxAnimationType AnimationType() const { return animationType_; }
  void SetAnimationType(TkxAnimationType Value) { animationType_ = Value; }
  bool Loop() const { return loop_; }
  void SetLoop(bool Value) { loop_ = Value; }
  bool AutoReverse() const { return autoReverse_; }
  void SetAutoReverse(bool Value) { autoReverse_ = Value; }
  bool Inverse() const { return inverse_; }
  void SetInverse(bool Value) { inverse_ = Value; }
  bool HideOnFinish() const { return hideOnFinish_; }
  void SetHideOnFinish(bool Value) { hideOnFinish_ = Value; }
  const std::string& Trigger() const { return trigger_; }
  void SetTrigger(const std::string& Value) { trigger_ = Value; }
  TNotifyEvent OnFinish;

  bool Running() const { return running_; }
  // Seconds into the current run; 0 when idle.
  float CurrentTime() const { return time_; }
  // 0..1 (beyond for Elastic and Back): the eased progress at the current time.
  float EasedProgress() const;
  // One clock step of Delta seconds (the clock calls it for every running animation).
  void Advance(double Delta);

protected:
  bool running_ = false;
  bool loop_ = false;
  std::string trigger_;
  float time_ = 0;

private:
  friend class TAniThread;
  bool IsDesignMode() const;
  // True when the parent is a visual object that is not visible.
  bool ParentHidden() const;
  void FinishAtOnce();

  bool enabled_ = false;
  float duration_ = 0.2f;
  TkxInterpolationType interpolation_ = TkxInterpolationType::kxInterpolationLinear;
  TkxAnimationType animationType_ = TkxAnimationType::kxAnimationIn;
  bool autoReverse_ = false;
  bool inverse_ = false;
  bool hideOnFinish_ = false;
  // The animation's place in the clock's list; -1 while it is not listed.
  int clockSlot_ = -1;
};

// The conditions of a trigger text ("IsMouseOver=true;IsPressed=false") evaluated on
// Instance, in order: one entry per condition that names a published Boolean property of
// Instance, true when it holds. Other conditions are left out.
// Waits in the main loop, without spinning, while the animation runs and a clock advances it.
void WaitForAnimation(TkxAnimation* Animation);

std::vector<bool> EvaluateTriggerConditions(TkxObject* Instance, const std::string& Text);
// Whether the fired name occurs in the trigger text, both lower-cased.
bool TriggerMentions(const std::string& Text, const std::string& Fired);

}  // namespace kx
