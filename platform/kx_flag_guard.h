#pragma once
// TkxFlagGuard: sets a flag for the life of the guard and puts the old value back, however the
// scope ends.
namespace kx {

class TkxFlagGuard {
public:
  TkxFlagGuard(bool& Flag, bool Value) : flag_(Flag), old_(Flag) { flag_ = Value; }
  ~TkxFlagGuard() { flag_ = old_; }
  TkxFlagGuard(const TkxFlagGuard&) = delete;
  TkxFlagGuard& operator=(const TkxFlagGuard&) = delete;

private:
  bool& flag_;
  bool old_;
};

}  // namespace kx
