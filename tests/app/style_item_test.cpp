// Style list items: the children made from a style record, the thumbnail, loading a folder,
// adding and deleting custom styles.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx_bitmap_diff.h"
#include "kx_canvas_cairo.h"
#include "kx_color.h"
#include "kx_scene_fixture.h"
#include "kx_style_engine.h"
#include "kx_style_file.h"
#include "kx_temp_folder.h"
#include "style_item.h"

namespace vellumark {
namespace {

using namespace kx;

using kx::test::TempFolder;

// PNG bytes of a W x H picture whose pixels differ, opaque unless Translucent.
TkxStylePicture Png(int W, int H, std::uint32_t Seed, bool Translucent = false) {
  TkxBitmap b(W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The translucent alpha wraps within one byte, so it varies across the picture: x = 10, y =
      // 5, Seed = 12 gives 70 + 15 + 12 = 97.
      const std::uint32_t alpha = Translucent ? (x * 7 + y * 3 + Seed) & 0xFF : 0xFF;
      // Red follows x, green follows y and blue is the seed, so pictures with different seeds
      // never match. The masks keep each channel in its own byte: with Seed 2, x = 29 gives 263,
      // which wraps to 7 instead of carrying into alpha. The bits hold premultiplied colour, hence
      // the conversion before storing.
      b.Bits()[y * W + x] =
          PremultiplyColor(alpha << 24 | ((x * 9 + Seed) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | (Seed & 0xFF));
    }
  b.NeedsUpdate = true;
  TMemoryStream s;
  // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_TRUE(b.SaveToStream(s, "png"));
  return s.Bytes();
}

// A record with every geometry field away from its neutral value, so a field lost on the way shows
// up. The offsets and the angle are exact in binary floating point, which lets the tests compare
// them with ==.
TkxStyleRecord Tilted() {
  TkxStyleRecord r;
  r.Kind = 2;
  r.Points = {TkxPoint{0.1f, 0.2f}, TkxPoint{0.9f, 0.1f}, TkxPoint{1, 1}, TkxPoint{0, 0.8f}};
  r.OffsetX = 0.25f;
  r.OffsetY = -0.125f;
  r.Angle = 7.5f;
  return r;
}

class StyleItemTest : public test::SceneTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    SceneTest::SetUp();
    list = MakeRoot<TkxHorzListBox>(400, 70);
  }
  // The style items in list order. Entries of another class are skipped, so the result can be
  // shorter than Count().
  std::vector<TkxStyleItem*> Items() const {
    std::vector<TkxStyleItem*> items;
    for (int i = 0; i < list->Count(); ++i)
      if (auto* it = dynamic_cast<TkxStyleItem*>(list->ItemByIndex(i))) items.push_back(it);
    return items;
  }
  TkxHorzListBox* list = nullptr;
};

TEST_F(StyleItemTest, RecordBecomesHiddenImagesAndAThumbnail) {
  TkxStyleRecord r = Tilted();
  r.Picture(TkxStyleSlot::Texture) = Png(16, 16, 1);
  r.Picture(TkxStyleSlot::Style) = Png(300, 300, 2);
  // Twelve bytes that are no picture: the slot is filled, yet nothing can be decoded from it.
  // Creating the item must still succeed.
  r.Picture(TkxStyleSlot::Top) = TkxStylePicture{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  r.Picture(TkxStyleSlot::Shadow) = Png(8, 8, 3);
  TkxStyleItem* item = CreateStyleItem(scene, list, r);

  EXPECT_EQ(item->Owner(), scene);
  EXPECT_EQ(item->ListBox(), list);
  EXPECT_EQ(item->Width(), 60);
  EXPECT_EQ(item->Kind, 2);
  EXPECT_EQ(item->Points, r.Points);
  EXPECT_EQ(item->OffsetX, 0.25f);
  EXPECT_EQ(item->OffsetY, -0.125f);
  EXPECT_EQ(item->Angle, 7.5f);
  EXPECT_FALSE(item->IsCustom());

  // The front does not decode, so it counts as absent; the shadow is kept though nothing draws it.
  struct Child {
    const char* Name;
    int Size;
  };
  // Slots come in pairs, the 48-pixel image before the full-size one. The small one is 48 whatever
  // the source was, scaled down from 300 or up from 8, while the full one keeps the source size.
  const Child expected[] = {{"texture_style", 48}, {"texture", 16}, {"style_style", 48},
                            {"style", 300},        {"shadow_style", 48}, {"shadow", 8}};
  // Three decodable slots with two images each, plus the result, make 7. This is fatal because the
  // checks below index children up to 6.
  ASSERT_EQ(item->ChildCount(), 7);
  for (int i = 0; i < 6; ++i) {
    auto* image = dynamic_cast<TkxImage*>(item->ChildAt(i));
    ASSERT_NE(image, nullptr) << i;
    EXPECT_EQ(image->ResourceName(), expected[i].Name);
    EXPECT_FALSE(image->Visible()) << expected[i].Name;
    EXPECT_EQ(image->Bitmap()->Width(), expected[i].Size) << expected[i].Name;
    EXPECT_EQ(image->Bitmap()->Height(), expected[i].Size) << expected[i].Name;
  }
  TkxImage* result = item->Result();
  ASSERT_EQ(result, item->ChildAt(6));
  EXPECT_EQ(result->ResourceName(), "result");
  EXPECT_TRUE(result->Visible());
  EXPECT_FALSE(result->HitTest());
  EXPECT_EQ(result->Align(), TkxAlign::kaClient);
  EXPECT_EQ(result->WrapMode(), TkxImageWrap::kxImageOriginal);
  EXPECT_EQ(result->Padding()->GetRect(), (TkxRect{4, 4, 4, 4}));
  EXPECT_EQ(result->Bitmap()->Width(), 48);
  EXPECT_EQ(result->Bitmap()->Height(), 48);
  EXPECT_EQ(result->Bitmap()->Pixel(24, 24), 0u);  // no crop given yet

  // Each path finds its own images.
  const TkxStylePictures small = item->Pictures(48), large = item->Pictures(256);
  // Pictures picks the set by icon size: 48 gives the images with the "_style" suffix, 256 the
  // full-size ones. Pointers are compared, so the item must hand out its children's own bitmaps
  // and not copies. The Style slot comes back as Background, the Top slot as Front.
  EXPECT_EQ(small.Texture, dynamic_cast<TkxImage*>(item->ChildAt(0))->Bitmap());
  EXPECT_EQ(large.Texture, dynamic_cast<TkxImage*>(item->ChildAt(1))->Bitmap());
  EXPECT_EQ(small.Background, dynamic_cast<TkxImage*>(item->ChildAt(2))->Bitmap());
  EXPECT_EQ(large.Background, dynamic_cast<TkxImage*>(item->ChildAt(3))->Bitmap());
  // An empty slot and one that failed to decode look the same to the caller: both are null.
  EXPECT_EQ(small.Mask, nullptr);
  EXPECT_EQ(large.Front, nullptr);
}

// The hidden images' names in child order.
std::vector<std::string> HiddenImages(TkxStyleItem* Item) {
  // The result image is visible, so this test leaves it out and only the decoded style pictures
  // are named.
  std::vector<std::string> names;
  for (int i = 0; i < Item->ChildCount(); ++i)
    if (auto* image = dynamic_cast<TkxImage*>(Item->ChildAt(i)); image && !image->Visible())
      names.push_back(image->ResourceName());
  return names;
}

// An item made with its pictures deferred makes its 48-pixel images for the thumbnail alone and
// its full-size ones at their need; once given back, they decode again to the same pixels, so
// the thumbnail and the 256-pixel icon stay those of the item made at once.
TEST_F(StyleItemTest, PicturesGivenBackDecodeAgainToTheSameIcons) {
  TkxStyleRecord r = Tilted();
  r.Kind = 1;
  r.Picture(TkxStyleSlot::Texture) = Png(256, 256, 11);
  r.Picture(TkxStyleSlot::Mask) = Png(256, 256, 12, true);
  r.Picture(TkxStyleSlot::Style) = Png(300, 300, 13, true);
  r.Picture(TkxStyleSlot::Top) = Png(256, 256, 14, true);
  TkxBitmap crop48(48, 48, 1), crop256(256, 256, 1);
  // Opaque gradients that change along both axes, so shifted or swapped pixels are noticed. In the
  // large crop y * 0x020000 runs past the red byte from y = 128 on, but the OR with 0xFF000000
  // keeps alpha at 0xFF.
  for (TkxBitmap* crop : {&crop48, &crop256})
    for (int y = 0; y < crop->Height(); ++y)
      for (int x = 0; x < crop->Width(); ++x) crop->Bits()[y * crop->Width() + x] = 0xFF000000u | std::uint32_t(x * 0x0301 + y * 0x020000);
  // Composes the 256-pixel icon and returns the bitmap it was given, so the call can stand
  // directly inside a comparison. Asking for Pictures(256) is what makes a deferred item decode
  // its full-size images.
  auto icon256 = [&crop256](TkxStyleItem* Item, TkxBitmap& Icon) -> TkxBitmap& {
    ComposeStyledIcon(Icon, crop256, Item->Geometry(), Item->Pictures(256), 256, TkxTextureShift::FromBlueBase);
    return Icon;
  };
  // The reference item: decoded on creation, with its thumbnail composed from the crop passed in.
  // It has no list box, so it stays out of the list under test.
  TkxStyleItem* atOnce = CreateStyleItem(scene, nullptr, r, &crop48);
  TkxBitmap expectedIcon, icon;
  icon256(atOnce, expectedIcon);
  const std::vector<std::string> allImages = HiddenImages(atOnce);

  // No crop and the last argument true: the item starts without any decoded picture.
  TkxStyleItem* item = CreateStyleItem(scene, list, r, nullptr, true);
  EXPECT_FALSE(item->ThumbnailPicturesLoaded());
  EXPECT_TRUE(HiddenImages(item).empty());
  item->ComposeThumbnail(crop48);
  EXPECT_TRUE(item->ThumbnailPicturesLoaded());
  EXPECT_FALSE(item->FullPicturesLoaded());
  EXPECT_EQ(HiddenImages(item), (std::vector<std::string>{"texture_style", "mask_style", "style_style", "top_style"}));
  EXPECT_EQ(test::DifferingPixels(*item->Result()->Bitmap(), *atOnce->Result()->Bitmap()), 0);

  // The first round decodes the full-size pictures for the first time, the second after they were
  // dropped, so both routes must give the same pixels.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(test::DifferingPixels(icon256(item, icon), expectedIcon), 0);
    EXPECT_TRUE(item->FullPicturesLoaded());
    EXPECT_EQ(HiddenImages(item), allImages);
    // The full-size images are made after the result image, yet the result must remain the last
    // child.
    EXPECT_EQ(item->Result(), item->ChildAt(item->ChildCount() - 1));
    item->DropFullPictures();
    EXPECT_FALSE(item->FullPicturesLoaded());
    // Dropping removes the image object itself, not just its pixels, so a pointer obtained from
    // Pictures(256) must not be kept across the call.
    EXPECT_EQ(item->FindStylePart("style"), nullptr);
    item->ComposeThumbnail(crop48);
    EXPECT_EQ(test::DifferingPixels(*item->Result()->Bitmap(), *atOnce->Result()->Bitmap()), 0);
  }
  // What is written for the style is the same too.
  EXPECT_EQ(item->ToRecord(), atOnce->ToRecord());
}

TEST_F(StyleItemTest, ThumbnailIsTheStyleComposedOnTheCrop) {
  TkxBitmap crop(48, 48, 1);
  crop.Clear(0xFF336699u);
  // Without pictures a plain style shows the crop itself.
  TkxStyleItem* plain = CreateStyleItem(scene, list, TkxStyleRecord{}, &crop);
  // Every seventh pixel is enough for a crop of one colour: 0, 7, ... 42 along each axis.
  for (int y = 0; y < 48; y += 7)
    for (int x = 0; x < 48; x += 7) ASSERT_EQ(plain->Result()->Bitmap()->Pixel(x, y), 0xFF336699u) << x << "," << y;

  // Moved right by half the icon: the left half is clear, the right half the crop.
  TkxStyleRecord moved;
  // The offset is a fraction of the icon size: 0.5 * 48 = 24 pixels. So x = 10 lies in the cleared
  // part and x = 30 shows crop column 6.
  moved.Kind = 2;
  moved.OffsetX = 0.5f;
  TkxStyleItem* item = CreateStyleItem(scene, list, moved);
  item->ComposeThumbnail(crop);
  const TkxBitmap& thumb = *item->Result()->Bitmap();
  EXPECT_EQ(thumb.Pixel(10, 20), 0u);
  EXPECT_EQ(thumb.Pixel(30, 20), 0xFF336699u);
  EXPECT_EQ(Items().size(), 2u);
}

TEST_F(StyleItemTest, FolderGivesShippedStylesFirstThenMarkedCustomOnes) {
  TempFolder folder;
  // Written first and sorting before "plain" by name, so the order checked below can come only
  // from putting shipped styles ahead of custom ones.
  SaveStyleRecordFile(folder.File("custom_1.sxsp"), Tilted());
  TkxStyleRecord plain;
  plain.Picture(TkxStyleSlot::Mask) = Png(48, 48, 4);
  SaveStyleRecordFile(folder.File("plain.sxsp"), plain);
  // Two unreadable files, one with a proper start and one with a custom name. Each is skipped
  // without stopping the load.
  folder.Write("broken.sxsp", "SX_STYLE_FILE_4 but nothing after");
  folder.Write("custom_2.sxsp", "not a style");

  const auto items = LoadStyleItems(scene, list, folder.Path());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(Items(), items);
  EXPECT_EQ(items[0]->Kind, 0);
  EXPECT_FALSE(items[0]->IsCustom());
  // BindingName holds the file path for a custom style only; a shipped one leaves it empty.
  EXPECT_EQ(items[0]->BindingName(), "");
  EXPECT_NE(items[0]->Pictures(48).Mask, nullptr);
  EXPECT_EQ(items[1]->Kind, 2);
  EXPECT_TRUE(items[1]->IsCustom());
  EXPECT_EQ(items[1]->StringTag, "custom");
  EXPECT_EQ(items[1]->BindingName(), folder.File("custom_1.sxsp"));

  TempFolder empty;
  // A folder that does not exist gives an empty result rather than an error.
  EXPECT_TRUE(LoadStyleItems(scene, list, empty.File("missing")).empty());
}

TEST_F(StyleItemTest, CustomStyleIsWrittenToTheFirstFreeNameAndReadBack) {
  TempFolder folder;
  // Occupies number 1, so the new style has to take custom_2.
  SaveStyleRecordFile(folder.File("custom_1.sxsp"), TkxStyleRecord{});
  TkxStyleRecord r = Tilted();
  r.Picture(TkxStyleSlot::Texture) = Png(20, 10, 5);
  r.Picture(TkxStyleSlot::Top) = Png(64, 64, 6);
  // The item's own pictures go into the new file.
  TkxStyleItem* source = CreateStyleItem(scene, nullptr, r);
  const TkxStyleRecord written = source->ToRecord();
  EXPECT_EQ(written.Kind, 2);
  EXPECT_EQ(written.Points, r.Points);
  EXPECT_EQ(written.Angle, 7.5f);
  EXPECT_FALSE(written.Picture(TkxStyleSlot::Mask));
  EXPECT_FALSE(written.Picture(TkxStyleSlot::Shadow));

  TkxStyleItem* item = AddCustomStyle(scene, list, folder.Path(), written);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Items().back(), item);
  EXPECT_TRUE(item->IsCustom());
  EXPECT_EQ(item->BindingName(), folder.File("custom_2.sxsp"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("custom_2.sxsp")));
  EXPECT_EQ(item->Geometry().Kind, 2);
  EXPECT_EQ(item->OffsetX, 0.25f);
  // The pictures read back hold the same pixels.
  const TkxStylePictures was = source->Pictures(256), now = item->Pictures(256);
  ASSERT_NE(now.Texture, nullptr);
  ASSERT_NE(now.Front, nullptr);
  EXPECT_EQ(now.Mask, nullptr);
  ASSERT_EQ(now.Texture->Width(), 20);
  ASSERT_EQ(now.Texture->Height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(now.Texture->Pixel(x, y), was.Texture->Pixel(x, y)) << x << "," << y;
  EXPECT_EQ(now.Front->Pixel(40, 30), was.Front->Pixel(40, 30));
}

TEST_F(StyleItemTest, OnlyACustomStyleWithItsFileIsDeleted) {
  TempFolder folder;
  SaveStyleRecordFile(folder.File("shipped.sxsp"), TkxStyleRecord{});
  SaveStyleRecordFile(folder.File("custom_1.sxsp"), Tilted());
  SaveStyleRecordFile(folder.File("custom_2.sxsp"), Tilted());
  auto items = LoadStyleItems(scene, list, folder.Path());
  ASSERT_EQ(items.size(), 3u);
  ASSERT_FALSE(items[0]->IsCustom());

  // A refused deletion must leave the file on disk as well as the item.
  EXPECT_FALSE(DeleteCustomStyle(items[0]));
  EXPECT_TRUE(std::filesystem::exists(folder.File("shipped.sxsp")));

  // A custom style whose file is gone stays in the list.
  TkxStyleItem* gone = items[2]->BindingName() == folder.File("custom_2.sxsp") ? items[2] : items[1];
  TkxStyleItem* kept = gone == items[2] ? items[1] : items[2];
  std::filesystem::remove(gone->BindingName());
  EXPECT_FALSE(DeleteCustomStyle(gone));

  // The path is copied first, because kept must not be read once its deletion has succeeded.
  const std::string file = kept->BindingName();
  EXPECT_TRUE(DeleteCustomStyle(kept));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Only the deleted item has left the list; both refused ones are still there, in their former
  // order.
  EXPECT_EQ(Items(), (std::vector<TkxStyleItem*>{items[0], gone}));
  EXPECT_FALSE(DeleteCustomStyle(nullptr));
}

}  // namespace
}  // namespace vellumark
