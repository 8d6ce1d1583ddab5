#pragma once
// TkxUpdateBlock: BeginUpdate on construction and EndUpdate however the scope ends, for any
// object with that pair (a list box, a tree view, a string list).
#include <exception>

namespace kx {

template <typename T>
class TkxUpdateBlock {
public:
  explicit TkxUpdateBlock(T& Target) : target_(Target), unwinding_(std::uncaught_exceptions()) {
    target_.BeginUpdate();
  }
  ~TkxUpdateBlock() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) {
      target_.EndUpdate();
      return;
    }
    // The block is left by an exception: that one goes on, one from EndUpdate is dropped.
    try {
      target_.EndUpdate();
    } catch (...) {
    }
  }
  TkxUpdateBlock(const TkxUpdateBlock&) = delete;
  TkxUpdateBlock& operator=(const TkxUpdateBlock&) = delete;

private:
  T& target_;
  int unwinding_;
};

}  // namespace kx
