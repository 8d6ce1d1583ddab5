#include "kx_application.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <new>

#include "kx_component.h"
#include "kx_dialogs.h"
#include "kx_exceptions.h"
#include "kx_forms.h"
#include "kx_value.h"

namespace kx {

TApplication& Application() {
  static TApplication app;
  return app;
}

TApplication::~TApplication() {
  if (idleSource_) g_source_remove(idleSource_);
  idleSource_ = 0;
  // Frees still queued at exit run here, where no loop is left to run them.
  std::vector<TPendingFree> pending;
  pending.swap(pending_);
  for (TPendingFree& p : pending)
    if (TComponent* c = p.Alive->Target) CallGuarded([c] { c->Free(); });
}

void TApplication::Initialize() {
  if (initialized_) return;
  // A busy X server may refuse a connection for a moment (many clients starting at once), so
  // the display is tried again for about two seconds before giving up.
  for (int attempt = 0; !gtk_init_check(nullptr, nullptr); ++attempt) {
    if (attempt == 40) throw Exception("Cannot open the display");
    g_usleep(50000);
  }
  initialized_ = true;
  if (!pending_.empty() || !idleActions_.empty()) ScheduleIdle();
}

void TApplication::Run() {
  Initialize();
  struct TRunning {
    int& Depth;
    bool& Terminated;
    ~TRunning() {
      if (--Depth == 0) Terminated = false;
    }
  } running{++running_, terminated_};
  if (mainForm_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::ProcessMessages() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void TApplication::HandleMessage() { gtk_main_iteration_do(TRUE); }

std::string ExceptionMessage(const std::exception_ptr& E) {
  try {
    if (E) std::rethrow_exception(E);
  } catch (const std::bad_alloc&) {
    // Said in words: the type's own text ("std::bad_alloc") means nothing to a user.
    return "Not enough memory to complete the operation.";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "Unknown exception";
}

void TApplication::HandleException(const std::exception_ptr& E) noexcept {
  try {
    if (OnException) {
      OnException(E);
      return;
    }
  } catch (...) {
    // A handler that fails itself: show what it raised instead.
    try {
      ShowException(std::current_exception());
    } catch (...) {
    }
    return;
  }
  try {
    ShowException(E);
  } catch (...) {
  }
}

void TApplication::ShowException(const std::exception_ptr& E) {
  MessageDlg(Utf8ToUtf16(Title), Utf8ToUtf16(ExceptionMessage(E)),
             TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

void TApplication::ReleaseComponent(TComponent* Component) {
  if (!Component) return;
  pending_.push_back({Component->LifeToken()});
  ScheduleIdle();
}

void TApplication::QueueIdle(std::function<void()> Action) {
  if (!Action) return;
  idleActions_.push_back(std::move(Action));
  ScheduleIdle();
}

void TApplication::ScheduleIdle() {
  if (idleSource_ || !initialized_) return;
  idleSource_ = g_idle_add(
      [](gpointer Data) -> gboolean {
        auto* self = static_cast<TApplication*>(Data);
        self->idleSource_ = 0;
        // Actions queued by these run on the next idle.
        std::vector<std::function<void()>> actions;
        actions.swap(self->idleActions_);
        for (auto& a : actions) CallGuarded(a);
        self->FreePending();
        return FALSE;
      },
      this);
}

TCustomForm* TApplication::CreateForm(const TClassInfo& FormClass) {
  if (!FormClass.InheritsFrom(TCustomForm::StaticClassInfo())) return nullptr;
  try {
    TOwnedPtr<TComponent> made(FormClass.CreateComponent(nullptr));
    auto* form = dynamic_cast<TCustomForm*>(made.get());
    if (form) made.release();
    return form;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TApplication::FreePending() {
  // Frees may queue further frees; those run on the next idle.
  std::vector<TPendingFree> pending;
  pending.swap(pending_);
  for (TPendingFree& p : pending)
    if (TComponent* c = p.Alive->Target) CallGuarded([c] { c->Free(); });
}

void TApplication::AddForm(TCustomForm* Form) { forms_.push_back(Form); }

void TApplication::RemoveForm(TCustomForm* Form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (mainForm_ == Form) {
    mainForm_ = nullptr;
    if (running_ > 0) terminated_ = true;
  }
}

}  // namespace kx
