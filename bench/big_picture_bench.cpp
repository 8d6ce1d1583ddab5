// The main window with big pictures, shown and painted: loading a 12 MP photo against decoding
// it alone; a style click, a flip, a zoom step and a drag step on a 3000 x 2000 photo against the
// 800 x 600 case; the peak memory of loading a 12 MP and a 48 MP photo, and of turning a 12 MP
// one, against the raw pixels. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "frm_main.h"
#include "kx_window_bench.h"
#include "kx_files.h"
#include "kx_temp_folder.h"
#include "picture_files.h"
#include "startup.h"

namespace {

using namespace kx::bench;

// A photo stand-in (smooth colour with grain) as a JPEG, written once per size; with an Orientation
// other than 1 it carries that camera orientation in an Exif segment, as photos taken upright do.
const std::string& PhotoFile(int W, int H, int Orientation = 1) {
  static kx::test::TempFolder dir;
  static std::map<std::tuple<int, int, int>, std::string> files;
  std::string& file = files[{W, H, Orientation}];
  if (file.empty()) {
    kx::TkxBitmap b(W, H);
    std::uint32_t seed = 7;
    for (int y = 0; y < H; ++y) {
      kx::TkxColor* row = b.Bits() + std::size_t(y) * std::size_t(W);
      for (int x = 0; x < W; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t grain = seed >> 27;
        row[x] = 0xFF000000u | ((x * 250 / W + grain) & 0xFF) << 16 | ((y * 250 / H + grain) & 0xFF) << 8 | 0x80;
      }
    }
    const std::string name = "photo" + std::to_string(W) + "x" + std::to_string(H) + "_" + std::to_string(Orientation);
    file = dir.File(name + ".jpg");
    b.SaveToFile(file, "quality=90");
    if (Orientation != 1) {
      // Start marker, then APP1: "Exif", a little-endian TIFF header, one entry: Orientation.
      std::string bytes = dir.Read(name + ".jpg");
      const char app1[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                           1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(Orientation), 0, 0, 0, 0, 0, 0, 0};
      bytes.insert(2, app1, sizeof app1);
      dir.Write(name + ".jpg", bytes);
    }
  }
  return file;
}

// A styles folder with the three shipped styles.
const kx::test::TempFolder& Styles() {
  static kx::test::TempFolder dir;
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (const char* name : {"plain.sxsp", "turned_page.sxsp", "tilted.sxsp"}) {
      std::ifstream in(ShippedStyles() + name, std::ios::binary);
      dir.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }
  return dir;
}

// The main window shown and painted, with Picture loaded and every thumbnail composed. A picture
// that is not there would stop the run at the window's error box.
kx::TOwnedPtr<vellumark::TfrmMain> ShownWindow(const std::string& Picture) {
  if (!kx::IsRegularFile(Picture)) throw std::runtime_error("no picture " + Picture);
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  form->LoadStyleList(Styles().Path() + "/");
  form->Show();
  while (!form->Showing()) kx::Application().HandleMessage();
  if (!Picture.empty()) form->LoadPicture(Picture);
  RunUntilIdle();
  form->Thumbnails().Finish();
  return form;
}

// Loading a 4000 x 3000 photo into the shown window until it is painted, against decoding it
// alone into a bitmap of its size.
void BM_Load12MPAndPaintAgainstDecode(benchmark::State& State) {
  Prepare();
  const std::string& photo = PhotoFile(4000, 3000);
  kx::TOwnedPtr<vellumark::TfrmMain> form = ShownWindow(ShippedStyles() + "default.jpg");
  kx::TkxBitmap decoded;
  InTurns(
      State,
      [&](bool Window) {
        // Each round starts from the start-up picture, so both decode into fresh pixels.
        if (Window) form->LoadPicture(ShippedStyles() + "default.jpg");
        decoded.SetSize(1, 1);
        RunUntilIdle();
        form->Thumbnails().Finish();
        const auto t = TClock::now();
        if (Window) {
          form->LoadPicture(photo);
          RunUntilIdle();
        } else if (!decoded.LoadFromFile(photo)) {
          State.SkipWithError("photo not decoded");
        }
        return Seconds(t);
      },
      1.5);
}
BENCHMARK(BM_Load12MPAndPaintAgainstDecode)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

enum TStep { StyleClick, Flip, ZoomStep, DragStep };

// One step on the window with a 3000 x 2000 photo against the one with the 800 x 600 start-up
// picture, until the window is repainted: a style click, a flip, a zoom step, and one step of a
// selection drag; from the fitted view, and at 75 %.
void BM_StepOn3000x2000Against800x600(benchmark::State& State) {
  Prepare();
  const auto step = static_cast<TStep>(State.range(0));
  kx::TOwnedPtr<vellumark::TfrmMain> large = ShownWindow(PhotoFile(3000, 2000));
  kx::TOwnedPtr<vellumark::TfrmMain> small = ShownWindow(ShippedStyles() + "default.jpg");
  if (State.range(1)) {
    // At 75 %: the whole 3000 x 2000 photo shown is larger than the window.
    for (vellumark::TfrmMain* form : {large.get(), small.get()}) form->labelScale->SetItemIndex(4);
    RunUntilIdle();
  }
  int round = 0;
  InTurns(
      State,
      [&](bool Large) {
        vellumark::TfrmMain& form = Large ? *large : *small;
        const int n = round++ / 2;
        const auto t = TClock::now();
        switch (step) {
          case StyleClick:
            form.listStyle->SetItemIndex(n % form.StyleCount());
            break;
          case Flip:
            form.btnFlipVertClick(nullptr);
            break;
          case ZoomStep:
            if (n % 2)
              form.btnZoomOutClick(nullptr);
            else
              form.btnZoomInClick(nullptr);
            break;
          case DragStep:
            // One pointer step of a drag: the selection moves and the previews follow.
            form.selectionSource->Position()->SetX(float(n % 20));
            form.selectionSourceChange(form.selectionSource);
            break;
        }
        RunUntilIdle();
        const double s = Seconds(t);
        form.Thumbnails().Finish();
        return s;
      },
      1.5);
}
BENCHMARK(BM_StepOn3000x2000Against800x600)
    ->ArgNames({"style_flip_zoom_drag", "at_75_percent"})
    ->ArgsProduct({{StyleClick, Flip, ZoomStep, DragStep}, {0, 1}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The process's peak resident memory while a W x H photo is loaded into the shown window, painted
// and every thumbnail composed, above the resident size just before, against the raw pixels
// (W x H x 4 bytes); also for photos that their camera orientation turns upside down or a quarter.
void BM_PeakMemoryOfLoad(benchmark::State& State) {
  Prepare();
  const int w = int(State.range(0)), h = int(State.range(1));
  const std::string& photo = PhotoFile(w, h, int(State.range(2)));
  kx::TOwnedPtr<vellumark::TfrmMain> form = ShownWindow(ShippedStyles() + "default.jpg");
  PeakAgainstRawPixels(
      State, w, h,
      [&] {
        form->LoadPicture(ShippedStyles() + "default.jpg");
        RunUntilIdle();
        form->Thumbnails().Finish();
      },
      [&] {
        form->LoadPicture(photo);
        RunUntilIdle();
        form->Thumbnails().Finish();
      });
  State.counters["bound"] = 1.3;
}
// The same for a quarter turn of the loaded photo, against its raw pixels.
void BM_PeakMemoryOfTurn(benchmark::State& State) {
  Prepare();
  const int w = int(State.range(0)), h = int(State.range(1));
  kx::TOwnedPtr<vellumark::TfrmMain> form = ShownWindow(PhotoFile(w, h));
  PeakAgainstRawPixels(
      State, w, h,
      [&] {
        RunUntilIdle();
        form->Thumbnails().Finish();
      },
      [&] {
        form->btnRotateRightClick(nullptr);
        RunUntilIdle();
        form->Thumbnails().Finish();
      });
}
BENCHMARK(BM_PeakMemoryOfTurn)->Args({4000, 3000})->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PeakMemoryOfLoad)
    ->ArgNames({"w", "h", "orientation"})
    ->Args({4000, 3000, 1})
    ->Args({8000, 6000, 1})
    ->Args({4000, 3000, 3})
    ->Args({4000, 3000, 6})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
