#pragma once
// TAniThread: the one 25 ms timer that advances every running animation by the wall-clock
// time. Made by the first animation that starts, freed with the last scene.
#include <functional>
#include <vector>

#include "kx_timer.h"

namespace kx {

class TkxAnimation;

class TAniThread : public TTimer {
  KX_CLASS(TAniThread, TTimer)
  TAniThread();
  void Initialize() override;

  void Add(TkxAnimation* Animation);
  void Remove(TkxAnimation* Animation);
  bool Contains(const TkxAnimation* Animation) const;
  int Count() const;
  // One tick: the time since the last tick, then every listed running animation advanced by it,
  // last to first. The timer calls it; tests may call it directly.
  void Tick();
  // Seconds since creation at the last tick, and the step of that tick.
  double LastTime() const { return lastTime_; }
  double LastDelta() const { return lastDelta_; }

private:
  std::vector<TWeakRef<TkxAnimation>> list_;
  double startTime_ = 0;
  double lastTime_ = 0;
  double lastDelta_ = 0;
};

// The clock, or null when there is none.
TAniThread* AniThread();
// The clock, made when missing.
TAniThread* EnsureAniThread();
// Frees the clock (the last scene does this); nothing when there is none.
void FreeAniThread();

// The time source of the clock in seconds (monotonic); tests replace it. Null restores the
// system's.
void SetAniTimeSource(std::function<double()> Source);
double AniTimeNow();

}  // namespace kx
