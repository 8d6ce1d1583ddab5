/*
 * Keeps a button's picture as state of the button and brings it to the screen in two ways. The
 * path button owns its path data and brushes and copies its settings into the parts of its style
 * whenever one of them changes or a style is bound. The bitmap button leaves the style out of it:
 * its Paint asks StateBitmap for the picture that fits the pressed and hot state, and the mouse
 * and trigger overrides request the repaints. In both, the owned objects report edits through
 * handlers, so changing them in place is enough.
 */
#pragma once
// Buttons that show a picture of their own: the path button draws vector path data in its
// style's "path" part; the bitmap state button draws one of three bitmaps itself, for the
// normal, hot and pressed states.
#include <memory>

#include "kx_bitmap.h"
#include "kx_buttons.h"
#include "kx_pathdata.h"

namespace kx {

class TkxPathButton : public TkxButton {
  KX_CLASS(TkxPathButton, TkxButton)
  TkxPathButton();
  ~TkxPathButton() override;
  void Initialize() override;

  TkxPathData* Path() const { return path_.get(); }
  // Copies into the button's own object, which keeps its change handler and its address.
  void SetPath(const TkxPathData* Value) { path_->Assign(Value); }
  TkxBrush* PathFill() const { return pathFill_.get(); }
  void SetPathFill(const TkxBrush* Value) { pathFill_->Assign(Value); }
  TkxBrush* PathStroke() const { return pathStroke_.get(); }
  void SetPathStroke(const TkxBrush* Value) { pathStroke_->Assign(Value); }
  TkxButtonLayout PathLayout() const { return pathLayout_; }
  void SetPathLayout(TkxButtonLayout Value);
  float PathSpacing() const { return pathSpacing_; }
  // The four float setters share SetLayoutValue, which stores the value and rebinds the style
  // parts outside loading.
  void SetPathSpacing(float Value) { SetLayoutValue(pathSpacing_, Value); }
  float PathSize() const { return pathSize_; }
  void SetPathSize(float Value) { SetLayoutValue(pathSize_, Value); }
  float PathPadding() const { return pathPadding_; }
  void SetPathPadding(float Value) { SetLayoutValue(pathPadding_, Value); }
  float PathStrokeThickness() const { return pathStrokeThickness_; }
  void SetPathStrokeThickness(float Value) { SetLayoutValue(pathStrokeThickness_, Value); }
  TkxStrokeCap PathStrokeCap() const { return pathStrokeCap_; }
  void SetPathStrokeCap(TkxStrokeCap Value);
  TkxStrokeDash PathStrokeDash() const { return pathStrokeDash_; }
  void SetPathStrokeDash(TkxStrokeDash Value);
  TkxStrokeJoin PathStrokeJoin() const { return pathStrokeJoin_; }
  void SetPathStrokeJoin(TkxStrokeJoin Value);

  // Also the way changed settings are applied, not just a reaction to a new style.
  void BindStyleParts() override;

private:
  void SetLayoutValue(float& Field, float Value);
  void PathChanged();

  // Created in the constructor and kept until destruction, so the getters above do not return
  // null.
  std::unique_ptr<TkxPathData> path_;
  std::unique_ptr<TkxBrush> pathFill_;
  std::unique_ptr<TkxBrush> pathStroke_;
  TkxButtonLayout pathLayout_ = TkxButtonLayout::kxGlyphLeft;
  float pathSpacing_ = 0;
  // The size handed to PlaceGlyphPart together with the layout and the spacing.
  float pathSize_ = 32;
  // Applied to all four sides of both the "pathowner" part and the "text" part.
  float pathPadding_ = 2;
  float pathStrokeThickness_ = 1;
  TkxStrokeCap pathStrokeCap_ = TkxStrokeCap::kxCapFlat;
  TkxStrokeDash pathStrokeDash_ = TkxStrokeDash::kxDashSolid;
  TkxStrokeJoin pathStrokeJoin_ = TkxStrokeJoin::kxJoinMiter;
};

// Differs from its base class in where the glyph starts out: on top instead of on the left.
class TkxToolPathButton : public TkxPathButton {
  KX_CLASS(TkxToolPathButton, TkxPathButton)
  void Initialize() override;
};

class TkxBitmapStateButton : public TkxButton {
  KX_CLASS(TkxBitmapStateButton, TkxButton)
  TkxBitmapStateButton();
  ~TkxBitmapStateButton() override;
  void Initialize() override;

  // The setters copy the given bitmap.
  TkxBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(const TkxBitmap* Value) { bitmap_->Assign(Value); }
  TkxBitmap* BitmapHot() const { return bitmapHot_.get(); }
  void SetBitmapHot(const TkxBitmap* Value) { bitmapHot_->Assign(Value); }
  TkxBitmap* BitmapDown() const { return bitmapDown_.get(); }
  void SetBitmapDown(const TkxBitmap* Value) { bitmapDown_->Assign(Value); }
  // The bitmap for the current state.
  TkxBitmap* StateBitmap() const;

  void MouseEnter() override;
  void MouseLeave() override;
  // Watches for the pressed state, which reaches the button as a trigger.
  void FireTrigger(TkxObject* Instance, const std::string& Trigger) override;
  void Paint() override;

private:
  // One bitmap per state, each 1 by 1 until it is assigned.
  std::unique_ptr<TkxBitmap> bitmap_;
  std::unique_ptr<TkxBitmap> bitmapHot_;
  std::unique_ptr<TkxBitmap> bitmapDown_;
};

}  // namespace kx
