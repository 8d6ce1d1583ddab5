#pragma once
// TkxText: a shape that draws a UTF-16 text with its own font, optionally sized to the text or
// stretched over its bounds. Its Fill is the text colour.
#include <memory>
#include <string>

#include "kx_font.h"
#include "kx_shape.h"

namespace kx {

class TkxText : public TkxShape {
  KX_CLASS(TkxText, TkxShape)
  TkxText();
  ~TkxText() override;

  const std::u16string& Text() const { return text_; }
  void SetText(const std::u16string& Value);
  TkxFont* Font() const { return font_.get(); }
  void SetFont(const TkxFont* Value);
  TkxTextAlign HorzTextAlign() const { return horzTextAlign_; }
  void SetHorzTextAlign(TkxTextAlign Value);
  TkxTextAlign VertTextAlign() const { return vertTextAlign_; }
  void SetVertTextAlign(TkxTextAlign Value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);

  virtual void FontChanged();
  // Sizes the object to its text when AutoSize is on and a canvas can measure it.
  void AdjustSize();

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void Paint() override;
  void ArrangeChildren() override;

private:
  bool CanMeasure();

  std::u16string text_ = u"text";
  std::unique_ptr<TkxFont> font_;
  TkxTextAlign horzTextAlign_ = TkxTextAlign::kxTextAlignCenter;
  TkxTextAlign vertTextAlign_ = TkxTextAlign::kxTextAlignCenter;
  bool wordWrap_ = true;
  bool autoSize_ = false;
  bool stretch_ = false;
};

}  // namespace kx
