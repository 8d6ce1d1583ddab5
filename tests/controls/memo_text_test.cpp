// The memo's text model without a scene: its line table (breaks, wrapping), positions, the
// incremental cut after edits against a full rebuild, the longest line and the width cache.
// Every character is 10 wide except 'M' (60) and 'i' (5); '~' measures 0.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kx_memo_text.h"

namespace kx::test {
namespace {

// The 0 for '~' is a real measurement in a filled optional. It differs from the nullopt that
// stands for "cannot measure", and the width cache tests rely on that difference.
std::optional<float> FakeWidth(char16_t C) { return C == u'M' ? 60.0f : C == u'i' ? 5.0f : C == u'~' ? 0.0f : 10.0f; }

TkxLineLayout Wrapped(float Width) { return {.Measure = true, .Wrap = true, .Width = Width}; }
// Measuring stays on without wrapping, because the longest line and its width are also checked for
// unwrapped text.
const TkxLineLayout kUnwrapped{.Measure = true};

// A model over the same text and layout cut from scratch.
TkxMemoText Rebuilt(const TkxMemoText& Model) {
  // The copy measures with FakeWidth and starts with an empty width cache, so the comparison is
  // only fair for a model that also measures with FakeWidth.
  TkxMemoText fresh(FakeWidth);
  fresh.SetText(Model.Text(), Model.Layout());
  return fresh;
}

// A failing ASSERT leaves this helper only; the calling test runs on, so Where has to name the
// case or step. Comparing float widths exactly is sound here: the sums are of 0, 5, 10 and 60,
// which float holds without rounding.
void ExpectSameAsRebuilt(const TkxMemoText& Model, const std::string& Where) {
  const TkxMemoText fresh = Rebuilt(Model);
  ASSERT_EQ(Model.Starts(), fresh.Starts()) << Where;
  ASSERT_EQ(Model.LongestLine(), fresh.LongestLine()) << Where;
  ASSERT_EQ(Model.LongestWidth(), fresh.LongestWidth()) << Where;
}

// ---- the line table

struct LineCase {
  const char* name;
  std::u16string text;
  TkxLineLayout layout;
  // Starts count from 1 and include the characters of earlier breaks: in "ab\r\ncd" the c has
  // index 4, so its line starts at 5. An empty text has no starts at all.
  TLinesBegs starts;
  std::vector<std::u16string> lines;
};

class MemoTextLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemoTextLines, Starts) {
  const LineCase& c = GetParam();
  TkxMemoText model(FakeWidth);
  model.SetText(c.text, c.layout);
  EXPECT_EQ(model.Starts(), c.starts);
  ASSERT_EQ(model.LineCount(), int(c.lines.size()));
  for (int i = 0; i < int(c.lines.size()); ++i) EXPECT_EQ(model.Line(i), c.lines[std::size_t(i)]);
}

// A wrapped line takes characters while their sum stays below the width. At 50, four of 10 make 40
// and a fifth would reach 50, so nine give starts 1, 5 and 9. A character wider than the width
// still gets a line: M, at 60, stands alone. A break at the end of the text opens one more, empty
// line.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoTextLines,
    ::testing::Values(LineCase{"crlf", u"ab\r\ncd", kUnwrapped, {1, 5}, {u"ab", u"cd"}},
                      LineCase{"lone_cr", u"ab\rcd", kUnwrapped, {1, 4}, {u"ab", u"cd"}},
                      LineCase{"lone_lf_is_a_character", u"ab\ncd", kUnwrapped, {1}, {u"ab\ncd"}},
                      LineCase{"trailing_break", u"ab\r\n", kUnwrapped, {1, 5}, {u"ab", u""}},
                      LineCase{"empty_lines", u"\r\r\n\r", kUnwrapped, {1, 2, 4, 5}, {u"", u"", u"", u""}},
                      LineCase{"empty", u"", kUnwrapped, {}, {}},
                      LineCase{"wrap_after_four", u"aaaaaaaaa", Wrapped(50), {1, 5, 9}, {u"aaaa", u"aaaa", u"a"}},
                      LineCase{"wide_character_alone", u"aMa", Wrapped(50), {1, 2, 3}, {u"a", u"M", u"a"}},
                      LineCase{"wrap_restarts_after_break", u"aaa\r\naaaaa", Wrapped(50), {1, 6, 10},
                               {u"aaa", u"aaaa", u"a"}},
                      LineCase{"no_wrap_without_wrapping", u"aaaaaaaaa", kUnwrapped, {1}, {u"aaaaaaaaa"}},
                      LineCase{"zero_width_never_cuts", u"a~~~~~~~~~~a", Wrapped(25), {1}, {u"a~~~~~~~~~~a"}},
                      LineCase{"hard_lines_without_measuring", u"aaaaa\r\nbb",
                               {.Measure = false, .Wrap = true, .Width = 20}, {1, 8}, {u"aaaaa", u"bb"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(MemoText, PositionsMapBetweenIndexesAndCarets) {
  TkxMemoText model(FakeWidth);
  model.SetText(u"ab\r\ncd", kUnwrapped);
  // The raw line keeps its break, while LineLength counts the two letters only.
  EXPECT_EQ(model.RawLine(0), u"ab\r\n");
  EXPECT_EQ(model.LineLength(0), 2);
  EXPECT_EQ(model.CaretToIndex({1, 0}), 4);
  EXPECT_EQ(model.CaretToIndex({5, 3}), 6) << "a caret below the last line maps into the last line";
  EXPECT_EQ(model.CaretToIndex({0, 9}), 4) << "a position past the line's end stops after its break";
  EXPECT_EQ(model.IndexToCaret(4), (TkxCaretPos{1, 0}));
  EXPECT_EQ(model.IndexToCaret(6), (TkxCaretPos{1, 2}));
  // Both start at -1 so that the zeros below prove LineBounds wrote them, even for a line that
  // does not exist.
  int start = -1, length = -1;
  model.LineBounds(7, start, length);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 0);

  // An empty text has no lines, yet index 0 still needs a caret and a caret far outside still
  // needs an index.
  model.SetText(u"");
  EXPECT_EQ(model.IndexToCaret(0), (TkxCaretPos{0, 0}));
  EXPECT_EQ(model.CaretToIndex({3, 3}), 0);
}

// ---- edits

// Edits where the new cut must reach back or run on: a character taken from a line's start lets
// the line before take more; a CR and an LF brought together become one break; a long wrapped
// paragraph is cut again only up to where its old lines resume.
struct EditCase {
  const char* name;
  std::u16string text;
  TkxLineLayout layout;
  // Counted from 0, unlike the starts: index 3 of "aaaM" is the M.
  int index;
  int count;
  std::u16string insert;
  TLinesBegs starts;
};

class MemoTextEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(MemoTextEdits, EqualAFullRebuild) {
  const EditCase& c = GetParam();
  TkxMemoText model(FakeWidth);
  model.SetText(c.text, c.layout);
  model.Replace(c.index, c.count, c.insert);
  // The table written by hand catches a mistake that the incremental cut and the full rebuild
  // would share; the comparison after it adds the longest line and its width.
  EXPECT_EQ(model.Starts(), c.starts);
  ExpectSameAsRebuilt(model, c.name);
}

const std::u16string kParagraph(1000, u'a');

// In the second case "aaaMa" is first cut at 1, 4 and 5, as 30 + 60 passes 50. The 'i' goes in
// where the second line starts, but 30 + 5 fits the first line, so the starts become 1, 5 and 6. A
// cut begun only at the edited line would miss this.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoTextEdits,
    ::testing::Values(
        EditCase{"wide_first_character_removed", u"aaaM\r\nb", Wrapped(50), 3, 1, u"", {1, 6}},
        EditCase{"narrow_character_fits_the_line_before", u"aaaMa", Wrapped(50), 3, 0, u"i", {1, 5, 6}},
        EditCase{"cr_and_lf_brought_together", u"ab\rx\ncd", kUnwrapped, 3, 1, u"", {1, 5}},
        EditCase{"cr_typed_before_an_lf", u"ab\ncd", kUnwrapped, 2, 0, u"\r", {1, 5}},
        EditCase{"break_typed_in_a_paragraph", u"aaaaaaaaaa", Wrapped(50), 6, 0, u"\r\n", {1, 5, 9}},
        EditCase{"break_removed_joins_paragraphs", u"aaa\r\naaa", Wrapped(50), 3, 2, u"", {1, 5}},
        EditCase{"everything_removed", u"ab\r\ncd", kUnwrapped, 0, 6, u"", {}},
        EditCase{"first_text", u"", Wrapped(50), 0, 0, u"aaaaa", {1, 5}},
        EditCase{"text_after_the_end", u"ab\r\n", kUnwrapped, 4, 0, u"c", {1, 5}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// Random insertions, deletions and replacements at widths from one character to none: after each,
// the incrementally updated table, longest line and its width equal a full rebuild's.
TEST(MemoText, RandomEditsEqualAFullRebuild) {
  // CR and LF are repeated so that edits often join them into one break or split them apart.
  const std::u16string alphabet = u"aaaa  iiMM~\r\r\n\n";
  const TkxLineLayout layouts[] = {kUnwrapped, Wrapped(95), Wrapped(35), Wrapped(5)};
  for (std::size_t l = 0; l < std::size(layouts); ++l) {
    // Fixed seeds make a failing step repeatable.
    std::mt19937 random(unsigned(7 + l));
    TkxMemoText model(FakeWidth);
    model.SetText(u"start\r\nof the text", layouts[l]);
    for (int step = 0; step < 800; ++step) {
      const int length = model.Length();
      // The remainder runs up to the length itself, so text is also appended. The count below is
      // not limited to what follows this index, so some deletions reach past the end.
      const int at = int(random() % unsigned(length + 1));
      const int count = random() % 3 == 0 ? int(random() % 8) : 0;
      std::u16string s;
      if (random() % 4 != 0)
        for (unsigned n = random() % 7; n > 0; --n) s += alphabet[random() % alphabet.size()];
      model.Replace(at, count, s);
      ExpectSameAsRebuilt(model, "layout " + std::to_string(l) + ", step " + std::to_string(step));
    }
  }
}

TEST(MemoText, LongestLineFollowsEdits) {
  TkxMemoText model(FakeWidth);
  model.SetText(u"aa\r\naaaa\r\naaa\r\naaaa", kUnwrapped);
  EXPECT_EQ(model.LongestLine(), 1) << "the first of two equally wide lines";
  EXPECT_EQ(model.LongestWidth(), 40);
  model.Replace(5, 2, u"");
  EXPECT_EQ(model.LongestLine(), 3) << "the longest shrank: the next widest takes over";
  model.Replace(0, 0, u"MM");
  EXPECT_EQ(model.LongestLine(), 0);
  EXPECT_EQ(model.LongestWidth(), 140);

  model.SetText(u"aaaaaaaaaa\r\naa", Wrapped(50));
  EXPECT_EQ(model.LongestLine(), 2) << "wrapped lines do not count, the last piece of a paragraph does";
}

// ---- widths

TEST(MemoText, EachWidthIsMeasuredOnce) {
  std::vector<char16_t> asked;
  TkxMemoText model([&](char16_t C) {
    asked.push_back(C);
    return FakeWidth(C);
  });
  // The 257 are the 256 Latin-1 codes, which include '~', and one request for the character
  // outside them, though it occurs twice.
  model.SetText(u"abc\u4e2d\u4e2d~", Wrapped(50));
  EXPECT_EQ(asked.size(), 257u) << "Latin-1 in one batch, then each other character once";
  asked.clear();
  model.SetText(u"\u4e2d~ab\u4e2d");
  model.Replace(0, 0, u"\u4e2d~");
  EXPECT_TRUE(asked.empty()) << "a zero width is remembered like any other";
  model.ForgetWidths();
  // One request shows that a character outside Latin-1 does not bring the batch of 256 with it.
  EXPECT_EQ(model.CharWidth(u'\u4e2d'), 10);
  EXPECT_EQ(asked.size(), 1u);
}

TEST(MemoText, NothingIsRememberedWhileNothingCanMeasure) {
  bool canMeasure = false;
  TkxMemoText model([&](char16_t C) { return canMeasure ? FakeWidth(C) : std::nullopt; });
  // The caller gets 0, but unlike the measured 0 of '~' it must not be cached, or M would keep no
  // width after measuring becomes possible.
  EXPECT_EQ(model.CharWidth(u'M'), 0);
  canMeasure = true;
  EXPECT_EQ(model.CharWidth(u'M'), 60) << "measured once something can";
}

}  // namespace
}  // namespace kx::test
