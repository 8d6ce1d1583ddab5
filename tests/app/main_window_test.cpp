#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
}

// The turn buttons turn the picture in memory, keeping the flips made before, and reset the
// view and the selections to the turned picture.
TEST_F(MainWindow, TurnsTurnThePictureKeepingFlips) {
  LoadThroughDialog(4, 2);
  kx::TkxBitmap* b = form->imageSource->Bitmap();
  b->Scanline(0)[0] = 0xFFFF0000u;  // top left
  form->btnFlipVertClick(nullptr);  // now top right
  struct Step {
    void (vellumark::TfrmMain::*command)(kx::TObject*);
    float angle;
    int width, height;
    int redX, redY;
  } steps[] = {
      {&vellumark::TfrmMain::btnRotateRightClick, 90, 2, 4, 1, 3},   // top right goes bottom right
      {&vellumark::TfrmMain::btnRotateRightClick, 180, 4, 2, 0, 1},  // then bottom left
      {&vellumark::TfrmMain::btnRotateLeftClick, 90, 2, 4, 1, 3},
      {&vellumark::TfrmMain::btnRotateLeftClick, 0, 4, 2, 3, 0},     // back where the flip put it
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.angle);
    (form.get()->*s.command)(nullptr);
    b = form->imageSource->Bitmap();
    EXPECT_FLOAT_EQ(form->imageSource->FloatTag, s.angle);
    ASSERT_EQ(b->Width(), s.width);
    ASSERT_EQ(b->Height(), s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        EXPECT_EQ(b->Scanline(y)[x], x == s.redX && y == s.redY ? 0xFFFF0000u : 0xFF336699u) << x << ", " << y;
    // The selections follow the turned picture.
    EXPECT_EQ(form->SizeSelection(TIconSize::Size16), form->SizeSelection(TIconSize::AllSizes));
  }
}

// Pictures that cannot be opened leave the picture loaded before and say why.
TEST_F(MainWindow, RefusedPicturesSayWhy) {
  LoadThroughDialog(300, 200);
  ASSERT_EQ(::mkfifo(dir.File("pipe.png").c_str(), 0644), 0);
  const unsigned char huge[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  dir.Write("huge.png", std::string(reinterpret_cast<const char*>(huge), sizeof huge));
  dir.Write("drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
  struct Case {
    std::string file;
    std::u16string reason;
  } cases[] = {
      {dir.File("pipe.png"), u"it is not a regular file"},
      {dir.File("huge.png"), u"30000 x 30000 pixels, more than the 1 GiB of pixels"},
      {dir.File("drawing.png"), u"is not a PNG, JPEG, GIF, BMP or TIFF picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    hook.Requests.clear();
    hook.AnswerFile(c.file);
    form->btnLoadClick(nullptr);
    EXPECT_EQ(form->imageSource->Bitmap()->Width(), 300);
    EXPECT_EQ(form->FileName(), dir.File("picture.png"));
    const auto messages = hook.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.reason), std::u16string::npos) << kx::Utf16ToUtf8(messages[0]);
  }
}

// Without a usable style the user is told which folder held none, and the previews and the saved
// icon are the plain crops, not blank.
TEST_F(MainWindow, WithoutAUsableStyleThePlainCropsAreShownAndSaved) {
  ASSERT_EQ(::mkdir(dir.File("empty").c_str(), 0755), 0);
  dir.Write("empty/broken.sxsp", "not a style");
  struct Case {
    std::string folder;
    std::string why;
  } cases[] = {
      {dir.File("missing/"), "it does not exist"},
      {dir.File("empty/"), "it holds no style file that can be read"},
  };
  for (const Case& c : cases) {
    form->LoadStyleList(c.folder);
    EXPECT_EQ(form->StyleNotice(), "No usable style was found in the styles folder \"" + c.folder + "\" (" + c.why +
                                       "). The previews and saved icons show the plain pictures.");
  }
  LoadThroughDialog(300, 300);
  for (TIconSize s : {TIconSize::Size16, TIconSize::Size64, TIconSize::Size256}) {
    const kx::TkxBitmap* p = form->Preview(s)->Bitmap();
    ASSERT_EQ(p->Width(), vellumark::NamesOf(s).Pixels);
    EXPECT_EQ(p->Pixel(p->Width() / 2, p->Height() / 2), 0xFF336699u);
  }
  form->popupFormat->SetItemIndex(2);
  hook.AnswerFile(dir.File("out.png"));
  form->btnSaveClick(nullptr);
  kx::TkxBitmap back;
  ASSERT_TRUE(back.LoadFromFile(dir.File("out.png")));
  EXPECT_EQ(back.Pixel(128, 128), 0xFF336699u);
  // A folder that holds a style says nothing.
  const std::string shipped = std::string(std::getenv("KX_TEST_DATA")) + "/../../styles";
  form->LoadStyleList(shipped + "/");
  EXPECT_EQ(form->StyleNotice(), "");
}

// Typing a bare name over an existing icon asks about the file that would be written; declining
// writes nothing.
TEST_F(MainWindow, SavingOverAnIconAsksAboutTheFinalName) {
  LoadThroughDialog(300, 200);
  dir.Write("victim.ico", "old");
  form->popupFormat->SetItemIndex(1);
  hook.AnswerFile(dir.File("victim"));
  hook.AnswerMessage(kx::mrNo);
  form->btnSaveClick(nullptr);  // the dialog shown again is cancelled
  EXPECT_EQ(dir.Read("victim.ico"), "old");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0], u"A file named \"victim.ico\" already exists. Do you want to replace it?");
  hook.AnswerFile(dir.File("victim"));
  hook.AnswerMessage(kx::mrYes);
  form->btnSaveClick(nullptr);
  EXPECT_NE(dir.Read("victim.ico"), "old");
  EXPECT_FALSE(g_file_test(dir.File("victim").c_str(), G_FILE_TEST_EXISTS));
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

// A style whose file cannot be erased stays, and the user is told the system's reason.
TEST_F(CustomStyles, FailedDeleteSaysWhy) {
  form->listStyle->SetItemIndex(1);
  const std::string file = form->listStyle->ItemByIndex(1)->BindingName();
  ASSERT_EQ(::unlink(file.c_str()), 0);  // gone meanwhile
  ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);  // and a folder in its place
  hook.AnswerMessage(kx::mrYes);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_EQ(form->StyleCount(), 3);
  const auto messages = hook.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(kx::Utf16ToUtf8(messages[1]), "The style file \"" + file + "\" cannot be deleted: it is not a regular file.");
  ASSERT_EQ(::rmdir(file.c_str()), 0);
  hook.AnswerMessage(kx::mrYes);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_EQ(form->StyleCount(), 3);
  EXPECT_EQ(kx::Utf16ToUtf8(hook.Messages().back()),
            "The style file \"" + file + "\" cannot be deleted: No such file or directory.");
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
