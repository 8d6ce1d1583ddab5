/*
 * These tests exercise brushes, brush resources, gradients, fonts and transforms through their
 * public setters, then check the stored values, the notifications and the properties that would be
 * written to a stream. A shared helper asks each property's own stored rule, so one comparison
 * covers both which names are written and in what order. Notification tests attach a counter to
 * OnChanged and expect it to rise once per effective change, including changes made inside a
 * member object. Several tests depend on step order, because each assertion builds on the state
 * left by earlier lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_brush.h"
#include "kx_brushobject.h"
#include "kx_font.h"
#include "kx_platform.h"

namespace {

using kx::TkxBrush;
using kx::TkxBrushStyle;

// The names of the published properties that a stream would hold.
std::vector<std::string> StoredProperties(const kx::TObject& Object) {
  std::vector<std::string> names;
  // The names come out in the order the class info lists its properties, and the callers compare
  // whole vectors, so reordering the published properties changes the expected results too.
  for (const kx::TPropInfo* p : Object.ClassInfo().Properties())
    if (p->IsStored(&Object)) names.push_back(p->Name());
  return names;
}

using Names = std::vector<std::string>;

TEST(Brush, StoresOnlyWhatItsStyleUses) {
  struct StoredCase {
    const char* What;
    // The lambdas below capture nothing, which is what lets them convert to this plain function
    // pointer.
    void (*Change)(TkxBrush&);
    Names Expected;
  };
  const StoredCase cases[] = {
      {"construction values", [](TkxBrush&) {}, {}},
      {"style none", [](TkxBrush& b) { b.SetStyle(TkxBrushStyle::kxBrushNone); }, {"Style"}},
      {"another colour", [](TkxBrush& b) { b.SetColor("#FF00FF00"); }, {"Color"}},
      {"gradient", [](TkxBrush& b) { b.SetStyle(TkxBrushStyle::kxBrushGradient); }, {"Style", "Gradient"}},
      {"bitmap", [](TkxBrush& b) { b.SetStyle(TkxBrushStyle::kxBrushBitmap); }, {"Bitmap", "Style"}},
      {"resource", [](TkxBrush& b) { b.SetStyle(TkxBrushStyle::kxBrushResource); }, {"Style", "Resource"}},
      {"visual", [](TkxBrush& b) { b.SetStyle(TkxBrushStyle::kxBrushVisual); }, {"Style", "Visual"}},
      {"colour of a gradient brush",
       [](TkxBrush& b) {
         // The colour does change here, yet Color is missing from the expected names, because it
         // is stored only while the style is solid.
         b.SetStyle(TkxBrushStyle::kxBrushGradient);
         b.SetColor("#FF00FF00");
       },
       {"Style", "Gradient"}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh brush, so one change cannot leak into the next. The green used in the
    // colour case differs from this red, otherwise Color would count as a default.
    TkxBrush b(TkxBrushStyle::kxBrushSolid, 0xFFFF0000u);
    c.Change(b);
    EXPECT_EQ(StoredProperties(b), c.Expected) << c.What;
  }
  // The defaults follow the construction, and Assign copies them.
  TkxBrush none(TkxBrushStyle::kxBrushNone, 0);
  // Style none is stored in the table above but not here, since this brush was constructed with
  // that style.
  EXPECT_TRUE(StoredProperties(none).empty());
  TkxBrush copy;
  copy.Assign(none);
  EXPECT_TRUE(StoredProperties(copy).empty());
}

TEST(Brush, ColorTextNotifiesAndReachesTheFirstStop) {
  TkxBrush b(TkxBrushStyle::kxBrushGradient, 0xFF000000u);
  int changes = 0;
  b.OnChanged = [&](kx::TObject* Sender) {
    EXPECT_EQ(Sender, &b);
    ++changes;
  };
  b.SetColor("#FF112233");
  // One SetColor call updates both the solid colour and the gradient's stop 0, but must raise a
  // single notification.
  EXPECT_EQ(b.SolidColor(), 0xFF112233u);
  EXPECT_EQ(b.Gradient()->Points()->GetItem(0)->Color, 0xFF112233u);
  EXPECT_EQ(changes, 1);
  b.SetColor("#FF112233");  // the solid colour did not change
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.GetColor(), "#FF112233");
  // Through the published property too.
  kx::SetPropValue(&b, "Color", kx::TValue(std::string("#80FFFFFF")));
  EXPECT_EQ(b.SolidColor(), 0x80FFFFFFu);
  EXPECT_EQ(changes, 2);
  // Members report through the brush.
  b.Gradient()->SetStyle(kx::TkxGradientStyle::kxRadialGradient);
  b.Bitmap()->SetWrapMode(kx::TkxWrapMode::kxWrapTileStretch);
  b.Gradient()->StartPosition()->SetX(0.5f);
  // Two colour changes plus one each from the gradient style, the wrap mode and the start position
  // give 2 + 3 = 5.
  EXPECT_EQ(changes, 5);
}

TEST(Brush, AssignCopiesTheUsedMemberAndNotifiesOnce) {
  TkxBrush src(TkxBrushStyle::kxBrushGradient, 0xFF000000u);
  src.Gradient()->Points()->GetItem(1)->Color = 0xFF00FF00u;
  // Added stops go to the end whatever their offset: this one, at 0.5, is read back below as item
  // 2, behind the two stops a new gradient already has.
  src.Gradient()->Points()->Add(0xFFFF0000u, 0.5f);
  TkxBrush dst;
  int changes = 0;
  dst.OnChanged = [&](kx::TObject*) { ++changes; };
  dst.Assign(src);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dst.Style(), TkxBrushStyle::kxBrushGradient);
  ASSERT_EQ(dst.Gradient()->Points()->Count(), 3);
  EXPECT_EQ(dst.Gradient()->Points()->GetItem(2)->Offset, 0.5f);
  EXPECT_EQ(dst.Gradient()->Points()->GetItem(1)->Color, 0xFF00FF00u);
  kx::TkxFont font;
  // A font is not a valid source for a brush, so Assign raises a conversion error instead of
  // ignoring it.
  EXPECT_THROW(dst.Assign(&font), kx::EConvertError);
}

TEST(Brush, ResourceChainsResolveWeaklyAndStopOnACycle) {
  auto a = kx::CreateUnique<kx::TkxBrushObject>();
  auto b = kx::CreateUnique<kx::TkxBrushObject>();
  a->Brush()->SetSolidColor(0xFF0000AAu);
  b->Brush()->SetSolidColor(0xFF0000BBu);
  TkxBrush user(TkxBrushStyle::kxBrushResource, 0xFF0000CCu);
  user.Resource()->SetResource(a.get());
  EXPECT_EQ(user.GetSolidColor(), 0xFF0000AAu);
  // a -> b -> a: the walk stops at the brush it has seen.
  a->Brush()->SetStyle(TkxBrushStyle::kxBrushResource);
  a->Brush()->Resource()->SetResource(b.get());
  b->Brush()->SetStyle(TkxBrushStyle::kxBrushResource);
  b->Brush()->Resource()->SetResource(a.get());
  // The walk goes user, a, b and then meets a again, so the colour comes from b, the last brush
  // reached before the repeat.
  EXPECT_EQ(user.GetSolidColor(), 0xFF0000BBu);
  // Pointing at itself.
  a->Brush()->Resource()->SetResource(a.get());
  // With a pointing at itself, the repeat is met at once and a's own solid colour is the answer.
  EXPECT_EQ(a->Brush()->GetSolidColor(), 0xFF0000AAu);
  // A resource that is destroyed reads null, and the brush's own colour shows.
  int changes = 0;
  user.OnChanged = [&](kx::TObject*) { ++changes; };
  // Both objects go while user still refers to a, so the reads below would touch freed memory if
  // the reference were a plain pointer. The loss raises no notification.
  b.reset();
  a.reset();
  EXPECT_EQ(user.Resource()->Resource(), nullptr);
  EXPECT_EQ(user.GetSolidColor(), 0xFF0000CCu);
  EXPECT_EQ(changes, 0);
}

TEST(BrushObject, NameBecomesTheResourceNameUnlessOneIsSet) {
  auto a = kx::CreateUnique<kx::TkxBrushObject>();
  EXPECT_EQ(a->Brush()->Style(), TkxBrushStyle::kxBrushSolid);
  EXPECT_EQ(a->Brush()->SolidColor(), 0xFFFFFFFFu);
  a->SetName("glowbrush");
  EXPECT_EQ(a->ResourceName(), "glowbrush");
  // The first SetName filled the empty resource name; now that one is present, renaming leaves it
  // alone.
  a->SetName("other");
  EXPECT_EQ(a->ResourceName(), "glowbrush");
  EXPECT_EQ(StoredProperties(*a->Brush()), Names{});
}

TEST(Gradient, ColorAtOffset) {
  kx::TkxGradient g;
  struct OffsetCase {
    float Offset;
    kx::TkxColor Expected;
  };
  // Between the default black and white stops the channels are truncated, not rounded: 0.25 * 255
  // = 63.75 gives 0x3F and 0.5 * 255 = 127.5 gives 0x7F. Offsets outside 0 to 1 take the nearest
  // end's colour.
  const OffsetCase defaults[] = {{0.25f, 0xFF3F3F3Fu}, {1.5f, 0xFFFFFFFFu}, {-1, 0xFF000000u}, {0, 0xFF000000u},
                                 {1, 0xFFFFFFFFu},     {0.5f, 0xFF7F7F7Fu}};
  for (const auto& c : defaults) EXPECT_EQ(g.ColorAtOffset(c.Offset), c.Expected) << c.Offset;
  // Stops inside the range: flat before the first and after the last; a stop's own colour at
  // its offset; two stops at one offset give the first's colour.
  auto* pts = g.Points();
  pts->GetItem(0)->Offset = 0.2f;
  pts->GetItem(0)->Color = 0xFFFF0000u;
  pts->GetItem(1)->Offset = 0.6f;
  pts->GetItem(1)->Color = 0xFF0000FFu;
  pts->Add(0x000000FFu, 0.6f);
  // Offset 0.4 is halfway from 0.2 to 0.6. Red falls by 127 from 255 to 0x80 while blue rises by
  // 127 to 0x7F, so the two halves differ by one.
  const OffsetCase inner[] = {{0.1f, 0xFFFF0000u}, {0.2f, 0xFFFF0000u}, {0.4f, 0xFF80007Fu},
                              {0.6f, 0xFF0000FFu}, {0.9f, 0x000000FFu}};
  for (const auto& c : inner) EXPECT_EQ(g.ColorAtOffset(c.Offset), c.Expected) << c.Offset;
  // The higher index goes first so that index 1 still names the intended stop. With a single stop
  // left there is nothing to interpolate, and the result is 0, not that stop's colour.
  pts->Delete(2);
  pts->Delete(1);
  EXPECT_EQ(g.ColorAtOffset(0.5f), 0u);
}

TEST(Gradient, StoredRulesAndAssign) {
  kx::TkxGradient g;
  EXPECT_EQ(StoredProperties(g), (Names{"Points", "Style", "StartPosition", "StopPosition"}));
  g.SetStyle(kx::TkxGradientStyle::kxRadialGradient);
  EXPECT_EQ(StoredProperties(g), (Names{"Points", "Style", "RadialTransform"}));
  kx::TkxGradient copy;
  int changes = 0;
  copy.OnChanged = [&](kx::TObject*) { ++changes; };
  // The source is radial by now, so this position must not reach the copy, which keeps its default
  // of (0, 1).
  g.StopPosition()->SetPoint({1, 1});
  copy.Assign(&g);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Style(), kx::TkxGradientStyle::kxRadialGradient);
  EXPECT_EQ(copy.StopPosition()->GetPoint(), (kx::TkxPoint{0, 1}));  // positions only for linear
}

TEST(Font, StoredRulesAndNotifications) {
  kx::TkxFont f;
  EXPECT_EQ(StoredProperties(f), (Names{"Style"}));
  int changes = 0;
  f.OnChanged = [&](kx::TObject*) { ++changes; };
  f.SetFamily("tahoma");  // compared case-sensitively
  // A new font already has size 11, so this call raises nothing and Size stays out of the stored
  // names.
  f.SetSize(11);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(StoredProperties(f), (Names{"Family", "Style"}));
  f.SetSize(14);
  f.SetStyle(kx::TkxFontStyle::kxFontBoldItalic);
  f.SetStyle(kx::TkxFontStyle::kxFontBoldItalic);
  EXPECT_EQ(changes, 3);
  kx::TkxFont g;
  g.Assign(f);
  EXPECT_EQ(g.Family(), "tahoma");
  EXPECT_EQ(g.Size(), 14);
  EXPECT_EQ(g.Style(), kx::TkxFontStyle::kxFontBoldItalic);
  // The lookup ignores case, since the property is published as Style, and the enum value reads
  // back as its identifier.
  EXPECT_EQ(kx::GetPropText(&g, *g.ClassInfo().FindProperty("style")), "kxFontBoldItalic");
}

TEST(Transform, MatrixFollowsThePositions) {
  kx::TkxTransform t;
  int changes = 0;
  t.OnChanged = [&](kx::TObject*) { ++changes; };
  t.Scale()->SetPoint({2, 3});
  t.Position()->SetPoint({10, 20});
  EXPECT_EQ(changes, 2);
  // This is a copy by value, kept as the unrotated matrix for the comparisons further down.
  const kx::TkxMatrix m = t.Matrix();
  EXPECT_EQ(m.m11, 2);
  EXPECT_EQ(m.m22, 3);
  EXPECT_EQ(m.m31, 10);
  EXPECT_EQ(m.m32, 20);
  // The angle is stored and enters at the next position change, applied first.
  t.SetRotateAngle(90);
  EXPECT_EQ(t.Matrix(), m);
  t.RotateCenter()->SetX(0.25f);  // the centre does not enter the matrix but triggers a rebuild
  // Rotating by 90 degrees and then scaling by (2, 3) turns the rows (0, 1) and (-1, 0) into (0,
  // 3) and (-2, 0). Scaling first would put 2 in m12 and -3 in m21. The tolerance absorbs the
  // rounding of the cosine.
  EXPECT_NEAR(t.Matrix().m11, 0, 1e-6f);
  EXPECT_NEAR(t.Matrix().m12, 3, 1e-6f);
  EXPECT_NEAR(t.Matrix().m21, -2, 1e-6f);
  EXPECT_EQ(t.Matrix().m31, 10);
  kx::TkxTransform u;
  u.Assign(&t);
  EXPECT_EQ(u.RotateAngle(), 0);  // not copied
  // The copy is built from position and scale with its own zero angle, so it equals the matrix
  // from before the rotation.
  EXPECT_EQ(u.Matrix(), m);
  EXPECT_EQ(StoredProperties(t), (Names{"Position", "Scale", "RotateAngle", "RotateCenter"}));
}

}  // namespace
