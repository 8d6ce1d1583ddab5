// The text box: key scripts (typing, selection, word moves, deletion, clipboard keys), the
// mouse, scrolling the caret into view, change reporting and the context menu's items.
#include <gtest/gtest.h>

#include <vector>

#include "kx_display_lock.h"
#include "kx_clipboard.h"
#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Drives a text box through key scripts, mouse events and direct calls, then compares its text,
// caret, selection, clipboard and painted pixels with exact results. Most key behaviour sits in
// one table, where a single parameterised test replays each row on a box of its own; the longer
// stories have separate tests. The fixture gives the box a content part of known place and size,
// so scene coordinates can be worked out by hand, and counts the two callbacks the tests compare.
// Steps within a test build on each other: text, selection and clipboard carry over from one step
// to the next.
const TShiftState kShift{TShiftStateFlag::ssShift};
const TShiftState kCtrl{TShiftStateFlag::ssCtrl};
const TShiftState kCtrlShift{TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift};

class TextBoxTest : public GtkControlsTest {
protected:
  // Builds the box at (10, 10) with its content 4 in from either side, so the text starts at x =
  // 14 in the scene, and W = 200 leaves 192 for it. The content part has to exist before
  // BindStyleParts looks for it. The handlers come after SetText, so the starting text can't add
  // to the counters.
  TkxTextBox* MakeBox(const std::u16string& Text, float W = 200) {
    auto* box = Place<TkxTextBox>(10, 10, W, 21);
    content = Part<TkxContent>(box, "content");
    content->SetBounds(4, 0, W - 8, 21);
    // Leaves the mouse to the box itself, which turns a position into a caret place.
    content->SetHitTest(false);
    box->BindStyleParts();
    box->SetText(Text);
    box->OnTyping = [this](TObject*) { ++typing; };
    box->OnChange = [this](TObject*) { ++changes; };
    return box;
  }
  // Belongs to the box made last; read it only while that box lives.
  TkxContent* content = nullptr;
  // Counts reports, not real edits: Backspace at position 0 changes nothing and still adds one.
  int typing = 0;
  int changes = 0;
};

// One key press. A typed character has key 0, and a key that types nothing has ch 0.
struct Key {
  std::uint16_t key;
  char16_t ch;
  TShiftState shift;
};
// One table row: the starting state, the keys, and the state expected after the last of them.
// selStart is the left end of the selection, so it equals the caret after selecting backwards and
// whenever nothing is selected.
struct KeyScript {
  const char* name;
  std::u16string text;
  int caret;
  bool readOnly;
  std::vector<Key> keys;
  std::u16string textAfter;
  int caretAfter, selStart, selLength, typings;
};

class TextBoxKeys : public TextBoxTest, public ::testing::WithParamInterface<KeyScript> {};

TEST_P(TextBoxKeys, Script) {
  const KeyScript& k = GetParam();
  auto* box = MakeBox(k.text);
  box->SetReadOnly(k.readOnly);
  box->SetCaretPosition(k.caret);
  for (Key key : k.keys) {
    // KeyDown can write to the character it is given, as ClipboardKeys shows, so it gets local
    // copies.
    std::uint16_t code = key.key;
    char16_t ch = key.ch;
    box->KeyDown(code, ch, key.shift);
  }
  EXPECT_EQ(box->Text(), k.textAfter) << k.name;
  EXPECT_EQ(box->CaretPosition(), k.caretAfter) << k.name;
  EXPECT_EQ(box->SelStart(), k.selStart) << k.name;
  EXPECT_EQ(box->SelLength(), k.selLength) << k.name;
  EXPECT_EQ(typing, k.typings) << k.name;
}

// Positions count the characters before the caret. In "one two  three" the words start at 0, 4 and
// 9, so two Ctrl+Right presses go 0, 4, 9 and skip both spaces. Shift moves the caret while the
// other end stays: from 5, right, right, left gives 7 and then 6, which selects one character from
// 5. Deleting where nothing can be deleted still reports typing, but a read-only box reports none
// for a character or Delete.
INSTANTIATE_TEST_SUITE_P(
    Table, TextBoxKeys,
    ::testing::Values(
        KeyScript{"typing", u"ac", 1, false, {{0, u'b', {}}}, u"abc", 2, 2, 0, 1},
        KeyScript{"typing replaces the selection",
                  u"hello world", 0, false,
                  {{VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, {0, u'J', {}}},
                  u"Jllo world", 1, 1, 0, 1},
        KeyScript{"shift right twice then left", u"abcdefghij", 5, false,
                  {{VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, {VK_LEFT, 0, kShift}}, u"abcdefghij", 6, 5, 1, 0},
        KeyScript{"shift left selects backwards", u"abcdef", 4, false, {{VK_LEFT, 0, kShift}, {VK_LEFT, 0, kShift}},
                  u"abcdef", 2, 2, 2, 0},
        KeyScript{"home and end", u"abc", 1, false, {{VK_END, 0, {}}}, u"abc", 3, 3, 0, 0},
        KeyScript{"shift home", u"abcdef", 4, false, {{VK_HOME, 0, kShift}}, u"abcdef", 0, 0, 4, 0},
        KeyScript{"ctrl right to word starts", u"one two  three", 0, false, {{VK_RIGHT, 0, kCtrl}, {VK_RIGHT, 0, kCtrl}},
                  u"one two  three", 9, 9, 0, 0},
        KeyScript{"ctrl right reaches the end", u"one two", 4, false, {{VK_RIGHT, 0, kCtrl}}, u"one two", 7, 7, 0, 0},
        KeyScript{"ctrl left to word starts", u"one two three", 13, false, {{VK_LEFT, 0, kCtrl}, {VK_LEFT, 0, kCtrl}},
                  u"one two three", 4, 4, 0, 0},
        KeyScript{"ctrl shift left selects a word", u"one two", 7, false, {{VK_LEFT, 0, kCtrlShift}}, u"one two", 4, 4, 3, 0},
        KeyScript{"backspace", u"abc", 2, false, {{VK_BACK, 0, {}}}, u"ac", 1, 1, 0, 1},
        KeyScript{"backspace at 0", u"abc", 0, false, {{VK_BACK, 0, {}}}, u"abc", 0, 0, 0, 1},
        KeyScript{"delete", u"abc", 1, false, {{VK_DELETE, 0, {}}}, u"ac", 1, 1, 0, 1},
        KeyScript{"delete at the end", u"abc", 3, false, {{VK_DELETE, 0, {}}}, u"abc", 3, 3, 0, 1},
        KeyScript{"delete the selection", u"abcdef", 1, false, {{VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, {VK_DELETE, 0, {}}},
                  u"adef", 1, 1, 0, 1},
        KeyScript{"read-only moves and selects", u"abc", 0, true,
                  {{0, u'x', {}}, {VK_DELETE, 0, {}}, {VK_RIGHT, 0, kShift}}, u"abc", 1, 0, 1, 0},
        KeyScript{"caret beyond the text is clamped", u"abc", 9, false, {{VK_DELETE, 0, {}}}, u"abc", 3, 3, 0, 1}),
    [](const auto& Info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique. "read-only moves and selects" becomes "read_only_moves_and_selects"; a row name
      // with other punctuation needs another replacement here.
      std::string n = Info.param.name;
      for (char& c : n)
        if (c == ' ' || c == '-') c = '_';
      return n;
    });

TEST_F(TextBoxTest, ClipboardKeys) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* box = MakeBox(u"copy this");
  SetClipboardText(u"before");
  box->SetCaretPosition(0);
  std::uint16_t k = 'C';
  char16_t ch = 3;  // Ctrl+C types its control character
  box->KeyDown(k, ch, kCtrl);
  EXPECT_EQ(GetClipboardText(), u"before") << "an empty selection leaves the clipboard";
  // The control character is used up even when there was nothing to copy; left in place, it could
  // go on to be typed as text.
  EXPECT_EQ(ch, 0);

  box->SelectAll();
  // The shortcut goes by key code and Ctrl, so the character that comes along may be a control
  // character or a plain letter.
  k = 'C', ch = u'c';
  box->KeyDown(k, ch, kCtrl);
  EXPECT_EQ(GetClipboardText(), u"copy this");

  // Drops the selection made by SelectAll, so the paste inserts instead of replacing: "copy" +
  // "copy this" + " this".
  box->SetSelStart(4);
  k = 'V', ch = u'v';
  box->KeyDown(k, ch, kCtrl);
  EXPECT_EQ(box->Text(), u"copycopy this this");
  EXPECT_EQ(typing, 1);

  box->SelectAll();
  k = 'X', ch = 24;
  box->KeyDown(k, ch, kCtrl);
  EXPECT_EQ(box->Text(), u"");
  EXPECT_EQ(GetClipboardText(), u"copycopy this this");

  box->SetReadOnly(true);
  k = 'V', ch = u'V';
  box->KeyDown(k, ch, kCtrl);
  EXPECT_EQ(box->Text(), u"") << "read-only boxes take no paste";
  // The count stood at 1 after the first paste, so the cut and this refused paste together add
  // just one.
  EXPECT_EQ(typing, 2) << "but the paste key still reports typing";

  box->SetReadOnly(false);
  // Shift+Insert is the second paste shortcut. The clipboard still holds the text cut above, and
  // the box is empty, so exactly that text comes back.
  k = VK_INSERT, ch = 0;
  box->KeyDown(k, ch, kShift);
  EXPECT_EQ(box->Text(), u"copycopy this this");
}

TEST_F(TextBoxTest, ContextMenuItemsFollowTheState) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* box = MakeBox(u"text");
  // The menu is fetched once; UpdateContextMenu then changes the same items, so the pointer serves
  // all the cases.
  TPopupMenu* menu = box->ContextMenuItems();
  ASSERT_EQ(menu->Count(), 5);
  const char* captions[] = {"Cut", "Copy", "Paste", "Delete", "Select All"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menu->Items(i)->Caption(), captions[i]);
  // The first three fields set up the box and the clipboard; the other five are the expected
  // enabled states in menu order.
  struct Case {
    bool readOnly, selectAll, clipboard;
    bool cut, copy, paste, del, all;
  };
  for (Case c : {Case{false, false, true, false, false, true, false, true},
                 Case{false, true, true, true, true, true, true, false},
                 Case{true, true, true, false, true, false, false, false}}) {
    box->SetReadOnly(c.readOnly);
    // Removes the selection left by the case before, so that only selectAll decides whether there
    // is one.
    box->SetSelLength(0);
    box->SetCaretPosition(1);
    if (c.selectAll) box->SelectAll();
    SetClipboardText(c.clipboard ? u"x" : u"");
    box->UpdateContextMenu();
    EXPECT_EQ(menu->Items(0)->Enabled(), c.cut);
    EXPECT_EQ(menu->Items(1)->Enabled(), c.copy);
    EXPECT_EQ(menu->Items(2)->Enabled(), c.paste);
    EXPECT_EQ(menu->Items(3)->Enabled(), c.del);
    EXPECT_EQ(menu->Items(4)->Enabled(), c.all);
  }
  // The last case left the box read-only, which forbids deleting.
  box->SetReadOnly(false);
  box->SelectAll();
  menu->Items(3)->Click();
  EXPECT_EQ(box->Text(), u"") << "the Delete item deletes the selection";
}

TEST_F(TextBoxTest, MousePutsTheCaretByCharacterHalves) {
  auto* box = MakeBox(u"MMMM");
  // The edges of the second M are measured, so the test holds for any font. A click at three
  // quarters of its width gives caret 2, at one quarter caret 1.
  const float x1 = box->CaretX(1), x2 = box->CaretX(2);
  ASSERT_GT(x2, x1);
  const float left = 10 + 4;  // box and content offsets in the scene
  scene->Click(left + x1 + (x2 - x1) * 0.75f, 15);
  EXPECT_EQ(box->CaretPosition(), 2) << "the right half of a character puts the caret after it";
  scene->Click(left + x1 + (x2 - x1) * 0.25f, 15);
  EXPECT_EQ(box->CaretPosition(), 1);
  scene->Click(left + 150, 15);
  EXPECT_EQ(box->CaretPosition(), 4) << "beyond the text: the end";
  // The press lies in the left half of the first M and fixes one end at 0; the release just past
  // the second M puts the caret at 2, so two characters are selected.
  scene->MouseDown(TMouseButton::mbLeft, {}, left + 1, 15);
  scene->MouseMove({TShiftStateFlag::ssLeft}, left + x2 + 0.5f, 15);
  scene->MouseUp(TMouseButton::mbLeft, {}, left + x2 + 0.5f, 15);
  EXPECT_EQ(box->SelStart(), 0);
  EXPECT_EQ(box->SelLength(), 2);
}

TEST_F(TextBoxTest, LongTextScrollsTheCaretIntoView) {
  auto* box = MakeBox(u"", 60);
  box->SetText(u"a long line of text that does not fit into the box at all");
  box->SetCaretPosition(box->Text().size());
  // FirstVisible counts from 1, so 1 means the view is not scrolled.
  EXPECT_GT(box->FirstVisible(), 1);
  EXPECT_LE(box->CaretX(box->CaretPosition()), content->Width());
  std::uint16_t k = VK_HOME;
  char16_t ch = 0;
  box->KeyDown(k, ch, {});
  EXPECT_EQ(box->FirstVisible(), 1);
}

// A shorter text brings the view back to show all it can: the box that showed the end of a long
// text shows the whole of a short one, and a deletion at the end pulls the text back in.
TEST_F(TextBoxTest, AShorterTextBringsTheViewBack) {
  auto* box = MakeBox(u"", 60);
  const std::u16string long_ = u"a long line of text that does not fit into the box at all";
  box->SetText(long_);
  box->SelectAll();
  // SelectAll takes the caret to the end of the text, and that is what scrolls the view.
  ASSERT_GT(box->FirstVisible(), 1);
  box->SetText(u"short");
  box->SelectAll();
  EXPECT_EQ(box->FirstVisible(), 1);

  box->SetText(long_);
  box->SetCaretPosition(int(long_.size()));
  const int scrolled = box->FirstVisible();
  for (int i = 0; i < 5; ++i) {
    std::uint16_t k = VK_BACK;
    char16_t ch = 0;
    box->KeyDown(k, ch, {});
  }
  EXPECT_LT(box->FirstVisible(), scrolled) << "the deleted room is filled from the left";
  EXPECT_LE(box->CaretX(box->CaretPosition()), content->Width());
}

// The caret at the end of a text of any length: the first visible character is the first from
// which the text up to the caret fits the content, as a walk over the whole text finds it.
TEST_F(TextBoxTest, CaretAtTheEndShowsAsMuchAsFits) {
  // Makes N characters with a space at every seventh place, beginning "abcdef hijklm ", so that
  // widths vary as in real text.
  auto words = [](int N) {
    std::u16string t;
    for (int i = 0; int(t.size()) < N; ++i) t += i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26);
    return t.substr(0, std::size_t(N));
  };
  const std::u16string texts[] = {words(60), words(5000), std::u16string(3000, u'm'), words(100000)};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(text.size());
    auto* box = MakeBox(text, 120);
    std::uint16_t k = VK_END;
    char16_t ch = 0;
    box->KeyDown(k, ch, {});
    const int f = box->FirstVisible(), c = box->CaretPosition();
    ASSERT_EQ(c, int(text.size()));
    TkxCanvas* canvas = box->ObjectCanvas();
    // Measuring uses the canvas's font, so it must be the box's own for the widths to agree.
    canvas->Font().Assign(*box->Font());
    // Width of the characters From to c, both counted from 1: with c = 60, From = 51 measures the
    // last ten. The wide rectangle keeps the box's width out of the result.
    auto width = [&](int From) {
      TkxRect r = RectOf(0, 0, 10000, 21);
      canvas->MeasureText(r, r, text.substr(std::size_t(From - 1), std::size_t(c - From + 1)), false,
                          box->TextAlign(), TkxTextAlign::kxTextAlignCenter);
      return r.Right - r.Left;
    };
    EXPECT_LE(width(f), content->Width());
    // Together with the line above this pins f to one value. It needs f > 1, because From = 0
    // would make substr throw; the texts are long enough for that.
    EXPECT_GT(width(f - 1), content->Width()) << "one character more does not fit";
    box->Free();
  }
}

// What a paint shows of a text wider than the box: its characters from the first visible one,
// at the content's left whatever the alignment (where the caret's place is measured from),
// however long the text.
TEST_F(TextBoxTest, ATextWiderThanTheBoxShowsFromItsFirstVisibleCharacter) {
  struct Case {
    const char* Name;
    std::u16string Text;
    TkxTextAlign Align;
  };
  // In the last two rows only the W leaves ink, and the spaces make the line too wide. Centring or
  // right-aligning the whole line would push the W out of the checked strip.
  const Case cases[] = {
      {"long", std::u16string(20000, u'W'), TkxTextAlign::kxTextAlignNear},
      {"centred", u"W" + std::u16string(600, u' '), TkxTextAlign::kxTextAlignCenter},
      {"far", u"W" + std::u16string(600, u' '), TkxTextAlign::kxTextAlignFar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* box = MakeBox(c.Text);
    box->SetTextAlign(c.Align);
    box->SetCaretPosition(0);
    ASSERT_EQ(box->FirstVisible(), 1);
    scene->Background = 0;
    scene->PaintAll();
    // The content starts at 14 in the scene; "W" is wider than 6 pixels.
    EXPECT_GT(PaintedIn(RectOf(14, 10, 20, 31)), 0);
    box->Free();
  }
}

TEST_F(TextBoxTest, ChangeFiresOnlyWhenModifiedSinceFocus) {
  auto* box = MakeBox(u"abc");
  auto* other = Place<TkxButton>(0, 100, 80, 22);
  scene->SetFocused(box);
  EXPECT_EQ(box->SelLength(), 3) << "focus selects everything";
  scene->SetFocused(other);
  EXPECT_EQ(changes, 0);
  scene->SetFocused(box);
  // Focus has selected "abc", so the x replaces all of it.
  scene->KeyDown(0, u'x');
  scene->KeyDown(VK_RETURN);
  EXPECT_EQ(changes, 1);
  scene->SetFocused(other);
  // Enter reports the change but does not settle it: leaving the box reports it once more.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(box->Text(), u"x");
}

TEST_F(TextBoxTest, PasswordBoxPaintsDotsAndMovesByTheWidthOfA) {
  auto* box = MakeBox(u"secret");
  box->SetPassword(true);
  scene->Background = 0;
  scene->PaintAll();
  const float a = box->CaretX(1) - box->CaretX(0);
  EXPECT_GT(a, 0);
  // The letters of "secret" differ in width, but in a password box each takes the same step.
  EXPECT_FLOAT_EQ(box->CaretX(3) - box->CaretX(0), 3 * a);
  int painted = 0;
  // Scans one pixel row near the middle of the box across six steps. The background is
  // transparent, so a pixel with any alpha was drawn by the box.
  for (int x = 14; x < 14 + int(6 * a); ++x)
    if ((scene->PixelAt(x, 20) >> 24) != 0) ++painted;
  EXPECT_GT(painted, 6) << "a dot for every character";
}

}  // namespace
}  // namespace kx::test
