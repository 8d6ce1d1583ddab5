#pragma once
// A timer on the GLib main loop. It ticks while Enabled, Interval > 0 and OnTimer is assigned.
#include <cstdint>
#include <functional>
#include <memory>

#include "kx_component.h"
#include "kx_events.h"

namespace kx {

class TTimer : public TComponent {
  KX_CLASS(TTimer, TComponent)
  TTimer() = default;
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Milliseconds between ticks.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t Value);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent Value);

private:
  static int Tick(void* Data);
  void Restart();
  void Stop();
  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent onTimer_;
  unsigned source_ = 0;
};

// Work done from the idle loop in small steps: Step runs whenever the main loop has nothing of
// higher priority to do (input and repaints come first), again and again while it returns true.
// An exception from Step goes to the application's handler and ends the work.
class TIdleWork {
public:
  using TStep = std::function<bool()>;
  TIdleWork() = default;
  TIdleWork(const TIdleWork&) = delete;
  TIdleWork& operator=(const TIdleWork&) = delete;
  ~TIdleWork() {
    Stop();
    *alive_ = false;
  }

  // Replaces any work not yet finished.
  void Start(TStep Step);
  void Stop();
  bool Running() const { return source_ != 0; }

private:
  static int Run(void* Data);
  TStep step_;
  unsigned source_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kx
