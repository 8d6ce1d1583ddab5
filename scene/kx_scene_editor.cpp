// A scene's design-time editing: selection with grips, moves snapped to the grid or to the
// siblings' lines, resizes, turns by the rotation grip, ALT-drag placement, insertion, the
// overlays, the popup menu model with its actions, and the snap options.
#include "kx_scene_editor.h"

#include <algorithm>
#include <cmath>

#include "kx_class_registry.h"
#include "kx_dialogs.h"
#include "kx_filer.h"
#include "kx_files.h"
#include "kx_numtext.h"
#include "kx_scene_core.h"
#include "kx_streaming.h"
#include "kx_streams.h"
#include "kx_value.h"

namespace kx {

namespace {

constexpr TkxColor kFrameColor = 0xFF1072C5;
constexpr TkxColor kPlaceColor = 0xFF5B91DE;
// The grip loops and the bound in GripHot all run on this count, so it has to match the cases of
// GripCentre, the last of which is its default branch.
constexpr int kGripCount = 9;

TkxVisualObject* VisualOf(TkxObject* O) { return O ? O->AsVisual() : nullptr; }

// Grips in the order a press tests them: rotation, the four corners, top, bottom, left, right.
TkxPoint GripCentre(int Grip, float W, float H) {
  switch (Grip) {
    // The rotation grip floats 10 units above the middle of the top edge, outside the object, and
    // PaintOverlays draws its stem to the same height. The two values have to change together.
    case 0: return PointOf(W / 2, -10);
    case 1: return PointOf(0, 0);
    case 2: return PointOf(W, 0);
    case 3: return PointOf(0, H);
    case 4: return PointOf(W, H);
    case 5: return PointOf(W / 2, 0);
    case 6: return PointOf(W / 2, H);
    case 7: return PointOf(0, H / 2);
    default: return PointOf(W, H / 2);
  }
}

// A 6 by 6 square in the object's own space, used alike for painting, for hot tracking and for
// presses. A corner grip therefore reaches 3 units outside the object: the one at the origin spans
// -3 to 3 on both axes.
TkxRect GripSquare(int Grip, float W, float H) {
  const TkxPoint c = GripCentre(Grip, W, H);
  return RectOf(c.X - 3, c.Y - 3, c.X + 3, c.Y + 3);
}

// Grip numbers are offsets from Rotate, so the drag modes after Rotate must stand in the order of
// GripCentre: top left, top right, bottom left, bottom right, top, bottom, left, right. GripHot
// makes the same conversion backwards.
TkxDesignDrag DragOfGrip(int Grip) { return TkxDesignDrag(int(TkxDesignDrag::Rotate) + Grip); }

// Half an extent as a whole number. SnapToSiblings and GuidesBetween both find centres with it, so
// a centre that was snapped compares equal here and gets its guide.
float RoundHalf(float V) { return float(Round(V / 2)); }

// A guide line in the parent's space, from the candidate to the selection.
struct TGuide {
  TkxPoint From, To;
};

// The alignments of the sibling rules that hold exactly (centres after rounding).
std::vector<TGuide> GuidesBetween(TkxVisualObject* S, TkxVisualObject* Sel) {
  const float sx = S->Position()->X(), sy = S->Position()->Y(), sw = S->Width(), sh = S->Height();
  const float x = Sel->Position()->X(), y = Sel->Position()->Y(), w = Sel->Width(), h = Sel->Height();
  const float top = std::min(sy, y), bottom = std::max(sy + sh, y + h);
  const float left = std::min(sx, x), right = std::max(sx + sw, x + w);
  std::vector<TGuide> lines;
  // The half unit puts a line of thickness 1 on the middle of a pixel instead of across two, as
  // long as the parent is neither scaled nor turned.
  auto vertical = [&](float At) { lines.push_back({PointOf(At + 0.5f, top), PointOf(At + 0.5f, bottom)}); };
  auto horizontal = [&](float At) { lines.push_back({PointOf(left, At + 0.5f), PointOf(right, At + 0.5f)}); };
  if (RoundHalf(sh) + sy == RoundHalf(h) + y) horizontal(RoundHalf(sh) + sy);
  if (RoundHalf(sw) + sx == RoundHalf(w) + x) vertical(RoundHalf(sw) + sx);
  if (sx == x) vertical(sx);
  if (sy == y) horizontal(sy);
  if (sx == x + w) vertical(sx);
  if (sy == y + h) horizontal(sy);
  if (sx + sw == x) vertical(x);
  if (sy + sh == y) horizontal(y);
  if (sx + sw == x + w) vertical(x + w);
  if (sy + sh == y + h) horizontal(y + h);
  return lines;
}

// The scene-pixel bounds of a rect in an object's local space.
TkxRect AbsoluteBounds(TkxVisualObject* O, const TkxRect& R) {
  const TkxPoint a = O->LocalToAbsolute(PointOf(R.Left, R.Top)), b = O->LocalToAbsolute(PointOf(R.Right, R.Top));
  const TkxPoint c = O->LocalToAbsolute(PointOf(R.Right, R.Bottom)), d = O->LocalToAbsolute(PointOf(R.Left, R.Bottom));
  return RectOf(std::min({a.X, b.X, c.X, d.X}), std::min({a.Y, b.Y, c.Y, d.Y}), std::max({a.X, b.X, c.X, d.X}),
                std::max({a.Y, b.Y, c.Y, d.Y}));
}

}  // namespace

// ---- options

void TkxSceneEditor::SetDesignSnapGridSize(float Value) {
  if (Value == snapGridSize_) return;
  // Zero and negative sizes end up as 0.01, so the division in SnapValue gets a positive divisor
  // from here.
  snapGridSize_ = std::max(Value, 0.01f);
  if (snapGridShow_) scene_.InvalidateHost();
}

// Drops the fraction of a cell instead of rounding to the nearest line: with a grid size of 8, 15
// becomes 8 and 16 stays 16. Without grid snapping the value passes through unchanged.
float TkxSceneEditor::SnapValue(float V) const {
  if (snapToGrid_ && snapGridSize_ != 0) return float(Trunc(V / snapGridSize_)) * snapGridSize_;
  return V;
}

// Written always, defaults included, in this order.
void TkxSceneEditor::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "DesignSnapGridShow", [this](TReader& R) { snapGridShow_ = R.ReadBoolean() && scene_.designTime_; },
      [this](TWriter& W) { W.WriteBoolean(snapGridShow_); }, true);
  Filer.DefineProperty(
      "DesignSnapToGrid", [this](TReader& R) { snapToGrid_ = R.ReadBoolean(); },
      [this](TWriter& W) { W.WriteBoolean(snapToGrid_); }, true);
  Filer.DefineProperty(
      "DesignSnapToLines", [this](TReader& R) { snapToLines_ = R.ReadBoolean(); },
      [this](TWriter& W) { W.WriteBoolean(snapToLines_); }, true);
}

// The two snap options exclude each other; snapping to lines wins.
void TkxSceneEditor::Loaded() {
  if (snapToLines_) snapToGrid_ = false;
}

// ---- the scene's life

void TkxSceneEditor::JoinDesigner() { designerLink_.Join(&scene_); }

// Only the three single references are cleared. The additional selection and the snap candidates
// are left alone, as the functions that list them skip references that have become null.
void TkxSceneEditor::Forget(const TComponent* AComponent) {
  for (TWeakRef<TkxObject>* r : {&selected_, &placeObject_, &designClicked_})
    if (r->Get() == AComponent) r->Reset();
}

// ---- state

TkxVisualObject* TkxSceneEditor::DesignSelection() const { return VisualOf(selected_.Get()); }

// The selection only if it lets itself be framed. The grip presses, the guides and the overlay go
// through here, so an object without a design frame can be selected and moved but not resized or
// turned by its grips.
TkxVisualObject* TkxSceneEditor::FramedSelection() const {
  TkxVisualObject* s = DesignSelection();
  return s && !s->NoDesignFrame() ? s : nullptr;
}

std::vector<TkxObject*> TkxSceneEditor::DesignAdditionalSelection() const {
  std::vector<TkxObject*> list;
  for (const TWeakRef<TkxObject>& r : additional_)
    if (TkxObject* o = r.Get()) list.push_back(o);
  return list;
}

std::vector<TkxVisualObject*> TkxSceneEditor::SnapCandidates() const {
  std::vector<TkxVisualObject*> list;
  for (const TWeakRef<TkxVisualObject>& r : snapCandidates_)
    if (TkxVisualObject* o = r.Get()) list.push_back(o);
  return list;
}

bool TkxSceneEditor::GripHot(TkxDesignDrag Grip) const {
  const int i = int(Grip) - int(TkxDesignDrag::Rotate);
  // Drag modes that are not one of the nine grips give false before the array is indexed.
  return i >= 0 && i < kGripCount && hot_[std::size_t(i)];
}

namespace {
// The update rect is cached, and its room for the grips or the placement hint depends on what the
// scene marks the object as: it is computed afresh on either side of a change of mark.
void RepaintMarked(TkxVisualObject* O) {
  if (!O) return;
  O->InvalidateUpdateRect();
  O->RequestRepaint();
}
}  // namespace

// The old object is repainted while it is still marked, so that the area with its grips is
// covered, and its cached rect is dropped once more after the change so the next one is computed
// without them. Neither OnDesignSelectionChanged nor the designer is told here; callers do that
// where it is wanted.
void TkxSceneEditor::ChangeDesignSelection(TkxObject* Value) {
  TkxVisualObject* old = DesignSelection();
  RepaintMarked(old);
  selected_ = Value;
  if (old) old->InvalidateUpdateRect();
  RepaintMarked(DesignSelection());
}

void TkxSceneEditor::SetPlaceObject(TkxVisualObject* Value) {
  TkxVisualObject* old = VisualOf(placeObject_.Get());
  // MouseMove calls this on every step of a move, mostly with the same target or null, so an
  // unchanged value must not cause a repaint.
  if (old == Value) return;
  RepaintMarked(old);
  placeObject_ = Value;
  if (old) old->InvalidateUpdateRect();
  RepaintMarked(Value);
}

// Passes on the primary and the additional selection together. Without an active designer nothing
// happens.
void TkxSceneEditor::TellDesignerSelection() {
  if (TkxDesigner* d = ActiveDesigner()) d->SelectInDesigner(scene_.GetOwner(), selected_.Get(), DesignAdditionalSelection());
}

// The new object becomes a child of the selection, or a root if the scene is still empty. Unknown
// classes, classes not derived from TkxObject, and a call without a selection in a scene that has
// roots do nothing.
void TkxSceneEditor::InsertObjectOfClass(const std::string& ClassName) {
  const TClassInfo* info = GetClass(ClassName);
  if (!info || !info->InheritsFrom(TkxObject::StaticClassInfo())) return;
  TkxObject* selection = selected_.Get();
  if (!selection && !scene_.roots_.empty()) return;
  // Held by the owning pointer until everything that may throw, such as naming it or setting its
  // text, is done; the release further down then leaves the object to the scene.
  TOwnedPtr<TkxObject> obj(dynamic_cast<TkxObject*>(info->CreateComponent(scene_.GetOwner())));
  if (!obj) return;
  if (selection)
    selection->AddObject(obj.get());
  else
    scene_.AddObject(obj.get());
  if (TkxDesigner* d = ActiveDesigner()) {
    obj->SetName(d->MakeUniqueName(scene_.GetOwner(), obj->ClassName()));
    d->SelectInDesigner(scene_.GetOwner(), obj.get(), {});
    d->NotifyModified(scene_.GetOwner());
  }
  if (TkxVisualObject* v = obj->AsVisual()) {
    // An object with a writable Text property shows its class name without the first three
    // characters, so TkxLabel starts out as Label. A name of three characters or fewer gives an
    // empty text.
    if (const TPropInfo* text = GetPropInfo(v, "Text"); text && text->IsWritable())
      SetPropValue(v, *text, TValue(ClassName.size() > 3 ? ClassName.substr(3) : std::string()));
    // Placed where the design menu was opened; items are arranged by their list instead.
    if (popupPos_.X > 0 && ClassName.find("Item") == std::string::npos) {
      // popupPos_ is in screen coordinates, so it goes back to the host first and then into the
      // parent's space, where Position is measured. A root keeps the host coordinates.
      const TPoint client = scene_.ScreenToHost(popupPos_);
      TkxPoint at = PointOf(float(client.X), float(client.Y));
      if (TkxVisualObject* parent = VisualOf(v->Parent())) at = parent->AbsoluteToLocal(at);
      v->Position()->SetPoint(at);
    }
  }
  // The position serves one insertion only. With X at -1 the test above fails, so a later call
  // that did not come from the menu leaves the object where its class put it.
  popupPos_ = TPoint{-1, -1};
  TkxObject* made = obj.release();
  ChangeDesignSelection(made);
  if (TkxVisualObject* v = made->AsVisual()) {
    // The hooks run last, when the object has its name, parent, text and place and is already the
    // selection.
    v->DesignerSelected();
    v->DesignerInserted();
  }
}

void TkxSceneEditor::DesignSelectObject(TkxObject* Obj) {
  TkxVisualObject* v = VisualOf(Obj);
  // An object that belongs to another scene is refused, since its frame and grips would be drawn
  // in the wrong one.
  if (!v || v->Scene() != static_cast<IkxScene*>(&scene_)) return;
  ChangeDesignSelection(Obj);
  v->DesignerSelected();
  scene_.QueueUpdateRect(RectOf(0, 0, 1000, 1000));
  scene_.DrawScene();
}

void TkxSceneEditor::SetDesignSelection(TkxObject* Value) {
  if (Value == selected_.Get()) return;
  ChangeDesignSelection(Value);
  // The handler may free the scene, and this editor is part of it. The weak reference is a local,
  // so it can still be asked afterwards, before any member is touched.
  const TWeakRef<TComponent> alive(scene_.GetComponent());
  if (OnDesignSelectionChanged) OnDesignSelectionChanged(scene_.GetComponent());
  if (!alive) return;
  scene_.QueueWholeScene();
  scene_.DrawScene();
}

// Gives 1 where the scene wants the mouse: with no roots, so that a press can create the first
// one; during a move or a drag that IsCornerDrag accepts, even if the pointer has left every
// object; and over an object or the selection's rectangle.
int TkxSceneEditor::DesignHitTest(int X, int Y) {
  if (scene_.roots_.empty() || dragMode_ == TkxDesignDrag::Move || IsCornerDrag(dragMode_)) return 1;
  if (scene_.HitTestRoots(float(X), float(Y))) return 1;
  if (TkxVisualObject* v = VisualOf(selected_.Get()); v && PointInRect(PointOf(float(X), float(Y)), v->GetAbsoluteRect()))
    return 1;
  return 0;
}

// The first root stays: the scene would have nothing left to edit.
void TkxSceneEditor::DeleteKeyReleased() {
  if (TkxObject* s = selected_.Get(); s && s != scene_.GetRoot()) {
    // The selection is cleared while the object still exists, because the change of selection
    // repaints it. Freeing it first would leave nothing to compute the old grip area from.
    ChangeDesignSelection(nullptr);
    s->Free();
  }
}

// ---- press, drag and release

void TkxSceneEditor::MouseDown(TMouseButton Button, TShiftState Shift) {
  // The first press in an empty scene creates the root, a TkxBackground if that class is
  // registered and visual, else a plain visual object. It is aligned before DesignPress runs, so
  // the same press can already hit and select it.
  if (scene_.roots_.empty()) {
    const TClassInfo* info = GetClass("TkxBackground");
    if (!info || !info->InheritsFrom(TkxVisualObject::StaticClassInfo())) info = &TkxVisualObject::StaticClassInfo();
    TOwnedPtr<TkxObject> root(dynamic_cast<TkxObject*>(info->CreateComponent(scene_.GetOwner())));
    if (root) {
      if (TkxDesigner* d = ActiveDesigner()) root->SetName(d->MakeUniqueName(scene_.GetOwner(), "Root"));
      scene_.AddObject(root.release());
      scene_.AlignRootObject();
    }
  }
  DesignPress(Shift);
  // After the press has selected what it hit, so that the menu offers what belongs to the object
  // under the pointer and acts on it.
  if (Button == TMouseButton::mbRight) DesignPopupMenu();
}

void TkxSceneEditor::DesignPress(TShiftState Shift) {
  const TkxPoint press = scene_.pressPos_;
  // Grips come before objects because they reach outside the selection: a press on one that lies
  // over a neighbour must start the drag, not select the neighbour. The first hit wins, so on an
  // object 8 wide, where the top left square ends at 3 and the top one starts at 1, a press at x =
  // 2 takes the corner.
  if (TkxVisualObject* sel = FramedSelection()) {
    const TkxPoint p = sel->AbsoluteToLocal(press);
    for (int g = 0; g < kGripCount; ++g)
      if (PointInRect(p, GripSquare(g, sel->Width(), sel->Height()))) {
        TellDesignerSelection();
        dragMode_ = DragOfGrip(g);
        return;
      }
  }
  TkxVisualObject* obj = scene_.HitTestRoots(press.X, press.Y);
  TkxObject* selection = selected_.Get();
  if (obj && obj == selection && Shift.Contains(TShiftStateFlag::ssDouble)) {
    SetDesignClicked(obj);
    obj->DesignerDoubleClicked();
    // The hook may have freed or replaced what was hit.
    obj = VisualOf(selected_.Get()) == obj ? obj : nullptr;
    selection = selected_.Get();
  }
  if (!obj) return;
  // A Ctrl press changes only the additional list and starts no drag; the primary selection stays.
  // On the primary selection itself Ctrl has no such effect: the press goes on below, which
  // empties the list and starts a move.
  if (Shift.Contains(TShiftStateFlag::ssCtrl) && obj != selection) {
    auto at = std::find_if(additional_.begin(), additional_.end(), [&](const TWeakRef<TkxObject>& r) { return r.Get() == obj; });
    if (at != additional_.end())
      *at = selection;
    else
      additional_.emplace_back(obj);
    TellDesignerSelection();
    return;
  }
  additional_.clear();
  ChangeDesignSelection(obj);
  // Both the object's hook and the designer may free the object, so it is checked after each call.
  // The drag mode is set last, which keeps a press that ended this way from starting a move.
  const TWeakRef<TkxVisualObject> alive(obj);
  obj->DesignerSelected();
  if (!alive) return;
  TellDesignerSelection();
  if (!alive) return;
  dragMode_ = TkxDesignDrag::Move;
}

void TkxSceneEditor::MouseMove(TShiftState Shift, const TkxPoint& Raw, const TkxPoint& Last) {
  TkxVisualObject* sel = DesignSelection();
  if (!sel) return;
  const TkxPoint local = sel->AbsoluteToLocal(scene_.mousePos_);
  // Runs with or without a button held, so grips light up under a resting pointer. Only a grip
  // whose state changed queues its area, mapped to scene pixels and widened by 2 to take in the
  // outline.
  for (int g = 0; g < kGripCount; ++g) {
    const bool hot = PointInRect(local, GripSquare(g, sel->Width(), sel->Height()));
    if (hot == hot_[std::size_t(g)]) continue;
    hot_[std::size_t(g)] = hot;
    TkxRect area = AbsoluteBounds(sel, GripSquare(g, sel->Width(), sel->Height()));
    InflateRect(area, 2, 2);
    scene_.QueueUpdateRect(area);
  }
  if (!Shift.Contains(TShiftStateFlag::ssLeft) || dragMode_ == TkxDesignDrag::None) return;
  if (dragMode_ == TkxDesignDrag::Move) {
    // The step is taken from the raw pointer positions and turned into the parent's space, where
    // Position is measured, so an object in a turned or scaled parent still follows the pointer. A
    // root uses its own space.
    TkxPoint d = PointOf(Raw.X - Last.X, Raw.Y - Last.Y);
    TkxVisualObject* parent = VisualOf(sel->Parent());
    d = (parent ? parent : sel)->AbsoluteToLocalDirection(d);
    // Asked for before the position changes, so that the place being left is repainted too.
    sel->RequestRepaint();
    sel->Position()->SetPoint(PointOf(SnapValue(sel->Position()->X() + d.X), SnapValue(sel->Position()->Y() + d.Y)));
    SnapToSiblings(true);
    const TWeakRef<TkxVisualObject> alive(sel);
    TkxVisualObject* target = nullptr;
    // The selection's own subtree is never searched, so it can never become its own ancestor.
    for (auto it = scene_.roots_.rbegin(); it != scene_.roots_.rend() && !target; ++it)
      if (TkxVisualObject* v = (*it)->AsVisual()) target = v->ObjectAtPointExcluding(Raw, sel);
    if (target && target != sel && target != sel->Parent()) {
      SetPlaceObject(target);
      if (alive && Shift.Contains(TShiftStateFlag::ssAlt)) {
        // The top-left corner stays where it is on the screen.
        const TkxPoint corner = sel->LocalToAbsolute(PointOf(0, 0));
        sel->RequestRepaint();
        sel->SetParent(target);
        // The new position is set only if the object really ended up under the target, as the old
        // parent's coordinates still apply otherwise.
        if (sel->Parent() == target) sel->Position()->SetPoint(target->AbsoluteToLocal(corner));
        // The candidates were siblings under the former parent, and their positions mean nothing
        // in the new one.
        snapCandidates_.clear();
        SetPlaceObject(nullptr);
        sel->RequestRepaint();
      }
    } else {
      // Over nothing, or back over its own parent: no hint of a placement that ALT would not make.
      SetPlaceObject(nullptr);
    }
    return;
  }
  if (dragMode_ == TkxDesignDrag::Rotate) {
    // Both pointer positions are taken in the selection's own space and seen from its centre; the
    // angle between them is added to the rotation. The grid and the sibling lines have no part in
    // this.
    const TkxPoint c = PointOf(sel->Width() / 2, sel->Height() / 2);
    const TkxPoint a = sel->AbsoluteToLocal(scene_.mousePos_), b = sel->AbsoluteToLocal(Last);
    const TkxVector va = VectorOf(a.X - c.X, a.Y - c.Y, 1), vb = VectorOf(b.X - c.X, b.Y - c.Y, 1);
    // At the centre there is no direction to turn by.
    if ((va.X == 0 && va.Y == 0) || (vb.X == 0 && vb.Y == 0)) return;
    // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN, and that would
    // then stay in the rotation angle. Hence the clamp.
    const float angle = RadToDeg(std::acos(std::clamp(VectorAngleCos(va, vb), -1.0f, 1.0f)));
    // acos gives no direction, so the sign comes from the cross product. From straight above the
    // centre, (0, -60), to its right, (60, 0), the product is 60 * -60 - 0 * 0 = -3600, which is
    // below zero, and the turn is +90.
    const float turn = (va.X * vb.Y - va.Y * vb.X < 0) ? angle : -angle;
    if (turn != 0) sel->SetRotateAngle(sel->RotateAngle() + turn);
    return;
  }
  const TkxPoint p = SnapPointToSiblings(sel->AbsoluteToLocal(scene_.mousePos_));
  const TkxRect r = RectOf(0, 0, sel->Width(), sel->Height());
  // The new bounds are in the selection's own space, where the old ones start at 0, 0. Each mode
  // replaces only the sides its grip touches: on a 100 by 50 object, the top left grip dragged to
  // (10, 5) gives 10, 5, 100, 50, so the opposite corner stays put.
  TkxRect n = r;
  switch (dragMode_) {
    case TkxDesignDrag::TopLeft: n = RectOf(p.X, p.Y, r.Right, r.Bottom); break;
    case TkxDesignDrag::TopRight: n = RectOf(r.Left, p.Y, p.X, r.Bottom); break;
    case TkxDesignDrag::BottomLeft: n = RectOf(p.X, r.Top, r.Right, p.Y); break;
    case TkxDesignDrag::BottomRight: n = RectOf(r.Left, r.Top, p.X, p.Y); break;
    case TkxDesignDrag::Top: n = RectOf(r.Left, p.Y, r.Right, r.Bottom); break;
    case TkxDesignDrag::Bottom: n = RectOf(r.Left, r.Top, r.Right, p.Y); break;
    case TkxDesignDrag::Left: n = RectOf(p.X, r.Top, r.Right, r.Bottom); break;
    case TkxDesignDrag::Right: n = RectOf(r.Left, r.Top, p.X, r.Bottom); break;
    default: return;
  }
  sel->SetBoundsRect(n);
  QueueGuideAreas();
}

void TkxSceneEditor::MouseUp() {
  SetPlaceObject(nullptr);
  // This has to come before the candidates and the drag mode are cleared. It needs both to find
  // the guides that hold now; later it would queue only the areas recorded last time.
  QueueGuideAreas();
  snapCandidates_.clear();
  // Takes the mode and ends the drag in one step, so that everything called below already sees no
  // drag in progress.
  const TkxDesignDrag mode = std::exchange(dragMode_, TkxDesignDrag::None);
  TkxVisualObject* sel = DesignSelection();
  if (!sel || !(mode == TkxDesignDrag::Move || IsCornerDrag(mode))) return;
  // The parent lays out its children again only now, at the end, so its arrangement does not work
  // against the pointer during the drag. An object without a parent is aligned to the scene
  // instead.
  if (TkxVisualObject* parent = VisualOf(sel->Parent())) parent->ArrangeChildren();
  if (TkxDesigner* d = ActiveDesigner()) d->NotifyModified(scene_.GetOwner());
  if (!sel->Parent()) scene_.AlignRootObject();
}

// ---- snapping

void TkxSceneEditor::SnapToSiblings(bool Apply) {
  TkxVisualObject* sel = DesignSelection();
  if (!snapToLines_ || !sel || !sel->Parent()) return;
  TkxObject* parent = sel->Parent();
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TkxVisualObject* s = parent->ChildAt(i)->AsVisual();
    // A sibling hidden at design time shows no edge to line up with (the style designer hides
    // every style but the one edited).
    if (!s || s == sel || s->DesignHide()) continue;
    const float sx = s->Position()->X(), sy = s->Position()->Y(), sw = s->Width(), sh = s->Height();
    // Read again for each sibling, because an earlier one may have moved the selection already.
    // Later siblings are measured from the snapped place.
    const float x = sel->Position()->X(), y = sel->Position()->Y(), w = sel->Width(), h = sel->Height();
    auto near = [](float A, float B) { return std::fabs(A - B) < 2; };
    float nx = x, ny = y;
    // One alignment per sibling, centres first and then edges. With a sibling at (100, 20), 50 by
    // 30, and a selection at (101, 80), 40 by 30, the centres miss by 60 and 4, then the left
    // edges are 1 apart, so x becomes 100 and y stays.
    if (near(RoundHalf(sh) + sy, RoundHalf(h) + y)) ny = RoundHalf(sh) + sy - RoundHalf(h);
    else if (near(RoundHalf(sw) + sx, RoundHalf(w) + x)) nx = RoundHalf(sw) + sx - RoundHalf(w);
    else if (near(sx, x)) nx = sx;
    else if (near(sy, y)) ny = sy;
    else if (near(sx, x + w)) nx = sx - w;
    else if (near(sy, y + h)) ny = sy - h;
    else if (near(sx + sw, x)) nx = sx + sw;
    else if (near(sy + sh, y)) ny = sy + sh;
    else if (near(sx + sw, x + w)) nx = sx + sw - w;
    else if (near(sy + sh, y + h)) ny = sy + sh - h;
    else continue;
    if (Apply && (nx != x || ny != y)) {
      sel->Position()->SetPoint(PointOf(nx, ny));
      // The drag goes on from the snapped place.
      scene_.mousePos_.X += nx - x;
      scene_.mousePos_.Y += ny - y;
    }
    // Each sibling is listed once however often it matches during the drag. Entries stay until the
    // drag ends or the parent changes; one that no longer lines up does no harm to the drawing,
    // since GuidesBetween tests again and gives no line.
    if (std::none_of(snapCandidates_.begin(), snapCandidates_.end(), [&](const TWeakRef<TkxVisualObject>& r) { return r.Get() == s; }))
      snapCandidates_.emplace_back(s);
  }
  QueueGuideAreas();
}

// Pulls a resize point onto the edges of the siblings found so far, with a wider reach of 4 units.
// The point comes in and goes out in the selection's space but is compared in the parent's, where
// the siblings' positions are measured.
TkxPoint TkxSceneEditor::SnapPointToSiblings(TkxPoint P) {
  TkxVisualObject* sel = DesignSelection();
  if (!snapToLines_ || !sel || !sel->Parent()) return P;
  SnapToSiblings(false);
  TkxVisualObject* parent = VisualOf(sel->Parent());
  TkxPoint q = sel->LocalToAbsolute(P);
  if (parent) q = parent->AbsoluteToLocal(q);
  for (TkxVisualObject* s : SnapCandidates()) {
    const float sx = s->Position()->X(), sy = s->Position()->Y();
    // X and Y snap independently, and each test works on the result of the one before. With a
    // sibling at 100 that is 3 wide, 99 first becomes 100 and then, being within 4 of the right
    // edge, 103.
    if (std::fabs(q.X - sx) < 4) q.X = sx;
    if (std::fabs(q.Y - sy) < 4) q.Y = sy;
    if (std::fabs(q.X - (sx + s->Width())) < 4) q.X = sx + s->Width();
    if (std::fabs(q.Y - (sy + s->Height())) < 4) q.Y = sy + s->Height();
  }
  if (parent) q = parent->LocalToAbsolute(q);
  return sel->AbsoluteToLocal(q);
}

// The guides drawn last time and the ones that hold now are queued, each rectangle once.
void TkxSceneEditor::QueueGuideAreas() {
  std::vector<TkxRect> now;
  TkxVisualObject* sel = FramedSelection();
  TkxVisualObject* parent = sel ? VisualOf(sel->Parent()) : nullptr;
  // The same conditions decide in PaintOverlays whether guides are drawn. If the two drift apart,
  // lines are painted in areas that were not queued, or are left behind.
  if (sel && parent && dragMode_ != TkxDesignDrag::None && dragMode_ != TkxDesignDrag::Rotate)
    for (TkxVisualObject* s : SnapCandidates())
      for (const TGuide& g : GuidesBetween(s, sel)) {
        TkxRect r = RectOf(std::min(g.From.X, g.To.X), std::min(g.From.Y, g.To.Y), std::max(g.From.X, g.To.X),
                           std::max(g.From.Y, g.To.Y));
        // A guide is a straight line, so its rectangle has no width or no height. Widening it by 1
        // gives it an area that covers the stroke.
        InflateRect(r, 1, 1);
        now.push_back(AbsoluteBounds(parent, r));
      }
  std::vector<TkxRect> queued;
  for (const std::vector<TkxRect>* list : {&guideRects_, &now})
    for (const TkxRect& r : *list)
      if (std::find(queued.begin(), queued.end(), r) == queued.end()) {
        queued.push_back(r);
        scene_.QueueUpdateRect(r);
      }
  // Kept for the next call, which queues these areas again so that guides that have vanished are
  // painted over.
  guideRects_ = std::move(now);
}

// ---- overlays

void TkxSceneEditor::PaintOverlays(TkxCanvas& Canvas) {
  // Restores the canvas on leaving, so the matrices, colours and dashes set below do not leak into
  // later painting.
  TkxCanvasSaveState state(Canvas);
  Canvas.SetMatrix(IdentityMatrix);
  if (snapGridShow_ && snapGridSize_ != 0) {
    Canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas.StrokeThickness = 1;
  }
  if (TkxVisualObject* sel = FramedSelection()) {
    const float w = sel->Width(), h = sel->Height();
    // From here the frame and grips are drawn in the selection's own space, so they turn and scale
    // with it, in the same coordinates the press test uses.
    Canvas.SetMatrix(sel->GetAbsoluteMatrix());
    Canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas.Stroke().SetSolidColor(kFrameColor);
    Canvas.StrokeThickness = 1;
    Canvas.SetStrokeDash(TkxStrokeDash::kxDashDash);
    Canvas.DrawRect(RectOf(0.5f, 0.5f, w - 0.5f, h - 0.5f), 0, 0, AllCorners(), 1);
    // Back to solid, or the stem and the grip outlines would be dashed like the frame.
    Canvas.SetStrokeDash(TkxStrokeDash::kxDashSolid);
    Canvas.DrawLine(PointOf(w / 2, 0), PointOf(w / 2, -10), 1);
    for (int g = 0; g < kGripCount; ++g) {
      const bool side = g >= 5;
      // Corner squares reach 3 units inwards from each end and a side grip is 6 wide, so at 12 the
      // three just touch. Up to that size the side grips are left out, for the width and the
      // height separately.
      if ((g == 5 || g == 6) && w <= 12) continue;
      if ((g == 7 || g == 8) && h <= 12) continue;
      Canvas.Fill().SetSolidColor(hot_[std::size_t(g)] ? 0xFFFF0000 : 0xFFFFFFFF);
      const TkxRect sq = GripSquare(g, w, h);
      if (side) {
        Canvas.FillRect(sq, 0, 0, AllCorners(), 2);
        Canvas.DrawRect(sq, 0, 0, AllCorners(), 2);
      } else {
        Canvas.FillEllipse(sq, 2);
        Canvas.DrawEllipse(sq, 2);
      }
    }
    TkxVisualObject* parent = VisualOf(sel->Parent());
    if (parent && dragMode_ != TkxDesignDrag::None && dragMode_ != TkxDesignDrag::Rotate) {
      // GuidesBetween gives lines in the parent's space, not the selection's, so the matrix
      // changes before they are drawn.
      Canvas.SetMatrix(parent->GetAbsoluteMatrix());
      Canvas.SetStrokeDash(TkxStrokeDash::kxDashDash);
      for (TkxVisualObject* s : SnapCandidates())
        for (const TGuide& g : GuidesBetween(s, sel)) Canvas.DrawLine(g.From, g.To, 1);
    }
  }
  if (TkxVisualObject* target = VisualOf(placeObject_.Get())) {
    // This rectangle is already in scene pixels, hence the identity matrix. The label is a strip
    // 160 wide and 19 high that sits on its top edge.
    const TkxRect r = target->GetAbsoluteRect();
    Canvas.SetMatrix(IdentityMatrix);
    Canvas.SetStrokeDash(TkxStrokeDash::kxDashSolid);
    Canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas.Stroke().SetSolidColor(kPlaceColor);
    Canvas.StrokeThickness = 1;
    Canvas.DrawRect(r, 0, 0, AllCorners(), 1);
    TkxRect label = RectOf(r.Left, r.Top - 19, r.Left + 160, r.Top);
    Canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    Canvas.Fill().SetSolidColor(kPlaceColor);
    Canvas.FillRect(label, 0, 0, AllCorners(), 1);
    InflateRect(label, -2, -2);
    Canvas.Fill().SetSolidColor(0xFFFFFFFF);
    Canvas.Font().SetFamily("Tahoma");
    Canvas.Font().SetStyle(TkxFontStyle::kxFontRegular);
    Canvas.Font().SetSize(9);
    Canvas.FillText(label, label, PlacementLabel(target), false, 1, TkxTextAlign::kxTextAlignNear,
                    TkxTextAlign::kxTextAlignCenter);
  }
}

std::u16string TkxSceneEditor::PlacementLabel(TkxObject* Target) {
  // An unnamed target is shown by its class name, so the brackets are not empty.
  const std::string name = Target->Name().empty() ? Target->ClassName() : Target->Name();
  return Utf8ToUtf16("ALT-drag to place into [" + name + "]");
}

// ---- the popup menu

void TkxSceneEditor::DesignPopupMenu() {
  auto menu = std::make_unique<TkxDesignMenu>();
  TkxObject* sel = selected_.Get();
  // Only the caption loses the Tkx prefix. The actions below capture the full class name, which
  // the registry lookup needs, and capture it by value because they run after this function has
  // returned.
  auto less = [](const std::string& Name) { return Name.rfind("Tkx", 0) == 0 ? Name.substr(3) : Name; };
  if (sel) {
    const std::string item = sel->DesignItemClassName();
    if (!item.empty()) menu->Add("Add " + less(item), [this, item](TkxDesignMenuItem&) { InsertObjectOfClass(item); });
  }
  TkxDesignMenuItem& add = menu->Add("Add object");
  // Categories in the registry's order (newest first); a class registered under several is
  // listed only under the one registered first, which is the last entry that names it.
  const std::vector<TClassCategoryEntry>& entries = ClassCategories();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TClassCategoryEntry& e = entries[i];
    if (std::any_of(entries.begin() + std::ptrdiff_t(i) + 1, entries.end(),
                    [&](const TClassCategoryEntry& Later) { return Later.Class == e.Class; }))
      continue;
    TkxDesignMenuItem* cat = add.Find(e.Category);
    if (!cat) cat = &add.Add(e.Category);
    const std::string name = e.Class->Name();
    cat->Add(less(name), [this, name](TkxDesignMenuItem&) { InsertObjectOfClass(name); });
  }
  // Sorted by caption inside each category; the categories themselves keep the order in which they
  // were added.
  for (TkxDesignMenuItem& cat : add.Items)
    std::stable_sort(cat.Items.begin(), cat.Items.end(),
                     [](const TkxDesignMenuItem& A, const TkxDesignMenuItem& B) { return A.Caption < B.Caption; });
  menu->Add("Delete object", [this](TkxDesignMenuItem&) { DeleteDesignSelection(); });
  menu->Add("Load From File...", [this](TkxDesignMenuItem&) { LoadDesignObjectFromFile(); });
  if (TkxVisualObject* v = VisualOf(sel)) {
    TkxDesignMenuItem& hide = menu->Add("Hide in Design-time", [this](TkxDesignMenuItem&) { ToggleDesignHide(); });
    hide.CheckItem = true;
    hide.Checked = v->DesignHide();
  }
  TkxDesignMenuItem& order = menu->Add("Order");
  order.Add("Bring to front", [this](TkxDesignMenuItem&) {
    if (TkxObject* s = selected_.Get()) s->BringToFront();
  });
  order.Add("Send to back", [this](TkxDesignMenuItem&) {
    if (TkxObject* s = selected_.Get()) s->SendToBack();
  });
  TkxDesignMenuItem& edit = menu->Add("Edit");
  edit.Add("Copy to clipboard", [this](TkxDesignMenuItem&) { CopyDesignSelection(); });
  edit.Add("Paste from clipboard", [this](TkxDesignMenuItem&) { PasteDesignObject(); });
  TkxDesignMenuItem& grid = menu->Add("Grid");
  // The tag is what SetGridOption switches on, so the numbers passed below must match its cases.
  // The last three are radio items, and the fourth is checked when neither kind of snapping is on.
  auto gridItem = [&](const char* Caption, int Tag, bool Checked, bool Radio) {
    TkxDesignMenuItem& i = grid.Add(Caption, [this](TkxDesignMenuItem& I) { SetGridOption(int(I.Tag), I.Checked); });
    i.Tag = Tag;
    i.Checked = Checked;
    i.CheckItem = !Radio;
    i.RadioItem = Radio;
  };
  gridItem("Show snap grid", 1, snapGridShow_, false);
  gridItem("Snap to grid", 2, snapToGrid_, true);
  gridItem("Snap to lines", 3, snapToLines_, true);
  gridItem("Snap disabled", 4, !snapToGrid_ && !snapToLines_, true);
  // Kept in a member because the menu is shown by reference and its actions may run later. Opening
  // the menu again replaces it.
  designMenu_ = std::move(menu);
  // InsertObjectOfClass reads this position to place a new object where the menu was opened.
  popupPos_ = scene_.ClientToScreen(TPoint{int(Trunc(scene_.pressPos_.X)), int(Trunc(scene_.pressPos_.Y))});
  scene_.ShowDesignMenu(*designMenu_, popupPos_);
}

void TkxSceneEditor::SetGridOption(int Tag, bool Checked) {
  switch (Tag) {
    case 1: snapGridShow_ = Checked; break;
    case 2:
      snapToGrid_ = Checked;
      // The two kinds of snapping are set as opposites here, so choosing one with Checked false
      // switches the other on. Only tag 4 turns both off.
      snapToLines_ = !Checked;
      break;
    case 3:
      snapToLines_ = Checked;
      snapToGrid_ = !Checked;
      break;
    case 4:
      snapToGrid_ = false;
      snapToLines_ = false;
      break;
    default: return;
  }
  scene_.rects_.clear();
  scene_.QueueWholeScene();
}

void TkxSceneEditor::DeleteDesignSelection() {
  TkxObject* sel = selected_.Get();
  // The first root cannot be deleted from the menu either.
  if (!sel || sel == scene_.GetRoot()) return;
  // Unlike the delete key, the menu moves the selection on: to the parent, or to the first root if
  // there is no visual parent. That happens before the object is freed, while it can still be
  // repainted.
  TkxVisualObject* next = VisualOf(sel->Parent());
  if (!next) next = VisualOf(scene_.GetRoot());
  ChangeDesignSelection(next);
  if (next) next->DesignerSelected();
  sel->Free();
}

void TkxSceneEditor::ToggleDesignHide() {
  TkxVisualObject* sel = DesignSelection();
  if (!sel || sel == scene_.GetRoot()) return;
  sel->SetDesignHide(!sel->DesignHide());
  // A newly hidden object hands the selection to its parent, so no frame stays around something
  // that is not shown. Showing it again leaves the selection as it is.
  if (sel->DesignHide())
    if (TkxVisualObject* parent = VisualOf(sel->Parent())) ChangeDesignSelection(parent);
  scene_.QueueWholeScene();
}

void TkxSceneEditor::CopyDesignSelection() {
  TkxObject* sel = selected_.Get();
  if (!sel) return;
  TStringStream stream;
  // The whole tree below the selection is written as text into ObjectClipboardText, from which
  // PasteDesignObject reads. Only the primary selection is copied, not the additional one.
  WriteObjectTree(sel, stream);
  ObjectClipboardText() = stream.DataString();
}

void TkxSceneEditor::PasteDesignObject() {
  if (ObjectClipboardText().empty()) return;
  TStringStream stream(ObjectClipboardText());
  // The scene's owner is also the owner of what is read, so the copy lives beside its original;
  // AttachDesignObject then gives its top object a fresh name.
  AttachDesignObject(ReadObjectTree(scene_.GetOwner(), stream));
}

void TkxSceneEditor::LoadDesignObjectFromFile() {
  TOpenDialog dialog;
  dialog.Filter = "Kaxel Files|*.kaxel;*.kx";
  // Cancelling the dialog changes nothing.
  if (!dialog.Execute()) return;
  // Only a regular file is read, so a pipe or a device never hangs the editor.
  TRegularFile file(dialog.FileName);
  if (!file.IsOpen()) throw EFOpenError("Cannot open file \"" + dialog.FileName + "\". " + file.Reason());
  TFileStream stream(file.ReopenName(), TFileMode::fmOpenRead);
  AttachDesignObject(ReadObjectTree(scene_.GetOwner(), stream));
}

// A tree read from the clipboard or a file joins the selection (else the first root) and is
// named by the hook; a stream that read as nothing leaves everything as it was.
void TkxSceneEditor::AttachDesignObject(TkxObject* Obj) {
  if (!Obj) return;
  // Frees the tree if the scene has no root to attach it to, or if attaching or naming throws. It
  // lets go only after both have succeeded.
  TOwnedPtr<TkxObject> owned(Obj);
  TkxObject* parent = selected_.Get();
  if (!parent) parent = scene_.GetRoot();
  if (!parent) return;
  parent->AddObject(Obj);
  // Only the top object of the tree is renamed here, and only when a designer is active.
  if (TkxDesigner* d = ActiveDesigner()) Obj->SetName(d->MakeUniqueName(scene_.GetOwner(), Obj->ClassName()));
  owned.release();
  if (TkxVisualObject* v = Obj->AsVisual()) v->RequestRepaint();
}

}  // namespace kx
