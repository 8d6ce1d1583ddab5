// The main window: start-up to the first painted window with 10 and 100 style files, and one
// change of the selection with 30 styles. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <glib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "frm_main.h"
#include "kx_icon_engine.h"
#include "kx_temp_folder.h"
#include "picture_files.h"
#include "startup.h"

namespace {

// The build copies the shipped styles beside the program.
std::string ShippedStyles() { return vellumark::ExecutableDir() + "/../app/styles/"; }

// A styles folder of Count copies of the shipped styles.
void FillStyles(const kx::test::TempFolder& Dir, int Count) {
  const char* names[] = {"plain.sxsp", "turned_page.sxsp", "tilted.sxsp"};
  for (int i = 0; i < Count; ++i) {
    std::ifstream in(ShippedStyles() + names[i % 3], std::ios::binary);
    Dir.Write("style" + std::to_string(i) + ".sxsp",
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

void Prepare() {
  vellumark::RunStartupRegistrations();
  kx::Application().Initialize();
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
    benchmark::DoNotOptimize(kx::CreateStyleItem(owner.get(), nullptr, *record, nullptr));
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
