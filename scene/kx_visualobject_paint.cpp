// The visual object's painting: opacity, update rects, the subtree in paint order with its
// effect pictures, and painting into another canvas.
#include "kx_visualobject.h"
#include "kx_designer.h"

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

namespace {

// With no rectangle queued this is false, and a run-time PaintSubtree then passes over the
// children it tests.
bool SceneMeets(IkxScene* Scene, const TkxRect& R) {
  const int n = Scene->GetUpdateRectsCount();
  for (int i = 0; i < n; ++i)
    if (RectsIntersect(R, Scene->GetUpdateRect(i))) return true;
  return false;
}

// The bounds of the scene's queued rectangles.
TkxRect QueuedBounds(IkxScene* Scene) {
  const int n = Scene->GetUpdateRectsCount();
  if (n == 0) return TkxRect{};
  // The bounds also cover the gaps: rects spanning 0 to 10 and 90 to 100 give 0 to 100. That is
  // why PaintSubtree tests each child again with SceneMeets.
  TkxRect u = Scene->GetUpdateRect(0);
  for (int i = 1; i < n; ++i) UnionRect(u, Scene->GetUpdateRect(i), u);
  return u;
}

}  // namespace

// Appends to Out without clearing it. Hidden children are included, so callers test visibility
// themselves.
void TkxVisualObject::ChildrenMeeting(const TkxRect&, std::vector<TkxVisualObject*>& Out) {
  Out.reserve(Out.size() + std::size_t(ChildCount()));
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* v = ChildAt(i)->AsVisual()) Out.push_back(v);
}

// Only a child that can show in Area leaves a hole there.
TkxVisualObject* TkxVisualObject::ClipParentChild(const TkxRect& Area) {
  if (ChildCount() == 0) return nullptr;
  std::vector<TkxVisualObject*> shown;
  ChildrenMeeting(Area, shown);
  for (TkxVisualObject* v : shown)
    if (v->clipParent_) return v;
  return nullptr;
}

void TkxVisualObject::SetOpacity(float Value) {
  // Written as a negated comparison so that NaN becomes 0 along with negative values; a plain
  // Value < 0 would let NaN through.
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
  // The override wins, so a subtree painted by PaintTo draws into that canvas instead of the
  // scene's.
  if (canvasOverride_) return canvasOverride_;
  return Scene() ? Scene()->GetCanvas() : nullptr;
}

void TkxVisualObject::RequestRepaint() {
  IkxScene* scene = Scene();
  if (!scene) return;
  const bool design = scene->IsDesignTime();
  if (!visible_ && !design) return;
  if (design && designHide_) return;
  // PaintTo sets this flag while it works, so the temporary changes it makes to the object queue
  // nothing.
  if (scene->GetUpdating()) return;
  // At run time a hidden ancestor means nothing of this object shows. At design time hidden
  // objects are painted too, so the ancestors are not asked.
  if (!design)
    for (TkxVisualObject* p = VisualParent(); p; p = p->VisualParent())
      if (!p->visible_) return;
  scene->QueueUpdateRect(GetUpdateRect());
}

// The cached area, in scene pixels, that a change of this object can touch: its own rect cut by
// clipping ancestors, then widened for design marks, effects and children. Asking for it also
// fills the children's caches, unless the object clips them.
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
  // Done after the clipping above, so a clipping ancestor does not cut this margin off. A rect
  // from top 100 to bottom 150 becomes 83 to 154.
  if (scene && scene->GetSelected() == this) {
    InflateRect(r, 4, 4);
    r.Top -= 13;
  }
  if (scene && scene->GetDesignPlaceObject() == this) {
    InflateRect(r, 1, 1);
    r.Top -= 20;
    // Keeps the rect at least 160 wide: one from 10 to 60 is inflated to 9 to 61 and then widened
    // to end at 169.
    if (WidthOf(r) < 160) r.Right = r.Left + 160;
  }
  if (!clipChildren_) {
    if (HasEffects()) UnionRect(r, AbsoluteBoundsOf(GetEffectsRect()), r);
    for (int i = 0; i < ChildCount(); ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual()) UnionRect(r, c->GetUpdateRect(), r);
  }
  updateRect_ = r;
  return r;
}

// Unlike GetUpdateRect this is not cached, is not cut by clipping ancestors, and counts only
// visible children.
TkxRect TkxVisualObject::GetChildrenRect() {
  TkxRect r = GetAbsoluteRect();
  if (!clipChildren_)
    for (int i = 0; i < ChildCount(); ++i)
      if (TkxVisualObject* c = ChildAt(i)->AsVisual(); c && c->visible_) UnionRect(r, c->GetChildrenRect(), r);
  return r;
}

TkxRect TkxVisualObject::GetEffectsRect() {
  const TkxRect local = GetLocalRect();
  // Starts from the local rect, so effects can only enlarge it. The result is in local
  // coordinates; GetUpdateRect converts it to scene pixels.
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

void TkxVisualObject::OverrideAbsoluteOpacity(float Value) {
  // Must come first, because it marks this object stale as well. The children stay marked and will
  // multiply from Value when next asked.
  OpacityChanged();
  absOpacity_ = Value;
  absOpacityStale_ = false;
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

// When true, PaintSubtree leaves out the object's Paint, children and OnPaint, and the effect
// pictures are rebuilt at each pass beneath the object.
bool TkxVisualObject::HasReplacingEffect() {
  if (EffectsOff() || !HasEffects()) return false;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* e = dynamic_cast<TkxEffect*>(ChildAt(i)); e && e->Enabled() && e->ReplacesObject()) return true;
  return false;
}

// Paints the children, not the object itself, whose own Paint belongs to the caller: the parent's
// PaintSubtree or PaintTo. Each child is followed by its own subtree, so later siblings cover
// earlier ones with all they contain.
void TkxVisualObject::PaintSubtree() {
  IkxScene* scene = Scene();
  if (!scene || ChildCount() == 0) return;
  const bool design = scene->IsDesignTime();
  // Painted over a snapshot of weak references: a paint handler may free or add children, or
  // free this object, and every call into a child is followed by a check that both still live.
  const TWeakRef<TkxVisualObject> self(this);
  // Only the children that can show something in the rectangles being painted; painting into
  // another canvas, or at design time, takes them all.
  const TkxRect area = design || noRepaint_ ? kEverywhere : QueuedBounds(scene);
  std::vector<TkxVisualObject*> shown;
  ChildrenMeeting(area, shown);
  const std::vector<TWeakRef<TkxVisualObject>> children(shown.begin(), shown.end());
  for (const TWeakRef<TkxVisualObject>& ref : children) {
    if (!self) return;
    TkxVisualObject* c = ref.Get();
    // An earlier handler may have freed this child or moved it to another parent, where it is no
    // longer ours to paint.
    if (!c || c->Parent() != this) continue;
    // At design time a hidden child is still painted unless it is locked.
    if (!c->visible_ && !(design && !c->locked_)) continue;
    if (design && c->designHide_) continue;
    c->SetScene(scene);
    if (clipChildren_ && !RectsIntersect(c->GetUpdateRect(), GetUpdateRect())) continue;
    // A scale this close to zero leaves nothing to see. The absolute value is tested so that
    // mirrored children, with a scale such as -1, are still painted.
    if (std::fabs(c->scale_.X()) < 0.01f || std::fabs(c->scale_.Y()) < 0.01f) continue;
    // The queued rectangles belong to the scene's canvas and say nothing about another one, so a
    // subtree being painted by PaintTo skips this test.
    if (!design && !c->noRepaint_) {
      TkxRect u;
      UnionRect(c->GetUpdateRect(), c->GetChildrenRect(), u);
      if (!SceneMeets(scene, u)) continue;
    }
    TkxCanvas* canvas = c->ObjectCanvas();
    if (!canvas) continue;
    // Held outside the block so that the clip lasts through the child's painting until the reset
    // below. If the child is freed midway, continue destroys it and the canvas is restored all the
    // same.
    std::optional<TkxCanvasSaveState> clip;
    if (clipChildren_ && c->canClipped_) {
      TkxCanvas* own = ObjectCanvas();
      clip.emplace(*own);
      // The clip rect is in this object's coordinates, so its matrix has to be set before
      // clipping; the child's matrix follows.
      own->SetMatrix(GetAbsoluteMatrix());
      own->IntersectClipRect(GetClipRect());
    }
    canvas->SetMatrix(c->GetAbsoluteMatrix());
    c->BeforePaint();
    if (!ref) continue;
    // Effects beneath the object, then the object, then effects over it.
    c->PaintEffectCache(false);
    if (!ref) continue;
    canvas->SetMatrix(c->GetAbsoluteMatrix());
    // The picture of a replacing effect already contains the object and its subtree, so painting
    // them again would show both. AfterPaint still runs.
    if (!c->HasReplacingEffect()) {
      // The hole applies to the object's own Paint only. The saved state is restored before
      // PaintSubtree, otherwise the child that asked for the hole could not paint in it.
      if (TkxVisualObject* hole = c->ClipParentChild(area)) {
        TkxCanvasSaveState state(*canvas);
        canvas->SetMatrix(c->GetAbsoluteMatrix());
        canvas->ExcludeClipRect(hole->GetRectInParent());
        c->Paint();
      } else {
        c->Paint();
      }
      if (!ref) continue;
      c->PaintSubtree();
      if (!ref) continue;
      if (c->OnPaint) {
        // The children left their own matrices on the canvas. The handler runs after them and so
        // draws over the subtree.
        canvas->SetMatrix(c->GetAbsoluteMatrix());
        c->OnPaint(c, canvas, c->GetLocalRect());
        if (!ref) continue;
      }
    }
    c->AfterPaint();
    if (!ref) continue;
    // Objects the form designer has selected, besides the scene's own selection.
    if (TkxDesigner* d = ActiveDesigner(); d && Owner() && c != scene->GetSelected() && d->IsDesignSelected(Owner(), c)) {
      TkxCanvasSaveState state(*canvas);
      canvas->SetMatrix(c->GetAbsoluteMatrix());
      TkxRect r = c->GetLocalRect();
      InflateRect(r, -1, -1);
      canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
      canvas->Stroke().SetSolidColor(0xB200CC5A);
      canvas->StrokeThickness = 1;
      canvas->SetStrokeDash(TkxStrokeDash::kxDashDash);
      canvas->DrawRect(r, 1, 1, AllCorners(), 1);
    }
    // Drawn after the subtree, so that the children do not cover the frame.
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
    // The parent's clip ends here, so effects over the child may reach outside the parent's clip
    // rect, while those beneath it were painted inside the clip.
    clip.reset();
    if (c->HasOverlayEffect()) {
      canvas->SetMatrix(c->GetAbsoluteMatrix());
      c->PaintEffectCache(true);
    }
  }
}

// PaintSubtree calls this for each pass, first with Over false and, if there is an overlay effect,
// again with true. Both passes draw from the same pictures, so the second normally finds them
// ready.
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
  // A replacing effect forces a rebuild in the lower pass only; the upper pass then reuses those
  // pictures instead of painting the object a second time. A newly enabled effect has no picture
  // yet and also forces one.
  bool rebuild = effectCacheStale_ || (!Over && HasReplacingEffect());
  for (TkxEffect* e : effects)
    if (!pictureOf(e)) rebuild = true;
  const TkxRect local = GetLocalRect();
  if (rebuild) {
    const TkxPoint s = GetAbsoluteScale();
    std::vector<TEffectPicture> pictures;
    for (TkxEffect* e : effects) {
      // Pictures are made at the size they take on the canvas: bounds 60 wide at scale 2 give a
      // bitmap 120 pixels wide.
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
      // A reused bitmap may still hold the previous picture.
      pic.Bitmap->Clear(0);
      TkxCanvas* bc = pic.Bitmap->Canvas();
      {
        TkxCanvasSaveState bstate(*bc);
        bc->SetMatrix(IdentityMatrix);
        // The offset leaves room around the object for what the effect draws outside it. At offset
        // 5, 5 an object of 50 by 50 is placed from 5 to 55 on both axes before scaling.
        const TkxPoint off = e->GetEffectOffset();
        TkxRect target = RectOf(off.X, off.Y, off.X + width_, off.Y + height_);
        ScaleRect(target, s.X, s.Y);
        // PaintTo does not paint the object's own effects, only those of its descendants, so this
        // does not lead back here for the same object.
        PaintTo(bc, target);
      }
      e->ApplyToBitmap(bc, pic.Bitmap.get(), s.X);
      pictures.push_back(std::move(pic));
    }
    // Pictures of effects that were removed or disabled are dropped with the old list.
    effectPictures_ = std::move(pictures);
    // Cleared after the PaintTo calls, so that a stale mark set while they move the object about
    // does not cause another rebuild.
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
  // RequestRepaint does not read this mark. It makes PaintSubtree take all children without
  // comparing them with the scene's queued rectangles.
  noRepaint_ = Value;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxVisualObject* c = ChildAt(i)->AsVisual()) c->SetSubtreeNoRepaint(Value);
}

// Everything PaintTo changes, put back however painting ends.
class TkxPaintToGuard {
public:
  // Needs an object with a scene, which PaintTo checks beforehand. The initializers copy the old
  // values before the body changes anything.
  TkxPaintToGuard(TkxVisualObject& O, TkxCanvas& Canvas)
      : o_(O), canvas_(Canvas), updating_(O.Scene()->GetUpdating()), arranging_(O.arranging_),
        position_(O.position_.GetPoint()), scale_(O.scale_.GetPoint()), parent_(O.Parent()),
        angle_(O.rotateAngle_) {
    O.Scene()->SetUpdating(true);
    O.arranging_ = true;
    O.SetSubtreeNoRepaint(true);
    // Must come before SetSubtreeCanvas, or the new canvas would be saved as the old one.
    SaveCanvases(O);
    O.SetSubtreeCanvas(&Canvas);
    state_ = Canvas.SaveState();
  }
  ~TkxPaintToGuard() {
    // Parent, position, scale and angle go back before the matrices are rebuilt, as these are
    // derived from them.
    o_.SetParentSilently(parent_);
    o_.position_.SetPointSilently(position_);
    o_.scale_.SetPointSilently(scale_);
    o_.rotateAngle_ = angle_;
    o_.RebuildMatrix();
    o_.updateRectStale_ = false;
    o_.InvalidateUpdateRect();
    o_.MatrixChanged();
    // Runs while the subtree still carries the no-repaint mark, which is cleared only afterwards.
    o_.RecomputeMatrices();
    // Opacity and enabled state may have been cached under the temporary parent, so both are
    // worked out anew under the real one.
    o_.OpacityChanged();
    o_.MarkEnabledStale();
    o_.SetSubtreeNoRepaint(false);
    o_.arranging_ = arranging_;
    canvas_.RestoreState(state_);
    // Each object gets back its own earlier canvas rather than null, so a PaintTo run inside
    // another leaves the outer one's canvas in place.
    for (auto& [obj, canvas] : canvases_) obj->canvasOverride_ = canvas;
    // Restored last, so that none of the steps above can queue a repaint. The earlier value is put
    // back, since the scene may already have been updating.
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
  // An empty object has nothing to paint, and its zero width or height would be a divisor in the
  // scale below.
  if (!Scene() || !Canvas || width_ * height_ == 0) return;
  TkxPaintToGuard guard(*this, *Canvas);
  // The guard must exist before this and the following changes, since it holds what they
  // overwrite.
  SetParentSilently(NewParent);
  position_.SetPointSilently(PointOf(ARect.Left, ARect.Top));
  // Stretches the object to fill the rect: 50 wide into a rect 100 wide gives a scale of 2. The
  // two axes are independent, so proportions may change.
  scale_.SetPointSilently(PointOf(WidthOf(ARect) / width_, HeightOf(ARect) / height_));
  // The object is painted upright whatever its own angle; its children keep theirs.
  rotateAngle_ = 0;
  RebuildMatrix();
  Canvas->SetMatrix(GetAbsoluteMatrix());
  // The object's own OnPaint is not fired here, as only PaintSubtree does that, for children.
  // AfterPaint also comes before the children here, while in PaintSubtree it follows them.
  BeforePaint();
  Paint();
  AfterPaint();
  PaintSubtree();
}

}  // namespace kx
