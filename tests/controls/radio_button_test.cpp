// Radio groups: checking one button unchecks the rest of its group in the same parent; the last
// checked button of a group cannot be unchecked directly.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Checks buttons by code and by pointer, then compares two strings: the names of the checked
// buttons and the names of those that reported a change. Build lays the buttons out in two parents
// and gives each a handler that appends its letter to the shared log. The tests clear that log
// before a step whose events they want to see alone.
class RadioButtonTest : public ControlsTest {
protected:
  // Buttons a..e: a, b, c in group "g" and d in group "h" under one parent; e in "g" under
  // another parent.
  void SetUp() override {
    ControlsTest::SetUp();
    Build();
  }
  // A fresh set of buttons, none checked.
  void Build() {
    // Both parents are null on the first call from SetUp; later calls replace the previous set.
    if (left) left->Free();
    if (right) right->Free();
    buttons.clear();
    left = MakeRoot<TkxVisualObject>(150, 200);
    right = MakeRoot<TkxVisualObject>(150, 200);
    right->SetBounds(150, 0, 150, 200);
    const std::pair<char, TkxVisualObject*> layout[] = {{'a', left}, {'b', left}, {'c', left}, {'d', left}, {'e', right}};
    float y = 0;
    for (const auto& [name, parent] : layout) {
      auto* r = Make<TkxRadioButton>(parent);
      r->SetBounds(0, y, 120, 19);
      // The row offset also runs on across parents: a is at 0, b at 20, c at 40, d at 60 and e at
      // 80 in the right parent.
      y += 20;
      r->SetGroupName(name == 'd' ? "h" : "g");
      r->OnChange = [this, name = name](TObject*) { changed += name; };
      buttons[name] = r;
    }
  }
  // The map iterates in key order, so the result is alphabetical whatever the order of checking: d
  // then e then a gives "ade".
  std::string Checked() {
    std::string s;
    for (auto& [name, r] : buttons)
      if (r->IsChecked()) s += name;
    return s;
  }
  TkxVisualObject* left = nullptr;
  TkxVisualObject* right = nullptr;
  std::map<char, TkxRadioButton*> buttons;
  std::string changed;
};

TEST_F(RadioButtonTest, GroupsAndTheirRules) {
  struct Step {
    char button;
    bool check;
    const char* checkedAfter;
    // Letters stand in firing order: "ab" means that a reported its unchecking before b reported
    // its checking.
    const char* changes;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"checking moves within the group", {{'a', true, "a", "a"}, {'b', true, "b", "ab"}, {'c', true, "c", "bc"}}},
      {"the last checked one stays", {{'a', true, "a", "a"}, {'a', false, "a", ""}}},
      {"other groups and parents are untouched",
       {{'d', true, "d", "d"}, {'e', true, "de", "e"}, {'a', true, "ade", "a"}, {'b', true, "bde", "ab"}}},
      {"unchecked, never checked", {{'a', false, "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    for (const Step& s : c.steps) {
      changed.clear();
      buttons[s.button]->SetIsChecked(s.check);
      EXPECT_EQ(Checked(), s.checkedAfter) << s.button;
      EXPECT_EQ(changed, s.changes) << s.button;
    }
  }
}

TEST_F(RadioButtonTest, ClickChecksAndAClickOnACheckedButtonDoesNothing) {
  TkxRadioButton* a = buttons['a'];
  TkxRadioButton* b = buttons['b'];
  scene->Click(10, 5);
  EXPECT_TRUE(a->IsChecked());
  EXPECT_EQ(changed, "a");
  changed.clear();
  scene->Click(10, 5);
  EXPECT_TRUE(a->IsChecked()) << "a click on the checked button leaves it checked";
  EXPECT_EQ(changed, "");
  scene->Click(10, 25);
  EXPECT_TRUE(b->IsChecked());
  EXPECT_FALSE(a->IsChecked());
  EXPECT_EQ(changed, "ab");
  changed.clear();
  scene->MouseDown(TMouseButton::mbLeft, {}, 10, 45);
  EXPECT_TRUE(buttons['c']->IsPressed());
  // x 140 is past the button's width of 120 but still inside the 150 wide parent, so the pressed
  // state must follow the button's own bounds.
  scene->MouseMove({TShiftStateFlag::ssLeft}, 140, 45);
  EXPECT_FALSE(buttons['c']->IsPressed());
  scene->MouseUp(TMouseButton::mbLeft, {}, 140, 45);
  EXPECT_EQ(changed, "") << "released outside: no change";
}

TEST_F(RadioButtonTest, AButtonWithoutParentChecksButNeverUnchecks) {
  auto* alone = Make<TkxRadioButton>();
  alone->SetIsChecked(true);
  EXPECT_TRUE(alone->IsChecked());
  // The refusal to uncheck directly does not depend on having a parent or group mates.
  alone->SetIsChecked(false);
  EXPECT_TRUE(alone->IsChecked());
  alone->Free();
}

}  // namespace
}  // namespace kx::test
