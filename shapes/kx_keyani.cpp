// Key-frame animations and the path animation.
#include "kx_keyani.h"

#include <algorithm>
#include <cmath>

#include "kx_class_builder.h"
#include "kx_geometry.h"
#include "kx_visualobject.h"

namespace kx {

// Drives animations in two ways: property values blended between neighbouring keys, and a parent
// object moved along a spline. Start captures what the run depends on, and AnimateStep then turns
// EasedProgress into a new value or position. The key animations share FindKeys and KeyFraction,
// which pick a pair of keys and the fraction between them. The path animation reads the polygon,
// spline, parent and start position that its Start stored, so path edits show only after the next
// Start.
KX_IMPLEMENT_CLASS(TkxKey) { b.Property("Key", &TkxKey::Key, &TkxKey::SetKey); }

KX_IMPLEMENT_CLASS(TkxFloatKey) { b.Property("Value", &TkxFloatKey::Value, &TkxFloatKey::SetValue); }

KX_IMPLEMENT_CLASS(TkxColorKey) { b.Property("Value", &TkxColorKey::Value, &TkxColorKey::SetValue); }

KX_IMPLEMENT_CLASS(TkxKeys) {}

KX_IMPLEMENT_CLASS(TkxFloatKeyAnimation) {
  b.Property("Keys", &TkxFloatKeyAnimation::Keys, &TkxFloatKeyAnimation::SetKeys);
  b.Property("StartFromCurrent", &TkxFloatKeyAnimation::StartFromCurrent,
             &TkxFloatKeyAnimation::SetStartFromCurrent);
}

KX_IMPLEMENT_CLASS(TkxColorKeyAnimation) {
  b.Property("Keys", &TkxColorKeyAnimation::Keys, &TkxColorKeyAnimation::SetKeys);
  b.Property("StartFromCurrent", &TkxColorKeyAnimation::StartFromCurrent,
             &TkxColorKeyAnimation::SetStartFromCurrent);
}

KX_IMPLEMENT_CLASS(TkxPathAnimation) {
  b.Property("Path", &TkxPathAnimation::Path, &TkxPathAnimation::SetPath);
  b.Property("Rotate", &TkxPathAnimation::Rotate, &TkxPathAnimation::SetRotate).Default(false);
}

// ---- keys

void TkxKey::SetKey(float Value) { key_ = Value < 0 ? 0 : (Value > 1 ? 1 : Value); }

// A source that is no TkxKey goes to the inherited Assign. The derived keys call this first and
// then copy their value only from their own class, so a float key assigned from a colour key takes
// the position and keeps its value.
void TkxKey::Assign(const TPersistent* Source) {
  if (auto* k = dynamic_cast<const TkxKey*>(Source)) {
    key_ = k->key_;
    return;
  }
  inherited::Assign(Source);
}

void TkxFloatKey::Assign(const TPersistent* Source) {
  inherited::Assign(Source);
  if (auto* k = dynamic_cast<const TkxFloatKey*>(Source)) value_ = k->value_;
}

void TkxColorKey::Assign(const TPersistent* Source) {
  inherited::Assign(Source);
  if (auto* k = dynamic_cast<const TkxColorKey*>(Source)) value_ = k->value_;
}

// Both ends count as enclosing, so the earlier pair wins on a shared key: with keys 0, 0.5 and 1,
// T = 0.5 gives the pair 0 and 0.5. On false both results are null.
bool FindKeys(const TkxKeys& Keys, float T, TkxKey*& K1, TkxKey*& K2) {
  K1 = K2 = nullptr;
  for (int i = 0; i + 1 < Keys.Count(); ++i)
    if (Keys.Key(i)->Key() <= T && Keys.Key(i + 1)->Key() >= T) {
      K1 = Keys.Key(i);
      K2 = Keys.Key(i + 1);
      return true;
    }
  return false;
}

namespace {

// The keys' local fraction at T, or false when no pair with a span encloses T.
bool KeyFraction(const TkxKeys& Keys, float T, TkxKey*& K1, TkxKey*& K2, float& U) {
  if (!FindKeys(Keys, T, K1, K2)) return false;
  const float span = K2->Key() - K1->Key();
  // Two keys at one position would divide by zero below; false makes the step leave the property
  // as it is.
  if (span == 0) return false;
  // With keys at 0.2 and 0.6, T = 0.3 gives 0.1 / 0.4 = 0.25.
  U = (T - K1->Key()) / span;
  return true;
}

}  // namespace

// ---- float keys

TkxFloatKeyAnimation::TkxFloatKeyAnimation() : keys_(std::make_unique<TkxKeys>(TkxFloatKey::StaticClassInfo())) {}

TkxFloatKeyAnimation::~TkxFloatKeyAnimation() = default;

// Keys are searched in the order they were added, so add them by ascending position. The cast
// holds because the constructor gave the collection TkxFloatKey as its item class.
TkxFloatKey* TkxFloatKeyAnimation::AddKey(float Key, float Value) {
  auto* k = static_cast<TkxFloatKey*>(keys_->Add());
  k->SetKey(Key);
  k->SetValue(Value);
  return k;
}

void TkxFloatKeyAnimation::Start() {
  TkxPropertyTarget& t = Target();
  // The current value replaces the first key's own value for good, and does so before the
  // inherited Start, so whatever that runs already sees it.
  if (startFromCurrent_ && keys_->Count() > 0)
    if (const TPropInfo* p = t.Prop(); IsFloatProp(p))
      static_cast<TkxFloatKey*>(keys_->Key(0))->SetValue(float(p->GetFloat(t.Instance())));
  inherited::Start();
}

void TkxFloatKeyAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  if (!t.Instance()) return;
  TkxKey *k1, *k2;
  float u;
  // Keys lie within 0..1, so progress outside that range, or outside the span of the keys, finds
  // no pair and writes nothing.
  if (!KeyFraction(*keys_, EasedProgress(), k1, k2, u)) return;
  if (const TPropInfo* p = t.Prop(); IsFloatProp(p))
    p->SetFloat(t.Instance(), LinearBlend(static_cast<TkxFloatKey*>(k1)->Value(),
                                          static_cast<TkxFloatKey*>(k2)->Value(), u));
}

// ---- colour keys

TkxColorKeyAnimation::TkxColorKeyAnimation() : keys_(std::make_unique<TkxKeys>(TkxColorKey::StaticClassInfo())) {}

TkxColorKeyAnimation::~TkxColorKeyAnimation() = default;

TkxColorKey* TkxColorKeyAnimation::AddKey(float Key, const std::string& Value) {
  auto* k = static_cast<TkxColorKey*>(keys_->Add());
  k->SetKey(Key);
  k->SetValue(Value);
  return k;
}

void TkxColorKeyAnimation::Start() {
  TkxPropertyTarget& t = Target();
  if (startFromCurrent_ && keys_->Count() > 0) {
    auto* first = static_cast<TkxColorKey*>(keys_->Key(0));
    const TPropInfo* p = t.Prop();
    if (IsStringProp(p))
      first->SetValue(p->GetStr(t.Instance()));
    else if (IsIntegerProp(p))
      first->SetValue(ColorToText(TkxColor(p->GetOrd(t.Instance()))));
  }
  inherited::Start();
}

void TkxColorKeyAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  if (!t.Instance()) return;
  TkxKey *k1, *k2;
  float u;
  if (!KeyFraction(*keys_, EasedProgress(), k1, k2, u)) return;
  const TkxColor c = BlendColor(TextToColor(static_cast<TkxColorKey*>(k1)->Value()),
                                TextToColor(static_cast<TkxColorKey*>(k2)->Value()), u);
  // A text property gets the colour as text. An integer one gets it as a signed 32-bit number, so
  // 0xFF000000 is stored as -16777216.
  const TPropInfo* p = t.Prop();
  if (IsStringProp(p))
    p->SetStr(t.Instance(), ColorToText(c));
  else if (IsIntegerProp(p))
    p->SetOrd(t.Instance(), std::int64_t(std::int32_t(c)));
}

// ---- path

TkxPathAnimation::TkxPathAnimation() : path_(std::make_unique<TkxPathData>()) {}

TkxPathAnimation::~TkxPathAnimation() = default;

void TkxPathAnimation::Start() {
  inherited::Start();
  spline_.reset();
  polygon_.clear();
  // Without a scene canvas the polygon stays empty and the spline null, which turns every
  // AnimateStep into a no-op.
  if (Scene() && Scene()->GetCanvas()) {
    path_->Flatten(polygon_, 0.25f);
    // Break markers are not points, and the spline would run through them. Each takes the point
    // before it, which keeps the point count; going forward also resolves several breaks in a row.
    if (polygon_.size() > 1)
      for (std::size_t i = 1; i < polygon_.size(); ++i)
        if (polygon_[i] == PolygonBreak) polygon_[i] = polygon_[i - 1];
    spline_ = std::make_unique<TkxSpline>(polygon_);
  }
  TkxVisualObject* v = Parent() ? Parent()->AsVisual() : nullptr;
  object_ = v;
  // Spline points are offsets from this position: a point (10, 0) puts a parent started at (100,
  // 50) at (110, 50).
  if (v) startPosition_ = v->Position()->GetPoint();
}

void TkxPathAnimation::AnimateStep() {
  TkxVisualObject* v = object_.Get();
  if (polygon_.empty() || !spline_ || !v) return;
  const TkxPoint old = v->Position()->GetPoint();
  const float t = EasedProgress();
  // Over the spline's own range, so that the run ends on the path's last point.
  const float n = float(polygon_.size() - 1);
  // The spline parameter counts points: with 5 points n is 4, and progress 0.5 evaluates at 2.
  float x = 0, y = 0;
  spline_->Evaluate(n * t, x, y);
  const TkxPoint now = PointOf(startPosition_.X + x, startPosition_.Y + y);
  v->Position()->SetPoint(now);
  // Without movement there is no direction to measure, so the last angle stays.
  if (!rotate_ || (now.X == old.X && now.Y == old.Y)) return;
  const TkxVector d = VectorOf(now.X - old.X, now.Y - old.Y, 0);
  // The clamp keeps a cosine rounded past 1 from making acos return NaN. The angle from (0, 1) is
  // unsigned, so the sign of d.X picks the side: a move to the right gives 90 and sets -90, a move
  // to the left sets 90. An inverse run adds half a turn, so the object keeps its forward heading
  // while moving backwards.
  const float phi = RadToDeg(std::acos(std::clamp(VectorAngleCos(d, VectorOf(0, 1, 0)), -1.0f, 1.0f)));
  if (!Inverse())
    v->SetRotateAngle(d.X < 0 ? phi : -phi);
  else
    v->SetRotateAngle(d.X < 0 ? phi + 180 : 180 - phi);
}

}  // namespace kx
