#pragma once
// The platform's exception classes. Messages are the exact texts callers and tests compare.
#include <stdexcept>
#include <string>

namespace kx {

class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

#define KX_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {             \
  public:                                \
    using Base::Base;                    \
  };

KX_DECLARE_EXCEPTION(EListError, Exception)
KX_DECLARE_EXCEPTION(EConvertError, Exception)
KX_DECLARE_EXCEPTION(EStreamError, Exception)
KX_DECLARE_EXCEPTION(EReadError, EStreamError)
KX_DECLARE_EXCEPTION(EWriteError, EStreamError)
// A stream beyond one of the reader's bounds: the read fails, whatever its error hook says.
KX_DECLARE_EXCEPTION(EReadLimitError, EReadError)
KX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
KX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
KX_DECLARE_EXCEPTION(EClassNotFound, Exception)
KX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
KX_DECLARE_EXCEPTION(EPropertyError, Exception)
KX_DECLARE_EXCEPTION(EComponentError, Exception)
KX_DECLARE_EXCEPTION(EFilerError, EStreamError)

#undef KX_DECLARE_EXCEPTION

}  // namespace kx
