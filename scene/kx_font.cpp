/*
 * Publishes family, size and style and stores new values. A setter that sees a different value,
 * like a copy from another font, ends in Changed, which fires OnChanged.
 */
#include "kx_font.h"

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxFont) {
  b.Property("Family", &TkxFont::GetFamily, &TkxFont::SetFamily).Stored(&TkxFont::FamilyStored);
  b.Property("Size", &TkxFont::Size, &TkxFont::SetSize).Stored(&TkxFont::SizeStored);
  b.Property("Style", &TkxFont::Style, &TkxFont::SetStyle);
}

void TkxFont::SetFamily(const std::string& Value) {
  if (Value == family_) return;
  family_ = Value;
  Changed();
}

void TkxFont::SetSize(float Value) {
  if (Value == size_) return;
  size_ = Value;
  Changed();
}

void TkxFont::SetStyle(TkxFontStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

// Writes the fields directly rather than through the setters, which would notify up to three
// times; OnChanged fires even when nothing differs.
void TkxFont::Assign(const TPersistent* Source) {
  if (auto* f = dynamic_cast<const TkxFont*>(Source)) {
    family_ = f->family_;
    size_ = f->size_;
    style_ = f->style_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace kx
