#pragma once
// A hook that answers dialogs in place of a person, so that tests of windows never wait. While
// a hook is installed no dialog is shown: each request is recorded and answered from the queue.
#include <deque>
#include <string>
#include <vector>

#include "kx_dialogs.h"

namespace kx {

enum class TDialogRequestKind { drMessage, drInput, drOpen, drSave, drSelectDirectory, drFont };

struct TDialogRequest {
  TDialogRequestKind Kind = TDialogRequestKind::drMessage;
  // Message boxes and the input prompt.
  std::u16string Caption;
  std::u16string Text;  // the message, or the prompt
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  TMsgDlgButtons Buttons;
  std::u16string Value;  // the prompt's initial text
  // File dialogs.
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  std::string InitialDir;
  std::string DefaultExt;
  bool OverwritePrompt = false;
  // The font dialog.
  TFontInfo Font;
};

struct TDialogAnswer {
  bool Confirmed = false;
  TModalResult Result = mrCancel;  // message boxes
  std::u16string Value;            // the input prompt
  std::string FileName;            // file dialogs
  int FilterIndex = 0;             // file dialogs; 0 keeps the dialog's index
  TFontInfo Font;                  // the font dialog
};

class TDialogTestHook {
public:
  // Installs the hook; a hook installed before is restored by the destructor.
  TDialogTestHook();
  TDialogTestHook(const TDialogTestHook&) = delete;
  TDialogTestHook& operator=(const TDialogTestHook&) = delete;
  ~TDialogTestHook();

  // Every request in order.
  std::vector<TDialogRequest> Requests;
  // Answers taken in order. With none left a message box gets its first button and every
  // other dialog is cancelled.
  std::deque<TDialogAnswer> Answers;

  void AnswerMessage(TModalResult Result);
  void AnswerInput(const std::u16string& Value);
  void AnswerFile(const std::string& FileName, int FilterIndex = 0);
  void AnswerFont(const TFontInfo& Font);
  void AnswerCancel();
  // The texts of the message boxes shown so far.
  std::vector<std::u16string> Messages() const;

  // The installed hook, or null.
  static TDialogTestHook* Active();
  // Records Request and takes its answer.
  TDialogAnswer Answer(const TDialogRequest& Request);

private:
  TDialogTestHook* previous_;
};

}  // namespace kx
