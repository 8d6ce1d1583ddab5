#pragma once
// Events: a handler of a fixed signature, bound to a lambda, to a member function, or by name
// to a published method (which is what streams store).
#include <functional>
#include <memory>
#include <typeindex>
#include <type_traits>

#include "kx_exceptions.h"
#include "kx_rtti.h"

namespace kx {

class TEventBase {
public:
  // The instance and published method the event was bound to by name; null otherwise.
  TObject* Data() const { return method_ ? data_ : nullptr; }
  const TMethodInfo* Method() const { return method_; }
  TMethodRef MethodRef() const { return TMethodRef{Data(), method_}; }

protected:
  TObject* data_ = nullptr;
  const TMethodInfo* method_ = nullptr;
};

template <typename... Args> class TEvent : public TEventBase {
public:
  using Handler = std::function<void(Args...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                    !std::is_same_v<std::decay_t<F>, TEvent>>>
  TEvent(F&& Fn) : fn_(std::make_shared<const Handler>(std::forward<F>(Fn))) {}
  template <typename C> TEvent(C* Object, void (C::*Method)(Args...))
      : fn_(std::make_shared<const Handler>(
            [Object, Method](Args... a) { (Object->*Method)(std::forward<Args>(a)...); })) {}

  static std::type_index Signature() { return typeid(void(Args...)); }

  // Binds the published method of Ref; raises EPropertyError when its signature differs.
  static TEvent FromMethod(TMethodRef Ref) {
    TEvent e;
    if (!Ref) return e;
    if (Ref.Method->Signature != Signature())
      throw EPropertyError("Method '" + Ref.Method->Name + "' has an incompatible signature");
    e.fn_ = std::make_shared<const Handler>(std::any_cast<Handler>(Ref.Method->MakeHandler(Ref.Data)));
    e.data_ = Ref.Data;
    e.method_ = Ref.Method;
    return e;
  }

  explicit operator bool() const { return fn_ != nullptr; }
  void Clear() { *this = TEvent(); }

  // Calls the handler, if any; a handler that reassigns the event during the call is safe.
  void operator()(Args... a) const {
    if (auto keep = fn_) (*keep)(std::forward<Args>(a)...);
  }

private:
  std::shared_ptr<const Handler> fn_;
};

template <typename T> struct IsTEvent : std::false_type {};
template <typename... A> struct IsTEvent<TEvent<A...>> : std::true_type {};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace kx
