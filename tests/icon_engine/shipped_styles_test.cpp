/*
 * Runs each shipped style through the whole path a user's icon takes: scan the folder, decode the
 * four pictures, crop the start picture, compose, at a small and a large size. Only coarse results
 * are checked, an opaque centre and a clear corner, so new artwork passes without new expected
 * pixels.
 */
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kx_canvas_cairo.h"
#include "kx_style_engine.h"
#include "kx_style_folder.h"

namespace kx {
namespace {

// The styles folder of the source tree, which the build copies beside the program.
std::string ShippedFolder() { return std::string(std::getenv("KX_TEST_DATA")) + "/../../styles"; }

struct Decorations {
  std::unique_ptr<TkxBitmap> Texture, Mask, Background, Front;
  // Hands out raw pointers, so the Decorations object must outlive the composing call.
  TkxStylePictures Pictures() const { return {Texture.get(), Mask.get(), Background.get(), Front.get()}; }
};

// Null means the record has no such picture or it did not decode. At 256 the picture is returned
// at its own size without reduction, so the texture width check at 256 requires the file itself to
// be that wide.
std::unique_ptr<TkxBitmap> Slot(const TkxStyleRecord& Record, TkxStyleSlot S, int N) {
  const auto& bytes = Record.Picture(S);
  if (!bytes) return nullptr;
  auto full = DecodeStylePicture(*bytes);
  if (!full || N == 256) return full;
  return ReduceStylePicture(*full, N);
}

TEST(ShippedStyles, EveryStyleReadsAndComposesOnTheStartPicture) {
  InitializeCanvasCairo();
  TkxBitmap picture(1, 1, 1);
  ASSERT_TRUE(picture.LoadFromFile(ShippedFolder() + "/default.jpg"));
  ASSERT_GE(picture.Width(), 256);
  ASSERT_GE(picture.Height(), 256);

  const auto entries = ScanStyleFolder(ShippedFolder());
  std::set<int> kinds;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.FileName);
    EXPECT_FALSE(e.Custom);
    kinds.insert(e.Record.Kind);
    for (int n : {48, 256}) {
      SCOPED_TRACE(n);
      Decorations d{Slot(e.Record, TkxStyleSlot::Texture, n), Slot(e.Record, TkxStyleSlot::Mask, n),
                    Slot(e.Record, TkxStyleSlot::Style, n), Slot(e.Record, TkxStyleSlot::Top, n)};
      // Every style carries all four pictures, each decodable.
      ASSERT_TRUE(d.Texture && d.Mask && d.Background && d.Front);
      EXPECT_EQ(d.Texture->Width(), n);
      TkxBitmap crop(1, 1, 1), dest(1, 1, 1);
      const float side = float(picture.Height()) / 2;
      // The selection is a square half as high as the picture: for a height of 400 it runs from
      // 100 to 300.
      BuildStyleCrop(crop, picture, RectOf(side / 2, side / 2, side * 1.5f, side * 1.5f), float(picture.Width()), n);
      ComposeStyledIcon(dest, crop, GeometryOf(e.Record), d.Pictures(), n,
                        n == 48 ? TkxTextureShift::FromGreen : TkxTextureShift::FromBlueBase);
      ASSERT_EQ(dest.Width(), n);
      ASSERT_EQ(dest.Height(), n);
      // The picture shows opaque in the middle; the mask and the decorations leave the
      // top-left corner clear.
      EXPECT_EQ(dest.Pixel(n / 2, n / 2) >> 24, 255u);
      EXPECT_EQ(dest.Pixel(0, 0) >> 24, 0u);
    }
  }
  // Also fails when the folder is empty or not found, where the loop above would check nothing.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace kx
