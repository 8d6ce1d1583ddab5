// Bitmap effects on a painted object: each effect changes the pixels it should; clamps, room
// and the reflection's rows; trigger matching of effects.
#include <gtest/gtest.h>

#include <functional>

#include "kx_effects.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// Tests bitmap effects on a painted object and on bare bitmaps. The painted cases hang an effect
// on an opaque red box that spans 80 to 120 on both axes, let the scene paint, and sample pixels
// inside and around it. Others ask an effect for the room it needs and its clamped properties, or
// hand a bitmap straight to ApplyToBitmap, where exact values can be expected. The last two cover
// control: a trigger text that switches an effect on or off, and a changed property that makes the
// box's cached effect picture stale and queues a repaint.
constexpr TkxColor kRed = 0xFFFF0000;

class EffectsTest : public ShapesTest {
protected:
  void SetUp() override {
    ShapesTest::SetUp();
    root = MakeRoot<TkxVisualObject>(200, 200);
    box = Make<TkxRectangle>(root);
    box->SetBounds(80, 80, 40, 40);
    // Without a stroke the box has plain red right up to its edges, so a sample there shows the
    // effect alone.
    box->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
    box->Fill()->SetSolidColor(kRed);
  }
  TkxVisualObject* root = nullptr;
  TkxRectangle* box = nullptr;
};

TEST_F(EffectsTest, EachEffectChangesThePixelsItShould) {
  // An entry's make function attaches one effect to the box, and its check reads the scene after a
  // paint.
  struct {
    const char* what;
    std::function<TkxEffect*(TkxObject*)> make;
    std::function<void(TkxTestScene&)> check;
  } const cases[] = {
      {"shadow falls straight down",
       [](TkxObject* p) {
         auto* e = Create<TkxShadowEffect>(p->Owner());
         e->SetParent(p);
         // Direction 90 points down, so a distance of 10 moves the shadow to rows 90 to 130. Row
         // 124 is then inside it, and row 74 stays clear even of its soft edge.
         e->SetDirection(90);
         e->SetDistance(10);
         e->SetOpacity(1);
         return e;
       },
       [](TkxTestScene& s) {
         EXPECT_GT(s.PixelAt(100, 124) >> 24, 100u);  // below the box
         EXPECT_EQ(s.PixelAt(100, 124) & 0x00FFFFFF, 0u);   // black
         EXPECT_EQ(s.PixelAt(100, 74) >> 24, 0u);     // nothing above it
         EXPECT_EQ(s.PixelAt(100, 100), kRed);       // the box itself
       }},
      {"glow around",
       [](TkxObject* p) {
         auto* e = Create<TkxGlowEffect>(p->Owner());
         e->SetParent(p);
         return e;
       },
       [](TkxTestScene& s) {
         // The four samples lie 3 to 4 pixels outside the left, right, top and bottom edges.
         for (auto [x, y] : {std::pair{76, 100}, {123, 100}, {100, 76}, {100, 123}}) {
           EXPECT_GT(s.PixelAt(x, y) >> 24, 20u) << x << "," << y;
           EXPECT_GT((s.PixelAt(x, y) >> 8) & 255, 0u) << "gold has green";
         }
         EXPECT_EQ(s.PixelAt(100, 100), kRed);
       }},
      {"inner glow inside",
       [](TkxObject* p) {
         auto* e = Create<TkxInnerGlowEffect>(p->Owner());
         e->SetParent(p);
         return e;
       },
       [](TkxTestScene& s) {
         EXPECT_GT((s.PixelAt(81, 100) >> 8) & 255, 20u);  // gold over the red at the edge
         EXPECT_EQ(s.PixelAt(75, 100) >> 24, 0u);          // nothing outside
       }},
      {"blur softens the edge",
       [](TkxObject* p) {
         auto* e = Create<TkxBlurEffect>(p->Owner());
         e->SetParent(p);
         return e;
       },
       [](TkxTestScene& s) {
         // Column 80 is the box's first and 78 lies two pixels outside. The blur has to thin the
         // former and spill into the latter.
         const unsigned edge = s.PixelAt(80, 100) >> 24, outside = s.PixelAt(78, 100) >> 24;
         EXPECT_GT(edge, 60u);
         EXPECT_LT(edge, 200u);
         EXPECT_GT(outside, 0u);
         EXPECT_EQ(s.PixelAt(100, 100), kRed);
       }},
      {"bevel lights one edge and shades the other",
       [](TkxObject* p) {
         auto* e = Create<TkxBevelEffect>(p->Owner());
         e->SetParent(p);
         return e;
       },
       [](TkxTestScene& s) {
         // Lighter means green and blue come in, darker that red goes; the flat middle keeps
         // the box's colour.
         auto lightness = [](TkxColor C) { return int((C >> 16) & 255) + int((C >> 8) & 255) + int(C & 255); };
         const int box = lightness(kRed);
         const int top = lightness(s.PixelAt(100, 81)) - box, bottom = lightness(s.PixelAt(100, 118)) - box;
         // The product is negative just when the two differences have opposite signs, so the check
         // does not depend on which edge is lit.
         EXPECT_LT(top * bottom, 0) << "one edge lit, the other shaded: " << top << ", " << bottom;
         EXPECT_EQ(s.PixelAt(100, 100), kRed);
       }},
      {"reflection beneath",
       [](TkxObject* p) {
         auto* e = Create<TkxReflectionEffect>(p->Owner());
         e->SetParent(p);
         return e;
       },
       [](TkxTestScene& s) {
         // The box ends at row 120 and its reflection takes up half its height, about 20 rows. Row
         // 121 is therefore near the starting alpha of 127, and row 155 is well past the end.
         const unsigned near = s.PixelAt(100, 121) >> 24, far = s.PixelAt(100, 155) >> 24;
         EXPECT_GT(near, 90u);   // about half the box's alpha just below it
         EXPECT_LT(near, 140u);
         EXPECT_EQ(far, 0u);     // faded out past half its height
         EXPECT_EQ(s.PixelAt(100, 100), kRed);
       }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    TkxEffect* e = k.make(box);
    scene->PaintAll();
    k.check(*scene);
    // Freeing the effect leaves the shared box bare for the next case.
    e->Free();
  }
}

TEST_F(EffectsTest, RoomAroundTheObjectAndClampedProperties) {
  auto* shadow = Make<TkxShadowEffect>(box);
  EXPECT_EQ(shadow->GetEffectOffset(), PointOf(6, 6));  // pad(0.3) = 6
  shadow->SetDirection(90);
  shadow->SetDistance(10);
  // The bounds are moved down by 10 and widened by the pad of 6, so the left is -6 and the top 10
  // - 6 = 4. The tolerance covers the rounding of the angle's cosine.
  const TkxRect r = shadow->GetEffectBounds(RectOf(0, 0, 40, 40));
  EXPECT_NEAR(r.Left, -6, 1e-4);
  EXPECT_NEAR(r.Top, 4, 1e-4);
  shadow->SetSoftness(5);
  EXPECT_FLOAT_EQ(shadow->Softness(), 3);
  auto* glow = Make<TkxGlowEffect>(box);
  glow->SetSoftness(10);
  EXPECT_FLOAT_EQ(glow->Softness(), 9);
  // The pad is 20 times the softness: 0.3 gave 6 above, and the clamped 9 gives 180.
  EXPECT_EQ(glow->GetEffectOffset(), PointOf(180, 180));
  auto* refl = Make<TkxReflectionEffect>(box);
  refl->SetLength(0.05f);
  EXPECT_FLOAT_EQ(refl->Length(), 0.1f);
  refl->SetOpacity(3);
  EXPECT_FLOAT_EQ(refl->Opacity(), 1);
  refl->SetOpacity(-1);
  EXPECT_FLOAT_EQ(refl->Opacity(), 0);
  refl->SetOffset(7);
  // The mirrored box starts at 40 + 7 = 47 and ends at 87. A margin of 2 all round turns that into
  // 45 and 89.
  EXPECT_EQ(refl->GetEffectBounds(RectOf(0, 0, 40, 40)), RectOf(-2, 45, 42, 89));
  EXPECT_EQ(Make<TkxBevelEffect>(box)->GetEffectBounds(RectOf(0, 0, 40, 40)), RectOf(-5, -5, 45, 45));
  shadow->SetShadowColor("#80112233");
  EXPECT_EQ(shadow->ShadowColor(), "#80112233");
}

TEST_F(EffectsTest, ReflectionKeepsLengthRowsFadingFromTheBottomEdge) {
  // One row more than 100 makes the h of 100 used below. The uniform white means that the alpha
  // found in a row comes from the fade alone.
  TkxBitmap bmp(3, 101);
  bmp.Clear(0xFFFFFFFF);
  TkxReflectionEffect* refl = Make<TkxReflectionEffect>();
  refl->ApplyToBitmap(nullptr, &bmp, 1);
  // h = 100, len = 50: row r gets alpha Trunc((50 - r) / 50 * 0.5 * 255).
  struct {
    int row;
    unsigned alpha;
  } const rows[] = {{0, 127}, {25, 63}, {49, 2}, {50, 0}, {100, 0}};
  // Worked through, row 25 is 25 / 50 * 127.5 = 63.75, cut to 63, and row 49 is 1 / 50 * 127.5 =
  // 2.55, cut to 2.
  for (auto& k : rows) EXPECT_EQ(bmp.Pixel(1, k.row) >> 24, k.alpha) << k.row;
  // Colour fades along with alpha, keeping the pixel premultiplied.
  EXPECT_EQ(bmp.Pixel(1, 0), PremultiplyColor(0x7FFFFFFF));
}

TEST_F(EffectsTest, BevelOfSizeZeroChangesNothingButStillReplacesTheObject) {
  auto* bevel = Make<TkxBevelEffect>(box);
  bevel->SetSize(0);
  // Since the effect's bitmap stands in for the object, size 0 must hand the pixels back intact or
  // the object would be lost.
  EXPECT_TRUE(bevel->ReplacesObject());
  TkxBitmap bmp(4, 4);
  bmp.Clear(0xFF336699);
  bevel->ApplyToBitmap(nullptr, &bmp, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bmp.Bits()[i], 0xFF336699u);
}

TEST_F(EffectsTest, TriggerEnablesByTheLastConditionOnABooleanProperty) {
  auto* glow = Make<TkxGlowEffect>(box);
  glow->SetTrigger("IsMouseOver=true;IsFocused=false");
  // The mouse is not over the box, so the first condition fails; the effect is enabled all the
  // same because the later one decides.
  box->FireTriggerOnEffects(box, "IsFocused");
  EXPECT_TRUE(glow->Enabled());  // not focused: the last condition holds
  box->FireTriggerOnEffects(box, "IsPressed");
  EXPECT_TRUE(glow->Enabled());  // a name the text does not mention changes nothing
  glow->SetTrigger("NoSuchProperty=true");
  // The name is found in the text despite its different letter case, so the trigger is evaluated
  // and, with nothing to satisfy it, switches the effect off.
  box->FireTriggerOnEffects(box, "nosuchproperty");
  EXPECT_FALSE(glow->Enabled());  // no condition names a Boolean property
}

TEST_F(EffectsTest, ChangingAnEffectStalesAndRepaintsItsParent) {
  auto* glow = Make<TkxGlowEffect>(box);
  // Painting brings the effect cache up to date, and clearing the history then ensures that
  // whatever is queued later comes from the property change.
  scene->PaintAll();
  ASSERT_FALSE(box->EffectCacheStale());
  scene->ClearHistory();
  glow->SetOpacity(0.5f);
  EXPECT_TRUE(box->EffectCacheStale());
  ASSERT_FALSE(scene->QueuedHistory.empty());
  // The repaint covers the glow's room, not only the box.
  EXPECT_LE(scene->QueuedHistory.back().Left, 80 - 8);
  scene->PaintAll();
  scene->ClearHistory();
  // Setting the value it already has must queue nothing.
  glow->SetOpacity(0.5f);
  EXPECT_TRUE(scene->QueuedHistory.empty());
  // Switching it off repaints the area it covered.
  glow->SetEnabled(false);
  ASSERT_FALSE(scene->QueuedHistory.empty());
  EXPECT_LE(scene->QueuedHistory.back().Left, 80 - 8);
}

}  // namespace
}  // namespace kx::test
