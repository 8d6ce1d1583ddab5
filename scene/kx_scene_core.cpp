// The scene host's window-free core: roots, the update queue, one frame, and input routing.
#include "kx_scene_core.h"

#include <algorithm>

#include "kx_ani_clock.h"
#include "kx_numtext.h"
#include "kx_scene_editor.h"
#include "kx_style_resources.h"

namespace kx {

namespace {

// SceneStarted raises the count and SceneFinishing lowers it, so a core that has been constructed
// but not started is not in it.
int& LiveScenes() {
  static int count = 0;
  return count;
}

// The drop target shared by every scene.
TWeakRef<TkxVisualObject>& DragTarget() {
  // A weak reference, so a target that is freed in the middle of a drag reads null here instead of
  // dangling.
  static TWeakRef<TkxVisualObject> target;
  return target;
}

// Cuts the edges to whole pixels, then moves right and bottom one further: (10.2, 5.7, 20.5, 8.0)
// becomes (10, 5, 21, 9). An edge already on a whole pixel grows as well.
TkxRect SnappedRect(const TkxRect& R) {
  return RectOf(float(Trunc(R.Left)), float(Trunc(R.Top)), float(Trunc(R.Right)) + 1, float(Trunc(R.Bottom)) + 1);
}

// Rects that only touch count as meeting.
bool Meets(const TkxRect& A, const TkxRect& B) {
  return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

// Null passes through, so the result of a weak reference's Get can be handed in untested. An
// object that is not visual gives null too.
TkxVisualObject* VisualOf(TkxObject* O) { return O ? O->AsVisual() : nullptr; }

}  // namespace

int SceneCount() { return LiveScenes(); }

// ---- lifetime

TkxSceneCore::TkxSceneCore()
    : editor_(std::make_unique<TkxSceneEditor>(*this)),
      fill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushNone, 0xFF000000u)) {
  fill_->OnChanged = TNotifyEvent(this, &TkxSceneCore::FillChanged);
}

// Defined here because the header only declares TkxSceneEditor, and unique_ptr needs the full type
// to delete it. The roots are plain pointers that this destructor does not free; SceneFinishing
// does.
TkxSceneCore::~TkxSceneCore() = default;

// Needs exactly one matching SceneFinishing, otherwise the live count never comes back to zero and
// the animation clock is not freed.
void TkxSceneCore::SceneStarted() {
  ++LiveScenes();
  editor_->JoinDesigner();
}

void TkxSceneCore::SceneFinishing() {
  editor_->LeaveDesigner();
  if (--LiveScenes() == 0) FreeAniThread();
  // The style container forgets this scene, so that it never re-styles a freed one.
  if (style_) {
    style_->RemoveScene(this);
    style_->RemoveFreeNotification(GetComponent());
    style_ = nullptr;
  }
  // A root leaves the list before it is detached and freed, so code that calls back into the scene
  // meanwhile does not find it there. Reading front() anew each round also copes with roots that
  // vanish during a Free.
  while (!roots_.empty()) {
    TkxObject* o = roots_.front();
    roots_.erase(roots_.begin());
    o->SetParent(nullptr);
    o->SetSceneRecursive(nullptr);
    o->Free();
  }
  // The brush lives until the destructor. Without its handler a late change can no longer reach
  // FillChanged, which asks the host for its size when the host may be partly destroyed.
  fill_->OnChanged.Clear();
}

// The references are reset silently: no KillFocus or MouseLeave is called on an object that is
// going away. A departing style goes through SetStyle, which also signs the scene off and restyles
// the root.
void TkxSceneCore::ForgetComponent(TComponent* AComponent) {
  for (TWeakRef<TkxObject>* r : {&captured_, &focused_})
    if (r->Get() == AComponent) r->Reset();
  editor_->Forget(AComponent);
  if (hovered_.Get() == AComponent) hovered_.Reset();
  if (AComponent == style_) SetStyle(nullptr);
}

// The host's size is divided by the root's scale so that the scaled root just covers the client: a
// host 800 wide with a scale of 2 gives a width of 400. A zero scale leaves that dimension as it
// was. alignRoot_ is not looked at here, so the caller decides whether aligning is wanted.
void TkxSceneCore::AlignRootObject() {
  TkxVisualObject* root = VisualOf(GetRoot());
  if (!root) return;
  root->Position()->SetPoint(PointOf(0, 0));
  const float sx = root->Scale()->X(), sy = root->Scale()->Y();
  if (sx != 0) root->SetWidth(float(HostWidth()) / sx);
  if (sy != 0) root->SetHeight(float(HostHeight()) / sy);
  root->MatrixChanged();
  root->InvalidateUpdateRect();
  root->ArrangeChildren();
}

// ---- properties

void TkxSceneCore::SetTransparency(bool Value) {
  if (Value == transparency_) return;
  transparency_ = Value;
  TransparencyChanged();
  QueueUpdateRect(RectOf(0, 0, 1000, 1000));
}

void TkxSceneCore::SetTextRendering(TkxTextRendering Value) {
  if (Value == textRendering_) return;
  textRendering_ = Value;
  if (TkxCanvas* canvas = GetCanvas()) canvas->SetTextRendering(Value);
  InvalidateHost();
}

// The container is not owned. The scene is registered with it twice, as a scene to restyle and for
// the notice of its freeing, and both must be undone before the pointer changes. The early return
// keeps the same container from being registered again.
void TkxSceneCore::SetStyle(TkxResources* Value) {
  if (Value == style_) return;
  if (style_) {
    style_->RemoveScene(this);
    style_->RemoveFreeNotification(GetComponent());
  }
  style_ = Value;
  if (style_) {
    style_->AddScene(this);
    style_->FreeNotification(GetComponent());
  }
  UpdateStyle();
}

void TkxSceneCore::FillChanged(TObject*) {
  rects_.clear();
  QueueWholeScene();
}

void TkxSceneCore::QueueWholeScene() { QueueUpdateRect(RectOf(0, 0, float(HostWidth()), float(HostHeight()))); }

// Fills the queue directly instead of through QueueUpdateRect, so neither an update lock nor
// HostCanQueue holds this frame back.
void TkxSceneCore::DrawWholeScene() {
  rects_.assign(1, RectOf(0, 0, float(HostWidth()), float(HostHeight())));
  DrawScene();
}

void TkxSceneCore::UpdateStyle() {
  if (TkxObject* r = GetRoot()) r->UpdateStyle();
}

// ---- roots

TkxObject* TkxSceneCore::RootAt(int Index) const {
  if (Index < 0 || Index >= RootCount()) return nullptr;
  return roots_[static_cast<std::size_t>(Index)];
}

void TkxSceneCore::AddObject(TkxObject* Obj) {
  if (!Obj) return;
  // A root has no parent, so the object is detached first. Adding an object that is already a root
  // then changes nothing more, which keeps the list free of duplicates.
  if (Obj->Parent()) Obj->SetParent(nullptr);
  if (std::find(roots_.begin(), roots_.end(), Obj) != roots_.end()) return;
  roots_.push_back(Obj);
  Obj->SetSceneRecursive(this);
  if (TkxVisualObject* v = Obj->AsVisual(); v && !HostDestroying()) v->RequestRepaint();
}

void TkxSceneCore::RemoveObject(TkxObject* Obj) {
  auto it = std::find(roots_.begin(), roots_.end(), Obj);
  InvalidateHost();
  Obj->SetScene(nullptr);
  Notification(Obj, TOperation::opRemove);
  if (it != roots_.end()) {
    roots_.erase(std::find(roots_.begin(), roots_.end(), Obj));
    Obj->SetSceneRecursive(nullptr);
  }
}

// Rectangles requested during the lock were dropped by QueueUpdateRect, so the whole host is
// invalidated to make up for them. The lock is a flag, not a counter: the first EndUpdate ends it
// however often BeginUpdate was called.
void TkxSceneCore::EndUpdate() {
  updating_ = false;
  InvalidateHost();
}

// ---- design time, through the editor

void TkxSceneCore::InsertObjectOfClass(const std::string& ClassName) { editor_->InsertObjectOfClass(ClassName); }
TkxObject* TkxSceneCore::GetSelected() { return editor_->Selection(); }
TkxObject* TkxSceneCore::GetDesignPlaceObject() { return editor_->PlaceObject(); }
void TkxSceneCore::SetDesignClicked(TkxObject* Obj) { editor_->SetDesignClicked(Obj); }
void TkxSceneCore::DesignSelectObject(TkxObject* Obj) { editor_->DesignSelectObject(Obj); }

// ---- update queue and painting

void TkxSceneCore::QueueUpdateRect(const TkxRect& R) {
  // A request made under the lock is discarded, not kept for later.
  if (updating_ || !HostCanQueue()) return;
  const TkxRect client = RectOf(0, 0, float(HostWidth()), float(HostHeight()));
  TkxRect s = SnappedRect(R);
  if (!Meets(s, client)) return;
  // A rectangle reaching far beyond the client is cut to a margin around it, which cairo's
  // coordinates still hold: past them the frame would clear its pixels and paint none.
  constexpr float kFar = 1 << 20;
  // With a client 800 wide, a right edge at 5000000 is cut to 800 + 1048576 = 1049376.
  s = RectOf(std::max(s.Left, -kFar), std::max(s.Top, -kFar), std::min(s.Right, client.Right + kFar),
             std::min(s.Bottom, client.Bottom + kFar));
  rects_.push_back(s);
  InvalidateHostRect(s);
}

void TkxSceneCore::ClearCanvasRect(TkxCanvas& Canvas, const TkxRect& R, TkxColor Color) {
  if (!Canvas.HasContext()) return;
  int l = std::max(0, int(Trunc(R.Left))), t = std::max(0, int(Trunc(R.Top)));
  int r = std::min(Canvas.Width() - 1, int(Trunc(R.Right)) - 1);
  int b = std::min(Canvas.Height() - 1, int(Trunc(R.Bottom)) - 1);
  r = std::max(r, l);
  b = std::max(b, t);
  if (l >= Canvas.Width() || t >= Canvas.Height()) return;
  // Composed over what is there: a transparent colour leaves the pixels as they are.
  if ((Color >> 24) == 0) return;
  TkxCanvasSaveState state(Canvas);
  // Update rectangles are in scene pixels, so any object's matrix must be out of the way.
  Canvas.SetMatrix(IdentityMatrix);
  Canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  Canvas.Fill().SetSolidColor(Color);
  Canvas.FillRect(RectOf(float(l), float(t), float(r), float(b)), 0, 0, AllCorners(), 1);
}

void TkxSceneCore::PaintBackground(TkxCanvas& Canvas) {
  const bool fillNone = fill_->Style() == TkxBrushStyle::kxBrushNone;
  // A fill counts as clear when there is none or when it is solid with a zero alpha byte. Any
  // other brush style counts as visible, however transparent its colours are.
  const bool fillClear = fillNone || (fill_->Style() == TkxBrushStyle::kxBrushSolid && (fill_->SolidColor() >> 24) == 0);
  auto fillAll = [&] {
    Canvas.Fill().Assign(*fill_);
    // Reaches one pixel past the client on every side, so the edges of the fill fall outside the
    // picture. DrawScene's clip confines it to the update rectangles.
    Canvas.FillRect(RectOf(-1, -1, float(HostWidth() + 1), float(HostHeight() + 1)), 0, 0, AllCorners(), 1,
                    TkxCornerType::kxCornerRound);
  };
  // A transparent scene that is not directly on a form gets its fill, if it has one, and is
  // otherwise left alone.
  if (transparency_ && !HostOnForm()) {
    if (!fillNone) fillAll();
  } else if (fillClear) {
    const TkxColor color = transparency_ ? 0 : (fill_->SolidColor() & 0x00FFFFFFu);
    for (const TkxRect& r : rects_) ClearCanvasRect(Canvas, r, color);
  } else {
    fillAll();
  }
}

void TkxSceneCore::DrawScene() {
  TkxCanvas* target = GetCanvas();
  // These early returns keep the queued rectangles for a later frame. painting_ stops a paint
  // handler from starting a second frame inside this one.
  if (painting_ || rects_.empty() || !target) return;
  if (borrowingFrame_ && !designTime_) return;
  painting_ = true;
  // Runs on every way out from here, a failed BeginScene or an exception included, so painting_
  // cannot stay set and block later frames. The queue is emptied in those cases too.
  struct TEnd {
    TkxSceneCore& s;
    ~TEnd() {
      s.rects_.clear();
      s.painting_ = false;
    }
  } end{*this};
  // A long list is traded for its bounding rectangle, which makes the clip and the per-root tests
  // cheap at the price of more pixels. Strips at 0 to 10 and 90 to 100 would become one from 0 to
  // 100.
  if (rects_.size() > 20) {
    TkxRect u = rects_.front();
    for (const TkxRect& r : rects_) UnionRect(u, r, u);
    rects_.assign(1, u);
  }
  TkxCanvas& canvas = *target;
  if (!canvas.BeginScene()) return;
  canvas.ClearClip();
  canvas.SetMatrix(IdentityMatrix);
  canvas.ClipToRects(rects_);
  PrepareFrame(rects_);
  PaintBackground(canvas);
  canvas.StrokeThickness = 1;
  canvas.StrokeCap = TkxStrokeCap::kxCapFlat;
  canvas.StrokeJoin = TkxStrokeJoin::kxJoinMiter;
  canvas.SetStrokeDash(TkxStrokeDash::kxDashSolid);
  canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  // Paint code may add, remove or free roots, which would upset a loop over roots_ itself. The
  // copy stays fixed, and a root freed meanwhile reads null and is skipped.
  const std::vector<TWeakRef<TkxObject>> roots(roots_.begin(), roots_.end());
  for (const TWeakRef<TkxObject>& ref : roots) {
    TkxVisualObject* v = VisualOf(ref.Get());
    if (!v || !v->Visible()) continue;
    const TkxRect u = v->GetUpdateRect();
    if (std::none_of(rects_.begin(), rects_.end(), [&](const TkxRect& r) { return RectsIntersect(r, u); })) continue;
    const TWeakRef<TkxVisualObject> alive(v);
    canvas.SetMatrix(v->GetAbsoluteMatrix());
    v->BeforePaint();
    // BeforePaint may have freed the root, in which case v must not be touched again.
    if (!alive) continue;
    v->Paint();
    v->AfterPaint();
    v->PaintSubtree();
    if (alive && v->OnPaint) {
      // Painting the subtree may have left another matrix on the canvas. The handler draws in the
      // root's own coordinates, on top of its children.
      canvas.SetMatrix(v->GetAbsoluteMatrix());
      v->OnPaint(v, &canvas, v->GetLocalRect());
    }
  }
  // Drawn after the roots so that the overlays lie on top, and before EndScene so that they belong
  // to the same frame.
  if (designTime_) editor_->PaintOverlays(canvas);
  canvas.EndScene();
  for (const TkxRect& r : rects_) canvas.PresentBufferRect(0, 0, nullptr, r);
}

// ---- input

TkxVisualObject* TkxSceneCore::HitTestRoots(float X, float Y) {
  // Runs against the paint order: the last root is painted on top and so gets the first chance at
  // the point. At design time hidden roots can be hit as well.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    TkxVisualObject* v = (*it)->AsVisual();
    if (!v) return nullptr;
    if (v->Visible() || designTime_)
      if (TkxVisualObject* hit = v->ObjectAtPoint(PointOf(X, Y))) return hit;
  }
  return nullptr;
}

void TkxSceneCore::RouteMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (!designTime_) TakeHostFocus();
  // pressPos_ keeps the raw pointer, while mousePos_ holds the point after the editor's snapping.
  // Hit tests and LocalPoint use the snapped one, so it must be set before them.
  pressPos_ = PointOf(X, Y);
  mousePos_ = PointOf(editor_->SnapValue(X), editor_->SnapValue(Y));
  moveAnchor_ = mousePos_;
  if (designTime_) {
    editor_->MouseDown(Button, Shift);
    return;
  }
  TkxVisualObject* obj = HitTestRoots(mousePos_.X, mousePos_.Y);
  // A press on a size grip starts the window's resize, and the grip itself receives no MouseDown.
  if (obj && dynamic_cast<IkxSizeGrip*>(obj)) {
    BeginWindowResize();
  } else if (obj) {
    const TkxPoint p = LocalPoint(obj);
    obj->MouseDown(Button, Shift, p.X, p.Y);
  } else if (allowDrag_) {
    BeginWindowDrag();
  }
}

void TkxSceneCore::BeginWindowDrag() {
  windowMoving_ = true;
  // Replaces the anchor in scene pixels set by RouteMouseDown with one in the form's client
  // pixels, the unit MoveHostWindow expects.
  moveAnchor_ = PressInHostForm();
}

void TkxSceneCore::BeginWindowResize() {
  windowResizing_ = true;
  moveAnchor_ = PressInHostForm();
  windowSize_ = HostFormSize();
}

void TkxSceneCore::RouteMouseMove(TShiftState Shift, float X, float Y) {
  TCursor cursor = restoreCursor_;
  if (windowMoving_) {
    MoveHostWindow(X, Y, moveAnchor_);
    return;
  }
  if (windowResizing_) {
    // pressPos_ moves along with each event, so only the latest step is added: a width of 400 with
    // the pointer going from 390 to 395 becomes 405. Leaving pressPos_ at the first press would
    // add the earlier steps again.
    windowSize_.X = int(Round(X - pressPos_.X + float(windowSize_.X)));
    windowSize_.Y = int(Round(Y - pressPos_.Y + float(windowSize_.Y)));
    ResizeHostWindow(windowSize_);
    SetHostCursor(crSizeNWSE);
    pressPos_ = PointOf(X, Y);
    return;
  }
  const TkxPoint last = mousePos_;
  mousePos_ = PointOf(editor_->SnapValue(X), editor_->SnapValue(Y));
  pressPos_ = PointOf(X, Y);
  if (designTime_) editor_->MouseMove(Shift, PointOf(X, Y), last);
  if (!designTime_) {
    // A captured object receives the move wherever the pointer is. The return also leaves the
    // hovered object and the cursor as they were until the capture ends.
    if (TkxVisualObject* v = VisualOf(captured_.Get())) {
      const TkxPoint p = LocalPoint(v);
      v->MouseMove(Shift, p.X, p.Y, 0, 0);
      return;
    }
    TkxVisualObject* obj = HitTestRoots(mousePos_.X, mousePos_.Y);
    if (obj) {
      cursor = dynamic_cast<IkxSizeGrip*>(obj) ? TCursor(crSizeNWSE) : obj->Cursor();
      if (obj != hovered_.Get()) {
        // Both MouseLeave of the old object and MouseEnter of the new one may free the new one, so
        // it is checked after each. hovered_ is set before MouseEnter, so that the handler already
        // finds its object as the hovered one.
        const TWeakRef<TkxVisualObject> keep(obj);
        if (TkxVisualObject* old = hovered_.Get()) old->MouseLeave();
        if (!keep) return;
        hovered_ = obj;
        obj->MouseEnter();
        if (!keep) return;
      }
      const TkxPoint p = LocalPoint(obj);
      obj->MouseMove(Shift, p.X, p.Y, 0, 0);
    } else if (TkxVisualObject* old = hovered_.Get()) {
      // Cleared before the call, so that the handler sees nothing hovered; old still holds the
      // pointer for MouseLeave.
      hovered_.Reset();
      old->MouseLeave();
    }
  }
  SetHostCursor(cursor);
  moveAnchor_ = mousePos_;
}

void TkxSceneCore::RouteMouseUp(TMouseButton Button, TShiftState Shift) {
  windowMoving_ = false;
  windowResizing_ = false;
  if (designTime_) {
    editor_->MouseUp();
    return;
  }
  // The captured object gets the release even when the pointer has left it. Without a capture it
  // goes to whatever lies under the last position, which need not be the object that was pressed.
  TkxVisualObject* target = VisualOf(captured_.Get());
  if (!target) target = HitTestRoots(mousePos_.X, mousePos_.Y);
  if (target) {
    const TkxPoint p = LocalPoint(target);
    target->MouseUp(Button, Shift, p.X, p.Y);
  }
}

bool TkxSceneCore::RouteMouseWheel(TShiftState Shift, int WheelDelta, bool Handled) {
  if (designTime_) return Handled;
  // A capture keeps the wheel to itself: the event does not climb to the parents even if it stays
  // unhandled.
  if (TkxObject* c = captured_.Get()) {
    if (TkxVisualObject* v = c->AsVisual()) v->MouseWheel(Shift, WheelDelta, Handled);
    return Handled;
  }
  TWeakRef<TkxVisualObject> obj(HitTestRoots(mousePos_.X, mousePos_.Y));
  while (TkxVisualObject* v = obj.Get()) {
    v->MouseWheel(Shift, WheelDelta, Handled);
    // The event climbs from the object that was hit until one handles it. The second test catches
    // an object freed by its own handler, whose Parent must not be read.
    if (Handled || !obj) break;
    obj = VisualOf(v->Parent());
  }
  return Handled;
}

// The pointer left the window: the object under it is left too.
void TkxSceneCore::RouteMouseLeave() {
  // During a capture or a window move or resize the pointer may well leave the window, and the
  // hovered object is kept meanwhile.
  if (captured_.Get() || windowMoving_ || windowResizing_) return;
  if (TkxVisualObject* old = hovered_.Get()) {
    hovered_.Reset();
    old->MouseLeave();
  }
}

void TkxSceneCore::RouteKeyDown(std::uint16_t& Key, TShiftState Shift) {
  lastShift_ = Shift;
  // Meta with C, V, X or Z is passed on as the Ctrl command, as a character with no key code: 0x43
  // - 0x41 + 'a' gives 'c'. Both values are set again before the key-up because the key-down takes
  // them by reference and may change them.
  if (Shift.Contains(TShiftStateFlag::ssMeta) && (Key == 0x43 || Key == 0x56 || Key == 0x58 || Key == 0x5A)) {
    std::uint16_t k = 0;
    char16_t ch = char16_t(Key - 0x41 + 'a');
    ProcessKeyDown(k, ch, TShiftState{TShiftStateFlag::ssCtrl});
    k = 0;
    ch = char16_t(Key - 0x41 + 'a');
    ProcessKeyUp(k, ch, TShiftState{TShiftStateFlag::ssCtrl});
    return;
  }
  if (Key == VK_TAB && GetRoot()) {
    // Zero tells the caller that the key has been used up. FocusNext(false) leaves out the check
    // of the ancestors' visibility, which ProcessKeyDown's Tab does make.
    Key = 0;
    FocusNext(false);
    return;
  }
  if (TkxVisualObject* f = VisualOf(focused_.Get())) {
    char16_t ch = 0;
    f->KeyDown(Key, ch, Shift);
  }
}

void TkxSceneCore::RouteUtf8Key(std::string& UTF8Key) {
  const std::u16string units = Utf8ToUtf16(UTF8Key);
  UTF8Key.clear();
  if (units.empty()) return;
  char16_t ch = units.front();
  std::uint16_t key = 0;
  // Ctrl with a letter arrives as the letter's place in the alphabet, so 3 stands for c and 22 for
  // v. They are turned back into letters, and the shift state from the last RouteKeyDown tells
  // them from plain typing.
  switch (ch) {
    case 3: ch = u'c'; break;
    case 22: ch = u'v'; break;
    case 24: ch = u'x'; break;
    case 26: ch = u'z'; break;
    default: break;
  }
  const TShiftState shift = lastShift_;
  // The key-down may close and free the host, and this scene with it, so the key-up is sent only
  // if the host's component still exists.
  const TWeakRef<TComponent> alive(GetComponent());
  ProcessKeyDown(key, ch, shift);
  if (alive) ProcessKeyUp(key, ch, shift);
}

void TkxSceneCore::ProcessKeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  // Escape typed as a character counts as the Escape key.
  if (Key == VK_ESCAPE || (Key == 0 && KeyChar == 27)) {
    CancelHostModal();
    Key = 0;
    return;
  }
  // With a root present Tab moves the focus and never reaches the focused object; in a scene
  // without roots it is passed on like other keys.
  if ((Key == VK_TAB || (Key == 0 && KeyChar == 9)) && GetRoot()) {
    Key = 0;
    FocusNext(true);
    return;
  }
  if (TkxVisualObject* f = VisualOf(focused_.Get())) f->KeyDown(Key, KeyChar, Shift);
}

void TkxSceneCore::ProcessKeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (designTime_ && Key == VK_DELETE) editor_->DeleteKeyReleased();
  if (TkxVisualObject* f = VisualOf(focused_.Get())) f->KeyUp(Key, KeyChar, Shift);
}

void TkxSceneCore::RouteKeyUp(std::uint16_t& Key, TShiftState Shift) {
  // Forgets the state saved by RouteKeyDown, so that text arriving after the release is not taken
  // for a shortcut.
  lastShift_ = TShiftState{};
  char16_t ch = 0;
  ProcessKeyUp(Key, ch, Shift);
}

void TkxSceneCore::FocusNext(bool VisibilityTest) {
  TkxObject* root = GetRoot();
  if (!root) return;
  std::vector<TkxObject*> list;
  root->AddSubtreeToList(list);
  auto at = std::find(list.begin(), list.end(), focused_.Get());
  // The search starts right after the focused object, or at the front when nothing is focused or
  // the focused object is outside the root's subtree.
  const std::size_t start = (focused_.Get() && at != list.end()) ? std::size_t(at - list.begin()) + 1 : 0;
  auto candidate = [VisibilityTest](TkxObject* o) {
    TkxVisualObject* v = o->AsVisual();
    if (!v || !v->CanFocused()) return false;
    if (!VisibilityTest) return true;
    // The object and each visual ancestor must be visible, since an object inside a hidden parent
    // cannot be seen either.
    for (TkxObject* p = v; p && p->AsVisual(); p = p->Parent())
      if (!p->AsVisual()->Visible()) return false;
    return true;
  };
  const std::vector<TWeakRef<TkxObject>> refs(list.begin(), list.end());
  auto tryRange = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (TkxObject* o = refs[i].Get(); o && candidate(o)) {
        o->AsVisual()->SetFocus();
        return true;
      }
    return false;
  };
  if (list.size() > 2 && list.size() > start && tryRange(start, list.size())) return;
  // Wraps round to the front and stops short of the focused object: with the focus at index 3,
  // start is 4 and indexes 0 to 2 are tried.
  if (start > 0) tryRange(0, start - 1);
}

void TkxSceneCore::SetFocused(TkxObject* Obj) {
  if (Obj == focused_.Get()) return;
  TkxObject* old = focused_.Get();
  // Changed before the handlers run, so that both already see the new focus. KillFocus may move
  // the focus on or free Obj, hence EnterFocus is called only if focused_ still refers to Obj.
  focused_ = Obj;
  if (TkxVisualObject* v = VisualOf(old)) v->KillFocus();
  if (Obj && focused_.Get() == Obj && Obj->AsVisual()) Obj->AsVisual()->EnterFocus();
}

void TkxSceneCore::SetCaptured(TkxObject* Obj) {
  captured_ = Obj;
  // Passing null ends the capture and gives the host's mouse capture back as well.
  SetHostMouseCapture(Obj != nullptr);
}

// ---- drag and drop

void TkxSceneCore::RouteDragOver(const TkxDragObject& Data, const TkxPoint& At, const TkxObject* Carried,
                                 bool& Accept) {
  Accept = false;
  TkxVisualObject* first = VisualOf(GetRoot());
  if (!GetRoot()) return;
  TkxVisualObject* target = first ? first->FindDragTarget(At, Data) : nullptr;
  // A drag is never dropped on the object it carries.
  if (Carried && Carried == target) return;
  TWeakRef<TkxVisualObject>& current = DragTarget();
  // The target of the previous event is asked first and may set Accept. If the pointer has moved
  // to another object, that one gets DragEnter in this event, and its DragOver calls begin with
  // the next.
  if (TkxVisualObject* t = current.Get()) t->DragOver(Data, t->AbsoluteToLocal(At), Accept);
  if (target != current.Get()) {
    if (TkxVisualObject* old = current.Get()) old->DragLeave();
    current = target;
    if (target) target->DragEnter(Data, target->AbsoluteToLocal(At));
  }
  // The handlers may have freed the target, or there may be none under the pointer; either way
  // nothing can take the drop.
  if (!current.Get()) Accept = false;
}

// The drop goes to the target that the last RouteDragOver settled on, without a new hit test at
// this point. The reference is then cleared so that the next drag, in whichever scene, starts
// without a target.
void TkxSceneCore::RouteDragDrop(const TkxDragObject& Data, const TkxPoint& At) {
  TWeakRef<TkxVisualObject>& current = DragTarget();
  if (TkxVisualObject* t = current.Get()) t->DragDrop(Data, t->AbsoluteToLocal(At));
  current.Reset();
}

}  // namespace kx
