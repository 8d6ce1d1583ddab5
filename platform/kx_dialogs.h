#pragma once
// Message boxes, the one-line input prompt, and the open, save and select-directory dialogs.
#include <string>
#include <string_view>
#include <vector>

#include "kx_component.h"
#include "kx_modal.h"

namespace kx {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
  mbClose
};
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// Shows a message box and returns the modal result of the button pressed (mrCancel when it is
// closed otherwise). An empty caption takes the application's title.
TModalResult MessageDlg(const std::u16string& Caption, const std::u16string& Text,
                        TMsgDlgType Type, const TMsgDlgButtons& Buttons);
TModalResult MessageDlg(const std::u16string& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons);
void ShowMessage(const std::u16string& Text);
// The modal result a message box button gives.
TModalResult ModalResultOfButton(TMsgDlgBtn Button);

// Asks for one line of text; Value is the initial text and, when confirmed, the answer.
bool InputQuery(const std::u16string& Caption, const std::u16string& Prompt, std::u16string& Value);

// One entry of a dialog filter "Name|*.a;*.b|Name2|*.c".
struct TFileFilter {
  std::string Name;
  std::vector<std::string> Patterns;
  friend bool operator==(const TFileFilter&, const TFileFilter&) = default;
};
// Splits a filter text; a name without patterns is dropped, empty patterns are skipped.
std::vector<TFileFilter> ParseFileFilter(std::string_view Filter);

enum class TFileDialogKind { fdOpen, fdSave, fdSelectDirectory };

// The open dialog; the save and select-directory dialogs derive from it. Execute shows the
// dialog and, when it is confirmed, sets FileName (and FilterIndex, counted from 1).
class TOpenDialog : public TComponent {
  KX_CLASS(TOpenDialog, TComponent)

  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  std::string InitialDir;
  // Appended, with its dot, to a chosen name that has no extension (save dialog).
  std::string DefaultExt;

  bool Execute();
  virtual TFileDialogKind Kind() const { return TFileDialogKind::fdOpen; }

protected:
  virtual bool OverwritePromptWanted() const { return false; }

private:
  // Shows the dialog once; the overwrite question is Execute's.
  bool ExecuteOnce();
};

class TSaveDialog : public TOpenDialog {
  KX_CLASS(TSaveDialog, TOpenDialog)
  // Ask before the file that will be written (the chosen name with DefaultExt applied) is
  // replaced when it exists; declining shows the dialog again.
  bool OverwritePrompt = false;
  TFileDialogKind Kind() const override { return TFileDialogKind::fdSave; }

protected:
  bool OverwritePromptWanted() const override { return OverwritePrompt; }
};

class TSelectDirectoryDialog : public TOpenDialog {
  KX_CLASS(TSelectDirectoryDialog, TOpenDialog)
  TFileDialogKind Kind() const override { return TFileDialogKind::fdSelectDirectory; }
};

// The font a font dialog edits. Height below 0 is the size with the sign turned (as a form
// designer stores it); underline and strike-out are kept as they are given.
struct TFontInfo {
  std::string Name = "Sans";
  int Height = -11;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TFontInfo&, const TFontInfo&) = default;
};

// Execute shows the font chooser with Font and, when confirmed, sets Font from the choice
// (Height then negative).
class TFontDialog : public TComponent {
  KX_CLASS(TFontDialog, TComponent)
  std::string Title;
  TFontInfo Font;
  bool Execute();
};

// Name with DefaultExt (given without dot) appended when Name's last part has no extension.
std::string ApplyDefaultExtension(const std::string& Name, const std::string& DefaultExt);

}  // namespace kx
