// The visual object's input: enabled state, hit tests, pointer and key events, drag and drop,
// focus and capture.
#include "kx_visualobject.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_control.h"
#include "kx_effect.h"
#include "kx_numtext.h"

namespace kx {

// Opacity is marked changed too, because GetAbsoluteOpacity lowers the value of a disabled object
// and caches it.
void TkxVisualObject::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  MarkEnabledStale();
  OpacityChanged();
  RequestRepaint();
}

// Walks the whole subtree, since each descendant's cached state has its ancestors' states folded
// in.
void TkxVisualObject::MarkEnabledStale() {
  absEnabledStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->MarkEnabledStale();
}

// Asks up the visual parents until it meets a fresh cache, filling the caches on the way back. One
// disabled ancestor is enough to disable everything below it.
bool TkxVisualObject::GetAbsoluteEnabled() {
  if (!absEnabledStale_) return absEnabled_;
  TkxVisualObject* p = VisualParent();
  absEnabled_ = p ? (p->GetAbsoluteEnabled() && enabled_) : enabled_;
  absEnabledStale_ = false;
  return absEnabled_;
}

// At design time hitTest_ is not consulted, so an object that lets the pointer through at run time
// can still be picked in the designer.
bool TkxVisualObject::IsHitTestable() {
  if (IsDesignMode()) return !locked_ && !designHide_;
  return hitTest_;
}

// Searches depth first: the children are asked before the object itself, and the last child first,
// because PaintSubtree paints in child order and later children lie on top.
TkxVisualObject* TkxVisualObject::FindHit(const TkxPoint& P, const TkxDragObject* Data, const TkxVisualObject* Excluded) {
  if (this == Excluded) return nullptr;
  const bool design = IsDesignMode();
  if (!visible_ && !design) return nullptr;
  // A disabled control takes its whole subtree out of the search. Objects of other classes are not
  // tested here, so being disabled does not hide them from the pointer.
  if (!design && dynamic_cast<TkxControl*>(this) && !GetAbsoluteEnabled()) return nullptr;
  // A clipping parent's children are reached only through its own rect.
  if (ChildCount() > 0 && !(clipChildren_ && !ContainsPoint(P.X, P.Y)) && !(design && designHide_)) {
    std::vector<TkxVisualObject*> candidates;
    // A rect of zero size at P lets an override leave out the children that cannot lie under the
    // point.
    ChildrenMeeting(RectOf(P.X, P.Y, P.X, P.Y), candidates);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      TkxVisualObject* c = *it;
      if (!(c->visible_ || design)) continue;
      if (TkxVisualObject* hit = c->FindHit(P, Data, Excluded)) return hit;
    }
  }
  // Reached only when no child was hit, so an object with hitTest_ off still lets its children be
  // found, and so does a non-clipping one when P is outside its own rect.
  if (!ContainsPoint(P.X, P.Y) || !IsHitTestable()) return nullptr;
  if (Data) {
    // In a drag search an object counts only if its DragOver accepts. After a refusal the search
    // goes on to whatever lies beneath, so one search may call the drag-over handlers of several
    // objects.
    bool accept = false;
    DragOver(*Data, P, accept);
    if (!accept) return nullptr;
  }
  return this;
}

TkxVisualObject* TkxVisualObject::ObjectAtPoint(const TkxPoint& P) { return FindHit(P, nullptr); }

TkxVisualObject* TkxVisualObject::ObjectAtPointExcluding(const TkxPoint& P, const TkxVisualObject* Excluded) {
  return FindHit(P, nullptr, Excluded);
}

TkxVisualObject* TkxVisualObject::FindDragTarget(const TkxPoint& P, const TkxDragObject& Data) {
  return FindHit(P, &Data);
}

// The reference is tested after the first call because the effects may not be walked on a freed
// object, and again for the result, because their triggers can free it as well.
bool TkxVisualObject::FireState(const std::string& Trigger) {
  TWeakRef<TkxVisualObject> self(this);
  FireTrigger(this, Trigger);
  if (!self) return false;
  FireTriggerOnEffects(this, Trigger);
  return bool(self);
}

void TkxVisualObject::Click() { OnClick(this); }

void TkxVisualObject::DblClick() { OnDblClick(this); }

void TkxVisualObject::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  IkxScene* scene = Scene();
  // An automatic drag takes over the whole press: no focus change, no OnMouseDown, and no mark
  // that would let the release count as a click.
  if (dragMode_ == TkxDragMode::kxDragAutomatic && scene) {
    scene->BeginHostDrag(this);
    return;
  }
  const bool dbl = Shift.Contains(TShiftStateFlag::ssDouble);
  if (dbl && scene && scene->IsDesignTime()) scene->SetDesignClicked(this);
  if (canFocused_ && !isFocused_ && scene && scene->GetFocused() != this) SetFocus();
  TWeakRef<TkxVisualObject> self(this);
  OnMouseDown(this, Button, Shift, X, Y);
  if (!self) return;
  // A right press ends with the context menu and neither captures the pointer nor marks a click. X
  // and Y are local, so they go to scene pixels, lose their fraction (12.7 becomes 12) and are
  // then turned into screen coordinates.
  if (Button == TMouseButton::mbRight) {
    const TkxPoint a = LocalToAbsolute(PointOf(X, Y));
    TPoint p{std::int32_t(Trunc(a.X)), std::int32_t(Trunc(a.Y))};
    if (Scene()) p = Scene()->ClientToScreen(p);
    ContextMenu(PointOf(float(p.X), float(p.Y)));
    return;
  }
  if (AutoCapture) Capture();
  if (dbl) {
    DblClick();
    if (!self) return;
    // Keeps the release that ends the double click from raising Click as well.
    doubleClicked_ = true;
  } else if (Button == TMouseButton::mbLeft) {
    pressed_ = true;
  }
}

void TkxVisualObject::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  OnMouseMove(this, Shift, X, Y, Dx, Dy);
}

void TkxVisualObject::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxVisualObject> self(this);
  // Capture is dropped before the handler runs, so a capture that the handler takes itself is
  // kept.
  ReleaseCapture();
  OnMouseUp(this, Button, Shift, X, Y);
  if (!self) return;
  // The marks are cleared before Click runs, so a handler may free the object.
  const bool click = pressed_ && !doubleClicked_ && PointInRect(PointOf(X, Y), GetLocalRect());
  if (click) pressed_ = false;
  doubleClicked_ = false;
  if (click) Click();
}

void TkxVisualObject::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  const TkxPoint pos = Scene() ? Scene()->GetMousePos() : TkxPoint{};
  OnMouseWheel(this, Shift, WheelDelta, pos, Handled);
}

void TkxVisualObject::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  // The menu key opens the context menu at the middle of the object, local 25, 25 for one of 50 by
  // 50, and OnKeyDown does not see the key.
  if (Key == VK_APPS) {
    const TkxPoint a = LocalToAbsolute(PointOf(width_ / 2, height_ / 2));
    TPoint p{std::int32_t(Trunc(a.X)), std::int32_t(Trunc(a.Y))};
    if (Scene() && Scene()->GetComponent()) p = Scene()->ClientToScreen(p);
    ContextMenu(PointOf(float(p.X), float(p.Y)));
    return;
  }
  OnKeyDown(Key, KeyChar, Shift);
}

void TkxVisualObject::KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) { OnKeyUp(Key, KeyChar, Shift); }

void TkxVisualObject::MouseEnter() {
  // The flag changes before the trigger fires. MouseLeave fires the same trigger name, so only the
  // flag's value tells entering from leaving.
  isMouseOver_ = true;
  TWeakRef<TkxVisualObject> self(this);
  FireState("IsMouseOver");
  if (self) OnMouseEnter(this);
}

void TkxVisualObject::MouseLeave() {
  isMouseOver_ = false;
  TWeakRef<TkxVisualObject> self(this);
  FireState("IsMouseOver");
  if (self) OnMouseLeave(this);
}

void TkxVisualObject::ContextMenu(const TkxPoint& P) {
  if (!popupMenu_) return;
  // Set before the menu opens, so that its handlers can tell which object it was opened for.
  popupMenu_->PopupComponent = this;
  popupMenu_->Popup(int(Round(P.X)), int(Round(P.Y)));
}

void TkxVisualObject::DragEnter(const TkxDragObject& Data, const TkxPoint& P) {
  // The repaint shows the frame that PaintSubtree draws around an object with this flag, unless
  // dragDisableHighlight_ is set.
  isDragOver_ = true;
  RequestRepaint();
  TWeakRef<TkxVisualObject> self(this);
  FireState("IsDragOver");
  if (self) OnDragEnter(this, Data, P);
}

void TkxVisualObject::DragOver(const TkxDragObject& Data, const TkxPoint& P, bool& Accept) {
  OnDragOver(this, Data, P, Accept);
}

void TkxVisualObject::DragDrop(const TkxDragObject& Data, const TkxPoint& P) {
  // A drop clears the flag itself, so the frame goes away without a DragLeave call.
  isDragOver_ = false;
  RequestRepaint();
  TWeakRef<TkxVisualObject> self(this);
  FireState("IsDragOver");
  if (self) OnDragDrop(this, Data, P);
}

void TkxVisualObject::DragLeave() {
  isDragOver_ = false;
  RequestRepaint();
  TWeakRef<TkxVisualObject> self(this);
  FireState("IsDragOver");
  if (self) OnDragLeave(this);
}

// Only asks the scene for the focus; isFocused_ is changed by EnterFocus and KillFocus.
void TkxVisualObject::SetFocus() {
  if (canFocused_ && Scene()) Scene()->SetFocused(this);
}

void TkxVisualObject::EnterFocus() {
  if (!canFocused_) return;
  isFocused_ = true;
  RequestRepaint();
  FireState("IsFocused");
}

void TkxVisualObject::KillFocus() {
  if (!canFocused_) return;
  isFocused_ = false;
  RequestRepaint();
  FireState("IsFocused");
}

void TkxVisualObject::Capture() {
  if (Scene()) Scene()->SetCaptured(this);
}

void TkxVisualObject::ReleaseCapture() {
  // MouseUp calls this without knowing who holds the capture, so the test keeps it from taking the
  // capture away from another object.
  if (Scene() && Scene()->GetCaptured() == this) Scene()->SetCaptured(nullptr);
}

}  // namespace kx
