// The bitmap editor with a 48 MP picture against a 4.8 MP one, shown and painted: a repaint, a
// Crop press and a zoom step; and the peak memory of loading the 48 MP picture through Load...,
// fitting, cropping and zooming, above the resident size of the editor before, against the raw
// pixels. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kx_design_classes.h"
#include "kx_dialog_hook.h"
#include "kx_temp_folder.h"
#include "kx_paired_bench.h"
#include "kx_peak_memory.h"

namespace {

using namespace kx::bench;

void PrepareEditor() {
  static const bool done = [] {
    kx::test::RegisterDesignWindowClasses();
    kx::Application().Initialize();
    return true;
  }();
  (void)done;
}

// A photo stand-in: smooth colour with grain, W x H.
std::unique_ptr<kx::TkxBitmap> Photo(int W, int H) {
  auto b = std::make_unique<kx::TkxBitmap>(W, H);
  std::uint32_t seed = 7;
  for (int y = 0; y < H; ++y) {
    kx::TkxColor* row = b->Bits() + std::size_t(y) * std::size_t(W);
    for (int x = 0; x < W; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint32_t grain = seed >> 27;
      row[x] = 0xFF000000u | ((x * 250 / W + grain) & 0xFF) << 16 | ((y * 250 / H + grain) & 0xFF) << 8 | 0x80;
    }
  }
  return b;
}

// The sizes compared: 48 MP and a tenth of it, both 4:3.
constexpr std::pair<int, int> kLarge{8000, 6000}, kSmall{2530, 1897};

// A shown editor holding a W x H photo, painted.
kx::TOwnedPtr<kx::TkxBitmapEditor> ShownEditor(std::pair<int, int> Size) {
  kx::TOwnedPtr<kx::TkxBitmapEditor> editor = kx::CreateUnique<kx::TkxBitmapEditor>();
  editor->Show();
  while (!editor->Showing()) kx::Application().HandleMessage();
  editor->LoadFromBitmap(Photo(Size.first, Size.second).get());
  RunUntilIdle();
  return editor;
}

enum TStep { Repaint, CropPress, ZoomStep };

// One step on the editor with the 48 MP photo against the one with the 4.8 MP photo, until the
// window is repainted, from the fitted view.
void BM_BitmapEditorStep48MPAgainst4_8MP(benchmark::State& State) {
  PrepareEditor();
  const auto step = static_cast<TStep>(State.range(0));
  std::map<bool, kx::TOwnedPtr<kx::TkxBitmapEditor>> editors;
  for (bool large : {true, false}) {
    editors[large] = ShownEditor(large ? kLarge : kSmall);
    editors[large]->btnFitClick(nullptr);
    RunUntilIdle();
  }
  std::map<bool, int> rounds;
  InTurns(
      State,
      [&](bool Large) {
        kx::TkxBitmapEditor& editor = *editors[Large];
        const int n = rounds[Large]++;
        const auto t = TClock::now();
        switch (step) {
          case Repaint:
            editor.Preview->RequestRepaint();
            break;
          case CropPress:
            editor.cropButtonClick(nullptr);
            break;
          case ZoomStep:
            // One step of the track either way from where Fit left it.
            editor.trackScale->SetValue(editor.Scale() + (n % 2 ? -0.05f : 0.05f));
            break;
        }
        RunUntilIdle();
        return Seconds(t);
      },
      1.5);
}
BENCHMARK(BM_BitmapEditorStep48MPAgainst4_8MP)
    ->ArgNames({"repaint_crop_zoom"})
    ->DenseRange(Repaint, ZoomStep)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of loading the 48 MP photo into a shown editor through Load...,
// painting it, Fit, Crop, a zoom step and a repaint, above the resident size of the editor shown
// empty just before, against the raw pixels (W x H x 4 bytes).
void BM_BitmapEditorPeakMemory48MP(benchmark::State& State) {
  PrepareEditor();
  static kx::test::TempFolder dir;
  const std::string file = dir.File("photo.jpg");
  if (!Photo(kLarge.first, kLarge.second)->SaveToFile(file, "quality=90")) State.SkipWithError("photo not written");
  kx::TOwnedPtr<kx::TkxBitmapEditor> editor;
  PeakAgainstRawPixels(
      State, kLarge.first, kLarge.second,
      [&] {
        editor.reset();
        editor = kx::CreateUnique<kx::TkxBitmapEditor>();
        editor->Show();
        while (!editor->Showing()) kx::Application().HandleMessage();
        RunUntilIdle();
      },
      [&] {
        kx::TDialogTestHook dialogs;
        dialogs.AnswerFile(file);
        editor->Button1Click(nullptr);
        RunUntilIdle();
        editor->btnFitClick(nullptr);
        RunUntilIdle();
        editor->cropButtonClick(nullptr);
        RunUntilIdle();
        editor->trackScale->SetValue(editor->Scale() + 0.05f);
        RunUntilIdle();
        editor->Preview->RequestRepaint();
        RunUntilIdle();
        if (editor->WorkingBitmap().Width() != kLarge.first) State.SkipWithError("photo not loaded");
      });
  State.counters["bound"] = 1.5;
}
BENCHMARK(BM_BitmapEditorPeakMemory48MP)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
