// Layouts: the grid's cells and wrapping, the scaled layout's matrix, the plain layout.
#include <gtest/gtest.h>

#include "kx_layouts.h"
#include "kx_shapes_fixture.h"

namespace kx::test {
namespace {

// Each case gives one position per item, in creation order, and every cell is 64 x 64. In the row
// case three cells end at 192 and a fourth would end at 256, past 200, so it starts the next row
// at y = 64. The column case wraps the same way along the height: two cells end at 128, and a
// third would end at 192, past 150.
TEST_F(ShapesTest, GridPlacesItemsInCellsAndWrapsWhenTheNextDoesNotFit) {
  struct {
    const char* what;
    TkxOrientation orientation;
    float width, height;
    TkxRect margins;
    std::vector<TkxPoint> expected;
  } const cases[] = {
      {"row", TkxOrientation::kxHorizontal, 200, 200, RectOf(0, 0, 0, 0),
       {{0, 0}, {64, 0}, {128, 0}, {0, 64}}},
      // The right margin alone decides: 138 + 64 = 202 still fits in 210.
      {"left margin", TkxOrientation::kxHorizontal, 210, 200, RectOf(10, 5, 0, 0),
       {{10, 5}, {74, 5}, {138, 5}, {10, 69}}},
      {"right margin", TkxOrientation::kxHorizontal, 210, 200, RectOf(10, 5, 10, 0),
       {{10, 5}, {74, 5}, {10, 69}, {74, 69}}},
      {"column", TkxOrientation::kxVertical, 200, 150, RectOf(0, 0, 0, 0), {{0, 0}, {0, 64}, {64, 0}, {64, 64}}},
  };
  for (auto& k : cases) {
    auto* grid = Place<TkxGrid>(0, 0, k.width, k.height);
    grid->Margins()->SetRect(k.margins);
    std::vector<TkxVisualObject*> items;
    for (std::size_t i = 0; i < k.expected.size(); ++i) items.push_back(Make<TkxVisualObject>(grid));
    Make<TkxObject>(grid);  // not visual: takes no cell
    grid->SetOrientation(k.orientation);
    // The explicit call arranges the grid once the margins, children and orientation are all in
    // place, so the result does not hang on which setter arranges by itself.
    grid->ArrangeChildren();
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->Position()->GetPoint(), k.expected[i]) << k.what << " item " << i;
      EXPECT_FLOAT_EQ(items[i]->Width(), 64) << k.what;
    }
    grid->Free();
  }
}

// The padding is taken out of the cell: 50 - 2 - 4 = 44 wide and 64 - 3 - 5 = 56 high. Nothing
// calls ArrangeChildren here, so SetItemWidth has to move the items itself.
TEST_F(ShapesTest, GridCellsKeepTheChildsPaddingAndFollowItemSize) {
  auto* grid = Place<TkxGrid>(0, 0, 200, 200);
  auto* a = Make<TkxVisualObject>(grid);
  a->Padding()->SetRect(RectOf(2, 3, 4, 5));
  auto* b = Make<TkxVisualObject>(grid);
  grid->SetItemWidth(50);
  EXPECT_EQ(a->Position()->GetPoint(), PointOf(2, 3));
  EXPECT_FLOAT_EQ(a->Width(), 44);
  EXPECT_FLOAT_EQ(a->Height(), 56);
  EXPECT_EQ(b->Position()->GetPoint(), PointOf(50, 0));
}

TEST_F(ShapesTest, ScaledLayoutScalesItsChildrenFromTheOriginalSize) {
  auto* layout = Place<TkxScaledLayout>(0, 0, 50, 50);
  EXPECT_FLOAT_EQ(layout->OriginalWidth(), 50);
  auto* r = Make<TkxRectangle>(layout);
  r->SetBounds(10, 10, 10, 10);
  r->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
  r->Fill()->SetSolidColor(0xFFFF0000);
  // Only the width doubles, from 50 to 100, so x is scaled by 2 while y keeps its scale of 1.
  layout->SetWidth(100);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(30, 15), 0xFFFF0000u);  // local 10..20 drawn at 20..40
  EXPECT_EQ(Alpha(15, 15), 0u);
  // Hit testing must go through the same matrix as painting: x = 38 is local 19, inside 10..20,
  // though 38 itself is not.
  EXPECT_EQ(layout->ObjectAtPoint(PointOf(38, 15)), r);
  layout->SetOriginalWidth(0);
  EXPECT_FLOAT_EQ(layout->OriginalWidth(), 1);
}

TEST_F(ShapesTest, LayoutIsNotHitAndDrawsOnlyItsDesignFrame) {
  auto* layout = Place<TkxLayout>(10, 10, 50, 50);
  EXPECT_FALSE(layout->HitTest());
  // The point lies inside the layout's 10..60 bounds, so the null comes from the layout refusing
  // hits, not from a miss.
  EXPECT_EQ(scene->HitTestRoots(30, 30), nullptr);
  scene->PaintAll();
  EXPECT_EQ(Alpha(10, 30) + Alpha(30, 30), 0u);
  scene->SetDesignTime(true);
  scene->PaintAll();
  // Four neighbouring rows are summed because the frame need not ink every pixel of its edge.
  EXPECT_GT(Alpha(10, 30) + Alpha(10, 31) + Alpha(10, 32) + Alpha(10, 33), 0u);
  EXPECT_EQ(Alpha(30, 30), 0u);
}

}  // namespace
}  // namespace kx::test
