// Painting a scene tree into a bitmap: opacity down the tree, clipping, effect pictures,
// painting into another canvas, repaint requests.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_canvas_cairo.h"
#include "kx_effect.h"
#include "kx_scene_fixture.h"

namespace kx::test {
namespace {

// A box filled with one colour at its absolute opacity.
class TFillBox : public TkxVisualObject {
public:
  TkxColor color = 0xFFFF0000;
  // Counted on entry, so calls that throw or draw nothing are included.
  int paints = 0;
  bool throwOnPaint = false;
  void Paint() override {
    ++paints;
    if (throwOnPaint) throw std::runtime_error("paint failed");
    // A box with colour 0 leaves the bitmap alone. The tests use such boxes as containers, so that
    // a pixel of 0 means nothing was painted there.
    if (color == 0) return;
    TkxCanvas* c = ObjectCanvas();
    c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    c->Fill().SetSolidColor(color);
    // The box passes its absolute opacity itself, which is how the opacity of the whole parent
    // chain ends up in the painted alpha.
    c->FillRect(GetLocalRect(), 0, 0, AllCorners(), GetAbsoluteOpacity());
  }
};

// Recolours the object's picture; its picture lies Offset away from the object.
class TTintEffect : public TkxEffect {
public:
  TkxColor tint = 0xFF00FF00;
  TkxPoint offset{0, 0};
  // With both flags false the picture goes beneath the object. Over puts it on top, and Replaces
  // shows it in place of the object.
  void Configure(bool Over, bool Replaces) {
    drawsOver_ = Over;
    replacesObject_ = Replaces;
  }
  // The picture keeps the size of R and is only moved by the offset, so a test can place it clear
  // of the object and sample the two separately.
  TkxRect GetEffectBounds(const TkxRect& R) override {
    TkxRect r = R;
    OffsetRect(r, offset.X, offset.Y);
    return r;
  }
  void ApplyToBitmap(TkxCanvas*, TkxBitmap* Bitmap, float) override {
    // The bits of the bitmap hold premultiplied colours, so the tint is converted once before it
    // is written. An opaque tint comes out unchanged.
    const TkxColor t = PremultiplyColor(tint);
    // The pixels are walked as one run of width times height. Those with zero alpha are skipped,
    // so the tinted picture keeps the shape of the object.
    for (int i = 0; i < Bitmap->Width() * Bitmap->Height(); ++i)
      if (Bitmap->Bits()[i] >> 24) Bitmap->Bits()[i] = t;
  }
};

// The alpha is the top byte of a colour: 0xFFFF0000 gives 255.
unsigned AlphaOf(TkxColor C) { return C >> 24; }

class PaintTest : public SceneTest {
protected:
  void SetUp() override {
    // Cairo is set up before the base SetUp, so that its canvas class is in place when the scene
    // is made.
    InitializeCanvasCairo();
    SceneTest::SetUp();
    scene->SetSize(200, 200);
  }
  TFillBox* Box(TkxObject* Parent, float X, float Y, float W, float H, TkxColor Color) {
    auto* b = Make<TFillBox>(Parent);
    b->SetBounds(X, Y, W, H);
    b->color = Color;
    return b;
  }
};

TEST_F(PaintTest, OpacityIsMultipliedDownAndDimmedAtDisabledLevelsBelowTheRootsChildren) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0;
  root->SetEnabled(false);
  TFillBox* a = Box(root, 0, 0, 200, 200, 0);
  TFillBox* b = Box(a, 0, 0, 100, 100, 0);
  TFillBox* c = Box(b, 0, 0, 50, 50, 0xFFFFFFFF);
  // Each disabled level below the root's children multiplies by 0.8, and a level counts as
  // disabled when something above it is. With b disabled, b gets 0.8 and c, itself enabled, gets
  // 0.8 * 0.8 = 0.64. With a at 0.5 this becomes 0.5, 0.4 and 0.32. Disabling a as well changes
  // nothing further.
  struct {
    float aOpacity;
    bool aEnabled;
    float root, a, b, c;
  } const cases[] = {
      {1, true, 1, 1, 0.8f, 0.64f},       // the root and its child are never dimmed
      {0.5f, true, 1, 0.5f, 0.4f, 0.32f},
      {1, false, 1, 1, 0.8f, 0.64f},
  };
  // The root was disabled while the tree was built. It is enabled again so that only the flags of
  // a and b decide the cases.
  root->SetEnabled(true);
  for (auto& k : cases) {
    a->SetOpacity(k.aOpacity);
    a->SetEnabled(k.aEnabled);
    b->SetEnabled(false);
    EXPECT_FLOAT_EQ(root->GetAbsoluteOpacity(), k.root);
    EXPECT_FLOAT_EQ(a->GetAbsoluteOpacity(), k.a);
    EXPECT_FLOAT_EQ(b->GetAbsoluteOpacity(), k.b);
    EXPECT_FLOAT_EQ(c->GetAbsoluteOpacity(), k.c);
  }
  // The painted alpha follows.
  scene->PaintAll();
  // The only box with a colour is c, and the last case leaves it at 0.64, so the alpha should be
  // about 163. The tolerance allows for rounding to whole alpha steps.
  EXPECT_NEAR(AlphaOf(scene->PixelAt(10, 10)), 255 * 0.64, 1.5);
  // A disabled root's own child is not dimmed, but its grandchild is.
  a->SetEnabled(true);
  b->SetEnabled(true);
  // Now the root alone is disabled, yet b and c come out as in the first row. The dimming follows
  // the inherited state and not the object's own flag.
  root->SetEnabled(false);
  EXPECT_FLOAT_EQ(a->GetAbsoluteOpacity(), 1);
  EXPECT_FLOAT_EQ(b->GetAbsoluteOpacity(), 0.8f);
  EXPECT_FLOAT_EQ(c->GetAbsoluteOpacity(), 0.64f);
}

TEST_F(PaintTest, OpacityIsClampedIntoZeroToOne) {
  TkxVisualObject* o = MakeRoot(10, 10);
  // NaN needs its own case because every ordered comparison with it is false, so a clamp made of
  // plain comparisons can let it through. It has to end as 0.
  const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
  for (auto [in, out] : cases) {
    o->SetOpacity(in);
    EXPECT_EQ(o->Opacity(), out);
  }
}

TEST_F(PaintTest, ClipChildrenCutsChildrenAtTheParentsRect) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0;
  // The clipping box covers 20 to 70 and its child 30 to 130. The point 50,50 lies in both,
  // 100,100 only in the child, and 71,50 just past the clipping edge.
  TFillBox* clip = Box(root, 20, 20, 50, 50, 0);
  Box(clip, 10, 10, 100, 100, 0xFF0000FF);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(100, 100), 0xFF0000FFu) << "unclipped child paints outside";
  clip->SetClipChildren(true);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(50, 50), 0xFF0000FFu);
  EXPECT_EQ(scene->PixelAt(100, 100), 0u);
  EXPECT_EQ(scene->PixelAt(71, 50), 0u);
}

TEST_F(PaintTest, ClipParentLeavesAHoleInTheParentsOwnFill) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0;
  TFillBox* parent = Box(root, 0, 0, 100, 100, 0xFFFF0000);
  // The hole covers 20 to 50 and has no colour, so without the cut the red fill of its parent
  // would show at 30,30.
  TFillBox* hole = Box(parent, 20, 20, 30, 30, 0);
  hole->SetClipParent(true);
  // This child does not clip its parent, and shows that ordinary children still paint over the
  // fill as usual.
  Box(parent, 60, 60, 20, 20, 0xFF00FF00);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(30, 30), 0u);
  EXPECT_EQ(scene->PixelAt(10, 10), 0xFFFF0000u);
  EXPECT_EQ(scene->PixelAt(70, 70), 0xFF00FF00u);
}

// The frame of a repaint that reaches far beyond the scene, on either side, clears only the
// scene's own pixels; put back, the object paints where it was.
TEST_F(PaintTest, AQueuedRepaintReachingFarBeyondTheSceneIsClampedToIt) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0xFFFFFFFF;
  TFillBox* box = Box(root, 10, 10, 20, 20, 0xFF0000FF);
  // The value 3e9 is larger than the greatest 32-bit integer, 2147483647, and the last row comes
  // near the limit of a float. Turned into pixel positions without clamping, such edges would
  // overflow.
  const struct {
    float x, y, w, h;
  } cases[] = {{10, 10, 3e9f, 3e9f}, {-3e9f, -3e9f, 3e9f + 100, 3e9f + 100}, {-1e20f, 10, 3.4e38f, 1e20f}};
  for (const auto& c : cases) {
    box->SetBounds(c.x, c.y, c.w, c.h);
    scene->DrawScene();
    // Moving the box back queues the huge old area again, so the second frame has to clear and
    // repaint within the scene. The white at 50,50 is the root showing through where the box no
    // longer is.
    box->SetBounds(10, 10, 20, 20);
    scene->DrawScene();
    EXPECT_EQ(scene->PixelAt(15, 15), 0xFF0000FFu) << c.x << ", " << c.w;
    EXPECT_EQ(scene->PixelAt(50, 50), 0xFFFFFFFFu) << c.x << ", " << c.w;
  }
}

TEST_F(PaintTest, ATinyScaleIsNotPainted) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  TFillBox* tiny = Box(root, 0, 0, 50, 50, 0xFF0000FF);
  TFillBox* small = Box(root, 0, 0, 50, 50, 0xFF0000FF);
  // Either axis can rule an object out. A width of 50 at 0.005 leaves a quarter of a pixel, and a
  // height of 50 at 0.02 leaves one whole pixel, which is still painted.
  tiny->Scale()->SetPoint(PointOf(0.005f, 1));
  small->Scale()->SetPoint(PointOf(1, 0.02f));
  scene->PaintAll();
  EXPECT_EQ(tiny->paints, 0);
  EXPECT_EQ(small->paints, 1);
}

TEST_F(PaintTest, InvisibleObjectsAreNotPaintedAndDoNotQueueRepaints) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  TFillBox* hidden = Box(root, 0, 0, 50, 50, 0xFF0000FF);
  TFillBox* inner = Box(hidden, 0, 0, 10, 10, 0xFF0000FF);
  hidden->SetVisible(false);
  scene->PaintAll();
  // The inner box is itself visible, so its count of zero shows that hiding a parent stops the
  // whole branch.
  EXPECT_EQ(hidden->paints + inner->paints, 0);
  scene->ClearHistory();
  inner->RequestRepaint();
  EXPECT_TRUE(scene->QueuedHistory.empty());
  // In design mode the same request is queued although the parent is still hidden.
  scene->SetDesignTime(true);
  inner->RequestRepaint();
  EXPECT_EQ(scene->QueuedHistory.size(), 1u);
}

TEST_F(PaintTest, MovingAChildQueuesItsOldAndNewPlaceAndPaintsOnlyWhatMeetsThem) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  TFillBox* mover = Box(root, 10, 10, 20, 20, 0xFF0000FF);
  TFillBox* far = Box(root, 150, 150, 20, 20, 0xFF00FF00);
  scene->PaintAll();
  scene->ClearHistory();
  // The full paint before has counted both boxes, so the counters start again for the frame under
  // test.
  mover->paints = far->paints = 0;
  mover->Position()->SetPoint(PointOf(50, 10));
  ASSERT_GE(scene->QueuedHistory.size(), 2u);
  // A queued rectangle reaches one pixel past the object: the box from 10 to 30 is queued as 10 to
  // 31, and at its new place 50 to 70 as 50 to 71. The old place comes first and the new one last;
  // others may lie between.
  EXPECT_EQ(scene->QueuedHistory.front(), RectOf(10, 10, 31, 31));
  EXPECT_EQ(scene->QueuedHistory.back(), RectOf(50, 10, 71, 31));
  scene->DrawScene();
  EXPECT_GE(mover->paints, 1);
  EXPECT_EQ(far->paints, 0) << "outside every queued rect";
  EXPECT_EQ(scene->PixelAt(60, 20), 0xFF0000FFu);
  EXPECT_EQ(scene->PixelAt(15, 15), 0xFFFF0000u) << "the old place shows the root again";
}

// A child that grows where it stands queues and paints its new area, however it is sized.
TEST_F(PaintTest, GrowingAChildInPlacePaintsItsNewArea) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*grow)(TkxVisualObject&);
  } cases[] = {
      {"SetBounds", [](TkxVisualObject& O) { O.SetBounds(10, 10, 80, 80); }},
      {"SetWidth and SetHeight", [](TkxVisualObject& O) {
         O.SetWidth(80);
         O.SetHeight(80);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TFillBox* root = MakeRoot<TFillBox>(200, 200);
    TFillBox* child = Box(root, 10, 10, 20, 20, 0xFF0000FF);
    // Painting at the old size first gives the object a chance to keep its old rectangle, so that
    // a stale one would show up after growing.
    scene->PaintAll();
    c.grow(*child);
    // This is the object's own rectangle, 10 + 80 = 90, without the extra pixel that queueing
    // adds.
    EXPECT_EQ(child->GetUpdateRect(), RectOf(10, 10, 90, 90));
    scene->DrawScene();
    EXPECT_EQ(scene->PixelAt(70, 70), 0xFF0000FFu);
    // Each case builds its own root, so the old tree has to go before the next one.
    root->Free();
  }
}

TEST_F(PaintTest, EffectPicturesGoBeneathOverOrInsteadOfTheObject) {
  struct {
    const char* name;
    bool over, replaces;
    TkxColor centre;
  } const cases[] = {
      {"beneath", false, false, 0xFFFF0000},
      {"over", true, false, 0xFF00FF00},
      {"instead", false, true, 0xFF00FF00},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    TFillBox* root = MakeRoot<TFillBox>(200, 200);
    root->color = 0;
    TFillBox* o = Box(root, 20, 20, 40, 40, 0xFFFF0000);
    // The offset stays at zero, so the picture covers the object exactly and the pixel in the
    // middle tells which of the two is on top.
    Make<TTintEffect>(o)->Configure(k.over, k.replaces);
    scene->PaintAll();
    EXPECT_EQ(scene->PixelAt(40, 40), k.centre);
    // The first frame may paint the object once more to make the effect's picture, so the count is
    // taken on the second frame.
    o->paints = 0;
    scene->PaintAll();
    // Once: by itself with a cached picture, or into the picture that replaces it.
    EXPECT_EQ(o->paints, 1);
    root->Free();
  }
}

TEST_F(PaintTest, TwoEffectsOnOneObjectBothShowOnEveryFrame) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0;
  TFillBox* o = Box(root, 10, 10, 40, 40, 0xFFFF0000);
  // One picture lies 60 to the right of the object and the other 60 below, covering 70 to 110 on
  // their axis. Neither meets the object or the other, so each sample point belongs to one of
  // them.
  auto* right = Make<TTintEffect>(o);
  right->offset = PointOf(60, 0);
  right->tint = 0xFF00FF00;
  auto* down = Make<TTintEffect>(o);
  down->offset = PointOf(0, 60);
  down->tint = 0xFF0000FF;
  // The later frames matter because pictures are kept between frames. The two effects must not
  // lose or overwrite each other's picture.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    scene->PaintAll();
    EXPECT_EQ(scene->PixelAt(30, 30), 0xFFFF0000u);
    EXPECT_EQ(scene->PixelAt(90, 30), 0xFF00FF00u);
    EXPECT_EQ(scene->PixelAt(30, 90), 0xFF0000FFu);
  }
}

TEST_F(PaintTest, PaintToFitsTheObjectIntoARectAndPutsEverythingBack) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  TkxVisualObject* holder = Make(root);
  TFillBox* o = Box(holder, 30, 40, 50, 25, 0xFF0000FF);
  o->Scale()->SetPoint(PointOf(2, 2));
  o->SetRotateAngle(30);
  TkxBitmap target(100, 100);
  // The 50 by 25 object exactly fills the 100 by 50 rectangle. Its own scale and rotation are left
  // out while it is painted, so a point near the corner such as 90,40 is covered, and nothing
  // reaches below 50.
  o->PaintTo(target.Canvas(), RectOf(0, 0, 100, 50));
  EXPECT_EQ(target.Pixel(90, 40), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(50, 60), 0u);
  EXPECT_EQ(o->Parent(), holder);
  EXPECT_EQ(o->Position()->GetPoint(), PointOf(30, 40));
  EXPECT_EQ(o->Scale()->GetPoint(), PointOf(2, 2));
  EXPECT_EQ(o->RotateAngle(), 30);
  EXPECT_FALSE(scene->GetUpdating());

  // The second round leaves PaintTo by an exception. The parent, the position, the scale, the
  // angle and the update state have to be put back on that path as well.
  o->throwOnPaint = true;
  EXPECT_THROW(o->PaintTo(target.Canvas(), RectOf(0, 0, 10, 10)), std::runtime_error);
  EXPECT_EQ(o->Parent(), holder);
  EXPECT_EQ(o->Position()->GetPoint(), PointOf(30, 40));
  EXPECT_EQ(o->Scale()->GetPoint(), PointOf(2, 2));
  EXPECT_EQ(o->RotateAngle(), 30);
  EXPECT_FALSE(scene->GetUpdating());
  // The matrices are those of the object's own place again.
  EXPECT_EQ(o->LocalToAbsolute(PointOf(25, 12.5f)), PointOf(30 + 50, 40 + 25));
}

// Frees another object the first time it is painted, as a paint handler may.
class TFreeingBox : public TFillBox {
public:
  TWeakRef<TkxObject> victim;
  void Paint() override {
    TFillBox::Paint();
    // The reference is cleared before the free, since the member may no longer exist afterwards.
    // An empty reference also makes the later paints free nothing.
    TkxObject* v = victim.Get();
    victim = TWeakRef<TkxObject>();
    if (v) v->Free();  // may free this object too: nothing of it is touched afterwards
  }
};

// Painting goes on with what still lives when a paint frees its own parent, a later sibling of
// that parent or a later sibling of its own, and never touches what was freed.
TEST_F(PaintTest, APaintThatFreesObjectsLeavesTheRestPainted) {
  for (int victim = 0; victim < 3; ++victim) {
    TFillBox* root = MakeRoot<TFillBox>(200, 200);
    root->color = 0;
    TFillBox* parent = Box(root, 0, 0, 100, 100, 0xFF0000FF);
    auto* painter = Make<TFreeingBox>(parent);
    painter->SetBounds(0, 0, 50, 50);
    painter->color = 0xFF00FF00;
    TFillBox* ownSibling = Box(parent, 50, 50, 50, 50, 0xFFFF0000);
    TFillBox* parentSibling = Box(root, 100, 100, 100, 100, 0xFFFFFF00);
    TFillBox* last = Box(root, 150, 0, 50, 50, 0xFF00FFFF);
    // Freeing the parent takes the painter with it in the middle of its own paint. The other two
    // victims come later in the paint order and must then be skipped.
    TkxObject* const victims[] = {parent, parentSibling, ownSibling};
    const TWeakRef<TkxObject> freed(victims[victim]);
    painter->victim = freed;
    scene->PaintAll();
    // A weak reference turns false once its object is gone, so this proves that the free took
    // place during the frame.
    EXPECT_FALSE(freed) << victim;
    EXPECT_EQ(scene->PixelAt(10, 10), 0xFF00FF00u) << victim;
    EXPECT_EQ(last->paints, 1) << victim << ": a later child of the root is still painted";
    EXPECT_EQ(scene->PixelAt(175, 25), 0xFF00FFFFu) << victim;
    // The second frame walks the tree as the first one left it, so an entry kept for a freed
    // object would be reached here.
    scene->PaintAll();
    EXPECT_EQ(last->paints, 2) << victim;
    scene->RemoveObject(root);
    root->Free();
  }
}

TEST_F(PaintTest, TheDragHighlightFramesAnObjectUnderADrag) {
  TFillBox* root = MakeRoot<TFillBox>(200, 200);
  root->color = 0;
  // The object has no colour of its own, so what shows near its edge can come only from the
  // highlight. The empty middle tells a frame from a fill.
  TFillBox* o = Box(root, 20, 20, 50, 50, 0);
  o->DragEnter(TkxDragObject{}, PointOf(0, 0));
  scene->PaintAll();
  EXPECT_NE(scene->PixelAt(22, 40), 0u);
  EXPECT_EQ(scene->PixelAt(45, 45), 0u);
  o->DragLeave();
  o->SetDragDisableHighlight(true);
  o->DragEnter(TkxDragObject{}, PointOf(0, 0));
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(22, 40), 0u);
}

}  // namespace
}  // namespace kx::test
