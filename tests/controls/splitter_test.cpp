// Splitter drags: the neighbour follows the pointer between MinSize and the largest size that
// leaves MinSize to the rest of the parent; a right or bottom splitter keeps the far edge.
#include <gtest/gtest.h>

#include <vector>

#include "kx_controls_fixture.h"
#include "kx_layouts.h"

namespace kx::test {
namespace {

const TShiftState kLeftHeld{TShiftStateFlag::ssLeft};

struct DragCase {
  const char* name;
  TkxAlign align;
  float pressAt;               // along the drag axis, in scene coordinates
  std::vector<float> movesTo;  // the same
  std::vector<float> sizes;    // the neighbour's size after each move
};

class SplitterDrags : public ControlsTest, public ::testing::WithParamInterface<DragCase> {};

// A styled 300 x 100 panel holding the neighbour (100 wide or 30 high), the splitter and a
// client object, aligned the way the case names. The panel's look, its first child, covers the
// whole panel and must not be taken for the neighbour.
TEST_P(SplitterDrags, NeighbourFollowsWithinItsLimits) {
  const DragCase& c = GetParam();
  auto* look = Make<TkxLayout>();
  look->SetResourceName("splitterparent");
  look->SetHitTest(false);
  auto* parent = MakeRoot<TkxPanel>(300, 100);
  parent->SetResource("splitterparent");
  ASSERT_NE(parent->StyleObject(), nullptr);
  const bool horizontal = c.align == TkxAlign::kaLeft || c.align == TkxAlign::kaRight;
  auto* neighbour = Make<TkxVisualObject>(parent);
  neighbour->SetHitTest(false);
  if (horizontal)
    neighbour->SetWidth(100);
  else
    neighbour->SetHeight(30);
  neighbour->SetAlign(c.align);
  auto* splitter = Make<TkxSplitter>(parent);
  splitter->SetAlign(c.align);
  if (!horizontal) splitter->SetHeight(5);
  auto* client = Make<TkxVisualObject>(parent);
  client->SetHitTest(false);
  client->SetAlign(TkxAlign::kaClient);
  parent->ArrangeChildren();

  auto point = [&](float Along) { return horizontal ? PointOf(Along, 50) : PointOf(150, Along); };
  scene->MouseDown(TMouseButton::mbLeft, {}, point(c.pressAt).X, point(c.pressAt).Y);
  EXPECT_EQ(splitter->Neighbour(), neighbour);
  const float farEdge = horizontal ? neighbour->Position()->X() + neighbour->Width()
                                   : neighbour->Position()->Y() + neighbour->Height();
  for (std::size_t i = 0; i < c.movesTo.size(); ++i) {
    const TkxPoint p = point(c.movesTo[i]);
    scene->MouseMove(kLeftHeld, p.X, p.Y);
    EXPECT_FLOAT_EQ(horizontal ? neighbour->Width() : neighbour->Height(), c.sizes[i]) << "move " << i;
    if (c.align == TkxAlign::kaRight) {
      EXPECT_FLOAT_EQ(neighbour->Position()->X() + neighbour->Width(), farEdge) << "right edge kept, move " << i;
    }
    if (c.align == TkxAlign::kaBottom) {
      EXPECT_FLOAT_EQ(neighbour->Position()->Y() + neighbour->Height(), farEdge) << "bottom edge kept, move " << i;
    }
  }
  scene->MouseUp(TMouseButton::mbLeft, {}, 0, 0);
  EXPECT_EQ(splitter->Neighbour(), nullptr);
}

// Largest sizes: across, 300 - 30 - (100 + 5) + 100 = 265; upright, 100 - 30 - (30 + 5) + 30 = 65.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitterDrags,
    ::testing::Values(DragCase{"left", TkxAlign::kaLeft, 102, {142, 162, 20, 400, 142}, {140, 160, 30, 265, 140}},
                      DragCase{"right", TkxAlign::kaRight, 197, {177, 250, 0, 187}, {120, 47, 265, 110}},
                      DragCase{"top", TkxAlign::kaTop, 32, {52, 10, 90, 40}, {50, 30, 65, 38}},
                      DragCase{"bottom", TkxAlign::kaBottom, 67, {47, 90, 0, 60}, {50, 30, 65, 37}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(ControlsTest, SplitterWithoutNeighbourDoesNothing) {
  auto* parent = MakeRoot<TkxVisualObject>(300, 100);
  auto* splitter = Make<TkxSplitter>(parent);
  auto* client = Make<TkxVisualObject>(parent);
  client->SetHitTest(false);
  client->SetAlign(TkxAlign::kaClient);
  parent->ArrangeChildren();
  EXPECT_EQ(splitter->Position()->X(), 0) << "first at the left: nothing lies left of it";
  scene->MouseDown(TMouseButton::mbLeft, {}, 2, 50);
  EXPECT_EQ(splitter->Neighbour(), nullptr);
  scene->MouseMove(kLeftHeld, 60, 50);
  scene->MouseUp(TMouseButton::mbLeft, {}, 60, 50);
  EXPECT_EQ(client->Width(), 295);
  EXPECT_EQ(splitter->Width(), 5);
}

}  // namespace
}  // namespace kx::test
