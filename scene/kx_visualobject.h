#pragma once
// TkxVisualObject: a scene object that takes space: geometry and matrices, alignment of its
// children, painting of its subtree, input and focus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kx_bounds.h"
#include "kx_cursors.h"
#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_keys.h"
#include "kx_menus.h"
#include "kx_object.h"
#include "kx_position.h"

namespace kx {

class TkxBitmap;
class TkxCanvas;
class TkxEffect;

KX_ENUM(TkxAlign, kaNone, kaTopLeft, kaTopRight, kaBottomLeft, kaBottomRight, kaTop, kaLeft, kaRight,
        kaBottom, kaMostLeft, kaMostRight, kaClient, kaContents, kaCenter, kaVertCenter, kaHorzCenter,
        kaHorizontal, kaVertical, kaScale, kaFit)

KX_ENUM(TkxDragMode, kxDragManual, kxDragAutomatic)

// What a drag carries to scene objects.
struct TkxDragObject {
  TObject* Source = nullptr;
  std::vector<std::u16string> Files;
  TValue Data;
};

using TOnPaintEvent = TEvent<TObject*, TkxCanvas*, const TkxRect&>;
using TkxMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, float, float>;
using TkxMouseMoveEvent = TEvent<TObject*, TShiftState, float, float, float, float>;
using TkxMouseWheelEvent = TEvent<TObject*, TShiftState, int, const TkxPoint&, bool&>;
using TkxKeyEvent = TEvent<std::uint16_t&, char16_t&, TShiftState>;
using TkxDragEnterEvent = TEvent<TObject*, const TkxDragObject&, const TkxPoint&>;
using TkxDragOverEvent = TEvent<TObject*, const TkxDragObject&, const TkxPoint&, bool&>;
using TkxDragDropEvent = TEvent<TObject*, const TkxDragObject&, const TkxPoint&>;
using TkxDragLeaveEvent = TEvent<TObject*>;

class TkxVisualObject : public TkxObject {
  KX_CLASS(TkxVisualObject, TkxObject)

private:
  // What adding the object to a parent reads and writes of it comes first in the object, right
  // after the scene object's tree links, so that an add touches one or two cache lines of it.
  TkxAlign align_ = TkxAlign::kaNone;
  bool absMatrixStale_ = true;
  bool updateRectStale_ = true;
  bool absOpacityStale_ = true;
  bool absEnabledStale_ = true;

public:
  TkxVisualObject();
  ~TkxVisualObject() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- geometry
  TkxPosition* Position() const { return const_cast<TkxPosition*>(&position_); }
  void SetPosition(TkxPosition* Value) { position_.Assign(*Value); }
  TkxPosition* Scale() const { return const_cast<TkxPosition*>(&scale_); }
  void SetScale(TkxPosition* Value) { scale_.Assign(*Value); }
  TkxPosition* RotateCenter() const { return const_cast<TkxPosition*>(&rotateCenter_); }
  void SetRotateCenter(TkxPosition* Value) { rotateCenter_.Assign(*Value); }
  float RotateAngle() const { return rotateAngle_; }
  void SetRotateAngle(float Value);
  float Width() const { return width_; }
  float Height() const { return height_; }
  virtual void SetWidth(float Value);
  virtual void SetHeight(float Value);
  TkxAlign Align() const { return align_; }
  void SetAlign(TkxAlign Value);
  TkxBounds* Margins() const { return const_cast<TkxBounds*>(&margins_); }
  void SetMargins(TkxBounds* Value) { margins_.Assign(Value); }
  TkxBounds* Padding() const { return const_cast<TkxBounds*>(&padding_); }
  void SetPadding(TkxBounds* Value) { padding_.Assign(Value); }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  // Field write only: hides a part for one paint without repaint or arrangement.
  void SetVisibleSilently(bool Value) { visible_ = Value; }
  bool Locked() const { return locked_; }
  void SetLocked(bool Value) { locked_ = Value; }
  bool HitTest() const { return hitTest_; }
  void SetHitTest(bool Value) { hitTest_ = Value; }
  float LastWidth() const { return lastWidth_; }
  float LastHeight() const { return lastHeight_; }

  void SetBounds(float X, float Y, float AWidth, float AHeight);
  virtual void SetBoundsRect(const TkxRect& R);
  // Width, LastWidth, Height and LastHeight with no repaint, arrangement or event.
  void SetSizeSilent(float AWidth, float AHeight);

  virtual TkxRect GetLocalRect();
  virtual TkxRect GetBoundsRect();
  virtual TkxRect GetRectInParent();
  virtual TkxRect GetClipRect();
  virtual TkxRect GetAbsoluteRect();
  virtual TkxMatrix GetAbsoluteMatrix();
  TkxMatrix GetInvertAbsoluteMatrix();
  virtual TkxMatrix GetMatrixForChildren();
  virtual TkxPoint GetAbsoluteScale();
  const TkxMatrix& LocalMatrix() const { return localMatrix_; }
  virtual TkxPoint AbsoluteToLocal(const TkxPoint& P);
  virtual TkxPoint LocalToAbsolute(const TkxPoint& P);
  virtual TkxPoint AbsoluteToLocalDirection(const TkxPoint& P);
  virtual TkxPoint LocalToAbsoluteDirection(const TkxPoint& P);
  // Strictly inside the local rect: the edges are outside.
  virtual bool ContainsPoint(float X, float Y);
  virtual void ArrangeChildren();
  void RebuildMatrix();
  virtual void MatrixChanged();
  // Marks the update rects stale here, in the visual parent and in the visual children.
  void InvalidateUpdateRect();
  // Marks stale what the subtree caches from its ancestors (matrices, update rects, enabled
  // state, opacity): the object got another parent.
  void InvalidateInheritedState();

  // ---- painting
  float Opacity() const { return opacity_; }
  void SetOpacity(float Value);
  bool ClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool Value);
  bool ClipParent() const { return clipParent_; }
  void SetClipParent(bool Value) { clipParent_ = Value; }
  bool CanClipped() const { return canClipped_; }
  void SetCanClipped(bool Value) { canClipped_ = Value; }
  bool DesignHide() const { return designHide_; }
  void SetDesignHide(bool Value);
  // At design time the object shows no frame or grips when selected, and presses on it start no
  // grip drag (a selection point marks itself).
  bool NoDesignFrame() const { return noDesignFrame_; }
  void SetNoDesignFrame(bool Value) { noDesignFrame_ = Value; }
  TOnPaintEvent OnPaint;

  TkxCanvas* ObjectCanvas();
  // Whether the object is being painted into another canvas by PaintTo.
  bool IsPaintingTo() const { return canvasOverride_ != nullptr; }
  void RequestRepaint();
  virtual TkxRect GetUpdateRect();
  TkxRect GetChildrenRect();
  virtual TkxRect GetEffectsRect();
  virtual float GetAbsoluteOpacity();
  virtual void OpacityChanged();
  // Marks the subtree's opacity changed, then takes Value as this object's absolute opacity
  // until it is next marked changed (a live copy painted elsewhere with PaintTo).
  void OverrideAbsoluteOpacity(float Value);
  void InvalidateEffectCache() { effectCacheStale_ = true; }
  bool EffectCacheStale() const { return effectCacheStale_; }
  virtual void ApplyStyle();
  virtual void BeforePaint() {}
  virtual void Paint() {}
  virtual void AfterPaint() {}
  virtual void PaintSubtree();
  // The visual children that a paint or a hit test within Area (scene pixels) visits, in child
  // order: all of them here. A parent that knows where its children lie (a list's content)
  // leaves out those that cannot show anything there.
  virtual void ChildrenMeeting(const TkxRect& Area, std::vector<TkxVisualObject*>& Out);
  // The first child with ClipParent among those that can show in Area, or null.
  TkxVisualObject* ClipParentChild(const TkxRect& Area);
  // An area that every child meets.
  static constexpr TkxRect kEverywhere{-1e30f, -1e30f, 1e30f, 1e30f};
  // Draws the effect pictures that go over the object (Over) or beneath it, rebuilt when stale.
  void PaintEffectCache(bool Over);
  // Paints the object and its subtree into Canvas, fitted into ARect, as a child of NewParent.
  void PaintTo(TkxCanvas* Canvas, const TkxRect& ARect, TkxObject* NewParent = nullptr);
  bool HasOverlayEffect();
  bool HasReplacingEffect();

  // ---- input and focus
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool CanFocused() const { return canFocused_; }
  void SetCanFocused(bool Value) { canFocused_ = Value; }
  bool IsMouseOver() const { return isMouseOver_; }
  bool IsFocused() const { return isFocused_; }
  bool IsDragOver() const { return isDragOver_; }
  bool IsVisible() const { return visible_; }
  TkxDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TkxDragMode Value) { dragMode_ = Value; }
  bool DragDisableHighlight() const { return dragDisableHighlight_; }
  void SetDragDisableHighlight(bool Value) { dragDisableHighlight_ = Value; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }
  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& Value) { hint_ = Value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value) { showHint_ = Value; }
  // The platform popup menu shown by ContextMenu; forgotten when it is freed.
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* Value);
  bool AutoCapture = false;

  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave;
  TkxMouseEvent OnMouseDown, OnMouseUp;
  TkxMouseMoveEvent OnMouseMove;
  TkxMouseWheelEvent OnMouseWheel;
  TkxKeyEvent OnKeyDown, OnKeyUp;
  TkxDragEnterEvent OnDragEnter;
  TkxDragOverEvent OnDragOver;
  TkxDragDropEvent OnDragDrop;
  TkxDragLeaveEvent OnDragLeave;

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
  virtual void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
  virtual void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled);
  virtual void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // P in screen coordinates.
  virtual void ContextMenu(const TkxPoint& P);
  virtual void DragEnter(const TkxDragObject& Data, const TkxPoint& P);
  virtual void DragOver(const TkxDragObject& Data, const TkxPoint& P, bool& Accept);
  virtual void DragDrop(const TkxDragObject& Data, const TkxPoint& P);
  virtual void DragLeave();
  virtual void EnterFocus();
  virtual void KillFocus();
  virtual bool GetAbsoluteEnabled();
  void SetFocus();
  void Capture();
  void ReleaseCapture();
  // The topmost object under the scene point P in this subtree, or null.
  TkxVisualObject* ObjectAtPoint(const TkxPoint& P);
  // The same search with Excluded and its whole subtree left out (design-time placement).
  TkxVisualObject* ObjectAtPointExcluding(const TkxPoint& P, const TkxVisualObject* Excluded);
  TkxVisualObject* FindDragTarget(const TkxPoint& P, const TkxDragObject& Data);
  bool IsHitTestable();

  // ---- design-time hooks
  virtual void DesignerSelected() {}
  virtual void DesignerDoubleClicked() {}
  virtual void DesignerInserted() {}

protected:
  bool IsDesignMode();
  bool SceneUpdating();
  // Fires the state trigger on the object and its effects; false once a handler freed it.
  bool FireState(const std::string& Trigger);
  bool arranging_ = false;

private:
  friend class TkxPaintToGuard;
  TkxVisualObject* VisualParent() const;
  void RepaintPlace();
  void MarginsChanged(TObject* Sender);
  void PaddingChanged(TObject* Sender);
  void StoreSize(float& Field, float Value, bool Horizontal);
  // The bounds in scene pixels of a local rect's four corners.
  TkxRect AbsoluteBoundsOf(const TkxRect& R);
  void AfterSizeChange();
  // A child's place in its parent's arrangement, its padding included.
  struct TkxSlot {
    float X, Y, W, H;
  };
  // The passes of the arrangement, one per alignment, each placing its children in order.
  void PlaceAlignedChildren();
  void PlaceChild(TkxVisualObject* C, TkxAlign A, TkxRect& R);
  static TkxSlot TakeSlot(const TkxVisualObject& C, TkxAlign A, const TkxRect& Pad, TkxRect& R);
  void SettleInSlot(const TkxSlot& S, const TkxRect& Pad);
  void FillSlot(const TkxSlot& S, const TkxRect& Pad);
  static void GiveBackUnused(const TkxVisualObject& C, TkxAlign A, const TkxSlot& S, const TkxRect& Pad, TkxRect& R);
  void FitChild(TkxVisualObject* C, const TkxRect& Pad);
  void ScaleChild(TkxVisualObject* C);
  void MoveChildWithCorner(TkxVisualObject* C, TkxAlign A);
  void MarkEnabledStale();
  TkxVisualObject* FindHit(const TkxPoint& P, const TkxDragObject* Data, const TkxVisualObject* Excluded = nullptr);
  void SetSubtreeCanvas(TkxCanvas* Canvas);
  void SetSubtreeNoRepaint(bool Value);
  void RecomputeMatrices();

  float rotateAngle_ = 0;
  float width_ = 50;
  float height_ = 50;
  float lastWidth_ = 50;
  float lastHeight_ = 50;
  bool visible_ = true;
  bool locked_ = false;
  bool hitTest_ = true;

  TkxMatrix localMatrix_ = IdentityMatrix;
  TkxMatrix absMatrix_ = IdentityMatrix;

  float opacity_ = 1;
  bool clipChildren_ = false;
  bool clipParent_ = false;
  bool canClipped_ = true;
  bool designHide_ = false;
  bool noDesignFrame_ = false;
  TkxRect updateRect_;
  bool effectCacheStale_ = true;
  float absOpacity_ = 1;
  TkxCanvas* canvasOverride_ = nullptr;
  bool noRepaint_ = false;
  // One cached picture per effect, each drawn at the effect's own place.
  struct TEffectPicture {
    TkxEffect* Effect = nullptr;  // compared only, never followed
    std::unique_ptr<TkxBitmap> Bitmap;
  };
  std::vector<TEffectPicture> effectPictures_;

  bool enabled_ = true;
  bool canFocused_ = false;
  bool isMouseOver_ = false;
  bool isFocused_ = false;
  bool isDragOver_ = false;
  TkxDragMode dragMode_ = TkxDragMode::kxDragManual;
  bool dragDisableHighlight_ = false;
  TCursor cursor_ = 0;
  std::u16string hint_;
  bool showHint_ = false;
  TPopupMenu* popupMenu_ = nullptr;
  bool pressed_ = false;
  bool doubleClicked_ = false;
  bool absEnabled_ = true;

  // Parts of the object itself rather than separate blocks: freeing many objects costs one
  // allocation less for each, and their fields sit beside the object's own.
  TkxPosition position_;
  TkxPosition scale_;
  TkxPosition rotateCenter_;
  TkxBounds margins_;
  TkxBounds padding_;
};

}  // namespace kx
