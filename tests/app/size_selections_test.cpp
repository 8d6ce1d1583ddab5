// The main window's per-size selections as the user makes them: loading a picture while one size
// is being edited, switching between the sizes, and dragging the frame past the picture's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "frm_main.h"
#include "kx_application.h"
#include "kx_dialog_hook.h"
#include "kx_selection_drag.h"
#include "kx_temp_folder.h"
#include "startup.h"
#include "view_scale.h"

namespace {

using vellumark::TfrmMain;
using vellumark::TIconSize;

class SizeSelections : public testing::Test {
protected:
  void SetUp() override {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
    form = kx::CreateUnique<TfrmMain>();
  }
  // A picture of one colour written to the temporary folder.
  std::string Picture(const std::string& Name, int W, int H, kx::TkxColor Color) {
    kx::TkxBitmap b;
    b.SetSize(W, H);
    b.Clear(Color);
    const std::string file = dir.File(Name);
    EXPECT_TRUE(b.SaveToFile(file));
    return file;
  }
  void Edit(TIconSize Size) { form->image64MouseUp(form->Preview(Size), kx::TMouseButton::mbLeft, {}, 0, 0); }
  kx::TkxRect ShownInPicture() const {
    auto* s = form->selectionSource;
    const kx::TkxRect v = kx::RectOf(s->Position()->X(), s->Position()->Y(), s->Position()->X() + s->Width(),
                                     s->Position()->Y() + s->Height());
    return vellumark::ViewToPicture(v, form->imageSource->Width(), float(form->imageSource->Bitmap()->Width()));
  }
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  kx::TOwnedPtr<TfrmMain> form;
};

void ExpectNear(const kx::TkxRect& Got, const kx::TkxRect& Expected, const std::string& What) {
  EXPECT_NEAR(Got.Left, Expected.Left, 0.01) << What;
  EXPECT_NEAR(Got.Top, Expected.Top, 0.01) << What;
  EXPECT_NEAR(Got.Right, Expected.Right, 0.01) << What;
  EXPECT_NEAR(Got.Bottom, Expected.Bottom, 0.01) << What;
}

// Loading a picture redraws all six previews from it, whichever size is being edited, so that a
// save never mixes two pictures.
TEST_F(SizeSelections, LoadingRedrawsEverySizeFromTheNewPicture) {
  const struct {
    const char* how;
    std::function<void(TfrmMain&, kx::TDialogTestHook&, const std::string&)> load;
  } routes[] = {
      {"Load...",
       [](TfrmMain& f, kx::TDialogTestHook& h, const std::string& File) {
         h.AnswerFile(File);
         f.btnLoadClick(nullptr);
       }},
      {"a drop on the view",
       [](TfrmMain& f, kx::TDialogTestHook&, const std::string& File) {
         kx::TkxDragObject drag;
         drag.Files.push_back(kx::Utf8ToUtf16(File));
         f.scrollSourceDragDrop(f.scrollSource, drag, kx::TkxPoint{10, 10});
       }},
  };
  const std::string first = Picture("first.png", 400, 300, 0xFFC02020);
  const std::string second = Picture("second.png", 300, 400, 0xFF2040C0);
  for (const auto& r : routes)
    for (TIconSize editing : {TIconSize::Size16, TIconSize::Size128}) {
      SCOPED_TRACE(std::string(r.how) + ", editing " + std::to_string(vellumark::NamesOf(editing).Pixels));
      ASSERT_TRUE(form->LoadPicture(first));
      Edit(editing);
      ASSERT_EQ(form->Editing(), editing);
      r.load(*form, hook, second);
      ASSERT_EQ(form->FileName(), second);
      for (TIconSize s : vellumark::PixelSizes) {
        const kx::TkxBitmap& p = *form->Preview(s)->Bitmap();
        const int n = vellumark::NamesOf(s).Pixels;
        ASSERT_EQ(p.Width(), n);
        EXPECT_EQ(p.Pixel(n / 2, n / 2), 0xFF2040C0u) << "the " << n << "-pixel preview keeps the old picture";
      }
    }
}

// A size keeps its own region until the user moves the selection while that size, or "All
// Sizes", is being edited; leaving "All Sizes" with the selection unmoved overwrites nothing,
// whatever was done meanwhile.
TEST_F(SizeSelections, ASizeKeepsItsRegionUntilTheSelectionMoves) {
  const struct {
    const char* meanwhile;
    std::function<void(TfrmMain&)> act;
  } cases[] = {
      {"nothing", [](TfrmMain&) {}},
      {"a flip", [](TfrmMain& f) { f.btnFlipVertClick(nullptr); }},
      {"a zoom", [](TfrmMain& f) { f.btnZoomInClick(nullptr); }},
      {"a check box", [](TfrmMain& f) { f.SizeCheck(TIconSize::Size64)->SetIsChecked(false); }},
      {"a style change", [](TfrmMain& f) { f.listStyleChange(f.listStyle); }},
  };
  const std::string picture = Picture("picture.png", 800, 600, 0xFF336699);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    ASSERT_TRUE(form->LoadPicture(picture));
    const kx::TkxRect all = form->SizeSelection(TIconSize::AllSizes);
    Edit(TIconSize::Size48);
    kx::test::DragSelectionBy(*form->selectionSource, -30, -20);
    const kx::TkxRect own = form->SizeSelection(TIconSize::Size48);
    ASSERT_NE(own, all);
    Edit(TIconSize::AllSizes);
    ExpectNear(ShownInPicture(), all, "All Sizes shows its own region");
    c.act(*form);
    Edit(TIconSize::Size48);
    ExpectNear(form->SizeSelection(TIconSize::Size48), own, "48 keeps its region");
    ExpectNear(ShownInPicture(), own, "48 shows its region");
    // Moved while "All Sizes" is being edited, the selection becomes every size's.
    Edit(TIconSize::AllSizes);
    kx::test::DragSelectionBy(*form->selectionSource, 25, 15);
    const kx::TkxRect moved = form->SizeSelection(TIconSize::AllSizes);
    Edit(TIconSize::Size48);
    for (TIconSize s : vellumark::PixelSizes) ExpectNear(form->SizeSelection(s), moved, "every size takes the move");
    ExpectNear(ShownInPicture(), moved, "48 shows the region of All Sizes");
  }
}

// However far the frame is dragged or resized past the picture's edges, part of it stays over
// the picture, and the previews show that part.
TEST_F(SizeSelections, TheSelectionNeverLeavesThePicture) {
  ASSERT_TRUE(form->LoadPicture(Picture("picture.png", 600, 400, 0xFF20A040)));
  kx::TkxSelection& frame = *form->selectionSource;
  const float w = form->imageSource->Width(), h = form->imageSource->Height();
  const float side = frame.Width();
  auto middle = [&] { return kx::TkxPoint{frame.Width() / 2, frame.Height() / 2}; };
  // A point of the picture view that far from the frame's middle where it stands before the drag.
  auto at = [&](float Dx, float Dy) {
    return kx::TkxPoint{frame.Position()->X() + frame.Width() / 2 + Dx,
                        frame.Position()->Y() + frame.Height() / 2 + Dy};
  };
  const struct {
    const char* how;
    std::function<void()> drag;
  } cases[] = {
      {"moved far left", [&] { kx::test::DragSelectionBy(frame, -5000, 0); }},
      {"moved far right in steps",
       [&] { kx::test::DragSelectionThrough(frame, middle(), {at(300, 0), at(900, 0), at(5000, 0)}); }},
      {"moved far up", [&] { kx::test::DragSelectionBy(frame, 0, -5000); }},
      {"moved far down and right", [&] { kx::test::DragSelectionBy(frame, 3000, 4000); }},
      // Hanging over the left edge, then the right edge pulled past the picture's left edge.
      {"resized past the left edge",
       [&] {
         kx::test::DragSelectionBy(frame, -frame.Position()->X() - side + 40, 0);
         const float y = frame.Position()->Y();
         kx::test::DragSelectionThrough(frame, kx::TkxPoint{frame.Width(), 0},
                                        {kx::TkxPoint{20, y}, kx::TkxPoint{-60, y}, kx::TkxPoint{-300, y}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(form->LoadPicture(dir.File("picture.png")));
    c.drag();
    const float x0 = frame.Position()->X(), y0 = frame.Position()->Y();
    const float x1 = x0 + frame.Width(), y1 = y0 + frame.Height();
    const float need = std::min(vellumark::SelectionKeptOverPicture, frame.Width());
    EXPECT_GE(std::min(x1, w) - std::max(x0, 0.0f), need - 0.01f) << x0 << ".." << x1 << " over 0.." << w;
    EXPECT_GE(std::min(y1, h) - std::max(y0, 0.0f), need - 0.01f) << y0 << ".." << y1 << " over 0.." << h;
    // The stored selection is the one shown, and the 256 preview shows some of the picture.
    ExpectNear(form->SizeSelection(TIconSize::Size256), ShownInPicture(), "stored as shown");
    const kx::TkxBitmap& p = *form->Preview(TIconSize::Size256)->Bitmap();
    bool any = false;
    for (int y = 0; y < p.Height() && !any; ++y)
      for (int x = 0; x < p.Width() && !any; ++x) any = p.Pixel(x, y) == 0xFF20A040u;
    EXPECT_TRUE(any) << "the 256-pixel preview is empty";
  }
}

}  // namespace
