// Text controls: the caption, its alignment, font and colour live in the control and are
// mirrored into the "text" part of the style each time a style is bound.
#include "kx_text_control.h"

#include "kx_brushobject.h"
#include "kx_class_builder.h"
#include "kx_text.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxTextControl) {}

// The defaults match the state Initialize leaves in a fresh label: no auto size, no hit testing,
// wrapping on. Keep the two in step.
KX_IMPLEMENT_CLASS(TkxLabel) {
  b.Property("AutoSize", &TkxLabel::AutoSize, &TkxLabel::SetAutoSize).Default(false);
  b.Property("Font", &TkxLabel::Font, &TkxLabel::SetFont);
  b.Property("TextAlign", &TkxLabel::TextAlign, &TkxLabel::SetTextAlign);
  b.Property("Text", &TkxLabel::Text, &TkxLabel::SetText);
  b.Property("HitTest", &TkxVisualObject::HitTest, &TkxVisualObject::SetHitTest).Default(false);
  b.Property("WordWrap", &TkxLabel::WordWrap, &TkxLabel::SetWordWrap).Default(true);
}

KX_IMPLEMENT_CLASS(TkxHudLabel) { b.Hud(); }

// WordWrap is declared again because Initialize turns it off here, so the default differs from
// TkxLabel's.
KX_IMPLEMENT_CLASS(TkxValueLabel) {
  b.Property("WordWrap", &TkxValueLabel::WordWrap, &TkxValueLabel::SetWordWrap).Default(false);
}

KX_IMPLEMENT_CLASS(TkxGroupBox) {
  b.Property("Font", &TkxGroupBox::Font, &TkxGroupBox::SetFont);
  b.Property("TextAlign", &TkxGroupBox::TextAlign, &TkxGroupBox::SetTextAlign);
  b.Property("Text", &TkxGroupBox::Text, &TkxGroupBox::SetText);
}

KX_IMPLEMENT_CLASS(TkxHudGroupBox) { b.Hud(); }

void TkxValueLabel::Initialize() {
  inherited::Initialize();
  // Must follow the inherited call, which sets wrapping to true.
  SetWordWrap(false);
}

void TkxGroupBox::Initialize() {
  inherited::Initialize();
  SetCanFocused(false);
}

TkxTextControl::TkxTextControl()
    : font_(std::make_unique<TkxFont>()),
      fontFill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFF000000u)) {
  font_->OnChanged = [this](TObject*) { FontChanged(); };
  fontFill_->OnChanged = [this](TObject*) { FontFillChanged(); };
}

TkxTextControl::~TkxTextControl() {
  // The change events point at this object; nothing may call them from here on.
  fontFill_->OnChanged.Clear();
  font_->OnChanged.Clear();
}

TkxText* TkxTextControl::TextPart() { return dynamic_cast<TkxText*>(FindStylePart("text")); }

// Stores the caption first, so it is kept even with no style bound, then hands it to one target:
// the "text" part, else the style's root object when that is itself a text object. With neither,
// only a repaint is requested.
void TkxTextControl::SetText(const std::u16string& Value) {
  text_ = Value;
  InvalidateEffectCache();
  if (TkxText* t = TextPart())
    t->SetText(text_);
  else if (auto* root = dynamic_cast<TkxText*>(StyleObject()))
    root->SetText(text_);
  else
    RequestRepaint();
}

void TkxTextControl::SetTextAlign(TkxTextAlign Value) {
  textAlign_ = Value;
  if (TkxText* t = TextPart())
    t->SetHorzTextAlign(Value);
  else
    RequestRepaint();
}

void TkxTextControl::SetVertTextAlign(TkxTextAlign Value) {
  vertTextAlign_ = Value;
  if (TkxText* t = TextPart())
    t->SetVertTextAlign(Value);
  else
    RequestRepaint();
}

void TkxTextControl::FontChanged() {
  if (TkxText* t = TextPart()) t->SetFont(font_.get());
}

void TkxTextControl::FontFillChanged() {
  if (TkxText* t = TextPart()) t->SetFill(fontFill_.get());
}

TValue TkxTextControl::GetData() { return TValue(Text()); }

void TkxTextControl::SetData(const TValue& Value) { SetText(Value.AsWString()); }

void TkxTextControl::BindStyleParts() {
  inherited::BindStyleParts();
  if (auto* fg = dynamic_cast<TkxBrushObject*>(FindStylePart("foreground"))) fontFill_->Assign(fg->Brush());
  SetText(Text());
  SetTextAlign(textAlign_);
  SetVertTextAlign(vertTextAlign_);
  FontChanged();
}

void TkxLabel::Initialize() {
  inherited::Initialize();
  SetHeight(15);
  wordWrap_ = true;
  SetHitTest(false);
}

void TkxLabel::SetWordWrap(bool Value) {
  if (wordWrap_ == Value) return;
  wordWrap_ = Value;
  if (TkxText* t = TextPart()) t->SetWordWrap(Value);
}

// Binds again so that the measuring in BindStyleParts runs at once; switching off takes no new
// measurement.
void TkxLabel::SetAutoSize(bool Value) {
  if (autoSize_ == Value) return;
  autoSize_ = Value;
  BindStyleParts();
}

void TkxLabel::BindStyleParts() {
  inherited::BindStyleParts();
  TkxText* t = TextPart();
  if (!t) return;
  t->SetWordWrap(wordWrap_);
  if (!autoSize_) return;
  // The part's alignment is lifted while it sizes itself to the caption, so that the label's own
  // size does not dictate the result. The label then takes that size, and only afterwards is the
  // alignment put back.
  const TkxAlign align = t->Align();
  t->SetAlign(TkxAlign::kaNone);
  t->SetAutoSize(true);
  SetWidth(t->Width());
  SetHeight(t->Height());
  t->SetAutoSize(false);
  t->SetAlign(align);
}

}  // namespace kx
