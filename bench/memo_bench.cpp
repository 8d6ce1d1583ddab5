// The memo with texts of 10,000 and 100,000 lines: setting the text, typing in its middle,
// extending a selection line by line, and scrolling with a repaint. Each run prints the time per
// operation and, as "per_line", that time divided by the line count: a cost that stays linear
// in the text keeps "per_line" flat (load) or falling tenfold (scrolling) from one size to the
// next, and a keystroke grows no faster than the text it copies.
#include <benchmark/benchmark.h>

#include <string>

#include "kx_canvas_cairo.h"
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

struct TMemoScene {
  explicit TMemoScene(int Lines) {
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
    memo->SetText(TextOfLines(Lines));
    scene->SetFocused(memo);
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

}  // namespace
}  // namespace kx
