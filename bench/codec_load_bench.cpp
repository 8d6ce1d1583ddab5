// Loading a 4000 x 3000 JPEG and PNG through the codec against gdk-pixbuf's decoder alone: the
// difference is the codec's own work (header check, premultiplication, byte order).
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "kx_canvas_cairo.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Pictures made here: smooth colour with some texture, opaque for the JPEG, with a varying
// alpha for the PNG.
class Pictures {
public:
  Pictures() {
    dir_ = std::filesystem::temp_directory_path() / ("kx_codec_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kWidth, kHeight);
    guint8* px = gdk_pixbuf_get_pixels(p);
    const int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        guint8* q = px + y * stride + x * 4;
        q[0] = guint8(x * 255 / kWidth);
        q[1] = guint8(y * 255 / kHeight);
        q[2] = guint8((x ^ y) & 0x3F);
        q[3] = guint8(128 + ((x + y) & 0x7F));
      }
    gdk_pixbuf_save(p, Jpeg().c_str(), "jpeg", nullptr, "quality", "90", nullptr);
    gdk_pixbuf_save(p, Png().c_str(), "png", nullptr, "compression", "3", nullptr);
    g_object_unref(p);
    kx::InitializeCanvasCairo();
  }
  ~Pictures() { std::filesystem::remove_all(dir_); }
  std::string Jpeg() const { return (dir_ / "big.jpg").string(); }
  std::string Png() const { return (dir_ / "big.png").string(); }

private:
  std::filesystem::path dir_;
};

const Pictures& TestPictures() {
  static const Pictures pictures;
  return pictures;
}

void PixbufAlone(benchmark::State& State, const std::string& File) {
  for (auto _ : State) {
    GdkPixbuf* p = gdk_pixbuf_new_from_file(File.c_str(), nullptr);
    if (!p) State.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p);
    g_object_unref(p);
  }
}

// Every load into the same bitmap, which already has the picture's size (a reload).
void ThroughCodec(benchmark::State& State, const std::string& File) {
  kx::TkxBitmap bitmap(1, 1);
  for (auto _ : State) {
    auto filter = kx::CurrentFilterClass->Create();
    if (!filter->LoadFromFile(File, 0, bitmap)) State.SkipWithError("load failed");
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

// Every load into a new bitmap, so its pixel block is made (and first touched) each time, as
// when a picture of another size replaces the one shown.
void IntoNewBitmap(benchmark::State& State, const std::string& File) {
  for (auto _ : State) {
    kx::TkxBitmap bitmap(1, 1);
    auto filter = kx::CurrentFilterClass->Create();
    if (!filter->LoadFromFile(File, 0, bitmap)) State.SkipWithError("load failed");
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

// The decoder alone and the codec taken in turns, so that the machine's drifts touch both
// alike; "overhead" is the codec's share beyond the decoder's time, in per cent.
void InTurns(benchmark::State& State, const std::string& File, bool NewBitmap) {
  using Clock = std::chrono::steady_clock;
  Clock::duration alone{}, codec{};
  kx::TkxBitmap reused(1, 1);
  for (auto _ : State) {
    auto t = Clock::now();
    GdkPixbuf* p = gdk_pixbuf_new_from_file(File.c_str(), nullptr);
    if (!p) State.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p);
    g_object_unref(p);
    alone += Clock::now() - t;
    t = Clock::now();
    {
      kx::TkxBitmap fresh(1, 1);
      kx::TkxBitmap& bitmap = NewBitmap ? fresh : reused;
      auto filter = kx::CurrentFilterClass->Create();
      if (!filter->LoadFromFile(File, 0, bitmap)) State.SkipWithError("load failed");
      benchmark::DoNotOptimize(bitmap.Bits());
    }
    codec += Clock::now() - t;
  }
  const double a = std::chrono::duration<double, std::milli>(alone).count();
  const double c = std::chrono::duration<double, std::milli>(codec).count();
  const double n = double(State.iterations());
  State.counters["alone_ms"] = a / n;
  State.counters["codec_ms"] = c / n;
  State.counters["overhead_pct"] = a > 0 ? (c / a - 1) * 100 : 0;
}

void BM_JpegInTurns(benchmark::State& S) { InTurns(S, TestPictures().Jpeg(), false); }
void BM_JpegInTurnsNewBitmap(benchmark::State& S) { InTurns(S, TestPictures().Jpeg(), true); }
void BM_PngInTurns(benchmark::State& S) { InTurns(S, TestPictures().Png(), false); }
void BM_PngInTurnsNewBitmap(benchmark::State& S) { InTurns(S, TestPictures().Png(), true); }
BENCHMARK(BM_JpegInTurns)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_JpegInTurnsNewBitmap)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PngInTurns)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PngInTurnsNewBitmap)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_JpegPixbufAlone(benchmark::State& S) { PixbufAlone(S, TestPictures().Jpeg()); }
void BM_JpegThroughCodec(benchmark::State& S) { ThroughCodec(S, TestPictures().Jpeg()); }
void BM_JpegIntoNewBitmap(benchmark::State& S) { IntoNewBitmap(S, TestPictures().Jpeg()); }
void BM_PngPixbufAlone(benchmark::State& S) { PixbufAlone(S, TestPictures().Png()); }
void BM_PngThroughCodec(benchmark::State& S) { ThroughCodec(S, TestPictures().Png()); }
void BM_PngIntoNewBitmap(benchmark::State& S) { IntoNewBitmap(S, TestPictures().Png()); }

BENCHMARK(BM_JpegPixbufAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegThroughCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegIntoNewBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngPixbufAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngThroughCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngIntoNewBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
