// The scene core in a GTK control: the window canvas, painting on expose, the host window's
// move and resize, and the platform's events handed to the core.
#include "kx_custom_scene.h"

#include "kx_frame.h"

#include "kx_class_builder.h"
#include "kx_file_drop.h"
#include "kx_forms.h"
#include "kx_numtext.h"
#include "kx_style_resources.h"

namespace kx {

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

TkxCustomScene::TkxCustomScene() = default;

void TkxCustomScene::Initialize() {
  inherited::Initialize();
  SetDesignTime(Owner() && Owner()->IsDesigning());
  SetShowHint(true);
  if (CurrentCanvasClass) canvas_ = CurrentCanvasClass->CreateForWindow(Width(), Height());
  SceneStarted();
}

TkxCustomScene::~TkxCustomScene() = default;

void TkxCustomScene::BeforeDestruction() {
  inherited::BeforeDestruction();
  // A root shown in a frame comes home first, so it is freed with the scene.
  if (auto* frame = dynamic_cast<TkxFrame*>(BorrowingFrame())) frame->SceneObjectDestroying(this);
  SceneFinishing();
}

void TkxCustomScene::Loaded() {
  inherited::Loaded();
  Editor().Loaded();
  SetRestoreCursor(Cursor());
  UseTranslucentForm();
}

void TkxCustomScene::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  std::vector<TkxObject*> roots;
  for (int i = 0; i < RootCount(); ++i) roots.push_back(RootAt(i));
  for (TkxObject* o : roots)
    if (o->Stored()) Proc(o);
}

void TkxCustomScene::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Editor().DefineProperties(Filer);
}

void TkxCustomScene::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    ForgetComponent(AComponent);
    if (AComponent == designPopup_) designPopup_ = nullptr;
  }
}

void TkxCustomScene::HandleCreated() {
  inherited::HandleCreated();
  UseTranslucentForm();
  if (canvas_) {
    canvas_->ResizeBuffer(Width(), Height());
    canvas_->SetTextRendering(TextRendering());
  }
  AlignRootObject();
  QueueWholeScene();
}

void TkxCustomScene::BoundsChanged() {
  inherited::BoundsChanged();
  if (canvas_ && HandleAllocated()) {
    canvas_->ResizeBuffer(Width(), Height());
    canvas_->SetTextRendering(TextRendering());
  }
  if (AlignRoot()) AlignRootObject();
}

void TkxCustomScene::ShowingChanged() {
  inherited::ShowingChanged();
  QueueWholeScene();
}

// A form that a transparent scene sits on directly asks for its see-through colormap, which
// takes effect when the form's window is made.
void TkxCustomScene::UseTranslucentForm() {
  if (!Transparency() || IsDesignTime()) return;
  if (auto* form = dynamic_cast<TCustomForm*>(Parent())) form->SetTranslucent(true);
}

bool TkxCustomScene::HostCanQueue() const { return !IsLoading() && HandleAllocated() && !IsDestroying(); }

bool TkxCustomScene::HostOnForm() { return dynamic_cast<TCustomForm*>(Parent()) != nullptr; }

// ---- painting

void TkxCustomScene::Paint(cairo_t* Cr, const TRect&) {
  if (!canvas_) return;
  TkxWindowPaint paint(*canvas_, Cr);
  if (Transparency()) ClearToTransparent(Cr);
  DrawWholeScene();
}

// ---- input

TCustomForm* TkxCustomScene::HostForm() {
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) return form;
  return ParentForm();
}

void TkxCustomScene::TakeHostFocus() {
  if (!IsDesigning() && CanFocus()) SetFocus();
}

void TkxCustomScene::CancelHostModal() {
  for (TComponent* c = Owner(); c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) {
      form->SetModalResult(mrCancel);
      return;
    }
}

// The anchor is where the press happened, in the form's client pixels (the pointer's position
// at that moment).
TkxPoint TkxCustomScene::PressInHostForm() {
  const TPoint screen = TCustomControl::ClientToScreen(TPoint{int(Trunc(pressPos_.X)), int(Trunc(pressPos_.Y))});
  TCustomForm* form = HostForm();
  const TPoint p = form ? form->ScreenToClient(screen) : ScreenToClient(screen);
  return PointOf(float(p.X), float(p.Y));
}

TPoint TkxCustomScene::HostFormSize() {
  TCustomForm* form = HostForm();
  return form ? TPoint{form->Width(), form->Height()} : TPoint{0, 0};
}

void TkxCustomScene::MoveHostWindow(float X, float Y, const TkxPoint& Anchor) {
  TCustomForm* form = HostForm();
  if (!form) return;
  // X and Y are scene pixels; the anchor is in the form's client pixels.
  const TPoint p = form->ScreenToClient(TCustomControl::ClientToScreen(TPoint{int(X), int(Y)}));
  form->SetBounds(int(Round(float(p.X) - Anchor.X + float(form->Left()))),
                  int(Round(float(p.Y) - Anchor.Y + float(form->Top()))), form->Width(), form->Height());
}

void TkxCustomScene::ResizeHostWindow(TPoint Size) {
  if (TCustomForm* form = HostForm()) form->SetBounds(form->Left(), form->Top(), Size.X, Size.Y);
}

void TkxCustomScene::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  RouteMouseDown(Button, Shift, float(X), float(Y));
}

void TkxCustomScene::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  RouteMouseMove(Shift, float(X), float(Y));
}

void TkxCustomScene::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  RouteMouseUp(Button, Shift);
}

bool TkxCustomScene::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // The wheel goes where the pointer is. No motion may have brought it there (the window opened
  // under it, or it came back without moving), so the wheel's own position moves it first.
  const TkxPoint last = GetMousePos();
  if (last.X != float(MousePos.X) || last.Y != float(MousePos.Y))
    RouteMouseMove(Shift, float(MousePos.X), float(MousePos.Y));
  return RouteMouseWheel(Shift, WheelDelta, inherited::DoMouseWheel(Shift, WheelDelta, MousePos));
}

void TkxCustomScene::MouseLeave() {
  inherited::MouseLeave();
  RouteMouseLeave();
}

void TkxCustomScene::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  RouteKeyDown(Key, Shift);
}

void TkxCustomScene::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  RouteKeyUp(Key, Shift);
}

void TkxCustomScene::UTF8KeyPress(std::string& UTF8Key) { RouteUtf8Key(UTF8Key); }

bool TkxCustomScene::HintAt(TPoint P, std::u16string& Text, TRect& Rect) {
  TkxVisualObject* obj = HitTestRoots(float(P.X), float(P.Y));
  if (!obj || !obj->ShowHint()) {
    Text.clear();
    return false;
  }
  Text = obj->Hint();
  Rect = TruncRect(obj->GetAbsoluteRect());
  return true;
}

// ---- the design menu

namespace {
// Platform items mirroring the model's; a click runs the model item's own Click.
void AddMenuItems(TMenuItem* Parent, TPopupMenu* Menu, std::vector<TkxDesignMenuItem>& Items) {
  for (TkxDesignMenuItem& m : Items) {
    TkxDesignMenuItem* model = &m;
    std::vector<TkxDesignMenuItem>* siblings = &Items;
    TNotifyEvent click;
    if (m.Items.empty()) click = [model, siblings](TObject*) { model->Click(siblings); };
    TMenuItem* item = Parent ? Parent->Add(m.Caption, click) : Menu->Add(m.Caption, click);
    item->SetRadioItem(m.RadioItem);
    item->SetChecked(m.Checked);
    AddMenuItems(item, nullptr, m.Items);
  }
}
}  // namespace

void TkxCustomScene::ShowDesignMenu(TkxDesignMenu& Menu, TPoint Screen) {
  // The previous menu goes with the model it showed.
  if (designPopup_) designPopup_->Free();
  designPopup_ = Create<TPopupMenu>(this);
  AddMenuItems(nullptr, designPopup_, Menu.Items);
  designPopup_->Popup(Screen.X, Screen.Y);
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
  auto* carrier = dynamic_cast<TDragCarrier*>(Source);
  RouteDragOver(MakeDragData(Source), PointOf(float(X), float(Y)), carrier ? carrier->Object.Get() : nullptr, Accept);
}

void TkxCustomScene::DragDrop(TObject* Source, int X, int Y) {
  RouteDragDrop(MakeDragData(Source), PointOf(float(X), float(Y)));
  if (auto* carrier = dynamic_cast<TDragCarrier*>(Source)) carrier->Object.Reset();
}

}  // namespace kx
