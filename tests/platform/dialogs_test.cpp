/*
 * Checks filter parsing, default extensions and the message, input, file and font dialogs. A
 * TDialogTestHook in scope stands in for the user: it takes a dialog call, records it in Requests
 * and replies from answers queued beforehand. Answers are used up in the order they were queued,
 * so they must be queued before the call that needs them. The save dialog tests join these parts,
 * because the default extension is applied before the dialog looks for an existing file.
 */
#include <gtest/gtest.h>

#include "kx_application.h"
#include "kx_dialog_hook.h"
#include "kx_dialogs.h"
#include "kx_temp_folder.h"

namespace {

using kx::TFileFilter;
using kx::TMsgDlgBtn;
using kx::TMsgDlgType;

// The filter text alternates names and pattern lists, split at "|", and a pattern list is split
// again at ";". Blanks around a pattern are trimmed, as in "; *.bmp", and empty pieces vanish.
TEST(ParseFileFilter, SplitsNamesAndPatterns) {
  struct Case {
    const char* Filter;
    std::vector<TFileFilter> Expected;
  };
  // The last row shows the recovery: "*.a;;" yields only "*.a", B pairs with "*.b", and the odd C
  // at the end has no partner and is dropped without harming the first two.
  const Case cases[] = {
      {"", {}},
      {"Windows Icon|*.ico", {{"Windows Icon", {"*.ico"}}}},
      {"All Images|*.png;*.jpg; *.bmp|All|*", {{"All Images", {"*.png", "*.jpg", "*.bmp"}}, {"All", {"*"}}}},
      {"Kaxel Files|*.kaxel;*.kx", {{"Kaxel Files", {"*.kaxel", "*.kx"}}}},
      {"No patterns|", {}},                     // a name without patterns is dropped
      {"Dangling name", {}},                    // no pattern part at all
      {"A|*.a;;|B|*.b|C", {{"A", {"*.a"}}, {"B", {"*.b"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::ParseFileFilter(c.Filter), c.Expected) << c.Filter;
}

// Only the last part of the path decides whether an extension is present: the dot in "my.dir" does
// not count, and neither does the leading dot of ".hidden". The extension may come with or without
// its dot, and an empty name or extension leaves the name as it was.
TEST(ApplyDefaultExtension, AppendsOnlyWhenTheNameHasNone) {
  struct Case {
    const char* Name;
    const char* Ext;
    const char* Expected;
  };
  const Case cases[] = {
      {"/tmp/myicon", "ico", "/tmp/myicon.ico"},
      {"/tmp/myicon.ico", "ico", "/tmp/myicon.ico"},
      {"/tmp/myicon.png", "ico", "/tmp/myicon.png"},  // a chosen extension stays
      {"/tmp/my.dir/icon", "icns", "/tmp/my.dir/icon.icns"},
      {"/tmp/.hidden", "png", "/tmp/.hidden.png"},
      {"/tmp/x", ".png", "/tmp/x.png"},
      {"/tmp/x", "", "/tmp/x"},
      {"", "png", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::ApplyDefaultExtension(c.Name, c.Ext), c.Expected) << c.Name;
}

TEST(DialogHook, RecordsMessageBoxesAndAnswersThem) {
  kx::TDialogTestHook hook;
  // Only one answer is queued, so it goes to the first box and the second has to fall back on its
  // buttons.
  hook.AnswerMessage(kx::mrNo);
  EXPECT_EQ(kx::MessageDlg(u"Question", u"Replace it?", TMsgDlgType::mtConfirmation,
                           {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}),
            kx::mrNo);
  // Without a queued answer the first button answers.
  EXPECT_EQ(kx::MessageDlg(u"Sure?", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), kx::mrYes);
  kx::ShowMessage(u"Saved");
  // This must stop the test on failure, because the lines below index into Requests.
  ASSERT_EQ(hook.Requests.size(), 3u);
  EXPECT_EQ(hook.Requests[0].Caption, u"Question");
  EXPECT_EQ(hook.Requests[0].Text, u"Replace it?");
  EXPECT_EQ(hook.Requests[0].Type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(hook.Requests[0].Buttons, (kx::TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
  // That call passed no caption, so the box is titled from its type, mtWarning.
  EXPECT_EQ(hook.Requests[1].Caption, u"Warning");
  EXPECT_EQ(hook.Requests[2].Caption, u"Vellumark");
  // Messages() gives just the texts, in call order, without captions.
  EXPECT_EQ(hook.Messages(), (std::vector<std::u16string>{u"Replace it?", u"Sure?", u"Saved"}));
}

TEST(DialogHook, AnswersTheInputPrompt) {
  kx::TDialogTestHook hook;
  hook.AnswerInput(u"Brush7");
  // Queued behind the text answer, so the first prompt gets "Brush7" and the second is cancelled.
  hook.AnswerCancel();
  std::u16string value = u"Brush0";
  EXPECT_TRUE(kx::InputQuery(u"New TkxBrushObject", u"Enter resource name:", value));
  EXPECT_EQ(value, u"Brush7");
  // The string is both the starting text and the result, so a cancelled prompt must leave it
  // alone.
  std::u16string kept = u"Brush1";
  EXPECT_FALSE(kx::InputQuery(u"New TkxBrushObject", u"Enter resource name:", kept));
  EXPECT_EQ(kept, u"Brush1");
  ASSERT_EQ(hook.Requests.size(), 2u);
  EXPECT_EQ(hook.Requests[0].Kind, kx::TDialogRequestKind::drInput);
  EXPECT_EQ(hook.Requests[0].Caption, u"New TkxBrushObject");
  EXPECT_EQ(hook.Requests[0].Text, u"Enter resource name:");
  // The request holds the text the prompt started with, not the answer that later replaced it.
  EXPECT_EQ(hook.Requests[0].Value, u"Brush0");
  // With no answer left the prompt is cancelled.
  EXPECT_FALSE(kx::InputQuery(u"C", u"P", kept));
}

TEST(DialogHook, AnswersFileDialogs) {
  kx::TDialogTestHook hook;
  kx::TOwnedPtr<kx::TOpenDialog> open = kx::CreateUnique<kx::TOpenDialog>();
  open->Filter = "All Images|*.png;*.jpg";
  open->Title = "Open";
  hook.AnswerFile("/pictures/a.png");
  ASSERT_TRUE(open->Execute());
  EXPECT_EQ(open->FileName, "/pictures/a.png");

  kx::TOwnedPtr<kx::TSaveDialog> save = kx::CreateUnique<kx::TSaveDialog>();
  save->Filter = "Mac OS X Icon|*.icns|Windows Vista Icon|*.ico";
  save->DefaultExt = "ico";
  save->OverwritePrompt = true;
  save->FileName = "myicon.ico";
  // The 2 is the chosen filter and counts from one, so it picks the second name and pattern pair,
  // "*.ico".
  hook.AnswerFile("/icons/out", 2);
  ASSERT_TRUE(save->Execute());
  // The answer had no extension, so DefaultExt completed it.
  EXPECT_EQ(save->FileName, "/icons/out.ico");
  EXPECT_EQ(save->FilterIndex, 2);

  kx::TOwnedPtr<kx::TSelectDirectoryDialog> folder = kx::CreateUnique<kx::TSelectDirectoryDialog>();
  // A cancelled dialog must not clear the name it was given.
  hook.AnswerCancel();
  folder->FileName = "/kept";
  EXPECT_FALSE(folder->Execute());
  EXPECT_EQ(folder->FileName, "/kept");

  // Three requests for three dialogs: the overwrite prompt is on for the save dialog, but no
  // question is recorded, which relies on "/icons/out.ico" not existing on the machine.
  ASSERT_EQ(hook.Requests.size(), 3u);
  EXPECT_EQ(hook.Requests[0].Kind, kx::TDialogRequestKind::drOpen);
  EXPECT_EQ(hook.Requests[0].Filter, "All Images|*.png;*.jpg");
  EXPECT_EQ(hook.Requests[0].Title, "Open");
  EXPECT_EQ(hook.Requests[1].Kind, kx::TDialogRequestKind::drSave);
  // Requests are taken before the answer is applied, so this is still the name the dialog opened
  // with.
  EXPECT_EQ(hook.Requests[1].FileName, "myicon.ico");
  EXPECT_TRUE(hook.Requests[1].OverwritePrompt);
  EXPECT_EQ(hook.Requests[2].Kind, kx::TDialogRequestKind::drSelectDirectory);
}

// The question covers the name that will be written: a bare "victim" over an existing
// "victim.ico" asks too. Declining shows the dialog again; cancelling it then chooses nothing.
TEST(SaveDialog, OverwriteQuestionCoversTheFinalName) {
  kx::test::TempFolder dir;
  dir.Write("victim.ico", "old");
  struct Case {
    const char* What;
    std::string Typed;
    bool Prompt;
    std::vector<kx::TModalResult> Replies;  // to the question, in turn
    bool Chosen;
    std::size_t Questions;
  };
  // With "ico" as default, "victim" becomes "victim.ico", which exists and raises the question,
  // while "fresh" becomes "fresh.ico", which does not.
  const Case cases[] = {
      {"bare name, replace", dir.File("victim"), true, {kx::mrYes}, true, 1},
      {"bare name, decline then cancel", dir.File("victim"), true, {kx::mrNo}, false, 1},
      {"full name, replace", dir.File("victim.ico"), true, {kx::mrYes}, true, 1},
      {"new name", dir.File("fresh"), true, {}, true, 0},
      {"no prompt wanted", dir.File("victim"), false, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A new hook for each row keeps unused answers and old requests out of the next one.
    kx::TDialogTestHook hook;
    kx::TOwnedPtr<kx::TSaveDialog> save = kx::CreateUnique<kx::TSaveDialog>();
    save->DefaultExt = "ico";
    save->OverwritePrompt = c.Prompt;
    // Only one file answer is queued, so when a declined question brings the dialog back, it finds
    // none and counts as cancelled.
    hook.AnswerFile(c.Typed);
    for (kx::TModalResult r : c.Replies) hook.AnswerMessage(r);
    EXPECT_EQ(save->Execute(), c.Chosen);
    std::size_t questions = 0;
    for (const auto& r : hook.Requests)
      if (r.Kind == kx::TDialogRequestKind::drMessage) {
        ++questions;
        // The question shows the bare file name, not the whole path.
        EXPECT_EQ(r.Text, u"A file named \"victim.ico\" already exists. Do you want to replace it?");
        EXPECT_EQ(r.Buttons, (kx::TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
      }
    EXPECT_EQ(questions, c.Questions);
    if (c.Chosen) {
      EXPECT_EQ(save->FileName, kx::ApplyDefaultExtension(c.Typed, "ico"));
    } else {
      // Declined: the dialog came back once more, holding the name that would have been written.
      ASSERT_EQ(hook.Requests.size(), 3u);
      // The order is the save dialog, the question, then the save dialog again, hence index 2.
      EXPECT_EQ(hook.Requests[2].Kind, kx::TDialogRequestKind::drSave);
      EXPECT_EQ(hook.Requests[2].FileName, dir.File("victim.ico"));
    }
  }
  // Execute only chooses a name. Even after a "yes" the file on disk is untouched.
  EXPECT_EQ(dir.Read("victim.ico"), "old");
}

TEST(DialogHook, NestedHookRestoresThePreviousOne) {
  kx::TDialogTestHook outer;
  {
    // While it lives, the inner hook takes the calls; its end must hand them back to the outer
    // one, which then sees only its own message.
    kx::TDialogTestHook inner;
    kx::ShowMessage(u"inner");
    EXPECT_EQ(inner.Messages().size(), 1u);
  }
  kx::ShowMessage(u"outer");
  EXPECT_EQ(outer.Messages(), std::vector<std::u16string>{u"outer"});
}

}  // namespace

namespace {

TEST(DialogHook, AnswersTheFontDialog) {
  kx::TDialogTestHook hook;
  kx::TOwnedPtr<kx::TFontDialog> dialog = kx::CreateUnique<kx::TFontDialog>();
  dialog->Font.Name = "Tahoma";
  dialog->Font.Height = -11;
  kx::TFontInfo chosen;
  chosen.Name = "DejaVu Sans";
  chosen.Height = -14;
  chosen.Bold = true;
  // One answer serves the first Execute; the second finds the queue empty and is cancelled.
  hook.AnswerFont(chosen);
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->Font, chosen);
  ASSERT_EQ(hook.Requests.size(), 1u);
  EXPECT_EQ(hook.Requests[0].Kind, kx::TDialogRequestKind::drFont);
  // As with files, the request keeps the font from before the dialog, so the old name and height
  // are still here after the new font was stored.
  EXPECT_EQ(hook.Requests[0].Font.Name, "Tahoma");
  EXPECT_EQ(hook.Requests[0].Font.Height, -11);
  // Cancelled, the font stays.
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Font, chosen);
}

}  // namespace
