#pragma once
// Layout objects: an invisible container, a grid of equal cells and a layout that scales its
// children from a design size to its current size.
#include "kx_visualobject.h"

namespace kx {

KX_ENUM(TkxOrientation, kxHorizontal, kxVertical)

class TkxLayout : public TkxVisualObject {
  KX_CLASS(TkxLayout, TkxVisualObject)
  TkxLayout();
  void Paint() override;
};

// Places its visual children in cells of ItemWidth x ItemHeight, row by row or column by column.
class TkxGrid : public TkxVisualObject {
  KX_CLASS(TkxGrid, TkxVisualObject)
  float ItemWidth() const { return itemWidth_; }
  void SetItemWidth(float Value);
  float ItemHeight() const { return itemHeight_; }
  void SetItemHeight(float Value);
  TkxOrientation Orientation() const { return orientation_; }
  void SetOrientation(TkxOrientation Value);
  void ArrangeChildren() override;

private:
  float itemWidth_ = 64;
  float itemHeight_ = 64;
  TkxOrientation orientation_ = TkxOrientation::kxHorizontal;
};

// Draws and hit-tests its children scaled by its size over OriginalWidth x OriginalHeight.
class TkxScaledLayout : public TkxVisualObject {
  KX_CLASS(TkxScaledLayout, TkxVisualObject)
  float OriginalWidth() const { return originalWidth_; }
  void SetOriginalWidth(float Value);
  float OriginalHeight() const { return originalHeight_; }
  void SetOriginalHeight(float Value);
  void SetWidth(float Value) override;
  void SetHeight(float Value) override;
  TkxMatrix GetMatrixForChildren() override;
  void Paint() override;

private:
  float originalWidth_ = 50;
  float originalHeight_ = 50;
};

// Registers the layouts under "Layout" for the design-time menus and for streaming.
void RegisterLayoutClasses();

}  // namespace kx
