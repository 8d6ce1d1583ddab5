// Property, key-frame and path animations driven by a test clock: property paths, start
// values, the value written per step, key pairs, the path's end point and a hover trigger.
#include <gtest/gtest.h>

#include "kx_ani.h"
#include "kx_ani_clock.h"
#include "kx_application.h"
#include "kx_keyani.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// Runs each animation against a small scene and compares the property it wrote with values worked
// out by hand. Most tests start an animation themselves and pass elapsed seconds to Advance, so
// neither the clock nor the shared thread matters to them. The hover test instead moves the
// fixture's time forward and ticks the shared thread, which then advances whatever is running.
// Targets sit under a fresh 200 by 200 root, and an animation acts on the object it is parented
// to.
class AnimationTest : public ShapesTest {
protected:
  void SetUp() override {
    ShapesTest::SetUp();
    now = 0;
    // The lambda captures this fixture, so TearDown has to replace the source before the fixture
    // is destroyed.
    SetAniTimeSource([this] { return now; });
    root = MakeRoot<TkxVisualObject>(200, 200);
  }
  void TearDown() override {
    // Teardown goes from the users to what they use: pending objects, the scene, the animation
    // thread, and last the clock source.
    Application().FreePending();
    ShapesTest::TearDown();
    FreeAniThread();
    SetAniTimeSource(nullptr);
  }
  // Starts A and moves its clock to the time at which its linear progress is T (duration 0.2).
  void RunTo(TkxAnimation* A, float T) {
    // Start rewinds, so one animation can be run again to another point without adding up the
    // earlier time. With a duration of 0.2, a T of 0.5 advances by 0.1 seconds.
    A->Start();
    A->Advance(double(T) * A->Duration());
  }
  // Parent is both the owner in the tree and the object from which Path is resolved.
  template <typename T> T* Animation(TkxObject* Parent, const std::string& Path) {
    auto* a = Make<T>(Parent);
    a->SetPropertyName(Path);
    return a;
  }
  double now = 0;
  TkxVisualObject* root = nullptr;
};

TEST_F(AnimationTest, PropertyPathsResolveThroughObjectProperties) {
  auto* rect = Make<TkxRectangle>(root);
  rect->SetBounds(10, 20, 50, 50);
  // A colour along "Fill.Color": the brush's Color is a string and receives colour text.
  auto* color = Animation<TkxColorAnimation>(rect, "Fill.Color");
  // The stop value stays at its default, white. Halfway between 00 and FF is 127.5, which is cut
  // to 7F in each colour channel, while alpha is FF at both ends.
  color->SetStartValue("#FF000000");
  RunTo(color, 0.5f);
  EXPECT_EQ(rect->Fill()->GetColor(), "#FF7F7F7F");
  struct {
    const char* path;
    std::function<float()> read;
  } const floats[] = {
      {"Parent.Position.Y", [&] { return root->Position()->Y(); }},
      {"Margins.Top", [&] { return rect->Margins()->Top(); }},
      {"Position.x", [&] { return rect->Position()->X(); }},
      {"Opacity", [&] { return rect->Opacity(); }},
      {"NoSuchObject.Opacity", [&] { return rect->Opacity(); }},  // the unknown segment is skipped
  };
  // Halfway from 0.25 to 0.75 is 0.5. Stop then jumps to the stop value instead of leaving the
  // property midway. "Position.x" also shows that letter case in a path does not matter.
  for (auto& k : floats) {
    auto* a = Animation<TkxFloatAnimation>(rect, k.path);
    a->SetStartValue(0.25f);
    a->SetStopValue(0.75f);
    RunTo(a, 0.5f);
    EXPECT_FLOAT_EQ(k.read(), 0.5f) << k.path;
    a->Stop();
    EXPECT_FLOAT_EQ(k.read(), 0.75f) << k.path;
    a->Free();
  }
}

TEST_F(AnimationTest, PathsThatDoNotResolveWriteNothing) {
  auto* rect = Make<TkxRectangle>(root);
  // Unlike an unknown object segment, an unknown last name ends the attempt. "Fill.Style" and
  // "Position" do exist, but an enumeration and an object take no float.
  for (const char* path : {"", "Nothing", "Fill.NoColor", "Fill.Style", "Position"}) {
    auto* a = Animation<TkxFloatAnimation>(rect, path);
    a->SetStopValue(0.5f);
    RunTo(a, 1);
    a->Free();
  }
  EXPECT_FLOAT_EQ(rect->Opacity(), 1);
  EXPECT_EQ(rect->Fill()->Style(), TkxBrushStyle::kxBrushSolid);
}

TEST_F(AnimationTest, StartFromCurrentTakesTheValueAtStart) {
  auto* rect = Make<TkxRectangle>(root);
  auto* a = Animation<TkxFloatAnimation>(rect, "Opacity");
  a->SetStartFromCurrent(true);
  a->SetStopValue(0);
  // Set after the flag but before Start, which shows that the value is read at Start. From 0.8 to
  // 0, the halfway value is 0.4.
  rect->SetOpacity(0.8f);
  RunTo(a, 0.5f);
  EXPECT_FLOAT_EQ(a->StartValue(), 0.8f);
  EXPECT_FLOAT_EQ(rect->Opacity(), 0.4f);
  // A new colour animation runs from white to white until its values are set.
  auto* c = Animation<TkxColorAnimation>(rect, "Fill.Color");
  RunTo(c, 0.5f);
  EXPECT_EQ(rect->Fill()->GetColor(), "#FFFFFFFF");
}

TEST_F(AnimationTest, GradientBlendsOnlyTheStopsAllThreeHave) {
  auto* rect = Make<TkxRectangle>(root);
  rect->Fill()->SetStyle(TkxBrushStyle::kxBrushGradient);
  TkxGradientPoints* target = rect->Fill()->Gradient()->Points();
  target->Clear();
  for (float o : {0.0f, 0.5f, 1.0f}) target->Add(0xFF000000, o);
  auto* a = Animation<TkxGradientAnimation>(rect, "Fill.Gradient");
  a->StartValue()->Points()->Clear();
  a->StartValue()->Points()->Add(0xFF000000, 0);
  // This side has two stops while the other two lists have three, so indexes 0 and 1 blend and the
  // third target stop stays black. The second start offset is 1 and the stop offset 0.5: a blended
  // offset would give 0.75, but the target keeps its own 0.5.
  a->StartValue()->Points()->Add(0xFF000000, 1);
  a->StopValue()->Points()->Clear();
  for (float o : {0.0f, 0.5f, 1.0f}) a->StopValue()->Points()->Add(0xFFFFFFFF, o);
  int changes = 0;
  rect->Fill()->OnChanged = [&](TObject*) { ++changes; };
  RunTo(a, 0.5f);
  EXPECT_EQ(target->GetItem(0)->Color, 0xFF7F7F7Fu);
  EXPECT_EQ(target->GetItem(1)->Color, 0xFF7F7F7Fu);
  EXPECT_EQ(target->GetItem(2)->Color, 0xFF000000u);
  EXPECT_FLOAT_EQ(target->GetItem(1)->Offset, 0.5f);
  EXPECT_GE(changes, 1);
}

TEST_F(AnimationTest, RectAnimationBlendsEachSide) {
  auto* rect = Make<TkxRectangle>(root);
  auto* a = Animation<TkxRectAnimation>(rect, "Margins");
  // The start rectangle is left at zeros, so halfway gives half of each side.
  a->StopValue()->SetRect(RectOf(10, 20, 30, 40));
  RunTo(a, 0.5f);
  EXPECT_EQ(rect->Margins()->GetRect(), RectOf(5, 10, 15, 20));
}

TEST_F(AnimationTest, BitmapAnimationFadesTheStopPictureIn) {
  auto* img = Make<TkxImage>(root);
  auto* a = Animation<TkxBitmapAnimation>(img, "Bitmap");
  a->StartValue()->SetSize(4, 4);
  a->StartValue()->Clear(0xFF0000FF);
  a->StopValue()->SetSize(4, 4);
  a->StopValue()->Clear(0xFFFF0000);
  // Start already writes the start picture, before any time has passed.
  a->Start();
  EXPECT_EQ(img->Bitmap()->Pixel(1, 1), 0xFF0000FFu);
  a->Advance(0.1);
  const TkxColor half = img->Bitmap()->Pixel(1, 1);
  EXPECT_NEAR(int((half >> 16) & 255), 128, 2);
  EXPECT_NEAR(int(half & 255), 127, 2);
  // The total is now 0.3 seconds, past the 0.2 duration, and progress stops at the end picture.
  a->Advance(0.2);
  EXPECT_EQ(img->Bitmap()->Pixel(1, 1), 0xFFFF0000u);
}

TEST_F(AnimationTest, CachedTargetIsDroppedWhenTheParentChangesOrTheTargetGoes) {
  auto* a1 = Make<TkxRectangle>(root);
  auto* a2 = Make<TkxRectangle>(root);
  auto* anim = Animation<TkxFloatAnimation>(a1, "Opacity");
  anim->SetStopValue(0.5f);
  RunTo(anim, 1);
  EXPECT_FLOAT_EQ(a1->Opacity(), 0.5f);
  // The first run has already resolved the path to a1. A target kept across the move would leave
  // a2 at its full opacity.
  anim->SetParent(a2);
  RunTo(anim, 1);
  EXPECT_FLOAT_EQ(a2->Opacity(), 0.5f);
  // Through "Parent": the object the path met is freed, so the path is resolved again.
  auto* holder = Make<TkxVisualObject>(root);
  auto* child = Make<TkxRectangle>(holder);
  auto* up = Animation<TkxFloatAnimation>(child, "Parent.Opacity");
  up->SetStopValue(0.25f);
  RunTo(up, 1);
  EXPECT_FLOAT_EQ(holder->Opacity(), 0.25f);
  // The child must leave the holder first, or it would be freed along with it. The animation's own
  // parent stays the same here, so it is the loss of the target that forces the new lookup.
  child->SetParent(a1);
  holder->Free();
  RunTo(up, 1);
  EXPECT_FLOAT_EQ(a1->Opacity(), 0.25f);
}

TEST_F(AnimationTest, KeyFramesBlendBetweenTheEnclosingPair) {
  auto* rect = Make<TkxRectangle>(root);
  auto* a = Animation<TkxFloatKeyAnimation>(rect, "Position.X");
  a->AddKey(0, 0);
  a->AddKey(0.5f, 10);
  a->AddKey(1, 0);
  struct {
    float t, value;
  } const cases[] = {{0.25f, 5}, {0.5f, 10}, {0.75f, 5}, {1, 0}};
  // Progress is rescaled within the pair around it: 0.25 is halfway from key 0 to key 0.5, giving
  // 5, and 0.75 is halfway back down.
  for (auto& k : cases) {
    RunTo(a, k.t);
    EXPECT_FLOAT_EQ(rect->Position()->X(), k.value) << k.t;
  }
  // A zero span and a single key write nothing.
  auto* same = Animation<TkxFloatKeyAnimation>(rect, "Position.X");
  same->AddKey(0.5f, 3);
  same->AddKey(0.5f, 4);
  // 0.9 differs from both key values, so a write from either key would show.
  rect->Position()->SetX(0.9f);
  RunTo(same, 0.5f);
  EXPECT_FLOAT_EQ(rect->Position()->X(), 0.9f);
  same->Keys()->Delete(1);
  RunTo(same, 0.5f);
  EXPECT_FLOAT_EQ(rect->Position()->X(), 0.9f);
  // Keys are clamped into 0..1.
  TkxFloatKey* k = a->AddKey(1.5f, 0);
  EXPECT_FLOAT_EQ(k->Key(), 1);
  k->SetKey(-1);
  EXPECT_FLOAT_EQ(k->Key(), 0);
}

TEST_F(AnimationTest, ColorKeysWriteColourText) {
  auto* rect = Make<TkxRectangle>(root);
  auto* a = Animation<TkxColorKeyAnimation>(rect, "Fill.Color");
  a->AddKey(0, "#FF000000");
  a->AddKey(1, "#FFFFFFFF");
  RunTo(a, 0.5f);
  EXPECT_EQ(rect->Fill()->GetColor(), "#FF7F7F7F");
  // Starting from the current value replaces the first key's value.
  a->SetStartFromCurrent(true);
  rect->Fill()->SetColor("#FFFF0000");
  // No time passes, yet Start has already stored the current colour in the first key, so the key's
  // earlier value is lost.
  RunTo(a, 0);
  EXPECT_EQ(static_cast<TkxColorKey*>(a->Keys()->Key(0))->Value(), "#FFFF0000");
}

TEST_F(AnimationTest, PathAnimationEndsOnTheLastPointAndTurnsWithTheMove) {
  auto* rect = Make<TkxRectangle>(root);
  rect->Position()->SetPoint(PointOf(100, 100));
  auto* a = Make<TkxPathAnimation>(rect);
  a->Path()->SetData("M 0,0 L 100,0");
  a->SetRotate(true);
  a->Start();
  // Path points are added to the position held at Start: 100 plus half of 100 gives 150, and the
  // end gives 200. An angle of zero means moving down, so moving right is -90.
  a->Advance(0.1);
  EXPECT_NEAR(rect->Position()->X(), 150, 0.5);
  EXPECT_FLOAT_EQ(rect->Position()->Y(), 100);
  EXPECT_FLOAT_EQ(rect->RotateAngle(), -90);  // moving right
  a->Advance(0.1);
  EXPECT_FLOAT_EQ(rect->Position()->X(), 200);
  EXPECT_FLOAT_EQ(rect->Position()->Y(), 100);
  // Down and to the left: a path of its own.
  a->Path()->SetData("M 0,0 L 0,50 L -50,50");
  // The last run left the object at 200, and Start would take that as the new base. From 100,100
  // the path's last point, -50,50, ends at 50,150.
  rect->Position()->SetPoint(PointOf(100, 100));
  a->Start();
  a->Advance(0.05);
  EXPECT_NEAR(rect->RotateAngle(), 0, 30);  // going down first
  a->Advance(0.15);
  EXPECT_NEAR(rect->Position()->X(), 50, 0.01);
  EXPECT_NEAR(rect->Position()->Y(), 150, 0.01);
  EXPECT_GT(rect->RotateAngle(), 45);  // last moving left
}

TEST_F(AnimationTest, PathAnimationWithoutAVisualParentDoesNothing) {
  root->Position()->SetPoint(PointOf(10, 20));
  // A plain object, not a visual one, so the animation's direct parent has no position or angle to
  // drive.
  auto* holder = Make<TkxObject>(root);
  auto* beside = Make<TkxVisualObject>(holder);
  beside->Position()->SetPoint(PointOf(5, 5));
  auto* a = Make<TkxPathAnimation>(holder);
  a->Path()->SetData("M 0,0 L 100,0");
  a->SetRotate(true);
  a->Start();
  // The steps add up to 0.2, so the start, middle and end of the run are all checked.
  for (double step : {0.05, 0.1, 0.05}) {
    a->Advance(step);
    // Neither the visual object above the holder nor the one beside the animation moves or turns.
    EXPECT_EQ(root->Position()->GetPoint(), PointOf(10, 20));
    EXPECT_EQ(beside->Position()->GetPoint(), PointOf(5, 5));
    EXPECT_EQ(root->RotateAngle(), 0);
    EXPECT_EQ(beside->RotateAngle(), 0);
  }
}

TEST_F(AnimationTest, AHoverTriggerChangesThePixelsAfterItsDuration) {
  RegisterAnimationClasses();
  auto* rect = Make<TkxRectangle>(root);
  rect->SetBounds(20, 20, 60, 60);
  rect->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  rect->Fill()->SetColor("#FF0000FF");
  auto* a = Animation<TkxColorAnimation>(rect, "Fill.Color");
  a->SetTrigger("IsMouseOver=true");
  a->SetStartFromCurrent(true);
  a->SetStopValue("#FFFF0000");
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(50, 50), 0xFF0000FFu);
  // The point lies inside the rectangle, so the mouse-over state changes and the trigger starts
  // the animation without a call to Start.
  scene->MouseMove({}, 50, 50);
  ASSERT_TRUE(a->Running());
  // The thread measures time with the fixture's clock, so a tick sees exactly the 0.1 added here,
  // half the duration. Painting must follow before the pixel shows the new colour.
  now += 0.1;
  AniThread()->Tick();
  scene->PaintAll();
  const TkxColor mid = scene->PixelAt(50, 50);
  EXPECT_NE(mid, 0xFF0000FFu);
  EXPECT_NE(mid, 0xFFFF0000u);
  now += 0.1;
  AniThread()->Tick();
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(50, 50), 0xFFFF0000u);
  EXPECT_FALSE(a->Running());
  // The float animation by name that the object model starts is this unit's.
  rect->StartFloatAnimation("Opacity", 0.5f);
  now += 0.25;
  AniThread()->Tick();
  EXPECT_FLOAT_EQ(rect->Opacity(), 0.5f);
}

}  // namespace
}  // namespace kx::test
