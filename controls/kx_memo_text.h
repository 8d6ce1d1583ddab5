#pragma once
// TkxMemoText: the memo's text with its table of display-line starts. Lines end at CR or CR LF
// and, when wrapping, before the character that would make a line reach the wrap width. It
// knows no scene: character widths come from the function it is handed, cached per code unit.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// 1-based text indexes of the first character of each display line.
using TLinesBegs = std::vector<std::int32_t>;

// A display line and the number of its characters before the caret.
struct TkxCaretPos {
  std::int32_t Line = 0;
  std::int32_t Pos = 0;
  friend bool operator==(const TkxCaretPos&, const TkxCaretPos&) = default;
};

// How the text is cut: Wrap cuts lines at Width; without Measure no character is measured.
struct TkxLineLayout {
  bool Measure = false;
  bool Wrap = false;
  float Width = 0;
  friend bool operator==(const TkxLineLayout&, const TkxLineLayout&) = default;
};

class TkxMemoText {
public:
  // The width of one code unit, or nothing while nothing can measure.
  using TMeasure = std::function<std::optional<float>(char16_t)>;

  explicit TkxMemoText(TMeasure Measure = {}) : measure_(std::move(Measure)) { units_.fill(-1); }

  const std::u16string& Text() const { return text_; }
  int Length() const { return int(text_.size()); }
  // A whole new text: the whole table again.
  void SetText(std::u16string Value);
  void SetText(std::u16string Value, const TkxLineLayout& Layout);
  // Replaces Count code units from 0-based Index by S; only the lines that change are cut again.
  void Replace(int Index, int Count, std::u16string_view S);

  const TkxLineLayout& Layout() const { return layout_; }
  // A different layout cuts the whole text again; answers whether it did.
  bool SetLayout(const TkxLineLayout& Layout);
  void Rebuild();

  float CharWidth(char16_t C);
  // After a font change: every width is measured again.
  void ForgetWidths();

  const TLinesBegs& Starts() const { return starts_; }
  int LineCount() const { return int(starts_.size()); }
  // 1-based start and length of display line I, line break included.
  void LineBounds(int I, int& Start, int& Length) const;
  std::u16string RawLine(int I) const;
  // The line without its break.
  std::u16string Line(int I) const;
  int LineLength(int I) const;
  int CaretToIndex(TkxCaretPos Caret) const;
  TkxCaretPos IndexToCaret(int Index) const;
  // The widest line that ends at a break or at the end of the text (0 when none has a width).
  int LongestLine() const { return longest_; }
  float LongestWidth() const { return longestWidth_; }

private:
  void PrefillWidths();
  std::int32_t CharUnits(char16_t C) { return units_[C] >= 0 ? units_[C] : MeasureUnits(C); }
  std::int32_t MeasureUnits(char16_t C);
  int CutLines(int From, int Settled, int Delta, int OldLine, TLinesBegs& Starts, std::vector<float>& Widths);
  void FindLongest();

  std::u16string text_;
  TLinesBegs starts_;
  // Per display line: its width when it ends at a break or the text's end, else -1.
  std::vector<float> lineWidths_;
  int longest_ = 0;
  float longestWidth_ = 0;
  TkxLineLayout layout_;
  TMeasure measure_;
  // Character widths in 1/1024 points (-1: not measured yet), so that a line sums exactly and
  // without waiting on floating-point additions.
  std::array<std::int32_t, 65536> units_;
};

}  // namespace kx
