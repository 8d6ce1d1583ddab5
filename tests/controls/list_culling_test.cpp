// Long lists paint and hit-test only the items in view, and a scroll re-places only those: a list
// box and a tree view scrolled, selected and keyed through, each frame painting only what it
// queued, end with the same pixels as a full paint that visits every item where it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_list_lines.h"
#include "kx_treeview.h"

namespace kx::test {
namespace {

// What the user does: a wheel step (Delta), a click at (X, Y), or a key.
struct Step {
  enum Kind { Wheel, Click, Key } kind;
  int value = 0;
  float x = 0, y = 0;
};
Step WheelBy(int Delta) { return {Step::Wheel, Delta}; }
Step ClickAt(float X, float Y) { return {Step::Click, 0, X, Y}; }
Step Press(std::uint16_t K) { return {Step::Key, K}; }

std::u16string Numbered(const char16_t* Text, int I) {
  const std::string n = std::to_string(I);
  return Text + std::u16string(n.begin(), n.end());
}

struct CullCase {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const CullCase& C, std::ostream* Os) { *Os << C.name; }

class ListCulling : public StyledTest, public ::testing::WithParamInterface<CullCase> {
protected:
  static constexpr int kW = 220, kH = 260;
  void SetUp() override {
    StyledTest::SetUp();
    scene->SetSize(kW, kH);
  }
  void Run(const std::vector<Step>& Steps) {
    scene->PaintAll();
    scene->MouseMove({}, 100, 100);
    for (const Step& s : Steps) {
      switch (s.kind) {
        case Step::Wheel: scene->MouseWheel({}, s.value); break;
        case Step::Click: scene->Click(s.x, s.y); break;
        case Step::Key: scene->KeyDown(std::uint16_t(s.value)); break;
      }
      // Only what the step queued is painted, over the frame before.
      scene->DrawScene();
    }
  }
  // The pixels of the scene, then those of a full paint with every item of Content visited.
  void ExpectSameAsFullPaint(TkxLinedContent& Content) {
    std::vector<TkxColor> culled;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) culled.push_back(scene->PixelAt(x, y));
    ASSERT_TRUE(Content.Lines().Valid()) << "the steps paint through the line record";
    Content.Lines().Drop();
    scene->PaintAll();
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (scene->PixelAt(x, y) != culled[std::size_t(y * kW + x)]) ++differing;
    EXPECT_EQ(differing, 0);
  }
};

// Far wheel steps and jumps leave most items where an older scroll put them.
const CullCase kCases[] = {
    {"wheel down", {WheelBy(-120), WheelBy(-120), WheelBy(-120)}},
    {"wheel down and back up", {WheelBy(-120), WheelBy(-600), WheelBy(120), WheelBy(480)}},
    {"click, then keys down past the view", {ClickAt(60, 30), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
                                             Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
                                             Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
                                             Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN)}},
    {"end, home, end", {ClickAt(60, 30), Press(VK_END), Press(VK_HOME), Press(VK_END), Press(VK_UP)}},
    {"scroll away from the selection and back", {ClickAt(60, 50), WheelBy(-1200), WheelBy(-1200), Press(VK_DOWN)}},
    {"click after a scroll", {WheelBy(-360), ClickAt(60, 120), WheelBy(120), ClickAt(60, 200)}},
};

TEST_P(ListCulling, ListBoxPaintsTheSameAsAFullPaint) {
  auto* list = Place<TkxListBox>(0, 0, kW, kH);
  list->BeginUpdate();
  for (int i = 0; i < 2000; ++i) {
    auto* item = Make<TkxListBoxItem>();
    item->SetHeight(i % 7 == 0 ? 25.0f : 19.0f);
    auto* label = Make<TkxLabel>();
    label->SetAlign(TkxAlign::kaClient);
    label->SetHitTest(false);
    label->SetText(Numbered(u"item ", i));
    label->SetParent(item);
    item->SetParent(list);
  }
  list->EndUpdate();
  Run(GetParam().steps);
  ExpectSameAsFullPaint(*static_cast<TkxLinedContent*>(list->Content()));
}

TEST_P(ListCulling, TreeViewPaintsTheSameAsAFullPaint) {
  auto* view = Place<TkxTreeView>(0, 0, kW, kH);
  view->BeginUpdate();
  for (int i = 0; i < 300; ++i) {
    auto* top = Make<TkxTreeViewItem>();
    top->SetText(Numbered(u"top ", i));
    top->SetParent(view);
    for (int k = 0; k < (i % 3 == 0 ? 0 : 2); ++k) {
      auto* sub = Make<TkxTreeViewItem>();
      sub->SetText(u"sub");
      sub->SetParent(top);
    }
    if (i % 5 == 0) top->SetIsExpanded(false);
  }
  view->EndUpdate();
  Run(GetParam().steps);
  ExpectSameAsFullPaint(*static_cast<TkxLinedContent*>(view->Content()));
}

INSTANTIATE_TEST_SUITE_P(Table, ListCulling, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace kx::test
