/*
 * Stands in for dialogs with prepared answers: the Answer functions for each kind of dialog fill a
 * queue, and Answer records a request and takes the front entry. Installed hooks form a chain
 * through previous_, with the newest one active, so they must be destroyed in reverse order of
 * creation.
 */
#include "kx_dialog_hook.h"

namespace kx {

namespace {
TDialogTestHook* gActiveHook = nullptr;
}

TDialogTestHook::TDialogTestHook() : previous_(gActiveHook) { gActiveHook = this; }

TDialogTestHook::~TDialogTestHook() { gActiveHook = previous_; }

TDialogTestHook* TDialogTestHook::Active() { return gActiveHook; }

void TDialogTestHook::AnswerMessage(TModalResult Result) {
  TDialogAnswer a;
  a.Confirmed = true;
  a.Result = Result;
  Answers.push_back(a);
}

void TDialogTestHook::AnswerInput(const std::u16string& Value) {
  TDialogAnswer a;
  a.Confirmed = true;
  a.Result = mrOk;
  a.Value = Value;
  Answers.push_back(a);
}

void TDialogTestHook::AnswerFile(const std::string& FileName, int FilterIndex) {
  TDialogAnswer a;
  a.Confirmed = true;
  a.Result = mrOk;
  a.FileName = FileName;
  a.FilterIndex = FilterIndex;
  Answers.push_back(a);
}

void TDialogTestHook::AnswerFont(const TFontInfo& Font) {
  TDialogAnswer a;
  a.Confirmed = true;
  a.Result = mrOk;
  a.Font = Font;
  Answers.push_back(a);
}

// A default answer is unconfirmed, which the dialogs treat as cancelled.
void TDialogTestHook::AnswerCancel() { Answers.push_back(TDialogAnswer{}); }

std::vector<std::u16string> TDialogTestHook::Messages() const {
  std::vector<std::u16string> texts;
  for (const TDialogRequest& r : Requests)
    if (r.Kind == TDialogRequestKind::drMessage) texts.push_back(r.Text);
  return texts;
}

TDialogAnswer TDialogTestHook::Answer(const TDialogRequest& Request) {
  Requests.push_back(Request);
  if (!Answers.empty()) {
    TDialogAnswer a = Answers.front();
    Answers.pop_front();
    return a;
  }
  TDialogAnswer a;
  if (Request.Kind == TDialogRequestKind::drMessage) {
    a.Confirmed = true;
    // Without buttons the result is mrOk, matching the OK button MessageDlg adds; {mbYes, mbNo}
    // gives mrYes.
    a.Result = Request.Buttons.empty() ? mrOk : ModalResultOfButton(Request.Buttons.front());
  }
  return a;
}

}  // namespace kx
