// Writing the .icns and the .ico files of six previews, whole and by their costly parts.
// With KX_BENCH_PICTURES set to a folder, the six previews are also saved there as PNG files
// (preview_16.png .. preview_256.png), so other icon tools can be timed on the same pictures.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <chrono>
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

// The PNG entry at each zlib level, from the smooth preview and from one with photo-like grain:
// the time, and the size as a counter.
const kx::TkxBitmap& GrainyPreview() {
  static const std::unique_ptr<kx::TkxBitmap> b = [] {
    auto g = std::make_unique<kx::TkxBitmap>(256, 256, 1);
    std::copy(ThePreviews().p256.words.begin(), ThePreviews().p256.words.end(), g->Bits());
    std::uint32_t seed = 12345;
    for (int i = 0; i < 256 * 256; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint32_t w = g->Bits()[i], a = w >> 24, noise = (seed >> 24) % 24;
      std::uint32_t out = w & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = std::min(a, ((w >> shift) & 0xFF) + noise * a / 255);
        out |= c << shift;
      }
      g->Bits()[i] = out;
    }
    g->NeedsUpdate = true;
    return g;
  }();
  return *b;
}

// The PNG entry at zlib levels 1 to 6 (range 0) under each row filter (range 1: none, sub, up,
// average, paeth, adaptive, and gdk-pixbuf's own saver), from the smooth preview and from one with
// photo-like grain: the time, and the size as a counter.
void IcoPngAtLevel(benchmark::State& state, kx::TkxBitmap& Bitmap) {
  static const char* const filters[] = {"none", "sub", "up", "average", "paeth", "adaptive", "saver"};
  const std::string filter = filters[state.range(1)];
  std::size_t bytes = 0;
  for (auto _ : state) bytes = kx::MakeIcoPng(Bitmap, int(state.range(0)), filter)->Bytes().size();
  state.counters["bytes"] = double(bytes);
}
void BM_IcoPngAtLevelSmooth(benchmark::State& state) { IcoPngAtLevel(state, ThePreviews().p256.Bitmap()); }
void BM_IcoPngAtLevelGrainy(benchmark::State& state) {
  IcoPngAtLevel(state, const_cast<kx::TkxBitmap&>(GrainyPreview()));
}
BENCHMARK(BM_IcoPngAtLevelSmooth)->ArgsProduct({{1, 2, 3, 6}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcoPngAtLevelGrainy)->ArgsProduct({{1, 2, 3, 6}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond);

// The bench-only command-line writer of .ico files in this program's folder, or nothing.
std::string DriverBesideThisProgram() {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  if (self == nullptr) return {};
  gchar* dir = g_path_get_dirname(self);
  std::string path = std::string(dir) + "/ico_write_driver";
  g_free(dir);
  g_free(self);
  return g_file_test(path.c_str(), G_FILE_TEST_IS_EXECUTABLE) ? path : std::string();
}

// The .ico of the six previews written here, against icotool making one from the same six
// pictures as PNG files (the 256-px one stored as PNG, as ours is), as a whole process; in turns.
void BM_WriteIcoAgainstIcotool(benchmark::State& state) {
  const Previews& p = ThePreviews();
  const TempTarget target("bench.ico"), peerTarget("peer.ico");
  const std::string dir = target.Path().substr(0, target.Path().rfind('/'));
  std::vector<std::string> argv = {"icotool", "-c", "-o", peerTarget.Path()};
  std::vector<std::string> files;
  for (const Preview* preview : {&p.p16, &p.p32, &p.p48, &p.p64, &p.p128, &p.p256}) {
    kx::TMemoryStream png;
    if (!preview->Bitmap().SaveToStream(png, "png")) state.SkipWithError("cannot encode a preview");
    files.push_back(dir + "/preview_" + std::to_string(preview->n) + ".png");
    kx::WriteFileAtomically(files.back(), png.Memory(), png.Bytes().size());
    if (preview->n == 256) argv.push_back("-r");
    argv.push_back(files.back());
  }
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  // Our writer as a whole process too, when the command-line driver was built beside this program;
  // most of its time is starting a program linked with the toolkit, which the running program
  // does not pay when it saves.
  const std::string driver = DriverBesideThisProgram();
  const std::string driverTarget = target.Path() + ".driver.ico";
  std::vector<std::string> driverArgv = {driver, driverTarget};
  for (const std::string& f : files) driverArgv.push_back(f);
  std::vector<char*> driverArgs;
  for (std::string& a : driverArgv) driverArgs.push_back(a.data());
  driverArgs.push_back(nullptr);
  using TClock = std::chrono::steady_clock;
  double ours = 0, peer = 0, inMemory = 0, oursProcess = 0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    // The file's bytes alone, without the durable write (which waits for the disk; icotool
    // does not).
    state.PauseTiming();
    auto t = TClock::now();
    {
      const auto i16 = kx::ResampleIcon(p.p16.Bitmap(), 16), i32 = kx::ResampleIcon(p.p32.Bitmap(), 32),
                 i48 = kx::ResampleIcon(p.p48.Bitmap(), 48), i64 = kx::ResampleIcon(p.p64.Bitmap(), 64),
                 i128 = kx::ResampleIcon(p.p128.Bitmap(), 128);
      const auto png = kx::MakeIcoPng(p.p256.Bitmap());
      benchmark::DoNotOptimize(kx::BuildIcoFile(kx::IconPixelsOf(*i16), kx::IconPixelsOf(*i32), kx::IconPixelsOf(*i48),
                                                kx::IconPixelsOf(*i64), kx::IconPixelsOf(*i128), *png));
    }
    inMemory += std::chrono::duration<double>(TClock::now() - t).count();
    state.ResumeTiming();
    t = TClock::now();
    kx::WriteIcoFile(p.p16.Bitmap(), p.p32.Bitmap(), p.p48.Bitmap(), p.p64.Bitmap(), p.p128.Bitmap(),
                     p.p256.Bitmap(), target.Path());
    const double o = std::chrono::duration<double>(TClock::now() - t).count();
    t = TClock::now();
    gint status = 0;
    if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                      nullptr) ||
        status != 0) {
      state.SkipWithError("icotool failed");
      break;
    }
    const double q = std::chrono::duration<double>(TClock::now() - t).count();
    if (!driver.empty()) {
      t = TClock::now();
      if (!g_spawn_sync(nullptr, driverArgs.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr,
                        &status, nullptr) ||
          status != 0) {
        state.SkipWithError("ico_write_driver failed");
        break;
      }
      oursProcess += std::chrono::duration<double>(TClock::now() - t).count();
    }
    ours += o;
    peer += q;
    ++rounds;
    state.SetIterationTime(o + q);
  }
  for (const std::string& f : files) g_unlink(f.c_str());
  g_unlink(driverTarget.c_str());
  if (rounds == 0) return;
  if (!driver.empty()) state.counters["ms_ours_whole_process"] = oursProcess / double(rounds) * 1e3;
  state.counters["ms_ours"] = ours / double(rounds) * 1e3;
  state.counters["ms_icotool"] = peer / double(rounds) * 1e3;
  state.counters["ms_ours_bytes_only"] = inMemory / double(rounds) * 1e3;
  state.counters["ratio"] = ours / peer;
  state.counters["bound"] = 1.0;
}
BENCHMARK(BM_WriteIcoAgainstIcotool)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where the time of replacing the .ico file goes, step by step, with each way of making the bytes
// reach the disk before the rename makes them visible, taken in turns: none, fsync, fdatasync;
// and the folder's fsync after the rename (which makes the new name itself survive a crash).
void BM_IcoWriteSteps(benchmark::State& state) {
  const Previews& p = ThePreviews();
  const auto file = [&] {
    const auto i16 = kx::ResampleIcon(p.p16.Bitmap(), 16), i32 = kx::ResampleIcon(p.p32.Bitmap(), 32),
               i48 = kx::ResampleIcon(p.p48.Bitmap(), 48), i64 = kx::ResampleIcon(p.p64.Bitmap(), 64),
               i128 = kx::ResampleIcon(p.p128.Bitmap(), 128);
    return kx::BuildIcoFile(kx::IconPixelsOf(*i16), kx::IconPixelsOf(*i32), kx::IconPixelsOf(*i48),
                            kx::IconPixelsOf(*i64), kx::IconPixelsOf(*i128), *kx::MakeIcoPng(p.p256.Bitmap()));
  }();
  const TempTarget target("bench.ico");
  const std::string dir = target.Path().substr(0, target.Path().rfind('/'));
  const std::string visible = target.Path() + ".tmp";
  kx::WriteFileAtomically(target.Path(), file->Memory(), file->Bytes().size());
  enum { kOpen, kWrite, kFlush, kLink, kRename, kFolder, kSteps };
  static const char* const names[] = {"open", "write", "flush", "link", "rename", "folder_fsync"};
  static const char* const ways[] = {"none", "fsync", "fdatasync", "none+folder"};
  double sums[4][kSteps] = {};
  std::int64_t rounds = 0;
  using TClock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int way = 0; way < 4; ++way) {
      double step[kSteps] = {};
      auto t = TClock::now();
      auto lap = [&](int Step) {
        const auto now = TClock::now();
        step[Step] = std::chrono::duration<double>(now - t).count();
        t = now;
      };
      const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd < 0) {
        state.SkipWithError("no unnamed temporary files here");
        return;
      }
      lap(kOpen);
      const bool written = ::write(fd, file->Memory(), file->Bytes().size()) == ssize_t(file->Bytes().size());
      lap(kWrite);
      if (way == 1) ::fsync(fd);
      if (way == 2) ::fdatasync(fd);
      lap(kFlush);
      const std::string name = "/proc/self/fd/" + std::to_string(fd);
      const bool linked = ::linkat(AT_FDCWD, name.c_str(), AT_FDCWD, visible.c_str(), AT_SYMLINK_FOLLOW) == 0;
      lap(kLink);
      const bool renamed = ::rename(visible.c_str(), target.Path().c_str()) == 0;
      lap(kRename);
      ::close(fd);
      if (way == 3) {
        const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(d);
        ::close(d);
      }
      lap(kFolder);
      if (!written || !linked || !renamed) {
        state.SkipWithError("a step failed");
        return;
      }
      for (int i = 0; i < kSteps; ++i) sums[way][i] += step[i];
    }
    ++rounds;
  }
  for (int way = 0; way < 4; ++way) {
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
      total += sums[way][i];
      if (way == 0 || i == kFlush || i == kRename || (way == 3 && i == kFolder))
        state.counters[std::string(ways[way]) + "_" + names[i] + "_ms"] = sums[way][i] / double(rounds) * 1e3;
    }
    state.counters[std::string(ways[way]) + "_total_ms"] = total / double(rounds) * 1e3;
  }
}
BENCHMARK(BM_IcoWriteSteps)->Unit(benchmark::kMillisecond);

void BM_IcnsRgbElement128(benchmark::State& state) {
  const Previews& p = ThePreviews();
  for (auto _ : state) benchmark::DoNotOptimize(kx::BuildIcnsRgbElement(p.p128.View(), kx::TkxIcnsSize::is128));
}
BENCHMARK(BM_IcnsRgbElement128)->Unit(benchmark::kMicrosecond);

const bool picturesSaved = (SavePicturesForComparison(), true);

}  // namespace
