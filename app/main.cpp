// The program's entry: the start-up registrations, the application, the main window, the loop.
#include <cstdio>
#include <exception>
#include <string>

#include "frm_main.h"
#include "kx_dialogs.h"
#include "kx_exceptions.h"
#include "kx_value.h"
#include "kx_application.h"
#include "startup.h"

namespace {

int Run() {
  vellumark::RunStartupRegistrations();
  kx::TApplication& app = kx::Application();
  try {
    app.Initialize();
  } catch (const std::exception& e) {
    throw kx::Exception(std::string(e.what()) +
                        ": Vellumark is a desktop program and needs an X11 display (is DISPLAY set?)");
  }
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  vellumark::frmMain = form.get();
  app.SetMainForm(form.get());
  if (!form->StyleNotice().empty())
    kx::MessageDlg(kx::Utf8ToUtf16(form->StyleNotice()), kx::TMsgDlgType::mtWarning, {kx::TMsgDlgBtn::mbOK});
  app.Run();
  vellumark::frmMain = nullptr;
  return 0;
}

}  // namespace

int main() {
  // What start-up raises (out of memory on a huge start-up picture, a broken form) is said, not
  // left to abort the program: on standard error always, in a message box when there is a display.
  try {
    return Run();
  } catch (...) {
    vellumark::frmMain = nullptr;
    const std::string message = kx::ExceptionMessage(std::current_exception());
    std::fprintf(stderr, "vellumark: %s\n", message.c_str());
    if (kx::Application().Initialized()) {
      try {
        kx::MessageDlg(kx::Utf8ToUtf16(message), kx::TMsgDlgType::mtError, {kx::TMsgDlgBtn::mbOK});
      } catch (...) {
      }
    }
    return 1;
  }
}
