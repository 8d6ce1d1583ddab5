// The visual object: its properties, geometry and matrices, and the arrangement of aligned
// children. Painting and input have their own sources.
#include "kx_visualobject.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_control.h"
#include "kx_effect.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"

namespace kx {

namespace {

// Becomes true at the first arrangement that meets an aligned child; until then an arrangement
// has no child to place and skips the passes. It only saves that work: an arrangement leaves the
// same state whether it is set or not.
bool gAlignedChildrenSeen = false;

// Points are row vectors here, so the offsets sit in the third row and apply only to a vector
// whose third component is 1.
TkxMatrix TranslationMatrix(float X, float Y) {
  TkxMatrix m = IdentityMatrix;
  m.m31 = X;
  m.m32 = Y;
  return m;
}

// Returns the product by value so that steps can be nested. A acts on a point first and B second,
// so swapping the arguments changes the result.
TkxMatrix Multiply(const TkxMatrix& A, const TkxMatrix& B) {
  TkxMatrix c;
  MatrixMultiply(A, B, c);
  return c;
}

}  // namespace

// Properties registered with a getter alone, such as IsFocused, cannot be set through this table.
// "IsVisible" is also the name SetVisible passes to FireTrigger, so a rename has to cover both
// places.
KX_IMPLEMENT_CLASS(TkxVisualObject) {
  b.Property("Position", &TkxVisualObject::Position, &TkxVisualObject::SetPosition);
  b.Property("Scale", &TkxVisualObject::Scale, &TkxVisualObject::SetScale);
  b.Property("RotateCenter", &TkxVisualObject::RotateCenter, &TkxVisualObject::SetRotateCenter);
  b.Property("Position", &TkxVisualObject::Position, &TkxVisualObject::SetPosition);
  b.Property("Scale", &TkxVisualObject::Scale, &TkxVisualObject::SetScale);
  b.Property("RotateCenter", &TkxVisualObject::RotateCenter, &TkxVisualObject::SetRotateCenter);
  b.Property("Align", &TkxVisualObject::Align, &TkxVisualObject::SetAlign).Default(TkxAlign::kaNone);
  b.Property("Margins", &TkxVisualObject::Margins, &TkxVisualObject::SetMargins);
  b.Property("Padding", &TkxVisualObject::Padding, &TkxVisualObject::SetPadding);
  b.Property("RotateAngle", &TkxVisualObject::RotateAngle, &TkxVisualObject::SetRotateAngle).Default(0.0f);
  b.Property("Width", &TkxVisualObject::Width, &TkxVisualObject::SetWidth).Default(50.0f);
  b.Property("Height", &TkxVisualObject::Height, &TkxVisualObject::SetHeight).Default(50.0f);
  b.Property("Visible", &TkxVisualObject::Visible, &TkxVisualObject::SetVisible).Default(true);
  b.Property("IsVisible", &TkxVisualObject::IsVisible);
  b.Property("Locked", &TkxVisualObject::Locked, &TkxVisualObject::SetLocked).Default(false);
  b.Property("HitTest", &TkxVisualObject::HitTest, &TkxVisualObject::SetHitTest).Default(true);
  b.Property("Opacity", &TkxVisualObject::Opacity, &TkxVisualObject::SetOpacity).Default(1.0f);
  b.Property("ClipChildren", &TkxVisualObject::ClipChildren, &TkxVisualObject::SetClipChildren).Default(false);
  b.Property("ClipParent", &TkxVisualObject::ClipParent, &TkxVisualObject::SetClipParent).Default(false);
  b.Property("CanClipped", &TkxVisualObject::CanClipped, &TkxVisualObject::SetCanClipped).Default(true);
  b.Property("DesignHide", &TkxVisualObject::DesignHide, &TkxVisualObject::SetDesignHide).Default(false);
  b.Property("OnPaint", &TkxVisualObject::OnPaint, &TkxVisualObject::OnPaint);
  b.Property("Enabled", &TkxVisualObject::Enabled, &TkxVisualObject::SetEnabled).Default(true);
  b.Property("CanFocused", &TkxVisualObject::CanFocused, &TkxVisualObject::SetCanFocused).Default(false);
  b.Property("IsMouseOver", &TkxVisualObject::IsMouseOver);
  b.Property("IsFocused", &TkxVisualObject::IsFocused);
  b.Property("IsDragOver", &TkxVisualObject::IsDragOver);
  b.Property("DragMode", &TkxVisualObject::DragMode, &TkxVisualObject::SetDragMode).Default(TkxDragMode::kxDragManual);
  b.Property("DragDisableHighlight", &TkxVisualObject::DragDisableHighlight, &TkxVisualObject::SetDragDisableHighlight)
      .Default(false);
  b.Property("Cursor", &TkxVisualObject::Cursor, &TkxVisualObject::SetCursor).Default(TCursor{0});
  b.Property("Hint", &TkxVisualObject::Hint, &TkxVisualObject::SetHint).Default(std::u16string());
  b.Property("PopupMenu", &TkxVisualObject::PopupMenu, &TkxVisualObject::SetPopupMenu);
  b.Property("ShowHint", &TkxVisualObject::ShowHint, &TkxVisualObject::SetShowHint).Default(false);
  b.Property("OnClick", &TkxVisualObject::OnClick, &TkxVisualObject::OnClick);
  b.Property("OnDblClick", &TkxVisualObject::OnDblClick, &TkxVisualObject::OnDblClick);
  b.Property("OnMouseEnter", &TkxVisualObject::OnMouseEnter, &TkxVisualObject::OnMouseEnter);
  b.Property("OnMouseLeave", &TkxVisualObject::OnMouseLeave, &TkxVisualObject::OnMouseLeave);
  b.Property("OnMouseDown", &TkxVisualObject::OnMouseDown, &TkxVisualObject::OnMouseDown);
  b.Property("OnMouseUp", &TkxVisualObject::OnMouseUp, &TkxVisualObject::OnMouseUp);
  b.Property("OnMouseMove", &TkxVisualObject::OnMouseMove, &TkxVisualObject::OnMouseMove);
  b.Property("OnMouseWheel", &TkxVisualObject::OnMouseWheel, &TkxVisualObject::OnMouseWheel);
  b.Property("OnKeyDown", &TkxVisualObject::OnKeyDown, &TkxVisualObject::OnKeyDown);
  b.Property("OnKeyUp", &TkxVisualObject::OnKeyUp, &TkxVisualObject::OnKeyUp);
  b.Property("OnDragEnter", &TkxVisualObject::OnDragEnter, &TkxVisualObject::OnDragEnter);
  b.Property("OnDragOver", &TkxVisualObject::OnDragOver, &TkxVisualObject::OnDragOver);
  b.Property("OnDragDrop", &TkxVisualObject::OnDragDrop, &TkxVisualObject::OnDragDrop);
  b.Property("OnDragLeave", &TkxVisualObject::OnDragLeave, &TkxVisualObject::OnDragLeave);
}

// The rotation centre is a fraction of the size, not a distance: (0.5, 0.5) on an object of 50 by
// 50 puts the pivot at (25, 25). The parts get their start values before the handler is attached,
// so construction rebuilds no matrix.
TkxVisualObject::TkxVisualObject()
    : position_(PointOf(0, 0)), scale_(PointOf(1, 1)), rotateCenter_(PointOf(0.5f, 0.5f)) {
  isVisual_ = true;
  // One handler shared by the five parts, which tells them apart by the sender: one small block
  // per object instead of one or two for each part.
  const TNotifyEvent partChanged = [this](TObject* Sender) {
    if (Sender == &margins_)
      MarginsChanged(Sender);
    else if (Sender == &padding_)
      PaddingChanged(Sender);
    else
      RebuildMatrix();
  };
  for (TkxPosition* p : {&position_, &scale_, &rotateCenter_}) p->OnChange = partChanged;
  margins_.OnChange = partChanged;
  padding_.OnChange = partChanged;
}

TkxVisualObject::~TkxVisualObject() = default;

// ---- helpers

bool TkxVisualObject::IsDesignMode() { return Scene() && Scene()->IsDesignTime(); }

// Also false when there is no scene, so code that goes on to use the scene has to test Scene() as
// well.
bool TkxVisualObject::SceneUpdating() { return Scene() && Scene()->GetUpdating(); }

// Null for an object without a parent and for one whose parent is not visual. In both cases the
// chain of matrices and scales begins anew at this object.
TkxVisualObject* TkxVisualObject::VisualParent() const {
  TkxObject* p = Parent();
  return p ? p->AsVisual() : nullptr;
}

// Asks for a repaint of the current place, unless the object paints into another canvas.
void TkxVisualObject::RepaintPlace() {
  if (Scene() && !SceneUpdating() && !noRepaint_) RequestRepaint();
}

// Margins narrow the room this object offers its own children, so the arrangement runs here and
// not in the parent.
void TkxVisualObject::MarginsChanged(TObject*) { ArrangeChildren(); }

// Padding is the space around this object inside the slot its parent gives it, so the parent has
// to arrange again.
void TkxVisualObject::PaddingChanged(TObject*) {
  if (TkxVisualObject* p = VisualParent()) p->ArrangeChildren();
}

// While loading, ArrangeChildren only records the size and AfterSizeChange returns at once, so the
// matrix and the places of aligned children are brought up to date here. The recorded size is what
// kaScale and the corner aligns then measure growth from.
void TkxVisualObject::Loaded() {
  inherited::Loaded();
  RebuildMatrix();
  if (ChildCount() > 0) ArrangeChildren();
}

void TkxVisualObject::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The object does not own the menu. When the menu goes away the pointer must be cleared, or
  // SetPopupMenu would later call into a freed component.
  if (Operation == TOperation::opRemove && AComponent == static_cast<TComponent*>(popupMenu_)) popupMenu_ = nullptr;
}

// The old menu's notification is withdrawn before the pointer is replaced. The new menu's is
// requested so that Notification hears of its removal. Null is allowed and simply detaches the
// menu.
void TkxVisualObject::SetPopupMenu(TPopupMenu* Value) {
  if (Value == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = Value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

// ---- matrices

void TkxVisualObject::RebuildMatrix() {
  // The first call asks for a repaint of the old place while the old matrix still holds, and the
  // one at the end asks for the new place.
  RepaintPlace();
  TkxMatrix m = IdentityMatrix;
  m.m11 = scale_.X();
  m.m22 = scale_.Y();
  m.m31 = position_.X();
  m.m32 = position_.Y();
  // The object turns about its pivot in unscaled local units, then is scaled and moved. With size
  // 100 by 40, centre (0.5, 0.5), angle 180, scale 2 and position (10, 10), the corner (0, 0) goes
  // to (-50, -20), (50, 20), (100, 40), (200, 80) and ends at (210, 90).
  if (rotateAngle_ != 0) {
    const float cx = rotateCenter_.X() * width_;
    const float cy = rotateCenter_.Y() * height_;
    m = Multiply(Multiply(Multiply(TranslationMatrix(-cx, -cy), RotationMatrix(DegToRad(rotateAngle_))),
                          TranslationMatrix(cx, cy)),
                 m);
  }
  localMatrix_ = m;
  MatrixChanged();
  InvalidateUpdateRect();
  RepaintPlace();
}

// A descendant's absolute matrix contains this one, so the mark goes down the whole visual
// subtree. It does not stop at an object that is stale already. Nothing is computed until
// GetAbsoluteMatrix is asked.
void TkxVisualObject::MatrixChanged() {
  absMatrixStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->MatrixChanged();
}

// An object already marked returns at once, which keeps repeated changes cheap. The upward walk
// likewise ends at the first ancestor that is marked.
void TkxVisualObject::InvalidateUpdateRect() {
  if (updateRectStale_) return;
  updateRectStale_ = true;
  // The ancestors' rects cover this one.
  for (TkxVisualObject* p = VisualParent(); p && !p->updateRectStale_; p = p->VisualParent())
    p->updateRectStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->InvalidateUpdateRect();
}

void TkxVisualObject::InvalidateInheritedState() {
  MatrixChanged();
  // Clearing the flag first forces the next call past its early return, so the ancestors and
  // children are visited even when this object was stale already.
  updateRectStale_ = false;
  InvalidateUpdateRect();
  MarkEnabledStale();
  OpacityChanged();
}

// Computes on demand: the local matrix, then the parent's matrix for children, then the parent's
// absolute matrix, which may be refreshed on the way. A child at (5, 5) in an unscaled, unturned
// root at (100, 20) gets the offsets (105, 25). Reading a stale matrix has side effects, since it
// can mark the effect cache stale and ask for a repaint.
TkxMatrix TkxVisualObject::GetAbsoluteMatrix() {
  if (!absMatrixStale_) return absMatrix_;
  if (TkxVisualObject* p = VisualParent())
    absMatrix_ = Multiply(Multiply(localMatrix_, p->GetMatrixForChildren()), p->GetAbsoluteMatrix());
  else
    absMatrix_ = localMatrix_;
  // Cleared before the repaint request, so that a request that reads the matrix again gets the
  // finished one and does not start over.
  absMatrixStale_ = false;
  if (!noRepaint_) {
    effectCacheStale_ = true;
    if (Scene() && !SceneUpdating()) RequestRepaint();
  }
  return absMatrix_;
}

// Works on a copy, so the cached matrix stays as it is. The inverse is not cached, and each call
// to AbsoluteToLocal or ContainsPoint computes it again.
TkxMatrix TkxVisualObject::GetInvertAbsoluteMatrix() {
  TkxMatrix m = GetAbsoluteMatrix();
  InvertMatrix(m);
  return m;
}

// Stands between a child's local matrix and this object's absolute one in GetAbsoluteMatrix.
// Identity means that children use this object's own local coordinates.
TkxMatrix TkxVisualObject::GetMatrixForChildren() { return IdentityMatrix; }

// Multiplies the scales up the visual parents and leaves out rotation and GetMatrixForChildren. A
// mirrored ancestor makes the result negative: 2 under a parent of -0.5 gives -1.
TkxPoint TkxVisualObject::GetAbsoluteScale() {
  TkxPoint s = scale_.GetPoint();
  for (TkxVisualObject* p = VisualParent(); p; p = p->VisualParent()) {
    s.X *= p->scale_.X();
    s.Y *= p->scale_.Y();
  }
  return s;
}

// The third component 1 lets the offsets of the matrix apply: for an object at (10, 20) without
// scale or turn, (3, 4) becomes (13, 24).
TkxPoint TkxVisualObject::LocalToAbsolute(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 1), GetAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

TkxPoint TkxVisualObject::AbsoluteToLocal(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 1), GetInvertAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

// The third component 0 drops the offsets, so a distance is turned and scaled but not moved: (3,
// 4) stays (3, 4) for an object that is only shifted.
TkxPoint TkxVisualObject::LocalToAbsoluteDirection(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 0), GetAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

TkxPoint TkxVisualObject::AbsoluteToLocalDirection(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 0), GetInvertAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

// Testing in local coordinates makes the test follow rotation and scale. The comparisons are
// strict, so a point exactly on an edge is outside and an object of zero width or height contains
// no point.
bool TkxVisualObject::ContainsPoint(float X, float Y) {
  TkxPoint p = AbsoluteToLocal(PointOf(X, Y));
  return p.X > 0 && p.X < width_ && p.Y > 0 && p.Y < height_;
}

TkxRect TkxVisualObject::GetLocalRect() { return RectOf(0, 0, width_, height_); }
TkxRect TkxVisualObject::GetBoundsRect() { return RectOf(0, 0, width_, height_); }
TkxRect TkxVisualObject::GetClipRect() { return RectOf(0, 0, width_, height_); }

// Uses the position alone and ignores scale and rotation: 50 by 50 at (10, 20) gives (10, 20, 60,
// 70) even when the scale is 2.
TkxRect TkxVisualObject::GetRectInParent() {
  TkxRect r = GetLocalRect();
  OffsetRect(r, position_.X(), position_.Y());
  return r;
}

// All four corners are transformed because under rotation or mirroring any of them can be the
// outermost. The result is the upright box around them, which is larger than the object itself
// when it is turned by an odd angle.
TkxRect TkxVisualObject::AbsoluteBoundsOf(const TkxRect& R) {
  const TkxPoint pts[4] = {LocalToAbsolute(PointOf(R.Left, R.Top)), LocalToAbsolute(PointOf(R.Right, R.Top)),
                           LocalToAbsolute(PointOf(R.Right, R.Bottom)), LocalToAbsolute(PointOf(R.Left, R.Bottom))};
  // Starts from a real corner and not from zeros, which would stretch the box to the origin.
  TkxRect b = RectOf(pts[0].X, pts[0].Y, pts[0].X, pts[0].Y);
  for (const TkxPoint& p : pts) {
    b.Left = std::min(b.Left, p.X);
    b.Top = std::min(b.Top, p.Y);
    b.Right = std::max(b.Right, p.X);
    b.Bottom = std::max(b.Bottom, p.Y);
  }
  return b;
}

TkxRect TkxVisualObject::GetAbsoluteRect() { return AbsoluteBoundsOf(GetLocalRect()); }

// ---- size and position

void TkxVisualObject::SetRotateAngle(float Value) {
  // Normalized before the comparison, so an angle that comes to the stored one causes no rebuild.
  const float v = NormalizeAngle(Value);
  if (v == rotateAngle_) return;
  rotateAngle_ = v;
  RebuildMatrix();
}

// Stores one side; a negative side dragged at design time mirrors the object instead.
void TkxVisualObject::StoreSize(float& Field, float Value, bool Horizontal) {
  Field = Value;
  if (Value < 0 && IsDesignMode()) {
    // The positive size is stored before the scale changes, because the scale's change handler
    // runs RebuildMatrix, which reads the size for the pivot. Dragging a width to -30 at scale 1
    // stores 30 and scale -1. Outside design time the negative value is kept.
    Field = std::fabs(Value);
    if (Horizontal)
      scale_.SetX(-scale_.X());
    else
      scale_.SetY(-scale_.Y());
  }
}

void TkxVisualObject::AfterSizeChange() {
  if (IsLoading() || !Scene()) return;
  InvalidateUpdateRect();
  // The parent goes first because it may resize this object, and the children should then be
  // placed in the final size. An object without alignment takes no room from its siblings, so its
  // parent has nothing to redo.
  if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
  if (ChildCount() > 0) ArrangeChildren();
}

// The old place and the new one are repainted: an object that grows shows its new area.
void TkxVisualObject::SetWidth(float Value) {
  if (Value == width_) return;
  RepaintPlace();
  StoreSize(width_, Value, true);
  AfterSizeChange();
  RepaintPlace();
}

void TkxVisualObject::SetHeight(float Value) {
  if (Value == height_) return;
  RepaintPlace();
  StoreSize(height_, Value, false);
  AfterSizeChange();
  RepaintPlace();
}

void TkxVisualObject::SetBounds(float X, float Y, float AWidth, float AHeight) {
  RepaintPlace();
  // Taken before the sizes are stored, since afterwards both comparisons would find no difference.
  const bool sized = AWidth != width_ || AHeight != height_;
  if (AHeight != height_) StoreSize(height_, AHeight, false);
  if (AWidth != width_) StoreSize(width_, AWidth, true);
  // The sizes are already in place, so the pivot in RebuildMatrix uses the new ones. The position
  // is set silently to get one rebuild for both coordinates.
  if (X != position_.X() || Y != position_.Y()) {
    position_.SetPointSilently(PointOf(X, Y));
    RebuildMatrix();
  }
  if (sized && !IsLoading()) {
    InvalidateUpdateRect();
    // For an aligned object the parent has the last word and may replace the bounds just given.
    if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
    if (ChildCount() > 0) ArrangeChildren();
    RepaintPlace();
  }
}

// R is given in the object's local coordinates as they are before the call. The position is chosen
// so that the new rectangle's rotation centre stays where it was on the scene. At (10, 10) with
// scale 1 and no parent, R = (10, 0, 50, 20) has its centre at (30, 10), absolute (40, 20), so the
// new position is (20, 10).
void TkxVisualObject::SetBoundsRect(const TkxRect& R) {
  RepaintPlace();
  width_ = R.Right - R.Left;
  height_ = R.Bottom - R.Top;
  const float rx = rotateCenter_.X(), ry = rotateCenter_.Y();
  // Has to be read through the old matrix, so it comes before anything that rebuilds it.
  TkxPoint c = LocalToAbsolute(PointOf(R.Left + width_ * rx, R.Top + height_ * ry));
  if (TkxVisualObject* p = VisualParent()) c = p->AbsoluteToLocal(c);
  position_.SetPointSilently(PointOf(c.X - rx * scale_.X() * width_, c.Y - ry * scale_.Y() * height_));
  // A rectangle with its sides crossed mirrors the object, at design time or not. The position
  // computed above stays right, because turning the sign of both size and scale leaves their
  // product unchanged.
  if (width_ < 0) {
    width_ = -width_;
    scale_.SetX(-scale_.X());
  }
  if (height_ < 0) {
    height_ = -height_;
    scale_.SetY(-scale_.Y());
  }
  RebuildMatrix();
  ArrangeChildren();
}

// Records the size as already arranged, so the next arrangement sees no growth and does not move
// or scale kaScale and corner-aligned children. No matrix, repaint or arrangement follows from
// here.
void TkxVisualObject::SetSizeSilent(float AWidth, float AHeight) {
  width_ = lastWidth_ = AWidth;
  height_ = lastHeight_ = AHeight;
}

void TkxVisualObject::SetAlign(TkxAlign Value) {
  if (Value == align_) return;
  align_ = Value;
  if (TkxVisualObject* p = VisualParent()) p->ArrangeChildren();
}

void TkxVisualObject::SetVisible(bool Value) {
  if (Value == visible_) return;
  if (visible_ && Scene()) Scene()->QueueUpdateRect(GetUpdateRect());
  visible_ = Value;
  // Hiding ends here. Siblings can take over the room at the parent's next arrangement, where
  // PlaceChild skips hidden children.
  if (!visible_) return;
  if (!IsLoading())
    if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
  if (Scene()) Scene()->QueueUpdateRect(GetUpdateRect());
  FireTrigger(this, "IsVisible");
}

// ---- arrangement

namespace {

// Earlier passes take their room first: kaMostLeft gets the full height inside the margins, while
// kaLeft gets what kaTop and kaBottom left. kaNone and kaTopLeft have no pass, so such children
// stay at their position.
constexpr TkxAlign kPassOrder[] = {
    TkxAlign::kaMostLeft, TkxAlign::kaMostRight, TkxAlign::kaTop,        TkxAlign::kaBottom,
    TkxAlign::kaLeft,     TkxAlign::kaRight,     TkxAlign::kaClient,     TkxAlign::kaHorizontal,
    TkxAlign::kaVertical, TkxAlign::kaContents,  TkxAlign::kaCenter,     TkxAlign::kaHorzCenter,
    TkxAlign::kaVertCenter, TkxAlign::kaScale,   TkxAlign::kaFit,        TkxAlign::kaTopRight,
    TkxAlign::kaBottomLeft, TkxAlign::kaBottomRight};

// Whether C goes before D in the pass of alignment A.
bool ComesBefore(TkxAlign A, TkxVisualObject* C, TkxVisualObject* D) {
  // Orders children from the outer edge inwards, so a child dragged past a sibling changes places
  // with it. With >= a later child goes before an equal one: right edges 100, 80, 100 give third,
  // first, second. For kaTop and kaLeft equal children keep their child order.
  switch (A) {
    case TkxAlign::kaTop:
      return C->Position()->Y() < D->Position()->Y();
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft:
      return C->Position()->X() < D->Position()->X();
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight:
      return C->Position()->X() + C->Width() >= D->Position()->X() + D->Width();
    case TkxAlign::kaBottom:
      return C->Position()->Y() + C->Height() >= D->Position()->Y() + D->Height();
    default:
      return false;
  }
}

// Aligns for which TakeSlot uses the child's own width with padding instead of the width of the
// room. kaVertical is among them because it stretches in height only.
bool KeepsWidth(TkxAlign A) {
  switch (A) {
    case TkxAlign::kaTopLeft: case TkxAlign::kaTopRight: case TkxAlign::kaBottomLeft:
    case TkxAlign::kaBottomRight: case TkxAlign::kaLeft: case TkxAlign::kaRight:
    case TkxAlign::kaMostLeft: case TkxAlign::kaMostRight: case TkxAlign::kaVertical:
      return true;
    default:
      return false;
  }
}

// The counterpart for height: kaTop and kaBottom span the width of the room and keep their height,
// as does kaHorizontal.
bool KeepsHeight(TkxAlign A) {
  switch (A) {
    case TkxAlign::kaTopLeft: case TkxAlign::kaTopRight: case TkxAlign::kaBottomLeft:
    case TkxAlign::kaBottomRight: case TkxAlign::kaTop: case TkxAlign::kaBottom:
    case TkxAlign::kaHorizontal:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TkxVisualObject::ArrangeChildren() {
  if (IsDestroying()) return;
  // Returns before the size is recorded, so kaScale still measures from the last usable size: a
  // width going 100, 1, 50 scales the children by 0.5 and not by 50.
  if ((width_ > -2 && width_ < 2) || (height_ > -2 && height_ < 2)) return;
  // Moving or resizing a child can call back into its parent's arrangement. The flag ends such a
  // call here instead of letting it recurse.
  if (arranging_) return;
  if (IsLoading()) {
    lastWidth_ = width_;
    lastHeight_ = height_;
    return;
  }
  if (ChildCount() == 0) return;
  const TkxFlagGuard guard(arranging_, true);
  if (!gAlignedChildrenSeen)
    for (int i = 0; i < ChildCount() && !gAlignedChildrenSeen; ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual(); c && c->align_ != TkxAlign::kaNone)
        gAlignedChildrenSeen = true;
  if (gAlignedChildrenSeen) PlaceAlignedChildren();
  // The size is recorded in any case: the anchors and kaScale measure the next growth from it.
  if (width_ != lastWidth_ || height_ != lastHeight_) effectCacheStale_ = true;
  // Must follow the placing, since ScaleChild and MoveChildWithCorner compare the current size
  // with the previous one held here.
  lastWidth_ = width_;
  lastHeight_ = height_;
  RequestRepaint();
}

void TkxVisualObject::PlaceAlignedChildren() {
  // One room is shared by all the passes and shrinks as sides are taken. In 200 by 100 without
  // margins, a kaTop child 20 high leaves (0, 20, 200, 100), a kaLeft child 50 wide leaves (50,
  // 20, 200, 100), and kaClient fills that.
  TkxRect r = margins_.MarginRect(RectOf(0, 0, width_, height_));
  const bool design = IsDesignMode();
  std::vector<TkxVisualObject*> pass;
  for (TkxAlign a : kPassOrder) {
    pass.clear();
    for (int i = 0; i < ChildCount(); ++i) {
      TkxVisualObject* c = ChildAt(i)->AsVisual();
      if (!c || c->align_ != a || (!c->visible_ && !design)) continue;
      // The pass stays ordered, so the first collected child that c precedes is found by
      // bisection; with no order to keep, c goes last.
      auto at = std::upper_bound(pass.begin(), pass.end(), c,
                                 [a](TkxVisualObject* x, TkxVisualObject* y) { return ComesBefore(a, x, y); });
      pass.insert(at, c);
    }
    // Placing starts only when the pass is complete, because the ordering reads positions that
    // PlaceChild changes.
    for (TkxVisualObject* c : pass) PlaceChild(c, a, r);
  }
}

void TkxVisualObject::PlaceChild(TkxVisualObject* C, TkxAlign A, TkxRect& R) {
  if (!C->visible_) return;
  const TkxRect pad = C->padding_.GetRect();
  // The aligns handled in this switch do not take room from R. kaContents covers the whole object,
  // ignoring its margins but not the child's padding.
  switch (A) {
    case TkxAlign::kaContents:
      C->FillSlot({0, 0, width_, height_}, pad);
      return;
    case TkxAlign::kaFit:
      FitChild(C, pad);
      return;
    case TkxAlign::kaScale:
      ScaleChild(C);
      return;
    case TkxAlign::kaTopRight:
    case TkxAlign::kaBottomLeft:
    case TkxAlign::kaBottomRight:
      MoveChildWithCorner(C, A);
      return;
    default:
      break;
  }
  const TkxSlot slot = TakeSlot(*C, A, pad, R);
  C->SettleInSlot(slot, pad);
  GiveBackUnused(*C, A, slot, pad, R);
}

// The slot (the child's place with its padding) that a child aligned A takes from the room R;
// the sides take theirs out of R, the centred ones keep their size.
TkxVisualObject::TkxSlot TkxVisualObject::TakeSlot(const TkxVisualObject& C, TkxAlign A, const TkxRect& Pad,
                                                   TkxRect& R) {
  const float ownW = Pad.Left + C.width_ + Pad.Right;
  const float ownH = Pad.Top + C.height_ + Pad.Bottom;
  TkxSlot s{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
  // The room turns negative when earlier siblings took more than there was. The child then keeps
  // its own size instead of getting a negative one.
  if (s.W < 0 || KeepsWidth(A)) s.W = ownW;
  if (s.H < 0 || KeepsHeight(A)) s.H = ownH;
  if (A == TkxAlign::kaVertical) s.X = C.position_.X() - Pad.Left;
  if (A == TkxAlign::kaHorizontal) s.Y = C.position_.Y() - Pad.Top;
  switch (A) {
    case TkxAlign::kaTop:
      R.Top += s.H;
      break;
    case TkxAlign::kaBottom:
      // The room shrinks first and its new edge is the slot's top: with R.Bottom at 100 and a slot
      // 20 high, both become 80.
      R.Bottom -= s.H;
      s.Y = R.Bottom;
      break;
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft:
      R.Left += s.W;
      break;
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight:
      R.Right -= s.W;
      s.X = R.Right;
      break;
    case TkxAlign::kaCenter:
      // Reads the room's width before the next line replaces it with the child's own. Trunc keeps
      // the offset whole: a child of 50 in a room of 101 is shifted by 25, not 25.5.
      s.X = R.Left + Trunc((s.W - ownW) / 2);
      s.W = ownW;
      s.Y = R.Top + Trunc((s.H - ownH) / 2);
      s.H = ownH;
      break;
    case TkxAlign::kaHorzCenter:
      s.X = R.Left + Trunc((s.W - ownW) / 2);
      s.W = ownW;
      break;
    case TkxAlign::kaVertCenter:
      s.Y = R.Top + Trunc((s.H - ownH) / 2);
      s.H = ownH;
      break;
    default:
      break;
  }
  return s;
}

// Moves the object into the slot; only a change of size arranges its children again.
void TkxVisualObject::SettleInSlot(const TkxSlot& S, const TkxRect& Pad) {
  const float w = width_, h = height_;
  // Silent, because RebuildMatrix runs once at the end.
  position_.SetPointSilently(PointOf(S.X + Pad.Left, S.Y + Pad.Top));
  if (w != S.W - Pad.Left - Pad.Right || h != S.H - Pad.Top - Pad.Bottom) {
    width_ = S.W - Pad.Left - Pad.Right;
    height_ = S.H - Pad.Top - Pad.Bottom;
    ArrangeChildren();
  }
  // Comes after the arrangement, in which the object may resize itself, so that the pivot is taken
  // from the final size.
  RebuildMatrix();
}

// Fills the slot whatever the object's size was.
void TkxVisualObject::FillSlot(const TkxSlot& S, const TkxRect& Pad) {
  position_.SetPointSilently(PointOf(S.X + Pad.Left, S.Y + Pad.Top));
  width_ = S.W - Pad.Left - Pad.Right;
  height_ = S.H - Pad.Top - Pad.Bottom;
  RebuildMatrix();
  ArrangeChildren();
}

// A child that resized itself in its own arrangement hands the room it left (or took) back to R.
void TkxVisualObject::GiveBackUnused(const TkxVisualObject& C, TkxAlign A, const TkxSlot& S, const TkxRect& Pad,
                                     TkxRect& R) {
  // Positive when the child ended smaller than its slot. A kaTop child given 30 that shrank to 20
  // gives dh = 10, and R.Top moves back up by 10 so the next sibling closes the gap. A child that
  // grew gives a negative value and pushes R further in.
  const float dw = S.W - (Pad.Left + C.width_ + Pad.Right);
  const float dh = S.H - (Pad.Top + C.height_ + Pad.Bottom);
  if (dw == 0 && dh == 0) return;
  switch (A) {
    case TkxAlign::kaTop: R.Top -= dh; break;
    case TkxAlign::kaBottom: R.Bottom += dh; break;
    case TkxAlign::kaLeft: R.Left -= dw; break;
    case TkxAlign::kaRight: R.Right += dw; break;
    case TkxAlign::kaClient:
      R.Right += dw;
      R.Bottom += dh;
      break;
    default: break;
  }
}

// kaFit: the child's place with its padding, fitted into the margins with its proportions kept
// and centred there when it grows; a child without size has no proportions to keep.
void TkxVisualObject::FitChild(TkxVisualObject* C, const TkxRect& Pad) {
  const float w = C->width_, h = C->height_;
  const TkxRect m = margins_.GetRect();
  const TkxRect bounds = RectOf(m.Left, m.Top, width_ - m.Right, height_ - m.Bottom);
  TkxRect rc = RectOf(C->position_.X() - Pad.Left, C->position_.Y() - Pad.Top, C->position_.X() + w + Pad.Right,
                      C->position_.Y() + h + Pad.Bottom);
  const float ratio = FitRect(rc, bounds);
  // Written as a negation so that a ratio that is not a number leaves the child alone too, like
  // zero or a negative one.
  if (!(ratio > 0)) return;
  if (ratio < 1) {
    // Dividing by a ratio below 1 enlarges: at 0.5 a rectangle of 40 by 20 becomes 80 by 40. Its
    // corner is scaled as well and so drifts, which is why it is centred afterwards.
    rc = RectOf(rc.Left / ratio, rc.Top / ratio, rc.Right / ratio, rc.Bottom / ratio);
    CenterRect(rc, bounds);
  }
  C->FillSlot({rc.Left, rc.Top, WidthOf(rc), HeightOf(rc)}, Pad);
}

// kaScale: the child's place and size scale with this object's size since its last arrangement.
void TkxVisualObject::ScaleChild(TkxVisualObject* C) {
  // Guards the division, and also keeps a zero factor from wiping out the child's size, which no
  // later factor could bring back.
  if (!(lastWidth_ > 0 && lastHeight_ > 0 && width_ > 0 && height_ > 0)) return;
  // A growth from 100 to 150 gives 1.5, so a child at 20 with width 40 moves to 30 and becomes 60
  // wide. When the size has not changed the factors are 1 and the child stays as it is.
  const float fx = width_ / lastWidth_, fy = height_ / lastHeight_;
  C->position_.SetPointSilently(PointOf(C->position_.X() * fx, C->position_.Y() * fy));
  C->width_ *= fx;
  C->height_ *= fy;
  C->RebuildMatrix();
  C->ArrangeChildren();
}

// The corner aligns keep the child's distance to that corner as this object resizes.
void TkxVisualObject::MoveChildWithCorner(TkxVisualObject* C, TkxAlign A) {
  switch (A) {
    case TkxAlign::kaTopRight:
      // A growth from 200 to 260 moves the child from 130 to 190. SetX reports the change, so the
      // child's matrix is rebuilt without a call here. ArrangeChildren then records the new size,
      // which keeps the shift from being applied twice.
      C->position_.SetX(C->position_.X() + width_ - lastWidth_);
      break;
    case TkxAlign::kaBottomLeft:
      C->position_.SetY(C->position_.Y() + height_ - lastHeight_);
      break;
    default:
      C->position_.SetPoint(
          PointOf(C->position_.X() + width_ - lastWidth_, C->position_.Y() + height_ - lastHeight_));
      break;
  }
}

}  // namespace kx
