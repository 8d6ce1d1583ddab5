#pragma once
// TkxFont: family, size and style of the canvas's text.
#include <functional>
#include <string>

namespace kx {

enum class TkxFontStyle { kxFontRegular, kxFontBold, kxFontItalic, kxFontBoldItalic, kxFontUnderline, kxFontStrikeout };

class TkxFont {
public:
  using TNotify = std::function<void()>;
  static constexpr float DefaultSize = 11;
  static constexpr const char* DefaultFamily = "Tahoma";

  TkxFont() = default;
  TkxFont(const TkxFont&) = delete;
  TkxFont& operator=(const TkxFont&) = delete;
  virtual ~TkxFont() = default;

  const std::string& Family() const { return family_; }
  float Size() const { return size_; }
  TkxFontStyle Style() const { return style_; }
  // Each stores and fires OnChanged only when the value changes (the family compared
  // case-sensitively).
  void SetFamily(const std::string& Value);
  void SetSize(float Value);
  void SetStyle(TkxFontStyle Value);
  // Family, size and style, then OnChanged once.
  void Assign(const TkxFont& Source);

  // Stored rules of the published properties.
  bool FamilyStored() const { return family_ != DefaultFamily; }
  bool SizeStored() const { return size_ != DefaultSize; }

  TNotify OnChanged;

private:
  void Changed() {
    if (OnChanged) OnChanged();
  }

  float size_ = DefaultSize;
  std::string family_ = DefaultFamily;
  TkxFontStyle style_ = TkxFontStyle::kxFontRegular;
};

}  // namespace kx
