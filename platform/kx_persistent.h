#pragma once
// The base of every value that is assigned and streamed.
#include <string>

#include "kx_rtti.h"

namespace kx {

class TFiler;

class TPersistent : public TObject {
  KX_CLASS(TPersistent, TObject)
  // Copies Source into this object. The base hands it to Source's AssignTo, which raises
  // EConvertError "Cannot assign a X to a Y" unless a class knows the pair.
  virtual void Assign(const TPersistent* Source);
  // Declares the defined (non-published) properties that streams carry for this object.
  virtual void DefineProperties(TFiler& Filer);
  // The dotted name of the object as the streams and the designers show it.
  virtual std::string GetNamePath() const;

protected:
  virtual void AssignTo(TPersistent* Dest) const;
  // The object that owns this one in the sense of GetNamePath; none in the base.
  virtual TPersistent* GetOwner() const { return nullptr; }
};

}  // namespace kx
