// The main window's per-size selections as the user makes them: loading a picture while one size
// is being edited.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frm_main.h"
#include "kx_dialog_hook.h"
#include "kx_temp_folder.h"
#include "startup.h"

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
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  kx::TOwnedPtr<TfrmMain> form;
};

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

}  // namespace
