// The visual object: geometry and matrices, arrangement of aligned children, painting of the
// subtree with its effect pictures, input, focus and drag and drop.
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
#include "kx_numtext.h"

namespace kx {

namespace {

// Becomes true at the first arrangement that meets an aligned child; until then arranging has
// nothing to do and stops early.
bool gAlignedChildrenSeen = false;

bool SceneMeets(IkxScene* Scene, const TkxRect& R) {
  const int n = Scene->GetUpdateRectsCount();
  for (int i = 0; i < n; ++i)
    if (RectsIntersect(R, Scene->GetUpdateRect(i))) return true;
  return false;
}

TkxRect BoundsOfCorners(TkxVisualObject& O, const TkxRect& R) {
  const TkxPoint pts[4] = {O.LocalToAbsolute(PointOf(R.Left, R.Top)), O.LocalToAbsolute(PointOf(R.Right, R.Top)),
                           O.LocalToAbsolute(PointOf(R.Right, R.Bottom)),
                           O.LocalToAbsolute(PointOf(R.Left, R.Bottom))};
  TkxRect b = RectOf(pts[0].X, pts[0].Y, pts[0].X, pts[0].Y);
  for (const TkxPoint& p : pts) {
    b.Left = std::min(b.Left, p.X);
    b.Top = std::min(b.Top, p.Y);
    b.Right = std::max(b.Right, p.X);
    b.Bottom = std::max(b.Bottom, p.Y);
  }
  return b;
}

TkxMatrix TranslationMatrix(float X, float Y) {
  TkxMatrix m = IdentityMatrix;
  m.m31 = X;
  m.m32 = Y;
  return m;
}

TkxMatrix Multiply(const TkxMatrix& A, const TkxMatrix& B) {
  TkxMatrix c;
  MatrixMultiply(A, B, c);
  return c;
}

}  // namespace

void ResetAlignedChildrenSeen() { gAlignedChildrenSeen = false; }

// One cached picture per effect, each drawn at the effect's own place.
struct TkxVisualObject::TEffectPicture {
  TkxEffect* Effect = nullptr;  // compared only, never followed
  std::unique_ptr<TkxBitmap> Bitmap;
};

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

TkxVisualObject::TkxVisualObject()
    : position_(std::make_unique<TkxPosition>(PointOf(0, 0))),
      scale_(std::make_unique<TkxPosition>(PointOf(1, 1))),
      rotateCenter_(std::make_unique<TkxPosition>(PointOf(0.5f, 0.5f))),
      unusedPosition_(std::make_unique<TkxPosition>(PointOf(0, 0))),
      margins_(std::make_unique<TkxBounds>()),
      padding_(std::make_unique<TkxBounds>()) {
  isVisual_ = true;
  const TNotifyEvent rebuild = [this](TObject*) { RebuildMatrix(); };
  position_->OnChange = rebuild;
  scale_->OnChange = rebuild;
  rotateCenter_->OnChange = rebuild;
  unusedPosition_->OnChange = rebuild;
  margins_->OnChange = TNotifyEvent(this, &TkxVisualObject::MarginsChanged);
  padding_->OnChange = TNotifyEvent(this, &TkxVisualObject::PaddingChanged);
}

TkxVisualObject::~TkxVisualObject() = default;

// ---- helpers

bool TkxVisualObject::IsDesignMode() { return Scene() && Scene()->IsDesignTime(); }

bool TkxVisualObject::SceneUpdating() { return Scene() && Scene()->GetUpdating(); }

TkxVisualObject* TkxVisualObject::VisualParent() const {
  TkxObject* p = Parent();
  return p ? p->AsVisual() : nullptr;
}

// Asks for a repaint of the current place, unless the object paints into another canvas.
void TkxVisualObject::RepaintPlace() {
  if (Scene() && !SceneUpdating() && !noRepaint_) RequestRepaint();
}

void TkxVisualObject::MarginsChanged(TObject*) { ArrangeChildren(); }

void TkxVisualObject::PaddingChanged(TObject*) {
  if (TkxVisualObject* p = VisualParent()) p->ArrangeChildren();
}

void TkxVisualObject::Loaded() {
  inherited::Loaded();
  RebuildMatrix();
  if (ChildCount() > 0) ArrangeChildren();
}

void TkxVisualObject::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == static_cast<TComponent*>(popupMenu_)) popupMenu_ = nullptr;
}

void TkxVisualObject::SetPopupMenu(TPopupMenu* Value) {
  if (Value == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = Value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

// ---- matrices

void TkxVisualObject::RebuildMatrix() {
  RepaintPlace();
  TkxMatrix m = IdentityMatrix;
  m.m11 = scale_->X();
  m.m22 = scale_->Y();
  m.m31 = position_->X();
  m.m32 = position_->Y();
  if (rotateAngle_ != 0) {
    const float cx = rotateCenter_->X() * width_;
    const float cy = rotateCenter_->Y() * height_;
    m = Multiply(Multiply(Multiply(TranslationMatrix(-cx, -cy), RotationMatrix(DegToRad(rotateAngle_))),
                          TranslationMatrix(cx, cy)),
                 m);
  }
  localMatrix_ = m;
  MatrixChanged();
  InvalidateUpdateRect();
  RepaintPlace();
}

void TkxVisualObject::MatrixChanged() {
  absMatrixStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->MatrixChanged();
}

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
  updateRectStale_ = false;
  InvalidateUpdateRect();
  MarkEnabledStale();
  OpacityChanged();
}

TkxMatrix TkxVisualObject::GetAbsoluteMatrix() {
  if (!absMatrixStale_) return absMatrix_;
  if (TkxVisualObject* p = VisualParent())
    absMatrix_ = Multiply(Multiply(localMatrix_, p->GetMatrixForChildren()), p->GetAbsoluteMatrix());
  else
    absMatrix_ = localMatrix_;
  absMatrixStale_ = false;
  if (!noRepaint_) {
    effectCacheStale_ = true;
    if (Scene() && !SceneUpdating()) RequestRepaint();
  }
  return absMatrix_;
}

TkxMatrix TkxVisualObject::GetInvertAbsoluteMatrix() {
  TkxMatrix m = GetAbsoluteMatrix();
  InvertMatrix(m);
  return m;
}

TkxMatrix TkxVisualObject::GetMatrixForChildren() { return IdentityMatrix; }

TkxPoint TkxVisualObject::GetAbsoluteScale() {
  TkxPoint s = scale_->GetPoint();
  for (TkxVisualObject* p = VisualParent(); p; p = p->VisualParent()) {
    s.X *= p->scale_->X();
    s.Y *= p->scale_->Y();
  }
  return s;
}

TkxPoint TkxVisualObject::LocalToAbsolute(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 1), GetAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

TkxPoint TkxVisualObject::AbsoluteToLocal(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 1), GetInvertAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

TkxPoint TkxVisualObject::LocalToAbsoluteDirection(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 0), GetAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

TkxPoint TkxVisualObject::AbsoluteToLocalDirection(const TkxPoint& P) {
  TkxVector v = VectorTransform(VectorOf(P.X, P.Y, 0), GetInvertAbsoluteMatrix());
  return PointOf(v.X, v.Y);
}

bool TkxVisualObject::ContainsPoint(float X, float Y) {
  TkxPoint p = AbsoluteToLocal(PointOf(X, Y));
  return p.X > 0 && p.X < width_ && p.Y > 0 && p.Y < height_;
}

TkxRect TkxVisualObject::GetLocalRect() { return RectOf(0, 0, width_, height_); }
TkxRect TkxVisualObject::GetBoundsRect() { return RectOf(0, 0, width_, height_); }
TkxRect TkxVisualObject::GetClipRect() { return RectOf(0, 0, width_, height_); }

TkxRect TkxVisualObject::GetRectInParent() {
  TkxRect r = GetLocalRect();
  OffsetRect(r, position_->X(), position_->Y());
  return r;
}

TkxRect TkxVisualObject::GetAbsoluteRect() { return BoundsOfCorners(*this, GetLocalRect()); }

// ---- size and position

void TkxVisualObject::SetRotateAngle(float Value) {
  const float v = NormalizeAngle(Value);
  if (v == rotateAngle_) return;
  rotateAngle_ = v;
  RebuildMatrix();
}

// Stores one side; a negative side dragged at design time mirrors the object instead.
void TkxVisualObject::StoreSize(float& Field, float Value, bool Horizontal) {
  Field = Value;
  if (Value < 0 && IsDesignMode()) {
    Field = std::fabs(Value);
    if (Horizontal)
      scale_->SetX(-scale_->X());
    else
      scale_->SetY(-scale_->Y());
  }
}

void TkxVisualObject::AfterSizeChange() {
  if (IsLoading() || !Scene()) return;
  InvalidateUpdateRect();
  if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
  if (ChildCount() > 0) ArrangeChildren();
}

void TkxVisualObject::SetWidth(float Value) {
  if (Value == width_) return;
  RepaintPlace();
  StoreSize(width_, Value, true);
  AfterSizeChange();
}

void TkxVisualObject::SetHeight(float Value) {
  if (Value == height_) return;
  RepaintPlace();
  StoreSize(height_, Value, false);
  AfterSizeChange();
}

void TkxVisualObject::SetBounds(float X, float Y, float AWidth, float AHeight) {
  RepaintPlace();
  const bool sized = AWidth != width_ || AHeight != height_;
  if (AHeight != height_) StoreSize(height_, AHeight, false);
  if (AWidth != width_) StoreSize(width_, AWidth, true);
  if (X != position_->X() || Y != position_->Y()) {
    position_->SetPointSilently(PointOf(X, Y));
    RebuildMatrix();
  }
  if (sized && !IsLoading()) {
    if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
    if (ChildCount() > 0) ArrangeChildren();
  }
}

void TkxVisualObject::SetBoundsRect(const TkxRect& R) {
  RepaintPlace();
  width_ = R.Right - R.Left;
  height_ = R.Bottom - R.Top;
  const float rx = rotateCenter_->X(), ry = rotateCenter_->Y();
  TkxPoint c = LocalToAbsolute(PointOf(R.Left + width_ * rx, R.Top + height_ * ry));
  if (TkxVisualObject* p = VisualParent()) c = p->AbsoluteToLocal(c);
  position_->SetPointSilently(PointOf(c.X - rx * scale_->X() * width_, c.Y - ry * scale_->Y() * height_));
  if (width_ < 0) {
    width_ = -width_;
    scale_->SetX(-scale_->X());
  }
  if (height_ < 0) {
    height_ = -height_;
    scale_->SetY(-scale_->Y());
  }
  RebuildMatrix();
  ArrangeChildren();
}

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
  if (!visible_) return;
  if (!IsLoading())
    if (TkxVisualObject* p = VisualParent(); p && align_ != TkxAlign::kaNone) p->ArrangeChildren();
  if (Scene()) Scene()->QueueUpdateRect(GetUpdateRect());
  FireTrigger(this, "IsVisible");
}

// ---- arrangement

namespace {

constexpr TkxAlign kPassOrder[] = {
    TkxAlign::kaMostLeft, TkxAlign::kaMostRight, TkxAlign::kaTop,        TkxAlign::kaBottom,
    TkxAlign::kaLeft,     TkxAlign::kaRight,     TkxAlign::kaClient,     TkxAlign::kaHorizontal,
    TkxAlign::kaVertical, TkxAlign::kaContents,  TkxAlign::kaCenter,     TkxAlign::kaHorzCenter,
    TkxAlign::kaVertCenter, TkxAlign::kaScale,   TkxAlign::kaFit,        TkxAlign::kaTopRight,
    TkxAlign::kaBottomLeft, TkxAlign::kaBottomRight};

// Whether C goes before D in the pass of alignment A.
bool ComesBefore(TkxAlign A, TkxVisualObject* C, TkxVisualObject* D) {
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

// Sets a flag for the life of the guard.
class TFlagGuard {
public:
  TFlagGuard(bool& Flag, bool Value) : flag_(Flag), old_(Flag) { flag_ = Value; }
  ~TFlagGuard() { flag_ = old_; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& flag_;
  bool old_;
};

}  // namespace

void TkxVisualObject::ArrangeChildren() {
  if (IsDestroying()) return;
  if ((width_ > -2 && width_ < 2) || (height_ > -2 && height_ < 2)) return;
  if (arranging_) return;
  if (IsLoading()) {
    lastWidth_ = width_;
    lastHeight_ = height_;
    return;
  }
  if (ChildCount() == 0) return;
  TFlagGuard guard(arranging_, true);
  if (!gAlignedChildrenSeen) {
    for (int i = 0; i < ChildCount() && !gAlignedChildrenSeen; ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual(); c && c->align_ != TkxAlign::kaNone)
        gAlignedChildrenSeen = true;
    if (!gAlignedChildrenSeen) return;
  }
  TkxRect r = margins_->MarginRect(RectOf(0, 0, width_, height_));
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
    for (TkxVisualObject* c : pass) PlaceChild(c, a, r);
  }
  if (width_ != lastWidth_ || height_ != lastHeight_) effectCacheStale_ = true;
  lastWidth_ = width_;
  lastHeight_ = height_;
  RequestRepaint();
}

void TkxVisualObject::PlaceChild(TkxVisualObject* C, TkxAlign A, TkxRect& R) {
  if (!C->visible_) return;
  const TkxRect pad = C->padding_->GetRect();
  const float pl = pad.Left, pt = pad.Top, pr = pad.Right, pb = pad.Bottom;
  const float w = C->width_, h = C->height_;
  float aw = R.Right - R.Left;
  if (aw < 0 || KeepsWidth(A)) aw = pl + w + pr;
  float ah = R.Bottom - R.Top;
  if (ah < 0 || KeepsHeight(A)) ah = pt + h + pb;
  float x0 = R.Left, y0 = R.Top;
  if (A == TkxAlign::kaVertical) x0 = C->position_->X() - pl;
  if (A == TkxAlign::kaHorizontal) y0 = C->position_->Y() - pt;

  // Fills the slot (x0, y0, aw, ah) whatever the size was; used by kaContents and kaFit.
  auto fillSlot = [&] {
    C->position_->SetPointSilently(PointOf(x0 + pl, y0 + pt));
    C->width_ = aw - pl - pr;
    C->height_ = ah - pt - pb;
    C->RebuildMatrix();
    C->ArrangeChildren();
  };

  switch (A) {
    case TkxAlign::kaTop:
      R.Top += ah;
      break;
    case TkxAlign::kaBottom:
      R.Bottom -= ah;
      y0 = R.Bottom;
      break;
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft:
      R.Left += aw;
      break;
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight:
      R.Right -= aw;
      x0 = R.Right;
      break;
    case TkxAlign::kaCenter:
      x0 = R.Left + Trunc((aw - (pl + w + pr)) / 2);
      aw = pl + w + pr;
      y0 = R.Top + Trunc((ah - (pt + h + pb)) / 2);
      ah = pt + h + pb;
      break;
    case TkxAlign::kaHorzCenter:
      x0 = R.Left + Trunc((aw - (pl + w + pr)) / 2);
      aw = pl + w + pr;
      break;
    case TkxAlign::kaVertCenter:
      y0 = R.Top + Trunc((ah - (pt + h + pb)) / 2);
      ah = pt + h + pb;
      break;
    case TkxAlign::kaContents:
      x0 = 0;
      y0 = 0;
      aw = width_;
      ah = height_;
      fillSlot();
      return;
    case TkxAlign::kaFit: {
      const TkxRect m = margins_->GetRect();
      const TkxRect bounds = RectOf(m.Left, m.Top, width_ - m.Right, height_ - m.Bottom);
      TkxRect rc = RectOf(C->position_->X() - pl, C->position_->Y() - pt, C->position_->X() + w + pr,
                          C->position_->Y() + h + pb);
      const float ratio = FitRect(rc, bounds);
      // A child without size has no proportions to keep.
      if (!(ratio > 0)) return;
      if (ratio < 1) {
        rc = RectOf(rc.Left / ratio, rc.Top / ratio, rc.Right / ratio, rc.Bottom / ratio);
        CenterRect(rc, bounds);
      }
      x0 = rc.Left;
      y0 = rc.Top;
      aw = WidthOf(rc);
      ah = HeightOf(rc);
      fillSlot();
      return;
    }
    case TkxAlign::kaScale:
      if (lastWidth_ > 0 && lastHeight_ > 0 && width_ > 0 && height_ > 0) {
        const float fx = width_ / lastWidth_, fy = height_ / lastHeight_;
        C->position_->SetPointSilently(PointOf(C->position_->X() * fx, C->position_->Y() * fy));
        C->width_ *= fx;
        C->height_ *= fy;
        C->RebuildMatrix();
        C->ArrangeChildren();
      }
      return;
    case TkxAlign::kaTopRight:
      C->position_->SetX(C->position_->X() + width_ - lastWidth_);
      return;
    case TkxAlign::kaBottomLeft:
      C->position_->SetY(C->position_->Y() + height_ - lastHeight_);
      return;
    case TkxAlign::kaBottomRight:
      C->position_->SetPoint(
          PointOf(C->position_->X() + width_ - lastWidth_, C->position_->Y() + height_ - lastHeight_));
      return;
    default:
      break;
  }

  C->position_->SetPointSilently(PointOf(x0 + pl, y0 + pt));
  if (w != aw - pl - pr || h != ah - pt - pb) {
    C->width_ = aw - pl - pr;
    C->height_ = ah - pt - pb;
    C->ArrangeChildren();
  }
  C->RebuildMatrix();

  // The child may have resized itself in its own arrangement.
  const float dw = aw - (pl + C->width_ + pr);
  const float dh = ah - (pt + C->height_ + pb);
  if (dw != 0 || dh != 0) {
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
}

// ---- painting

void TkxVisualObject::SetOpacity(float Value) {
  if (!(Value >= 0)) Value = 0;
  if (Value > 1) Value = 1;
  if (Value == opacity_) return;
  opacity_ = Value;
  OpacityChanged();
  RequestRepaint();
}

void TkxVisualObject::SetClipChildren(bool Value) {
  if (Value == clipChildren_) return;
  clipChildren_ = Value;
  RequestRepaint();
}

void TkxVisualObject::SetDesignHide(bool Value) {
  if (Value == designHide_) return;
  designHide_ = Value;
  if (IsDesignMode()) RequestRepaint();
}

TkxCanvas* TkxVisualObject::ObjectCanvas() {
  if (canvasOverride_) return canvasOverride_;
  return Scene() ? Scene()->GetCanvas() : nullptr;
}

void TkxVisualObject::RequestRepaint() {
  IkxScene* scene = Scene();
  if (!scene) return;
  const bool design = scene->IsDesignTime();
  if (!visible_ && !design) return;
  if (design && designHide_) return;
  if (scene->GetUpdating()) return;
  if (!design)
    for (TkxVisualObject* p = VisualParent(); p; p = p->VisualParent())
      if (!p->visible_) return;
  scene->QueueUpdateRect(GetUpdateRect());
}

TkxRect TkxVisualObject::GetUpdateRect() {
  if (!updateRectStale_) return updateRect_;
  updateRectStale_ = false;
  TkxRect r = GetAbsoluteRect();
  IkxScene* scene = Scene();
  if (!SceneUpdating() && !IsLoading())
    for (TkxVisualObject* p = VisualParent(); p; p = p->VisualParent())
      if (p->clipChildren_) {
        TkxRect clipped;
        IntersectRect(clipped, r, p->GetUpdateRect());
        r = clipped;
      }
  if (scene && scene->GetSelected() == this) {
    InflateRect(r, 4, 4);
    r.Top -= 13;
  }
  if (scene && scene->GetDesignPlaceObject() == this) {
    InflateRect(r, 1, 1);
    r.Top -= 20;
    if (WidthOf(r) < 160) r.Right = r.Left + 160;
  }
  if (!clipChildren_) {
    if (HasEffects()) UnionRect(r, BoundsOfCorners(*this, GetEffectsRect()), r);
    for (int i = 0; i < ChildCount(); ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual()) UnionRect(r, c->GetUpdateRect(), r);
  }
  updateRect_ = r;
  return r;
}

TkxRect TkxVisualObject::GetChildrenRect() {
  TkxRect r = GetAbsoluteRect();
  if (!clipChildren_)
    for (int i = 0; i < ChildCount(); ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual(); c && c->visible_) UnionRect(r, c->GetChildrenRect(), r);
  return r;
}

TkxRect TkxVisualObject::GetEffectsRect() {
  const TkxRect local = GetLocalRect();
  TkxRect r = local;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* e = dynamic_cast<TkxEffect*>(ChildAt(i)); e && e->Enabled()) UnionRect(r, e->GetEffectBounds(local), r);
  return r;
}

float TkxVisualObject::GetAbsoluteOpacity() {
  if (!absOpacityStale_) return absOpacity_;
  float v = opacity_;
  if (TkxVisualObject* p = VisualParent()) v *= p->GetAbsoluteOpacity();
  if (!GetAbsoluteEnabled()) {
    TkxObject* root = Scene() ? Scene()->GetRoot() : nullptr;
    const bool exempt = root && (root == this || Parent() == root);
    if (!exempt) v *= 0.8f;
  }
  absOpacity_ = v;
  absOpacityStale_ = false;
  return v;
}

void TkxVisualObject::OpacityChanged() {
  absOpacityStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->OpacityChanged();
}

void TkxVisualObject::ApplyStyle() {
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->ApplyStyle();
}

bool TkxVisualObject::HasOverlayEffect() {
  if (EffectsOff() || !HasEffects()) return false;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* e = dynamic_cast<TkxEffect*>(ChildAt(i)); e && e->Enabled() && e->DrawsOver()) return true;
  return false;
}

bool TkxVisualObject::HasReplacingEffect() {
  if (EffectsOff() || !HasEffects()) return false;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* e = dynamic_cast<TkxEffect*>(ChildAt(i)); e && e->Enabled() && e->ReplacesObject()) return true;
  return false;
}

void TkxVisualObject::PaintSubtree() {
  IkxScene* scene = Scene();
  if (!scene || ChildCount() == 0) return;
  const bool design = scene->IsDesignTime();
  for (int i = 0; i < ChildCount(); ++i) {
    TkxVisualObject* c = ChildAt(i)->AsVisual();
    if (!c) continue;
    if (!c->visible_ && !(design && !c->locked_)) continue;
    if (design && c->designHide_) continue;
    c->SetScene(scene);
    if (clipChildren_ && !RectsIntersect(c->GetUpdateRect(), GetUpdateRect())) continue;
    if (std::fabs(c->scale_->X()) < 0.01f || std::fabs(c->scale_->Y()) < 0.01f) continue;
    if (!design && !c->noRepaint_) {
      TkxRect u;
      UnionRect(c->GetUpdateRect(), c->GetChildrenRect(), u);
      if (!SceneMeets(scene, u)) continue;
    }
    TkxCanvas* canvas = c->ObjectCanvas();
    if (!canvas) continue;
    std::optional<TkxCanvasSaveState> clip;
    if (clipChildren_ && c->canClipped_) {
      TkxCanvas* own = ObjectCanvas();
      clip.emplace(*own);
      own->SetMatrix(GetAbsoluteMatrix());
      own->IntersectClipRect(GetClipRect());
    }
    canvas->SetMatrix(c->GetAbsoluteMatrix());
    c->BeforePaint();
    // Effects beneath the object, then the object, then effects over it.
    c->PaintEffectCache(false);
    canvas->SetMatrix(c->GetAbsoluteMatrix());
    if (!c->HasReplacingEffect()) {
      TkxVisualObject* hole = nullptr;
      for (int k = 0; k < c->ChildCount() && !hole; ++k)
        if (TkxVisualObject* g = c->ChildAt(k)->AsVisual(); g && g->clipParent_) hole = g;
      if (hole) {
        TkxCanvasSaveState state(*canvas);
        canvas->SetMatrix(c->GetAbsoluteMatrix());
        canvas->ExcludeClipRect(hole->GetRectInParent());
        c->Paint();
      } else {
        c->Paint();
      }
      c->PaintSubtree();
      if (c->OnPaint) {
        canvas->SetMatrix(c->GetAbsoluteMatrix());
        c->OnPaint(c, canvas, c->GetLocalRect());
      }
    }
    c->AfterPaint();
    if (c->isDragOver_ && !c->dragDisableHighlight_) {
      TkxCanvasSaveState state(*canvas);
      TkxRect r = c->GetLocalRect();
      InflateRect(r, -1, -1);
      canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
      canvas->Stroke().SetSolidColor(0xB2005ACC);
      canvas->StrokeThickness = 3;
      canvas->SetStrokeDash(TkxStrokeDash::kxDashSolid);
      canvas->DrawRect(r, 1, 1, AllCorners(), 1);
    }
    clip.reset();
    if (c->HasOverlayEffect()) {
      canvas->SetMatrix(c->GetAbsoluteMatrix());
      c->PaintEffectCache(true);
    }
  }
}

void TkxVisualObject::PaintEffectCache(bool Over) {
  if (ChildCount() == 0 || !Scene() || EffectsOff() || !HasEffects()) return;
  TkxCanvas* canvas = ObjectCanvas();
  if (!canvas) return;
  TkxCanvasSaveState state(*canvas);
  const TkxMatrix m = canvas->Matrix();
  std::vector<TkxEffect*> effects;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* e = dynamic_cast<TkxEffect*>(ChildAt(i)); e && e->Enabled()) effects.push_back(e);
  auto pictureOf = [this](TkxEffect* e) -> TkxBitmap* {
    for (auto& p : effectPictures_)
      if (p.Effect == e) return p.Bitmap.get();
    return nullptr;
  };
  bool rebuild = effectCacheStale_ || (!Over && HasReplacingEffect());
  for (TkxEffect* e : effects)
    if (!pictureOf(e)) rebuild = true;
  const TkxRect local = GetLocalRect();
  if (rebuild) {
    const TkxPoint s = GetAbsoluteScale();
    std::vector<TEffectPicture> pictures;
    for (TkxEffect* e : effects) {
      TkxRect er = e->GetEffectBounds(local);
      ScaleRect(er, s.X, s.Y);
      TEffectPicture pic;
      pic.Effect = e;
      // Reuse the old picture of this effect when there is one.
      for (auto& old : effectPictures_)
        if (old.Effect == e) pic.Bitmap = std::move(old.Bitmap);
      const int bw = int(Trunc(WidthOf(er))), bh = int(Trunc(HeightOf(er)));
      if (!pic.Bitmap)
        pic.Bitmap = std::make_unique<TkxBitmap>(bw, bh);
      else
        pic.Bitmap->SetSize(bw, bh);
      pic.Bitmap->Clear(0);
      TkxCanvas* bc = pic.Bitmap->Canvas();
      {
        TkxCanvasSaveState bstate(*bc);
        bc->SetMatrix(IdentityMatrix);
        const TkxPoint off = e->GetEffectOffset();
        TkxRect target = RectOf(off.X, off.Y, off.X + width_, off.Y + height_);
        ScaleRect(target, s.X, s.Y);
        PaintTo(bc, target);
      }
      e->ApplyToBitmap(bc, pic.Bitmap.get(), s.X);
      pictures.push_back(std::move(pic));
    }
    effectPictures_ = std::move(pictures);
    effectCacheStale_ = false;
  }
  canvas->SetMatrix(m);
  for (TkxEffect* e : effects) {
    if (e->DrawsOver() != Over) continue;
    TkxBitmap* bmp = pictureOf(e);
    if (!bmp) continue;
    canvas->DrawBitmap(*bmp, RectOf(0, 0, float(bmp->Width()), float(bmp->Height())), e->GetEffectBounds(local),
                       GetAbsoluteOpacity(), rotateAngle_ == 0);
  }
}

void TkxVisualObject::SetSubtreeCanvas(TkxCanvas* Canvas) {
  canvasOverride_ = Canvas;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->SetSubtreeCanvas(Canvas);
}

// Recomputed while painting into another canvas is still marked, so the effect pictures do
// not go stale for a place that did not change.
void TkxVisualObject::RecomputeMatrices() {
  GetAbsoluteMatrix();
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->RecomputeMatrices();
}

void TkxVisualObject::SetSubtreeNoRepaint(bool Value) {
  noRepaint_ = Value;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->SetSubtreeNoRepaint(Value);
}

// Everything PaintTo changes, put back however painting ends.
class TkxPaintToGuard {
public:
  TkxPaintToGuard(TkxVisualObject& O, TkxCanvas& Canvas)
      : o_(O), canvas_(Canvas), updating_(O.Scene()->GetUpdating()), arranging_(O.arranging_),
        position_(O.position_->GetPoint()), scale_(O.scale_->GetPoint()), parent_(O.Parent()),
        angle_(O.rotateAngle_) {
    O.Scene()->SetUpdating(true);
    O.arranging_ = true;
    O.SetSubtreeNoRepaint(true);
    SaveCanvases(O);
    O.SetSubtreeCanvas(&Canvas);
    state_ = Canvas.SaveState();
  }
  ~TkxPaintToGuard() {
    o_.SetParentSilently(parent_);
    o_.position_->SetPointSilently(position_);
    o_.scale_->SetPointSilently(scale_);
    o_.rotateAngle_ = angle_;
    o_.RebuildMatrix();
    o_.updateRectStale_ = false;
    o_.InvalidateUpdateRect();
    o_.MatrixChanged();
    o_.RecomputeMatrices();
    o_.OpacityChanged();
    o_.MarkEnabledStale();
    o_.SetSubtreeNoRepaint(false);
    o_.arranging_ = arranging_;
    canvas_.RestoreState(state_);
    for (auto& [obj, canvas] : canvases_) obj->canvasOverride_ = canvas;
    if (IkxScene* s = o_.Scene()) s->SetUpdating(updating_);
  }
  TkxPaintToGuard(const TkxPaintToGuard&) = delete;
  TkxPaintToGuard& operator=(const TkxPaintToGuard&) = delete;

private:
  void SaveCanvases(TkxVisualObject& O) {
    canvases_.emplace_back(&O, O.canvasOverride_);
    for (int i = 0; i < O.ChildCount(); ++i)
      if (TkxVisualObject* c = O.ChildAt(i)->AsVisual()) SaveCanvases(*c);
  }
  TkxVisualObject& o_;
  TkxCanvas& canvas_;
  bool updating_;
  bool arranging_;
  TkxPoint position_;
  TkxPoint scale_;
  TkxObject* parent_;
  float angle_;
  int state_ = -1;
  std::vector<std::pair<TkxVisualObject*, TkxCanvas*>> canvases_;
};

void TkxVisualObject::PaintTo(TkxCanvas* Canvas, const TkxRect& ARect, TkxObject* NewParent) {
  if (!Scene() || !Canvas || width_ * height_ == 0) return;
  TkxPaintToGuard guard(*this, *Canvas);
  SetParentSilently(NewParent);
  position_->SetPointSilently(PointOf(ARect.Left, ARect.Top));
  scale_->SetPointSilently(PointOf(WidthOf(ARect) / width_, HeightOf(ARect) / height_));
  rotateAngle_ = 0;
  RebuildMatrix();
  Canvas->SetMatrix(GetAbsoluteMatrix());
  BeforePaint();
  Paint();
  AfterPaint();
  PaintSubtree();
}

// ---- input

void TkxVisualObject::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  MarkEnabledStale();
  OpacityChanged();
  RequestRepaint();
}

void TkxVisualObject::MarkEnabledStale() {
  absEnabledStale_ = true;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->MarkEnabledStale();
}

bool TkxVisualObject::GetAbsoluteEnabled() {
  if (!absEnabledStale_) return absEnabled_;
  TkxVisualObject* p = VisualParent();
  absEnabled_ = p ? (p->GetAbsoluteEnabled() && enabled_) : enabled_;
  absEnabledStale_ = false;
  return absEnabled_;
}

bool TkxVisualObject::IsHitTestable() {
  if (IsDesignMode()) return !locked_ && !designHide_;
  return hitTest_;
}

TkxVisualObject* TkxVisualObject::FindHit(const TkxPoint& P, const TkxDragObject* Data) {
  const bool design = IsDesignMode();
  if (!visible_ && !design) return nullptr;
  if (!design && dynamic_cast<TkxControl*>(this) && !GetAbsoluteEnabled()) return nullptr;
  for (int i = ChildCount() - 1; i >= 0; --i) {
    TkxVisualObject* c = ChildAt(i)->AsVisual();
    if (!c) continue;
    if (!(c->visible_ || design)) continue;
    if (design && designHide_) continue;
    if (clipChildren_ && !ContainsPoint(P.X, P.Y)) continue;
    if (TkxVisualObject* hit = c->FindHit(P, Data)) return hit;
  }
  if (!ContainsPoint(P.X, P.Y) || !IsHitTestable()) return nullptr;
  if (Data) {
    bool accept = false;
    DragOver(*Data, P, accept);
    if (!accept) return nullptr;
  }
  return this;
}

TkxVisualObject* TkxVisualObject::ObjectAtPoint(const TkxPoint& P) { return FindHit(P, nullptr); }

TkxVisualObject* TkxVisualObject::FindDragTarget(const TkxPoint& P, const TkxDragObject& Data) {
  return FindHit(P, &Data);
}

void TkxVisualObject::FireState(const std::string& Trigger) {
  FireTrigger(this, Trigger);
  FireTriggerOnEffects(this, Trigger);
}

void TkxVisualObject::Click() { OnClick(this); }

void TkxVisualObject::DblClick() { OnDblClick(this); }

void TkxVisualObject::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  IkxScene* scene = Scene();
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
  popupMenu_->PopupComponent = this;
  popupMenu_->Popup(int(Round(P.X)), int(Round(P.Y)));
}

void TkxVisualObject::DragEnter(const TkxDragObject& Data, const TkxPoint& P) {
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
  if (Scene() && Scene()->GetCaptured() == this) Scene()->SetCaptured(nullptr);
}

}  // namespace kx
