// The custom style dialog read from its form data: pictures dropped on the slots, the trash,
// the quad's points, OK writing the new style file and Cancel storing nothing.
#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "customstyle.h"
#include "frm_main.h"
#include "kx_application.h"
#include "kx_bitmap_diff.h"
#include "kx_canvas.h"
#include "kx_dialog_hook.h"
#include "kx_file_drop.h"
#include "kx_keyani.h"
#include "kx_style_engine.h"
#include "kx_style_file.h"
#include "kx_temp_folder.h"
#include "startup.h"
#include "style_item.h"

namespace {

using vellumark::TCustomSlot;

// The placement stored in each section of a style file, and how many pictures it carries,
// read straight from the bytes.
struct TSection {
  std::uint32_t Kind = 0;
  // Fractions of the 256-pixel picture, kept in file order: top-left, top-right, bottom-right,
  // bottom-left.
  kx::TkxPoint Points[4];
  int Pictures = 0;
};
// Walks the file once with the cursor at, so each field has to be consumed in its stored order
// even when its value is not kept. A run whose length is misread shifts everything after it and
// shows up as a wrong value, a short file or the size check at the end.
std::vector<TSection> Sections(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  auto u32 = [&] {
    std::uint32_t v = 0;
    // skip moves the cursor without a bounds check, so this test also catches a bad count before
    // it: the next read throws, which fails the test, instead of indexing past the vector.
    if (at + 4 > bytes.size()) throw std::runtime_error("short file");
    // Little-endian, whatever the host's byte order: bytes 01 02 00 00 give 0x0201. The cast to
    // unsigned char stops a byte of 0x80 or more from being sign-extended and filling the higher
    // bits where char is signed.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return v;
  };
  // Takes the four bytes as the bit pattern of a float, not as a number to convert: 0x3E800000
  // becomes 0.25. The memcpy does this without breaking the aliasing rules.
  auto single = [&] {
    const std::uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  // Passes over a counted run: a 32-bit count, then that many units of Unit bytes. With skip(12),
  // a count of 0 moves 4 bytes and a count of 2 moves 28.
  auto skip = [&](std::size_t Unit) {
    const std::size_t n = u32();
    at += Unit * n;
  };
  skip(1);          // magic
  at += 4 + 3 * 4;  // reserved word and three singles
  skip(12);         // no entries
  std::vector<TSection> out(8);
  for (TSection& s : out) {
    // The first word of a section is consumed but not checked.
    u32();
    for (int slot = 0; slot < 5; ++slot) {
      // A zero word marks an empty slot with nothing after it, so the next word already belongs to
      // the following slot. A section without pictures therefore spends just 5 x 4 bytes on its
      // slots.
      if (u32() == 0) continue;
      ++s.Pictures;
      skip(1);  // name
      skip(1);  // picture
    }
    s.Kind = u32();
    for (kx::TkxPoint& p : s.Points) {
      p.X = single();
      p.Y = single();
    }
    // The reads inside the expectation also move the cursor over the section's last 12 bytes, so
    // the loop has to stay even if the values stop mattering.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(single(), 0.0f);
  }
  // Catches trailing bytes and a last run that points past the end, neither of which makes u32
  // throw.
  EXPECT_EQ(at, bytes.size());
  return out;
}

// Gives each test a main window holding an opaque 300 x 300 picture and a dialog that writes to an
// empty folder of its own. Tests call the dialog's event handlers directly with the control as
// sender, then look at the slots, the main window's style list and the written file.
class CustomStyleDialog : public testing::Test {
protected:
  // The order matters: registration and application set-up come before any form is built, and
  // frmMain is set before the dialog is created, because the dialog is not handed the main window
  // although OK adds a style to it.
  void SetUp() override {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
    main = kx::CreateUnique<vellumark::TfrmMain>();
    vellumark::frmMain = main.get();
    kx::TkxBitmap picture;
    picture.SetSize(300, 300);
    picture.Clear(0xFF336699);
    ASSERT_TRUE(picture.SaveToFile(dir.File("source.png")));
    ASSERT_TRUE(main->LoadPicture(dir.File("source.png")));
    styles = dir.File("styles");
    // The dialog does not create its folder: with a missing one, OK throws, as
    // FailedCreateKeepsTheDialogOpen shows.
    g_mkdir(styles.c_str(), 0700);
    dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
    dialog->StyleFolder = styles;
  }
  // Frees the dialog while the main window and frmMain are still valid, then clears the global so
  // that it does not keep pointing at a destroyed window when the next test starts.
  void TearDown() override {
    dialog.reset();
    main.reset();
    vellumark::frmMain = nullptr;
  }
  // A picture of W x H in one colour, written to the temporary folder.
  std::u16string Picture(const std::string& Name, int W, int H, kx::TkxColor Color) {
    kx::TkxBitmap b;
    b.SetSize(W, H);
    b.Clear(Color);
    EXPECT_TRUE(b.SaveToFile(dir.File(Name)));
    return kx::Utf8ToUtf16(dir.File(Name));
  }
  // A drag of one file with no Source control. The trash tests do the reverse: they set Source and
  // leave Files empty.
  static kx::TkxDragObject Files(std::u16string File) {
    kx::TkxDragObject d;
    d.Files.push_back(std::move(File));
    return d;
  }
  // The raw pixel with alpha in the top byte, so At(...) >> 24 is its opacity. X and Y must lie
  // inside the bitmap, which is why some tests assert a width first.
  static kx::TkxColor At(kx::TkxBitmap& B, int X, int Y) { return B.Scanline(Y)[X]; }

  // Declared first, so the hook is in place before SetUp builds a window and is destroyed after
  // the other members.
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  std::string styles;
  kx::TOwnedPtr<vellumark::TfrmMain> main;
  kx::TOwnedPtr<vellumark::TfrmCustomStyle> dialog;
};

TEST_F(CustomStyleDialog, ReadsItsFormData) {
  EXPECT_EQ(dialog->Caption(), u"Add Custom Style");
  EXPECT_EQ(dialog->TabControl1->ItemIndex(), 0);
  for (auto* p : {dialog->spTopLeft, dialog->spTopRight, dialog->spBottomLeft, dialog->spBottomRight})
    ASSERT_NE(p, nullptr);
  // The quad's points sit in form coordinates over a 256-pixel square whose origin is (65, 93).
  // This one is therefore at pixel (255, 254) of the picture, not quite at its far corner.
  EXPECT_FLOAT_EQ(dialog->spBottomRight->Position()->X(), 320);
  EXPECT_FLOAT_EQ(dialog->spBottomRight->Position()->Y(), 347);
  for (int i = 0; i < vellumark::CustomSlotCount; ++i) {
    kx::TkxImage* slot = dialog->Slot(TCustomSlot(i));
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->Bitmap()->Width(), 256) << i;
    EXPECT_EQ(slot->DragMode(), kx::TkxDragMode::kxDragAutomatic) << i;
  }
  EXPECT_EQ(dialog->resultImage->Bitmap()->Width(), 256);
  // The trash bobs while something is dragged over it: keys 391, 385, 391 on its Y.
  kx::TkxFloatKeyAnimation* bob = nullptr;
  // The animation is looked up by its type among the trash's children. If there were several of
  // them, the last would be used.
  for (int i = 0; i < dialog->Trash->ChildCount(); ++i)
    if (auto* a = dynamic_cast<kx::TkxFloatKeyAnimation*>(dialog->Trash->ChildAt(i))) bob = a;
  ASSERT_NE(bob, nullptr);
  EXPECT_TRUE(bob->Loop());
  EXPECT_EQ(bob->Trigger(), "IsDragOver=true");
  ASSERT_EQ(bob->Keys()->Count(), 3);
  const float values[] = {391, 385, 391};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(static_cast<kx::TkxFloatKey*>(bob->Keys()->Key(i))->Value(), values[i]);
}

TEST_F(CustomStyleDialog, NewStyleFromFourPicturesAndAMovedCornerIsWrittenAsTheFirstCustomFile) {
  dialog->imageTextureDragDrop(dialog->imageTexture, Files(Picture("t.png", 64, 64, 0xFF909090)), {});
  dialog->DropTarget1DragDrop(dialog->imageMask, Files(Picture("m.png", 512, 512, 0xFFFFFFFF)), {});
  dialog->DropTarget2DragDrop(dialog->imageBack, Files(Picture("b.png", 256, 256, 0xFF202020)), {});
  dialog->DropTarget3DragDrop(dialog->imageTop, Files(Picture("f.png", 100, 100, 0x00000000)), {});
  EXPECT_EQ(At(*dialog->imageBack->Bitmap(), 10, 10), 0xFF202020u);
  // 64 pixels right of and below the form position (65, 93), so the stored corner becomes 64 / 256
  // = 0.25 on both axes. The change handler is then called with the moved point as its sender; the
  // same handler is used for the other corners.
  dialog->spTopLeft->Position()->SetPoint(kx::PointOf(129, 157));
  dialog->spTopRightChange(dialog->spTopLeft);
  EXPECT_EQ(dialog->Kind(), 1);

  // The preview shows the picture's colour inside the quad and nothing outside it.
  kx::TkxBitmap& preview = *dialog->resultImage->Bitmap();
  // (200, 200) lies inside the quad (64, 64), (255, 0), (255, 254), (0, 254), where alpha alone is
  // compared. (10, 10) lies outside it, so the back picture's colour shows there; the mask drops
  // alpha from that comparison.
  EXPECT_EQ(At(preview, 200, 200) >> 24, 0xFFu);
  EXPECT_EQ(At(preview, 10, 10) & 0xFFFFFFu, 0x202020u);

  // Taken before OK. As item indexes start at 0, the old count is also the index the appended
  // style must get.
  const int listed = main->StyleCount();
  dialog->Button1Click(dialog->Button1);
  EXPECT_EQ(dialog->ModalResult(), kx::mrOk);
  EXPECT_EQ(dialog->WrittenFile(), styles + "/custom_1.sxsp");

  // The new style is the main window's last, selected, custom style, and the window composes
  // its 256-pixel preview with it as the dialog did.
  ASSERT_EQ(main->StyleCount(), listed + 1);
  auto* item = dynamic_cast<vellumark::TkxStyleItem*>(main->listStyle->Selected());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(main->listStyle->ItemIndex(), listed);
  EXPECT_TRUE(item->IsCustom());
  EXPECT_EQ(item->BindingName(), dialog->WrittenFile());
  EXPECT_EQ(item->Kind, 1);
  kx::TkxBitmap& composed = *main->Preview(vellumark::TIconSize::Size256)->Bitmap();
  ASSERT_EQ(composed.Width(), 256);
  // One pixel well inside the quad, one outside it and one just inside the moved corner at (64,
  // 64), so a window that composed with the unmoved corner or without the quad could not easily
  // match the dialog's preview.
  for (const auto& [x, y] : {std::pair{200, 200}, std::pair{10, 10}, std::pair{70, 70}})
    EXPECT_EQ(At(composed, x, y), At(preview, x, y)) << x << "," << y;
  // Every section holds kind 1 and the corners, top-left, top-right, bottom-right, bottom-left;
  // the other points keep their form positions (320, 93), (320, 347) and (65, 347). The four
  // pictures are in the seventh section only.
  const kx::TkxPoint corners[4] = {{0.25f, 0.25f}, {255 / 256.f, 0}, {255 / 256.f, 254 / 256.f}, {0, 254 / 256.f}};
  const std::vector<TSection> sections = Sections(dialog->WrittenFile());
  ASSERT_EQ(sections.size(), 8u);
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(sections[s].Kind, 1u) << s;
    // Index 6 is the seventh section. The others repeat the kind and corners but carry no
    // pictures.
    EXPECT_EQ(sections[s].Pictures, s == 6 ? 4 : 0) << s;
    for (int i = 0; i < 4; ++i) {
      // Each value is the form position less (65, 93), over 256. The bottom-right point at (320,
      // 347) gives 255 / 256 and 254 / 256.
      EXPECT_FLOAT_EQ(sections[s].Points[i].X, corners[i].X) << s << " " << i;
      EXPECT_FLOAT_EQ(sections[s].Points[i].Y, corners[i].Y) << s << " " << i;
    }
  }
  // The pictures read back are the slots'.
  const auto record = kx::LoadStyleRecordFile(dialog->WrittenFile());
  ASSERT_TRUE(record.has_value());
  // The picture dropped on imageBack is stored under the Style slot, so the colour expected below
  // is that of b.png and not that of the texture, mask or top picture.
  auto back = kx::DecodeStylePicture(*record->Picture(kx::TkxStyleSlot::Style));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(At(*back, 10, 10), 0xFF202020u);
}

TEST_F(CustomStyleDialog, StyleWithNoPointMovedKeepsKindZeroAndTheNextNumberIsTaken) {
  // The content is no valid style file. It is enough that the name exists for the dialog to go on
  // to the next number.
  dir.Write("styles/custom_1.sxsp", "taken");
  dialog->Button1Click(dialog->Button1);
  EXPECT_EQ(dialog->WrittenFile(), styles + "/custom_2.sxsp");
  const auto record = kx::LoadStyleRecordFile(dialog->WrittenFile());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->Kind, 0);
  // With kind 0 the points are stored as zeros, not as the fractions their form positions would
  // give.
  for (const kx::TkxPoint& p : record->Points) EXPECT_EQ(p, kx::PointOf(0, 0));
}

TEST_F(CustomStyleDialog, EditingRewritesTheFileAndRegeneratesThePicturesAndThumbnail) {
  dialog->DropTarget2DragDrop(dialog->imageBack, Files(Picture("b.png", 256, 256, 0xFF202020)), {});
  dialog->Button1Click(dialog->Button1);
  const std::string file = dialog->WrittenFile();
  auto* item = dynamic_cast<vellumark::TkxStyleItem*>(main->listStyle->Selected());
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->IsCustom());
  const int listed = main->StyleCount();
  // A copy of the pixels, since the edit changes the item's own thumbnail. It is used at the end
  // to show that the expected colour was not there before.
  kx::TkxBitmap thumbBefore;
  thumbBefore.Assign(*item->Result()->Bitmap());

  // A second dialog opens on the selected custom style.
  auto edit = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  // An edit writes back to the style's own file. The folder is set all the same, so that an edit
  // wrongly saved as a new style would land here as custom_2 and be caught below.
  edit->StyleFolder = styles;
  EXPECT_EQ(At(*edit->imageBack->Bitmap(), 10, 10), 0xFF202020u);
  EXPECT_EQ(edit->Kind(), 0);
  edit->DropTarget2DragDrop(edit->imageBack, Files(Picture("b2.png", 256, 256, 0xFF00C000)), {});
  // 128 pixels from the origin (65, 93) on both axes, stored as 128 / 256 = 0.5. The bottom-right
  // corner is Points[2] in the file.
  edit->spBottomRight->Position()->SetPoint(kx::PointOf(193, 221));
  edit->spTopRightChange(edit->spBottomRight);
  edit->Button1Click(edit->Button1);
  EXPECT_EQ(edit->ModalResult(), kx::mrOk);
  EXPECT_EQ(edit->WrittenFile(), file);
  EXPECT_EQ(main->StyleCount(), listed);
  EXPECT_FALSE(g_file_test((styles + "/custom_2.sxsp").c_str(), G_FILE_TEST_EXISTS));

  // The file holds the edit, so it survives a restart.
  const auto record = kx::LoadStyleRecordFile(file);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->Kind, 1);
  EXPECT_FLOAT_EQ(record->Points[2].X, 0.5f);
  EXPECT_FLOAT_EQ(record->Points[2].Y, 0.5f);
  auto back = kx::DecodeStylePicture(*record->Picture(kx::TkxStyleSlot::Style));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(At(*back, 10, 10), 0xFF00C000u);

  // The item's pictures, the 48-pixel ones included, and its thumbnail show the edit.
  EXPECT_EQ(item->Kind, 1);
  auto* full = dynamic_cast<kx::TkxImage*>(item->FindStylePart("style"));
  auto* small = dynamic_cast<kx::TkxImage*>(item->FindStylePart("style_style"));
  ASSERT_NE(full, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(At(*full->Bitmap(), 10, 10), 0xFF00C000u);
  EXPECT_EQ(small->Bitmap()->Width(), 48);
  EXPECT_EQ(At(*small->Bitmap(), 5, 5), 0xFF00C000u);
  EXPECT_EQ(At(*item->Result()->Bitmap(), 40, 40), 0xFF00C000u);
  EXPECT_NE(At(thumbBefore, 40, 40), 0xFF00C000u);

  // Opened again, the dialog places the points at the stored corners.
  auto again = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  // The stored fractions are turned back into form positions: 0.5 x 256 + 65 = 193 and 0.5 x 256 +
  // 93 = 221.
  EXPECT_FLOAT_EQ(again->spBottomRight->Position()->X(), 193);
  EXPECT_FLOAT_EQ(again->spBottomRight->Position()->Y(), 221);
  EXPECT_EQ(again->Kind(), 1);
}

// A custom style whose pictures the main window gave back while another style was chosen: the
// edit starts from the same pictures, and the edit is what the style shows after its pictures
// are given back and decoded again.
TEST_F(CustomStyleDialog, EditOfAStyleChosenAgainStartsFromItsPicturesAndKeepsTheEdit) {
  // Needs KX_TEST_DATA to be set in the environment: getenv returns null for an unset name, and a
  // std::string cannot be built from null.
  const std::string shipped = std::string(std::getenv("KX_TEST_DATA")) + "/../../styles/";
  main->LoadStyleList(shipped);
  ASSERT_GT(main->StyleCount(), 0);
  // A shipped style is selected before the dialog is built anew, so OK adds a style instead of
  // editing one. Index 0 is also the style that chooseAwayAndBack switches to.
  main->listStyle->SetItemIndex(0);
  dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  dialog->StyleFolder = styles;
  // The mask and back pictures are partly transparent, so the comparison of slots below would also
  // notice alpha or colour lost on the way through the file.
  dialog->imageTextureDragDrop(dialog->imageTexture, Files(Picture("t.png", 256, 256, 0xFF707070)), {});
  dialog->DropTarget1DragDrop(dialog->imageMask, Files(Picture("m.png", 256, 256, 0x80808080)), {});
  dialog->DropTarget2DragDrop(dialog->imageBack, Files(Picture("b.png", 256, 256, 0x40202020)), {});
  dialog->Button1Click(dialog->Button1);
  const int custom = main->listStyle->ItemIndex();
  auto* item = dynamic_cast<vellumark::TkxStyleItem*>(main->listStyle->Selected());
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->IsCustom());
  // Selecting another style must release the item's full pictures, and this is checked before the
  // custom one is chosen again; otherwise the later comparisons could pass on pictures that had
  // stayed in memory. Finish is called last, before a caller compares anything.
  auto chooseAwayAndBack = [&] {
    main->listStyle->SetItemIndex(0);
    EXPECT_FALSE(item->FullPicturesLoaded());
    main->listStyle->SetItemIndex(custom);
    main->Thumbnails().Finish();
  };

  chooseAwayAndBack();
  auto edit = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  edit->StyleFolder = styles;
  // The first dialog is still alive and its slots hold the pictures as they were dropped, so they
  // serve as the reference.
  for (int i = 0; i < vellumark::CustomSlotCount; ++i)
    EXPECT_EQ(kx::test::DifferingPixels(*edit->Slot(TCustomSlot(i))->Bitmap(), *dialog->Slot(TCustomSlot(i))->Bitmap()), 0)
        << "slot " << i;
  edit->DropTarget2DragDrop(edit->imageBack, Files(Picture("b2.png", 256, 256, 0xFF00C000)), {});
  edit->Button1Click(edit->Button1);
  ASSERT_EQ(edit->WrittenFile(), item->BindingName());

  // Chosen away and back, the style shows the edit: its pictures, its thumbnail and the previews
  // are those of the file just written, read afresh.
  chooseAwayAndBack();
  auto* full = dynamic_cast<kx::TkxImage*>(item->FindStylePart("style"));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(At(*full->Bitmap(), 10, 10), 0xFF00C000u);
  auto record = kx::LoadStyleRecordFile(edit->WrittenFile());
  ASSERT_TRUE(record.has_value());
  auto owner = kx::CreateUnique<kx::TComponent>();
  kx::TkxBitmap crop48;
  crop48.Assign(main->Thumbnails().Crop());
  // Builds a second item from the file alone, with the same 48-pixel crop, as the reference for
  // the thumbnail. The record is moved into it and must not be read afterwards, and owner has to
  // stay in scope while the item is compared.
  vellumark::TkxStyleItem* read = vellumark::CreateStyleItem(owner.get(), nullptr, std::move(*record), &crop48);
  EXPECT_EQ(kx::test::DifferingPixels(*item->Result()->Bitmap(), *read->Result()->Bitmap()), 0);
  EXPECT_EQ(kx::test::DifferingPixels(*main->Preview(vellumark::TIconSize::Size256)->Bitmap(), *edit->resultImage->Bitmap()), 0);
}

// Another running instance replaced the style's file (numbers are reused after a delete): the
// edit leaves that file alone, says so, and is kept as a new style.
TEST_F(CustomStyleDialog, EditOfAReplacedStyleKeepsBoth) {
  dialog->DropTarget2DragDrop(dialog->imageBack, Files(Picture("b.png", 256, 256, 0xFF202020)), {});
  dialog->Button1Click(dialog->Button1);
  const std::string file = dialog->WrittenFile();
  ASSERT_EQ(file, styles + "/custom_1.sxsp");
  const int listed = main->StyleCount();
  auto theirs = kx::LoadStyleRecordFile(file);
  ASSERT_TRUE(theirs.has_value());
  theirs->Kind = 2;
  // Plays the other program: a valid record under the same name that differs in its kind. Its
  // bytes are read back after this write, so the later comparison shows whether the edit touched
  // the file.
  kx::SaveStyleRecordFile(file, *theirs);
  const std::string theirBytes = dir.Read("styles/custom_1.sxsp");

  // Hides the fixture's hook of the same name, so the count of messages below starts from none.
  kx::TDialogTestHook hook;
  auto edit = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  edit->StyleFolder = styles;
  edit->DropTarget2DragDrop(edit->imageBack, Files(Picture("b2.png", 256, 256, 0xFF00C000)), {});
  edit->Button1Click(edit->Button1);
  EXPECT_EQ(edit->ModalResult(), kx::mrOk);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(kx::Utf16ToUtf8(hook.Messages()[0]),
            "The style file \"" + file + "\" was changed or removed by another program since it was read, so it is "
            "kept as it is. The edited style is saved as a new style.");
  EXPECT_EQ(dir.Read("styles/custom_1.sxsp"), theirBytes);
  EXPECT_EQ(edit->WrittenFile(), styles + "/custom_2.sxsp");
  EXPECT_EQ(main->StyleCount(), listed + 1);
  const auto mine = kx::LoadStyleRecordFile(edit->WrittenFile());
  ASSERT_TRUE(mine.has_value());
  auto back = kx::DecodeStylePicture(*mine->Picture(kx::TkxStyleSlot::Style));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(At(*back, 10, 10), 0xFF00C000u);

  // An edit of an unchanged file replaces it, and the next edit still may.
  for (int round = 0; round < 2; ++round) {
    // The hook still holds the message from the refused overwrite, so it is emptied each round.
    // The second round matters as much as the first: it edits a file that the dialog itself has
    // just rewritten, which must not count as a change by another program.
    hook.Requests.clear();
    auto again = kx::CreateUnique<vellumark::TfrmCustomStyle>();
    again->StyleFolder = styles;
    again->Button1Click(again->Button1);
    EXPECT_TRUE(hook.Requests.empty()) << round;
    EXPECT_EQ(again->WrittenFile(), styles + "/custom_2.sxsp") << round;
  }
  EXPECT_FALSE(g_file_test((styles + "/custom_3.sxsp").c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(CustomStyleDialog, CancelStoresNothing) {
  const int listed = main->StyleCount();
  const int selected = main->listStyle->ItemIndex();
  dialog->spTopLeft->Position()->SetPoint(kx::PointOf(129, 157));
  dialog->spTopRightChange(dialog->spTopLeft);
  dialog->Button2Click(dialog->Button2);
  EXPECT_EQ(dialog->ModalResult(), kx::mrCancel);
  EXPECT_TRUE(dialog->WrittenFile().empty());
  EXPECT_FALSE(g_file_test((styles + "/custom_1.sxsp").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(main->StyleCount(), listed);
  EXPECT_EQ(main->listStyle->ItemIndex(), selected);
}

TEST_F(CustomStyleDialog, CancelledEditLeavesTheStyleAndItsFile) {
  dialog->DropTarget2DragDrop(dialog->imageBack, Files(Picture("b.png", 256, 256, 0xFF202020)), {});
  dialog->Button1Click(dialog->Button1);
  ASSERT_EQ(dialog->WrittenFile(), styles + "/custom_1.sxsp");
  const std::string bytes = dir.Read("styles/custom_1.sxsp");
  auto* item = dynamic_cast<vellumark::TkxStyleItem*>(main->listStyle->Selected());
  ASSERT_NE(item, nullptr);

  auto edit = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  edit->DropTarget2DragDrop(edit->imageBack, Files(Picture("b2.png", 256, 256, 0xFF00C000)), {});
  edit->spTopLeft->Position()->SetPoint(kx::PointOf(129, 157));
  edit->spTopRightChange(edit->spTopLeft);
  edit->Button2Click(edit->Button2);
  // Destroyed before the checks, so they also cover what closing the dialog might do to the style
  // or its file.
  edit.reset();
  EXPECT_EQ(dir.Read("styles/custom_1.sxsp"), bytes);
  EXPECT_EQ(item->Kind, 0);
  auto* full = dynamic_cast<kx::TkxImage*>(item->FindStylePart("style"));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(At(*full->Bitmap(), 10, 10), 0xFF202020u);
}

TEST_F(CustomStyleDialog, FailedCreateKeepsTheDialogOpen) {
  // This folder does not exist, so the file cannot be created. The exception leaves the handler
  // before a modal result is set, and mrNone is what keeps a modal dialog open.
  dialog->StyleFolder = dir.File("missing");
  EXPECT_THROW(dialog->Button1Click(dialog->Button1), kx::EFCreateError);
  EXPECT_EQ(dialog->ModalResult(), kx::mrNone);
}

TEST_F(CustomStyleDialog, DroppedPicturesAreFittedAndUnreadableOnesLeaveTheBackground) {
  // 128 x 64 on the mask is enlarged to 256 x 128 at (0, 64); the rest stays transparent.
  dialog->DropTarget1DragDrop(dialog->imageMask, Files(Picture("small.png", 128, 64, 0xFFFF0000)), {});
  kx::TkxBitmap& mask = *dialog->imageMask->Bitmap();
  EXPECT_EQ(At(mask, 128, 128), 0xFFFF0000u);
  // Scaled by 2, the picture covers rows 64 to 191. Rows 20 and 230 fall in the empty bands above
  // and below it.
  EXPECT_EQ(At(mask, 128, 20), 0u);
  EXPECT_EQ(At(mask, 128, 230), 0u);

  dir.Write("broken.png", "not a picture");
  dialog->imageTextureDragDrop(dialog->imageTexture, Files(kx::Utf8ToUtf16(dir.File("broken.png"))), {});
  // The texture slot's own background, the same grey that the trash restores, so nothing of the
  // broken file is left in the slot.
  EXPECT_EQ(At(*dialog->imageTexture->Bitmap(), 128, 128), 0xFF808080u);
}

TEST_F(CustomStyleDialog, SlotsAcceptPictureFilesAndTheTrashAcceptsImages) {
  // Starts as the opposite of the expected answer, so the check fails if the handler leaves accept
  // alone.
  bool accept = true;
  dialog->imageBackDragOver(dialog->imageBack, kx::TkxDragObject{}, {}, accept);
  EXPECT_FALSE(accept);
  dialog->imageBackDragOver(dialog->imageBack, Files(Picture("p.png", 8, 8, 0xFF000000)), {}, accept);
  EXPECT_TRUE(accept);
  kx::TkxDragObject fromSlot;
  fromSlot.Source = dialog->imageMask;
  // The assignment inside the call resets accept to false and still passes the variable itself, so
  // the handler's answer comes back in it. The next call relies on the true left by this one.
  dialog->TrashDragOver(dialog->Trash, fromSlot, {}, accept = false);
  EXPECT_TRUE(accept);
  fromSlot.Source = dialog->Button1;
  dialog->TrashDragOver(dialog->Trash, fromSlot, {}, accept);
  EXPECT_FALSE(accept);
}

TEST_F(CustomStyleDialog, FilesDroppedFromOtherProgramsReachTheSlotAndTheDropTargetDiesWithTheDialog) {
  // The slot's place in the scene is asked for below, so the layout is brought up to date first.
  dialog->kxScene1->AlignRootObject();
  kx::TDroppedFiles files;
  files.Files.push_back(Picture("outside.png", 256, 256, 0xFF00FF00));
  // The middle of the 256-pixel slot in scene coordinates, which is what the scene's drag methods
  // take.
  const kx::TkxPoint at = dialog->imageTexture->LocalToAbsolute(kx::PointOf(128, 128));
  bool accept = false;
  dialog->kxScene1->DragOver(&files, int(at.X), int(at.Y), kx::TDragState::dsDragEnter, accept);
  dialog->kxScene1->DragOver(&files, int(at.X), int(at.Y), kx::TDragState::dsDragMove, accept);
  EXPECT_TRUE(accept);
  dialog->kxScene1->DragDrop(&files, int(at.X), int(at.Y));
  EXPECT_EQ(At(*dialog->imageTexture->Bitmap(), 128, 128), 0xFF00FF00u);

  // A drag left over the dialog's slot when the dialog goes: the next drag elsewhere neither
  // reaches the freed slot nor crashes.
  dialog->kxScene1->DragOver(&files, int(at.X), int(at.Y), kx::TDragState::dsDragEnter, accept);
  // The dialog goes while its scene has seen a drag enter but no leave or drop, so whatever
  // remembers the control under the drag must let go of it here.
  dialog.reset();
  // A move without an enter first, so a target left over from the dialog would be met at once.
  main->kxScene1->DragOver(&files, 5, 5, kx::TDragState::dsDragMove, accept);
  main->kxScene1->DragDrop(&files, 5, 5);
}

TEST_F(CustomStyleDialog, QuadIsDrawnDashedThroughThePointsCentres) {
  kx::TkxBitmap b;
  b.SetSize(682, 470);
  b.Clear(0);
  kx::TkxCanvas* canvas = b.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The handler is called by hand, so the test has to open the scene itself and close it before
  // reading the pixels.
  ASSERT_TRUE(canvas->BeginScene());
  dialog->Root1Paint(dialog.get(), canvas, kx::RectOf(0, 0, 682, 470));
  canvas->EndScene();
  // The top edge runs along row 93 from x 365 to 620, the left edge down column 365; both dashed.
  struct Edge {
    const char* name;
    int x0, y0, dx, dy, n;
  } const edges[] = {{"top", 366, 93, 1, 0, 250}, {"left", 365, 94, 0, 1, 250}};
  for (const Edge& e : edges) {
    int drawn = 0, gaps = 0;
    for (int i = 0; i < e.n; ++i) {
      const kx::TkxColor c = At(b, e.x0 + i * e.dx, e.y0 + i * e.dy);
      // Counts pixels of the exact line colour alone. A dash's softened end pixel may count as
      // neither drawn nor gap, so the test asks for some of each along the 250 pixels and not for
      // a fixed pattern.
      if (c == 0xFF1072C5u) ++drawn;
      if ((c >> 24) < 0xC0) ++gaps;  // a gap, partly covered where it starts off the pixel grid
    }
    EXPECT_GT(drawn, 0) << e.name;
    EXPECT_GT(gaps, 0) << e.name;
  }
  // Nothing beside the edges.
  EXPECT_EQ(At(b, 500, 200), 0u);
  // Two rows below the top edge, so a line drawn too thick or too low fails here.
  EXPECT_EQ(At(b, 500, 95), 0u);
}

TEST_F(CustomStyleDialog, TrashResetsEachSlotToItsColour) {
  const struct {
    TCustomSlot slot;
    kx::TkxColor color;
  } cases[] = {{TCustomSlot::Texture, 0xFF808080u},
               {TCustomSlot::Mask, 0xFFFFFFFFu},
               {TCustomSlot::Back, 0u},
               {TCustomSlot::Top, 0u}};
  for (const auto& c : cases) {
    kx::TkxImage* slot = dialog->Slot(c.slot);
    // A colour that none of the slots resets to, so each expected value must come from the drop on
    // the trash.
    slot->Bitmap()->Clear(0xFF123456);
    kx::TkxDragObject d;
    d.Source = slot;
    dialog->TrashDragDrop(dialog->Trash, d, {});
    EXPECT_EQ(slot->Bitmap()->Width(), 256);
    EXPECT_EQ(At(*slot->Bitmap(), 77, 77), c.color) << int(c.slot);
  }
}

}  // namespace
