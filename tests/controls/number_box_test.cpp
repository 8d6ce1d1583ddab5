// The number box: typed text read back as a clamped number, the value's text by value type,
// drag steps of one increment per move, and the bar that shows the drag direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_keys.h"

namespace kx::test {
namespace {

// Drives a number box through its keyboard and mouse paths and compares its value, its text and
// the number of OnChange reports. SetUp places the box and hooks a counter to OnChange, which
// tests set back to zero before the action they measure. Typing needs the focus, an edit and then
// Enter; a drag is a press, moves and a release sent through the scene. The expected numbers rest
// on the box's initial settings: a range of 0 to 10, a horizontal step of 1 and a vertical step of
// 5.
const TShiftState kLeftHeld{TShiftStateFlag::ssLeft};

class NumberBoxTest : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    box = Place<TkxNumberBox>(10, 10, 100, 21);
    box->OnChange = [this](TObject*) { ++changes; };
  }
  // Focuses the box, replaces its text as typed and presses Enter.
  void Type(const std::u16string& Text) {
    box->SetFocus();
    // Deleting the old text is an edit in itself, so typing an empty string still makes Enter
    // report a change.
    box->SelectAll();
    box->DeleteSelection();
    box->InsertText(Text);
    std::uint16_t key = VK_RETURN;
    char16_t ch = 0;
    box->KeyDown(key, ch, {});
  }
  TkxNumberBox* box = nullptr;
  int changes = 0;
};

TEST_F(NumberBoxTest, TypedTextIsReadBackClamped) {
  // Text that is no number brings back the value set before, 4. With the integer type, " 3.5 " is
  // still stored as 3.5 and only the text is cut to 3.
  struct Case {
    const char* typed;
    TkxValueType type;
    float value;
    const char16_t* text;
  } cases[] = {
      {"12", TkxValueType::kxValueInteger, 10, u"10"},
      {"-3", TkxValueType::kxValueInteger, 0, u"0"},
      {"7", TkxValueType::kxValueInteger, 7, u"7"},
      {" 3.5 ", TkxValueType::kxValueInteger, 3.5f, u"3"},
      {"3.5", TkxValueType::kxValueFloat, 3.5f, u"3.5"},
      {"abc", TkxValueType::kxValueFloat, 4, u"4"},
      {"", TkxValueType::kxValueFloat, 4, u"4"},
      {"1e30", TkxValueType::kxValueFloat, 10, u"10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    box->SetValueType(c.type);
    box->SetValue(4);
    // Drops the count of 1 that the previous row's Enter left.
    changes = 0;
    Type(Utf8ToUtf16(c.typed));
    EXPECT_FLOAT_EQ(box->Value(), c.value);
    EXPECT_EQ(box->Text(), c.text);
    EXPECT_EQ(changes, 1) << "Enter after an edit fires OnChange";
  }
}

TEST_F(NumberBoxTest, ValueTextFollowsTheValueType) {
  // Integer text is cut, not rounded: 9.99 shows as 9.
  struct Case {
    TkxValueType type;
    float value;
    const char16_t* text;
  } cases[] = {
      {TkxValueType::kxValueFloat, 2.5f, u"2.5"},   {TkxValueType::kxValueFloat, 3, u"3"},
      {TkxValueType::kxValueInteger, 2.7f, u"2"},   {TkxValueType::kxValueInteger, 9.99f, u"9"},
      {TkxValueType::kxValueFloat, 0.125f, u"0.125"},
  };
  for (const Case& c : cases) {
    box->SetValueType(c.type);
    box->SetValue(c.value);
    EXPECT_FLOAT_EQ(box->Value(), c.value) << "the value keeps its fraction";
    EXPECT_EQ(box->Text(), c.text);
    box->SetValue(5);
  }
  EXPECT_EQ(changes, 0) << "values set by code are no edit";
}

TEST_F(NumberBoxTest, MinAndMaxTakeEffectAtTheNextChange) {
  box->SetValue(8);
  box->SetMax(5);
  // Lowering Max does not touch the stored 8; the clamp comes with the next SetValue, which turns
  // 9 into 5.
  EXPECT_EQ(box->Value(), 8);
  box->SetValue(9);
  EXPECT_EQ(box->Value(), 5);
  EXPECT_EQ(box->Text(), u"5");
}

TEST_F(NumberBoxTest, DragStepsOneIncrementPerMove) {
  // Offsets from the previous pointer position; y grows downwards, so a negative dy raises the
  // value.
  struct Move {
    float dx, dy;
  };
  // The longer axis picks the step and its sign the direction: {1, 3} is one vertical step down, 8
  // - 5 = 3. "Stops at Max" runs 8, 9, 10, 10, 10.
  struct Case {
    const char* name;
    float start;
    std::vector<Move> moves;
    float value;
    bool vertical;
  } cases[] = {
      {"right", 4, {{1, 0}}, 5, false},
      {"far right is still one step", 4, {{40, 0}}, 5, false},
      {"left", 4, {{-3, 1}}, 3, false},
      {"up", 4, {{0, -2}}, 9, true},
      {"down", 8, {{1, 3}}, 3, true},
      {"stops at Max", 8, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 10, false},
      {"stops at Min", 1, {{0, 2}}, 0, true},
      {"a move without movement", 4, {{0, 0}, {0, 0}}, 4, false},
      {"diagonal counts as horizontal", 4, {{2, -2}}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh box each time: OnChange fires for any edit since the focus came.
    box->Free();
    box = Place<TkxNumberBox>(10, 10, 100, 21);
    // The handler from SetUp went with the freed box.
    box->OnChange = [this](TObject*) { ++changes; };
    box->SetValue(c.start);
    changes = 0;
    float x = 50, y = 20;
    scene->MouseDown(TMouseButton::mbLeft, {}, x, y);
    for (const Move& m : c.moves) {
      x += m.dx;
      y += m.dy;
      scene->MouseMove(kLeftHeld, x, y);
    }
    // The press alone starts the drag, so this holds for the row without movement too.
    EXPECT_TRUE(box->Dragging());
    EXPECT_EQ(box->VerticalDrag(), c.vertical);
    scene->MouseUp(TMouseButton::mbLeft, {}, x, y);
    EXPECT_FALSE(box->Dragging());
    EXPECT_FLOAT_EQ(box->Value(), c.value);
    EXPECT_EQ(box->Text(), Utf8ToUtf16(IntToText(Trunc(c.value))));
    EXPECT_EQ(changes, c.value != c.start ? 1 : 0) << "OnChange once, at the end of a drag that stepped";
  }
}

// While dragging, a bar runs along the bottom edge after a horizontal step and along the right
// edge after a vertical one; without a drag nothing is drawn over the box.
TEST_F(NumberBoxTest, DragBarShowsTheDirection) {
  // The top byte of a pixel is its alpha; zero means nothing was painted there.
  auto barAt = [&](int X, int Y) { return (scene->PixelAt(X, Y) >> 24) != 0; };
  // Row 28 and column 107, three pixels in from the box's ends at 31 and 110.
  const int bottomRow = 10 + 21 - 3, rightColumn = 10 + 100 - 3;
  scene->PaintAll();
  EXPECT_FALSE(barAt(50, bottomRow));
  EXPECT_FALSE(barAt(rightColumn, 20));
  scene->MouseDown(TMouseButton::mbLeft, {}, 50, 20);
  scene->MouseMove(kLeftHeld, 52, 20);
  scene->PaintAll();
  EXPECT_TRUE(barAt(50, bottomRow));
  EXPECT_FALSE(barAt(rightColumn, 15));
  // From (52, 20) to (52, 10) is purely vertical, so the bar changes edges within the same drag.
  scene->MouseMove(kLeftHeld, 52, 10);
  scene->PaintAll();
  EXPECT_TRUE(barAt(rightColumn, 20));
  EXPECT_FALSE(barAt(50, bottomRow));
  EXPECT_EQ(scene->PixelAt(rightColumn, 20) >> 24, 0xAAu) << "the bar is drawn in translucent grey";
  scene->MouseUp(TMouseButton::mbLeft, {}, 52, 10);
  scene->PaintAll();
  EXPECT_FALSE(barAt(rightColumn, 20));
}

}  // namespace
}  // namespace kx::test
