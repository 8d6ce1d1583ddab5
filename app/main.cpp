// The program's entry: the start-up registrations, the application, the main window, the loop.
#include "frm_main.h"
#include "kx_application.h"
#include "startup.h"

int main() {
  vellumark::RunStartupRegistrations();
  kx::TApplication& app = kx::Application();
  app.Initialize();
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  vellumark::frmMain = form.get();
  app.SetMainForm(form.get());
  app.Run();
  vellumark::frmMain = nullptr;
  return 0;
}
