#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kx_canvas_cairo.h"
#include "kx_exceptions.h"
#include "kx_icon_resample.h"
#include "kx_icon_pictures.h"
#include "kx_test_pixels.h"

namespace {

class ResampleIcon : public testing::Test {
protected:
  void SetUp() override { kx::InitializeCanvasCairo(); }
};

const std::uint32_t kBands[4] = {0xFFE02010, 0xFF10C040, 0xFF2030F0, 0xFFF0F0F0};

// Four opaque bands of colour, side by side along the long side of a Long x Short bitmap.
std::unique_ptr<kx::TkxBitmap> Bands(int Long, int Short, bool Vertical) {
  auto b = std::make_unique<kx::TkxBitmap>(Vertical ? Short : Long, Vertical ? Long : Short, 1);
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x)
      b->Bits()[static_cast<std::size_t>(y) * b->Width() + x] = kBands[(Vertical ? y : x) * 4 / Long];
  b->NeedsUpdate = true;
  return b;
}

TEST_F(ResampleIcon, SourceOfAnotherShapeIsStretchedToFillTheSquare) {
  for (bool vertical : {false, true}) {
    const auto source = Bands(64, 16, vertical);
    const std::vector<std::uint32_t> before(source->Bits(), source->Bits() + 64 * 16);
    const auto icon = kx::ResampleIcon(*source, 16);
    ASSERT_EQ(icon->Width(), 16);
    ASSERT_EQ(icon->Height(), 16);
    // Every band shows, each a quarter of the square wide: the source is neither cropped nor
    // letterboxed. (The smoothing filter may over- or undershoot a band's colour a little.)
    for (int across = 0; across < 16; ++across)
      for (int band = 0; band < 4; ++band)
        for (int inside : {1, 2}) {
          const int along = band * 4 + inside;
          const std::uint32_t got = icon->Pixel(vertical ? across : along, vertical ? along : across);
          EXPECT_TRUE(kx::test::NearColor(got, kBands[band], 8))
              << std::hex << got << " band " << band << (vertical ? " vertical" : " horizontal");
        }
    // The picture reaches every edge; the smoothing filter softens only the outermost pixels.
    for (int i = 0; i < 16; ++i) {
      EXPECT_GE(icon->Pixel(i, 0) >> 24, 200u) << "top edge " << i;
      EXPECT_GE(icon->Pixel(i, 15) >> 24, 200u) << "bottom edge " << i;
      EXPECT_GE(icon->Pixel(0, i) >> 24, 200u) << "left edge " << i;
      EXPECT_GE(icon->Pixel(15, i) >> 24, 200u) << "right edge " << i;
    }
    EXPECT_EQ(std::memcmp(before.data(), source->Bits(), before.size() * 4), 0) << "the source is only read";
  }
}

TEST_F(ResampleIcon, SourceOfTheIconSizeComesThroughUnchanged) {
  const kx::test::IconPicture pic(48, kx::test::PictureKind::Translucent, 2);
  const auto source = pic.Bitmap();
  const auto icon = kx::ResampleIcon(*source, 48);
  EXPECT_EQ(std::memcmp(icon->Bits(), source->Bits(), 48 * 48 * 4), 0);
}

TEST_F(ResampleIcon, WithoutACanvasClassNothingIsDrawnAndTheCallerHears) {
  const kx::test::IconPicture pic(16, kx::test::PictureKind::Opaque);
  const auto source = pic.Bitmap();
  const kx::TkxCanvasClass* saved = kx::CurrentCanvasClass;
  kx::CurrentCanvasClass = nullptr;
  EXPECT_THROW(kx::ResampleIcon(*source, 16), kx::EInvalidOperation);
  kx::CurrentCanvasClass = saved;
}

}  // namespace
