#pragma once
// Switches LC_ALL to a locale for the life of the guard and restores the previous one.
#include <clocale>
#include <string>

namespace kxtest {

class LocaleGuard {
public:
  explicit LocaleGuard(const char* Name) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    active_ = std::setlocale(LC_ALL, Name) != nullptr;
  }
  ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;
  // False when the locale is not installed on this machine.
  bool Active() const { return active_; }

private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace kxtest
