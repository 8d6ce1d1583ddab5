// Recomposing the style list after a change of picture or selection: the 48- and 256-pixel crops
// are built once, then every style's 48-pixel thumbnail and the selected style at 256 pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_icon_engine.h"

namespace {

using kx::TkxBitmap;

std::unique_ptr<TkxBitmap> Picture(int Megapixels) {
  // Solves w * (3/4 w) = pixel count for a 4:3 picture: 12 megapixels give the root of 16,000,000,
  // so 4000 by 3000. Other sizes round, and 1 megapixel becomes 1155 by 866.
  const int w = static_cast<int>(std::lround(std::sqrt(Megapixels * 1e6 * 4 / 3)));
  const int h = w * 3 / 4;
  auto b = std::make_unique<TkxBitmap>(w, h, 1);
  kx::TkxColor* p = b->Bits();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[std::size_t(y) * w + x] = 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
                                  std::uint32_t((x ^ y) & 0xFF);
  // The pixels were written straight through Bits(), so the flag is raised by hand once they are
  // all in place.
  b->NeedsUpdate = true;
  return b;
}

// Fills an opaque N by N bitmap with repeatable grey noise: the same seed gives the same pixels,
// so runs stay comparable.
std::unique_ptr<TkxBitmap> Decoration(int N, std::uint32_t Seed) {
  auto b = std::make_unique<TkxBitmap>(N, N, 1);
  std::uint32_t s = Seed;
  for (int i = 0; i < N * N; ++i) {
    s = s * 1664525u + 1013904223u;
    // The top six bits add 0 to 63, keeping grey within 96 to 159. The low bits of such a
    // generator repeat after short periods and would show as a pattern.
    const std::uint32_t grey = 96 + (s >> 26);
    b->Bits()[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
  }
  b->NeedsUpdate = true;
  return b;
}

// Owns its four bitmaps; Pictures() passes out plain pointers to them, so a Style must outlive
// what it returns.
struct Style {
  kx::TkxStyleGeometry geometry;
  std::unique_ptr<TkxBitmap> texture, mask, background, front;  // 48 x 48
  kx::TkxStylePictures Pictures() const { return {texture.get(), mask.get(), background.get(), front.get()}; }
};

std::vector<Style> Styles(int Count) {
  std::vector<Style> styles(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    Style& s = styles[i];
    // Kind cycles through 0, 1 and 2, so a list of three or more styles mixes the three values.
    s.geometry.Kind = static_cast<std::uint8_t>(i % 3);
    s.geometry.Points = {kx::TkxPoint{0.1f, 0.05f}, kx::TkxPoint{0.9f, 0.15f}, kx::TkxPoint{0.95f, 0.9f},
                         kx::TkxPoint{0.05f, 0.95f}};
    s.geometry.Angle = -8;
    s.geometry.OffsetX = 0.1f;
    s.texture = Decoration(48, 1 + i);
    s.mask = Decoration(48, 100 + i);
    s.background = Decoration(48, 200 + i);
    s.front = Decoration(48, 300 + i);
  }
  return styles;
}

struct Full {
  std::unique_ptr<TkxBitmap> texture = Decoration(256, 7), mask = Decoration(256, 8), background = Decoration(256, 9),
                             front = Decoration(256, 10);
};

// A centred square with half the shorter edge as its side: on 4000 by 3000 the side is 1500,
// running from (1250, 750) to (2750, 2250).
kx::TkxRect Selection(const TkxBitmap& P) {
  const float side = static_cast<float>(std::min(P.Width(), P.Height())) / 2;
  const float left = (P.Width() - side) / 2, top = (P.Height() - side) / 2;
  return kx::RectOf(left, top, left + side, top + side);
}

void BM_Crop(benchmark::State& state) {
  kx::InitializeCanvasCairo();
  auto picture = Picture(static_cast<int>(state.range(0)));
  const int n = static_cast<int>(state.range(1));
  TkxBitmap crop(n, n, 1);
  for (auto _ : state) kx::BuildStyleCrop(crop, *picture, Selection(*picture), float(picture->Width()), n);
}
BENCHMARK(BM_Crop)->ArgsProduct({{1, 12, 24}, {48, 256}})->Unit(benchmark::kMillisecond);

void BM_RecomposeStyleList(benchmark::State& state) {
  kx::InitializeCanvasCairo();
  const auto styles = Styles(static_cast<int>(state.range(0)));
  auto picture = Picture(static_cast<int>(state.range(1)));
  Full full;
  // Borrows the bitmaps of full, which therefore has to stay alive through the loop.
  const kx::TkxStylePictures selected{full.texture.get(), full.mask.get(), full.background.get(), full.front.get()};
  TkxBitmap thumbCrop(48, 48, 1), plainCrop(256, 256, 1), thumb(48, 48, 1), preview(256, 256, 1);
  for (auto _ : state) {
    kx::BuildStyleCrop(thumbCrop, *picture, Selection(*picture), float(picture->Width()), 48);
    // All thumbnails share one crop and overwrite one target, so a pass over 30 styles costs two
    // crops and 31 compositions.
    for (const Style& s : styles)
      kx::ComposeStyledIcon(thumb, thumbCrop, s.geometry, s.Pictures(), 48, kx::TkxTextureShift::FromGreen);
    kx::BuildStyleCrop(plainCrop, *picture, Selection(*picture), float(picture->Width()), 256);
    // Takes the geometry of styles[0], so the style count must be at least 1, the smallest
    // registered below.
    kx::ComposeStyledIcon(preview, plainCrop, styles[0].geometry, selected, 256, kx::TkxTextureShift::FromBlueBase);
  }
}
BENCHMARK(BM_RecomposeStyleList)
    ->ArgsProduct({{1, 10, 30, 100}, {1, 12, 24}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
