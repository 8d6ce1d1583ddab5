// The text box holding 1M characters against 10k, styled by the default style in a headless
// scene: the caret taken to the end, and select all (what focus does), each followed by a paint.
// The pair runs in turns; "ms_large" is the large case's time scaled down to the small case's
// length, so "ratio" is the cost per character of the large case over the small one's.
#include <benchmark/benchmark.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_controls.h"
#include "kx_gtk_test.h"
#include "kx_headless_scene.h"
#include "kx_paired_bench.h"

namespace {

using namespace kx::bench;

struct TTextBoxScene {
  explicit TTextBoxScene(int Chars) {
    static const bool once = [] {
      kx_test::StartGtk();  // the box's context menu is a platform menu
      kx::InitializeCanvasCairo();
      kx::RegisterControlClasses();
      return true;
    }();
    (void)once;
    scene = kx::Create<kx::TkxHeadlessScene>(nullptr);
    scene->SetSize(300, 40);
    box = kx::Create<kx::TkxTextBox>(scene);
    box->SetBounds(10, 10, 200, 21);
    scene->AddObject(box);
    std::u16string text;
    text.reserve(std::size_t(Chars));
    for (int i = 0; i < Chars; ++i) text += i % 12 == 11 ? u' ' : char16_t(u'a' + i % 26);
    box->SetText(text);
    scene->SetFocused(box);
    scene->PaintAll();
  }
  ~TTextBoxScene() { scene->Free(); }
  // Seconds for Step and the paint after it; the caret goes home afterwards, untimed.
  template <typename F> double Timed(F Step) {
    const auto t = TClock::now();
    Step();
    scene->PaintAll();
    const double s = Seconds(t);
    box->SetSelLength(0);
    box->SetCaretPosition(0);
    scene->PaintAll();
    return s;
  }
  kx::TkxHeadlessScene* scene;
  kx::TkxTextBox* box;
};

template <typename F> void PerCharacterAgainst10k(benchmark::State& State, F Step) {
  const int chars = int(State.range(0)), smallChars = 10000;
  TTextBoxScene large(chars), small(smallChars);
  InTurns(
      State,
      [&](bool Large) {
        return Large ? large.Timed([&] { Step(*large.box); }) * double(smallChars) / double(chars)
                     : small.Timed([&] { Step(*small.box); });
      },
      1.5);
}

void BM_TextBoxCaretToEndAgainst10k(benchmark::State& State) {
  PerCharacterAgainst10k(State, [](kx::TkxTextBox& Box) {
    std::uint16_t key = kx::VK_END;
    char16_t ch = 0;
    Box.KeyDown(key, ch, {});
  });
}
BENCHMARK(BM_TextBoxCaretToEndAgainst10k)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TextBoxSelectAllAgainst10k(benchmark::State& State) {
  PerCharacterAgainst10k(State, [](kx::TkxTextBox& Box) { Box.SelectAll(); });
}
BENCHMARK(BM_TextBoxSelectAllAgainst10k)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
