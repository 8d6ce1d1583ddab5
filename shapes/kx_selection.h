/*
 * Lets the user drag two kinds of scene object and reports the drag through events. A left press
 * starts a drag, mouse moves then change the position or size and raise OnTrack, and the release
 * clears the drag state and raises OnChange. Mouse points arrive in the object's local
 * coordinates, while Position is in the parent's. The drawing reaches outside the object's bounds
 * in both classes, so Paint, ContainsPoint and GetUpdateRect have to be kept in step.
 */
#pragma once
// TkxSelection: a frame the user moves by its inside and resizes by four round corner grips.
// TkxSelectionPoint: a small draggable point centred on its Position.
#include "kx_visualobject.h"

namespace kx {

class TkxSelection : public TkxVisualObject {
  KX_CLASS(TkxSelection, TkxVisualObject)
  TkxSelection();

  float GripSize() const { return gripSize_; }
  void SetGripSize(float Value);
  bool ParentBounds() const { return parentBounds_; }
  void SetParentBounds(bool Value) { parentBounds_ = Value; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value);
  int MinSize() const { return minSize_; }
  void SetMinSize(int Value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool Value) { proportional_ = Value; }
  TNotifyEvent OnChange;
  TNotifyEvent OnTrack;

  TkxRect GetAbsoluteRect() override;
  TkxRect GetUpdateRect() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseLeave() override;
  void Paint() override;
  bool ContainsPoint(float X, float Y) override;

private:
  // The values index gripDrag_ and gripHover_, and gCount sizes both arrays, so it must stay last.
  enum TGrip { gTopLeft, gTopRight, gBottomRight, gBottomLeft, gCount };
  TkxPoint GripCorner(int Grip) const;
  bool InGrip(int Grip, const TkxPoint& P) const;
  void MoveFrame(float X, float Y);
  void DragGrip(int Grip, float X, float Y);
  void MoveGripTo(int Grip, const TkxPoint& P);
  void SquareAboutOppositeCorner(int Grip);

  // Distance from a corner to the edge of its grip, 1 to 20 when set through SetGripSize.
  float gripSize_ = 3;
  bool parentBounds_ = true;
  bool hideSelection_ = false;
  int minSize_ = 15;
  bool proportional_ = false;
  // The last press of any button, in the frame's local coordinates; moves and resizes are reckoned
  // from it.
  TkxPoint downPos_;
  TkxPoint movePos_;
  bool moving_ = false;
  // Set by a left press on a grip and cleared by the next release; moving_ is the counterpart for
  // the inside.
  bool gripDrag_[gCount] = {};
  bool gripHover_[gCount] = {};
};

class TkxSelectionPoint : public TkxVisualObject {
  KX_CLASS(TkxSelectionPoint, TkxVisualObject)
  TkxSelectionPoint();
  void Initialize() override;

  bool ParentBounds() const { return parentBounds_; }
  void SetParentBounds(bool Value) { parentBounds_ = Value; }
  TNotifyEvent OnChange;
  TNotifyEvent OnTrack;

  // The point stays 6 x 6 whatever size it is given.
  void SetWidth(float Value) override;
  void SetHeight(float Value) override;
  TkxRect GetUpdateRect() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint() override;
  bool ContainsPoint(float X, float Y) override;

private:
  bool parentBounds_ = true;
  bool dragging_ = false;
};

}  // namespace kx
