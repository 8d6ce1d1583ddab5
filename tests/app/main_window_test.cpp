#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "frm_main.h"
#include <glib/gstdio.h>

#include "customstyle.h"
#include "kx_ani.h"
#include "kx_dialog_hook.h"
#include "kx_files.h"
#include "kx_gtk_test.h"
#include "kx_keys.h"
#include "kx_tracks.h"
#include "picture_files.h"
#include "kx_selection_drag.h"
#include "kx_temp_folder.h"
#include "startup.h"
#include "style_item.h"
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
  // The frame dragged 20 view pixels left and 10 up: 32's selection moves as far in picture
  // pixels, keeping its size.
  kx::test::DragSelectionBy(*form->selectionSource, -20, -10);
  const float k = 600 / form->imageSource->Width();
  const kx::TkxRect moved = form->SizeSelection(TIconSize::Size32);
  EXPECT_NEAR(moved.Left, all.Left - 20 * k, 1e-3);
  EXPECT_NEAR(moved.Right, all.Right - 20 * k, 1e-3);
  EXPECT_NEAR(moved.Top, all.Top - 10 * k, 1e-3);
  EXPECT_NEAR(moved.Bottom, all.Bottom - 10 * k, 1e-3);
  const kx::TkxRect kept = form->SizeSelection(TIconSize::Size48);
  EXPECT_FLOAT_EQ(kept.Left, all.Left);
  EXPECT_FLOAT_EQ(kept.Top, all.Top);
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
    if (c.kind == kx::TDialogRequestKind::drSave) {
      EXPECT_TRUE(hook.Requests[0].OverwritePrompt);
    }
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

// The style buttons follow the selection: a custom style can be edited and deleted, a shipped
// one only serves to create a new style.
TEST_F(CustomStyles, TheStyleButtonsFollowTheKindOfTheSelectedStyle) {
  const struct {
    int index;
    const char16_t* addText;
    bool deleteShown;
  } cases[] = {{1, u"Edit...", true}, {0, u"Create...", false}, {2, u"Edit...", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    form->listStyle->SetItemIndex(c.index);
    EXPECT_EQ(form->btnAddStyle->Text(), c.addText);
    EXPECT_EQ(form->btnDeleteStyle->Visible(), c.deleteShown);
  }
}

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

namespace {

TEST_F(MainWindow, FileDialogsHaveTitlesAndOpenWhereTheUserWas) {
  auto last = [this] { return hook.Requests.back(); };
  // The first open: the user's pictures folder (or home), not an empty list of recent files.
  LoadThroughDialog(300, 200);
  EXPECT_EQ(hook.Requests.front().Title, "Open Picture");
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  const std::string start = pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir();
  EXPECT_EQ(hook.Requests.front().InitialDir, start);
  // The next one opens in the folder of that picture.
  form->btnLoadClick(nullptr);
  EXPECT_EQ(last().InitialDir, dir.Path());

  struct Case {
    int format;
    const char* title;
  } cases[] = {{0, "Save Mac OS X Icon"}, {1, "Save Windows Icon"}, {2, "Save PNG Image"},
               {3, "Choose the Folder for the Icon"}};
  for (const Case& c : cases) {
    form->popupFormat->SetItemIndex(c.format);
    form->btnSaveClick(nullptr);
    EXPECT_EQ(last().Title, c.title) << c.format;
    EXPECT_EQ(last().InitialDir, dir.Path()) << c.format;
  }
  // A save elsewhere moves the dialogs there.
  const std::string other = dir.File("other");
  ASSERT_EQ(g_mkdir(other.c_str(), 0700), 0);
  form->popupFormat->SetItemIndex(1);
  hook.AnswerFile(other + "/mine.ico");
  form->btnSaveClick(nullptr);
  ASSERT_TRUE(g_file_test((other + "/mine.ico").c_str(), G_FILE_TEST_IS_REGULAR));
  form->btnLoadClick(nullptr);
  EXPECT_EQ(last().InitialDir, other);
  EXPECT_TRUE(last().FileName.empty()) << "a last file would open its own folder instead";
}

TEST_F(MainWindow, ManualThatIsMissingIsReported) {
  // Beside the test program there is no manual.
  form->BitmapButton1Click(nullptr);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_NE(hook.Messages()[0].find(u"manual.md"), std::u16string::npos);
}

// The README holds the manual's text, paragraph by paragraph.
TEST(Manual, TheReadmeHoldsTheShippedManual) {
  const std::string root = std::string(std::getenv("KX_TEST_DATA")) + "/../../";
  gchar* manual = nullptr;
  gchar* readme = nullptr;
  ASSERT_TRUE(g_file_get_contents((root + "docs/manual.md").c_str(), &manual, nullptr, nullptr));
  ASSERT_TRUE(g_file_get_contents((root + "README.md").c_str(), &readme, nullptr, nullptr));
  const std::string m(manual), r(readme);
  g_free(manual);
  g_free(readme);
  std::size_t start = 0, paragraphs = 0;
  while (start < m.size()) {
    std::size_t end = m.find("\n\n", start);
    if (end == std::string::npos) end = m.size();
    const std::string paragraph = m.substr(start, end - start);
    if (!paragraph.empty() && paragraph[0] != '#') {
      EXPECT_NE(r.find(paragraph), std::string::npos) << paragraph;
      ++paragraphs;
    }
    start = end + 2;
  }
  EXPECT_GT(paragraphs, 5u);
}

// Custom styles are written to and read from the user's data folder, never beside the program.
TEST(CustomStyleFolder, NewStylesGoToTheUsersDataFolder) {
  kx::test::TempFolder home;
  // Before anything asks GLib for the data folder, which it keeps once asked.
  g_setenv("XDG_DATA_HOME", home.Path().c_str(), TRUE);
  // GLib reads the variable once per process: in a run of the whole binary an earlier test
  // may have asked already (ctest runs each test in a process of its own).
  if (std::string(g_get_user_data_dir()) != home.Path())
    GTEST_SKIP() << "GLib kept the data folder an earlier test in this process asked for";
  vellumark::RunStartupRegistrations();
  kx::Application().Initialize();
  const std::string styles = home.Path() + "/vellumark/styles/";
  ASSERT_EQ(vellumark::CustomStyleFolder(), styles);
  kx::TDialogTestHook hook;
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  vellumark::frmMain = form.get();
  const int shipped = form->StyleCount();
  kx::TkxBitmap b;
  b.SetSize(300, 300);
  b.Clear(0xFF336699);
  ASSERT_TRUE(b.SaveToFile(home.File("p.png")));
  ASSERT_TRUE(form->LoadPicture(home.File("p.png")));
  ASSERT_FALSE(g_file_test(styles.c_str(), G_FILE_TEST_EXISTS));
  {
    kx::TOwnedPtr<vellumark::TfrmCustomStyle> dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
    dialog->Button1Click(dialog->Button1);
    EXPECT_EQ(dialog->WrittenFile(), styles + "custom_1.sxsp");
  }
  EXPECT_TRUE(g_file_test((styles + "custom_1.sxsp").c_str(), G_FILE_TEST_IS_REGULAR));
  EXPECT_FALSE(g_file_test((vellumark::StyleFolderOf(vellumark::ExecutableDir()) + "custom_1.sxsp").c_str(),
                           G_FILE_TEST_EXISTS));
  // A new window lists it as a custom style.
  form.reset();
  form = kx::CreateUnique<vellumark::TfrmMain>();
  vellumark::frmMain = form.get();
  ASSERT_EQ(form->StyleCount(), shipped + 1);
  auto* item = dynamic_cast<vellumark::TkxStyleItem*>(form->listStyle->ItemByIndex(shipped));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsCustom());
  EXPECT_EQ(item->BindingName(), styles + "custom_1.sxsp");
  form.reset();
  vellumark::frmMain = nullptr;
}

}  // namespace

namespace {

// Scroll bars show only where the picture view is larger than the box, after best fit, 1:1
// and each zoom step.
TEST_F(MainWindow, ScrollBarsOnlyWhereTheViewIsLarger) {
  const struct {
    int w, h;
  } pictures[] = {{3000, 2000}, {2000, 3000}, {4000, 700}, {1283, 1201}, {640, 480}, {10, 10}};
  const struct {
    void (vellumark::TfrmMain::*command)(kx::TObject*);
    const char* name;
  } commands[] = {{&vellumark::TfrmMain::btnFitClick, "fit"},        {&vellumark::TfrmMain::btnOriginalClick, "1:1"},
                  {&vellumark::TfrmMain::btnZoomInClick, "+"},       {&vellumark::TfrmMain::btnZoomOutClick, "-"},
                  {&vellumark::TfrmMain::btnZoomOutClick, "-"},      {&vellumark::TfrmMain::btnZoomOutClick, "-"},
                  {&vellumark::TfrmMain::btnFitClick, "fit again"}};
  for (const auto& p : pictures) {
    LoadThroughDialog(p.w, p.h);  // fitted on load
    for (const auto& c : commands) {
      (form.get()->*c.command)(nullptr);
      SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h) + " after " + c.name);
      kx::TkxScrollBox* box = form->scrollSource;
      const float w = form->imageSource->Width(), h = form->imageSource->Height();
      const bool wide = w > box->Width() + 0.5f, tall = h > box->Height() + 0.5f;
      EXPECT_EQ(box->HScrollBar()->Visible(), wide) << w << " in " << box->Width();
      EXPECT_EQ(box->VScrollBar()->Visible(), tall) << h << " in " << box->Height();
      if (c.command == &vellumark::TfrmMain::btnFitClick) {
        EXPECT_FALSE(wide || tall) << "the whole picture fits";
      }
    }
  }
}

}  // namespace

namespace {

// Small pictures get the largest centred square of themselves, which stays on the view at
// every zoom.
TEST_F(MainWindow, SmallPicturesGetTheirLargestSquare) {
  const struct {
    int w, h;
    kx::TkxRect expected;  // in picture pixels
  } cases[] = {{10, 10, kx::RectOf(0, 0, 10, 10)},
               {100, 80, kx::RectOf(10, 0, 90, 80)},
               {40, 250, kx::RectOf(0, 105, 40, 145)},
               {600, 200, kx::RectOf(200, 0, 400, 200)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LoadThroughDialog(c.w, c.h);
    for (int i = 0; i < vellumark::IconSizeCount; ++i) {
      const kx::TkxRect s = form->SizeSelection(static_cast<TIconSize>(i));
      EXPECT_NEAR(s.Left, c.expected.Left, 0.01) << i;
      EXPECT_NEAR(s.Top, c.expected.Top, 0.01) << i;
      EXPECT_NEAR(s.Right, c.expected.Right, 0.01) << i;
      EXPECT_NEAR(s.Bottom, c.expected.Bottom, 0.01) << i;
    }
    form->labelScale->SetItemIndex(8);  // "300%"
    ASSERT_FLOAT_EQ(form->ViewScale(), 3);
    const kx::TkxRect r = Selection();
    EXPECT_GE(r.Left, -0.01);
    EXPECT_GE(r.Top, -0.01);
    EXPECT_LE(r.Right, form->imageSource->Width() + 0.01);
    EXPECT_LE(r.Bottom, form->imageSource->Height() + 0.01);
  }
}

// The zoom list checks the entry of the current scale, so picking any entry applies it.
TEST_F(MainWindow, ZoomListFollowsTheScale) {
  LoadThroughDialog(300, 200);
  kx::TkxPopupBox* list = form->labelScale;
  auto entry = [list](const char16_t* Text) {
    for (int i = 0; i < list->Items()->Count(); ++i)
      if ((*list->Items())[i] == Text) return i;
    return -1;
  };
  list->SetItemIndex(entry(u"200%"));
  EXPECT_FLOAT_EQ(form->ViewScale(), 2);
  form->btnOriginalClick(nullptr);
  EXPECT_EQ(list->ItemIndex(), entry(u"100%"));
  list->SetItemIndex(entry(u"200%"));  // the same pick again applies
  EXPECT_FLOAT_EQ(form->ViewScale(), 2);
  EXPECT_EQ(list->Text(), u"200%");
  form->btnZoomInClick(nullptr);  // 220 % is no entry: none checked
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Text(), u"220%");
  list->SetItemIndex(entry(u"200%"));
  EXPECT_FLOAT_EQ(form->ViewScale(), 2);
}

}  // namespace

namespace {

// The frame a control's style shows while the control has the focus: the object whose opacity
// the style's "IsFocused=true" animation raises.
kx::TkxVisualObject* FocusFrame(kx::TkxObject* Object) {
  for (int i = 0; i < Object->ChildCount(); ++i) {
    kx::TkxObject* c = Object->ChildAt(i);
    if (auto* a = dynamic_cast<kx::TkxFloatAnimation*>(c);
        a && a->Trigger() == "IsFocused=true" && a->PropertyName() == "Opacity")
      return Object->AsVisual();
    if (kx::TkxVisualObject* found = FocusFrame(c)) return found;
  }
  return nullptr;
}

// Tab and clicks move the focus; the skin frames the focused control and nothing else.
TEST_F(CustomStyles, TheFocusedControlIsFramed) {
  kx::TkxVisualObject* const controls[] = {
      form->listStyle, form->btnAddStyle, form->popupFormat, form->labelScale,
      form->SizeCheck(TIconSize::Size48), dynamic_cast<kx::TkxVisualObject*>(form->FindComponent("btnLoad"))};
  for (kx::TkxVisualObject* c : controls) {
    ASSERT_NE(c, nullptr);
    ASSERT_NE(FocusFrame(c), nullptr) << c->Name() << " has no focus frame";
    EXPECT_EQ(FocusFrame(c)->Opacity(), 0) << c->Name();
  }
  kx_test::StartGtk();
  for (kx::TkxVisualObject* c : controls) {
    c->SetFocus();
    ASSERT_TRUE(c->IsFocused()) << c->Name();
    EXPECT_TRUE(kx_test::PumpUntil([&] {
      for (kx::TkxVisualObject* o : controls)
        if (FocusFrame(o)->Opacity() != (o == c ? 1.0f : 0.0f)) return false;
      return true;
    })) << c->Name();
  }
  // Tab moves on from the focused control.
  std::uint16_t key = kx::VK_TAB;
  char16_t ch = 0;
  form->kxScene1->ProcessKeyDown(key, ch, {});
  EXPECT_FALSE(controls[5]->IsFocused());
}

// The chosen style stays marked when the focus goes elsewhere, and the list keeps its width
// whichever buttons show beside it.
TEST_F(CustomStyles, TheChosenStyleStaysMarkedAndTheListKeepsItsWidth) {
  form->kxScene1->AlignRootObject();
  kx::TkxHorzListBox* list = form->listStyle;
  const float width = list->Width();
  list->SetFocus();
  list->SetItemIndex(1);  // a custom style: Delete shows
  ASSERT_TRUE(form->btnDeleteStyle->Visible());
  EXPECT_EQ(list->Width(), width);
  form->btnAddStyle->SetFocus();
  ASSERT_FALSE(list->IsFocused());
  ASSERT_NE(list->SelectionPart(), nullptr);
  EXPECT_TRUE(list->SelectionPart()->Visible()) << "the chosen style is marked without the focus";
  EXPECT_EQ(list->SelectionPart()->Position()->X(), list->Selected()->Position()->X() + list->Content()->Position()->X());
  list->SetItemIndex(0);  // shipped: Delete hides
  ASSERT_FALSE(form->btnDeleteStyle->Visible());
  EXPECT_EQ(list->Width(), width);
  EXPECT_TRUE(list->SelectionPart()->Visible());
  // Deleting the custom style leaves the width as it was.
  list->SetItemIndex(2);
  hook.AnswerMessage(kx::mrYes);
  form->btnDeleteStyleClick(nullptr);
  EXPECT_EQ(form->StyleCount(), 2);
  EXPECT_EQ(list->Width(), width);
}

TEST_F(MainWindow, EscapeClosesTheAboutOverlay) {
  form->btnAboutClick(nullptr);
  ASSERT_TRUE(form->layoutAbout->Visible());
  std::uint16_t key = kx::VK_ESCAPE;
  char16_t ch = 0;
  form->kxScene1->ProcessKeyDown(key, ch, {});
  EXPECT_FALSE(form->layoutAbout->Visible());
  EXPECT_EQ(form->ModalResult(), kx::mrNone) << "the main window is not closed by Escape";
}

// Installed, the program finds its styles and default.jpg in "styles" beside itself: the window
// opens with that picture, the first style selected, the work area enabled and the six previews
// composed. beside_the_styles.sh runs this test so; run from the build folder, where no
// start-up picture lies beside the test program, it is skipped.
TEST(MainWindowStartUp, OpensTheStartUpPictureWithTheFirstStyle) {
  const std::string picture = vellumark::StartupPictureOf(vellumark::ExecutableDir());
  if (!kx::IsRegularFile(picture)) GTEST_SKIP() << "no " << picture;
  vellumark::RunStartupRegistrations();
  kx::Application().Initialize();
  kx::TkxBitmap expected;
  ASSERT_TRUE(expected.LoadFromFile(picture));
  auto form = kx::CreateUnique<vellumark::TfrmMain>();
  EXPECT_EQ(form->FileName(), picture);
  EXPECT_EQ(form->imageSource->Bitmap()->Width(), expected.Width());
  EXPECT_EQ(form->imageSource->Bitmap()->Height(), expected.Height());
  ASSERT_GE(form->StyleCount(), 1);
  EXPECT_EQ(form->listStyle->ItemIndex(), 0);
  EXPECT_TRUE(form->layoutControls->Enabled());
  EXPECT_TRUE(form->ProcessLayout->Enabled());
  const struct {
    TIconSize size;
    int pixels;
  } previews[] = {{TIconSize::Size16, 16}, {TIconSize::Size32, 32},   {TIconSize::Size48, 48},
                  {TIconSize::Size64, 64}, {TIconSize::Size128, 128}, {TIconSize::Size256, 256}};
  for (const auto& p : previews) {
    const kx::TkxBitmap& b = *form->Preview(p.size)->Bitmap();
    EXPECT_EQ(b.Width(), p.pixels);
    EXPECT_EQ(b.Height(), p.pixels);
    // The picture shows opaque in the middle of every style's icon.
    EXPECT_EQ(b.Pixel(p.pixels / 2, p.pixels / 2) >> 24, 255u) << "the " << p.pixels << "-pixel preview is blank";
  }
}

}  // namespace
