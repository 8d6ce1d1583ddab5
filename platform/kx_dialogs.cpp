/*
 * Shows modal message, input, file and font dialogs with GTK and hands the user's choice back as
 * modal results or changed fields. Each kind first looks for an installed TDialogTestHook: if
 * there is one, the request goes to it and its answer is used, and no GTK widget is made.
 * Otherwise a widget is built, run in a nested main loop by gtk_dialog_run and destroyed by
 * TDialogWidget on return. Text is UTF-16 in the message and input calls and UTF-8 towards GTK.
 * Saving a file combines two of them, since the question about replacing an existing file is
 * itself a message box.
 */
#include "kx_dialogs.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_dialog_hook.h"
#include "kx_files.h"
#include "kx_forms.h"
#include "kx_glib_memory.h"
#include "kx_sets.h"
#include "kx_value.h"

namespace kx {

namespace {

std::u16string ToUtf16(std::string_view S) { return Utf8ToUtf16(S); }
std::string ToUtf8(std::u16string_view S) { return Utf16ToUtf8(S); }

// Destroys a dialog widget however its run ends.
struct TDialogWidget {
  GtkWidget* W;
  // GTK itself holds a reference to a top-level window, so dropping ours would not close it; only
  // gtk_widget_destroy does. Strings and filters that belong to the dialog die here too, so
  // results must be copied out before the scope ends.
  ~TDialogWidget() { gtk_widget_destroy(W); }
};

// GTK's file chooser saves its settings when it is hidden, in its folder under the user's
// configuration folder; when that folder is missing, its save makes it and forgets the name it
// built for it (128 bytes, reported as a leak). The folder is made here first, as that save
// would make it.
void MakeFileChooserSettingsFolder() {
  TGString folder(g_build_filename(g_get_user_config_dir(), "gtk-2.0", nullptr));
  (void)g_mkdir_with_parents(folder.get(), 0700);
}

// The window a dialog stays above: the active form, else the main form when it is shown.
GtkWindow* DialogParent() {
  // The first form that is both visible and active wins. With no such form and no visible main
  // form the result is null, and the dialog opens without a parent.
  for (TCustomForm* f : Application().Forms())
    if (f->Visible() && f->Active()) return GTK_WINDOW(f->Handle());
  TCustomForm* main = Application().MainForm();
  return main && main->Visible() ? GTK_WINDOW(main->Handle()) : nullptr;
}

// The stock ids bring GTK's own label and icon; in the other labels the underscore marks the
// letter that works as the keyboard shortcut.
const char* ButtonLabel(TMsgDlgBtn B) {
  switch (B) {
    case TMsgDlgBtn::mbYes: return GTK_STOCK_YES;
    case TMsgDlgBtn::mbNo: return GTK_STOCK_NO;
    case TMsgDlgBtn::mbOK: return GTK_STOCK_OK;
    case TMsgDlgBtn::mbCancel: return GTK_STOCK_CANCEL;
    case TMsgDlgBtn::mbAbort: return "_Abort";
    case TMsgDlgBtn::mbRetry: return "_Retry";
    case TMsgDlgBtn::mbIgnore: return "_Ignore";
    case TMsgDlgBtn::mbAll: return "_All";
    case TMsgDlgBtn::mbNoToAll: return "No to A_ll";
    case TMsgDlgBtn::mbYesToAll: return "Yes to _All";
    case TMsgDlgBtn::mbHelp: return GTK_STOCK_HELP;
    case TMsgDlgBtn::mbClose: return GTK_STOCK_CLOSE;
  }
  return GTK_STOCK_OK;
}

// Used when the caller gives a type but no caption. A type outside the four named ones, such as
// mtCustom, takes the application's title.
std::u16string CaptionOfType(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return u"Warning";
    case TMsgDlgType::mtError: return u"Error";
    case TMsgDlgType::mtInformation: return u"Information";
    case TMsgDlgType::mtConfirmation: return u"Confirmation";
    default: return ToUtf16(Application().Title);
  }
}

// Decides the icon of the message box; GTK_MESSAGE_OTHER, used for the remaining types, shows
// none.
GtkMessageType MessageTypeOf(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return GTK_MESSAGE_WARNING;
    case TMsgDlgType::mtError: return GTK_MESSAGE_ERROR;
    case TMsgDlgType::mtInformation: return GTK_MESSAGE_INFO;
    case TMsgDlgType::mtConfirmation: return GTK_MESSAGE_QUESTION;
    default: return GTK_MESSAGE_OTHER;
  }
}

// Strips spaces and tabs only, at both ends; a string of nothing else gives an empty result.
std::string Trimmed(std::string_view S) {
  const auto first = S.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = S.find_last_not_of(" \t");
  return std::string(S.substr(first, last - first + 1));
}

// Keeps empty parts, so n separators give n + 1 parts: "a||b" gives "a", "" and "b".
// ParseFileFilter counts on this to keep names and masks in step. The parts are views into S and
// must not outlive its characters.
std::vector<std::string_view> Split(std::string_view S, char Separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = S.find(Separator, start);
    parts.push_back(S.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

TDialogRequestKind RequestKindOf(TFileDialogKind Kind) {
  switch (Kind) {
    case TFileDialogKind::fdSave: return TDialogRequestKind::drSave;
    case TFileDialogKind::fdSelectDirectory: return TDialogRequestKind::drSelectDirectory;
    default: return TDialogRequestKind::drOpen;
  }
}

}  // namespace

KX_IMPLEMENT_CLASS(TOpenDialog) {
  b.Property("Title", &TOpenDialog::Title, &TOpenDialog::Title);
  b.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::Filter);
  b.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::FilterIndex).Default(1);
  b.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::FileName);
  b.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::InitialDir);
  b.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::DefaultExt);
}

KX_IMPLEMENT_CLASS(TSaveDialog) {
  b.Property("OverwritePrompt", &TSaveDialog::OverwritePrompt, &TSaveDialog::OverwritePrompt).Default(false);
}

// Adds no properties of its own.
KX_IMPLEMENT_CLASS(TSelectDirectoryDialog) {}

KX_IMPLEMENT_CLASS(TFontDialog) {
  b.Property("Title", &TFontDialog::Title, &TFontDialog::Title);
}

// The result doubles as the GTK response id of the button in MessageDlg. Help gives mrNone, which
// marks it there as the button that does not end the dialog.
TModalResult ModalResultOfButton(TMsgDlgBtn Button) {
  switch (Button) {
    case TMsgDlgBtn::mbYes: return mrYes;
    case TMsgDlgBtn::mbNo: return mrNo;
    case TMsgDlgBtn::mbOK: return mrOk;
    case TMsgDlgBtn::mbCancel: return mrCancel;
    case TMsgDlgBtn::mbAbort: return mrAbort;
    case TMsgDlgBtn::mbRetry: return mrRetry;
    case TMsgDlgBtn::mbIgnore: return mrIgnore;
    case TMsgDlgBtn::mbAll: return mrAll;
    case TMsgDlgBtn::mbNoToAll: return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return mrYesToAll;
    case TMsgDlgBtn::mbClose: return mrClose;
    case TMsgDlgBtn::mbHelp: return mrNone;
  }
  return mrNone;
}

TModalResult MessageDlg(const std::u16string& Caption, const std::u16string& Text,
                        TMsgDlgType Type, const TMsgDlgButtons& Buttons) {
  // Settled before the hook is asked, so a recorded request carries the caption a real box would
  // show.
  const std::u16string caption = Caption.empty() ? ToUtf16(Application().Title) : Caption;
  if (TDialogTestHook* hook = TDialogTestHook::Active()) {
    TDialogRequest r;
    r.Kind = TDialogRequestKind::drMessage;
    r.Caption = caption;
    r.Text = Text;
    r.Type = Type;
    // The set goes to the hook as the caller passed it; an empty one is replaced by OK only for
    // the real box, further down.
    r.Buttons = Buttons;
    const TDialogAnswer a = hook->Answer(r);
    return a.Confirmed ? a.Result : mrCancel;
  }
  const std::string text = ToUtf8(Text);
  // The text is passed as an argument to "%s" and not as the format itself, so a message such as
  // "100% done" appears as written.
  TDialogWidget dialog{gtk_message_dialog_new(DialogParent(), GTK_DIALOG_MODAL, MessageTypeOf(Type),
                                              GTK_BUTTONS_NONE, "%s", text.c_str())};
  gtk_window_set_title(GTK_WINDOW(dialog.W), ToUtf8(caption).c_str());
  // With no buttons at all the box could be left only by closing its window.
  const TMsgDlgButtons buttons = Buttons.empty() ? TMsgDlgButtons{TMsgDlgBtn::mbOK} : Buttons;
  for (TMsgDlgBtn b : buttons) {
    // Modal results serve as response ids because GTK's predefined ids are all negative, so the
    // two cannot be confused. A button without a result gets GTK_RESPONSE_HELP instead.
    const TModalResult result = ModalResultOfButton(b);
    gtk_dialog_add_button(GTK_DIALOG(dialog.W), ButtonLabel(b),
                          result == mrNone ? GTK_RESPONSE_HELP : result);
  }
  for (;;) {
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog.W));
    // gtk_dialog_run leaves the dialog alive after a response, so pressing Help simply runs the
    // same box again.
    if (response == GTK_RESPONSE_HELP) continue;
    // Closing the window or pressing Escape gives a negative response (GTK_RESPONSE_DELETE_EVENT),
    // which becomes mrCancel. Callers can therefore get mrCancel from a box that has no Cancel
    // button.
    return response > 0 ? response : mrCancel;
  }
}

TModalResult MessageDlg(const std::u16string& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons) {
  return MessageDlg(CaptionOfType(Type), Text, Type, Buttons);
}

void ShowMessage(const std::u16string& Text) {
  MessageDlg(ToUtf16(Application().Title), Text, TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK});
}

// Value is both the initial text and the result; it changes only when the user confirms. An empty
// text that is confirmed still returns true.
bool InputQuery(const std::u16string& Caption, const std::u16string& Prompt, std::u16string& Value) {
  if (TDialogTestHook* hook = TDialogTestHook::Active()) {
    TDialogRequest r;
    r.Kind = TDialogRequestKind::drInput;
    r.Caption = Caption;
    r.Text = Prompt;
    r.Value = Value;
    const TDialogAnswer a = hook->Answer(r);
    if (a.Confirmed) Value = a.Value;
    return a.Confirmed;
  }
  TDialogWidget dialog{gtk_dialog_new_with_buttons(
      ToUtf8(Caption).c_str(), DialogParent(), GTK_DIALOG_MODAL, GTK_STOCK_CANCEL,
      GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK, nullptr)};
  // Works together with gtk_entry_set_activates_default below: Return in the entry activates the
  // default button, which is OK. Either call alone would leave Return without effect there.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog.W), GTK_RESPONSE_OK);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog.W));
  GtkWidget* label = gtk_label_new(ToUtf8(Prompt).c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0, 0.5);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), ToUtf8(Value).c_str());
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(area), entry, FALSE, FALSE, 4);
  // gtk_dialog_run shows the dialog window but not widgets added to it, so the label and entry
  // have to be shown here.
  gtk_widget_show_all(area);
  if (gtk_dialog_run(GTK_DIALOG(dialog.W)) != GTK_RESPONSE_OK) return false;
  // The returned text belongs to the entry; the conversion copies it before the dialog is
  // destroyed.
  Value = ToUtf16(gtk_entry_get_text(GTK_ENTRY(entry)));
  return true;
}

// Reads name and mask-list pairs: "Images|*.png; *.jpg|All|*" gives Images with two patterns and
// All with one. Blank masks are skipped, and a pair left without patterns is dropped, so positions
// in the result count only the filters kept.
std::vector<TFileFilter> ParseFileFilter(std::string_view Filter) {
  std::vector<TFileFilter> filters;
  if (Filter.empty()) return filters;
  const std::vector<std::string_view> parts = Split(Filter, '|');
  // Stepping in twos while a partner exists ignores a last name without masks: "A|*.a|B" gives one
  // filter.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilter f;
    f.Name = Trimmed(parts[i]);
    for (std::string_view mask : Split(parts[i + 1], ';')) {
      std::string m = Trimmed(mask);
      if (!m.empty()) f.Patterns.push_back(std::move(m));
    }
    if (!f.Patterns.empty()) filters.push_back(std::move(f));
  }
  return filters;
}

// Leading dots of DefaultExt are dropped, so "txt" and ".txt" act alike. An empty extension or
// name leaves Name as it is.
std::string ApplyDefaultExtension(const std::string& Name, const std::string& DefaultExt) {
  std::string ext = DefaultExt;
  while (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  if (ext.empty() || Name.empty()) return Name;
  // Only the part after the last slash is examined, so a dot in a folder name does not count:
  // "/tmp/a.b/pic" with "png" becomes "/tmp/a.b/pic.png".
  const std::size_t slash = Name.find_last_of('/');
  const std::string base = slash == std::string::npos ? Name : Name.substr(slash + 1);
  // The search starts at the second character, so a leading dot is not taken for an extension:
  // ".notes" with "txt" becomes ".notes.txt", while "pic.jpg" and "pic." stay unchanged. A name
  // ending in a slash has no base and is returned as it is.
  if (base.empty() || base.find('.', 1) != std::string::npos) return Name;
  return Name + "." + ext;
}

namespace {

// Asks whether an existing FileName may be replaced; true when it does not exist.
bool ReplaceConfirmed(const std::string& FileName) {
  if (!PathExists(FileName)) return true;
  TGString base(g_path_get_basename(FileName.c_str()));
  const std::string text = "A file named \"" + base.str() + "\" already exists. Do you want to replace it?";
  // Only Yes counts as consent; closing the box gives mrCancel and so declines. The question goes
  // through MessageDlg, so under a test hook it is recorded and takes an answer of its own after
  // that of the file dialog.
  return MessageDlg(ToUtf16(text), TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

}  // namespace

bool TOpenDialog::Execute() {
  // The overwrite question is asked here, about the name that will be written, default extension
  // included (the chooser's own question sees only what was typed). Declining shows the dialog
  // again.
  for (;;) {
    if (!ExecuteOnce()) return false;
    // The tests run left to right, so the question comes up only for a save dialog that wants it.
    // After a refusal FileName still holds the refused name, and the next round opens on it.
    if (Kind() != TFileDialogKind::fdSave || !OverwritePromptWanted() || ReplaceConfirmed(FileName)) return true;
  }
}

// One round of the dialog, without the overwrite question. On false, FileName and FilterIndex are
// as they were before the round.
bool TOpenDialog::ExecuteOnce() {
  const TFileDialogKind kind = Kind();
  if (TDialogTestHook* hook = TDialogTestHook::Active()) {
    TDialogRequest r;
    r.Kind = RequestKindOf(kind);
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.FileName = FileName;
    r.InitialDir = InitialDir;
    r.DefaultExt = DefaultExt;
    r.OverwritePrompt = OverwritePromptWanted();
    const TDialogAnswer a = hook->Answer(r);
    if (!a.Confirmed) return false;
    // Completes the name just as the real dialog's path does below, so the overwrite check sees
    // the same kind of name in both cases.
    FileName = kind == TFileDialogKind::fdSave ? ApplyDefaultExtension(a.FileName, DefaultExt) : a.FileName;
    if (a.FilterIndex > 0) FilterIndex = a.FilterIndex;
    return true;
  }

  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = GTK_STOCK_OPEN;
  if (kind == TFileDialogKind::fdSave) {
    action = GTK_FILE_CHOOSER_ACTION_SAVE;
    accept = GTK_STOCK_SAVE;
  } else if (kind == TFileDialogKind::fdSelectDirectory) {
    action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  }
  MakeFileChooserSettingsFolder();
  TDialogWidget dialog{gtk_file_chooser_dialog_new(Title.c_str(), DialogParent(), action,
                                                   GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, accept,
                                                   GTK_RESPONSE_ACCEPT, nullptr)};
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.W);
  // The result is read as a local path, so places that have none are kept out of the chooser.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Borrowed pointers: the chooser takes ownership of each filter when it is added. They are kept
  // in order to turn FilterIndex into a filter and, after the run, the chosen filter back into an
  // index.
  std::vector<GtkFileFilter*> filters;
  for (const TFileFilter& f : ParseFileFilter(Filter)) {
    GtkFileFilter* gf = gtk_file_filter_new();
    gtk_file_filter_set_name(gf, f.Name.c_str());
    for (const std::string& p : f.Patterns) gtk_file_filter_add_pattern(gf, p.c_str());
    gtk_file_chooser_add_filter(chooser, gf);
    filters.push_back(gf);
  }
  // FilterIndex counts from 1, so 2 selects filters[1]. A value outside the list selects nothing
  // here.
  if (FilterIndex >= 1 && static_cast<std::size_t>(FilterIndex) <= filters.size())
    gtk_file_chooser_set_filter(chooser, filters[static_cast<std::size_t>(FilterIndex - 1)]);
  // Given no folder, the chooser opens on its recently-used list, where a typed name is not shown
  // and Return opens nothing: it starts in the program's current folder instead.
  if (!InitialDir.empty()) {
    gtk_file_chooser_set_current_folder(chooser, InitialDir.c_str());
  } else {
    TGString here(g_get_current_dir());
    gtk_file_chooser_set_current_folder(chooser, here.get());
  }
  if (!FileName.empty()) {
    if (kind == TFileDialogKind::fdSave) {
      TGString base(g_path_get_basename(FileName.c_str()));
      TGString dir(g_path_get_dirname(FileName.c_str()));
      // A folder within FileName overrides InitialDir: "out/pic.png" opens "out" with "pic.png"
      // typed in. For a bare "pic.png" g_path_get_dirname gives ".", which would wrongly replace
      // the folder set above, hence the test for a slash.
      if (FileName.find('/') != std::string::npos) gtk_file_chooser_set_current_folder(chooser, dir.get());
      // A file to be saved need not exist yet, so its name is typed into the entry;
      // gtk_file_chooser_set_filename in the other branch is for selecting an existing one.
      gtk_file_chooser_set_current_name(chooser, base.get());
    } else {
      gtk_file_chooser_set_filename(chooser, FileName.c_str());
    }
  }
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  if (gtk_dialog_run(GTK_DIALOG(dialog.W)) != GTK_RESPONSE_ACCEPT) return false;
  TGString chosen(gtk_file_chooser_get_filename(chooser));
  // GTK gives null when the selection has no local path; that counts as cancelled.
  if (!chosen.get()) return false;
  FileName = kind == TFileDialogKind::fdSave ? ApplyDefaultExtension(chosen.str(), DefaultExt) : chosen.str();
  GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
  // When no filter is current, or the list is empty, nothing matches and FilterIndex keeps its
  // value.
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (filters[i] == current) FilterIndex = static_cast<int>(i) + 1;
  return true;
}

}  // namespace kx

namespace kx {

// The GTK font dialog takes and returns a font as text such as "Sans Bold 12", so Font travels
// through a Pango description in both directions. Font is written only after OK.
bool TFontDialog::Execute() {
  if (TDialogTestHook* hook = TDialogTestHook::Active()) {
    TDialogRequest r;
    r.Kind = TDialogRequestKind::drFont;
    r.Title = Title;
    r.Font = Font;
    const TDialogAnswer a = hook->Answer(r);
    if (!a.Confirmed) return false;
    Font = a.Font;
    return true;
  }
  std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> given(
      pango_font_description_new(), pango_font_description_free);
  pango_font_description_set_family(given.get(), Font.Name.c_str());
  // The sign of Height is dropped and 0 is raised to 1. Pango counts in units of 1/PANGO_SCALE, so
  // -12 becomes 12 * 1024 = 12288.
  pango_font_description_set_size(given.get(), std::max(1, std::abs(Font.Height)) * PANGO_SCALE);
  pango_font_description_set_weight(given.get(), Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(given.get(), Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  TGString givenText(pango_font_description_to_string(given.get()));

  TDialogWidget dialog{gtk_font_selection_dialog_new(Title.c_str())};
  GtkFontSelectionDialog* chooser = GTK_FONT_SELECTION_DIALOG(dialog.W);
  // The constructor of this dialog takes no parent, unlike those used above, so the link is made
  // separately.
  if (GtkWindow* parent = DialogParent()) gtk_window_set_transient_for(GTK_WINDOW(dialog.W), parent);
  gtk_window_set_modal(GTK_WINDOW(dialog.W), TRUE);
  gtk_font_selection_dialog_set_font_name(chooser, givenText.get());
  // A family this system lacks puts the dialog on a family of its own at its default size and
  // style, and OK would then change them too: keep the given size and style on that family.
  TGString shownText(gtk_font_selection_dialog_get_font_name(chooser));
  if (shownText.get()) {
    std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> shown(
        pango_font_description_from_string(shownText.get()), pango_font_description_free);
    const char* shownFamily = pango_font_description_get_family(shown.get());
    if (shownFamily && !SameText(shownFamily, Font.Name)) {
      // Only the family is replaced; the description still holds the size, weight and style asked
      // for.
      pango_font_description_set_family(given.get(), shownFamily);
      TGString fallback(pango_font_description_to_string(given.get()));
      gtk_font_selection_dialog_set_font_name(chooser, fallback.get());
    }
  }
  if (gtk_dialog_run(GTK_DIALOG(dialog.W)) != GTK_RESPONSE_OK) return false;
  TGString chosenText(gtk_font_selection_dialog_get_font_name(chooser));
  if (!chosenText.get()) return false;
  std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> chosen(
      pango_font_description_from_string(chosenText.get()), pango_font_description_free);
  // A description without a family leaves the name unchanged.
  if (const char* family = pango_font_description_get_family(chosen.get())) Font.Name = family;
  const int size = pango_font_description_get_size(chosen.get()) / PANGO_SCALE;
  // Heights are returned negative: 12288 / 1024 = 12 gives -12, so a Height given as 12 comes back
  // as -12. The division drops fractions (10.5 becomes 10), and a size of 0 keeps the old Height.
  if (size > 0) Font.Height = -size;
  // Weights are reduced to a yes or no at bold (700): semi-bold at 600 reads as not bold, heavier
  // weights as bold.
  Font.Bold = pango_font_description_get_weight(chosen.get()) >= PANGO_WEIGHT_BOLD;
  const PangoStyle style = pango_font_description_get_style(chosen.get());
  // Some families offer a slanted face only as oblique, so both styles count as italic.
  Font.Italic = style == PANGO_STYLE_ITALIC || style == PANGO_STYLE_OBLIQUE;
  return true;
}

}  // namespace kx
