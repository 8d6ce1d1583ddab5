// The per-style steps of composing a styled icon, at the thumbnail and the full size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kx_icon_engine.h"

namespace {

struct Pixels {
  // The cast comes first so that the byte count is multiplied out in size_t rather than int.
  explicit Pixels(int N, std::uint32_t Seed) : n(N), bytes(static_cast<std::size_t>(N) * N * 4) {
    std::uint32_t x = Seed;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      x = x * 1664525u + 1013904223u;
      const std::uint8_t a = static_cast<std::uint8_t>(128 + (x >> 25));
      // Colours are premultiplied: alpha lies in 128 to 255 and scales each channel, so none
      // exceeds it. With alpha 128, a channel of 200 is stored as 100.
      for (int c = 0; c < 3; ++c) bytes[i + c] = static_cast<std::uint8_t>(((x >> (8 * c)) & 0xFF) * a / 255);
      bytes[i + 3] = a;
    }
  }
  // A view with a row stride of n * 4 bytes; it owns nothing and is valid only while bytes keeps
  // its storage.
  kx::TkxPixelBuffer Buffer() { return {bytes.data(), n, n, n * 4}; }
  int n;
  std::vector<std::uint8_t> bytes;
};

void BM_PerspectivePlacement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Pixels crop(n, 1), dest(n, 2);
  const kx::TkxQuad quad = kx::StyleQuad(
      {kx::TkxPoint{0.1f, 0.05f}, kx::TkxPoint{0.9f, 0.2f}, kx::TkxPoint{0.95f, 0.9f}, kx::TkxPoint{0.0f, 1.0f}}, n, n);
  kx::TkxAggRenderer renderer;
  for (auto _ : state) {
    // Attaching and clearing are repeated inside the timed loop, so their cost is part of the
    // figure.
    renderer.Attach(dest.Buffer());
    renderer.Clear();
    renderer.TransformImage(crop.Buffer(), 0, 0, n, n, quad);
    benchmark::DoNotOptimize(dest.bytes.data());
  }
}
BENCHMARK(BM_PerspectivePlacement)->Arg(48)->Arg(256);

void BM_Texture(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Pixels texture(n, 3);
  const Pixels original(n, 4);
  Pixels dest = original;
  // Pairs each size with the shift that the style list benchmark uses for it: green at 48, blue
  // base at 256.
  const auto shift = n == 48 ? kx::TkxTextureShift::FromGreen : kx::TkxTextureShift::FromBlueBase;
  for (auto _ : state) {
    // Texturing changes dest in place, so the start pixels are restored each time; otherwise every
    // pass would work on the previous result. The copy is timed too, 262,144 bytes at size 256.
    std::memcpy(dest.bytes.data(), original.bytes.data(), dest.bytes.size());
    kx::ApplyTexture(dest.Buffer(), texture.Buffer(), shift);
    benchmark::DoNotOptimize(dest.bytes.data());
  }
}
BENCHMARK(BM_Texture)->Arg(48)->Arg(256);

void BM_Mask(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Pixels mask(n, 5);
  const Pixels original(n, 6);
  Pixels dest = original;
  for (auto _ : state) {
    // Restored for the same reason, so that the mask always meets the same unmasked pixels.
    std::memcpy(dest.bytes.data(), original.bytes.data(), dest.bytes.size());
    kx::ApplyMask(dest.Buffer(), mask.Buffer());
    benchmark::DoNotOptimize(dest.bytes.data());
  }
}
BENCHMARK(BM_Mask)->Arg(48)->Arg(256);

void BM_ReadStyleFile(benchmark::State& state) {
  kx::TkxStyleRecord record;
  record.Kind = 1;
  for (int slot = 0; slot < 4; ++slot) record.Pictures[slot] = kx::TkxStylePicture(150000, static_cast<std::uint8_t>(slot));
  kx::TMemoryStream stream;
  kx::WriteStyleRecord(stream, record);
  for (auto _ : state) {
    // Writing, and then each read, moves the stream position, so it is rewound before every pass.
    stream.SetPosition(0);
    auto back = kx::ReadStyleRecord(stream);
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(state.iterations() * stream.GetSize());
}
BENCHMARK(BM_ReadStyleFile);

}  // namespace
