// The animation clock.
#include "kx_ani_clock.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "kx_animation.h"
#include "kx_class_builder.h"

namespace kx {

namespace {

TAniThread*& ClockInstance() {
  static TAniThread* clock = nullptr;
  return clock;
}

std::function<double()>& TimeSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

void SetAniTimeSource(std::function<double()> Source) { TimeSource() = std::move(Source); }

double AniTimeNow() {
  if (TimeSource()) return TimeSource()();
  return static_cast<double>(g_get_monotonic_time()) / 1e6;
}

KX_IMPLEMENT_CLASS(TAniThread) {}

TAniThread::TAniThread() = default;

void TAniThread::Initialize() {
  inherited::Initialize();
  startTime_ = AniTimeNow();
  SetEnabled(false);
  SetInterval(25);
  SetOnTimer([this](TObject*) { Tick(); });
}

void TAniThread::Add(TkxAnimation* Animation) {
  if (!Animation || Contains(Animation)) return;
  // An idle clock does not tick; its first step after a pause counts from now.
  if (Count() == 0) lastTime_ = AniTimeNow() - startTime_;
  list_.emplace_back(Animation);
  SetEnabled(true);
}

void TAniThread::Remove(TkxAnimation* Animation) {
  // Compared by address: the animation may be in its destructor, where its weak references
  // read null already.
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [Animation](const TWeakRef<TkxAnimation>& r) { return !r || r.Get() == Animation; }),
              list_.end());
  if (list_.empty()) SetEnabled(false);
}

bool TAniThread::Contains(const TkxAnimation* Animation) const {
  return std::any_of(list_.begin(), list_.end(), [Animation](const TWeakRef<TkxAnimation>& r) {
    return r.Get() == Animation;
  });
}

int TAniThread::Count() const {
  return static_cast<int>(std::count_if(list_.begin(), list_.end(), [](const auto& r) { return bool(r); }));
}

void TAniThread::Tick() {
  const double t = AniTimeNow() - startTime_;
  lastDelta_ = t - lastTime_;
  lastTime_ = t;
  const double delta = lastDelta_;
  // A snapshot: a finishing animation may free others, or the last scene and this clock.
  const std::vector<TWeakRef<TkxAnimation>> snapshot = list_;
  const TWeakRef<TAniThread> self(this);
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (!self) return;
    TkxAnimation* a = it->Get();
    if (!a || !Contains(a) || !a->Running()) continue;
    a->Advance(delta);
  }
}

TAniThread* AniThread() { return ClockInstance(); }

TAniThread* EnsureAniThread() {
  TAniThread*& clock = ClockInstance();
  if (!clock) clock = Create<TAniThread>(nullptr);
  return clock;
}

void FreeAniThread() {
  TAniThread*& clock = ClockInstance();
  TAniThread* c = clock;
  clock = nullptr;
  if (c) c->Free();
}

}  // namespace kx
