// The built-in default style: it reads strictly (no property or component skipped), its names
// resolve in either letter case, every part a control looks up exists with the class it is
// cast to, every animation's property path resolves and every trigger names a published
// Boolean of the control that fires it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_shapes.h"
#include "kx_style_check.h"

namespace kx::test {
namespace {

// The linked-in default style, read strictly.
struct StrictRead : StrictStyleRead {
  StrictRead() : StrictStyleRead("default", "KXSTYLE") {}
};

const std::vector<StyleEntry>& Entries() { return ControlStyleEntries(); }

using DefaultStyleTest = StyledTest;

TEST_F(DefaultStyleTest, ReadsWithNothingSkipped) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  for (const std::string& e : s.errors) ADD_FAILURE() << "skipped while reading: " << e;
  EXPECT_EQ(s.root->ClassName(), "TkxBackground");
}

TEST_F(DefaultStyleTest, EntriesComeInOrderAndResolveInAnyCase) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  const std::vector<std::string> names = TopLevelStyleNames(s.root);
  std::vector<std::string> expected;
  for (const StyleEntry& e : Entries()) expected.push_back(e.name);
  EXPECT_EQ(names, expected);
  for (const StyleEntry& e : Entries()) {
    std::string upper = e.name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(FindStyleByName(s.root, upper), nullptr) << upper;
    // The name a control forms from its class name finds the entry of its own class.
    const TClassInfo* cls = GetClass(e.control);
    ASSERT_NE(cls, nullptr) << e.control;
  }
  for (const char* cls : {"TkxButton", "TkxHudButton", "TkxCheckBox", "TkxTrack", "TkxScrollBar", "TkxListBox",
                          "TkxTextBox", "TkxPopupBox", "TkxLabel", "TkxHudCheckBox", "TkxThumb", "TkxListBoxItem"}) {
    const std::string derived = std::string(cls).substr(3) + "style";
    EXPECT_NE(FindStyleByName(s.root, derived), nullptr) << derived;
  }
}

TEST_F(DefaultStyleTest, PartsExistWithTheirClasses) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  ExpectStylePartsWithTheirClasses(s.root, Entries());
}

TEST_F(DefaultStyleTest, AnimationsResolveAndTriggersNameBooleans) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  ExpectAnimationsResolveAndTriggersNameBooleans(s.root, Entries());
}

}  // namespace
}  // namespace kx::test
