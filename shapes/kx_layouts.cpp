// Layouts: the plain container, the grid and the scaled layout.
#include "kx_layouts.h"

#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_shape.h"
#include "kx_streaming.h"

namespace kx {

// Positions or scales child objects inside a container. The grid writes bounds into its children,
// and does so again when a cell size or the orientation changes. The scaled layout leaves the
// children's bounds alone and supplies a matrix instead, so each change of its current or original
// size has to end in MatrixChanged.
KX_IMPLEMENT_CLASS(TkxLayout) {
  b.Property("HitTest", &TkxLayout::HitTest, &TkxLayout::SetHitTest).Default(false);
}

KX_IMPLEMENT_CLASS(TkxGrid) {
  b.Property("ItemWidth", &TkxGrid::ItemWidth, &TkxGrid::SetItemWidth).Default(64.0f);
  b.Property("ItemHeight", &TkxGrid::ItemHeight, &TkxGrid::SetItemHeight).Default(64.0f);
  b.Property("Orientation", &TkxGrid::Orientation, &TkxGrid::SetOrientation).Default(TkxOrientation::kxHorizontal);
}

KX_IMPLEMENT_CLASS(TkxScaledLayout) {
  b.Property("OriginalWidth", &TkxScaledLayout::OriginalWidth, &TkxScaledLayout::SetOriginalWidth);
  b.Property("OriginalHeight", &TkxScaledLayout::OriginalHeight, &TkxScaledLayout::SetOriginalHeight);
}

// ---- TkxLayout

TkxLayout::TkxLayout() { SetHitTest(false); }

void TkxLayout::Paint() { DrawDesignFrame(*this); }

// ---- TkxGrid

void TkxGrid::SetItemWidth(float Value) {
  if (Value == itemWidth_) return;
  itemWidth_ = Value;
  ArrangeChildren();
}

void TkxGrid::SetItemHeight(float Value) {
  if (Value == itemHeight_) return;
  itemHeight_ = Value;
  ArrangeChildren();
}

void TkxGrid::SetOrientation(TkxOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  ArrangeChildren();
}

void TkxGrid::ArrangeChildren() {
  // A call that arrives while the children are being placed returns at once, so SetBounds cannot
  // start a nested arrangement.
  if (arranging_) return;
  TkxFlagGuard guard(arranging_, true);
  const TkxRect m = Margins()->GetRect();
  float x = m.Left, y = m.Top;
  for (int i = 0; i < ChildCount(); ++i) {
    TkxVisualObject* c = ChildAt(i)->AsVisual();
    if (!c) continue;
    const TkxRect p = c->Padding()->GetRect();
    // Padding is taken out of the cell: a 64 x 64 cell with padding 4 on each side leaves a child
    // of 56 x 56.
    c->SetBounds(x + p.Left, y + p.Top, itemWidth_ - p.Left - p.Right, itemHeight_ - p.Top - p.Bottom);
    // An item wraps when the next one would not fit inside the right (or bottom) margin.
    if (orientation_ == TkxOrientation::kxHorizontal) {
      x += itemWidth_;
      // With width 200, no margins and cells of 64, x reaches 192 after the third item and 256 >
      // 200 wraps. The test follows the placement, so a row gets at least one item even when the
      // cell is wider than the grid.
      if (x + itemWidth_ > Width() - m.Right) {
        x = m.Left;
        y += itemHeight_;
      }
    } else {
      y += itemHeight_;
      if (y + itemHeight_ > Height() - m.Bottom) {
        y = m.Top;
        x += itemWidth_;
      }
    }
  }
}

// ---- TkxScaledLayout

void TkxScaledLayout::SetOriginalWidth(float Value) {
  if (Value == originalWidth_) return;
  // The minimum of 1 keeps the division in GetMatrixForChildren away from zero.
  originalWidth_ = Value < 1 ? 1 : Value;
  MatrixChanged();
}

void TkxScaledLayout::SetOriginalHeight(float Value) {
  if (Value == originalHeight_) return;
  originalHeight_ = Value < 1 ? 1 : Value;
  MatrixChanged();
}

void TkxScaledLayout::SetWidth(float Value) {
  inherited::SetWidth(Value);
  // The matrix is computed from Width(), so the notice has to follow the inherited setter.
  MatrixChanged();
}

void TkxScaledLayout::SetHeight(float Value) {
  inherited::SetHeight(Value);
  MatrixChanged();
}

TkxMatrix TkxScaledLayout::GetMatrixForChildren() {
  TkxMatrix m = IdentityMatrix;
  // Width 200 over an original 50 scales by 4. The axes are independent, so proportions may
  // change.
  m.m11 = Width() / originalWidth_;
  m.m22 = Height() / originalHeight_;
  return m;
}

void TkxScaledLayout::Paint() {
  DrawDesignFrame(*this);
  inherited::Paint();
}

// ---- registration

void RegisterLayoutClasses() {
  RegisterObjectCategory("Layout", {&TkxLayout::StaticClassInfo(), &TkxScaledLayout::StaticClassInfo(),
                                    &TkxGrid::StaticClassInfo()});
}

}  // namespace kx
