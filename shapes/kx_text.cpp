// TkxText: text painting, stretching and sizing to the text.
#include "kx_text.h"

#include "kx_class_builder.h"
#include "kx_flag_guard.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxText) {
  b.Property("Fill", &TkxText::Fill, &TkxText::SetFill);
  b.Property("Font", &TkxText::Font, &TkxText::SetFont);
  b.Property("HorzTextAlign", &TkxText::HorzTextAlign, &TkxText::SetHorzTextAlign)
      .Default(TkxTextAlign::kxTextAlignCenter);
  b.Property("VertTextAlign", &TkxText::VertTextAlign, &TkxText::SetVertTextAlign)
      .Default(TkxTextAlign::kxTextAlignCenter);
  b.Property("Text", &TkxText::Text, &TkxText::SetText).Default(std::u16string(u"text"));
  b.Property("WordWrap", &TkxText::WordWrap, &TkxText::SetWordWrap).Default(true);
  b.Property("AutoSize", &TkxText::AutoSize, &TkxText::SetAutoSize).Default(false);
  b.Property("Stretch", &TkxText::Stretch, &TkxText::SetStretch).Default(false);
}

TkxText::TkxText() : font_(std::make_unique<TkxFont>()) {
  ResetFill(TkxBrushStyle::kxBrushSolid, 0xFF000000);
  ResetStroke(TkxBrushStyle::kxBrushNone, 0xFF000000);
  // Routes changes made directly on the object returned by Font() to FontChanged, so they resize
  // and repaint the text as well.
  font_->OnChanged = [this](TObject*) { FontChanged(); };
}

// Releases the font while the members used by its OnChanged handler still exist.
TkxText::~TkxText() { font_.reset(); }

void TkxText::SetText(const std::u16string& Value) {
  if (Value == text_) return;
  text_ = Value;
  InvalidateEffectCache();
  if (autoSize_) AdjustSize();
  RequestRepaint();
}

void TkxText::SetFont(const TkxFont* Value) {
  font_->Assign(Value);
  if (autoSize_) AdjustSize();
}

void TkxText::FontChanged() {
  InvalidateEffectCache();
  if (autoSize_) AdjustSize();
  RequestRepaint();
}

void TkxText::SetHorzTextAlign(TkxTextAlign Value) {
  if (Value == horzTextAlign_) return;
  horzTextAlign_ = Value;
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxText::SetVertTextAlign(TkxTextAlign Value) {
  if (Value == vertTextAlign_) return;
  vertTextAlign_ = Value;
  InvalidateEffectCache();
  RequestRepaint();
}

void TkxText::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  RequestRepaint();
}

void TkxText::SetAutoSize(bool Value) {
  if (Value == autoSize_) return;
  autoSize_ = Value;
  // Called for both values: when AutoSize goes off, CanMeasure fails and the size stays as it is.
  AdjustSize();
}

void TkxText::SetStretch(bool Value) {
  if (Value == stretch_) return;
  InvalidateEffectCache();
  stretch_ = Value;
  // Stretch fits the text to the bounds and AutoSize fits the bounds to the text, so turning
  // Stretch on ends AutoSize.
  if (Value) autoSize_ = false;
  RequestRepaint();
}

bool TkxText::CanMeasure() {
  TkxCanvas* c = ObjectCanvas();
  return autoSize_ && c && c->HasContext() && !text_.empty();
}

void TkxText::AdjustSize() {
  // The arrangement flag is the re-entry guard: the size setters below arrange again.
  if (arranging_) return;
  {
    // The guard covers only this block; the parent's arrangement below runs after the flag is
    // restored.
    TkxFlagGuard guard(arranging_, true);
    if (!CanMeasure()) return;
    TkxCanvas* c = ObjectCanvas();
    c->Font().Assign(*font_);
    // Wrapped text is measured within the present width, which is kept, and only the height
    // follows the text. Without wrapping both sides are free up to 1000.
    TkxRect r = wordWrap_ ? RectOf(0, 0, Width(), 1000) : RectOf(0, 0, 1000, 1000);
    c->MeasureText(r, r, text_, wordWrap_, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignNear);
    const TkxRect s = GetShapeRect();
    // The difference between Width and the shape rect restores the room taken by a stroke. With
    // Width 100, a shape rect 98 wide and text 40 wide, the new width is 2 + 40 + 4 = 46.
    if (!wordWrap_) SetWidth((Width() - WidthOf(s)) + WidthOf(r) + 4);
    SetHeight((Height() - HeightOf(s)) + HeightOf(r) + 4);
  }
  if (CanMeasure())
    if (TkxObject* p = Parent())
      if (TkxVisualObject* v = p->AsVisual()) v->ArrangeChildren();
}

TValue TkxText::GetData() { return TValue(text_); }

// Going through SetText gives a bound value the same comparison, resizing and repaint as a direct
// change.
void TkxText::SetData(const TValue& Value) { SetText(Value.AsWString()); }

void TkxText::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  c->Font().Assign(*font_);
  const float o = GetAbsoluteOpacity();
  if (!stretch_) {
    const TkxRect r = GetLocalRect();
    c->FillText(r, r, text_, wordWrap_, o, horzTextAlign_, vertTextAlign_);
    return;
  }
  // The stretching matrix stays with this paint.
  TkxCanvasSaveState state(*c);
  TkxRect r = RectOf(0, 0, 1000, 1000);
  c->MeasureText(r, r, text_, false, horzTextAlign_, vertTextAlign_);
  // The measured rect is moved to the origin, because the matrix scales about that point.
  OffsetRect(r, -r.Left, -r.Top);
  TkxMatrix m = IdentityMatrix;
  // Text measured at 50 x 20 in a 100 x 60 object is scaled by 2 and 3. An empty measurement keeps
  // the identity matrix and avoids dividing by zero.
  if (WidthOf(r) > 0 && HeightOf(r) > 0) {
    m.m11 = Width() / WidthOf(r);
    m.m22 = Height() / HeightOf(r);
  }
  c->MultiplyMatrix(m);
  // Widened only after the scale is worked out, so the margin, 4 on each side for a font size of
  // 12, does not shrink the text.
  InflateRect(r, font_->Size() / 3, font_->Size() / 3);
  c->FillText(r, r, text_, false, o, horzTextAlign_, vertTextAlign_);
}

void TkxText::ArrangeChildren() {
  inherited::ArrangeChildren();
  // The size setters in AdjustSize can lead back here; arranging_ then makes the inner call return
  // at once.
  if (autoSize_) AdjustSize();
}

}  // namespace kx
