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
  ~TAniThread() override;
  void Initialize() override;

  // Adding, removing and the membership test cost the same for any number of listed animations.
  void Add(TkxAnimation* Animation);
  void Remove(TkxAnimation* Animation);
  bool Contains(const TkxAnimation* Animation) const;
  int Count() const { return live_; }
  // One tick: the time since the last tick, then every listed running animation advanced by it,
  // last to first. The timer calls it; tests may call it directly.
  void Tick();
  // Seconds since creation at the last tick, and the step of that tick.
  double LastTime() const { return lastTime_; }
  double LastDelta() const { return lastDelta_; }

private:
  // A listed animation: weak for the walk, the address for leaving from its own destructor
  // (where the weak reference reads null already). A removed entry is left empty until the
  // list is packed, so the order of the others and their slots stay as they are.
  struct TEntry {
    TWeakRef<TkxAnimation> Ref;
    TkxAnimation* Address = nullptr;
  };
  bool Listed(const TkxAnimation* Animation) const;
  void PackIfSparse();

  std::vector<TEntry> list_;
  int live_ = 0;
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
