// The GTK message box and input prompt themselves, answered by a timer that finds the open
// dialog and responds as a person would (no dialog hook installed here).
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <functional>

#include "kx_dialogs.h"
#include "kx_gtk_test.h"

namespace {

// Calls Answer with the first visible dialog window, once, from the loop the dialog runs.
class TDialogAnswerer {
public:
  explicit TDialogAnswerer(std::function<void(GtkDialog*)> Answer) : answer_(std::move(Answer)) {
    source_ = g_timeout_add(10, &TDialogAnswerer::Tick, this);
  }
  ~TDialogAnswerer() {
    if (source_) g_source_remove(source_);
  }
  bool Answered() const { return answered_; }

private:
  static gboolean Tick(gpointer Data) {
    auto* self = static_cast<TDialogAnswerer*>(Data);
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* dialog = nullptr;
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) dialog = GTK_DIALOG(w->data);
    g_list_free(windows);
    if (!dialog) return TRUE;
    self->answered_ = true;
    self->source_ = 0;
    self->answer_(dialog);
    return FALSE;
  }
  std::function<void(GtkDialog*)> answer_;
  unsigned source_ = 0;
  bool answered_ = false;
};

GtkWidget* FindEntry(GtkWidget* W) {
  if (GTK_IS_ENTRY(W)) return W;
  if (!GTK_IS_CONTAINER(W)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(W));
  GtkWidget* found = nullptr;
  for (GList* c = children; c && !found; c = c->next) found = FindEntry(GTK_WIDGET(c->data));
  g_list_free(children);
  return found;
}

class RealDialogs : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kx_test::StartGtk(); }
};

TEST_F(RealDialogs, AMessageBoxReturnsThePressedButtonsResult) {
  std::string title;
  TDialogAnswerer answerer([&](GtkDialog* D) {
    title = gtk_window_get_title(GTK_WINDOW(D));
    gtk_dialog_response(D, kx::mrNo);
  });
  EXPECT_EQ(kx::MessageDlg(u"Replace", u"Replace the file?", kx::TMsgDlgType::mtConfirmation,
                           {kx::TMsgDlgBtn::mbYes, kx::TMsgDlgBtn::mbNo}),
            kx::mrNo);
  EXPECT_TRUE(answerer.Answered());
  EXPECT_EQ(title, "Replace");
  // Closed by the window manager: cancel.
  TDialogAnswerer closer([](GtkDialog* D) { gtk_dialog_response(D, GTK_RESPONSE_DELETE_EVENT); });
  EXPECT_EQ(kx::MessageDlg(u"x", kx::TMsgDlgType::mtWarning, {kx::TMsgDlgBtn::mbOK}), kx::mrCancel);
}

TEST_F(RealDialogs, TheInputPromptReturnsTheTypedText) {
  std::string shown;
  TDialogAnswerer answerer([&](GtkDialog* D) {
    GtkWidget* entry = FindEntry(GTK_WIDGET(D));
    ASSERT_NE(entry, nullptr);
    shown = gtk_entry_get_text(GTK_ENTRY(entry));
    gtk_entry_set_text(GTK_ENTRY(entry), "Brush \xe2\x82\xac");
    gtk_dialog_response(D, GTK_RESPONSE_OK);
  });
  std::u16string value = u"Brush0";
  EXPECT_TRUE(kx::InputQuery(u"New", u"Enter resource name:", value));
  EXPECT_EQ(shown, "Brush0");
  EXPECT_EQ(value, u"Brush \u20ac");
  TDialogAnswerer canceller([](GtkDialog* D) { gtk_dialog_response(D, GTK_RESPONSE_CANCEL); });
  std::u16string kept = u"kept";
  EXPECT_FALSE(kx::InputQuery(u"New", u"Enter resource name:", kept));
  EXPECT_EQ(kept, u"kept");
}

// A file dialog given no folder starts in the current folder, where a typed name can be opened
// (not in the recently-used list, which shows no typed name). The test runs in "/": GTK's path bar
// keeps a few bytes of every other folder it shows for good.
TEST_F(RealDialogs, AFileDialogGivenNoFolderStartsInTheCurrentFolder) {
  struct TInRoot {
    std::string Was;
    TInRoot() {
      char* here = g_get_current_dir();
      Was = here;
      g_free(here);
      EXPECT_EQ(g_chdir("/"), 0);
    }
    ~TInRoot() { (void)g_chdir(Was.c_str()); }
  } inRoot;
  for (const bool selectDirectory : {false, true}) {
    SCOPED_TRACE(selectDirectory ? "select directory" : "open");
    std::string shown = "(none)";
    TDialogAnswerer answerer([&](GtkDialog* D) {
      // The chooser reads its folder in the background; in the recently-used list it has none.
      kx_test::PumpUntil([&] {
        char* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(D));
        const bool known = folder != nullptr;
        if (known) shown = folder;
        g_free(folder);
        return known;
      });
      gtk_dialog_response(D, GTK_RESPONSE_CANCEL);
    });
    kx::TOwnedPtr<kx::TOpenDialog> dialog(selectDirectory ? kx::Create<kx::TSelectDirectoryDialog>(nullptr)
                                                          : kx::Create<kx::TOpenDialog>(nullptr));
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(shown, "/");
  }
}

// OK without a change gives back what was shown: a family the system has comes back as it went
// in; one the system lacks comes back as a family it has, with the size and style kept.
TEST_F(RealDialogs, TheFontDialogKeepsSizeAndStyleOfAMissingFamily) {
  const struct {
    const char* Family;
    bool Kept;
  } cases[] = {{"Sans", true}, {"No Such Family Anywhere", false}};
  for (const auto& c : cases) {
    TDialogAnswerer answerer([](GtkDialog* D) { gtk_dialog_response(D, GTK_RESPONSE_OK); });
    kx::TOwnedPtr<kx::TFontDialog> dialog = kx::CreateUnique<kx::TFontDialog>();
    dialog->Font = kx::TFontInfo{c.Family, -17, true, true, false, false};
    ASSERT_TRUE(dialog->Execute()) << c.Family;
    EXPECT_EQ(dialog->Font.Name == c.Family, c.Kept) << dialog->Font.Name;
    EXPECT_EQ(dialog->Font.Height, -17) << c.Family;
    EXPECT_TRUE(dialog->Font.Bold) << c.Family;
    EXPECT_TRUE(dialog->Font.Italic) << c.Family;
  }
}

}  // namespace
