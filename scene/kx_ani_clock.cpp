// The animation clock.
#include "kx_ani_clock.h"

#include <glib.h>

#include <utility>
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

// The animations still listed are told they are no longer, so a later clock never mistakes
// their old slots for its own.
TAniThread::~TAniThread() {
  for (const TEntry& e : list_)
    if (e.Address) e.Address->clockSlot_ = -1;
}

void TAniThread::Initialize() {
  inherited::Initialize();
  startTime_ = AniTimeNow();
  SetEnabled(false);
  SetInterval(25);
  SetOnTimer([this](TObject*) { Tick(); });
}

// Each animation keeps its slot in the list, so that adding, removing and the membership test
// need no search: with thousands of animations running (a tree view whose every item turns its
// arrow), a search on each of them made starting and ticking quadratic.
bool TAniThread::Listed(const TkxAnimation* Animation) const {
  const int slot = Animation->clockSlot_;
  return slot >= 0 && std::size_t(slot) < list_.size() && list_[std::size_t(slot)].Address == Animation;
}

void TAniThread::Add(TkxAnimation* Animation) {
  if (!Animation || Listed(Animation)) return;
  // An idle clock does not tick; its first step after a pause counts from now.
  if (live_ == 0) lastTime_ = AniTimeNow() - startTime_;
  Animation->clockSlot_ = int(list_.size());
  list_.push_back(TEntry{TWeakRef<TkxAnimation>(Animation), Animation});
  ++live_;
  SetEnabled(true);
}

void TAniThread::Remove(TkxAnimation* Animation) {
  if (!Animation || !Listed(Animation)) return;
  list_[std::size_t(Animation->clockSlot_)] = TEntry{};
  Animation->clockSlot_ = -1;
  --live_;
  if (live_ == 0) {
    list_.clear();
    SetEnabled(false);
  } else {
    PackIfSparse();
  }
}

// Empty entries are dropped once they outnumber the listed animations, which then take their
// new slots: each removal pays for its own share of the packing.
void TAniThread::PackIfSparse() {
  if (list_.size() < 64 || std::size_t(live_) * 2 > list_.size()) return;
  std::size_t to = 0;
  for (std::size_t from = 0; from < list_.size(); ++from) {
    if (!list_[from].Address) continue;
    if (to != from) list_[to] = std::move(list_[from]);
    list_[to].Address->clockSlot_ = int(to);
    ++to;
  }
  list_.resize(to);
}

bool TAniThread::Contains(const TkxAnimation* Animation) const {
  return Animation && Listed(Animation) && list_[std::size_t(Animation->clockSlot_)].Ref.Get() != nullptr;
}

void TAniThread::Tick() {
  const double t = AniTimeNow() - startTime_;
  lastDelta_ = t - lastTime_;
  lastTime_ = t;
  const double delta = lastDelta_;
  // A snapshot: a finishing animation may free others, or the last scene and this clock.
  std::vector<TWeakRef<TkxAnimation>> snapshot;
  snapshot.reserve(std::size_t(live_));
  for (const TEntry& e : list_)
    if (e.Address) snapshot.push_back(e.Ref);
  const TWeakRef<TAniThread> self(this);
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (!self) return;
    TkxAnimation* a = it->Get();
    // Skipped when freed or taken off the list by an earlier step of this tick.
    if (!a || !Listed(a) || !a->Running()) continue;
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
