// Property animations: start values taken from the property, and the value written per step.
#include "kx_ani.h"

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_geometry.h"
#include "kx_keyani.h"
#include "kx_streaming.h"

namespace kx {

// Writes one property of the parent on each animation step, blending a start and a stop value by
// EasedProgress. Start optionally reads the property's present value into the start value and then
// hands over to the base class; AnimateStep computes the blend and stores it. Both go through
// Target, which resolves the dotted path against the current parent, and both test the property's
// kind first, so a path to another kind leaves the property alone. Floats and colours are set
// through the property, while gradients, rects and bitmaps are changed through the object it
// holds.
KX_IMPLEMENT_CLASS(TkxPropertyAnimation) {
  b.Property("PropertyName", &TkxPropertyAnimation::PropertyName, &TkxPropertyAnimation::SetPropertyName)
      .Default(std::string());
}

KX_IMPLEMENT_CLASS(TkxFloatAnimation) {
  b.Property("StartValue", &TkxFloatAnimation::StartValue, &TkxFloatAnimation::SetStartValue).Default(0.0f);
  b.Property("StopValue", &TkxFloatAnimation::StopValue, &TkxFloatAnimation::SetStopValue).Default(0.0f);
  b.Property("StartFromCurrent", &TkxFloatAnimation::StartFromCurrent, &TkxFloatAnimation::SetStartFromCurrent)
      .Default(false);
}

// The text defaults equal the fields' initial 0xFFFFFFFF, so change both together.
KX_IMPLEMENT_CLASS(TkxColorAnimation) {
  b.Property("StartValue", &TkxColorAnimation::StartValue, &TkxColorAnimation::SetStartValue)
      .Default(std::string("#FFFFFFFF"));
  b.Property("StopValue", &TkxColorAnimation::StopValue, &TkxColorAnimation::SetStopValue)
      .Default(std::string("#FFFFFFFF"));
  b.Property("StartFromCurrent", &TkxColorAnimation::StartFromCurrent, &TkxColorAnimation::SetStartFromCurrent)
      .Default(false);
}

// No defaults for the object properties: their setters assign into gradients this animation owns
// and do not keep the pointer passed in.
KX_IMPLEMENT_CLASS(TkxGradientAnimation) {
  b.Property("StartValue", &TkxGradientAnimation::StartValue, &TkxGradientAnimation::SetStartValue);
  b.Property("StopValue", &TkxGradientAnimation::StopValue, &TkxGradientAnimation::SetStopValue);
  b.Property("StartFromCurrent", &TkxGradientAnimation::StartFromCurrent,
             &TkxGradientAnimation::SetStartFromCurrent)
      .Default(false);
}

KX_IMPLEMENT_CLASS(TkxRectAnimation) {
  b.Property("StartValue", &TkxRectAnimation::StartValue, &TkxRectAnimation::SetStartValue);
  b.Property("StopValue", &TkxRectAnimation::StopValue, &TkxRectAnimation::SetStopValue);
  b.Property("StartFromCurrent", &TkxRectAnimation::StartFromCurrent, &TkxRectAnimation::SetStartFromCurrent)
      .Default(false);
}

// StartFromCurrent is not published here, since this class has no Start of its own to read it; the
// fade begins at StartValue.
KX_IMPLEMENT_CLASS(TkxBitmapAnimation) {
  b.Property("StartValue", &TkxBitmapAnimation::StartValue, &TkxBitmapAnimation::SetStartValue);
  b.Property("StopValue", &TkxBitmapAnimation::StopValue, &TkxBitmapAnimation::SetStopValue);
}

// ---- the property path

TkxPropertyAnimation::TkxPropertyAnimation() { SetDuration(0.2f); }

// SetPropertyName only stores the text, so a new path reaches target_ at the next call here. Each
// Start and step therefore asks again instead of keeping the result.
TkxPropertyTarget& TkxPropertyAnimation::Target() {
  target_.Resolve(Parent(), propertyName_);
  return target_;
}

// The target was found from the old parent, so it must be dropped before the next step writes
// through it.
void TkxPropertyAnimation::ParentChanged() {
  inherited::ParentChanged();
  target_.Forget();
}

// ---- float

void TkxFloatAnimation::Start() {
  TkxPropertyTarget& t = Target();
  // Overwrites the published StartValue, which keeps the captured number after the run. It happens
  // before the base Start so that a step made from there would already blend from it.
  if (startFromCurrent_)
    if (const TPropInfo* p = t.Prop(); IsFloatProp(p)) startValue_ = float(p->GetFloat(t.Instance()));
  inherited::Start();
}

void TkxFloatAnimation::Stop() { inherited::Stop(); }

// From 10 to 20 at an eased progress of 0.25 the property receives 12.5.
void TkxFloatAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  if (const TPropInfo* p = t.Prop(); IsFloatProp(p))
    p->SetFloat(t.Instance(), LinearBlend(startValue_, stopValue_, EasedProgress()));
}

// ---- colour

void TkxColorAnimation::Start() {
  TkxPropertyTarget& t = Target();
  if (startFromCurrent_) {
    const TPropInfo* p = t.Prop();
    // A colour may be published as text or as an integer. Text is parsed by SetStartValue; an
    // integer is cut to its low 32 bits, so -65536 becomes 0xFFFF0000, undoing the sign extension
    // in AnimateStep.
    if (IsStringProp(p))
      SetStartValue(p->GetStr(t.Instance()));
    else if (IsIntegerProp(p))
      startValue_ = TkxColor(p->GetOrd(t.Instance()));
  }
  inherited::Start();
}

void TkxColorAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  const TPropInfo* p = t.Prop();
  const TkxColor c = BlendColor(startValue_, stopValue_, EasedProgress());
  // The integer form goes through int32 so that the top alpha bit becomes the sign: 0xFFFF0000 is
  // stored as -65536, not 4294901760.
  if (IsStringProp(p))
    p->SetStr(t.Instance(), ColorToText(c));
  else if (IsIntegerProp(p))
    p->SetOrd(t.Instance(), std::int64_t(std::int32_t(c)));
}

// ---- gradient

TkxGradientAnimation::TkxGradientAnimation()
    : startValue_(std::make_unique<TkxGradient>()), stopValue_(std::make_unique<TkxGradient>()) {}

TkxGradientAnimation::~TkxGradientAnimation() = default;

void TkxGradientAnimation::Start() {
  TkxPropertyTarget& t = Target();
  // The colours are assigned into the animation's own gradient. Sharing the live one would make
  // each step blend from its own previous output.
  if (startFromCurrent_)
    if (const TPropInfo* p = t.Prop(); IsClassProp(p))
      if (auto* g = dynamic_cast<TkxGradient*>(p->GetObject(t.Instance()))) startValue_->Assign(g);
  inherited::Start();
}

void TkxGradientAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  const TPropInfo* p = t.Prop();
  if (!IsClassProp(p)) return;
  // Fetched again on every step, so a gradient object replaced during the run is picked up.
  auto* g = dynamic_cast<TkxGradient*>(p->GetObject(t.Instance()));
  if (!g) return;
  const float e = EasedProgress();
  TkxGradientPoints* target = g->Points();
  const TkxGradientPoints* from = startValue_->Points();
  const TkxGradientPoints* to = stopValue_->Points();
  // Points are paired by index up to the shortest list: with 4 in the target, 2 in the start and 3
  // in the stop value, only the first two are recoloured.
  for (int i = 0; i < target->Count() && i < from->Count() && i < to->Count(); ++i)
    target->GetItem(i)->Color = BlendColor(from->GetItem(i)->Color, to->GetItem(i)->Color, e);
  // The colours were written straight into the points, so the gradient is told once, after all of
  // them.
  g->Changed();
}

// ---- rect

TkxRectAnimation::TkxRectAnimation()
    : startValue_(std::make_unique<TkxBounds>(TkxRect{})),
      stopValue_(std::make_unique<TkxBounds>(TkxRect{})),
      current_(std::make_unique<TkxBounds>(TkxRect{})) {}

TkxRectAnimation::~TkxRectAnimation() = default;

void TkxRectAnimation::Start() {
  TkxPropertyTarget& t = Target();
  if (startFromCurrent_)
    if (const TPropInfo* p = t.Prop(); IsClassProp(p))
      if (auto* o = dynamic_cast<TPersistent*>(p->GetObject(t.Instance()))) startValue_->Assign(o);
  inherited::Start();
}

// Each edge is blended on its own, so the size changes along with the position: Left 0 to 10 and
// Right 100 to 200 give 5 and 150 halfway. The edges are gathered in current_ so that the target
// gets one Assign with a complete rect.
void TkxRectAnimation::AnimateStep() {
  const float e = EasedProgress();
  current_->SetLeft(LinearBlend(startValue_->Left(), stopValue_->Left(), e));
  current_->SetTop(LinearBlend(startValue_->Top(), stopValue_->Top(), e));
  current_->SetRight(LinearBlend(startValue_->Right(), stopValue_->Right(), e));
  current_->SetBottom(LinearBlend(startValue_->Bottom(), stopValue_->Bottom(), e));
  const TkxPropertyTarget& t = Target();
  if (const TPropInfo* p = t.Prop(); IsClassProp(p))
    if (auto* o = dynamic_cast<TPersistent*>(p->GetObject(t.Instance()))) o->Assign(current_.get());
}

// ---- bitmap

TkxBitmapAnimation::TkxBitmapAnimation()
    : startValue_(std::make_unique<TkxBitmap>(1, 1)),
      stopValue_(std::make_unique<TkxBitmap>(1, 1)),
      current_(std::make_unique<TkxBitmap>(1, 1)) {}

TkxBitmapAnimation::~TkxBitmapAnimation() = default;

void TkxBitmapAnimation::AnimateStep() {
  const TkxPropertyTarget& t = Target();
  const TPropInfo* p = t.Prop();
  if (!IsClassProp(p)) return;
  auto* o = dynamic_cast<TPersistent*>(p->GetObject(t.Instance()));
  if (!o) return;
  // Restarts from the plain start picture each step; drawing onto the previous result would pile
  // up the stop picture's opacity.
  current_->Assign(*startValue_);
  // The whole stop bitmap is stretched over the whole of current_, so the two may differ in size:
  // a 200 by 200 stop picture fills a 100 by 50 frame. Without a canvas the start picture is
  // passed on unblended.
  if (TkxCanvas* c = current_->Canvas())
    c->DrawBitmap(*stopValue_, RectOf(0, 0, float(stopValue_->Width()), float(stopValue_->Height())),
                  RectOf(0, 0, float(current_->Width()), float(current_->Height())), EasedProgress(), false);
  o->Assign(current_.get());
}

// ---- registration

void RegisterAnimationClasses() {
  // TkxPropertyAnimation is left out as the shared base; the key and path animations are
  // registered in this same call.
  RegisterObjectCategory("Animations",
                         {&TkxColorAnimation::StaticClassInfo(), &TkxGradientAnimation::StaticClassInfo(),
                          &TkxFloatAnimation::StaticClassInfo(), &TkxRectAnimation::StaticClassInfo(),
                          &TkxBitmapAnimation::StaticClassInfo(), &TkxColorKeyAnimation::StaticClassInfo(),
                          &TkxFloatKeyAnimation::StaticClassInfo(), &TkxPathAnimation::StaticClassInfo()});
}

}  // namespace kx
