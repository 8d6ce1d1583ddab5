#pragma once
// A timer on the GLib main loop. It ticks while Enabled, Interval > 0 and OnTimer is assigned.
#include <cstdint>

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

}  // namespace kx
