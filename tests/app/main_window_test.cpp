#include <gtest/gtest.h>

#include <cstdlib>

#include "frm_main.h"
#include "kx_dialog_hook.h"
#include "kx_temp_folder.h"
#include "startup.h"
#include "view_scale.h"

namespace {

using vellumark::TIconSize;

class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
    form = kx::CreateUnique<vellumark::TfrmMain>();
  }
  // A picture of W x H written to the temporary folder and opened through the open dialog.
  void LoadThroughDialog(int W, int H) {
    kx::TkxBitmap b;
    b.SetSize(W, H);
    b.Clear(0xFF336699);
    const std::string file = dir.File("picture.png");
    ASSERT_TRUE(b.SaveToFile(file));
    hook.AnswerFile(file);
    form->btnLoadClick(nullptr);
    ASSERT_EQ(form->FileName(), file);
  }
  kx::TkxRect Selection() const {
    auto* s = form->selectionSource;
    return kx::RectOf(s->Position()->X(), s->Position()->Y(), s->Position()->X() + s->Width(),
                      s->Position()->Y() + s->Height());
  }
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  kx::TOwnedPtr<vellumark::TfrmMain> form;
};

TEST_F(MainWindow, ReadsItsFormDataAndStartsDisabledWithoutAPicture) {
  EXPECT_EQ(form->Caption(), u"Vellumark");
  EXPECT_EQ(form->popupFormat->ItemIndex(), 1);
  EXPECT_EQ(form->labelVersion->Text(), u"Version 1.40");
  for (int i = 0; i < vellumark::IconSizeCount; ++i) {
    const auto s = static_cast<TIconSize>(i);
    ASSERT_NE(form->SizeLabel(s), nullptr) << i;
    ASSERT_NE(form->Preview(s), nullptr) << i;
    ASSERT_NE(form->SizeCheck(s), nullptr) << i;
    EXPECT_TRUE(form->SizeCheck(s)->IsChecked());
  }
  // No start-up picture beside the test program.
  EXPECT_FALSE(form->layoutControls->Enabled());
  EXPECT_FALSE(form->ProcessLayout->Enabled());
}

TEST_F(MainWindow, OpenDialogLoadsAndEnablesTheWorkArea) {
  LoadThroughDialog(300, 200);
  EXPECT_TRUE(form->layoutControls->Enabled());
  ASSERT_FALSE(hook.Requests.empty());
  EXPECT_EQ(hook.Requests.front().Filter.rfind("All Images|", 0), 0u);
  EXPECT_EQ(form->imageSource->Bitmap()->Width(), 300);
}

TEST_F(MainWindow, FailedLoadKeepsThePictureAndTellsTheUser) {
  LoadThroughDialog(300, 200);
  dir.Write("broken.png", "not a picture");
  hook.AnswerFile(dir.File("broken.png"));
  form->btnLoadClick(nullptr);
  EXPECT_EQ(form->imageSource->Bitmap()->Width(), 300);
  EXPECT_EQ(form->FileName(), dir.File("picture.png"));
  ASSERT_EQ(hook.Messages().size(), 1u);
}

TEST_F(MainWindow, ZoomCommands) {
  LoadThroughDialog(300, 200);
  struct Step {
    void (vellumark::TfrmMain::*command)(kx::TObject*);
    float scale;
    const char16_t* text;
  } steps[] = {
      {&vellumark::TfrmMain::btnZoomInClick, 1.1f, u"110%"},
      {&vellumark::TfrmMain::btnZoomInClick, 1.21f, u"121%"},
      {&vellumark::TfrmMain::btnOriginalClick, 1.0f, u"100%"},
      {&vellumark::TfrmMain::btnZoomOutClick, 0.9f, u"90%"},
      {&vellumark::TfrmMain::btnFitClick, 1.0f, u"100%"},  // smaller than the view: stays 1:1
  };
  for (const Step& s : steps) {
    (form.get()->*s.command)(nullptr);
    EXPECT_FLOAT_EQ(form->ViewScale(), s.scale);
    EXPECT_EQ(form->labelScale->Text(), s.text);
  }
}

TEST_F(MainWindow, ScalePopupAndSelectionFollowingTheZoom) {
  LoadThroughDialog(300, 200);
  const kx::TkxRect before = vellumark::ViewToPicture(Selection(), form->imageSource->Width(), 300);
  form->labelScale->SetItemIndex(8);  // "300%"
  form->labelScaleChange(form->labelScale);
  EXPECT_FLOAT_EQ(form->ViewScale(), 3.0f);
  EXPECT_FLOAT_EQ(form->imageSource->Width(), 900);
  const kx::TkxRect after = vellumark::ViewToPicture(Selection(), form->imageSource->Width(), 300);
  EXPECT_NEAR(after.Left, before.Left, 0.01);
  EXPECT_NEAR(after.Right, before.Right, 0.01);
}

TEST_F(MainWindow, PerSizeSelectionsAndCheckBoxes) {
  LoadThroughDialog(600, 600);
  // Edit 32: move the selection; All Sizes and 48 keep theirs.
  const kx::TkxRect all = form->SizeSelection(TIconSize::Size48);
  form->image64MouseUp(form->Preview(TIconSize::Size32), kx::TMouseButton::mbLeft, {}, 0, 0);
  EXPECT_EQ(form->Editing(), TIconSize::Size32);
  form->selectionSource->SetBounds(0, 0, 50, 50);
  form->selectionSourceChange(form->selectionSource);
  EXPECT_FLOAT_EQ(form->SizeSelection(TIconSize::Size48).Left, all.Left);
  EXPECT_NE(form->SizeSelection(TIconSize::Size32).Right, all.Right);
  // Back to 48: its own selection returns.
  form->image64MouseUp(form->Preview(TIconSize::Size48), kx::TMouseButton::mbLeft, {}, 0, 0);
  EXPECT_NEAR(Selection().Left, vellumark::PictureToView(all, form->imageSource->Width(), 600).Left, 0.01);

  // Unchecking 64 unchecks All Sizes; unchecking All Sizes unchecks every size.
  form->SizeCheck(TIconSize::Size64)->SetIsChecked(false);
  EXPECT_FALSE(form->SizeCheck(TIconSize::AllSizes)->IsChecked());
  EXPECT_TRUE(form->SizeCheck(TIconSize::Size16)->IsChecked());
  form->SizeCheck(TIconSize::Size64)->SetIsChecked(true);
  EXPECT_FALSE(form->SizeCheck(TIconSize::AllSizes)->IsChecked());
  form->SizeCheck(TIconSize::AllSizes)->SetIsChecked(true);
  form->SizeCheck(TIconSize::AllSizes)->SetIsChecked(false);
  for (int i = 0; i < vellumark::IconSizeCount; ++i)
    EXPECT_FALSE(form->SizeCheck(static_cast<TIconSize>(i))->IsChecked()) << i;
}

TEST_F(MainWindow, AboutOverlay) {
  EXPECT_FALSE(form->layoutAbout->Visible());
  form->btnAboutClick(nullptr);
  EXPECT_TRUE(form->layoutAbout->Visible());
  form->btnOkAboutClick(nullptr);
  EXPECT_FALSE(form->layoutAbout->Visible());
}

TEST_F(MainWindow, SaveDialogsByFormat) {
  LoadThroughDialog(300, 200);
  struct Case {
    int format;
    kx::TDialogRequestKind kind;
    const char* fileName;
    const char* defaultExt;
  } cases[] = {
      {0, kx::TDialogRequestKind::drSave, "myicon.icns", "icns"},
      {1, kx::TDialogRequestKind::drSave, "myicon.ico", "ico"},
      {2, kx::TDialogRequestKind::drSave, "myicon.png", "png"},
      {3, kx::TDialogRequestKind::drSelectDirectory, "", ""},
  };
  for (const Case& c : cases) {
    hook.Requests.clear();
    form->popupFormat->SetItemIndex(c.format);
    form->btnSaveClick(nullptr);  // answered with a cancel: nothing is written
    ASSERT_EQ(hook.Requests.size(), 1u) << c.format;
    EXPECT_EQ(hook.Requests[0].Kind, c.kind);
    EXPECT_EQ(hook.Requests[0].FileName, c.fileName);
    EXPECT_EQ(hook.Requests[0].DefaultExt, c.defaultExt);
    if (c.kind == kx::TDialogRequestKind::drSave) EXPECT_TRUE(hook.Requests[0].OverwritePrompt);
  }
  EXPECT_EQ(dir.Names().size(), 1u);  // the picture alone
  // A confirmed save writes the file.
  form->popupFormat->SetItemIndex(2);
  hook.AnswerFile(dir.File("out.png"));
  form->btnSaveClick(nullptr);
  kx::TkxBitmap back;
  EXPECT_TRUE(back.LoadFromFile(dir.File("out.png")));
}

TEST_F(MainWindow, FlipsChangeThePictureNotTheView) {
  LoadThroughDialog(4, 2);
  kx::TkxBitmap* b = form->imageSource->Bitmap();
  b->Scanline(0)[0] = 0xFFFF0000u;
  const kx::TkxRect before = Selection();
  form->btnFlipVertClick(nullptr);  // left to right
  EXPECT_EQ(b->Scanline(0)[3], 0xFFFF0000u);
  form->btnFlipHorzClick(nullptr);  // upside down
  EXPECT_EQ(b->Scanline(1)[3], 0xFFFF0000u);
  EXPECT_FLOAT_EQ(Selection().Left, before.Left);
  EXPECT_FLOAT_EQ(Selection().Bottom, before.Bottom);
  // A turn reloads the file as stored: the flips are undone.
  form->btnRotateRightClick(nullptr);
  EXPECT_FLOAT_EQ(form->imageSource->FloatTag, 90);
  EXPECT_EQ(form->imageSource->Bitmap()->Scanline(0)[0], 0xFF336699u);
}

}  // namespace

namespace {

// A styles folder with the shipped plain style and two custom copies of it.
class CustomStyles : public testing::Test {
protected:
  void SetUp() override {
    vellumark::RunStartupRegistrations();
    kx::Application().Initialize();
    form = kx::CreateUnique<vellumark::TfrmMain>();
    const std::string shipped = std::string(std::getenv("KX_TEST_DATA")) + "/../../styles/plain.sxsp";
    gchar* bytes = nullptr;
    gsize size = 0;
    ASSERT_TRUE(g_file_get_contents(shipped.c_str(), &bytes, &size, nullptr));
    for (const char* n : {"plain.sxsp", "custom_1.sxsp", "custom_2.sxsp"}) dir.Write(n, std::string(bytes, size));
    g_free(bytes);
    form->LoadStyleList(dir.Path() + "/");
    ASSERT_EQ(form->StyleCount(), 3);
  }
  kx::TDialogTestHook hook;
  kx::test::TempFolder dir;
  kx::TOwnedPtr<vellumark::TfrmMain> form;
};

TEST_F(CustomStyles, DeleteAsksThenSelectsANeighbour) {
  // The shipped style cannot be deleted: nothing is asked.
  form->listStyle->SetItemIndex(0);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_TRUE(hook.Requests.empty());
  // Refused: the file and the style stay.
  form->listStyle->SetItemIndex(1);
  hook.AnswerMessage(kx::mrNo);
  form->btnDeleteStyleClick(nullptr);
  ASSERT_EQ(hook.Requests.size(), 1u);
  EXPECT_EQ(hook.Requests[0].Type, kx::TMsgDlgType::mtConfirmation);
  EXPECT_EQ(form->StyleCount(), 3);
  // Confirmed: the file goes, the next style is selected.
  const std::string first = form->listStyle->ItemByIndex(1)->BindingName();
  const std::string second = form->listStyle->ItemByIndex(2)->BindingName();
  hook.AnswerMessage(kx::mrYes);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_EQ(form->StyleCount(), 2);
  EXPECT_FALSE(g_file_test(first.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test(second.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(form->listStyle->ItemIndex(), 1);
  ASSERT_NE(form->listStyle->Selected(), nullptr);
  EXPECT_EQ(form->listStyle->Selected()->BindingName(), second);
  // The last one: the one before it takes the selection.
  hook.AnswerMessage(kx::mrYes);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_EQ(form->StyleCount(), 1);
  EXPECT_EQ(form->listStyle->ItemIndex(), 0);
}

}  // namespace

namespace {

// Closes the modal dialog that is open, with Result.
gboolean CloseModal(gpointer Result) {
  for (kx::TCustomForm* f : kx::Application().Forms())
    if (f->Modal()) f->SetModalResult(static_cast<kx::TModalResult>(GPOINTER_TO_INT(Result)));
  return G_SOURCE_CONTINUE;
}

TEST_F(MainWindow, CreateOpensTheCustomStyleDialogAndCancelAddsNothing) {
  const int before = form->StyleCount();
  const guint source = g_timeout_add(50, CloseModal, GINT_TO_POINTER(kx::mrCancel));
  form->btnAddStyleClick(nullptr);
  g_source_remove(source);
  EXPECT_EQ(form->StyleCount(), before);
  for (kx::TCustomForm* f : kx::Application().Forms()) EXPECT_FALSE(f->Modal());
}

}  // namespace
