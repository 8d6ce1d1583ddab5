// Popups. Every reference that the open popup keeps to things it does not own (its old parent
// and scene, its form, its target) is weak, so a popup outlives any of them safely; the form is
// released to the idle loop because closing often starts in a handler of the form's own scene.
#include "kx_popups.h"

#include "kx_application.h"
#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_custom_scene.h"
#include "kx_numtext.h"
#include "kx_style_resources.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxPopupForm) {}

KX_IMPLEMENT_CLASS(TkxPopup) {
  b.Property("IsOpen", &TkxPopup::IsOpen, &TkxPopup::SetIsOpen);
  b.Property("HorizontalOffset", &TkxPopup::HorizontalOffset, &TkxPopup::SetHorizontalOffset);
  b.Property("VerticalOffset", &TkxPopup::VerticalOffset, &TkxPopup::SetVerticalOffset);
  b.Property("Placement", &TkxPopup::Placement, &TkxPopup::SetPlacement);
  b.Property("PlacementTarget", &TkxPopup::PlacementTarget, &TkxPopup::SetPlacementTarget);
  b.Property("PlacementRectangle", &TkxPopup::PlacementRectangle, &TkxPopup::SetPlacementRectangle);
  b.Property("StaysOpen", &TkxPopup::StaysOpen, &TkxPopup::SetStaysOpen).Default(false);
  b.Property("Style", &TkxPopup::Style, &TkxPopup::SetStyle);
  b.Property("DragWithParent", &TkxPopup::DragWithParent, &TkxPopup::SetDragWithParent).Default(false);
  b.Property("Visible", &TkxPopup::Visible, &TkxPopup::SetVisible).Default(false);
}

// These defaults match what Initialize sets for a message popup, so the two places have to change
// together.
KX_IMPLEMENT_CLASS(TkxMessagePopup) {
  b.Property("StaysOpen", &TkxMessagePopup::StaysOpen, &TkxMessagePopup::SetStaysOpen).Default(true);
  b.Property("DragWithParent", &TkxMessagePopup::DragWithParent, &TkxMessagePopup::SetDragWithParent).Default(true);
}

// ---- TkxPopupForm

void TkxPopupForm::DoClose(TCloseAction& Action) {
  inherited::DoClose(Action);
  // The closing form frees itself. The closing_ flag, set before ClosePopup runs, tells it to put
  // the popup back but neither hide nor release the form.
  Action = TCloseAction::caFree;
  if (TkxPopup* p = popup_.Get()) {
    closing_ = true;
    p->ClosePopup();
  }
}

// Covers a form that is freed without passing through DoClose: the popup is taken out of the
// form's scene before the form goes. After a completed ClosePopup the popup_ link is empty and
// this step is skipped.
void TkxPopupForm::BeforeDestruction() {
  if (TkxPopup* p = popup_.Get()) {
    closing_ = true;
    p->ClosePopup();
  }
  inherited::BeforeDestruction();
}

void TkxPopupForm::Deactivate() {
  inherited::Deactivate();
  if (TkxPopup* p = popup_.Get(); p && !p->StaysOpen()) p->ClosePopup();
}

// ---- TkxPopup

TkxPopup::TkxPopup() : placementRectangle_(std::make_unique<TkxBounds>()) {}

TkxPopup::~TkxPopup() = default;

void TkxPopup::Initialize() {
  inherited::Initialize();
  SetVisible(false);
}

void TkxPopup::BeforeDestruction() {
  // Closes without the closing animations; the subtree is not given back.
  ClosePopup();
  inherited::BeforeDestruction();
}

void TkxPopup::SetIsOpen(bool Value) {
  if (Value == isOpen_) return;
  // At design time the popup never opens through this property; the flag falls back to false.
  if (Scene() && Scene()->IsDesignTime()) {
    isOpen_ = false;
    return;
  }
  // Stored ahead of the call because both methods may correct it: Popup sets it back to false when
  // a close is still running.
  isOpen_ = Value;
  if (Value)
    Popup();
  else
    ClosePopup();
}

// An explicit placement target wins. Once open, the popup has been moved into its form's scene, so
// the parent remembered from before the move is used instead of the current one.
TkxVisualObject* TkxPopup::Target() const {
  if (TkxVisualObject* t = placementTarget_.Get()) return t;
  TkxObject* parent = form_ ? savedParent_.Get() : Parent();
  return parent ? parent->AsVisual() : nullptr;
}

// Works as a toggle: a call while the popup is open closes it, and a call while its closing
// triggers still run is refused. Otherwise it builds a borderless form with a scene of its own and
// moves this object into it until ClosePopup moves it back.
void TkxPopup::Popup() {
  if (closing_) {
    isOpen_ = false;
    return;
  }
  if (form_) {
    ClosePopup();
    return;
  }
  TWeakRef<TkxPopup> self(this);
  auto* form = Create<TkxPopupForm>(nullptr);
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  form->SetFormStyle(TFormStyle::fsStayOnTop);
  form->SetPosition(TPosition::poDesigned);
  form->SetTranslucent(true);
  // A popup that closes on deactivation also closes on any press outside it.
  form->SetDeactivatesOnOutsideClick(!staysOpen_);
  form->SetBounds(form->Left(), form->Top(), int(Round(Width())), int(Round(Height())));
  // Has to be set before ApplyPlacement, which does nothing without a form.
  form_ = form;
  ApplyPlacement();
  form->popup_ = this;
  form->closing_ = false;

  auto* scene = Create<TkxScene>(form);
  scene->SetTransparency(true);
  scene->SetParent(form);
  scene->SetAlign(TAlign::alClient);
  TkxResources* style = style_.Get();
  // Without a style of its own the popup takes that of the scene it comes from, so this is read
  // before the move changes Scene().
  if (!style && Scene()) style = Scene()->GetStyle();
  scene->SetStyle(style);
  scene->SetBounds(0, 0, int(Round(Width())), int(Round(Height())));
  popupScene_ = scene;

  SetVisible(true);
  // The old place is noted before AddObject replaces it. The saved scene is a plain interface
  // pointer, so the weak reference to its component is what later tells whether it may still be
  // used.
  savedParent_ = Parent();
  savedScene_ = Scene();
  savedSceneComponent_ = savedScene_ ? savedScene_->GetComponent() : nullptr;
  // A popup with no parent hangs directly in its scene. It is removed from there now, and
  // ClosePopup adds it to the scene again instead of setting a parent.
  savedAsRoot_ = !Parent() && savedScene_;
  if (savedAsRoot_) savedScene_->RemoveObject(this);
  scene->AddObject(this);
  scene->AlignRootObject();
  SetSceneRecursive(scene);

  SetResource(Resource());

  form->Show();
  // Showing the form and firing the triggers can run handlers that free this popup, so its members
  // are touched again only after a check.
  if (!self) return;
  scene->SetFocus();
  isOpen_ = true;
  FireTriggerOnEffects(this, "IsOpen");
  if (!self) return;
  FireTrigger(this, "IsOpen");
  if (!self) return;
  // The form is tested again because a trigger may already have closed the popup. The timer places
  // the form anew every 10 milliseconds, which lets it follow a target that moves.
  if (dragWithParent_ && staysOpen_ && form_) {
    auto* timer = Create<TTimer>(this);
    timer->SetInterval(10);
    timer->SetOnTimer([self](TObject*) {
      if (TkxPopup* p = self.Get()) p->ApplyPlacement();
    });
    followTimer_ = timer;
  }
}

void TkxPopup::ClosePopup() {
  if (!form_ || closing_) return;
  // The timer goes first, so it cannot move the form while the closing triggers are waited for.
  if (TTimer* t = followTimer_.Get()) t->Free();
  followTimer_.Reset();
  // Stays set during the wait below, so a second ClosePopup returns at once and Popup refuses to
  // open.
  closing_ = true;
  isOpen_ = false;
  TWeakRef<TkxPopup> self(this);
  // No closing animations while the popup or its form is being freed.
  if (!IsDestroying() && !form_->IsDestroying()) {
    FireTriggerOnEffects(this, "IsOpen");
    if (!self) return;
    FireTriggerAndWait(this, "IsOpen");
    if (!self) return;
  }
  closing_ = false;
  SetVisible(false);
  // The popup leaves the form's scene while that scene still exists, and only then goes back to
  // its old place.
  if (TkxScene* scene = popupScene_) scene->RemoveObject(this);
  IkxScene* oldScene = savedSceneComponent_ ? savedScene_ : nullptr;
  if (!IsDestroying()) {
    // The old parent is preferred, then the old scene for a popup that hung directly in it. If
    // neither is left, the popup stays without a parent.
    if (TkxObject* parent = savedParent_.Get())
      SetParent(parent);
    else if (savedAsRoot_ && oldScene)
      oldScene->AddObject(this);
  }
  SetSceneRecursive(IsDestroying() ? nullptr : oldScene);
  // The form is kept in a local and the fields are cleared before it is hidden, so a handler run
  // by Hide finds the popup closed and cannot start a second close.
  TkxPopupForm* form = form_;
  form_ = nullptr;
  popupScene_ = nullptr;
  if (form) {
    form->popup_.Reset();
    // A form that set closing_ itself is already on its way out and must not be released again.
    if (!form->closing_) {
      // Often called from a handler of the form's own scene: the form goes from the idle loop.
      form->Hide();
      form->Release();
    }
  }
  savedParent_.Reset();
  savedScene_ = nullptr;
  savedSceneComponent_.Reset();
  savedAsRoot_ = false;
}

void TkxPopup::ApplyPlacement() {
  TkxPopupForm* form = form_;
  if (!form) return;
  const float w = Width(), h = Height();
  const float H = horizontalOffset_, V = verticalOffset_;
  const TkxRect r = placementRectangle_->GetRect();
  const float l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
  auto place = [form](int X, int Y) { form->SetBounds(X, Y, form->Width(), form->Height()); };
  // Absolute and mouse placement ignore both offsets, the popup's size and the target.
  if (placement_ == TkxPlacement::kxPlacementAbsolute) {
    place(int(Round(l)), int(Round(t)));
    return;
  }
  if (placement_ == TkxPlacement::kxPlacementMouse) {
    const TPoint m = MouseCursorPos();
    place(m.X, m.Y);
    return;
  }
  // For top and left placement a positive offset on the main axis moves the popup away from the
  // rectangle. With a rectangle from 0 to 21, a popup 50 high and a vertical offset of 2, top
  // gives 0 - 50 - 2 = -52, while the default, below, gives 21 + 2 = 23.
  auto fromRect = [&](float L, float T, float R, float B) {
    switch (placement_) {
      case TkxPlacement::kxPlacementTop: return PointOf(L + H, T - h - V);
      case TkxPlacement::kxPlacementLeft: return PointOf(L - w - H, T + V);
      case TkxPlacement::kxPlacementRight: return PointOf(R + H, T + V);
      case TkxPlacement::kxPlacementCenter: return PointOf(L + (R - L - w) / 2 + H, T + (B - T - h) / 2 + V);
      default: return PointOf(L + H, B + V);
    }
  };
  TkxVisualObject* target = Target();
  // With no target the rectangle's coordinates go to the form unconverted.
  if (!target) {
    const TkxPoint p = fromRect(l, t, rr, b);
    place(int(Trunc(p.X)), int(Trunc(p.Y)));
    return;
  }
  // An empty rectangle stands for the whole target; any other is measured from the target's own
  // corner.
  const TkxPoint local = placementRectangle_->empty() ? fromRect(0, 0, target->Width(), target->Height())
                                                      : fromRect(l, t, rr, b);
  const TkxPoint a = target->LocalToAbsolute(local);
  TPoint p{int(Trunc(a.X)), int(Trunc(a.Y))};
  if (IkxScene* s = target->Scene())
    p = s->ClientToScreen(p);
  else if (savedSceneComponent_ && savedScene_)
    p = savedScene_->ClientToScreen(p);
  place(p.X, p.Y);
}

TModalResult TkxPopup::PopupModal() {
  if (closing_) {
    isOpen_ = false;
    return mrNone;
  }
  if (form_) {
    ClosePopup();
    return mrNone;
  }
  TWeakRef<TkxPopup> self(this);
  // Set before Popup, which passes it to the form, so that losing activation does not end the
  // modal loop. It remains true afterwards.
  staysOpen_ = true;
  Popup();
  if (!self) return mrCancel;
  // The form can be freed while any message is handled, hence the weak reference and the second
  // test right after HandleMessage.
  TWeakRef<TkxPopupForm> form(form_);
  while (form && form->ModalResult() == mrNone) {
    Application().HandleMessage();
    if (!form) break;
    if (Application().Terminated())
      form->SetModalResult(mrCancel);
    else if (self && form->ModalResult() == mrNone)
      self->ApplyPlacement();
  }
  // A form destroyed from outside ends the loop as a cancel.
  const TModalResult result = form ? form->ModalResult() : mrCancel;
  // Does nothing if a handler has already closed the popup.
  if (self) self->ClosePopup();
  return result;
}

void TkxPopup::Paint() {
  inherited::Paint();
  if (!Scene() || !Scene()->IsDesignTime()) return;
  TkxCanvas* canvas = ObjectCanvas();
  if (!canvas) return;
  TkxRect r = GetLocalRect();
  // Moved in by half the line's thickness so that the outline stays inside the box: a width of 100
  // is drawn from 0.5 to 99.5.
  InflateRect(r, -0.5f, -0.5f);
  canvas->StrokeThickness = 1;
  canvas->SetStrokeDash(TkxStrokeDash::kxDashDash);
  canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  canvas->Stroke().SetSolidColor(0xA0909090u);
  canvas->DrawRect(r, 0, 0, AllCorners(), GetAbsoluteOpacity());
  // Solid is put back so that later strokes on this canvas are not dashed.
  canvas->SetStrokeDash(TkxStrokeDash::kxDashSolid);
}

// ---- TkxMessagePopup

void TkxMessagePopup::Initialize() {
  inherited::Initialize();
  SetStaysOpen(true);
  SetDragWithParent(true);
}

void TkxMessagePopup::ApplyPlacement() {
  if (!PlacementTarget()) {
    if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) {
      const TPoint o = owner->ClientOrigin();
      PlacementRectangle()->SetRect(RectOf(float(o.X), float(o.Y), float(o.X) + Width(), float(o.Y)));
      // An owner 800 wide and a popup 300 wide give an offset of 250, worked out again at each
      // placement.
      SetHorizontalOffset((float(owner->Width()) - Width()) / 2);
    }
  } else {
    SetHorizontalOffset((PlacementTarget()->Width() - Width()) / 2);
  }
  inherited::ApplyPlacement();
}

TModalResult TkxMessagePopup::PopupModal() {
  TWeakRef<TkxVisualObject> root;
  bool wasEnabled = true;
  TWeakRef<TComponent> sceneComponent;
  // The root is looked up before the popup opens, since opening moves it to another scene.
  if (Scene() && Scene()->GetRoot() && Scene()->GetRoot()->IsVisual()) {
    root = Scene()->GetRoot()->AsVisual();
    sceneComponent = Scene()->GetComponent();
    wasEnabled = root->Enabled();
    root->SetEnabled(false);
  }
  TWeakRef<TkxMessagePopup> self(this);
  const TModalResult result = inherited::PopupModal();
  // Restores the earlier state, so a root that was already disabled stays disabled. Both
  // references are tested because the loop may have outlived the scene.
  if (root && sceneComponent) root->SetEnabled(wasEnabled);
  return result;
}

}  // namespace kx
