// Animations: easing, starting and finishing, the clock's stepping, triggers of animations and
// effects, animating a property by name, and waiting for an animation in the main loop.
#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kx_ani_clock.h"
#include "kx_animation.h"
#include "kx_application.h"
#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_effect.h"
#include "kx_geometry.h"
#include "kx_scene_fixture.h"
#include "kx_streaming.h"
#include "kx_streams.h"

namespace kx::test {
namespace {

// Records the time and progress of every step.
class TRecordingAnimation : public TkxAnimation {
public:
  // Replaces the base step entirely, so nothing is moved: a test reads the two vectors afterwards.
  // Both grow together, entry k of each belonging to the same step, and back() is the latest step
  // shown.
  void AnimateStep() override {
    times.push_back(CurrentTime());
    progress.push_back(EasedProgress());
  }
  std::vector<float> times;
  std::vector<float> progress;
};

// Published Boolean state for trigger conditions.
class TStateObject : public TkxVisualObject {
  KX_CLASS(TStateObject, TkxVisualObject)
  bool IsPressed = false;
  bool IsChecked = false;
};
// These published names are what the trigger texts below are matched against. A name that is not
// published by the object, such as IsMissing, is how the tests build a condition that cannot be
// looked up.
KX_IMPLEMENT_CLASS(TStateObject) {
  b.Property("IsPressed", &TStateObject::IsPressed);
  b.Property("IsChecked", &TStateObject::IsChecked);
}

}  // namespace

// The float animation the scene core creates by class name (its full form lives with the
// other animations): it moves the parent's float property from StartValue to StopValue.
class TkxFloatAnimation : public TkxAnimation {
  KX_CLASS(TkxFloatAnimation, TkxAnimation)
  std::string PropertyName;
  float StartValue = 0;
  float StopValue = 0;
  bool StartFromCurrent = false;
  // The current value must be read before the base Start, because that may make the first step at
  // once and overwrite it. With Opacity at 0.5 and StopValue 1, StartValue becomes 0.5 and the
  // halfway step writes 0.75; read afterwards, it would find the 0 that the first step had just
  // written from the default StartValue. Without a parent StartValue stays as it was set.
  void Start() override {
    if (StartFromCurrent && Parent()) StartValue = float(GetPropValue(Parent(), PropertyName).AsFloat());
    TkxAnimation::Start();
  }
  // The property is looked up by name on each step, on whatever the parent is at that moment; with
  // no parent the step does nothing.
  void AnimateStep() override {
    if (Parent()) SetPropValue(Parent(), PropertyName, TValue(LinearBlend(StartValue, StopValue, EasedProgress())));
  }
};
// The streamed text in a test below sets these by name. A property the text leaves out keeps its
// initialiser, so that animation blends from StartValue 0.
KX_IMPLEMENT_CLASS(TkxFloatAnimation) {
  b.Property("PropertyName", &TkxFloatAnimation::PropertyName, &TkxFloatAnimation::PropertyName);
  b.Property("StartValue", &TkxFloatAnimation::StartValue, &TkxFloatAnimation::StartValue);
  b.Property("StopValue", &TkxFloatAnimation::StopValue, &TkxFloatAnimation::StopValue);
  b.Property("StartFromCurrent", &TkxFloatAnimation::StartFromCurrent, &TkxFloatAnimation::StartFromCurrent);
}

namespace {

class AnimationTest : public SceneTest {
protected:
  // The time source is replaced before a test can start an animation, so the clock made by the
  // first start already reads the test's own time. From then on time stands still except where
  // TickBy moves it.
  void SetUp() override {
    InitializeCanvasCairo();
    SceneTest::SetUp();
    RegisterClass(TkxFloatAnimation::StaticClassInfo());
    now = 0;
    SetAniTimeSource([this] { return now; });
    root = MakeRoot(100, 100);
  }
  // The order matters. Objects waiting to be freed go first, then the scene with its animations,
  // which take themselves off the clock as they are destroyed, and then the clock. The time source
  // goes last, but it must go: its lambda holds this fixture's address, which is about to become
  // invalid.
  void TearDown() override {
    Application().FreePending();
    SceneTest::TearDown();
    FreeAniThread();
    SetAniTimeSource(nullptr);
  }
  // Moves the test clock on and lets the clock tick once.
  void TickBy(double Seconds) {
    // Time moves before the tick, so the tick sees the whole step as its delta. The assertion ends
    // only this helper when there is no clock; the calling test carries on with a failure
    // recorded.
    now += Seconds;
    ASSERT_NE(AniThread(), nullptr);
    AniThread()->Tick();
  }
  // Each finish adds to the shared counter, so a test that loops over cases must set it back to 0
  // for each one. A test that assigns its own OnFinish replaces the counting for that animation.
  TRecordingAnimation* Recorder(float Duration, TkxObject* Parent = nullptr) {
    auto* a = Make<TRecordingAnimation>(Parent ? Parent : root);
    a->SetDuration(Duration);
    a->OnFinish = [this](TObject*) { ++finishes; };
    return a;
  }
  double now = 0;
  int finishes = 0;
  TkxVisualObject* root = nullptr;
};

using I = TkxInterpolationType;
using A = TkxAnimationType;

// Most expected values follow from one curve: Out(t) is 1 - In(1 - t), and InOut squeezes In into
// the first half. Quadratic InOut at 0.25 is 0.5 squared over 2 = 0.125; bounce In at 0.8 is 1 -
// 0.3025 = 0.6975. The exponential ends are listed because 2^(10(t-1)) gives about 0.001 at 0, not
// 0, which the tolerance would reject. In the last check time is divided by duration: 10 + 20 *
// (1/2)^2 = 15.
TEST(Easing, ValuesAtFixedPoints) {
  struct Case {
    I interpolation;
    A type;
    double t;
    double expected;
  } cases[] = {
      {I::kxInterpolationLinear, A::kxAnimationIn, 0.25, 0.25},
      {I::kxInterpolationLinear, A::kxAnimationInOut, 0.75, 0.75},
      {I::kxInterpolationQuadratic, A::kxAnimationIn, 0.5, 0.25},
      {I::kxInterpolationQuadratic, A::kxAnimationOut, 0.5, 0.75},
      {I::kxInterpolationQuadratic, A::kxAnimationInOut, 0.25, 0.125},
      {I::kxInterpolationQuadratic, A::kxAnimationInOut, 0.75, 0.875},
      {I::kxInterpolationCubic, A::kxAnimationIn, 0.5, 0.125},
      {I::kxInterpolationCubic, A::kxAnimationOut, 0.5, 0.875},
      {I::kxInterpolationCubic, A::kxAnimationInOut, 0.25, 0.0625},
      {I::kxInterpolationQuartic, A::kxAnimationIn, 0.5, 0.0625},
      {I::kxInterpolationQuartic, A::kxAnimationOut, 0.5, 0.9375},
      {I::kxInterpolationQuartic, A::kxAnimationInOut, 0.25, 0.03125},
      {I::kxInterpolationQuintic, A::kxAnimationIn, 0.5, 0.03125},
      {I::kxInterpolationQuintic, A::kxAnimationOut, 0.5, 0.96875},
      {I::kxInterpolationQuintic, A::kxAnimationInOut, 0.75, 0.984375},
      {I::kxInterpolationSinusoidal, A::kxAnimationIn, 0.5, 1 - std::sqrt(0.5)},
      {I::kxInterpolationSinusoidal, A::kxAnimationOut, 0.5, std::sqrt(0.5)},
      {I::kxInterpolationSinusoidal, A::kxAnimationInOut, 0.25, (1 - std::sqrt(0.5)) / 2},
      {I::kxInterpolationExponential, A::kxAnimationIn, 0, 0},
      {I::kxInterpolationExponential, A::kxAnimationIn, 0.5, 0.03125},
      {I::kxInterpolationExponential, A::kxAnimationOut, 1, 1},
      {I::kxInterpolationExponential, A::kxAnimationOut, 0.5, 0.96875},
      {I::kxInterpolationExponential, A::kxAnimationInOut, 0, 0},
      {I::kxInterpolationExponential, A::kxAnimationInOut, 1, 1},
      {I::kxInterpolationExponential, A::kxAnimationInOut, 0.25, 0.015625},
      {I::kxInterpolationCircular, A::kxAnimationIn, 0.5, 1 - std::sqrt(0.75)},
      {I::kxInterpolationCircular, A::kxAnimationOut, 0.5, std::sqrt(0.75)},
      {I::kxInterpolationCircular, A::kxAnimationInOut, 0.25, (1 - std::sqrt(0.75)) / 2},
      {I::kxInterpolationElastic, A::kxAnimationIn, 0, 0},
      {I::kxInterpolationElastic, A::kxAnimationIn, 1, 1},
      {I::kxInterpolationElastic, A::kxAnimationIn, 0.5, -0.015625},
      {I::kxInterpolationElastic, A::kxAnimationOut, 0.5, 1.015625},
      {I::kxInterpolationElastic, A::kxAnimationInOut, 1, 1},
      {I::kxInterpolationBack, A::kxAnimationIn, 0.5, -0.0876975},
      {I::kxInterpolationBack, A::kxAnimationOut, 0.5, 1.0876975},
      {I::kxInterpolationBack, A::kxAnimationInOut, 0.25, -0.0996818},
      {I::kxInterpolationBounce, A::kxAnimationOut, 0.2, 0.3025},
      {I::kxInterpolationBounce, A::kxAnimationOut, 0.73, 0.9963062},  // the third segment
      {I::kxInterpolationBounce, A::kxAnimationIn, 0.8, 0.6975},
      {I::kxInterpolationBounce, A::kxAnimationInOut, 0.25, 0.1171875},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(InterpolateValue(c.interpolation, c.type, c.t, 0, 1, 1), c.expected, 1e-6)
        << EnumInfoOf(c.interpolation).Name(int(c.interpolation)) << " "
        << EnumInfoOf(c.type).Name(int(c.type)) << " at " << c.t;
  // Begin, change and duration scale the result.
  EXPECT_DOUBLE_EQ(InterpolateValue(I::kxInterpolationQuadratic, A::kxAnimationIn, 1, 10, 20, 2), 15);
}

// A start that cannot run jumps to its end in a single step and reports one finish. The end is
// progress 1, or 0 when inverse. A parent hidden beforehand is different: there is no step and no
// finish at all.
TEST_F(AnimationTest, StartRunsOnTheClockOrFinishesAtOnce) {
  struct Case {
    const char* what;
    float duration;
    bool inScene;
    bool design;
    bool inverse;
    bool parentHidden;
    bool runs;
    std::vector<float> progress;  // of the steps Start made
    int finishes;
  } cases[] = {
      {"runs", 1, true, false, false, false, true, {0}, 0},
      {"runs inverse", 1, true, false, true, false, true, {1}, 0},
      {"too short", 0.0005f, true, false, false, false, false, {1}, 1},
      {"inverse at design time", 1, true, true, true, false, false, {0}, 1},
      {"outside a scene", 1, false, false, false, false, false, {1}, 1},
      {"hidden parent", 1, true, false, false, true, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    finishes = 0;
    scene->SetDesignTime(c.design);
    TkxVisualObject* parent = c.inScene ? Make(root) : Make();
    // Visibility is set before Start because this case is about refusing to begin; hiding the
    // parent during a run has its own test and another outcome.
    parent->SetVisible(!c.parentHidden);
    TRecordingAnimation* a = Recorder(c.duration, parent);
    a->SetInverse(c.inverse);
    a->Start();
    EXPECT_EQ(a->Running(), c.runs);
    EXPECT_EQ(a->progress, c.progress);
    EXPECT_EQ(finishes, c.finishes);
    // Enabled follows the run: it is switched on by Start and is off again when the run ended
    // inside Start.
    EXPECT_EQ(a->Enabled(), c.runs);
    // The clock is made on demand, so it may be null for an animation that did not run; the null
    // test has to come before Contains.
    EXPECT_EQ(AniThread() != nullptr && AniThread()->Contains(a), c.runs);
    EXPECT_EQ(a->Duration(), c.duration) << "the duration is kept";
    if (!c.runs) {
      EXPECT_EQ(a->CurrentTime(), 0);
    }
    parent->Free();
    scene->SetDesignTime(false);
  }
}

TEST_F(AnimationTest, EnabledStartsAndStopsOutsideLoadingAndDesignTime) {
  TRecordingAnimation* a = Recorder(1);
  a->SetEnabled(true);
  EXPECT_TRUE(a->Running());
  // Leaves the run at a quarter, so the 1 expected after disabling can only come from the jump to
  // the end.
  TickBy(0.25);
  a->SetEnabled(false);
  EXPECT_FALSE(a->Running());
  EXPECT_EQ(a->times.back(), 1) << "Stop shows the end of the run";
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(AniThread()->Contains(a));

  // At design time Enabled is just a stored value: it reads back true, yet no step is made, so
  // editing a form does not change what it animates.
  scene->SetDesignTime(true);
  TRecordingAnimation* design = Recorder(1);
  design->SetEnabled(true);
  EXPECT_TRUE(design->Enabled());
  EXPECT_FALSE(design->Running());
  EXPECT_TRUE(design->times.empty());
}

// A single run has five entries although eight ticks follow: it reaches its end on the fourth tick
// and leaves the clock, and the other four find nothing to step. A plain loop wraps at the end, so
// it shows 0 where 1 would fall. With auto-reverse the 1 is shown and the direction turns, which
// is why Inverse reads true right after the fourth tick and false again after the eighth.
TEST_F(AnimationTest, TheClockStepsLoopsAutoReverseAndInverse) {
  struct Case {
    const char* what;
    bool loop, autoReverse, inverse;
    std::vector<float> times;  // the start step, then eight ticks of a quarter second
    std::vector<bool> inverses;
    int finishes;
  } cases[] = {
      {"once", false, false, false, {0, 0.25f, 0.5f, 0.75f, 1}, {}, 1},
      {"inverse once", false, false, true, {1, 0.75f, 0.5f, 0.25f, 0}, {}, 1},
      {"loop", true, false, false, {0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0}, {}, 0},
      {"loop inverse", true, false, true, {1, 0.75f, 0.5f, 0.25f, 1, 0.75f, 0.5f, 0.25f, 1}, {}, 0},
      {"loop and reverse",
       true,
       true,
       false,
       {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0},
       {false, false, false, true, true, true, true, false},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    finishes = 0;
    TRecordingAnimation* a = Recorder(1);
    a->SetLoop(c.loop);
    a->SetAutoReverse(c.autoReverse);
    a->SetInverse(c.inverse);
    a->Start();
    std::vector<bool> inverses;
    for (int i = 0; i < 8; ++i) {
      TickBy(0.25);
      inverses.push_back(a->Inverse());
    }
    // Exact comparison of floats works here because quarters add up without rounding in binary; a
    // step such as 0.1 would need a tolerance.
    EXPECT_EQ(a->times, c.times);
    // An empty list means the direction is not compared for this case, not that no values are
    // expected.
    if (!c.inverses.empty()) {
      EXPECT_EQ(inverses, c.inverses);
    }
    EXPECT_EQ(finishes, c.finishes);
    EXPECT_EQ(AniThread()->Contains(a), c.loop);
    // The looping cases are still on the clock, so they are freed before the next case ticks it.
    a->Free();
  }
}

TEST_F(AnimationTest, TheClockMeasuresWallTimeInDoubles) {
  // After days of uptime a quarter-second step is still a quarter second.
  now = 3.0 * 24 * 3600;
  // Started only after the time has been set. The clock takes its first reading around the start,
  // and one taken at 0 would make the next delta three days long. At 259200 s a float can hold
  // only multiples of 1/64 s, hence the double for the time and its difference.
  TRecordingAnimation* a = Recorder(1);
  a->Start();
  TickBy(0.25);
  EXPECT_EQ(a->times.back(), 0.25f);
  EXPECT_DOUBLE_EQ(AniThread()->LastDelta(), 0.25);
}

TEST_F(AnimationTest, AHiddenParentStopsTheRun) {
  TkxVisualObject* parent = Make(root);
  TRecordingAnimation* a = Recorder(1, parent);
  a->Start();
  // Hidden during the run, the parent makes the animation end as Stop does: the end is shown and
  // the finish reported, unlike a start under a parent already hidden.
  parent->SetVisible(false);
  TickBy(0.25);
  EXPECT_FALSE(a->Running());
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(a->times.back(), 1);
}

TEST_F(AnimationTest, AFinishThatFreesOtherAnimationsAndTheClockIsSafe) {
  TRecordingAnimation* first = Recorder(0.25f);
  TRecordingAnimation* second = Recorder(1);
  TRecordingAnimation* third = Recorder(1);
  // The clock walks last to first: the third finishes first and frees the others and the clock.
  third->SetDuration(0.25f);
  first->Start();
  second->Start();
  third->Start();
  // This runs while Tick is still on the stack, so the walk must not touch the list, the clock or
  // the freed animations once the handler returns. The first animation is also due in this tick
  // but is gone before its turn.
  third->OnFinish = [&](TObject*) {
    first->Free();
    second->Free();
    FreeAniThread();
  };
  TickBy(0.5);
  EXPECT_EQ(AniThread(), nullptr);
  EXPECT_EQ(root->ChildCount(), 1);
  // A new start makes a new clock.
  third->Start();
  ASSERT_NE(AniThread(), nullptr);
  EXPECT_TRUE(AniThread()->Contains(third));
}

// Animations keep their slots in the clock's list: stopping most of them packs the list, and the
// rest still run, last started first; a clock made after another never takes the slots an
// animation had in the old one for its own.
TEST_F(AnimationTest, TheClockKeepsItsOrderWhileAnimationsComeAndGo) {
  std::vector<TRecordingAnimation*> all;
  for (int i = 0; i < 200; ++i) {
    all.push_back(Recorder(0.25f));
    all.back()->Start();
  }
  // Declared before the handlers that capture it by reference. Of the 200 animations every fourth
  // is kept, which leaves 50; the others are stopped one by one, so the list shrinks under the
  // animations that stay.
  std::vector<int> finished;
  for (int i = 0; i < 200; ++i) {
    if (i % 4 != 0)
      all[std::size_t(i)]->Stop();
    else
      all[std::size_t(i)]->OnFinish = [&finished, i](TObject*) { finished.push_back(i); };
  }
  EXPECT_EQ(AniThread()->Count(), 50);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(AniThread()->Contains(all[std::size_t(i)]), i % 4 == 0) << i;
  TickBy(0.5);
  ASSERT_EQ(finished.size(), 50u);
  // The last animation kept is number 196, and it finishes first: k = 0 gives 196, k = 1 gives
  // 192, and k = 49 gives 0.
  for (std::size_t k = 0; k < finished.size(); ++k) EXPECT_EQ(finished[k], 196 - 4 * int(k));
  EXPECT_EQ(AniThread()->Count(), 0);

  TRecordingAnimation* old = Recorder(1);
  old->Start();
  FreeAniThread();
  TRecordingAnimation* fresh = Recorder(1);
  fresh->Start();
  EXPECT_FALSE(AniThread()->Contains(old));
  // The old animation still remembers a slot from the freed clock, and the fresh one now sits in
  // that same position. Removal must therefore check that the slot really holds the animation
  // being removed, or this would take the fresh one off.
  old->Free();
  EXPECT_TRUE(AniThread()->Contains(fresh)) << "the old slot named the new clock's first entry";
  EXPECT_EQ(AniThread()->Count(), 1);
}

TEST_F(AnimationTest, DestroyingARunningAnimationTakesItOffTheClock) {
  TRecordingAnimation* a = Recorder(1);
  a->Start();
  EXPECT_EQ(AniThread()->Count(), 1);
  a->Free();
  EXPECT_EQ(AniThread()->Count(), 0);
  // A tick after the free shows that the clock kept no pointer to the destroyed animation.
  TickBy(0.25);
}

// The fired name must occur in the text, and each condition that can be looked up must hold. An
// unknown property is skipped, so it neither blocks the others nor starts anything alone. Names
// and the words true and false ignore case; another value, such as yes, does not match.
TEST_F(AnimationTest, TriggerTextsStartAnimations) {
  struct Case {
    const char* trigger;
    const char* fired;
    bool pressed, checked;
    bool starts;
  } cases[] = {
      {"IsPressed=true", "IsPressed", true, false, true},
      {"IsPressed=true", "ispressed", true, false, true},
      {"IsPressed=TRUE", "IsPressed", true, false, true},
      {"IsPressed=true", "IsChecked", true, false, false},
      {"IsPressed=true", "IsPressed", false, false, false},
      {"IsPressed=false", "IsPressed", false, false, true},
      {"IsPressed=yes", "IsPressed", true, false, false},
      {"IsPressed=true;IsChecked=false", "IsPressed", true, false, true},
      {"IsPressed=true;IsChecked=false", "IsPressed", true, true, false},
      {"IsMissing=true", "IsMissing", true, true, false},
      {"IsMissing=true;IsPressed=true", "IsPressed", true, false, true},
      {"Width=true", "Width", true, true, false},  // not a Boolean property
      {"", "IsPressed", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " fired " + c.fired);
    auto* o = Make<TStateObject>(root);
    o->IsPressed = c.pressed;
    o->IsChecked = c.checked;
    TRecordingAnimation* a = Recorder(1, o);
    a->SetTrigger(c.trigger);
    a->MatchTrigger(o, c.fired);
    EXPECT_EQ(a->Running(), c.starts);
    o->Free();
  }
}

// Unlike animations, effects do not need all conditions to hold: each one found overwrites the
// result, so with pressed true and checked false the second condition switches the effect off. A
// missing property leaves the earlier result standing. IsPressedSoon contains the fired name, so
// the text is evaluated, but no condition resolves and the effect ends off.
TEST_F(AnimationTest, EffectsTakeTheLastConditionOfTheirTrigger) {
  struct Case {
    const char* trigger;
    bool pressed, checked;
    bool enabled;
  } cases[] = {
      {"IsPressed=true;IsChecked=true", false, true, true},
      {"IsPressed=true;IsChecked=true", true, false, false},
      {"IsPressed=true", true, false, true},
      {"IsPressed=false", true, false, false},
      {"IsPressed=true;IsMissing=true", true, false, true},
      {"IsPressedSoon=true", true, true, false},  // mentions the name, names no property
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    auto* o = Make<TStateObject>(root);
    o->IsPressed = c.pressed;
    o->IsChecked = c.checked;
    auto* e = Make<TkxEffect>(o);
    // Starts from the opposite state, so the expected value can only come from the trigger. The
    // same flip is made before the second call, where it must survive.
    e->SetEnabled(!c.enabled);
    e->SetTrigger(c.trigger);
    e->MatchTrigger(o, "IsPressed");
    EXPECT_EQ(e->Enabled(), c.enabled);
    e->SetEnabled(!c.enabled);
    e->MatchTrigger(o, "IsFocused");
    EXPECT_EQ(e->Enabled(), !c.enabled) << "a name the text does not mention changes nothing";
    o->Free();
  }
}

TEST_F(AnimationTest, SwitchingAnEffectOffRepaintsTheAreaItCovered) {
  class TWideEffect : public TkxEffect {
  public:
    // Grows the object's area by 10 on each side: an object from 40 to 60 covers 30 to 70 with the
    // effect.
    TkxRect GetEffectBounds(const TkxRect& R) override {
      TkxRect r = R;
      InflateRect(r, 10, 10);
      return r;
    }
  };
  TkxVisualObject* o = Make(root);
  o->SetBounds(40, 40, 20, 20);
  auto* e = Make<TWideEffect>(o);
  scene->PaintAll();
  scene->ClearHistory();
  // The area has to be taken with the effect still counted; measured after the switch, it would
  // leave the outer 10 pixels unpainted.
  e->SetEnabled(false);
  ASSERT_FALSE(scene->QueuedHistory.empty());
  const TkxRect r = scene->QueuedHistory.back();
  EXPECT_LE(r.Left, 30);
  EXPECT_GE(r.Right, 70);
  scene->ClearHistory();
  o->RequestRepaint();
  ASSERT_FALSE(scene->QueuedHistory.empty());
  EXPECT_GE(scene->QueuedHistory.back().Left, 40) << "once off, the effect no longer counts";
}

TEST_F(AnimationTest, AnEnabledAnimationStartsWhenItsTreeIsLoaded) {
  RegisterClass(TkxVisualObject::StaticClassInfo());
  TStringStream text(
      "object TkxVisualObject\r\n"
      "  object TkxFloatAnimation\r\n"
      "    Enabled = True\r\n"
      "    PropertyName = 'Opacity'\r\n"
      "    StopValue = 0.5\r\n"
      "  end\r\n"
      "end\r\n");
  // Enabled stands before PropertyName and StopValue in the text, so the start has to wait for
  // loading to finish. Started as soon as Enabled was read, the animation would have no property
  // to move.
  TkxObject* tree = ReadObjectTree(nullptr, text);
  ASSERT_NE(tree, nullptr);
  // Outside a scene the loaded animation shows its end at once.
  EXPECT_EQ(tree->AsVisual()->Opacity(), 0.5f);
  auto* a = dynamic_cast<TkxAnimation*>(tree->ChildAt(0));
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Enabled());
  tree->Free();
}

TEST_F(AnimationTest, StartFloatAnimationOutsideASceneSetsTheValueAtOnce) {
  TkxVisualObject* o = Make();
  // The arguments are the property, the target value and the duration. Outside a scene there is no
  // run to wait for, so the animation is already gone when the call returns, with no call to
  // FreePending.
  o->StartFloatAnimation("Opacity", 0.25f, 0.5f);
  EXPECT_EQ(o->Opacity(), 0.25f);
  EXPECT_EQ(o->ChildCount(), 0) << "the animation is freed";
  o->Free();
}

TEST_F(AnimationTest, StartFloatAnimationRunsFromTheCurrentValueAndFreesItself) {
  TkxVisualObject* o = Make(root);
  o->SetOpacity(0.5f);
  o->StartFloatAnimation("Opacity", 1, 1);
  ASSERT_EQ(o->ChildCount(), 1);
  TickBy(0.5);
  // Halfway through one second, from 0.5 to 1: 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(o->Opacity(), 0.75f);
  TickBy(0.5);
  EXPECT_EQ(o->Opacity(), 1);
  // The finished animation is only queued to be freed, since its own step is still running when it
  // ends; the child count drops once the queue is emptied.
  Application().FreePending();
  EXPECT_EQ(o->ChildCount(), 0);
}

// Waiting runs the real clock in the main loop.
class AnimationWaitTest : public SceneTest {
protected:
  // No time source is set here, so durations are real seconds and the tests keep them short.
  void SetUp() override {
    SceneTest::SetUp();
    RegisterClass(TkxFloatAnimation::StaticClassInfo());
    root = MakeRoot(100, 100);
  }
  void TearDown() override {
    SceneTest::TearDown();
    FreeAniThread();
  }
  TkxVisualObject* root = nullptr;
};

TEST_F(AnimationWaitTest, RunFloatAnimationReturnsAtTheEndAndTheClockRunsMeanwhile) {
  TkxVisualObject* o = Make(root);
  TkxVisualObject* other = Make(root);
  other->SetOpacity(0);
  // Ten seconds against a wait of a tenth: the other animation should be near 0.01 when the wait
  // returns, far from both limits checked below.
  other->StartFloatAnimation("Opacity", 1, 10);
  o->RunFloatAnimation("RotateAngle", 90, 0.1f);
  EXPECT_EQ(o->RotateAngle(), 90);
  EXPECT_EQ(o->ChildCount(), 0);
  EXPECT_GT(other->Opacity(), 0) << "other animations advanced during the wait";
  EXPECT_LT(other->Opacity(), 1);
}

// A main-loop timeout that is removed when the test ends, whether or not it ran.
class TTimeoutGuard {
public:
  TTimeoutGuard(guint Ms, std::function<void()> Run) : run_(std::move(Run)) {
    source_ = g_timeout_add(Ms, [](gpointer Self) -> gboolean {
      auto* g = static_cast<TTimeoutGuard*>(Self);
      // Cleared before the call because GLib drops the source itself on G_SOURCE_REMOVE; the
      // destructor must not remove an id that no longer exists.
      g->source_ = 0;
      g->run_();
      return G_SOURCE_REMOVE;
    }, this);
  }
  ~TTimeoutGuard() {
    if (source_) g_source_remove(source_);
  }
  // GLib holds this object's address, and a copy would try to remove the same source a second
  // time.
  TTimeoutGuard(const TTimeoutGuard&) = delete;
  TTimeoutGuard& operator=(const TTimeoutGuard&) = delete;

private:
  std::function<void()> run_;
  guint source_ = 0;
};

// Both waits (a float animation run to its end, and a trigger fired and waited on) end on the
// same conditions: the animation ends, it or its object is freed, the clock that advances it
// goes, or it loops and is not waited on at all.
TEST_F(AnimationWaitTest, BothWaitsEndOnTheSameConditions) {
  enum class TWait { Run, Trigger };
  enum class TEnd { ByItself, ObjectFreed, AnimationFreed, ClockFreed, Loops };
  const struct {
    const char* name;
    TWait wait;
    TEnd end;
  } cases[] = {
      {"run to its end", TWait::Run, TEnd::ByItself},
      {"run whose object is freed", TWait::Run, TEnd::ObjectFreed},
      {"run whose clock is freed", TWait::Run, TEnd::ClockFreed},
      {"trigger to its end", TWait::Trigger, TEnd::ByItself},
      {"trigger whose animation is freed", TWait::Trigger, TEnd::AnimationFreed},
      {"trigger whose clock is freed", TWait::Trigger, TEnd::ClockFreed},
      {"trigger of a looping animation", TWait::Trigger, TEnd::Loops},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Weak references, because the object or the animation may be freed during the wait; they then
    // read as null instead of dangling.
    TWeakRef<TkxVisualObject> o(Make(root));
    // With 100 seconds, a wait that returns promptly must have been ended by the interruption or
    // skipped because of the loop. The 0.1 second runs outlast the timer at 50 ms, which does
    // nothing for them.
    const float duration = c.end == TEnd::ByItself ? 0.1f : 100;
    TWeakRef<TkxObject> animation;
    if (c.wait == TWait::Trigger) {
      auto* a = Make<TRecordingAnimation>(o.Get());
      a->SetDuration(duration);
      a->SetLoop(c.end == TEnd::Loops);
      a->SetTrigger("IsVisible=true");
      animation = a;
    }
    // Declared after the references it captures, so it is destroyed first and a timer that has not
    // fired cannot reach them. For the looping case the wait returns at once, and the guard
    // removes the timer.
    const TTimeoutGuard interrupt(50, [&] {
      if (c.end == TEnd::ObjectFreed && o) o->Free();
      if (c.end == TEnd::AnimationFreed && animation) animation->Free();
      if (c.end == TEnd::ClockFreed) FreeAniThread();
    });
    if (c.wait == TWait::Run)
      o->RunFloatAnimation("RotateAngle", 90, duration);
    else
      o->FireTriggerAndWait(o.Get(), "IsVisible");
    switch (c.end) {
      case TEnd::ByItself:
        if (c.wait == TWait::Run) {
          EXPECT_EQ(o->RotateAngle(), 90);
        }
        // The animation was made by the test, so the wait leaves it alive and stopped, whereas
        // RunFloatAnimation frees the one it creates.
        if (c.wait == TWait::Trigger) {
          EXPECT_FALSE(static_cast<TkxAnimation*>(animation.Get())->Running());
        }
        break;
      case TEnd::ObjectFreed: EXPECT_FALSE(o); break;
      case TEnd::AnimationFreed: EXPECT_FALSE(animation); break;
      case TEnd::ClockFreed: EXPECT_EQ(AniThread(), nullptr); break;
      case TEnd::Loops: EXPECT_TRUE(static_cast<TkxAnimation*>(animation.Get())->Running()); break;
    }
    // Skipped only where the wait itself lost the object; otherwise freeing it also takes a still
    // looping animation off the clock before the next case.
    if (o) o->Free();
  }
}

}  // namespace
}  // namespace kx::test
