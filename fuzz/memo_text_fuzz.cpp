// Fuzzes the memo's text model with pasted text and edits: the first byte picks wrapping and
// the width, the rest is a script of replacements (a 2-byte index, a count, a length, then that
// many UTF-16 code units, any values at all). After every edit the incrementally updated line
// table, its longest line and its width equal a cut of the whole text from scratch, and the
// starts rise from 1 within the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kx_memo_text.h"

namespace {

// Widths of several sizes, some of them 0, by code unit.
std::optional<float> Width(char16_t C) { return float(C % 7) * 2.5f; }

void Check(bool Holds) {
  if (!Holds) std::abort();
}

void CheckCut(const kx::TkxMemoText& Model) {
  kx::TkxMemoText fresh(Width);
  fresh.SetText(Model.Text(), Model.Layout());
  Check(Model.Starts() == fresh.Starts());
  Check(Model.LongestLine() == fresh.LongestLine() && Model.LongestWidth() == fresh.LongestWidth());
  const kx::TLinesBegs& starts = Model.Starts();
  Check(starts.empty() == Model.Text().empty());
  if (!starts.empty()) Check(starts.front() == 1 && starts.back() <= Model.Length() + 1);
  for (std::size_t i = 1; i < starts.size(); ++i) Check(starts[i] > starts[i - 1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 1) return 0;
  const std::uint8_t layout = Data[0];
  kx::TkxMemoText model(Width);
  model.SetLayout({.Measure = (layout & 1) != 0, .Wrap = (layout & 2) != 0, .Width = float(layout >> 2)});
  std::size_t i = 1;
  while (i + 4 <= Size) {
    const int index = Data[i] | Data[i + 1] << 8;
    const int count = Data[i + 2];
    const std::size_t length = Data[i + 3];
    i += 4;
    std::u16string s;
    for (std::size_t k = 0; k < length && i + 1 < Size; ++k, i += 2) s += char16_t(Data[i] | Data[i + 1] << 8);
    model.Replace(index % (model.Length() + 1), count, s);
    CheckCut(model);
  }
  return 0;
}
