#pragma once
// The application object: GTK start-up, the message loop, exception handling and deferred frees.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TComponent;
struct TLifeToken;
class TClassInfo;
class TCustomForm;

class TApplication {
public:
  using TExceptionEvent = std::function<void(const std::exception_ptr& E)>;

  TApplication() = default;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Starts GTK once; later calls do nothing. Raises Exception when no display can be opened.
  void Initialize();
  bool Initialized() const { return initialized_; }

  // Shows the main form and handles messages until the application terminates (the main form
  // closes, or Terminate). Returns with Terminated cleared, so the loop can run again.
  void Run();
  // Handles every pending message without waiting.
  void ProcessMessages();
  // Waits for one message and handles it; the wait sleeps, it never spins.
  void HandleMessage();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* Form) { mainForm_ = Form; }
  // Every live form, in creation order.
  const std::vector<TCustomForm*>& Forms() const { return forms_; }

  std::string Title = "Vellumark";
  // Replaces the message box of HandleException when assigned.
  TExceptionEvent OnException;

  // What every entry from GTK does with an exception that escapes a handler: OnException, else
  // ShowException. Never throws.
  void HandleException(const std::exception_ptr& E) noexcept;
  // Shows the exception's message in an error message box.
  void ShowException(const std::exception_ptr& E);

  // Frees Component from the idle loop, unless it is freed before. Used for objects freed from
  // inside their own event handlers.
  void ReleaseComponent(TComponent* Component);
  // Runs the frees queued so far (the idle loop calls this).
  void FreePending();
  // Runs Action once from the idle loop, after the events pending now; what it raises goes to
  // HandleException. Actions queued before the loop runs wait for it.
  void QueueIdle(std::function<void()> Action);
  // A new form of the given class (its form data read), owned by the caller; null when the
  // class is not a form class or the form cannot be made.
  TCustomForm* CreateForm(const TClassInfo& FormClass);

private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);

  struct TPendingFree {
    std::shared_ptr<TLifeToken> Alive;
  };
  bool initialized_ = false;
  bool terminated_ = false;
  int running_ = 0;
  TCustomForm* mainForm_ = nullptr;
  std::vector<TCustomForm*> forms_;
  void ScheduleIdle();
  std::vector<TPendingFree> pending_;
  std::vector<std::function<void()>> idleActions_;
  unsigned idleSource_ = 0;
};

TApplication& Application();

// The text shown for an exception: its what(), or "Unknown exception".
std::string ExceptionMessage(const std::exception_ptr& E);

// Runs Fn; an exception that escapes goes to the application's handler. Every callback from
// GTK runs through this, so no exception crosses GTK.
template <typename F> void CallGuarded(F&& Fn) noexcept {
  try {
    Fn();
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

}  // namespace kx
