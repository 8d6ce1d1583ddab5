#pragma once
// TkxAnimation: the base of every animation child. The object model only starts, stops and
// matches animations; timing, easing and the clock belong to the animation classes.
#include <string>

#include "kx_object.h"

namespace kx {

class TkxAnimation : public TkxObject {
  KX_CLASS(TkxAnimation, TkxObject)
  virtual void AnimateStep() {}
  virtual void Start() {}
  virtual void Stop() {}
  // Starts the animation when the fired Trigger name and the trigger text's conditions on
  // Instance say so.
  virtual void MatchTrigger(TkxObject* Instance, const std::string& Trigger) {
    (void)Instance, (void)Trigger;
  }

  bool Running() const { return running_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool Value) { loop_ = Value; }
  const std::string& Trigger() const { return trigger_; }
  void SetTrigger(const std::string& Value) { trigger_ = Value; }

protected:
  bool running_ = false;
  bool loop_ = false;
  std::string trigger_;
};

}  // namespace kx
