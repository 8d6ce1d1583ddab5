// The memo: its line table (breaks, wrapping, incremental updates against a full rebuild), the
// mapping between text indexes, caret positions and points, editing keys with undo, the
// clipboard, the context menu and the scroll bars. Text is measured by a fake canvas: every
// character 10 wide except 'M' (60) and 'i' (5), every line 20 high.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kx_clipboard.h"
#include "kx_canvas_cairo.h"
#include "kx_controls_fixture.h"
#include "kx_display_lock.h"

namespace kx::test {
namespace {

const TShiftState kShift{TShiftStateFlag::ssShift};
const TShiftState kCtrl{TShiftStateFlag::ssCtrl};

// ExpectCutForTheTextArea measures with this function too, so the memo's table and the fresh cut
// share the same widths; a character given another width here changes both sides of that
// comparison.
float FakeWidth(char16_t C) { return C == u'M' ? 60.0f : C == u'i' ? 5.0f : 10.0f; }

class TFixedWidthCanvas : public TkxCanvasCairo {
public:
  explicit TFixedWidthCanvas(TkxBitmap& Bitmap) : TkxCanvasCairo(Bitmap) {}
  // Ignores the bounding rectangle, the wrap flag and both alignments: the text counts as one
  // unbroken line. R.Left and R.Top must be set by the caller, since they are the origin the size
  // is added to. "Mia" at Left 0 gives Right 75 (60 + 5 + 10) and Bottom 20 below Top; empty text
  // gives a rectangle of no width and no height.
  void MeasureText(TkxRect& R, const TkxRect&, const std::u16string& Text, bool, TkxTextAlign, TkxTextAlign) override {
    float w = 0;
    for (char16_t c : Text) w += FakeWidth(c);
    R.Right = R.Left + w;
    R.Bottom = R.Top + (Text.empty() ? 0 : 20);
  }
};

class TFixedWidthScene : public TkxTestScene {
public:
  // The canvas is made on the first request over the scene's own bitmap and kept, so measuring and
  // painting go through one object for as long as the scene lives.
  TkxCanvas* GetCanvas() override {
    if (!canvas_) canvas_ = std::make_unique<TFixedWidthCanvas>(Bitmap());
    return canvas_.get();
  }
  ~TFixedWidthScene() override = default;

private:
  std::unique_ptr<TFixedWidthCanvas> canvas_;
};

class MemoTest : public GtkControlsTest {
protected:
  // The base SetUp has to run first, because it provides the scene that is freed here. Its
  // replacement goes into the same `scene` pointer, so the fixture's helpers and each test work
  // with fixed widths without further setup.
  void SetUp() override {
    GtkControlsTest::SetUp();
    scene->Free();
    scene = Create<TFixedWidthScene>(nullptr);
    scene->SetSize(300, 300);
  }
  // Makes a memo with no scroll bar parts. OnChange is attached only after the first SetText, so
  // `changes` starts at 0 for the test even when Text is not empty.
  TkxMemo* MakeMemo(float W, float H, const std::u16string& Text = u"") {
    auto* memo = Place<TkxMemo>(0, 0, W, H);
    memo->BindStyleParts();
    memo->SetText(Text);
    memo->OnChange = [this](TObject*) { ++changes; };
    return memo;
  }
  // A memo with hand-made scroll bar parts, so that it scrolls.
  TkxMemo* MakeScrolledMemo(float W, float H) {
    // The parts are created before BindStyleParts so that it has bars to bind. OnChange is not
    // attached here, so `changes` does not count for these memos. `vbar` and `hbar` refer to the
    // parts of the memo made last; a test that makes several must read them before the next one is
    // made.
    auto* memo = Place<TkxMemo>(0, 0, W, H);
    vbar = Part<TkxScrollBar>(memo, "vscrollbar");
    hbar = Part<TkxScrollBar>(memo, "hscrollbar");
    memo->BindStyleParts();
    return memo;
  }
  // Calls KeyDown on the memo directly, so no focus is needed and no key release follows. A typed
  // character comes with Key 0 and its code in Ch; an editing key comes with its VK code and Ch 0.
  static void Press(TkxMemo* Memo, std::uint16_t Key, char16_t Ch = 0, TShiftState Shift = {}) {
    Memo->KeyDown(Key, Ch, Shift);
  }
  // One KeyDown per character, so the memo sees separate edits: "cd" fires OnChange twice, even
  // where undo later treats the run as one record.
  static void Type(TkxMemo* Memo, const std::u16string& S) {
    for (char16_t c : S) Press(Memo, 0, c);
  }
  TkxScrollBar* vbar = nullptr;
  TkxScrollBar* hbar = nullptr;
  int changes = 0;
};

// ---- the line table (the model's own cut is tested in memo_text_test.cpp)

TEST_F(MemoTest, AlignedTextAlwaysWraps) {
  // Six characters are 60 wide in a memo of 50. Line starts are text positions counted from 1, so
  // {1, 5} means a first line of four characters: five would fill the 50 exactly, and the line
  // breaks one character before that.
  auto* memo = MakeMemo(50, 100, u"aaaaaa");
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1}));
  memo->SetTextAlignment(TAlignment::taCenter);
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1, 5})) << "centred without WordWrap";
  memo->SetTextAlignment(TAlignment::taLeftJustify);
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1}));
}

TEST_F(MemoTest, AdvanceStepsOverBreaks) {
  auto* memo = MakeMemo(100, 100, u"ab\r\ncd");
  EXPECT_EQ(memo->Advance({0, 2}, 1), (TkxCaretPos{1, 0})) << "CR LF is stepped over as one";
  EXPECT_EQ(memo->Advance({1, 0}, -1), (TkxCaretPos{0, 2}));
  // Moving further than the text reaches stops at its end: from the start only five steps exist
  // (a, b, the break, c, d), and the other fifteen are dropped.
  EXPECT_EQ(memo->Advance({0, 0}, 20), (TkxCaretPos{1, 2}));
}

TEST_F(MemoTest, HardLinesWithoutACanvas) {
  // A memo outside any scene cannot measure; it still splits its text at line breaks, and edits
  // update the table as a rebuild would.
  auto memo = CreateUnique<TkxMemo>();
  memo->SetWordWrap(true);
  memo->SetText(u"one\r\ntwo");
  // "one" takes positions 1 to 3 and its CR LF 4 and 5, so "two" starts at 6. The insertion below
  // adds three characters at 6 and pushes "two" to 9; removing the first break then joins "one"
  // and "x", leaving a start at 4 + 2 + 1 = 7.
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1, 6}));
  memo->InsertText({1, 0}, u"x\r\n", {});
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1, 6, 9}));
  memo->DeleteText({0, 3}, 2, {});
  EXPECT_EQ(memo->Text(), u"onex\r\ntwo");
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1, 7}));
}

TEST_F(MemoTest, WrappedLinesFollowTheWidth) {
  auto* memo = Place<TkxMemo>(0, 0, 50, 100);
  // The content part fills the memo, so that SetWidth below changes the text area through the
  // arrangement and not by a direct call to rebuild.
  Part<TkxContent>(memo, "content")->SetAlign(TkxAlign::kaClient);
  memo->BindStyleParts();
  memo->SetText(u"aaaaaaaa");
  memo->SetWordWrap(true);
  EXPECT_EQ(memo->LineCount(), 2);
  memo->SetCaret({1, 2});
  // Caret positions are line and column, which a new wrap changes; the index into the text does
  // not change. Four characters fit a line at width 50, so {1, 2} is index 4 + 2 = 6, counted from
  // 0 unlike the line starts. At width 30 two characters fit, which makes four lines.
  const int index = memo->CaretToIndex(memo->Caret());
  memo->SetWidth(30);
  EXPECT_EQ(memo->LineCount(), 4) << "an arrangement re-wraps";
  EXPECT_EQ(memo->CaretToIndex(memo->Caret()), index) << "the caret keeps its place in the text";
}

// A long line pasted into a wrapping memo brings the vertical bar, which narrows the text area:
// what is typed at the end still lands at the end, and the caret after it.
TEST_F(MemoTest, TypingLandsAtTheCaretWhenTheBarNarrowsTheText) {
  kx_test::DisplayLock clipboard("clipboard");
  // Ten characters stay on one line and never need the bar. The other lengths fill far more than
  // the ten lines in view, so the wrap width changes during the paste itself.
  for (const int length : {10, 1000, 3000, 6000, 20000}) {
    auto* memo = MakeScrolledMemo(200, 200);
    memo->SetWordWrap(true);
    scene->SetFocused(memo);
    const std::u16string line(std::size_t(length), u'x');
    SetClipboardText(line);
    Press(memo, 'V', 22, kCtrl);
    // A paste leaves its text selected. Moving to the end drops the selection; without it the
    // first typed character would replace the whole pasted line.
    Press(memo, VK_END, 0, kCtrl);
    Type(memo, u"abcd");
    EXPECT_EQ(memo->Text(), line + u"abcd") << length;
    EXPECT_EQ(memo->CaretToIndex(memo->Caret()), length + 4) << length;
    memo->Free();
  }
}

// The memo's table against a cut of its whole text from scratch, at the width the text area has
// now: edits must leave the one the other would make.
void ExpectCutForTheTextArea(TkxMemo* Memo, const std::string& Where) {
  const TkxRect area = Memo->TextRect();
  // Checked first, since the fresh cut below takes its layout from the memo: with a stale width
  // both tables would agree with each other and still not suit the text area. A memo that does not
  // wrap has layout width 0.
  ASSERT_EQ(Memo->TextModel().Layout().Width, Memo->WrapActive() ? area.Right - area.Left : 0) << Where;
  TkxMemoText fresh([](char16_t C) { return std::optional<float>(FakeWidth(C)); });
  fresh.SetText(Memo->Text(), Memo->TextModel().Layout());
  ASSERT_EQ(Memo->LinesBegs(), fresh.Starts()) << Where;
  // The longest line is kept up to date by edits as well, so it is compared separately; equal line
  // starts would not show a wrong one.
  ASSERT_EQ(Memo->LongestLine(), fresh.LongestLine()) << Where;
}

// Keys, mouse and clipboard in a wrapping memo whose vertical bar comes and goes: 19 characters
// a line without the bar, 17 with it, ten lines in view.
TEST_F(MemoTest, EditsKeepTheCutWhileTheBarComesAndGoes) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* memo = MakeScrolledMemo(200, 200);
  memo->SetWordWrap(true);
  scene->SetFocused(memo);
  const std::u16string a(1, u'a'), crlf = u"\r\n";
  auto times = [](int N, const std::u16string& S) {
    std::u16string r;
    for (int i = 0; i < N; ++i) r += S;
    return r;
  };
  auto press = [memo](int N, std::uint16_t Key, char16_t Ch = 0, TShiftState Shift = {}) {
    for (int i = 0; i < N; ++i) Press(memo, Key, Ch, Shift);
  };
  // The text that "typed_at_the_caret" leaves, 161 characters long: ten, three breaks of two each,
  // "xyz", then 142. Later steps are expected to come back to it through cut, paste and undo.
  const std::u16string broken = times(10, a) + times(3, crlf) + u"xyz" + times(142, a);
  struct Step {
    const char* name;
    std::function<void()> act;
    std::u16string text;
    // Steps run in order on one memo, each from the text and caret the previous one left. 170
    // characters at 19 a line make nine lines, so no bar; 190 make ten and bring it. After 38
    // backspaces 152 remain, nine lines even at 17 a line, so the bar goes. The last step needs
    // exactly 150 moves left: 153 characters follow the Q, and each of the three breaks is passed
    // in one move.
    bool bar;
  } steps[] = {
      {"nine_lines", [&] { Type(memo, times(170, a)); }, times(170, a), false},
      {"the_tenth_line_brings_the_bar", [&] { Type(memo, times(20, u"b")); }, times(170, a) + times(20, u"b"), true},
      {"backspaces_take_it_away", [&] { press(38, VK_BACK); }, times(152, a), false},
      {"breaks_in_the_middle", [&] {
         press(1, VK_HOME, 0, kCtrl);
         press(10, VK_RIGHT);
         press(3, VK_RETURN);
       }, times(10, a) + times(3, crlf) + times(142, a), true},
      {"typed_at_the_caret", [&] { Type(memo, u"xyz"); }, broken, true},
      {"cut_everything", [&] {
         memo->SelectAll();
         press(1, 'X', 24, kCtrl);
       }, u"", false},
      {"paste_it_back", [&] { press(1, 'V', 22, kCtrl); }, broken, true},
      {"undo_the_paste", [&] { memo->Undo(); }, u"", false},
      {"undo_the_cut", [&] { memo->Undo(); }, broken, true},
      {"click_and_type", [&] {
         press(1, VK_HOME, 0, kCtrl);
         scene->Click(52, 5);
         Type(memo, u"Q");
       }, times(5, a) + u"Q" + broken.substr(5), true},
      {"delete_after_the_caret", [&] { press(3, VK_DELETE); }, times(5, a) + u"Q" + broken.substr(8), true},
      {"shift_delete_cuts_a_selection", [&] {
         press(1, VK_END, 0, kCtrl);
         press(150, VK_LEFT, 0, kShift);
         press(1, VK_DELETE, 0, kShift);
       }, times(5, a) + u"Q", false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(memo->Text(), step.text) << step.name;
    // The bar is checked before the cut because it decides the width of the text area that the cut
    // is compared at.
    EXPECT_EQ(vbar->Visible(), step.bar) << step.name;
    ExpectCutForTheTextArea(memo, step.name);
  }
}

// Edits through the control in a text of a million characters, wrapped and not: each leaves
// the table a cut from scratch makes.
TEST_F(MemoTest, EditsInAMillionCharactersKeepTheCut) {
  kx_test::DisplayLock clipboard("clipboard");
  std::u16string text;
  // Every line ends in CR LF, the last one too, so the text ends with an empty line, and the first
  // step types there.
  for (int i = 0; text.size() < 1000000; ++i) text += u"line " + Utf8ToUtf16(std::to_string(i)) + u" of the text\r\n";
  for (const bool wrap : {true, false}) {
    auto* memo = MakeScrolledMemo(150, 200);
    memo->SetWordWrap(wrap);
    memo->SetText(text);
    scene->SetFocused(memo);
    // Taken once, before any edit. The steps ahead of its use change only the end of the text, so
    // it still names a line in the middle when step 2 runs.
    const int middle = memo->LineCount() / 2;
    // The steps depend on each other: the selection cut in step 3 is what step 4 pastes near the
    // top, and step 5 takes back the paste first and the cut second.
    const std::function<void()> steps[] = {
        [&] { Press(memo, VK_END, 0, kCtrl); Type(memo, u"the end, and a long line after it"); },
        [&] { Press(memo, VK_BACK); Press(memo, VK_BACK); },
        [&] { memo->SetCaret({middle, 3}); Type(memo, u"in the middle"); Press(memo, VK_RETURN); },
        [&] { for (int i = 0; i < 40; ++i) Press(memo, VK_RIGHT, 0, kShift); Press(memo, 'X', 24, kCtrl); },
        [&] { memo->SetCaret({2, 0}); Press(memo, 'V', 22, kCtrl); },
        [&] { memo->Undo(); memo->Undo(); },
        [&] { Press(memo, VK_DELETE); Press(memo, VK_DELETE); },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      steps[i]();
      ExpectCutForTheTextArea(memo, (wrap ? "wrapped, step " : "unwrapped, step ") + std::to_string(i));
    }
    memo->Free();
  }
}

// ---- points

TEST_F(MemoTest, PointsAndCarets) {
  auto* memo = MakeMemo(200, 100, u"abcd\r\nxy");
  EXPECT_EQ(memo->CaretToPoint({0, 2}).X, 20);
  EXPECT_EQ(memo->CaretToPoint({1, 1}).Y, 20);
  // A point goes to the nearest gap between characters: 14 is closer to 10 and gives column 1, 16
  // is closer to 20 and gives column 2. Points left or right of the text stop at the line's ends,
  // and a point below the last line (y 90) counts as on that line.
  struct Case {
    float x, y;
    TkxCaretPos caret;
  } cases[] = {{14, 5, {0, 1}},  {16, 5, {0, 2}}, {36, 5, {0, 4}}, {190, 5, {0, 4}},
               {-5, 5, {0, 0}},  {3, 25, {1, 0}}, {8, 90, {1, 1}}};
  for (const Case& c : cases) EXPECT_EQ(memo->PointToCaret(PointOf(c.x, c.y)), c.caret) << c.x << ", " << c.y;

  // "abcd" is 40 wide, so in 200 it now starts at 160. Point 176 lies 16 into the line, and rounds
  // to column 2 as it did when left aligned.
  memo->SetTextAlignment(TAlignment::taRightJustify);
  EXPECT_EQ(memo->CaretToPoint({0, 0}).X, 160);
  EXPECT_EQ(memo->PointToCaret(PointOf(176, 5)), (TkxCaretPos{0, 2}));
}

TEST_F(MemoTest, MouseSelects) {
  auto* memo = MakeMemo(200, 100, u"one two three");
  scene->Click(14, 5);
  EXPECT_EQ(memo->Caret(), (TkxCaretPos{0, 1}));
  EXPECT_FALSE(memo->SelectionActive()) << "a click leaves no empty selection";
  // The press at 14 sets column 1, and the drag to 56 rounds to column 6, so the selection is the
  // five characters between. The move passes ssLeft to report the button as held.
  scene->MouseDown(TMouseButton::mbLeft, {}, 14, 5);
  scene->MouseMove({TShiftStateFlag::ssLeft}, 56, 5);
  scene->MouseUp(TMouseButton::mbLeft, {}, 56, 5);
  EXPECT_EQ(memo->SelText(), u"ne tw");
  scene->DoubleClick(55, 5);
  EXPECT_EQ(memo->SelText(), u"two ") << "a double click selects the word and its spaces";
  EXPECT_TRUE(memo->SelectionActive()) << "and the release keeps it";
}

// ---- keys and undo

struct Key {
  std::uint16_t key;
  char16_t ch;
  TShiftState shift;
};
// Script compares only the key field with this value, so the other two do not matter.
const Key kUndo{0xFFFF, 0, {}};  // not a key: runs the context menu's Undo
const Key kBack{VK_BACK, 0, {}};
const Key kDel{VK_DELETE, 0, {}};
const Key kLeftKey{VK_LEFT, 0, {}};
Key Ch(char16_t C) { return {0, C, {}}; }

struct KeyScript {
  const char* name;
  std::u16string text;
  TkxCaretPos caret;
  std::vector<Key> keys;
  std::u16string textAfter;
  std::u16string selectedAfter;
  // Undo records left after all the keys have run, those used up by kUndo no longer counted.
  int records;
};

class MemoKeys : public MemoTest, public ::testing::WithParamInterface<KeyScript> {};

TEST_P(MemoKeys, Script) {
  const KeyScript& k = GetParam();
  auto* memo = MakeMemo(200, 200, k.text);
  memo->SetCaret(k.caret);
  for (Key key : k.keys) {
    if (key.key == kUndo.key)
      memo->Undo();
    else
      Press(memo, key.key, key.ch, key.shift);
  }
  EXPECT_EQ(memo->Text(), k.textAfter);
  EXPECT_EQ(memo->SelText(), k.selectedAfter);
  EXPECT_EQ(memo->UndoStack().Count(), k.records);
  // The text and selection are checked before the rebuild, so they show what the keys alone
  // produced. Afterwards the line table and the Lines() view must agree on the number of lines.
  memo->RebuildLines();
  EXPECT_EQ(memo->LineCount(), memo->Lines()->Count());
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores. Runs of typing, Backspace or Delete at one place share a record; moving the caret
// starts another, so with a, b, Left, c one Undo removes only the c. Replacing a selection is one
// record as well. In "up_and_down_keep_the_column" column 3 becomes 1 on the one-letter line and
// is still 1 on the next, giving "a!bcd". In "word_moves" the end of the first line is a stop of
// its own, so reaching "three" takes two moves.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoKeys,
    ::testing::Values(
        KeyScript{"typing_is_undone_at_once", u"", {0, 0}, {Ch('a'), Ch('b'), Ch('c'), kUndo}, u"", u"", 0},
        KeyScript{"typing_elsewhere_is_a_new_record", u"", {0, 0}, {Ch('a'), Ch('b'), kLeftKey, Ch('c'), kUndo}, u"ab",
                  u"", 1},
        KeyScript{"backspaces_merge", u"abcdef", {0, 6}, {kBack, kBack, kBack, kUndo}, u"abcdef", u"def", 0},
        KeyScript{"deletes_merge", u"abcdef", {0, 0}, {kDel, kDel, kDel, kUndo}, u"abcdef", u"abc", 0},
        KeyScript{"backspace_joins_lines", u"ab\r\ncd", {1, 0}, {kBack}, u"abcd", u"", 1},
        KeyScript{"the_break_comes_back_unselected", u"ab\r\ncd", {1, 0}, {kBack, kUndo}, u"ab\r\ncd", u"", 0},
        KeyScript{"typing_over_a_selection_is_undone_in_one_step",
                  u"abcdef",
                  {0, 1},
                  {{VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, Ch('X'), kUndo},
                  u"abcdef",
                  u"bcd",
                  0},
        KeyScript{"shift_right_selects", u"abcdef", {0, 1}, {{VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}, {VK_RIGHT, 0, kShift}},
                  u"abcdef", u"bcd", 0},
        KeyScript{"delete_at_the_end_records_nothing", u"abc", {0, 3}, {kDel}, u"abc", u"", 0},
        KeyScript{"enter_splits_the_line", u"abcd", {0, 2}, {{VK_RETURN, 0, {}}}, u"ab\r\ncd", u"", 1},
        KeyScript{"enter_over_a_selection", u"abcd", {0, 1}, {{VK_RIGHT, 0, kShift}, {VK_RETURN, 0, {}}, kUndo}, u"abcd",
                  u"b", 0},
        KeyScript{"ctrl_z_changes_nothing", u"ab", {0, 2}, {Ch('c'), {'Z', u'z', kCtrl}, {'Z', 26, kCtrl}}, u"abc", u"", 1},
        KeyScript{"up_and_down_keep_the_column", u"abcd\r\nx\r\nabcd", {0, 3},
                  {{VK_DOWN, 0, {}}, {VK_DOWN, 0, {}}, Ch('!')}, u"abcd\r\nx\r\na!bcd", u"", 1},
        KeyScript{"ctrl_home_and_end", u"ab\r\ncd", {0, 1}, {{VK_END, 0, kCtrl}, Ch('!'), {VK_HOME, 0, kCtrl}, Ch('?')},
                  u"?ab\r\ncd!", u"", 2},
        KeyScript{"word_moves", u"one two\r\nthree", {0, 0}, {{VK_RIGHT, 0, kCtrl}, Ch('_'), {VK_RIGHT, 0, kCtrl},
                  {VK_RIGHT, 0, kCtrl}, Ch('^')}, u"one _two\r\n^three", u"", 2}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(MemoTest, ReadOnlyRefusesEdits) {
  auto* memo = MakeMemo(200, 100, u"keep");
  memo->SetReadOnly(true);
  // In the middle of the text, so that Enter, typing and Backspace would each have something to
  // change.
  memo->SetCaret({0, 2});
  Press(memo, VK_RETURN);
  Type(memo, u"xy");
  Press(memo, VK_BACK);
  // Read-only holds for calls from the program as well as for keys: neither SetText nor an added
  // line gets through.
  memo->SetText(u"other");
  memo->Lines()->Add(u"more");
  EXPECT_EQ(memo->Text(), u"keep");
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1}));
  memo->SelectAll();
  EXPECT_EQ(memo->SelText(), u"keep") << "selecting still works";
  EXPECT_EQ(changes, 0);
}

TEST_F(MemoTest, NewTextClearsTheUndoRecords) {
  auto* memo = MakeMemo(200, 100, u"");
  Type(memo, u"abc");
  ASSERT_EQ(memo->UndoStack().Count(), 1);
  memo->SetText(u"x");
  EXPECT_EQ(memo->UndoStack().Count(), 0) << "old records would point into the old text";
  // With no records left, Undo changes nothing.
  memo->Undo();
  EXPECT_EQ(memo->Text(), u"x");
  Type(memo, u"y");
  // A change through Lines() drops the records too, including the one just made by typing "y".
  memo->Lines()->Add(u"line");
  EXPECT_EQ(memo->UndoStack().Count(), 0);
}

TEST_F(MemoTest, CharCaseConvertsStoredAndTypedText) {
  auto* memo = MakeMemo(200, 100);
  // The case is set before the text here and again below, so these checks cover conversion as text
  // is stored or typed, not what happens to text already there.
  memo->SetCharCase(TEditCharCase::ecUpperCase);
  memo->SetText(u"ab\u00e9");
  EXPECT_EQ(memo->Text(), u"AB\u00c9");
  memo->SetCaret({0, 3});
  Type(memo, u"z");
  EXPECT_EQ(memo->Text(), u"AB\u00c9Z");
  memo->SetCharCase(TEditCharCase::ecLowerCase);
  memo->SetText(u"MiXeD");
  EXPECT_EQ(memo->Text(), u"mixed");
}

TEST_F(MemoTest, ChangeFiresOncePerActualChange) {
  auto* memo = MakeMemo(200, 100, u"a");
  changes = 0;
  // Setting the text it already has is not a change and fires nothing.
  memo->SetText(u"a");
  EXPECT_EQ(changes, 0);
  memo->SetText(u"b");
  EXPECT_EQ(changes, 1);
  memo->SetCaret({0, 1});
  Type(memo, u"cd");
  EXPECT_EQ(changes, 3);
  // Replaces the counting handler, so the checks run inside the Enter key press. The caret stands
  // after "bcd", which makes the new last line empty.
  memo->OnChange = [memo](TObject*) {
    // The handler sees the new lines already in place.
    EXPECT_EQ(memo->LineCount(), memo->Lines()->Count());
    EXPECT_EQ(memo->Line(memo->LineCount() - 1), u"");
  };
  Press(memo, VK_RETURN);
}

TEST_F(MemoTest, MaxLengthCutsInsertions) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* memo = MakeMemo(200, 100, u"abcd");
  memo->SetMaxLength(5);
  memo->SetCaret({0, 4});
  // There is room for one more character, so only "1" of the five is inserted.
  SetClipboardText(u"12345");
  Press(memo, 'V', u'v', kCtrl);
  EXPECT_EQ(memo->Text(), u"abcd1");
  EXPECT_EQ(memo->SelText(), u"1") << "pasted text is left selected";
  // Drops the selection the paste left; otherwise "x" would replace the "1" and fit.
  Press(memo, VK_END);
  Type(memo, u"x");
  EXPECT_EQ(memo->Text(), u"abcd1") << "an insertion that does not fit inserts nothing";
  // The refused "x" left no record, so this undoes the paste.
  memo->Undo();
  EXPECT_EQ(memo->Text(), u"abcd");
}

TEST_F(MemoTest, LinesEditTheText) {
  auto* memo = MakeMemo(200, 100);
  TkxWideStrings* lines = memo->Lines();
  lines->Add(u"one");
  lines->Add(u"three");
  lines->Insert(1, u"two");
  EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree");
  lines->Delete(1);
  EXPECT_EQ(memo->Text(), u"one\r\nthree");
  lines->Delete(1);
  EXPECT_EQ(memo->Text(), u"one") << "the last line goes with the break before it";
  // Only one line is left, so index 3 is past the end, and the list throws instead of adding at
  // the end.
  EXPECT_THROW(lines->Insert(3, u"x"), EListError);
  TkxWideStringList other;
  other.Add(u"a");
  other.Add(u"b");
  memo->SetLines(&other);
  EXPECT_EQ(memo->Text(), u"a\r\nb");
  lines->Clear();
  // An empty text has no lines at all, not one empty line.
  EXPECT_EQ(memo->LineCount(), 0);

  changes = 0;
  // Mixes both kinds of break: the lone LF after "one" becomes CR LF, and the break after "three"
  // adds no empty line at the end.
  lines->SetAllText(u"\r\none\ntwo\r\nthree\r\n");
  EXPECT_EQ(memo->Text(), u"\r\none\r\ntwo\r\nthree") << "every line, the empty first one too, ends in CR LF but the last";
  EXPECT_EQ(changes, 1) << "a whole text is one change";
}

// Refuses every text with a 'z' in it.
class TNoZMemo : public TkxMemo {
  KX_CLASS(TNoZMemo, TkxMemo)
  bool AcceptText(const std::u16string& Value) override { return Value.find(u'z') == std::u16string::npos; }
};
KX_IMPLEMENT_CLASS(TNoZMemo) {}

TEST_F(MemoTest, ARefusedEditLeavesTheMemoAsItWas) {
  auto* memo = Place<TNoZMemo>(0, 0, 50, 100);
  memo->BindStyleParts();
  memo->SetWordWrap(true);
  memo->SetText(u"aaaaaa");
  // Attached after the first text, as in MakeMemo, so only the typed characters count.
  memo->OnChange = [this](TObject*) { ++changes; };
  memo->SetCaret({1, 1});
  Type(memo, u"z");
  EXPECT_EQ(memo->Text(), u"aaaaaa");
  EXPECT_EQ(memo->LinesBegs(), (TLinesBegs{1, 5}));
  // Wrapped at four characters a line, {1, 1} is index 4 + 1 = 5, the place where "y" goes in
  // below.
  EXPECT_EQ(memo->CaretToIndex(memo->Caret()), 5);
  EXPECT_EQ(memo->UndoStack().Count(), 0);
  EXPECT_EQ(changes, 0);
  Type(memo, u"y");
  EXPECT_EQ(memo->Text(), u"aaaaaya") << "the next edit goes where the refused one would have";
  EXPECT_EQ(changes, 1);
}

// ---- clipboard and context menu

TEST_F(MemoTest, ClipboardKeys) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* memo = MakeMemo(200, 100, u"ab\r\ncd");
  memo->SelectAll();
  // Ctrl combinations are sent in both forms, with the control code (3 for C, 22 for V) and with
  // the plain letter as for X below; the memo must act on either.
  Press(memo, 'C', 3, kCtrl);
  EXPECT_EQ(GetClipboardText(), u"ab\r\ncd");
  Press(memo, 'X', u'x', kCtrl);
  EXPECT_EQ(memo->Text(), u"");
  Press(memo, VK_INSERT, 0, kShift);
  Press(memo, VK_INSERT, 0, kShift);
  EXPECT_EQ(memo->Text(), u"ab\r\ncd") << "a paste replaces the pasted text it left selected";
  // Ends the selection left by the paste, so the next paste adds to the text instead of replacing
  // it.
  Press(memo, VK_END, 0, kCtrl);
  Press(memo, 'V', 22, kCtrl);
  EXPECT_EQ(memo->Text(), u"ab\r\ncdab\r\ncd");
  EXPECT_EQ(memo->SelText(), u"ab\r\ncd");
  memo->Undo();
  EXPECT_EQ(memo->Text(), u"ab\r\ncd");

  memo->SetPasswordChar('*');
  // Known text is put on the clipboard first, so that a copy from the password memo would show.
  SetClipboardText(u"before");
  memo->SelectAll();
  Press(memo, 'C', 3, kCtrl);
  EXPECT_EQ(GetClipboardText(), u"before") << "a password memo copies nothing";
}

TEST_F(MemoTest, ContextMenuItemsFollowTheState) {
  kx_test::DisplayLock clipboard("clipboard");
  auto* memo = MakeMemo(200, 100, u"text");
  TPopupMenu* menu = memo->PopupMenuItems();
  ASSERT_EQ(menu->Count(), 6);
  const char* captions[] = {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->Items(i)->Caption(), captions[i]);
  // One digit per item in the order of the captions, 1 for enabled. The states are brought up to
  // date on every call; without UpdatePopupMenu the items would show an earlier state.
  auto enabled = [&] {
    memo->UpdatePopupMenu();
    std::string s;
    for (int i = 0; i < 6; ++i) s += menu->Items(i)->Enabled() ? '1' : '0';
    return s;
  };
  SetClipboardText(u"x");
  memo->SetCaret({0, 4});
  EXPECT_EQ(enabled(), "000101");
  memo->SelectAll();
  EXPECT_EQ(enabled(), "011110") << "everything selected: no Select All";
  memo->SetPasswordChar('*');
  // Against the line before, a password memo loses Cut and Copy; Paste and Delete remain, as
  // neither gives the text away.
  EXPECT_EQ(enabled(), "000110");
  memo->SetPasswordChar(0);
  memo->SetReadOnly(true);
  EXPECT_EQ(enabled(), "001000");
  memo->SetReadOnly(false);
  // With nothing on the clipboard Paste goes off, and typing over the selection leaves a record to
  // undo and no selection: only Undo and Select All stay on.
  SetClipboardText(u"");
  Type(memo, u"q");
  EXPECT_EQ(enabled(), "100001");
  menu->Items(0)->Click();
  EXPECT_EQ(memo->Text(), u"text") << "the Undo item undoes";
  EXPECT_EQ(memo->SelText(), u"text");
  // The undone text came back selected, so the Delete item has all of it to remove.
  menu->Items(4)->Click();
  EXPECT_EQ(memo->Text(), u"");
}

// ---- scrolling

TEST_F(MemoTest, VerticalBarShowsWhenLinesExceedTheView) {
  // Ten lines of 20 fill the height of 200 exactly, and that is already enough to show the bar;
  // nine lines leave it hidden.
  for (const auto& [lines, shown] : {std::pair{9, false}, std::pair{10, true}}) {
    auto* memo = MakeScrolledMemo(200, 200);
    memo->SetWordWrap(true);
    std::u16string text;
    for (int i = 0; i < lines; ++i) text += i ? u"\r\nx" : u"x";
    memo->SetText(text);
    EXPECT_EQ(memo->VisibleLines(), 10);
    EXPECT_EQ(vbar->Visible(), shown) << lines << " lines";
    EXPECT_FALSE(hbar->Visible()) << "wrapped text has no horizontal bar";
    memo->Free();
  }
}

TEST_F(MemoTest, WheelAndCaretScroll) {
  auto* memo = MakeScrolledMemo(200, 200);
  memo->SetWordWrap(true);
  std::u16string text = u"0";
  for (int i = 1; i < 30; ++i) text += u"\r\nline";
  memo->SetText(text);
  ASSERT_TRUE(vbar->Visible());
  bool handled = false;
  memo->MouseWheel({}, -120, handled);
  EXPECT_EQ(memo->TopLine(), 4) << "a wheel delta of -120 scrolls 4 lines down";
  EXPECT_EQ(memo->CaretToPoint({4, 0}).Y, 0);
  Press(memo, VK_END, 0, kCtrl);
  // The last of 30 lines has index 29; with ten in view the top line is 29 - 9 = 20, the smallest
  // scroll that shows it.
  EXPECT_EQ(memo->TopLine(), 20) << "the caret's line comes into view at the bottom";
  Press(memo, VK_HOME, 0, kCtrl);
  EXPECT_EQ(memo->TopLine(), 0);
  // 45 is in the third row, index 2. 5 is exactly half of the first character's width, and such a
  // tie goes to the left.
  EXPECT_EQ(memo->PointToCaret(PointOf(5, 45)), (TkxCaretPos{2, 0}));
}

TEST_F(MemoTest, PressThatBringsTheFocusKeepsTheView) {
  auto* memo = MakeScrolledMemo(200, 200);
  memo->SetWordWrap(true);
  std::u16string text = u"0";
  for (int i = 1; i < 30; ++i) text += u"\r\nline";
  memo->SetText(text);
  ASSERT_TRUE(vbar->Visible());
  ASSERT_FALSE(memo->IsFocused());
  // The row is again 2. In "line" the 'l' is 10 wide and the 'i' 5, so 15 is just after the second
  // character.
  scene->Click(15, 45);
  EXPECT_TRUE(memo->IsFocused());
  EXPECT_EQ(memo->TopLine(), 0) << "selecting all on focus does not scroll the view away";
  EXPECT_EQ(memo->Caret(), (TkxCaretPos{2, 2})) << "the caret goes where the press was";
}

TEST_F(MemoTest, HorizontalBarFollowsTheLongestLine) {
  auto* memo = MakeScrolledMemo(100, 100);
  memo->SetText(u"short\r\na line of thirty characters..");
  ASSERT_TRUE(hbar->Visible());
  EXPECT_EQ(memo->LongestLine(), 1);
  // The scroll range goes 5 beyond the longest line. That line is 280 wide with its two narrow
  // 'i', so Max is 285.
  EXPECT_EQ(hbar->Max(), memo->LineWidth(1) + 5);
  memo->SetCaret({1, 30});
  EXPECT_GT(memo->HorizontalOffset(), 0) << "the caret at the end of a long line scrolls it into view";
  const TkxPoint p = memo->CaretToPoint(memo->Caret());
  const TkxRect area = memo->TextRect();
  EXPECT_GE(p.X, area.Left);
  EXPECT_LE(p.X, area.Right);

  // A line of 5,000 characters: the end comes into view with the caret just inside the right edge.
  memo->SetText(std::u16string(5000, u'a'));
  Press(memo, VK_END, 0, kCtrl);
  const float x = memo->CaretToPoint(memo->Caret()).X;
  EXPECT_LE(x, memo->TextRect().Right);
  // One character is 10 wide, so the caret must stop within a character's width of the right edge.
  EXPECT_GT(x, memo->TextRect().Right - 10) << "no more scrolled than needed";
  Press(memo, VK_HOME);
  EXPECT_EQ(memo->HorizontalOffset(), 0);
}

TEST_F(MemoTest, PaintsSelectionAndCaretWhileFocused) {
  auto* memo = Place<TkxMemo>(0, 0, 200, 100);
  auto* content = Part<TkxContent>(memo, "content");
  content->SetBounds(0, 0, 200, 100);
  content->SetHitTest(false);
  memo->BindStyleParts();
  memo->SetText(u"abcdef");
  scene->SetFocused(memo);
  memo->SelectAll();
  scene->PaintAll();
  // The text covers 60 by 20, so this point is inside the selection. The top byte of the colour is
  // its alpha, and above 0 means something was painted there.
  const TkxColor selected = scene->PixelAt(30, 10);
  EXPECT_GT(selected >> 24, 0u) << "the selection is filled";
  scene->SetFocused(nullptr);
  scene->PaintAll();
  EXPECT_NE(scene->PixelAt(30, 10), selected) << "unfocused, the selection is hidden";
  memo->SetHideSelection(false);
  scene->PaintAll();
  // The memo is still unfocused here; the colour must be the very one painted while it had the
  // focus.
  EXPECT_EQ(scene->PixelAt(30, 10), selected) << "unless HideSelection is off";
}

TEST_F(MemoTest, PasswordMemoDrawsADotPerCharacter) {
  auto* memo = Place<TkxMemo>(0, 0, 200, 100);
  auto* content = Part<TkxContent>(memo, "content");
  content->SetBounds(0, 0, 200, 100);
  memo->BindStyleParts();
  memo->SetPasswordChar('*');
  memo->SetText(u"abc");
  scene->PaintAll();
  // Cells of 10 (the width of '*'), one line of 20: dots in the first three cells only.
  for (int cell = 0; cell < 3; ++cell) EXPECT_NE(scene->PixelAt(cell * 10 + 5, 10), 0u) << "cell " << cell;
  EXPECT_EQ(scene->PixelAt(35, 10), 0u);
  // x 10 is the border between the first two cells; nothing else is drawn behind the text, so an
  // untouched pixel is 0.
  EXPECT_EQ(scene->PixelAt(10, 10), 0u) << "dots stay inside their cells";
}

}  // namespace
}  // namespace kx::test
