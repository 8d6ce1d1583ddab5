// The custom style dialog's slots: where a dropped picture goes, what the trash resets and the
// mapping of the quad's points.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "customstyle_slots.h"
#include "kx_canvas_cairo.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"
#include "kx_temp_folder.h"

namespace {

using namespace kx;
using vellumark::TCustomSlot;

// Each test gets its own temporary folder, and the Cairo canvas is set up before the test body
// uses bitmaps.
class CustomStyleSlots : public testing::Test {
protected:
  void SetUp() override { InitializeCanvasCairo(); }
  test::TempFolder dir;
};

// The slot is 256 x 256 and the picture keeps its proportions. For 128 x 64 the scale is 256 / 128
// = 2, giving 256 x 128, and (256 - 128) / 2 = 64 is left above and below. For 64 x 256 the scale
// is 1 and (256 - 64) / 2 = 96 is left at each side.
TEST_F(CustomStyleSlots, PicturesAreFittedOrEnlargedAndCentred) {
  struct Case {
    float w, h;
    TkxRect r;
  } cases[] = {
      {128, 64, RectOf(0, 64, 256, 192)},   // smaller: enlarged until it touches the sides
      {100, 100, RectOf(0, 0, 256, 256)},
      {512, 512, RectOf(0, 0, 256, 256)},   // larger: shrunk, fills the slot exactly
      {1024, 512, RectOf(0, 64, 256, 192)},
      {64, 256, RectOf(96, 0, 160, 256)},   // as high as the slot: kept, centred
      {256, 256, RectOf(0, 0, 256, 256)},
  };
  for (const Case& c : cases) EXPECT_EQ(vellumark::SlotPictureRect(c.w, c.h), c.r) << c.w << " x " << c.h;
}

// The 128 x 64 picture covers rows 64 to 192 over the full width. The sample points at rows 10 and
// 250 therefore show the background, while those at rows 70 and 185 lie just inside opposite ends
// of the picture.
TEST_F(CustomStyleSlots, ADroppedPictureFillsItsPlaceOverTheSlotsBackground) {
  TkxBitmap picture;
  picture.SetSize(128, 64);
  picture.Clear(0xFFFF0000u);
  struct Case {
    TCustomSlot slot;
    TkxColor outside;
  } cases[] = {{TCustomSlot::Mask, 0u}, {TCustomSlot::Texture, 0xFF808080u}};
  for (const Case& c : cases) {
    TkxBitmap slot;
    // Starts at another size to show that placing a picture brings the slot to 256 x 256.
    slot.SetSize(10, 10);
    vellumark::PlacePictureInSlot(slot, picture, vellumark::SlotBackground(c.slot));
    ASSERT_EQ(slot.Width(), 256);
    ASSERT_EQ(slot.Height(), 256);
    EXPECT_EQ(slot.Pixel(10, 10), c.outside) << "above the picture";
    EXPECT_EQ(slot.Pixel(128, 250), c.outside) << "below the picture";
    EXPECT_EQ(slot.Pixel(5, 70), 0xFFFF0000u) << "left end of the enlarged picture";
    EXPECT_EQ(slot.Pixel(250, 185), 0xFFFF0000u) << "right end of the enlarged picture";
  }
  // An unreadable picture stays 1 x 1 transparent: the slot shows only its background.
  TkxBitmap unreadable;
  EXPECT_FALSE(unreadable.LoadFromFile(dir.File("missing.png")));
  TkxBitmap slot;
  vellumark::PlacePictureInSlot(slot, unreadable, vellumark::SlotBackground(TCustomSlot::Texture));
  EXPECT_EQ(slot.Pixel(128, 128), 0xFF808080u);
}

// The mask resets to opaque white, although a picture dropped on it gets a transparent background
// in the test above; the texture uses the same grey for both. The Back slot is the one whose name
// differs in the style file, where it is Style.
TEST_F(CustomStyleSlots, TheTrashResetsEachSlotToItsOwnColour) {
  struct Case {
    TCustomSlot slot;
    TkxColor color;
    TkxStyleSlot style;
  } cases[] = {
      {TCustomSlot::Texture, 0xFF808080u, TkxStyleSlot::Texture},
      {TCustomSlot::Mask, 0xFFFFFFFFu, TkxStyleSlot::Mask},
      {TCustomSlot::Back, 0u, TkxStyleSlot::Style},
      {TCustomSlot::Top, 0u, TkxStyleSlot::Top},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vellumark::TrashColor(c.slot), c.color) << int(c.slot);
    EXPECT_EQ(vellumark::StyleSlotOf(c.slot), c.style) << int(c.slot);
  }
}

// The quad starts at (65, 93) and is 256 wide and high, so (129, 157) gives 64 / 256 = 0.25 on
// both axes. The point (1, 29) lies outside and gives -0.25, which shows that corners are not
// clamped. These fractions are exact in binary, so the way back can be compared for equality.
TEST_F(CustomStyleSlots, PointsMapToQuadCornersAndBack) {
  struct Case {
    TkxPoint at, corner;
  } cases[] = {
      {PointOf(65, 93), PointOf(0, 0)},       {PointOf(321, 93), PointOf(1, 0)},
      {PointOf(321, 349), PointOf(1, 1)},     {PointOf(129, 157), PointOf(0.25f, 0.25f)},
      {PointOf(1, 29), PointOf(-0.25f, -0.25f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vellumark::CornerOfPoint(c.at), c.corner);
    EXPECT_EQ(vellumark::PointOfCorner(c.corner), c.at);
  }
}

}  // namespace

namespace {

using namespace kx;
using vellumark::TCustomSlot;

TEST(CustomStyleFile, ANewStyleFromFourSlotsAndAMovedCornerIsWrittenAsTheFirstCustomFile) {
  InitializeCanvasCairo();
  test::TempFolder dir;
  // Four different colours, one of them half transparent, so that pictures stored under the wrong
  // slot would show up.
  const TkxColor colors[4] = {0xFF808080u, 0xFFFFFFFFu, 0x80402010u, 0u};
  TkxBitmap slots[4];
  for (int i = 0; i < 4; ++i) {
    slots[i].SetSize(256, 256);
    slots[i].Clear(colors[i]);
  }
  // The top-left point moved to (129, 157); the others stay at their form positions.
  const std::array<TkxPoint, 4> points = {
      vellumark::CornerOfPoint(PointOf(129, 157)), vellumark::CornerOfPoint(PointOf(320, 93)),
      vellumark::CornerOfPoint(PointOf(320, 347)), vellumark::CornerOfPoint(PointOf(65, 347))};
  const TkxStyleRecord record = vellumark::CustomStyleRecord({&slots[0], &slots[1], &slots[2], &slots[3]}, 1, points);
  const std::string file = CreateCustomStyleFile(dir.Path(), record);
  // The folder starts empty, so the first file takes number 1.
  EXPECT_EQ(file, CustomStyleFileName(dir.Path(), 1));

  const std::optional<TkxStyleRecord> back = LoadStyleRecordFile(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Kind, 1);
  EXPECT_EQ(back->Points[0], PointOf(0.25f, 0.25f));
  // From the form position (320, 347): (320 - 65) / 256 and (347 - 93) / 256, slightly short of a
  // full corner at 1.
  EXPECT_EQ(back->Points[2], PointOf(255.0f / 256, 254.0f / 256));
  EXPECT_EQ(back->OffsetX, 0);
  EXPECT_EQ(back->Angle, 0);
  // None of the four slots supplies a shadow, so the record must come back without one.
  EXPECT_FALSE(back->Picture(TkxStyleSlot::Shadow).has_value());
  for (int i = 0; i < 4; ++i) {
    // The index serves both as TCustomSlot and as the place in slots, so the bitmaps must be
    // passed to CustomStyleRecord in the order of that enum.
    const auto& picture = back->Picture(vellumark::StyleSlotOf(TCustomSlot(i)));
    ASSERT_TRUE(picture.has_value()) << i;
    TMemoryStream s;
    s.WriteBuffer(picture->data(), std::int64_t(picture->size()));
    // Writing leaves the position at the end; loading has to start from the beginning.
    s.SetPosition(0);
    TkxBitmap decoded;
    ASSERT_TRUE(decoded.LoadFromStream(s)) << i;
    EXPECT_EQ(decoded.Width(), 256);
    // Compared with the source bitmap's own pixel rather than with colors, so only the trip
    // through the file is tested.
    EXPECT_EQ(decoded.Pixel(100, 100), slots[i].Pixel(100, 100)) << "slot " << i;
  }
  // The next new style takes the next number.
  EXPECT_EQ(CreateCustomStyleFile(dir.Path(), record), CustomStyleFileName(dir.Path(), 2));
}

}  // namespace
