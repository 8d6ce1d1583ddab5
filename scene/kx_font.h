#pragma once
// TkxFont: family, size and style of the canvas's text.
#include <string>

#include "kx_events.h"
#include "kx_persistent.h"
#include "kx_sets.h"

namespace kx {

KX_ENUM(TkxFontStyle, kxFontRegular, kxFontBold, kxFontItalic, kxFontBoldItalic, kxFontUnderline, kxFontStrikeout)

class TkxFont : public TPersistent {
  KX_CLASS(TkxFont, TPersistent)
  static constexpr float DefaultSize = 11;
  static constexpr const char* DefaultFamily = "Tahoma";

  TkxFont() = default;

  const std::string& Family() const { return family_; }
  float Size() const { return size_; }
  TkxFontStyle Style() const { return style_; }
  // Each stores and fires OnChanged only when the value changes (the family compared
  // case-sensitively).
  void SetFamily(const std::string& Value);
  void SetSize(float Value);
  void SetStyle(TkxFontStyle Value);
  // From a font: family, size, style, then OnChanged once.
  void Assign(const TPersistent* Source) override;
  void Assign(const TkxFont& Source) { Assign(static_cast<const TPersistent*>(&Source)); }

  // Stored rules of the published properties.
  bool FamilyStored() const { return family_ != DefaultFamily; }
  bool SizeStored() const { return size_ != DefaultSize; }

  TNotifyEvent OnChanged;

private:
  std::string GetFamily() const { return family_; }
  void Changed() { OnChanged(this); }

  float size_ = DefaultSize;
  std::string family_ = DefaultFamily;
  TkxFontStyle style_ = TkxFontStyle::kxFontRegular;
};

}  // namespace kx
