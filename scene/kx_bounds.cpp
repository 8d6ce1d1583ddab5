// The observable rect of margins and padding.
#include "kx_bounds.h"

#include "kx_class_builder.h"
#include "kx_filer.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxBounds) {
  // Published for lookups; the whole rect is streamed as "Rect".
  b.Property("Left", &TkxBounds::Left, &TkxBounds::SetLeft).Stored(false);
  b.Property("Top", &TkxBounds::Top, &TkxBounds::SetTop).Stored(false);
  b.Property("Right", &TkxBounds::Right, &TkxBounds::SetRight).Stored(false);
  b.Property("Bottom", &TkxBounds::Bottom, &TkxBounds::SetBottom).Stored(false);
}

// The starting rect is kept twice: rect_ changes later, while default_ is not written again here
// and decides in DefineProperties whether the rect is streamed.
TkxBounds::TkxBounds(const TkxRect& Default) : rect_(Default), default_(Default) {}

void TkxBounds::Changed() { OnChange(this); }

void TkxBounds::SetLeft(float Value) {
  if (rect_.Left == Value) return;
  rect_.Left = Value;
  Changed();
}

void TkxBounds::SetTop(float Value) {
  if (rect_.Top == Value) return;
  rect_.Top = Value;
  Changed();
}

void TkxBounds::SetRight(float Value) {
  if (rect_.Right == Value) return;
  rect_.Right = Value;
  Changed();
}

void TkxBounds::SetBottom(float Value) {
  if (rect_.Bottom == Value) return;
  rect_.Bottom = Value;
  Changed();
}

// Compares and stores all four values together, so a change of several sides fires OnChange once,
// where the single setters would fire for each side.
void TkxBounds::SetRect(const TkxRect& Value) {
  if (rect_ == Value) return;
  rect_ = Value;
  Changed();
}

// Each side moves inwards by its own value: R (0, 0, 100, 50) with values 10, 5, 20, 5 gives (10,
// 5, 80, 45). Nothing is clamped.
TkxRect TkxBounds::MarginRect(const TkxRect& R) const {
  return RectOf(R.Left + rect_.Left, R.Top + rect_.Top, R.Right - rect_.Right, R.Bottom - rect_.Bottom);
}

// Tests each value against zero, whereas empty() passes the four values to IsRectEmpty as the
// edges of one rectangle.
bool TkxBounds::marginEmpty() const {
  return rect_.Left == 0 && rect_.Top == 0 && rect_.Right == 0 && rect_.Bottom == 0;
}

bool TkxBounds::empty() const { return IsRectEmpty(rect_); }

// Going through SetRect keeps an equal source silent. default_ is not taken over from the source.
void TkxBounds::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TkxBounds*>(Source)) {
    SetRect(b->GetRect());
    return;
  }
  inherited::Assign(Source);
}

void TkxBounds::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "Rect", [this](TReader& R) { SetRect(TextToRect(R.ReadString())); },
      [this](TWriter& W) { W.WriteString(RectToText(rect_)); }, !(rect_ == default_));
}

}  // namespace kx
