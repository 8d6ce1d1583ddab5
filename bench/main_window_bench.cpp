// The main window: start-up to the first painted window with 10 and 100 style files; with 1000
// style files against 10, start-up, memory once the thumbnails are composed, loading a picture
// and a drag step; one change of the selection with 30 styles. Needs a display (run under
// xvfb-run).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <iterator>
#include <string>

#include "frm_main.h"
#include "kx_window_bench.h"
#include "kx_icon_engine.h"
#include "kx_temp_folder.h"
#include "picture_files.h"
#include "startup.h"
#include "style_item.h"

namespace {

using namespace kx::bench;

// A styles folder of Count copies of the shipped styles.
void FillStyles(const kx::test::TempFolder& Dir, int Count) {
  const char* names[] = {"plain.sxsp", "turned_page.sxsp", "tilted.sxsp"};
  for (int i = 0; i < Count; ++i) {
    std::ifstream in(ShippedStyles() + names[i % 3], std::ios::binary);
    Dir.Write("style" + std::to_string(i) + ".sxsp",
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

void BM_StartupToFirstPaint(benchmark::State& State) {
  Prepare();
  kx::test::TempFolder dir;
  FillStyles(dir, int(State.range(0)));
  for (auto _ : State) {
    kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
    form->LoadStyleList(dir.Path() + "/");
    form->LoadPicture(ShippedStyles() + "default.jpg");
    form->Show();
    while (!form->Showing()) kx::Application().HandleMessage();
    kx::Application().ProcessMessages();
    if (form->StyleCount() != State.range(0)) State.SkipWithError("styles not loaded");
  }
}
BENCHMARK(BM_StartupToFirstPaint)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);


// Folders of N styles, made once.
const kx::test::TempFolder& StylesOf(int N) {
  static std::map<int, std::unique_ptr<kx::test::TempFolder>> folders;
  auto& f = folders[N];
  if (!f) {
    f = std::make_unique<kx::test::TempFolder>();
    FillStyles(*f, N);
  }
  return *f;
}

// The window made, its styles read from Folder, the start-up picture loaded and the window
// shown and painted.
kx::TOwnedPtr<vellumark::TfrmMain> PaintedWindow(const std::string& Folder) {
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  form->LoadStyleList(Folder);
  form->LoadPicture(ShippedStyles() + "default.jpg");
  form->Show();
  while (!form->Showing()) kx::Application().HandleMessage();
  RunUntilIdle();
  return form;
}

// Start-up with N style files against 10: the window made, its styles read, the start-up
// picture loaded and the window painted.
void BM_StartupStylesAgainst10(benchmark::State& State) {
  Prepare();
  InTurns(
      State,
      [&State](bool Large) {
        const int N = Large ? int(State.range(0)) : 10;
        const std::string folder = StylesOf(N).Path() + "/";
        const auto t = TClock::now();
        kx::TOwnedPtr<vellumark::TfrmMain> form = PaintedWindow(folder);
        return Seconds(t);
      },
      1.5);
}
BENCHMARK(BM_StartupStylesAgainst10)->Arg(0)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What the window with N style files costs, from nothing until its thumbnails are composed and
// shown: resident memory and its peak above the process just before, and the CPU time the loop
// spends after the first paint. The window is freed and the heap trimmed afterwards, so the next
// measurement starts from about the same process.
struct TStylesFootprint {
  double ResidentKiB = 0, PeakKiB = 0, CpuAfterFirstPaint = 0;
};
TStylesFootprint StylesFootprint(int N) {
  const std::string folder = StylesOf(N).Path() + "/";
  malloc_trim(0);
  const std::int64_t baseline = StatusKiB("VmRSS");
  ResetPeak();
  TStylesFootprint f;
  {
    kx::TOwnedPtr<vellumark::TfrmMain> form = PaintedWindow(folder);
    const double cpu = CpuSeconds();
    while (form->Thumbnails().Pending()) kx::Application().HandleMessage();
    RunUntilIdle();
    f.CpuAfterFirstPaint = CpuSeconds() - cpu;
    f.ResidentKiB = double(StatusKiB("VmRSS") - baseline);
    f.PeakKiB = double(StatusKiB("VmHWM") - baseline);
  }
  RunUntilIdle();
  malloc_trim(0);
  return f;
}

// The window with 1000 style files against 10, once its thumbnails are composed: resident memory
// and peak above the 10-style run per further style (kB of 1000 bytes), against the bound; the
// CPU time after the first paint of both.
void BM_MemoryOf1000StylesAgainst10(benchmark::State& State) {
  Prepare();
  StylesFootprint(10);  // the process's first window, fonts and caches
  TStylesFootprint small, large;
  double residentPerStyle = 0, peakPerStyle = 0;
  for (auto _ : State) {
    small = StylesFootprint(10);
    large = StylesFootprint(1000);
    residentPerStyle = std::max(residentPerStyle, (large.ResidentKiB - small.ResidentKiB) / 990);
    peakPerStyle = std::max(peakPerStyle, (large.PeakKiB - small.PeakKiB) / 990);
  }
  State.counters["MiB_resident_10"] = small.ResidentKiB / 1024;
  State.counters["MiB_resident_1000"] = large.ResidentKiB / 1024;
  State.counters["kB_resident_a_style"] = residentPerStyle * 1.024;
  State.counters["kB_peak_a_style"] = peakPerStyle * 1.024;
  State.counters["kB_bound"] = 100;
  State.counters["s_cpu_after_paint_10"] = small.CpuAfterFirstPaint;
  State.counters["s_cpu_after_paint_1000"] = large.CpuAfterFirstPaint;
}
BENCHMARK(BM_MemoryOf1000StylesAgainst10)->Iterations(1)->Unit(benchmark::kMillisecond);

// A window with N styles whose thumbnails are all composed.
kx::TOwnedPtr<vellumark::TfrmMain> SettledWindow(int N) {
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  form->LoadStyleList(StylesOf(N).Path() + "/");
  form->LoadPicture(ShippedStyles() + "default.jpg");
  form->Thumbnails().Finish();
  return form;
}

// Loading a picture with N styles against 10, until the call returns.
void BM_LoadPictureStylesAgainst10(benchmark::State& State) {
  Prepare();
  std::map<int, kx::TOwnedPtr<vellumark::TfrmMain>> forms;
  for (int n : {int(State.range(0)), 10}) forms[n] = SettledWindow(n);
  InTurns(
      State,
      [&](bool Large) {
        const int N = Large ? int(State.range(0)) : 10;
        const auto t = TClock::now();
        forms[N]->LoadPicture(ShippedStyles() + "default.jpg");
        const double s = Seconds(t);
        forms[N]->Thumbnails().Finish();
        return s;
      },
      1.5);
}
BENCHMARK(BM_LoadPictureStylesAgainst10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of a selection drag with 1000 styles against 3, in CPU time of the step itself.
void BM_DragStep1000StylesAgainst3(benchmark::State& State) {
  Prepare();
  std::map<int, kx::TOwnedPtr<vellumark::TfrmMain>> forms;
  for (int n : {1000, 3}) forms[n] = SettledWindow(n);
  float x = 0;
  InTurns(
      State,
      [&](bool Large) {
        x = x > 20 ? 0 : x + 1;
        vellumark::TfrmMain& form = *forms[Large ? 1000 : 3];
        const auto t = TClock::now();
        form.selectionSource->Position()->SetX(x);
        form.selectionSourceChange(form.selectionSource);
        return Seconds(t);
      },
      1.5);
}
BENCHMARK(BM_DragStep1000StylesAgainst3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SelectionChange(benchmark::State& State) {
  Prepare();
  kx::test::TempFolder dir;
  FillStyles(dir, 30);
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  form->LoadStyleList(dir.Path() + "/");
  if (!form->LoadPicture(ShippedStyles() + "default.jpg")) State.SkipWithError("no start-up picture");
  float x = 0;
  for (auto _ : State) {
    x = x > 20 ? 0 : x + 1;
    form->selectionSource->Position()->SetX(x);
    form->selectionSourceChange(form->selectionSource);
  }
}
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMillisecond);

// Start-up's share per style: one shipped style file read, its pictures decoded and reduced to
// the thumbnail size.
void BM_StyleItemFromFile(benchmark::State& State) {
  Prepare();
  const std::string file = ShippedStyles() + "tilted.sxsp";
  for (auto _ : State) {
    const auto record = kx::LoadStyleRecordFile(file);
    if (!record) State.SkipWithError("style not read");
    kx::TOwnedPtr<kx::TComponent> owner = kx::CreateUnique<kx::TComponent>();
    benchmark::DoNotOptimize(vellumark::CreateStyleItem(owner.get(), nullptr, *record, nullptr));
  }
}
BENCHMARK(BM_StyleItemFromFile)->Unit(benchmark::kMillisecond);

void BM_DecodeStylePicture(benchmark::State& State) {
  Prepare();
  const auto record = kx::LoadStyleRecordFile(ShippedStyles() + "tilted.sxsp");
  const kx::TkxStylePicture* picture = nullptr;
  for (const auto& p : record->Pictures)
    if (p && !p->empty()) picture = &*p;
  if (!picture) {
    State.SkipWithError("style has no picture");
    return;
  }
  for (auto _ : State) benchmark::DoNotOptimize(kx::DecodeStylePicture(*picture));
}
BENCHMARK(BM_DecodeStylePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
