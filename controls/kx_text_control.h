#pragma once
// TkxTextControl: the base of every control that shows a caption; it forwards its caption,
// alignments, font and caption colour to the "text" part of its style. TkxLabel on it.
#include <memory>
#include <string>

#include "kx_brush.h"
#include "kx_control.h"
#include "kx_font.h"
#include "kx_shape.h"

namespace kx {

class TkxText;

class TkxTextControl : public TkxControl {
  KX_CLASS(TkxTextControl, TkxControl)
  TkxTextControl();
  ~TkxTextControl() override;

  TkxFont* Font() const { return font_.get(); }
  void SetFont(const TkxFont* Value) { font_->Assign(Value); }
  TkxTextAlign TextAlign() const { return textAlign_; }
  void SetTextAlign(TkxTextAlign Value);
  TkxTextAlign VertTextAlign() const { return vertTextAlign_; }
  void SetVertTextAlign(TkxTextAlign Value);
  TkxBrush* FontFill() const { return fontFill_.get(); }
  void SetFontFill(const TkxBrush* Value) { fontFill_->Assign(Value); }
  // Virtual for the memo, whose text lives in its own model.
  virtual const std::u16string& Text() const { return text_; }
  virtual void SetText(const std::u16string& Value);
  virtual void FontChanged();

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void BindStyleParts() override;

protected:
  // The style part "text" when it is a text object, else null.
  TkxText* TextPart();
  // Replaces the caption without the setter's side effects (no part, no repaint).
  void StoreText(const std::u16string& Value) { text_ = Value; }

private:
  void FontFillChanged();

  std::unique_ptr<TkxFont> font_;
  TkxTextAlign textAlign_ = TkxTextAlign::kxTextAlignCenter;
  TkxTextAlign vertTextAlign_ = TkxTextAlign::kxTextAlignCenter;
  std::unique_ptr<TkxBrush> fontFill_;
  std::u16string text_;
};

class TkxLabel : public TkxTextControl {
  KX_CLASS(TkxLabel, TkxTextControl)
  void Initialize() override;

  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  void BindStyleParts() override;

private:
  bool wordWrap_ = true;
  bool autoSize_ = false;
};

class TkxHudLabel : public TkxLabel {
  KX_CLASS(TkxHudLabel, TkxLabel)
};

// A label for values: one line, never wrapped unless asked.
class TkxValueLabel : public TkxLabel {
  KX_CLASS(TkxValueLabel, TkxLabel)
  void Initialize() override;
};

// A caption over a framed area; it takes no focus.
class TkxGroupBox : public TkxTextControl {
  KX_CLASS(TkxGroupBox, TkxTextControl)
  void Initialize() override;
};

class TkxHudGroupBox : public TkxGroupBox {
  KX_CLASS(TkxHudGroupBox, TkxGroupBox)
};

}  // namespace kx
