// The memo with texts of 10,000 and 100,000 lines: setting the text, typing in its middle,
// extending a selection line by line, and scrolling with a repaint. Each run prints the time per
// operation and, as "per_line", that time divided by the line count: a cost that stays linear
// in the text keeps "per_line" flat (load) or falling tenfold (scrolling) from one size to the
// next, and a keystroke grows no faster than the text it copies.
//
// With ten million characters, a key and a Backspace at the end and in the middle, wrapped and
// not, each taken in turns with a memmove of the whole text: "ms_memo" beside "ms_memmove", and
// "ratio" of the two, to be held at 2 or below; likewise a key in one wrapped line of 1M and 10M
// characters, as the path designer holds. Pasting 1M and 10M characters prints its time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_clipboard.h"
#include "kx_controls.h"
#include "kx_gtk_test.h"
#include "kx_scene_globals.h"
#include "kx_headless_scene.h"

namespace kx {
namespace {

std::u16string TextOfLines(int N) {
  std::u16string text;
  for (int i = 0; i < N; ++i) {
    if (i) text += u"\r\n";
    const std::string n = std::to_string(i);
    text += u"line " + std::u16string(n.begin(), n.end()) + u" of the memo text";
  }
  return text;
}

// Lines of the memo text, CR LF after each, up to Length characters.
std::u16string TextOfLength(std::size_t Length) {
  std::u16string text;
  for (int i = 0; text.size() < Length; ++i) {
    const std::string n = std::to_string(i);
    text += u"line " + std::u16string(n.begin(), n.end()) + u" of the memo text\r\n";
  }
  text.resize(Length);
  return text;
}

struct TMemoScene {
  explicit TMemoScene(int Lines) : TMemoScene(TextOfLines(Lines), false) {}
  TMemoScene(const std::u16string& Text, bool Wrap) {
    static const bool once = [] {
      kx_test::StartGtk();  // the memo's context menu is a platform menu
      InitializeCanvasCairo();
      return true;
    }();
    (void)once;
    scene = Create<TkxHeadlessScene>(nullptr);
    scene->SetSize(400, 300);
    memo = Create<TkxMemo>(scene);
    memo->SetSizeSilent(400, 300);
    scene->AddObject(memo);
    auto* content = Create<TkxContent>(scene);
    content->SetResourceName("content");
    content->SetParent(memo);
    content->SetBounds(0, 0, 400, 300);
    for (const char* name : {"vscrollbar", "hscrollbar"}) {
      auto* bar = Create<TkxScrollBar>(scene);
      bar->SetResourceName(name);
      bar->SetParent(memo);
    }
    memo->BindStyleParts();
    memo->SetWordWrap(Wrap);
    memo->SetText(Text);
    scene->SetFocused(memo);
    // The focus selected everything; a key would replace it all.
    Key(VK_HOME, 0, {TShiftStateFlag::ssCtrl});
  }
  ~TMemoScene() { scene->Free(); }
  void Key(std::uint16_t K, char16_t C = 0, TShiftState Shift = {}) { memo->KeyDown(K, C, Shift); }

  TkxHeadlessScene* scene;
  TkxMemo* memo;
};

void PerLine(benchmark::State& State, int Lines) {
  State.counters["per_line"] =
      benchmark::Counter(double(Lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MemoSetText(benchmark::State& State) {
  const int lines = int(State.range(0));
  TMemoScene s(1);
  const std::u16string text = TextOfLines(lines);
  for (auto _ : State) {
    s.memo->SetText(u"");
    s.memo->SetText(text);
    benchmark::DoNotOptimize(s.memo->LineCount());
  }
  PerLine(State, lines);
}
BENCHMARK(BM_MemoSetText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A whole text through Lines, as the path designer opens with its text.
void BM_MemoLinesSetAllText(benchmark::State& State) {
  const int lines = int(State.range(0));
  TMemoScene s(1);
  const std::u16string text = TextOfLines(lines);
  for (auto _ : State) {
    s.memo->Lines()->SetAllText(text);
    benchmark::DoNotOptimize(s.memo->LineCount());
  }
  PerLine(State, lines);
}
BENCHMARK(BM_MemoLinesSetAllText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One typed character in the middle of the text, with its undo record and the table update.
void BM_MemoTypeInTheMiddle(benchmark::State& State) {
  const int lines = int(State.range(0));
  TMemoScene s(lines);
  s.memo->SetCaret({lines / 2, 4});
  int typed = 0;
  for (auto _ : State) {
    s.Key(0, u'x');
    if (++typed % 64 == 0) {
      // Keeps the text from growing without bound.
      State.PauseTiming();
      s.memo->SetText(TextOfLines(lines));
      s.memo->SetCaret({lines / 2, 4});
      State.ResumeTiming();
    }
  }
  PerLine(State, lines);
}
BENCHMARK(BM_MemoTypeInTheMiddle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Shift+Down from the middle: one more line in the selection per step.
void BM_MemoSelectDown(benchmark::State& State) {
  const int lines = int(State.range(0));
  TMemoScene s(lines);
  s.memo->SetCaret({lines / 2, 0});
  for (auto _ : State) {
    s.Key(VK_DOWN, 0, {TShiftStateFlag::ssShift});
    if (s.memo->Caret().Line >= lines - 1) s.memo->SetCaret({lines / 2, 0});
  }
  PerLine(State, lines);
}
BENCHMARK(BM_MemoSelectDown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A wheel turn and the repaint of the visible lines.
void BM_MemoScrollAndPaint(benchmark::State& State) {
  const int lines = int(State.range(0));
  TMemoScene s(lines);
  int turns = 0;
  for (auto _ : State) {
    bool handled = false;
    s.memo->MouseWheel({}, ++turns % 200 < 100 ? -120 : 120, handled);
    s.scene->PaintAll();
  }
  PerLine(State, lines);
}
BENCHMARK(BM_MemoScrollAndPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point From) { return std::chrono::duration<double, std::milli>(TClock::now() - From).count(); }

// Edit, then a memmove of a buffer of Length characters (the whole text), in turns: the
// counters give both times and their ratio from one run.
template <typename TStep> void TimeBesideMemmove(benchmark::State& State, std::size_t Length, TStep Edit) {
  std::vector<char16_t> from(Length, u'a'), to(Length);
  double memo = 0, memmove = 0;
  for (auto _ : State) {
    auto t = TClock::now();
    Edit();
    memo += MsSince(t);
    t = TClock::now();
    std::memmove(to.data(), from.data(), Length * sizeof(char16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    memmove += MsSince(t);
  }
  const double n = double(State.iterations());
  State.counters["ms_memo"] = memo / n;
  State.counters["ms_memmove"] = memmove / n;
  State.counters["ratio"] = memo / memmove;
}

enum class TEdit { KeyAtEnd, BackspaceAtEnd, KeyInMiddle, BackspaceInMiddle };

// One edit of a 10M-character memo, then a memmove of a buffer as long as its text, in turns.
void TenMillion(benchmark::State& State, TEdit Edit, bool Wrap) {
  constexpr std::size_t kLength = 10'000'000;
  TMemoScene s(TextOfLength(kLength), Wrap);
  const bool atEnd = Edit == TEdit::KeyAtEnd || Edit == TEdit::BackspaceAtEnd;
  const bool key = Edit == TEdit::KeyAtEnd || Edit == TEdit::KeyInMiddle;
  const int middle = s.memo->LineCount() / 2;
  if (atEnd)
    s.Key(VK_END, 0, {TShiftStateFlag::ssCtrl});
  else
    s.memo->SetCaret({middle, 3});
  TimeBesideMemmove(State, kLength, [&] {
    if (key)
      s.Key(0, u'x');
    else
      s.Key(VK_BACK);
  });
}

void BM_Memo10MKeyAtEnd(benchmark::State& S) { TenMillion(S, TEdit::KeyAtEnd, false); }
void BM_Memo10MBackspaceAtEnd(benchmark::State& S) { TenMillion(S, TEdit::BackspaceAtEnd, false); }
void BM_Memo10MKeyInMiddle(benchmark::State& S) { TenMillion(S, TEdit::KeyInMiddle, false); }
void BM_Memo10MBackspaceInMiddle(benchmark::State& S) { TenMillion(S, TEdit::BackspaceInMiddle, false); }
void BM_Memo10MWrappedKeyAtEnd(benchmark::State& S) { TenMillion(S, TEdit::KeyAtEnd, true); }
void BM_Memo10MWrappedBackspaceAtEnd(benchmark::State& S) { TenMillion(S, TEdit::BackspaceAtEnd, true); }
void BM_Memo10MWrappedKeyInMiddle(benchmark::State& S) { TenMillion(S, TEdit::KeyInMiddle, true); }
void BM_Memo10MWrappedBackspaceInMiddle(benchmark::State& S) { TenMillion(S, TEdit::BackspaceInMiddle, true); }
BENCHMARK(BM_Memo10MKeyAtEnd)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MBackspaceAtEnd)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MKeyInMiddle)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MBackspaceInMiddle)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MWrappedKeyAtEnd)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MWrappedBackspaceAtEnd)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MWrappedKeyInMiddle)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Memo10MWrappedBackspaceInMiddle)->Unit(benchmark::kMillisecond)->Iterations(100);

// One wrapped line of path text without a break, as the path designer holds: a key at its end
// and in its middle, in turns with a memmove of the whole text.
void OneLine(benchmark::State& State, bool Middle) {
  const std::size_t length = std::size_t(State.range(0));
  std::u16string text;
  while (text.size() < length) text += u"L 75,100 C 10,20 30,40 50,60 ";
  text.resize(length);
  TMemoScene s(text, true);
  if (Middle)
    s.memo->SetCaret(s.memo->IndexToCaret(int(length / 2)));
  else
    s.Key(VK_END, 0, {TShiftStateFlag::ssCtrl});
  TimeBesideMemmove(State, length, [&] { s.Key(0, u'x'); });
}

void BM_MemoOneLineKeyAtEnd(benchmark::State& S) { OneLine(S, false); }
void BM_MemoOneLineKeyInMiddle(benchmark::State& S) { OneLine(S, true); }
BENCHMARK(BM_MemoOneLineKeyAtEnd)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MemoOneLineKeyInMiddle)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(50);

// Ctrl+V of one long line into an empty wrapped memo, as the path designer holds one; the paste
// is undone between rounds.
void BM_MemoPasteOneLine(benchmark::State& State) {
  TMemoScene s(u"", true);
  SetClipboardText(std::u16string(std::size_t(State.range(0)), u'x'));
  for (auto _ : State) {
    s.Key('V', 22, {TShiftStateFlag::ssCtrl});
    State.PauseTiming();
    s.memo->Undo();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_MemoPasteOneLine)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kx
