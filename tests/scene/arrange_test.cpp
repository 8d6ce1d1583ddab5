// Visual objects: matrices, hit geometry, size setters and the arrangement of aligned children.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kx_scene_fixture.h"

namespace kx::test {
namespace {

using A = TkxAlign;

// Right and Bottom of geom hold a width and a height, not edges; Build passes them to SetBounds in
// that sense. Padding is an ordinary rectangle of four side distances.
struct TChildSpec {
  TkxAlign align;
  TkxRect geom;  // x, y, width, height
  TkxRect padding;
};

// The expected rectangles follow the order in which the children were added, not the order in
// which the arrangement places them. There must be one per child, because the test indexes them by
// child.
struct TArrangeCase {
  std::string name;
  float width, height;
  TkxRect margins;
  std::vector<TChildSpec> children;
  std::vector<TkxRect> expected;  // x, y, width, height of each child afterwards
};

class ArrangeTest : public SceneTest {
protected:
  // A root parent whose children are all added before one arrangement runs.
  TkxVisualObject* Build(const TArrangeCase& C, std::vector<TkxVisualObject*>& Kids) {
    TkxVisualObject* p = MakeRoot(1, 1);  // too small to arrange while the children come in
    p->Margins()->SetRect(C.margins);
    for (const TChildSpec& s : C.children) {
      TkxVisualObject* k = Make();
      k->SetBounds(s.geom.Left, s.geom.Top, s.geom.Right, s.geom.Bottom);
      k->Padding()->SetRect(s.padding);
      // The alignment is set after the bounds, since several modes read the child's own geometry:
      // tops sort by their y, and fit takes its proportions from width and height.
      k->SetAlign(s.align);
      k->SetParent(p);
      Kids.push_back(k);
    }
    // The real size arrives only once all children are in, so the single explicit ArrangeChildren
    // call decides every position and no intermediate layout can disturb the sorting.
    p->SetSizeSilent(C.width, C.height);
    p->ArrangeChildren();
    return p;
  }
};

TEST_F(ArrangeTest, AlignmentTable) {
  const TkxRect none{};
  // Each docked child takes its strip plus padding from what is left. With padding 5, 6, 7, 8 the
  // left child gets height 100 - 6 - 8 = 86 and uses up 5 + 30 + 7 = 42 px, so the client with
  // padding 1 starts at 43 and is 200 - 42 - 2 = 156 wide. Centring 31 px in 100 gives 34.5, cut
  // to 34. Growing 20 by 10 into the 180 by 80 inside the margins allows factors 9 and 8; the
  // smaller wins, giving 160 by 80 at x = 10 + (180 - 160) / 2 = 20.
  const std::vector<TArrangeCase> cases = {
      {"top then client inside margins", 200, 100, {10, 10, 10, 10},
       {{A::kaTop, {0, 0, 50, 20}, none}, {A::kaClient, {0, 0, 50, 50}, none}},
       {{10, 10, 180, 20}, {10, 30, 180, 60}}},
      {"padding keeps a gap around the child", 200, 100, {},
       {{A::kaLeft, {0, 0, 30, 50}, {5, 6, 7, 8}}, {A::kaClient, {0, 0, 10, 10}, {1, 1, 1, 1}}},
       {{5, 6, 30, 86}, {43, 1, 156, 98}}},
      {"equal right edges: the later child goes furthest right", 200, 100, {},
       {{A::kaRight, {50, 0, 50, 10}, none}, {A::kaRight, {70, 0, 30, 10}, none}},
       {{120, 0, 50, 100}, {170, 0, 30, 100}}},
      {"tops sort by position, bottoms by bottom edge", 100, 100, {},
       {{A::kaTop, {0, 40, 10, 10}, none}, {A::kaTop, {0, 20, 10, 15}, none},
        {A::kaBottom, {0, 0, 10, 5}, none}, {A::kaBottom, {0, 50, 10, 7}, none}},
       {{0, 15, 100, 10}, {0, 0, 100, 15}, {0, 88, 100, 5}, {0, 93, 100, 7}}},
      {"most-left comes before top", 100, 100, {},
       {{A::kaTop, {0, 0, 10, 10}, none}, {A::kaMostLeft, {0, 0, 20, 10}, none}},
       {{20, 0, 80, 10}, {0, 0, 20, 100}}},
      {"centre offsets are whole numbers", 100, 100, {},
       {{A::kaCenter, {0, 0, 31, 31}, none}, {A::kaHorzCenter, {0, 7, 31, 10}, none},
        {A::kaVertCenter, {3, 0, 10, 31}, none}},
       {{34, 34, 31, 31}, {34, 0, 31, 100}, {0, 34, 100, 31}}},
      {"contents fills the parent past its margins", 100, 80, {10, 10, 10, 10},
       {{A::kaContents, {5, 5, 10, 10}, {1, 2, 3, 4}}}, {{1, 2, 96, 74}}},
      {"horizontal keeps its height and place, vertical its width", 100, 80, {},
       {{A::kaHorizontal, {5, 7, 10, 10}, none}, {A::kaVertical, {9, 3, 10, 10}, none}},
       {{0, 7, 100, 10}, {9, 0, 10, 80}}},
      {"fit shrinks keeping proportions and centres", 200, 100, {},
       {{A::kaFit, {0, 0, 400, 100}, none}}, {{0, 25, 200, 50}}},
      {"fit grows a small child to the largest size inside the margins", 200, 100, {10, 10, 10, 10},
       {{A::kaFit, {0, 0, 20, 10}, none}}, {{20, 10, 160, 80}}},
      {"fit skips a child of zero size", 200, 100, {},
       {{A::kaFit, {3, 4, 0, 0}, none}}, {{3, 4, 0, 0}}},
      {"top-left keeps place and size", 200, 100, {},
       {{A::kaTopLeft, {7, 8, 9, 10}, none}}, {{7, 8, 9, 10}}},
  };
  for (const TArrangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TkxVisualObject*> kids;
    TkxVisualObject* p = Build(c, kids);
    for (std::size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i));
      EXPECT_FLOAT_EQ(kids[i]->Position()->X(), c.expected[i].Left);
      EXPECT_FLOAT_EQ(kids[i]->Position()->Y(), c.expected[i].Top);
      EXPECT_FLOAT_EQ(kids[i]->Width(), c.expected[i].Right);
      EXPECT_FLOAT_EQ(kids[i]->Height(), c.expected[i].Bottom);
    }
    // The arrangement records the size it worked with; the anchor and scale modes measure the next
    // growth from it.
    EXPECT_EQ(p->LastWidth(), c.width);
    p->Free();
  }
}

TEST_F(ArrangeTest, AnchorsFollowTheGrowthSinceTheLastArrangement) {
  TkxVisualObject* p = MakeRoot(100, 100);
  TkxVisualObject* tl = Make(p);
  TkxVisualObject* tr = Make(p);
  TkxVisualObject* bl = Make(p);
  TkxVisualObject* br = Make(p);
  tl->SetBounds(10, 10, 5, 5);
  tr->SetBounds(80, 10, 5, 5);
  bl->SetBounds(10, 80, 5, 5);
  br->SetBounds(80, 80, 5, 5);
  tl->SetAlign(A::kaTopLeft);
  tr->SetAlign(A::kaTopRight);
  bl->SetAlign(A::kaBottomLeft);
  br->SetAlign(A::kaBottomRight);
  // Width and height change in two calls, each of which arranges, so the shifts must add up
  // without being applied twice. The parent grows by 50 and 30: right-anchored children go from x
  // 80 to 130, bottom-anchored ones from y 80 to 110.
  p->SetWidth(150);
  p->SetHeight(130);
  EXPECT_EQ(tl->Position()->GetPoint(), PointOf(10, 10));
  EXPECT_EQ(tr->Position()->GetPoint(), PointOf(130, 10));
  EXPECT_EQ(bl->Position()->GetPoint(), PointOf(10, 110));
  EXPECT_EQ(br->Position()->GetPoint(), PointOf(130, 110));
  EXPECT_EQ(tr->Width(), 5);
  EXPECT_EQ(p->LastWidth(), 150);
}

TEST_F(ArrangeTest, ScaleStretchesChildrenWithTheParent) {
  TkxVisualObject* p = MakeRoot(100, 50);
  TkxVisualObject* c = Make(p);
  c->SetBounds(10, 10, 20, 20);
  c->SetAlign(A::kaScale);
  // The factor is new size over last size per axis: 200 / 100 = 2 doubles x and width, while 50 /
  // 50 = 1 leaves the height at 20.
  p->SetWidth(200);
  EXPECT_FLOAT_EQ(c->Position()->X(), 20);
  EXPECT_FLOAT_EQ(c->Width(), 40);
  EXPECT_FLOAT_EQ(c->Height(), 20);
  // While the last size is 0, nothing happens.
  p->SetSizeSilent(0, 50);
  // A last width of 0 gives no usable factor for the growth to 300, so the child stays at 40.
  p->SetBounds(0, 0, 300, 50);
  EXPECT_FLOAT_EQ(c->Width(), 40);
}

TEST_F(ArrangeTest, DegenerateParentsDoNotArrange) {
  for (float w : {1.5f, -1.5f, 0.0f}) {
    TkxVisualObject* p = MakeRoot(100, 100);
    TkxVisualObject* c = Make(p);
    // Aligning to client fills the parent at once, which gives the width of 100 that must survive
    // the resize below.
    c->SetAlign(A::kaClient);
    p->SetWidth(w);
    EXPECT_EQ(c->Width(), 100) << w;
    p->Free();
  }
}

// A root 100 wide with a 10-px child grows to 200, then the child is set to kaScale: the growth
// was measured before the child was scaled, so the child keeps its width.
float WidthScaledAfterGrowth(TkxTestScene* Scene) {
  TkxVisualObject* root = Create<TkxVisualObject>(Scene);
  root->SetSizeSilent(100, 100);
  Scene->AddObject(root);
  TkxVisualObject* child = Create<TkxVisualObject>(Scene);
  child->SetParent(root);
  child->SetBounds(0, 0, 10, 10);
  root->SetWidth(200);
  // If the growth from 100 to 200 were still pending here, the child would be doubled to 20.
  child->SetAlign(A::kaScale);
  // Read before the root is freed, since the child belongs to its tree.
  const float width = child->Width();
  root->Free();
  return width;
}

TEST_F(ArrangeTest, AnArrangementDoesNotDependOnWhatThisProcessArrangedBefore) {
  // A process of its own, in which nothing was arranged before: the test program run again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test program again for this statement, so no static state from
  // earlier tests is carried in. The measured width travels back through stderr, where the pattern
  // is matched; _Exit ends the process without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "scaled to %g px\n", WidthScaledAfterGrowth(scene));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "scaled to 10 px");

  // This process, once another scene arranged an aligned child.
  {
    TkxTestScene* other = Create<TkxTestScene>(nullptr);
    TkxVisualObject* root = Create<TkxVisualObject>(other);
    root->SetSizeSilent(100, 100);
    other->AddObject(root);
    TkxVisualObject* client = Create<TkxVisualObject>(other);
    client->SetParent(root);
    client->SetAlign(A::kaClient);
    // Confirms that an arrangement really ran in this process, without which the check below would
    // prove nothing.
    EXPECT_EQ(client->Width(), 100);
    other->Free();
  }
  EXPECT_EQ(WidthScaledAfterGrowth(scene), 10);
}

TEST_F(ArrangeTest, AnInvisibleAlignedChildKeepsItsSpaceUntilTheNextArrangement) {
  TkxVisualObject* p = MakeRoot(100, 100);
  TkxVisualObject* top = Make(p);
  top->SetHeight(20);
  top->SetAlign(A::kaTop);
  TkxVisualObject* client = Make(p);
  client->SetAlign(A::kaClient);
  EXPECT_EQ(client->Position()->Y(), 20);
  // Hiding does not trigger an arrangement, so the client stays at 20 until ArrangeChildren is
  // called. Showing the child again does trigger one.
  top->SetVisible(false);
  EXPECT_EQ(client->Position()->Y(), 20);
  p->ArrangeChildren();
  EXPECT_EQ(client->Position()->Y(), 0);
  EXPECT_EQ(client->Height(), 100);
  top->SetVisible(true);
  EXPECT_EQ(client->Position()->Y(), 20);
}

TEST_F(ArrangeTest, NegativeWidthMirrorsOnlyAtDesignTime) {
  TkxVisualObject* o = MakeRoot(50, 50);
  // Outside design time the negative width is stored as it is and the scale is untouched. At
  // design time the size turns positive and the sign moves into the scale of that axis.
  o->SetWidth(-30);
  EXPECT_EQ(o->Width(), -30);
  EXPECT_EQ(o->Scale()->X(), 1);
  scene->SetDesignTime(true);
  o->SetWidth(-40);
  EXPECT_EQ(o->Width(), 40);
  EXPECT_EQ(o->Scale()->X(), -1);
  o->SetHeight(-10);
  EXPECT_EQ(o->Height(), 10);
  EXPECT_EQ(o->Scale()->Y(), -1);
}

TEST_F(ArrangeTest, ContainsPointExcludesTheEdges) {
  TkxVisualObject* o = MakeRoot(10, 20);
  // With size 10 by 20 the object now spans x 5 to 15 and y 5 to 25; points exactly on these
  // limits count as outside.
  o->Position()->SetPoint(PointOf(5, 5));
  struct {
    float x, y;
    bool inside;
  } const points[] = {{5, 10, false},  {15, 10, false}, {10, 5, false},   {10, 25, false},
                      {5.01f, 10, true}, {14.99f, 24.99f, true}, {10, 15, true}, {4, 10, false}};
  for (auto& p : points) EXPECT_EQ(o->ContainsPoint(p.x, p.y), p.inside) << p.x << "," << p.y;
}

// The same mapping computed independently in double precision: rotate the unscaled local point
// about the rotation centre, scale it, move it, and so on up the parents.
TkxPoint ReferenceToAbsolute(TkxVisualObject* O, double X, double Y) {
  for (TkxVisualObject* v = O; v; v = v->Parent() ? v->Parent()->AsVisual() : nullptr) {
    // The rotation centre is stored as a fraction of the size, so 0.5 on a width of 40 means 20
    // px.
    const double cx = v->RotateCenter()->X() * v->Width(), cy = v->RotateCenter()->Y() * v->Height();
    const double a = v->RotateAngle() * M_PI / 180;
    const double rx = (X - cx) * std::cos(a) - (Y - cy) * std::sin(a) + cx;
    const double ry = (X - cx) * std::sin(a) + (Y - cy) * std::cos(a) + cy;
    // Scaling comes after the rotation and is taken about the local origin, not the rotation
    // centre; swapping the two steps gives other results when the x and y scales differ.
    X = rx * v->Scale()->X() + v->Position()->X();
    Y = ry * v->Scale()->Y() + v->Position()->Y();
  }
  return PointOf(float(X), float(Y));
}

TEST_F(ArrangeTest, LocalToAbsoluteAndBackOverRandomNestings) {
  // The fixed seed repeats the same nestings on every run of one build. C++ leaves open the order
  // in which function arguments draw their numbers, so another toolchain may see different ones.
  std::mt19937 rng(20261221);
  // Scales start at 0.5 and so stay away from zero, which keeps every matrix invertible for the
  // way back.
  std::uniform_real_distribution<float> pos(-100, 100), scl(0.5f, 2), ang(-360, 360), size(5, 100), unit(0, 1);
  for (int trial = 0; trial < 40; ++trial) {
    TkxVisualObject* parent = MakeRoot(size(rng), size(rng));
    TkxVisualObject* o = parent;
    const int depth = 1 + trial % 3;
    for (int d = 0; d < depth; ++d) {
      TkxVisualObject* c = Make(o);
      c->SetBounds(pos(rng), pos(rng), size(rng), size(rng));
      c->Scale()->SetPoint(PointOf(scl(rng), scl(rng)));
      c->RotateCenter()->SetPoint(PointOf(unit(rng), unit(rng)));
      c->SetRotateAngle(ang(rng));
      o = c;
    }
    // The root turns last, so the mapping must include a change made above objects that are
    // already set up.
    parent->SetRotateAngle(ang(rng));
    for (int k = 0; k < 5; ++k) {
      const TkxPoint local = PointOf(pos(rng) / 4, pos(rng) / 4);
      const TkxPoint abs = o->LocalToAbsolute(local);
      const TkxPoint ref = ReferenceToAbsolute(o, local.X, local.Y);
      // The tolerance grows with the coordinates because float error does: for a reference of (30,
      // 20) it is 0.5, and it never falls below 0.01.
      const float tol = 1e-3f * std::max(1.0f, std::fabs(ref.X) + std::fabs(ref.Y)) * 10;
      EXPECT_NEAR(abs.X, ref.X, tol);
      EXPECT_NEAR(abs.Y, ref.Y, tol);
      const TkxPoint back = o->AbsoluteToLocal(abs);
      EXPECT_NEAR(back.X, local.X, 1e-3);
      EXPECT_NEAR(back.Y, local.Y, 1e-3);
      // A direction ignores translation, so it must equal the difference between the mapped end
      // points.
      const TkxPoint dir = o->LocalToAbsoluteDirection(PointOf(1, 0));
      const TkxPoint d0 = o->LocalToAbsolute(PointOf(0, 0)), d1 = o->LocalToAbsolute(PointOf(1, 0));
      EXPECT_NEAR(dir.X, d1.X - d0.X, 1e-3);
      EXPECT_NEAR(dir.Y, d1.Y - d0.Y, 1e-3);
    }
    parent->Free();
  }
}

TEST_F(ArrangeTest, MovingAParentMovesTheCachedMatricesOfItsSubtree) {
  TkxVisualObject* root = MakeRoot(200, 200);
  TkxVisualObject* a = Make(root);
  TkxVisualObject* b = Make(a);
  a->Position()->SetPoint(PointOf(10, 20));
  b->Position()->SetPoint(PointOf(1, 2));
  // Mapping once before the parent changes lets b cache its matrix; a stale one would show up in
  // the next check.
  EXPECT_EQ(b->LocalToAbsolute(PointOf(0, 0)), PointOf(11, 22));
  a->Scale()->SetPoint(PointOf(2, 3));
  EXPECT_EQ(b->LocalToAbsolute(PointOf(1, 1)), PointOf(10 + 2 * 2, 20 + 3 * 3));
  EXPECT_EQ(b->GetAbsoluteScale(), PointOf(2, 3));
  // The origin is 10 + 2 * 1 = 12 and 20 + 3 * 2 = 26. The default size of 50 by 50 is scaled to
  // 100 by 150, giving the far corner (112, 176).
  EXPECT_EQ(b->GetAbsoluteRect(), RectOf(12, 26, 112, 176));
}

TEST_F(ArrangeTest, RotationIsNormalisedAndKeepsTheCentreInPlace) {
  TkxVisualObject* o = MakeRoot(40, 20);
  // 450 - 360 = 90, so only the part within one turn is kept.
  o->SetRotateAngle(450);
  EXPECT_EQ(o->RotateAngle(), 90);
  const TkxPoint c = o->LocalToAbsolute(PointOf(20, 10));
  EXPECT_NEAR(c.X, 20, 1e-4);
  EXPECT_NEAR(c.Y, 10, 1e-4);
  // A positive angle turns clockwise on the y-down surface: the local right end goes down.
  const TkxPoint r = o->LocalToAbsolute(PointOf(40, 10));
  // The point lies (20, 0) from the centre (20, 10); a quarter turn makes that (0, 20), hence (20,
  // 30).
  EXPECT_NEAR(r.X, 20, 1e-4);
  EXPECT_NEAR(r.Y, 30, 1e-4);
}

TEST_F(ArrangeTest, SetBoundsRectKeepsTheRotationCentreWhereItWas) {
  TkxVisualObject* root = MakeRoot(300, 300);
  TkxVisualObject* o = Make(root);
  o->SetBounds(100, 100, 40, 20);
  // The rectangle's centre moves from x 20 to 30 in local units while the width stays 40, so the
  // position goes from 100 to 110.
  o->SetBoundsRect(RectOf(10, 0, 50, 20));  // moved right by 10 in local units
  EXPECT_EQ(o->Position()->GetPoint(), PointOf(110, 100));
  // Left 40 and right 0 give a width of -40, which becomes 40 with a mirrored scale, although this
  // test does not switch design time on as SetWidth needed.
  o->SetBoundsRect(RectOf(40, 0, 0, 20));   // dragged past the opposite edge
  EXPECT_EQ(o->Width(), 40);
  EXPECT_EQ(o->Scale()->X(), -1);
}

TEST_F(ArrangeTest, AnObjectMovedToAnotherParentMapsThroughItsNewParent) {
  TkxVisualObject* root = MakeRoot(300, 300);
  TkxVisualObject* left = Make(root);
  TkxVisualObject* right = Make(root);
  left->Position()->SetPoint(PointOf(10, 10));
  right->Position()->SetPoint(PointOf(200, 50));
  right->Scale()->SetPoint(PointOf(2, 2));
  right->SetEnabled(false);
  TkxVisualObject* o = Make(left);
  o->Position()->SetPoint(PointOf(1, 1));
  // These reads fill the cached values under the old parent, so each must be renewed when the
  // parent changes.
  EXPECT_EQ(o->LocalToAbsolute(PointOf(0, 0)), PointOf(11, 11));
  EXPECT_TRUE(o->GetAbsoluteEnabled());
  EXPECT_EQ(o->GetAbsoluteOpacity(), 1);
  o->SetParent(right);
  // The new parent scales the child's offset: 200 + 2 * 1 = 202 and 50 + 2 * 1 = 52.
  EXPECT_EQ(o->LocalToAbsolute(PointOf(0, 0)), PointOf(202, 52));
  EXPECT_FALSE(o->GetAbsoluteEnabled());
  EXPECT_EQ(o->GetAbsoluteScale(), PointOf(2, 2));
  o->SetParent(nullptr);
  // Without a parent only the object's own position counts, and the disabled state it took from
  // its parent is gone.
  EXPECT_EQ(o->LocalToAbsolute(PointOf(0, 0)), PointOf(1, 1));
  EXPECT_TRUE(o->GetAbsoluteEnabled());
}

}  // namespace
}  // namespace kx::test
