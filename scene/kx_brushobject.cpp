/*
 * Gives the named object an opaque white solid brush and publishes it; a rename fills ResourceName
 * only while that is empty, so later renames leave it.
 */
#include "kx_brushobject.h"

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxBrushObject) { b.Property("Brush", &TkxBrushObject::Brush, &TkxBrushObject::SetBrush); }

TkxBrushObject::TkxBrushObject() : brush_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFFFFFFFFu)) {}

TkxBrushObject::~TkxBrushObject() = default;

void TkxBrushObject::SetName(const std::string& NewName) {
  inherited::SetName(NewName);
  if (ResourceName().empty()) SetResourceName(NewName);
}

}  // namespace kx
