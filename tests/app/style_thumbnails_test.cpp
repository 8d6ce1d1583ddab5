#include <gtest/gtest.h>
#include <glib.h>

#include <array>
#include <cstdlib>
#include <string>

#include "frm_main.h"
#include "kx_application.h"
#include "kx_bitmap_diff.h"
#include "kx_dialog_hook.h"
#include "kx_style_folder.h"
#include "kx_selection_drag.h"
#include "kx_temp_folder.h"
#include "icon_sizes.h"
#include "startup.h"

namespace {

class StyleThumbnails : public testing::Test {
protected:
  void SetUp() override {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
  }
  // Count styles copied from the shipped ones into the temporary folder, and a picture whose
  // every pixel differs, so that any change of the crop shows in the thumbnails.
  void WriteStylesAndPicture(int Count) {
    const std::string shipped = std::string(std::getenv("KX_TEST_DATA")) + "/../../styles/";
    const char* names[] = {"plain.sxsp", "turned_page.sxsp", "tilted.sxsp"};
    for (int i = 0; i < Count; ++i) {
      gchar* bytes = nullptr;
      gsize size = 0;
      ASSERT_TRUE(g_file_get_contents((shipped + names[i % 3]).c_str(), &bytes, &size, nullptr));
      dir.Write("style" + std::to_string(100 + i) + ".sxsp", std::string(bytes, size));
      g_free(bytes);
    }
    kx::TkxBitmap picture(320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) picture.Scanline(y)[x] = 0xFF000000u | std::uint32_t(x * 0x0300 + y);
    ASSERT_TRUE(picture.SaveToFile(dir.File("picture.png")));
  }
  void OpenWindow(int Count) {
    form = kx::CreateUnique<vellumark::TfrmMain>();
    form->LoadStyleList(dir.Path() + "/");
    ASSERT_EQ(form->StyleCount(), Count);
    ASSERT_TRUE(form->LoadPicture(dir.File("picture.png")));
  }
  void ComposeWaitingThumbnails() {
    for (int turns = 0; form->Thumbnails().Pending() && turns < 10000; ++turns) kx::Application().HandleMessage();
    ASSERT_FALSE(form->Thumbnails().Pending());
  }
  vellumark::TkxStyleItem* Item(int I) { return dynamic_cast<vellumark::TkxStyleItem*>(form->listStyle->ItemByIndex(I)); }
  // Each thumbnail equals the one its record composes at once from the selection as it is now,
  // cropped apart from the window's own.
  void ExpectThumbnailsOfTheSelectionNow(int Count) {
    const auto entries = kx::ScanStyleFolder(dir.Path() + "/");
    ASSERT_EQ(entries.size(), std::size_t(Count));
    kx::TkxBitmap crop;
    kx::TkxBitmap& shown = *form->imageSource->Bitmap();
    const auto* s = form->selectionSource;
    const kx::TkxRect view = kx::RectOf(s->Position()->X(), s->Position()->Y(), s->Position()->X() + s->Width(),
                                        s->Position()->Y() + s->Height());
    kx::BuildStyleCrop(crop, shown, vellumark::ViewToPicture(view, form->imageSource->Width(), float(shown.Width())),
                       float(shown.Width()), 48);
    auto owner = kx::CreateUnique<kx::TComponent>();
    for (int i = 0; i < Count; ++i) {
      vellumark::TkxStyleItem* item = Item(i);
      ASSERT_NE(item, nullptr);
      vellumark::TkxStyleItem* atOnce = vellumark::CreateStyleItem(owner.get(), nullptr, entries[std::size_t(i)].Record, &crop);
      const kx::TkxBitmap& a = *item->Result()->Bitmap();
      EXPECT_EQ(kx::test::DifferingPixels(a, *atOnce->Result()->Bitmap()), 0) << "style " << i;
      EXPECT_NE(a.Pixel(24, 24), 0u) << "style " << i;
    }
  }

  kx::test::TempFolder dir;
  kx::TOwnedPtr<vellumark::TfrmMain> form;
};

// Thumbnails left to the idle loop, with the selection moved while they wait, end up as the
// ones an item composes at once from its record and the last crop.
TEST_F(StyleThumbnails, ComposedLaterEqualTheOnesComposedAtOnce) {
  WriteStylesAndPicture(40);
  OpenWindow(40);
  ASSERT_TRUE(form->Thumbnails().Pending());
  vellumark::TkxStyleItem* last = Item(39);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->ThumbnailPicturesLoaded());
  EXPECT_EQ(last->Result()->Bitmap()->Pixel(24, 24), 0u);  // a quiet placeholder until composed

  // A new crop while thumbnails of the first one still wait.
  kx::test::DragSelectionBy(*form->selectionSource, 7, 0);
  ComposeWaitingThumbnails();
  ExpectThumbnailsOfTheSelectionNow(40);
}

// Thumbnails already composed are composed again when the user drags the selection.
TEST_F(StyleThumbnails, FollowTheSelectionDraggedInTheMainWindow) {
  WriteStylesAndPicture(3);
  OpenWindow(3);
  ComposeWaitingThumbnails();
  ExpectThumbnailsOfTheSelectionNow(3);
  kx::TkxBitmap before;
  before.Assign(*Item(0)->Result()->Bitmap());

  kx::test::DragSelectionBy(*form->selectionSource, -30, -20);
  ComposeWaitingThumbnails();
  ExpectThumbnailsOfTheSelectionNow(3);
  EXPECT_GT(kx::test::DifferingPixels(*Item(0)->Result()->Bitmap(), before), 0) << "the thumbnail still shows the old crop";
}

// Only the selected style keeps its full-size pictures decoded. Chosen again, a style decodes
// them anew, and its previews, the thumbnails and a saved icon come out as the first time.
TEST_F(StyleThumbnails, AStyleChosenAgainShowsAndSavesAsBefore) {
  WriteStylesAndPicture(3);
  OpenWindow(3);
  kx::TDialogTestHook hook;
  form->popupFormat->SetItemIndex(1);  // Windows Icon
  struct TShown {
    std::array<kx::TkxBitmap, vellumark::IconSizeCount> Previews;
    std::array<kx::TkxBitmap, 3> Thumbnails;
    std::string Icon;
  };
  auto show = [&](int Style, TShown& Shown) {
    form->listStyle->SetItemIndex(Style);
    ComposeWaitingThumbnails();
    for (int i = 0; i < vellumark::IconSizeCount; ++i)
      if (kx::TkxImage* preview = form->Preview(vellumark::TIconSize(i))) Shown.Previews[i].Assign(*preview->Bitmap());
    for (int i = 0; i < 3; ++i) Shown.Thumbnails[i].Assign(*Item(i)->Result()->Bitmap());
    hook.AnswerFile(dir.File("icon.ico"));
    form->btnSaveClick(nullptr);
    Shown.Icon = dir.Read("icon.ico");
  };
  TShown first, again;
  show(2, first);
  show(1, again);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(i)->FullPicturesLoaded(), i == 1) << i;
  show(2, again);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(i)->FullPicturesLoaded(), i == 2) << i;
  for (int i = 0; i < vellumark::IconSizeCount; ++i)
    EXPECT_EQ(kx::test::DifferingPixels(again.Previews[i], first.Previews[i]), 0) << "preview " << i;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(kx::test::DifferingPixels(again.Thumbnails[i], first.Thumbnails[i]), 0) << "thumbnail " << i;
  EXPECT_FALSE(first.Icon.empty());
  EXPECT_EQ(again.Icon, first.Icon);
}

}  // namespace
