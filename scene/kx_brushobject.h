#pragma once
// TkxBrushObject: the named brush of a style, which other brushes name through their
// TkxBrushResource.
#include <memory>
#include <string>

#include "kx_brush.h"
#include "kx_object.h"

namespace kx {

class TkxBrushObject : public TkxObject {
  KX_CLASS(TkxBrushObject, TkxObject)
  TkxBrushObject();
  ~TkxBrushObject() override;

  TkxBrush* Brush() const { return brush_.get(); }
  void SetBrush(const TkxBrush* Value) { brush_->Assign(Value); }
  // Renaming also gives an object without a ResourceName the new name as its ResourceName, so a
  // style finds the brush under its component name.
  void SetName(const std::string& NewName) override;

private:
  std::unique_ptr<TkxBrush> brush_;
};

}  // namespace kx
