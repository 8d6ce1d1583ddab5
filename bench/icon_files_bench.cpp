// Writing the .icns and the .ico files of six previews, whole and by their costly parts.
// With KX_BENCH_PICTURES set to a folder, the six previews are also saved there as PNG files
// (preview_16.png .. preview_256.png), so other icon tools can be timed on the same pictures.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_files.h"
#include "kx_icon_engine.h"

namespace {

// An icon-like preview: a shaded disc with a soft translucent rim over a transparent background.
struct Preview {
  explicit Preview(int N) : n(N), words(static_cast<std::size_t>(N) * N) {
    const float c = (N - 1) / 2.0f, radius = N * 0.45f;
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        const float d = std::hypot(x - c, y - c);
        const float coverage = std::fmin(1.0f, std::fmax(0.0f, (radius - d) / (N * 0.05f)));
        const auto a = static_cast<std::uint32_t>(std::lround(coverage * 255));
        const auto r = static_cast<std::uint32_t>(40 + 200 * x / N), g = static_cast<std::uint32_t>(90 + 120 * y / N);
        const std::uint32_t b = 180;
        auto pre = [a](std::uint32_t ch) { return (ch * a + 127) / 255; };
        words[static_cast<std::size_t>(y) * N + x] = (a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
      }
  }
  kx::TkxIconPixels View() const { return {words.data(), n, n, kx::TkxAlphaForm::Premultiplied}; }
  kx::TkxBitmap& Bitmap() const {
    if (!bitmap) {
      bitmap = std::make_unique<kx::TkxBitmap>(n, n, 1);
      std::copy(words.begin(), words.end(), bitmap->Bits());
      bitmap->NeedsUpdate = true;
    }
    return *bitmap;
  }
  int n;
  std::vector<std::uint32_t> words;
  mutable std::unique_ptr<kx::TkxBitmap> bitmap;
};

struct Previews {
  Preview p16{16}, p32{32}, p48{48}, p64{64}, p128{128}, p256{256};
};

const Previews& ThePreviews() {
  kx::InitializeCanvasCairo();
  static const Previews previews;
  return previews;
}

// A file name in a fresh temporary folder; the file and the folder go at the end.
class TempTarget {
public:
  explicit TempTarget(const char* Name) {
    gchar* d = g_dir_make_tmp("kx-bench-XXXXXX", nullptr);
    if (d != nullptr) dir_ = d;
    g_free(d);
    path_ = (dir_.empty() ? std::string(g_get_tmp_dir()) : dir_) + "/" + Name;
  }
  ~TempTarget() {
    g_unlink(path_.c_str());
    if (!dir_.empty()) g_rmdir(dir_.c_str());
  }
  const std::string& Path() const { return path_; }

private:
  std::string dir_, path_;
};

void SavePicturesForComparison() {
  const char* dir = std::getenv("KX_BENCH_PICTURES");
  if (dir == nullptr || *dir == '\0') return;
  const Previews& p = ThePreviews();
  for (const Preview* preview : {&p.p16, &p.p32, &p.p48, &p.p64, &p.p128, &p.p256}) {
    kx::TMemoryStream png;
    if (!preview->Bitmap().SaveToStream(png, "png")) continue;
    const std::string name = std::string(dir) + "/preview_" + std::to_string(preview->n) + ".png";
    kx::WriteFileAtomically(name, png.Memory(), png.Bytes().size());
  }
}

void BM_WriteIcnsFile(benchmark::State& state) {
  const Previews& p = ThePreviews();
  const TempTarget target("bench.icns");
  for (auto _ : state)
    kx::WriteIcnsFile(p.p16.Bitmap(), p.p32.Bitmap(), p.p48.Bitmap(), p.p128.Bitmap(), p.p256.Bitmap(), target.Path());
}
BENCHMARK(BM_WriteIcnsFile)->Unit(benchmark::kMillisecond);

void BM_WriteIcoFile(benchmark::State& state) {
  const Previews& p = ThePreviews();
  const TempTarget target("bench.ico");
  for (auto _ : state)
    kx::WriteIcoFile(p.p16.Bitmap(), p.p32.Bitmap(), p.p48.Bitmap(), p.p64.Bitmap(), p.p128.Bitmap(),
                     p.p256.Bitmap(), target.Path());
}
BENCHMARK(BM_WriteIcoFile)->Unit(benchmark::kMillisecond);

void BM_EncodeJp2Image(benchmark::State& state) {
  const Previews& p = ThePreviews();
  for (auto _ : state) {
    kx::TMemoryStream out;
    benchmark::DoNotOptimize(kx::EncodeJp2Image(p.p256.View(), out));
  }
}
BENCHMARK(BM_EncodeJp2Image)->Unit(benchmark::kMillisecond);

void BM_MakeIcoPng(benchmark::State& state) {
  const Previews& p = ThePreviews();
  for (auto _ : state) benchmark::DoNotOptimize(kx::MakeIcoPng(p.p256.Bitmap()));
}
BENCHMARK(BM_MakeIcoPng)->Unit(benchmark::kMillisecond);

void BM_IcnsRgbElement128(benchmark::State& state) {
  const Previews& p = ThePreviews();
  for (auto _ : state) benchmark::DoNotOptimize(kx::BuildIcnsRgbElement(p.p128.View(), kx::TkxIcnsSize::is128));
}
BENCHMARK(BM_IcnsRgbElement128)->Unit(benchmark::kMicrosecond);

const bool picturesSaved = (SavePicturesForComparison(), true);

}  // namespace
