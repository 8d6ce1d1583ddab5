// The scene host: lifetime, the update queue, painting on expose, and input routing.
#include "kx_custom_scene.h"

#include <algorithm>
#include <cmath>

#include "kx_ani_clock.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_file_drop.h"
#include "kx_forms.h"
#include "kx_numtext.h"
#include "kx_style_resources.h"

namespace kx {

namespace {

int& LiveScenes() {
  static int count = 0;
  return count;
}

// The drop target shared by every scene.
TWeakRef<TkxVisualObject>& DragTarget() {
  static TWeakRef<TkxVisualObject> target;
  return target;
}

TkxRect SnappedRect(const TkxRect& R) {
  return RectOf(float(Trunc(R.Left)), float(Trunc(R.Top)), float(Trunc(R.Right) + 1), float(Trunc(R.Bottom) + 1));
}

// Rects that only touch count as meeting.
bool Meets(const TkxRect& A, const TkxRect& B) {
  return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

}  // namespace

int SceneCount() { return LiveScenes(); }

// The control a platform drag of a scene object carries; it forgets the object when the drag
// ends.
class TkxCustomScene::TDragCarrier : public TCustomControl {
public:
  TWeakRef<TkxObject> Object;
  void EndDrag(TObject* Target, int X, int Y) override {
    Object.Reset();
    TCustomControl::EndDrag(Target, X, Y);
  }
};

KX_IMPLEMENT_CLASS(TkxCustomScene) {}

KX_IMPLEMENT_CLASS(TkxScene) {
  b.Property("AlignRoot", &TkxScene::AlignRoot, &TkxScene::SetAlignRoot).Default(true);
  b.Property("AllowDrag", &TkxScene::AllowDrag, &TkxScene::SetAllowDrag).Default(false);
  b.Property("DesignSnapGridSize", &TkxScene::DesignSnapGridSize, &TkxScene::SetDesignSnapGridSize).Default(1.0f);
  b.Property("Fill", &TkxScene::Fill, &TkxScene::SetFill);
  b.Property("Transparency", &TkxScene::Transparency, &TkxScene::SetTransparency).Default(false);
  b.Property("TextRendering", &TkxScene::TextRendering, &TkxScene::SetTextRendering)
      .Default(TkxTextRendering::kxAntiAlias);
  b.Property("Style", &TkxScene::Style, &TkxScene::SetStyle);
}

// ---- lifetime

TkxCustomScene::TkxCustomScene() : fill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushNone, 0xFF000000u)) {}

void TkxCustomScene::Initialize() {
  inherited::Initialize();
  designTime_ = Owner() && Owner()->IsDesigning();
  SetShowHint(true);
  if (CurrentCanvasClass) canvas_ = CurrentCanvasClass->CreateForWindow(Width(), Height());
  fill_->OnChanged = TNotifyEvent(this, &TkxCustomScene::FillChanged);
  ++LiveScenes();
}

TkxCustomScene::~TkxCustomScene() = default;

void TkxCustomScene::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (--LiveScenes() == 0) FreeAniThread();
  // The style container forgets this scene, so that it never re-styles a freed one.
  if (style_) {
    style_->RemoveScene(this);
    style_->RemoveFreeNotification(this);
    style_ = nullptr;
  }
  while (!roots_.empty()) {
    TkxObject* o = roots_.front();
    roots_.erase(roots_.begin());
    o->SetParent(nullptr);
    o->SetSceneRecursive(nullptr);
    o->Free();
  }
  fill_->OnChanged.Clear();
}

void TkxCustomScene::Loaded() {
  inherited::Loaded();
  restoreCursor_ = Cursor();
  UseTranslucentForm();
}

void TkxCustomScene::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  for (TkxObject* o : std::vector<TkxObject*>(roots_))
    if (o->Stored()) Proc(o);
}

void TkxCustomScene::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  for (TWeakRef<TkxObject>* r : {&captured_, &selected_, &focused_, &placeObject_, &designClicked_})
    if (r->Get() == AComponent) r->Reset();
  if (hovered_.Get() == AComponent) hovered_.Reset();
  if (AComponent == style_) SetStyle(nullptr);
}

void TkxCustomScene::HandleCreated() {
  inherited::HandleCreated();
  UseTranslucentForm();
  if (canvas_) {
    canvas_->ResizeBuffer(Width(), Height());
    canvas_->SetTextRendering(textRendering_);
  }
  AlignRootObject();
  QueueUpdateRect(RectOf(0, 0, float(Width()), float(Height())));
}

void TkxCustomScene::BoundsChanged() {
  inherited::BoundsChanged();
  if (canvas_ && HandleAllocated()) {
    canvas_->ResizeBuffer(Width(), Height());
    canvas_->SetTextRendering(textRendering_);
  }
  if (alignRoot_) AlignRootObject();
}

void TkxCustomScene::ShowingChanged() {
  inherited::ShowingChanged();
  QueueUpdateRect(RectOf(0, 0, float(Width()), float(Height())));
}

void TkxCustomScene::AlignRootObject() {
  TkxObject* first = GetRoot();
  TkxVisualObject* root = first ? first->AsVisual() : nullptr;
  if (!root) return;
  root->Position()->SetPoint(PointOf(0, 0));
  const float sx = root->Scale()->X(), sy = root->Scale()->Y();
  if (sx != 0) root->SetWidth(float(Width()) / sx);
  if (sy != 0) root->SetHeight(float(Height()) / sy);
  root->MatrixChanged();
  root->InvalidateUpdateRect();
  root->ArrangeChildren();
}

// ---- properties

void TkxCustomScene::SetDesignSnapGridSize(float Value) { snapGridSize_ = std::max(Value, 0.01f); }

void TkxCustomScene::SetTransparency(bool Value) {
  if (Value == transparency_) return;
  transparency_ = Value;
  UseTranslucentForm();
  QueueUpdateRect(RectOf(0, 0, 1000, 1000));
}

// A form that a transparent scene sits on directly asks for its see-through colormap, which
// takes effect when the form's window is made.
void TkxCustomScene::UseTranslucentForm() {
  if (!transparency_ || designTime_) return;
  if (auto* form = dynamic_cast<TCustomForm*>(Parent())) form->SetTranslucent(true);
}

void TkxCustomScene::SetTextRendering(TkxTextRendering Value) {
  if (Value == textRendering_) return;
  textRendering_ = Value;
  if (canvas_) canvas_->SetTextRendering(Value);
  Invalidate();
}

void TkxCustomScene::SetStyle(TkxResources* Value) {
  if (Value == style_) return;
  if (style_) {
    style_->RemoveScene(this);
    style_->RemoveFreeNotification(this);
  }
  style_ = Value;
  if (style_) {
    style_->AddScene(this);
    style_->FreeNotification(this);
  }
  UpdateStyle();
}

void TkxCustomScene::FillChanged(TObject*) {
  rects_.clear();
  QueueUpdateRect(RectOf(0, 0, float(Width()), float(Height())));
}

void TkxCustomScene::UpdateStyle() {
  if (TkxObject* r = GetRoot()) r->UpdateStyle();
}

// ---- roots

TkxObject* TkxCustomScene::RootAt(int Index) const {
  if (Index < 0 || Index >= RootCount()) return nullptr;
  return roots_[static_cast<std::size_t>(Index)];
}

void TkxCustomScene::AddObject(TkxObject* Obj) {
  if (!Obj) return;
  if (Obj->Parent()) Obj->SetParent(nullptr);
  if (std::find(roots_.begin(), roots_.end(), Obj) != roots_.end()) return;
  roots_.push_back(Obj);
  Obj->SetSceneRecursive(this);
  if (TkxVisualObject* v = Obj->AsVisual(); v && !IsDestroying()) v->RequestRepaint();
}

void TkxCustomScene::RemoveObject(TkxObject* Obj) {
  auto it = std::find(roots_.begin(), roots_.end(), Obj);
  Invalidate();
  Obj->SetScene(nullptr);
  Notification(Obj, TOperation::opRemove);
  if (it != roots_.end()) {
    roots_.erase(std::find(roots_.begin(), roots_.end(), Obj));
    Obj->SetSceneRecursive(nullptr);
  }
}

void TkxCustomScene::EndUpdate() {
  updating_ = false;
  Invalidate();
}

void TkxCustomScene::InsertObjectOfClass(const std::string& ClassName) {
  const TClassInfo* info = GetClass(ClassName);
  if (!info || !info->InheritsFrom(TkxObject::StaticClassInfo())) return;
  TkxObject* selection = selected_.Get();
  if (!selection && !roots_.empty()) return;
  TOwnedPtr<TkxObject> obj(dynamic_cast<TkxObject*>(info->CreateComponent(Owner())));
  if (!obj) return;
  if (selection)
    selection->AddObject(obj.get());
  else
    AddObject(obj.get());
  if (TkxVisualObject* v = obj->AsVisual()) {
    if (const TPropInfo* text = GetPropInfo(v, "Text"); text && text->IsWritable())
      SetPropValue(v, *text, TValue(ClassName.size() > 3 ? ClassName.substr(3) : std::string()));
  }
  TkxObject* made = obj.release();
  selected_ = made;
  if (TkxVisualObject* v = made->AsVisual()) {
    v->DesignerSelected();
    v->DesignerInserted();
  }
}

void TkxCustomScene::DesignSelectObject(TkxObject* Obj) {
  TkxVisualObject* v = Obj ? Obj->AsVisual() : nullptr;
  if (!v || v->Scene() != static_cast<IkxScene*>(this)) return;
  selected_ = Obj;
  v->DesignerSelected();
  QueueUpdateRect(RectOf(0, 0, 1000, 1000));
  DrawScene();
}

// ---- update queue and painting

void TkxCustomScene::QueueUpdateRect(const TkxRect& R) {
  if (updating_ || IsLoading() || !HandleAllocated() || IsDestroying()) return;
  const TkxRect s = SnappedRect(R);
  if (!Meets(s, RectOf(0, 0, float(Width()), float(Height())))) return;
  rects_.push_back(s);
  InvalidateRect(TruncRect(s));
}

void TkxCustomScene::Paint(cairo_t* Cr, const TRect&) {
  if (!canvas_) return;
  TkxWindowPaint paint(*canvas_, Cr);
  if (transparency_) ClearToTransparent(Cr);
  rects_.assign(1, RectOf(0, 0, float(Width()), float(Height())));
  DrawScene();
}

void TkxCustomScene::ClearCanvasRect(TkxCanvas& Canvas, const TkxRect& R, TkxColor Color) {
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
  Canvas.SetMatrix(IdentityMatrix);
  Canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  Canvas.Fill().SetSolidColor(Color);
  Canvas.FillRect(RectOf(float(l), float(t), float(r), float(b)), 0, 0, AllCorners(), 1);
}

void TkxCustomScene::DrawScene() {
  if (painting_ || rects_.empty() || !canvas_) return;
  painting_ = true;
  struct TEnd {
    TkxCustomScene& s;
    ~TEnd() {
      s.rects_.clear();
      s.painting_ = false;
    }
  } end{*this};
  if (rects_.size() > 20) {
    TkxRect u = rects_.front();
    for (const TkxRect& r : rects_) UnionRect(u, r, u);
    rects_.assign(1, u);
  }
  TkxCanvas& canvas = *canvas_;
  if (!canvas.BeginScene()) return;
  canvas.ClearClip();
  canvas.SetMatrix(IdentityMatrix);
  canvas.ClipToRects(rects_);
  const bool fillNone = fill_->Style() == TkxBrushStyle::kxBrushNone;
  const bool fillClear = fillNone || (fill_->Style() == TkxBrushStyle::kxBrushSolid && (fill_->SolidColor() >> 24) == 0);
  auto fillAll = [&] {
    canvas.Fill().Assign(*fill_);
    canvas.FillRect(RectOf(-1, -1, float(Width() + 1), float(Height() + 1)), 0, 0, AllCorners(), 1,
                    TkxCornerType::kxCornerRound);
  };
  if (transparency_ && !dynamic_cast<TCustomForm*>(Parent())) {
    if (!fillNone) fillAll();
  } else if (fillClear) {
    const TkxColor color = transparency_ ? 0 : (fill_->SolidColor() & 0x00FFFFFFu);
    for (const TkxRect& r : rects_) ClearCanvasRect(canvas, r, color);
  } else {
    fillAll();
  }
  canvas.StrokeThickness = 1;
  canvas.StrokeCap = TkxStrokeCap::kxCapFlat;
  canvas.StrokeJoin = TkxStrokeJoin::kxJoinMiter;
  canvas.SetStrokeDash(TkxStrokeDash::kxDashSolid);
  canvas.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  canvas.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  const std::vector<TWeakRef<TkxObject>> roots(roots_.begin(), roots_.end());
  for (const TWeakRef<TkxObject>& ref : roots) {
    TkxObject* o = ref.Get();
    TkxVisualObject* v = o ? o->AsVisual() : nullptr;
    if (!v || !v->Visible()) continue;
    const TkxRect u = v->GetUpdateRect();
    if (std::none_of(rects_.begin(), rects_.end(), [&](const TkxRect& r) { return RectsIntersect(r, u); })) continue;
    const TWeakRef<TkxVisualObject> alive(v);
    canvas.SetMatrix(v->GetAbsoluteMatrix());
    v->BeforePaint();
    if (!alive) continue;
    v->Paint();
    v->AfterPaint();
    v->PaintSubtree();
    if (alive && v->OnPaint) {
      canvas.SetMatrix(v->GetAbsoluteMatrix());
      v->OnPaint(v, &canvas, v->GetLocalRect());
    }
  }
  canvas.EndScene();
  for (const TkxRect& r : rects_) canvas.PresentBufferRect(0, 0, nullptr, r);
}

// ---- input

float TkxCustomScene::SnapValue(float V) const {
  if (snapToGrid_ && snapGridSize_ != 0) return float(Trunc(V / snapGridSize_)) * snapGridSize_;
  return V;
}

TkxVisualObject* TkxCustomScene::HitTestRoots(float X, float Y) {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    TkxVisualObject* v = (*it)->AsVisual();
    if (!v) return nullptr;
    if (v->Visible() || designTime_)
      if (TkxVisualObject* hit = v->ObjectAtPoint(PointOf(X, Y))) return hit;
  }
  return nullptr;
}

TCustomForm* TkxCustomScene::HostForm() {
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) return form;
  return ParentForm();
}

void TkxCustomScene::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (!designTime_ && !IsDesigning() && CanFocus()) SetFocus();
  pressPos_ = PointOf(float(X), float(Y));
  mousePos_ = PointOf(SnapValue(float(X)), SnapValue(float(Y)));
  moveAnchor_ = mousePos_;
  if (designTime_) return;
  TkxVisualObject* obj = HitTestRoots(mousePos_.X, mousePos_.Y);
  if (obj && dynamic_cast<IkxSizeGrip*>(obj)) {
    BeginWindowResize();
  } else if (obj) {
    const TkxPoint p = LocalPoint(obj);
    obj->MouseDown(Button, Shift, p.X, p.Y);
  } else if (allowDrag_) {
    BeginWindowDrag();
  }
}

// The anchor is where the press happened, in the form's client pixels (the pointer's position
// at that moment).
TkxPoint TkxCustomScene::PressInForm() {
  const TPoint screen = TCustomControl::ClientToScreen(TPoint{int(Trunc(pressPos_.X)), int(Trunc(pressPos_.Y))});
  TCustomForm* form = HostForm();
  const TPoint p = form ? form->ScreenToClient(screen) : ScreenToClient(screen);
  return PointOf(float(p.X), float(p.Y));
}

void TkxCustomScene::BeginWindowDrag() {
  windowMoving_ = true;
  moveAnchor_ = PressInForm();
}

void TkxCustomScene::BeginWindowResize() {
  windowResizing_ = true;
  moveAnchor_ = PressInForm();
  if (TCustomForm* form = HostForm()) windowSize_ = TPoint{form->Width(), form->Height()};
}

void TkxCustomScene::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  TCursor cursor = restoreCursor_;
  TCustomForm* form = HostForm();
  if (windowMoving_) {
    if (form) {
      // X and Y are scene pixels; the anchor is in the form's client pixels.
      const TPoint p = form->ScreenToClient(TCustomControl::ClientToScreen(TPoint{X, Y}));
      form->SetBounds(int(Round(float(p.X) - moveAnchor_.X + float(form->Left()))),
                      int(Round(float(p.Y) - moveAnchor_.Y + float(form->Top()))), form->Width(), form->Height());
    }
    return;
  }
  if (windowResizing_) {
    windowSize_.X = int(Round(float(X) - pressPos_.X + float(windowSize_.X)));
    windowSize_.Y = int(Round(float(Y) - pressPos_.Y + float(windowSize_.Y)));
    if (form) form->SetBounds(form->Left(), form->Top(), windowSize_.X, windowSize_.Y);
    SetCursor(crSizeNWSE);
    pressPos_ = PointOf(float(X), float(Y));
    return;
  }
  mousePos_ = PointOf(SnapValue(float(X)), SnapValue(float(Y)));
  pressPos_ = PointOf(float(X), float(Y));
  if (!designTime_) {
    if (TkxObject* c = captured_.Get(); c && c->AsVisual()) {
      TkxVisualObject* v = c->AsVisual();
      const TkxPoint p = LocalPoint(v);
      v->MouseMove(Shift, p.X, p.Y, 0, 0);
      return;
    }
    TkxVisualObject* obj = HitTestRoots(mousePos_.X, mousePos_.Y);
    if (obj) {
      cursor = dynamic_cast<IkxSizeGrip*>(obj) ? TCursor(crSizeNWSE) : obj->Cursor();
      if (obj != hovered_.Get()) {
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
      hovered_.Reset();
      old->MouseLeave();
    }
  }
  SetCursor(cursor);
  moveAnchor_ = mousePos_;
}

void TkxCustomScene::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  windowMoving_ = false;
  windowResizing_ = false;
  if (designTime_) return;
  TkxVisualObject* target = nullptr;
  if (TkxObject* c = captured_.Get()) target = c->AsVisual();
  if (!target) target = HitTestRoots(mousePos_.X, mousePos_.Y);
  if (target) {
    const TkxPoint p = LocalPoint(target);
    target->MouseUp(Button, Shift, p.X, p.Y);
  }
}

bool TkxCustomScene::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
  if (designTime_) return handled;
  if (TkxObject* c = captured_.Get()) {
    if (TkxVisualObject* v = c->AsVisual()) v->MouseWheel(Shift, WheelDelta, handled);
    return handled;
  }
  TWeakRef<TkxVisualObject> obj(HitTestRoots(mousePos_.X, mousePos_.Y));
  while (TkxVisualObject* v = obj.Get()) {
    v->MouseWheel(Shift, WheelDelta, handled);
    if (handled || !obj) break;
    TkxObject* p = v->Parent();
    obj = p ? p->AsVisual() : nullptr;
  }
  return handled;
}

// The pointer left the window: the object under it is left too.
void TkxCustomScene::MouseLeave() {
  inherited::MouseLeave();
  if (captured_.Get() || windowMoving_ || windowResizing_) return;
  if (TkxVisualObject* old = hovered_.Get()) {
    hovered_.Reset();
    old->MouseLeave();
  }
}

void TkxCustomScene::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  lastShift_ = Shift;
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
    Key = 0;
    FocusNext(false);
    return;
  }
  if (TkxObject* f = focused_.Get(); f && f->AsVisual()) {
    char16_t ch = 0;
    f->AsVisual()->KeyDown(Key, ch, Shift);
  }
}

void TkxCustomScene::UTF8KeyPress(std::string& UTF8Key) {
  const std::u16string units = Utf8ToUtf16(UTF8Key);
  UTF8Key.clear();
  if (units.empty()) return;
  char16_t ch = units.front();
  std::uint16_t key = 0;
  switch (ch) {
    case 3: ch = u'c'; break;
    case 22: ch = u'v'; break;
    case 24: ch = u'x'; break;
    case 26: ch = u'z'; break;
    default: break;
  }
  const TShiftState shift = lastShift_;
  const TWeakRef<TkxCustomScene> alive(this);
  ProcessKeyDown(key, ch, shift);
  if (alive) ProcessKeyUp(key, ch, shift);
}

void TkxCustomScene::ProcessKeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  // Escape typed as a character counts as the Escape key.
  if (Key == VK_ESCAPE || (Key == 0 && KeyChar == 27)) {
    for (TComponent* c = Owner(); c; c = c->Owner())
      if (auto* form = dynamic_cast<TCustomForm*>(c)) {
        form->SetModalResult(mrCancel);
        break;
      }
    Key = 0;
    return;
  }
  if ((Key == VK_TAB || (Key == 0 && KeyChar == 9)) && GetRoot()) {
    Key = 0;
    FocusNext(true);
    return;
  }
  if (TkxObject* f = focused_.Get(); f && f->AsVisual()) f->AsVisual()->KeyDown(Key, KeyChar, Shift);
}

void TkxCustomScene::ProcessKeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (designTime_ && Key == VK_DELETE)
    if (TkxObject* s = selected_.Get()) {
      selected_.Reset();
      s->Free();
    }
  if (TkxObject* f = focused_.Get(); f && f->AsVisual()) f->AsVisual()->KeyUp(Key, KeyChar, Shift);
}

void TkxCustomScene::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  lastShift_ = TShiftState{};
  if (designTime_ && Key == VK_DELETE)
    if (TkxObject* s = selected_.Get()) {
      selected_.Reset();
      s->Free();
    }
  if (TkxObject* f = focused_.Get(); f && f->AsVisual()) {
    char16_t ch = 0;
    f->AsVisual()->KeyUp(Key, ch, Shift);
  }
}

void TkxCustomScene::FocusNext(bool VisibilityTest) {
  TkxObject* root = GetRoot();
  if (!root) return;
  std::vector<TkxObject*> list;
  root->AddSubtreeToList(list);
  auto at = std::find(list.begin(), list.end(), focused_.Get());
  const std::size_t start = (focused_.Get() && at != list.end()) ? std::size_t(at - list.begin()) + 1 : 0;
  auto candidate = [VisibilityTest](TkxObject* o) {
    TkxVisualObject* v = o->AsVisual();
    if (!v || !v->CanFocused()) return false;
    if (!VisibilityTest) return true;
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
  if (start > 0) tryRange(0, start - 1);
}

void TkxCustomScene::SetFocused(TkxObject* Obj) {
  if (Obj == focused_.Get()) return;
  TkxObject* old = focused_.Get();
  focused_ = Obj;
  if (old && old->AsVisual()) old->AsVisual()->KillFocus();
  if (Obj && focused_.Get() == Obj && Obj->AsVisual()) Obj->AsVisual()->EnterFocus();
}

void TkxCustomScene::SetCaptured(TkxObject* Obj) {
  captured_ = Obj;
  SetMouseCapture(Obj != nullptr);
}

bool TkxCustomScene::HintAt(TPoint P, std::u16string& Text, TRect& Rect) {
  TkxVisualObject* obj = HitTestRoots(float(P.X), float(P.Y));
  if (!obj || !obj->ShowHint()) {
    Text.clear();
    return false;
  }
  Text = obj->Hint();
  const TkxRect r = obj->GetAbsoluteRect();
  Rect = TruncRect(r);
  return true;
}

// ---- drag and drop

TkxDragObject TkxCustomScene::MakeDragData(TObject* Source) {
  TkxDragObject data;
  data.Source = Source;
  if (auto* carrier = dynamic_cast<TDragCarrier*>(Source); carrier && carrier->Object.Get())
    data.Source = carrier->Object.Get();
  // Files dropped from another program come with no source object.
  if (auto* dropped = dynamic_cast<TDroppedFiles*>(Source)) {
    data.Source = nullptr;
    data.Files = dropped->Files;
  }
  return data;
}

void TkxCustomScene::BeginHostDrag(TkxObject* Obj) {
  if (!Obj) return;
  if (!carrier_) carrier_ = Create<TDragCarrier>(this);
  carrier_->Object = Obj;
  carrier_->BeginDrag();
}

void TkxCustomScene::DragOver(TObject* Source, int X, int Y, TDragState, bool& Accept) {
  Accept = false;
  TkxObject* first = GetRoot();
  if (!first) return;
  const TkxDragObject data = MakeDragData(Source);
  const TkxPoint at = PointOf(float(X), float(Y));
  TkxVisualObject* target = first->AsVisual() ? first->AsVisual()->FindDragTarget(at, data) : nullptr;
  if (auto* carrier = dynamic_cast<TDragCarrier*>(Source); carrier && carrier->Object.Get() == target && target)
    return;
  TWeakRef<TkxVisualObject>& current = DragTarget();
  if (TkxVisualObject* t = current.Get()) t->DragOver(data, t->AbsoluteToLocal(at), Accept);
  if (target != current.Get()) {
    if (TkxVisualObject* old = current.Get()) old->DragLeave();
    current = target;
    if (target) target->DragEnter(data, target->AbsoluteToLocal(at));
  }
  if (!current.Get()) Accept = false;
}

void TkxCustomScene::DragDrop(TObject* Source, int X, int Y) {
  TWeakRef<TkxVisualObject>& current = DragTarget();
  if (TkxVisualObject* t = current.Get()) {
    const TkxDragObject data = MakeDragData(Source);
    t->DragDrop(data, t->AbsoluteToLocal(PointOf(float(X), float(Y))));
  }
  if (auto* carrier = dynamic_cast<TDragCarrier*>(Source)) carrier->Object.Reset();
  current.Reset();
}

}  // namespace kx
