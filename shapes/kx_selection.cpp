// The selection frame with its corner grips, and the selection point.
#include "kx_selection.h"

#include <cmath>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_numtext.h"

namespace kx {

// Each default given here equals the initial value of its field in the class; change the two
// together.
KX_IMPLEMENT_CLASS(TkxSelection) {
  b.Property("GripSize", &TkxSelection::GripSize, &TkxSelection::SetGripSize).Default(3.0f);
  b.Property("ParentBounds", &TkxSelection::ParentBounds, &TkxSelection::SetParentBounds).Default(true);
  b.Property("HideSelection", &TkxSelection::HideSelection, &TkxSelection::SetHideSelection).Default(false);
  b.Property("MinSize", &TkxSelection::MinSize, &TkxSelection::SetMinSize).Default(15);
  b.Property("Proportional", &TkxSelection::Proportional, &TkxSelection::SetProportional).Default(false);
  b.Property("OnChange", &TkxSelection::OnChange, &TkxSelection::OnChange);
  b.Property("OnTrack", &TkxSelection::OnTrack, &TkxSelection::OnTrack);
}

KX_IMPLEMENT_CLASS(TkxSelectionPoint) {
  b.Property("ParentBounds", &TkxSelectionPoint::ParentBounds, &TkxSelectionPoint::SetParentBounds)
      .Default(true);
  b.Property("OnChange", &TkxSelectionPoint::OnChange, &TkxSelectionPoint::OnChange);
  b.Property("OnTrack", &TkxSelectionPoint::OnTrack, &TkxSelectionPoint::OnTrack);
}

namespace {

constexpr TkxColor kFrameBlue = 0xFF1072C5;

// True whenever the left button is among the flags; other flags may be set beside it.
bool LeftOnly(TShiftState S) { return S.Contains(TShiftStateFlag::ssLeft); }

// The mouse point, given in Obj's local coordinates, in the coordinates of Obj's parent (the scene
// point without a visual parent), clamped into the parent with Bounded.
TkxPoint PointInParent(TkxVisualObject& Obj, float X, float Y, bool Bounded) {
  TkxPoint p = Obj.LocalToAbsolute(PointOf(X, Y));
  TkxVisualObject* parent = Obj.Parent() ? Obj.Parent()->AsVisual() : nullptr;
  if (!parent) return p;
  // With a parent of 100 x 50, the point (120, -5) becomes (100, 0) when Bounded is set and stays
  // as it is otherwise.
  p = parent->AbsoluteToLocal(p);
  if (Bounded) {
    if (p.Y < 0) p.Y = 0;
    if (p.X < 0) p.X = 0;
    if (p.X > parent->Width()) p.X = parent->Width();
    if (p.Y > parent->Height()) p.Y = parent->Height();
  }
  return p;
}

}  // namespace

// ---- TkxSelection

TkxSelection::TkxSelection() { AutoCapture = true; }

// The size is held between 1 and 20: 25 is stored as 20 and 0.5 as 1. It is the reach of a grip
// from its corner, so a grip is drawn twice as wide.
void TkxSelection::SetGripSize(float Value) {
  if (Value == gripSize_) return;
  gripSize_ = Value > 20 ? 20 : (Value < 1 ? 1 : Value);
  RequestRepaint();
}

void TkxSelection::SetHideSelection(bool Value) {
  if (Value == hideSelection_) return;
  hideSelection_ = Value;
  RequestRepaint();
}

// Values below 1 become 1, which keeps a dragged frame from ending with an empty side. The present
// size is not touched; the limit is applied by the next grip drag.
void TkxSelection::SetMinSize(int Value) {
  if (Value == minSize_) return;
  minSize_ = Value < 1 ? 1 : Value;
}

TkxRect TkxSelection::GetAbsoluteRect() {
  TkxRect r = inherited::GetAbsoluteRect();
  InflateRect(r, 5, 5);
  return r;
}

TkxRect TkxSelection::GetUpdateRect() {
  TkxRect r = inherited::GetUpdateRect();
  InflateRect(r, gripSize_ / 2, gripSize_ / 2);
  return r;
}

// Gives the grip's centre in the frame's local coordinates; the default case is the bottom-left
// corner.
TkxPoint TkxSelection::GripCorner(int Grip) const {
  switch (Grip) {
    case gTopLeft: return PointOf(0, 0);
    case gTopRight: return PointOf(Width(), 0);
    case gBottomRight: return PointOf(Width(), Height());
    default: return PointOf(0, Height());
  }
}

// The test is a square with its edges included, although the grip is drawn round. With a grip size
// of 3 the top-left grip takes local points from -3 to 3 on both axes.
bool TkxSelection::InGrip(int Grip, const TkxPoint& P) const {
  const TkxPoint c = GripCorner(Grip);
  const float g = gripSize_;
  return P.X >= c.X - g && P.X <= c.X + g && P.Y >= c.Y - g && P.Y <= c.Y + g;
}

void TkxSelection::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  downPos_ = PointOf(X, Y);
  if (Button != TMouseButton::mbLeft) return;
  // Grips are tried before the inside, since part of each grip lies over the frame. Where grips
  // overlap on a small frame, the first in this order wins.
  for (int g : {gTopLeft, gTopRight, gBottomRight, gBottomLeft})
    if (InGrip(g, downPos_)) {
      gripDrag_[g] = true;
      return;
    }
  moving_ = true;
}

// X and Y are local to the frame, which moves along with the pointer, so their distance from
// downPos_ is the step still to be made. At position 10, pressed at 5 and now at 12, an unrotated
// frame goes to 17, and the resting pointer then reads 5 again.
void TkxSelection::MoveFrame(float X, float Y) {
  float nx = Position()->X() + (X - downPos_.X);
  float ny = Position()->Y() + (Y - downPos_.Y);
  TkxVisualObject* parent = Parent() ? Parent()->AsVisual() : nullptr;
  if (parentBounds_ && parent) {
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    // The right and bottom limits come last and so win over the first two: a frame 120 wide in a
    // parent 100 wide is placed at -20.
    if (nx + Width() > parent->Width()) nx = parent->Width() - Width();
    if (ny + Height() > parent->Height()) ny = parent->Height() - Height();
  }
  Position()->SetPoint(PointOf(nx, ny));
  OnTrack(this);
}

// Resizes in a fixed order: follow the pointer, make the frame square if asked, then lift short
// sides to MinSize. OnTrack comes after all three, so its handler sees the final size.
void TkxSelection::DragGrip(int Grip, float X, float Y) {
  TkxVisualObject* parent = Parent() ? Parent()->AsVisual() : nullptr;
  const TkxPoint p = PointInParent(*this, X, Y, parentBounds_ && parent);
  RequestRepaint();
  MoveGripTo(Grip, p);
  if (proportional_) SquareAboutOppositeCorner(Grip);
  // A grip pulled past the opposite corner can ask for a zero or negative side, which is raised
  // here. A square stays square, as both sides are lifted alike: 10 x 10 becomes 15 x 15 with a
  // minimum of 15.
  if (Width() < float(minSize_)) SetWidth(float(minSize_));
  if (Height() < float(minSize_)) SetHeight(float(minSize_));
  OnTrack(this);
  RequestRepaint();
}

// Resizes the frame so that the grip's corner follows the pointer P (in the parent's
// coordinates, taken from where the press fell inside the grip); the opposite corner stays.
void TkxSelection::MoveGripTo(int Grip, const TkxPoint& P) {
  TkxVisualObject* parent = Parent() ? Parent()->AsVisual() : nullptr;
  const TkxPoint d = downPos_;
  // A displacement in the parent's coordinates, seen in the frame's own.
  auto own = [&](TkxPoint D) {
    if (!parent) return D;
    // Position is kept in the parent's coordinates but width and height in the frame's own, so a
    // rotated or scaled frame needs the displacement converted before it changes the size.
    return AbsoluteToLocalDirection(parent->LocalToAbsoluteDirection(D));
  };
  // Taken before any setter runs, because the cases below need the old position to work out the
  // size change.
  const TkxPoint pos = Position()->GetPoint();
  switch (Grip) {
    case gTopLeft: {
      const TkxPoint D = own(PointOf(pos.X - (d.X + P.X), pos.Y - (d.Y + P.Y)));
      // The width grows by as much as the left edge moves left, which holds the right edge. In an
      // unrotated frame, left 10, width 50 and a new left of 4 give D.X = 6 and width 56, so the
      // right edge stays at 60.
      SetWidth(Width() + D.X);
      SetHeight(Height() + D.Y);
      Position()->SetPoint(PointOf(d.X + P.X, d.Y + P.Y));
      break;
    }
    case gTopRight: {
      const TkxPoint D = own(PointOf(P.X - pos.X, pos.Y - (d.Y + P.Y)));
      SetWidth(D.X);
      SetHeight(Height() + D.Y);
      Position()->SetY(d.Y + P.Y);
      break;
    }
    case gBottomRight: {
      // The top-left corner is fixed here, so the size is just the distance to the pointer: from
      // (10, 10) to (60, 40) gives 50 x 30 without rotation or scaling.
      const TkxPoint D = own(PointOf(P.X - pos.X, P.Y - pos.Y));
      SetWidth(D.X);
      SetHeight(D.Y);
      break;
    }
    default: {
      const TkxPoint D = own(PointOf(pos.X - (d.X + P.X), P.Y - pos.Y));
      SetWidth(Width() + D.X);
      Position()->SetX(d.X + P.X);
      SetHeight(D.Y);
      break;
    }
  }
}

// Makes the frame a square whose side is the mean of its two sides, keeping the corner opposite
// the grip where it is.
void TkxSelection::SquareAboutOppositeCorner(int Grip) {
  const float side = float(Round((Height() + Width()) / 2));
  switch (Grip) {
    case gTopLeft: {
      const TkxPoint now = Position()->GetPoint();
      // The position must be set while Width and Height still hold the old sides. A 40 x 30 frame
      // gets side 35; with its left at 10 it moves to 15, and the right edge stays at 50.
      Position()->SetPoint(PointOf(Width() + now.X - side, Height() + now.Y - side));
      SetWidth(side);
      SetHeight(side);
      break;
    }
    case gTopRight:
      SetWidth(side);
      // Width is already the new side and Height still the old one, so their difference is the
      // shift that holds the bottom edge. Setting the height first would make that shift zero.
      Position()->SetY(Height() + Position()->Y() - Width());
      SetHeight(Width());
      break;
    case gBottomRight:
      SetWidth(side);
      SetHeight(Width());
      break;
    default:
      SetHeight(side);
      // The same with the axes exchanged: Height is the new side, Width the old one, and the right
      // edge is held.
      Position()->SetX(Width() + Position()->X() - Height());
      SetWidth(Height());
      break;
  }
}

void TkxSelection::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  // Only a move with no flags set updates the hover marks, so they keep their state during a drag.
  // A repaint is requested only when a mark changes.
  if (Shift.Empty()) {
    movePos_ = PointOf(X, Y);
    for (int g : {gTopLeft, gTopRight, gBottomRight, gBottomLeft}) {
      const bool in = InGrip(g, movePos_);
      if (in != gripHover_[g]) {
        gripHover_[g] = in;
        RequestRepaint();
      }
    }
    return;
  }
  if (!LeftOnly(Shift)) return;
  movePos_ = PointOf(X, Y);
  if (moving_) {
    MoveFrame(X, Y);
    return;
  }
  for (int g : {gTopLeft, gTopRight, gBottomRight, gBottomLeft})
    if (gripDrag_[g]) {
      DragGrip(g, X, Y);
      return;
    }
}

// Any button's release ends the drag, and a press and release without movement raises OnChange
// too. The flags are cleared before the event, so the handler finds the frame at rest.
void TkxSelection::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  bool dragged = moving_;
  for (bool f : gripDrag_) dragged = dragged || f;
  moving_ = false;
  for (bool& f : gripDrag_) f = false;
  if (dragged) OnChange(this);
}

void TkxSelection::MouseLeave() {
  inherited::MouseLeave();
  for (bool& f : gripHover_) f = false;
  RequestRepaint();
}

// X and Y are scene coordinates. The grips reach beyond the frame's bounds by the grip size, so
// the inherited test alone would miss presses on their outer parts.
bool TkxSelection::ContainsPoint(float X, float Y) {
  if (inherited::ContainsPoint(X, Y)) return true;
  const TkxPoint l = AbsoluteToLocal(PointOf(X, Y));
  for (int g : {gTopLeft, gTopRight, gBottomRight, gBottomLeft})
    if (InGrip(g, l)) return true;
  return false;
}

void TkxSelection::Paint() {
  // Only the drawing is suppressed; the mouse handlers and the hit test do not look at
  // hideSelection_.
  if (hideSelection_) return;
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const float o = GetAbsoluteOpacity();
  TkxRect r = GetLocalRect();
  // Insetting by half of the 1-wide stroke keeps the dashed outline inside the local rect.
  InflateRect(r, -0.5f, -0.5f);
  c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  c->Fill().SetSolidColor(0xFFFFFFFF);
  c->StrokeThickness = 1;
  c->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  c->Stroke().SetSolidColor(kFrameBlue);
  c->SetStrokeDash(TkxStrokeDash::kxDashDash);
  c->DrawRect(r, 0, 0, AllCorners(), o, TkxCornerType::kxCornerRound);
  // The grips' outlines are drawn with the same stroke and would be dashed without this.
  c->SetStrokeDash(TkxStrokeDash::kxDashSolid);
  for (int g : {gTopLeft, gTopRight, gBottomLeft, gBottomRight}) {
    const TkxPoint k = GripCorner(g);
    const TkxRect grip = RectOf(k.X - gripSize_, k.Y - gripSize_, k.X + gripSize_, k.Y + gripSize_);
    c->Fill().SetSolidColor(gripHover_[g] ? 0xFFFF0000 : 0xFFFFFFFF);
    c->FillEllipse(grip, o);
    c->DrawEllipse(grip, o);
  }
}

// ---- TkxSelectionPoint

TkxSelectionPoint::TkxSelectionPoint() {
  AutoCapture = true;
  SetNoDesignFrame(true);
}

void TkxSelectionPoint::Initialize() {
  inherited::Initialize();
  inherited::SetWidth(6);
  inherited::SetHeight(6);
}

// The inherited setter is named explicitly because these overrides discard the value they are
// given.
void TkxSelectionPoint::SetWidth(float) { inherited::SetWidth(6); }

void TkxSelectionPoint::SetHeight(float) { inherited::SetHeight(6); }

// The circle is centred on the local origin and spans -3 to 3, while the bounds span 0 to 6. The
// added 3 takes in the part to the left of and above the bounds.
TkxRect TkxSelectionPoint::GetUpdateRect() {
  TkxRect r = inherited::GetUpdateRect();
  InflateRect(r, 3, 3);
  return r;
}

void TkxSelectionPoint::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button == TMouseButton::mbLeft) dragging_ = true;
}

void TkxSelectionPoint::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  // dragging_ alone decides, not Shift. The centre goes to the pointer itself, wherever inside the
  // circle the press fell.
  if (!dragging_ || !Parent()) return;
  TkxVisualObject* parent = Parent()->AsVisual();
  Position()->SetPoint(PointInParent(*this, X, Y, parentBounds_ && parent));
  OnTrack(this);
}

void TkxSelectionPoint::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  const bool dragged = dragging_;
  dragging_ = false;
  if (dragged) OnChange(this);
}

void TkxSelectionPoint::MouseEnter() {
  inherited::MouseEnter();
  // Paint chooses the fill by IsMouseOver, so entering and leaving both need a repaint.
  RequestRepaint();
}

void TkxSelectionPoint::MouseLeave() {
  inherited::MouseLeave();
  RequestRepaint();
}

// Tests a square around the local origin instead of the bounds, with its edges left out: 2.9 is
// inside, 3 is not.
bool TkxSelectionPoint::ContainsPoint(float X, float Y) {
  const TkxPoint l = AbsoluteToLocal(PointOf(X, Y));
  return std::fabs(l.X) < 3 && std::fabs(l.Y) < 3;
}

void TkxSelectionPoint::Paint() {
  inherited::Paint();
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const bool selected = Scene() && Scene()->GetSelected() == this;
  c->StrokeThickness = 1;
  c->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  c->Stroke().SetSolidColor(kFrameBlue);
  c->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  c->Fill().SetSolidColor(IsMouseOver() || selected ? 0xFFFF0000 : 0xFFFFFFFF);
  const float o = GetAbsoluteOpacity();
  c->FillEllipse(RectOf(-3, -3, 3, 3), o);
  c->DrawEllipse(RectOf(-3, -3, 3, 3), o);
}

}  // namespace kx
