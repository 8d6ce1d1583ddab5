// Every control class of the categories, styled by the built-in default style and painted alone
// at its creation size and grown: nothing it paints lands outside its box (a shadow picture may
// reach as far as its padding takes it, a tab reaches under its tab control's page), and a size
// grip, or a grip's own picture, sits in the bottom-right corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "kx_class_registry.h"
#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Room around the control, wider than any shadow, so that paint outside its box is seen.
constexpr int kMargin = 60;

class StyleBounds : public StyledTest {
protected:
  void SetUp() override {
    StyledTest::SetUp();
    scene->SetSize(640, 640);
  }

  // The box the control may paint into: its own, grown to its "shadow" part; a plain tab's foot
  // goes 4 px under the opaque page of its tab control, which is painted over it.
  TkxRect AllowedBox(TkxControl& C) {
    TkxRect box = C.GetAbsoluteRect();
    if (auto* shadow = dynamic_cast<TkxVisualObject*>(C.FindStylePart("shadow")); shadow && shadow->Visible())
      UnionRect(TkxRect(box), shadow->GetAbsoluteRect(), box);
    if (&C.ClassInfo() == &TkxTabItem::StaticClassInfo()) box.Bottom += 4;
    return box;
  }

  // The bounds of the painted pixels outside Box, empty when there are none.
  TkxRect PaintedOutside(const TkxRect& Box) {
    int left = scene->Width(), top = scene->Height(), right = -1, bottom = -1;
    for (int y = 0; y < scene->Height(); ++y)
      for (int x = 0; x < scene->Width(); ++x) {
        const bool inside = x >= Box.Left && x + 1 <= Box.Right && y >= Box.Top && y + 1 <= Box.Bottom;
        if (inside || scene->PixelAt(x, y) == 0) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    return right < 0 ? TkxRect{} : RectOf(float(left), float(top), float(right), float(bottom));
  }

  // The bounds of all painted pixels.
  TkxRect PaintedBounds() { return PaintedOutside(RectOf(0, 0, 0, 0)); }
};

std::string Text(const TkxRect& R) {
  std::ostringstream s;
  s << "(" << R.Left << ", " << R.Top << ") - (" << R.Right << ", " << R.Bottom << ")";
  return s.str();
}

bool IsEmpty(const TkxRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TEST_F(StyleBounds, EveryControlPaintsInsideItsBoxAndGripsSitInTheCorner) {
  std::set<const TClassInfo*> seen;
  int tried = 0;
  for (const TClassCategoryEntry& e : ClassCategories()) {
    if (!e.Class->InheritsFrom(TkxControl::StaticClassInfo()) || !seen.insert(e.Class).second) continue;
    const std::string name = e.Class->Name();
    auto* o = dynamic_cast<TkxControl*>(e.Class->CreateComponent(scene));
    ASSERT_NE(o, nullptr) << name;
    scene->AddObject(o);
    o->SetAlign(TkxAlign::kaNone);
    const float w = o->Width(), h = o->Height();
    struct {
      const char* size;
      float w, h;
    } const sizes[] = {{"at its creation size", w, h},
                       {"grown", w * 2, h * 2}};
    for (const auto& s : sizes) {
      o->SetBounds(kMargin, kMargin, s.w, s.h);
      scene->PaintAll();
      const TkxRect box = AllowedBox(*o);
      const TkxRect outside = PaintedOutside(box);
      EXPECT_TRUE(IsEmpty(outside)) << name << " " << s.size << " (" << Text(box) << ") paints at "
                                    << Text(outside);
      // A window's or a status bar's grip, and a grip's own picture, end in the corner.
      const TkxRect corner = o->GetAbsoluteRect();
      if (auto* grip = dynamic_cast<TkxVisualObject*>(o->FindStylePart("sizegrip")); grip && grip->Visible()) {
        const TkxRect g = grip->GetAbsoluteRect();
        EXPECT_EQ(g.Right, corner.Right) << name << " " << s.size << ": its grip is at " << Text(g);
        EXPECT_EQ(g.Bottom, corner.Bottom) << name << " " << s.size << ": its grip is at " << Text(g);
      }
      if (o->InheritsFrom(TkxSizeGrip::StaticClassInfo())) {
        const TkxRect painted = PaintedBounds();
        EXPECT_EQ(painted.Right, corner.Right) << name << " " << s.size << " paints at " << Text(painted);
        EXPECT_EQ(painted.Bottom, corner.Bottom) << name << " " << s.size << " paints at " << Text(painted);
      }
    }
    o->Free();
    ++tried;
  }
  EXPECT_GT(tried, 60);
}

}  // namespace
}  // namespace kx::test
