// The bitmap editor: loading, zoom, crop checked by pixels (also with the frame dragged past the
// bitmap), resize at the bitmap's proportions, clear, paste from another program, and the
// result handed back through EditBitmap and the bitmap property.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "kx_clipboard_owner.h"
#include "kx_counting_designer.h"
#include "kx_design_startup.h"
#include "kx_display_lock.h"
#include "kx_dsgn_bmp.h"
#include "kx_property_editors.h"
#include "kx_temp_folder.h"

namespace kx::test {
namespace {

// A picture whose every pixel tells where it is: red = x, green = y.
std::unique_ptr<TkxBitmap> CoordinatePicture(int W, int H) {
  auto b = std::make_unique<TkxBitmap>(W, H, 1);
  // Rows follow each other without padding. Pixel (10, 5) becomes 0xFF0A0500. Each coordinate has
  // eight bits, so keep both sides at 256 or less: a larger y would spill into red, and a larger x
  // would be lost in the alpha that is already full.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b->Bits()[y * W + x] = 0xFF000000u | (TkxColor(x) << 16) | (TkxColor(y) << 8);
  return b;
}

// Whether B is the W x H part of a coordinate picture that starts at (Left, Top).
::testing::AssertionResult IsPartAt(const TkxBitmap& B, int Left, int Top, int W, int H) {
  // The size is compared first, so the pixel loop below stays inside the bitmap.
  if (B.Width() != W || B.Height() != H)
    return ::testing::AssertionFailure() << "size " << B.Width() << " x " << B.Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Shifts the expected coordinates by the part's origin. For a part at (10, 5) of 80 x 40,
      // the first pixel must be 0xFF0A0500 and the last, original (89, 44), 0xFF592C00.
      const TkxColor want = 0xFF000000u | (TkxColor(Left + x) << 16) | (TkxColor(Top + y) << 8);
      if (B.Pixel(x, y) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << B.Pixel(x, y);
    }
  return ::testing::AssertionSuccess();
}

// Shows an editor without a modal loop, so the tests can call its handlers directly and look at
// its controls in between. Tests that go through EditBitmap drop this editor first.
class BitmapEditorTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    StartDesignWindows();
    // The static initialiser runs once per process, so the editor is registered a single time
    // however many tests use the fixture.
    static const bool registered = [] {
      RegisterBitmapEditor();
      return true;
    }();
    (void)registered;
    editor = CreateUnique<TkxBitmapEditor>();
    editor->Show();
    // The crop button fits the zoom to the scroll box, so the box must have its real size before a
    // test begins.
    ASSERT_TRUE(kx_test::PumpUntil([&] { return editor->ScrollBox1->Width() > 100; }));
  }
  void TearDown() override {
    // The editor goes before the base class tears down. Tests that already reset it leave nothing
    // to do here.
    editor.reset();
    GtkTest::TearDown();
  }
  // What OK would hand back.
  std::unique_ptr<TkxBitmap> Result() const {
    // Starts from an empty bitmap, so both the size and the pixels seen by a test come from the
    // editor.
    auto out = std::make_unique<TkxBitmap>();
    editor->SaveToBitmap(out.get());
    return out;
  }
  // Valid only while a crop frame exists, that is between one press of the crop button and the
  // next. CropSelection() is null otherwise and is not checked here.
  TkxSelection& Selection() const { return *editor->CropSelection(); }

  TOwnedPtr<TkxBitmapEditor> editor;
  TempFolder folder;
};

TEST_F(BitmapEditorTest, EditingWaitsForAPicture) {
  // A 1 x 1 bitmap counts as no picture: it loads, but editing and OK stay disabled.
  TkxBitmap single(1, 1, 1);
  editor->LoadFromBitmap(&single);
  EXPECT_FALSE(editor->editControl->Enabled());
  EXPECT_FALSE(editor->btnOk->Enabled());
  EXPECT_FALSE(editor->resizeLayout->Visible());
  EXPECT_EQ(editor->labelScale->Text(), u"Scale: 100%");

  const auto picture = CoordinatePicture(100, 50);
  editor->LoadFromBitmap(picture.get());
  EXPECT_TRUE(editor->editControl->Enabled());
  EXPECT_TRUE(editor->btnOk->Enabled());
  EXPECT_EQ(editor->Preview->Width(), 100);
  EXPECT_EQ(editor->Preview->Height(), 50);
  EXPECT_TRUE(IsPartAt(*Result(), 0, 0, 100, 50)) << "without a crop the whole bitmap comes back";
}

TEST_F(BitmapEditorTest, LoadReadsAPictureFileAndKeepsTheBitmapWhenItCannot) {
  const auto picture = CoordinatePicture(30, 20);
  const std::string file = folder.File("picture.png");
  ASSERT_TRUE(picture->SaveToFile(file));
  // The name has the right extension and only the content is wrong, so the failure comes from
  // reading the file and not from its name.
  folder.Write("broken.png", "not a picture");

  // The answer has to be queued before the click, because the handler asks for the file and loads
  // it before it returns.
  Dialogs.AnswerFile(file);
  editor->Button1Click(nullptr);
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  // With start position 0, rfind can match only at the beginning, which makes this a prefix test.
  EXPECT_EQ(Dialogs.Requests[0].Filter.rfind("Images|", 0), 0u);
  EXPECT_NE(Dialogs.Requests[0].Filter.find("*.png"), std::string::npos);
  EXPECT_TRUE(IsPartAt(editor->WorkingBitmap(), 0, 0, 30, 20));
  EXPECT_TRUE(editor->editControl->Enabled());
  EXPECT_EQ(editor->Preview->Width(), 30);

  // A failed load must leave the previous 30 x 20 picture in place and show one message that names
  // the file.
  Dialogs.AnswerFile(folder.File("broken.png"));
  editor->Button1Click(nullptr);
  EXPECT_TRUE(IsPartAt(editor->WorkingBitmap(), 0, 0, 30, 20));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].find(u"broken.png"), std::u16string::npos);

  Dialogs.AnswerCancel();
  editor->Button1Click(nullptr);
  EXPECT_TRUE(IsPartAt(editor->WorkingBitmap(), 0, 0, 30, 20));
}

// At scale 4 the preview is 400 x 200 and the frame leaves a tenth free on each side: 40 and 20
// in, 320 x 160 in size. Divided by 4, that is the part at (10, 5) of 80 x 40.
TEST_F(BitmapEditorTest, CropTakesTheMiddleOfTheFittedPreview) {
  const auto picture = CoordinatePicture(100, 50);
  editor->LoadFromBitmap(picture.get());
  editor->cropButtonClick(nullptr);
  // Fitted: 100 x 50 would fill the box more than four times over, so the track's end holds.
  EXPECT_EQ(editor->Scale(), 4);
  EXPECT_EQ(editor->labelScale->Text(), u"Scale: 400%");
  EXPECT_EQ(editor->Preview->Width(), 400);
  ASSERT_NE(editor->CropSelection(), nullptr);
  // As a child of the preview, the frame is placed in zoomed preview pixels, not in bitmap pixels.
  // Every crop therefore has to divide by the scale.
  EXPECT_EQ(Selection().Parent(), editor->Preview);
  EXPECT_EQ(Selection().Position()->X(), 40);
  EXPECT_EQ(Selection().Position()->Y(), 20);
  EXPECT_EQ(Selection().Width(), 320);
  EXPECT_EQ(Selection().Height(), 160);
  EXPECT_EQ(editor->cropButton->Text(), u"Full");
  EXPECT_TRUE(IsPartAt(*Result(), 10, 5, 80, 40));

  // A second press drops the frame: the whole bitmap again.
  editor->cropButtonClick(nullptr);
  EXPECT_EQ(editor->CropSelection(), nullptr);
  EXPECT_EQ(editor->cropButton->Text(), u"Crop");
  EXPECT_TRUE(IsPartAt(*Result(), 0, 0, 100, 50));
}

TEST_F(BitmapEditorTest, ZoomMovesTheFrameButNotTheCrop) {
  const auto picture = CoordinatePicture(100, 50);
  editor->LoadFromBitmap(picture.get());
  editor->cropButtonClick(nullptr);
  // Going from scale 4 to 1 takes the frame's left edge from 40 to 10, so the crop it marks stays
  // the same.
  editor->btnOriginalClick(nullptr);
  EXPECT_EQ(editor->Scale(), 1);
  EXPECT_EQ(Selection().Position()->X(), 10) << "the frame followed the zoom back to 1";
  Selection().SetBounds(10, 10, 20, 20);
  EXPECT_TRUE(IsPartAt(*Result(), 10, 10, 20, 20));

  // Setting the track's value is enough to zoom. The frame (10, 10, 20, 20) doubles to (20, 20,
  // 40, 40), and halving it again gives the same crop.
  editor->trackScale->SetValue(2);
  EXPECT_EQ(editor->labelScale->Text(), u"Scale: 200%");
  EXPECT_EQ(editor->Preview->Width(), 200);
  EXPECT_EQ(editor->Preview->Height(), 100);
  EXPECT_EQ(Selection().Position()->X(), 20);
  EXPECT_EQ(Selection().Position()->Y(), 20);
  EXPECT_EQ(Selection().Width(), 40);
  EXPECT_EQ(Selection().Height(), 40);
  EXPECT_TRUE(IsPartAt(*Result(), 10, 10, 20, 20));

  // A plain press on the track keeps the zoom; a double click resets it.
  editor->trackScaleMouseDown(editor->trackScale, TMouseButton::mbLeft, {TShiftStateFlag::ssLeft}, 5, 5);
  EXPECT_EQ(editor->Scale(), 2);
  editor->trackScaleMouseDown(editor->trackScale, TMouseButton::mbLeft,
                              {TShiftStateFlag::ssLeft, TShiftStateFlag::ssDouble}, 5, 5);
  EXPECT_EQ(editor->Scale(), 1);
  EXPECT_EQ(Selection().Width(), 20);
  EXPECT_TRUE(IsPartAt(*Result(), 10, 10, 20, 20));
}

TEST_F(BitmapEditorTest, CropPastTheBitmapTakesOnlyWhatLiesOnIt) {
  const auto picture = CoordinatePicture(100, 50);
  editor->LoadFromBitmap(picture.get());
  editor->cropButtonClick(nullptr);
  editor->btnOriginalClick(nullptr);

  // The top-left grip, taken a little outside its corner, dragged far beyond the preview's
  // corner: the frame ends up partly off the bitmap.
  Selection().SetBounds(20, 10, 30, 20);
  // Mouse positions are relative to the frame, so (-2, -2) lies just outside its top-left corner.
  // The move to -300 then passes a delta of -298.
  Selection().MouseDown(TMouseButton::mbLeft, {TShiftStateFlag::ssLeft}, -2, -2);
  Selection().MouseMove({TShiftStateFlag::ssLeft}, -300, -300, -298, -298);
  Selection().MouseUp(TMouseButton::mbLeft, {TShiftStateFlag::ssLeft}, -300, -300);
  // If the drag stopped at the edge, the check below would pass without testing any clipping.
  ASSERT_LT(Selection().Position()->X(), 0) << "the drag was meant to leave the frame past the edge";
  // The expected size comes from where the frame really ended. With its left and top clipped to 0,
  // the part on the bitmap reaches from the origin to the frame's right and bottom edges.
  const float right = Selection().Position()->X() + Selection().Width();
  const float bottom = Selection().Position()->Y() + Selection().Height();
  EXPECT_TRUE(IsPartAt(*Result(), 0, 0, int(right), int(bottom)));

  const struct {
    TkxRect Frame;  // in preview pixels at scale 1
    int Left, Top, W, H;
  } cases[] = {
      {RectOf(90, 40, 150, 90), 90, 40, 10, 10},   // over the bottom-right corner
      {RectOf(-20, 10, 30, 30), 0, 10, 30, 20},    // over the left edge
      {RectOf(200, 10, 260, 40), 0, 0, 100, 50},   // wholly beside the bitmap: all of it
      {RectOf(40, 10, 40.5f, 30), 0, 0, 100, 50},  // less than a pixel wide: all of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(RectToText(c.Frame));
    // RectOf takes edges but SetBounds takes a size, hence the conversion.
    Selection().SetBounds(c.Frame.Left, c.Frame.Top, WidthOf(c.Frame), HeightOf(c.Frame));
    EXPECT_TRUE(IsPartAt(*Result(), c.Left, c.Top, c.W, c.H));
  }
}

// What the preview shows below the bitmap's size, drawn from reduced copies, looks as the whole
// bitmap drawn at full resolution with the best filter: at several zooms, all of it in view and
// scrolled so that only a part shows, and again after a new picture of the same size.
TEST_F(BitmapEditorTest, ThePreviewLooksAsTheWholeBitmapDrawnAtFullResolution) {
  // A gentle gradient: a half-pixel shift moves a channel by less than a step.
  auto gradient = [](int W, int H, bool Mirrored) {
    auto b = std::make_unique<TkxBitmap>(W, H, 1);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int u = Mirrored ? W - 1 - x : x;
        b->Bits()[y * W + x] = 0xFF000000u | TkxColor(u * 255 / (W - 1)) << 16 | TkxColor(y * 255 / (H - 1)) << 8 |
                               TkxColor((u + y) * 255 / (W + H - 2));
      }
    return b;
  };
  constexpr int kW = 2400, kH = 1800, kViewW = 400, kViewH = 300;
  auto near = [](TkxColor A, TkxColor B) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int(A >> shift & 0xFF) - int(B >> shift & 0xFF)) > 3) return false;
    return true;
  };
  for (const bool mirrored : {false, true}) {
    const auto picture = gradient(kW, kH, mirrored);
    editor->LoadFromBitmap(picture.get());
    for (const float scale : {0.1f, 0.17f, 0.3f, 0.45f, 0.8f}) {
      editor->trackScale->SetValue(scale);
      ASSERT_EQ(editor->Scale(), scale);
      for (const TkxPoint scroll : {TkxPoint{0, 0}, TkxPoint{-333, -251}}) {
        SCOPED_TRACE("scale " + std::to_string(scale) + " scrolled " + std::to_string(scroll.X));
        const TkxMatrix moved{1, 0, 0, 0, 1, 0, scroll.X, scroll.Y, 1};
        TkxBitmap shown(kViewW, kViewH, 1), whole(kViewW, kViewH, 1);
        shown.Canvas()->SetMatrix(moved);
        editor->PreviewPaint(editor->Preview, shown.Canvas());
        whole.Canvas()->SetMatrix(moved);
        whole.Canvas()->DrawBitmap(*picture, RectOf(0, 0, kW, kH), RectOf(0, 0, kW * scale, kH * scale), 1, false);
        // Inside, away from the picture's edges, where the filters fade it out differently.
        const int right = std::min(kViewW, int(kW * scale + scroll.X) - 3);
        const int bottom = std::min(kViewH, int(kH * scale + scroll.Y) - 3);
        int wrong = 0;
        for (int y = 3; y < bottom; ++y)
          for (int x = 3; x < right; ++x)
            if (!near(shown.Pixel(x, y), whole.Pixel(x, y)) && wrong++ == 0)
              ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << shown.Pixel(x, y) << " against "
                            << whole.Pixel(x, y);
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

TEST_F(BitmapEditorTest, ResizeKeepsTheProportions) {
  // Left half red, right half blue.
  TkxBitmap picture(100, 50, 1);
  // Two flat halves let the scaled result be checked by colour, without knowing how the scaling
  // blends neighbouring pixels.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) picture.Bits()[y * 100 + x] = x < 50 ? 0xFFFF0000u : 0xFF0000FFu;
  editor->LoadFromBitmap(&picture);

  editor->btnResizeClick(nullptr);
  EXPECT_TRUE(editor->resizeLayout->Visible());
  EXPECT_EQ(editor->newWidth->Value(), 100);
  EXPECT_EQ(editor->newHeight->Value(), 50);
  EXPECT_LT(editor->resizeLayout->Position()->Y(), 0) << "the panel slides in from above";
  // The slide is an animation, so the loop has to run until the panel arrives at 0.
  EXPECT_TRUE(kx_test::PumpUntil([&] { return editor->resizeLayout->Position()->Y() == 0; }));

  // Sets the text and then calls Change to commit it, which makes the other box follow.
  auto type = [](TkxNumberBox* Box, const std::u16string& Text) {
    Box->SetText(Text);
    Box->Change();
  };
  // The bitmap is twice as wide as high, so width 50 gives height 25, and height 15 gives width
  // 30. Each box drives the other.
  type(editor->newWidth, u"50");
  EXPECT_EQ(editor->newHeight->Value(), 25);
  type(editor->newHeight, u"15");
  EXPECT_EQ(editor->newWidth->Value(), 30);
  type(editor->newWidth, u"5");
  EXPECT_EQ(editor->newHeight->Value(), 2) << "2.5 rounds to even";

  // Cancel leaves the bitmap; the panel slides out and hides.
  editor->Button5Click(nullptr);
  EXPECT_FALSE(editor->resizeLayout->Visible());
  EXPECT_EQ(editor->WorkingBitmap().Width(), 100);

  editor->btnResizeClick(nullptr);
  // Width alone is typed; the height of 10 checked below comes from the proportions.
  type(editor->newWidth, u"20");
  editor->Button4Click(nullptr);
  EXPECT_FALSE(editor->resizeLayout->Visible());
  const TkxBitmap& resized = editor->WorkingBitmap();
  // The sizes must hold before the pixels are read, as (17, 5) has to lie inside the bitmap.
  ASSERT_EQ(resized.Width(), 20);
  ASSERT_EQ(resized.Height(), 10);
  // Columns 2 and 17 of 20 correspond to about 10 and 85 of the original 100, far from the colour
  // border at the middle, where scaling may mix red and blue.
  EXPECT_EQ(resized.Pixel(2, 5), 0xFFFF0000u);
  EXPECT_EQ(resized.Pixel(17, 5), 0xFF0000FFu);
  EXPECT_EQ(editor->Preview->Width(), 20);
}

TEST_F(BitmapEditorTest, ClearLeavesOnePixel) {
  const auto picture = CoordinatePicture(100, 50);
  editor->LoadFromBitmap(picture.get());
  // A crop frame and a zoom are set up first, so that clearing has both to reset.
  editor->cropButtonClick(nullptr);
  editor->trackScale->SetValue(2);
  editor->Button3Click(nullptr);
  EXPECT_FALSE(editor->editControl->Enabled());
  // Unlike a 1 x 1 bitmap that was loaded, a cleared one can be confirmed: emptying the picture is
  // a result to hand back.
  EXPECT_TRUE(editor->btnOk->Enabled());
  EXPECT_EQ(editor->CropSelection(), nullptr);
  EXPECT_EQ(editor->cropButton->Text(), u"Crop");
  EXPECT_EQ(editor->Scale(), 1);
  EXPECT_EQ(editor->Preview->Width(), 1);
  const auto out = Result();
  EXPECT_EQ(out->Width(), 1);
  EXPECT_EQ(out->Height(), 1);
  EXPECT_EQ(out->Pixel(0, 0), 0u);
}

TEST_F(BitmapEditorTest, PasteTakesTheClipboardsPicture) {
  // The clipboard is shared by everything on the display, so the lock is held until the test ends.
  kx_test::DisplayLock lock("clipboard");
  // Two RGBA pixels: opaque red, then blue with alpha 128.
  ASSERT_TRUE(WriteRgbaPng(folder.File("pasted.png"), 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
  {
    // The paste has to happen while this owner lives. The block ends it before the test puts text
    // on the clipboard.
    TClipboardOwner owner(KX_CLIPBOARD_SOURCE, "image/png", folder.File("pasted.png"));
    ASSERT_TRUE(owner.Ready());
    editor->btnPasteClick(nullptr);
  }
  const TkxBitmap& pasted = editor->WorkingBitmap();
  ASSERT_EQ(pasted.Width(), 2);
  ASSERT_EQ(pasted.Height(), 1);
  EXPECT_EQ(pasted.Pixel(0, 0), 0xFFFF0000u);
  // Colours are held premultiplied: blue 255 at alpha 128 is stored as 128, giving 0x80000080.
  EXPECT_EQ(pasted.Pixel(1, 0), 0x80000080u);
  EXPECT_TRUE(editor->editControl->Enabled());
  EXPECT_TRUE(editor->btnOk->Enabled());
  EXPECT_EQ(editor->Preview->Width(), 2);
  EXPECT_TRUE(Dialogs.Messages().empty());

  // Only text on the clipboard: the user is told, and the bitmap stays.
  ASSERT_TRUE(kx_test::PumpUntil([] {
    // Each round sets the text again before asking, until the clipboard reports it.
    SetClipboardText(u"no picture");
    return ClipboardHasText();
  }));
  editor->btnPasteClick(nullptr);
  EXPECT_EQ(editor->WorkingBitmap().Width(), 2);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
}

// A PNG whose header claims Width x Height, with no image data after it.
std::string PngHeaderOnly(std::uint32_t Width, std::uint32_t Height) {
  auto be32 = [](std::string& S, std::uint32_t V) {
    for (int shift = 24; shift >= 0; shift -= 8) S += char((V >> shift) & 0xFF);
  };
  std::string chunk = "IHDR";
  be32(chunk, Width);
  be32(chunk, Height);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  be32(png, 13);
  png += chunk;
  be32(png, crc ^ 0xFFFFFFFFu);
  return png;
}

// Another program's bytes are read as a picture file is: a size past the codec's bound is refused
// from the header, and a JPEG that gdk-pixbuf's incremental loader loops on is refused at once
// (it lacks a JPEG's start) or decoded by the whole-file reader.
// The user is told why, and the bitmap stays.
TEST_F(BitmapEditorTest, PastedBytesAreReadAsAPictureFileIs) {
  kx_test::DisplayLock lock("clipboard");
  const auto picture = CoordinatePicture(30, 20);
  editor->LoadFromBitmap(picture.get());
  folder.Write("huge.png", PngHeaderOnly(30000, 30000));
  folder.Write("broken.png", "\x89PNG\r\n\x1a\n not a picture");
  const struct {
    const char* Mime;
    std::string File;
    std::u16string Reason;
  } cases[] = {
      {"image/png", folder.File("huge.png"), u"The picture is 30000 x 30000 pixels, more than the 1 GiB"},
      {"image/png", folder.File("broken.png"), u"Cannot read the picture"},
      {"image/jpeg", std::string(std::getenv("KX_TEST_DATA")) + "/design/clipboard-jpeg-hang.jpg",
       u"The picture is not a PNG, JPEG, GIF, BMP or TIFF picture."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::size_t shown = Dialogs.Messages().size();
    {
      TClipboardOwner owner(KX_CLIPBOARD_SOURCE, c.Mime, c.File);
      ASSERT_TRUE(owner.Ready());
      editor->btnPasteClick(nullptr);
    }
    ASSERT_EQ(Dialogs.Messages().size(), shown + 1);
    const std::u16string message = Dialogs.Messages().back();
    EXPECT_NE(message.find(c.Reason), std::u16string::npos) << Utf16ToUtf8(message);
    EXPECT_EQ(message.find(u"/proc/"), std::u16string::npos) << Utf16ToUtf8(message);
    EXPECT_TRUE(IsPartAt(editor->WorkingBitmap(), 0, 0, 30, 20));
  }
  // The same bytes behind a proper start marker: the whole-file reader decodes the frame they
  // declare, where the incremental loader never returned.
  TClipboardOwner owner(KX_CLIPBOARD_SOURCE, "image/jpeg",
                        std::string(std::getenv("KX_TEST_DATA")) + "/design/clipboard-jpeg-hang-marked.jpg");
  ASSERT_TRUE(owner.Ready());
  editor->btnPasteClick(nullptr);
  EXPECT_EQ(editor->WorkingBitmap().Width(), 5);
  EXPECT_EQ(editor->WorkingBitmap().Height(), 3);
}

// Runs Body on the open editor from inside EditBitmap's modal loop.
bool EditWith(TkxBitmap& Bitmap, const std::function<void(TkxBitmapEditor&)>& Body) {
  bool ran = false;
  // Queued before EditBitmap, which does not return until the editor closes. The references
  // captured here stay valid for that time, and Body must end the dialog by pressing OK or Cancel.
  Application().QueueIdle([&] {
    TkxBitmapEditor* w = OpenBitmapEditor();
    // A failed assertion leaves just this lambda, so ran stays false and the check after the modal
    // call fails as well.
    ASSERT_NE(w, nullptr);
    ran = true;
    Body(*w);
  });
  const bool confirmed = EditBitmap(Bitmap);
  EXPECT_TRUE(ran);
  // The modal editor must be gone once EditBitmap returns, whichever button closed it.
  EXPECT_EQ(OpenBitmapEditor(), nullptr);
  return confirmed;
}

TEST_F(BitmapEditorTest, EditBitmapHandsTheResultBackOnlyOnOk) {
  // Leaves EditBitmap's own editor as the one open, so OpenBitmapEditor cannot find the fixture's.
  editor.reset();
  const auto bitmap = CoordinatePicture(100, 50);
  EXPECT_FALSE(EditWith(*bitmap, [](TkxBitmapEditor& W) {
    // Cropping before Cancel makes a pending change, so an unchanged bitmap proves that the change
    // was dropped.
    W.cropButtonClick(nullptr);
    W.Button2->Click();
  }));
  EXPECT_TRUE(IsPartAt(*bitmap, 0, 0, 100, 50)) << "Cancel leaves the bitmap";

  EXPECT_TRUE(EditWith(*bitmap, [](TkxBitmapEditor& W) {
    EXPECT_TRUE(IsPartAt(W.WorkingBitmap(), 0, 0, 100, 50)) << "the editor starts from the bitmap";
    W.cropButtonClick(nullptr);
    W.btnOk->Click();
  }));
  EXPECT_TRUE(IsPartAt(*bitmap, 10, 5, 80, 40));
}

TEST_F(BitmapEditorTest, TheBitmapPropertyEditsAnImagesBitmap) {
  editor.reset();
  TOwnedPtr<TkxImage> image = CreateUnique<TkxImage>();
  const auto picture = CoordinatePicture(100, 50);
  image->SetBitmap(picture.get());
  TCountingDesigner designer;
  const TPropInfo* prop = GetPropInfo(image.get(), "Bitmap");
  ASSERT_NE(prop, nullptr);
  TkxBitmapProperty property(&designer, {image.get()}, *prop);

  // The click must be queued first, because Edit blocks in the modal editor. Cancel has to leave
  // both the image and the designer's modified count alone.
  Application().QueueIdle([] { OpenBitmapEditor()->Button2->Click(); });
  property.Edit();
  EXPECT_TRUE(IsPartAt(*image->Bitmap(), 0, 0, 100, 50));
  EXPECT_EQ(designer.ModifiedCount, 0);

  Application().QueueIdle([] {
    TkxBitmapEditor* w = OpenBitmapEditor();
    // Clears to one pixel and confirms, so the new size shows that the image took the result.
    w->Button3Click(nullptr);
    w->btnOk->Click();
  });
  property.Edit();
  EXPECT_EQ(image->Bitmap()->Width(), 1);
  EXPECT_EQ(image->Bitmap()->Height(), 1);
  // The count covers both edits: the cancelled one added nothing, the confirmed one added 1.
  EXPECT_EQ(designer.ModifiedCount, 1);
}

}  // namespace
}  // namespace kx::test
