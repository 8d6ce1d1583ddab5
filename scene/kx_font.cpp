#include "kx_font.h"

namespace kx {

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

void TkxFont::Assign(const TkxFont& Source) {
  family_ = Source.family_;
  size_ = Source.size_;
  style_ = Source.style_;
  Changed();
}

}  // namespace kx
