#include "kx_timer.h"

#include <glib.h>

#include "kx_application.h"
#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TTimer) {
  b.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  b.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000u);
  b.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::~TTimer() { Stop(); }

void TTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  Restart();
}

void TTimer::SetInterval(std::uint32_t Value) {
  if (Value == interval_) return;
  interval_ = Value;
  Restart();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  onTimer_ = std::move(Value);
  Restart();
}

void TTimer::Stop() {
  if (source_) g_source_remove(source_);
  source_ = 0;
}

void TTimer::Restart() {
  Stop();
  if (enabled_ && interval_ > 0 && onTimer_) source_ = g_timeout_add(interval_, &TTimer::Tick, this);
}

int TTimer::Tick(void* Data) {
  auto* self = static_cast<TTimer*>(Data);
  const unsigned source = self->source_;
  const TWeakRef<TTimer> alive(self);
  CallGuarded([self] { self->onTimer_(self); });
  // The handler may have freed the timer or restarted it under a new source.
  if (!alive) return FALSE;
  return self->source_ == source ? TRUE : FALSE;
}

void TIdleWork::Start(TStep Step) {
  Stop();
  step_ = std::move(Step);
  if (step_) source_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TIdleWork::Run, this, nullptr);
}

void TIdleWork::Stop() {
  if (source_) g_source_remove(source_);
  source_ = 0;
}

int TIdleWork::Run(void* Data) {
  auto* self = static_cast<TIdleWork*>(Data);
  const unsigned source = self->source_;
  // Step may stop, restart or destroy the work: the step runs from a copy, and the source is
  // only kept when it is still this one.
  const TStep step = self->step_;
  const std::shared_ptr<bool> alive = self->alive_;
  bool more = false;
  bool failed = true;
  CallGuarded([&] {
    more = step();
    failed = false;
  });
  if (!*alive) return FALSE;
  if (failed || !more) {
    if (self->source_ == source) self->source_ = 0;
    return FALSE;
  }
  return self->source_ == source ? TRUE : FALSE;
}

}  // namespace kx
