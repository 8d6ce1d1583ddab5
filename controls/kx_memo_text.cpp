// The memo's text and its display lines. An edit cuts lines again from the line before it (an
// edit at a line's start can pull characters back onto that line) and stops as soon as a new
// line start past the edit meets an old one: from a line start on, the cut depends only on the
// text that follows, which past the edit is the old text moved by the edit's length. So typing
// costs the lines it changes and a shift of the later starts, not a pass over the whole text.
#include "kx_memo_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kx {

namespace {

constexpr char16_t kCR = 13;
constexpr char16_t kLF = 10;
constexpr double kUnits = 1024;

std::int32_t ToUnits(float Width) {
  return Width > 0 ? std::int32_t(std::lround(std::min(double(Width), 1e6) * kUnits)) : 0;
}

float FromUnits(std::int64_t Units) { return float(double(Units) / kUnits); }

// V[At, At + Count) becomes With, moving the tail once.
template <typename T> void ReplaceRange(std::vector<T>& V, std::size_t At, std::size_t Count, const std::vector<T>& With) {
  const std::size_t common = std::min(Count, With.size());
  std::copy_n(With.begin(), common, V.begin() + std::ptrdiff_t(At));
  const auto rest = V.begin() + std::ptrdiff_t(At + common);
  if (With.size() > Count)
    V.insert(rest, With.begin() + std::ptrdiff_t(common), With.end());
  else
    V.erase(rest, V.begin() + std::ptrdiff_t(At + Count));
}

}  // namespace

void TkxMemoText::SetText(std::u16string Value) {
  text_ = std::move(Value);
  Rebuild();
}

void TkxMemoText::SetText(std::u16string Value, const TkxLineLayout& Layout) {
  layout_ = Layout;
  SetText(std::move(Value));
}

bool TkxMemoText::SetLayout(const TkxLineLayout& Layout) {
  if (Layout == layout_) return false;
  layout_ = Layout;
  Rebuild();
  return true;
}

// ---- widths

// A character that measures 0 is remembered too: a text of zero-width characters would
// otherwise ask the font for every one of them on every pass.
std::int32_t TkxMemoText::MeasureUnits(char16_t C) {
  const std::optional<float> w = measure_ ? measure_(C) : std::nullopt;
  if (!w) return 0;
  units_[C] = ToUnits(*w);
  return units_[C];
}

float TkxMemoText::CharWidth(char16_t C) { return FromUnits(CharUnits(C)); }

// The Latin-1 range in one batch, the first time anything is cut.
void TkxMemoText::PrefillWidths() {
  if (units_['A'] >= 0 || !measure_) return;
  for (char16_t c = 0; c < 256; ++c)
    if (units_[c] < 0) {
      const std::optional<float> w = measure_(c);
      if (!w) return;
      units_[c] = ToUnits(*w);
    }
}

void TkxMemoText::ForgetWidths() { units_.fill(-1); }

// ---- cutting

// Cuts lines from 0-based From (a line start) to the end of the text, appending each further
// line's 1-based start to Starts and each line's width (-1 for a wrapped line) to Widths. A start
// at or past 0-based Settled that lies Delta after an old start from OldLine on ends the cut
// there; the answer is that old line, or the old line count when the cut reached the end.
int TkxMemoText::CutLines(int From, int Settled, int Delta, int OldLine, TLinesBegs& Starts, std::vector<float>& Widths) {
  const bool measure = layout_.Measure && measure_;
  if (measure) PrefillWidths();
  const bool wrap = layout_.Wrap && measure;
  const float avail = layout_.Width;
  const int length = Length();
  const int oldCount = LineCount();
  const char16_t* t = text_.data();
  int old = OldLine;
  // Appends a line start; true when it meets an old one instead.
  auto start = [&](int Start) {
    if (Start - 1 >= Settled) {
      const int was = Start - Delta;
      while (old < oldCount && starts_[std::size_t(old)] < was) ++old;
      if (old < oldCount && starts_[std::size_t(old)] == was) return true;
    }
    Starts.push_back(Start);
    return false;
  };
  // A line is cut before the character that would make it reach the width: with whole units,
  // below the width is below its next whole unit.
  const std::int64_t availUnits =
      avail > 0 ? std::int64_t(std::ceil(std::min(double(avail), 1e12) * kUnits)) : 0;
  const std::int32_t* units = units_.data();
  auto unitsOf = [&](char16_t C) -> std::int64_t { return units[C] >= 0 ? units[C] : MeasureUnits(C); };
  std::int64_t lineUnits = 0;
  int i = From;
  while (i < length) {
    // One line from i: up to its break, or (wrapping) up to the character that would not fit;
    // every line keeps at least one character.
    lineUnits = 0;
    int j = i;
    if (wrap) {
      // The first character stays whatever its width.
      if (t[j] != kCR) lineUnits = unitsOf(t[j++]);
      for (; j < length && t[j] != kCR; ++j) {
        const std::int64_t w = unitsOf(t[j]);
        if (lineUnits + w >= availUnits) break;
        lineUnits += w;
      }
    } else if (measure) {
      for (; j < length && t[j] != kCR; ++j) lineUnits += unitsOf(t[j]);
    } else {
      j = int(std::find(t + i, t + length, kCR) - t);
    }
    if (j >= length) break;
    if (t[j] == kCR) {
      i = j + 1 < length && t[j + 1] == kLF ? j + 2 : j + 1;
      Widths.push_back(FromUnits(lineUnits));
      lineUnits = 0;
    } else {
      i = j;
      Widths.push_back(-1);
    }
    if (start(i + 1)) return old;
  }
  Widths.push_back(FromUnits(lineUnits));
  return oldCount;
}

void TkxMemoText::Rebuild() {
  starts_.clear();
  lineWidths_.clear();
  longest_ = 0;
  longestWidth_ = 0;
  if (text_.empty()) return;
  starts_.push_back(1);
  CutLines(0, INT_MAX, 0, 0, starts_, lineWidths_);
  FindLongest();
}

void TkxMemoText::FindLongest() {
  longest_ = 0;
  longestWidth_ = 0;
  for (std::size_t i = 0; i < lineWidths_.size(); ++i)
    if (lineWidths_[i] > longestWidth_) {
      longest_ = int(i);
      longestWidth_ = lineWidths_[i];
    }
}

void TkxMemoText::Replace(int Index, int Count, std::u16string_view S) {
  Index = std::clamp(Index, 0, Length());
  Count = std::clamp(Count, 0, Length() - Index);
  if (Count == 0 && S.empty()) return;
  const bool wasEmpty = text_.empty();
  const int first = wasEmpty ? 0 : std::max(0, IndexToCaret(Index).Line - 1);
  text_.replace(std::size_t(Index), std::size_t(Count), S);
  if (wasEmpty || text_.empty()) {
    Rebuild();
    return;
  }
  const int delta = int(S.size()) - Count;
  TLinesBegs starts;
  std::vector<float> widths;
  const int met = CutLines(starts_[std::size_t(first)] - 1, Index + int(S.size()), delta, first + 1, starts, widths);
  // Lines first .. met - 1 give way to the cut ones; the later ones keep their cut and move.
  const int replaced = met - first, cut = int(widths.size());
  ReplaceRange(starts_, std::size_t(first) + 1, std::size_t(replaced) - 1, starts);
  ReplaceRange(lineWidths_, std::size_t(first), std::size_t(replaced), widths);
  for (auto it = starts_.begin() + first + cut; it != starts_.end(); ++it) *it += delta;

  // The longest line: the whole list of widths is read again only when the old longest line
  // was cut again and nothing cut now reaches its width.
  int best = -1;
  float bestWidth = 0;
  for (int j = 0; j < cut; ++j)
    if (widths[std::size_t(j)] > bestWidth) {
      best = j;
      bestWidth = widths[std::size_t(j)];
    }
  if (longest_ >= first && longest_ < met) {
    if (best >= 0 && bestWidth >= longestWidth_) {
      longest_ = first + best;
      longestWidth_ = bestWidth;
    } else {
      FindLongest();
    }
    return;
  }
  if (longest_ >= met) longest_ += cut - replaced;
  if (best >= 0 && (bestWidth > longestWidth_ || (bestWidth == longestWidth_ && first + best < longest_))) {
    longest_ = first + best;
    longestWidth_ = bestWidth;
  }
}

// ---- positions

void TkxMemoText::LineBounds(int I, int& Start, int& Length) const {
  if (starts_.empty()) {
    Start = 1;
    Length = 0;
    return;
  }
  if (I < 0 || I >= LineCount()) {
    Start = 0;
    Length = 0;
    return;
  }
  Start = starts_[std::size_t(I)];
  Length = I + 1 < LineCount() ? starts_[std::size_t(I) + 1] - Start : this->Length() - Start + 1;
}

std::u16string TkxMemoText::RawLine(int I) const {
  int start, length;
  LineBounds(I, start, length);
  if (length <= 0) return std::u16string();
  return text_.substr(std::size_t(start - 1), std::size_t(length));
}

int TkxMemoText::LineLength(int I) const {
  int start, length;
  LineBounds(I, start, length);
  if (length <= 0) return 0;
  const char16_t* line = text_.data() + start - 1;
  if (line[length - 1] == kLF) --length;
  if (length > 0 && line[length - 1] == kCR) --length;
  return length;
}

std::u16string TkxMemoText::Line(int I) const {
  int start, length;
  LineBounds(I, start, length);
  if (length <= 0) return std::u16string();
  return text_.substr(std::size_t(start - 1), std::size_t(LineLength(I)));
}

int TkxMemoText::CaretToIndex(TkxCaretPos Caret) const {
  if (text_.empty() || starts_.empty()) return 0;
  const int l = std::clamp(Caret.Line, 0, LineCount() - 1);
  int start, length;
  LineBounds(l, start, length);
  return start - 1 + std::clamp(Caret.Pos, 0, length);
}

TkxCaretPos TkxMemoText::IndexToCaret(int Index) const {
  if (starts_.empty()) return {};
  const int p = std::clamp(Index, 0, Length());
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), p + 1);
  const int l = std::max(0, int(it - starts_.begin()) - 1);
  return {l, p + 1 - starts_[std::size_t(l)]};
}

}  // namespace kx
