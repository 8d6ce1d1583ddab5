// Controls and their styles: lookup by name in the scene's resources, the default style and the
// live objects; the clone inserted as the first child; the background and the content part.
#include "kx_control.h"

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_style_resources.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxControl) {
  b.Property("Resource", &TkxControl::Resource, &TkxControl::SetResource).Default(std::string());
}

KX_IMPLEMENT_CLASS(TkxContent) {}

KX_IMPLEMENT_CLASS(TkxBackground) {
  b.Property("Resource", &TkxBackground::Resource, &TkxBackground::SetResource).Default(std::string());
  b.Property("Fill", &TkxBackground::Fill, &TkxBackground::SetFill);
}

// ---- TkxControl

TkxControl::TkxControl() = default;

TkxControl::~TkxControl() = default;

void TkxControl::SetResource(const std::string& Value) {
  resource_ = Value;
  stylePending_ = true;
  if (!IsLoading()) ApplyStyle();
}

void TkxControl::UpdateStyle() {
  if (IsLoading() || IsDestroying()) return;
  SetResource(resource_);
  inherited::UpdateStyle();
}

void TkxControl::BeforePaint() {
  inherited::BeforePaint();
  ApplyStyle();
}

namespace {

TkxObject* FindBelow(TkxObject* Root, const std::string& Name) {
  if (!Root || Name.empty()) return nullptr;
  return Root->FindStylePart(Name);
}

// The plain control class a HUD class is the twin of: its nearest ancestor that is not HUD.
const TClassInfo* PlainTwin(const TClassInfo& Class) {
  if (!Class.IsHud()) return nullptr;
  const TClassInfo* c = Class.Parent();
  while (c && c->IsHud()) c = c->Parent();
  return c;
}

// A class's name without its three-letter prefix, then "style": TkxButton looks for Buttonstyle.
std::string StyleNameOf(const TClassInfo& Class) {
  const std::string& name = Class.Name();
  return (name.size() > 3 ? name.substr(3) : std::string()) + "style";
}

}  // namespace

std::string TkxControl::ClassStyleName() const { return StyleNameOf(ClassInfo()); }

// The tree to clone, in the order of the sources: an explicit name first (visual trees only)
// in the scene's resources, the loaded default style and the live objects; then, with the
// default style loaded if need be, the explicit and the class-derived name in the scene's
// resources and in the default style, and for a HUD class the plain class's name after them.
TkxObject* TkxControl::FindStyleTree(bool& FromExplicitName) {
  IkxScene* scene = Scene();
  TkxResources* resources = scene ? scene->GetStyle() : nullptr;
  TkxObject* sceneRoot = resources ? resources->Root() : nullptr;
  FromExplicitName = false;
  if (!resource_.empty()) {
    TkxObject* found = FindBelow(sceneRoot, resource_);
    if (!found) found = FindBelow(DefaultStyleRoot(), resource_);
    if (!found) found = FindRegisteredResource(resource_);
    if (found && found->IsVisual()) {
      FromExplicitName = true;
      return found;
    }
  }
  TkxObject* defaultRoot = LoadDefaultStyleRoot();
  const std::string classStyle = ClassStyleName();
  for (TkxObject* root : {sceneRoot, defaultRoot}) {
    if (!root) continue;
    if (TkxObject* found = FindBelow(root, resource_)) return found;
    if (TkxObject* found = FindBelow(root, classStyle)) return found;
  }
  // A HUD twin without an entry of its own takes the plain control's look rather than none.
  if (const TClassInfo* plain = PlainTwin(ClassInfo())) {
    const std::string plainStyle = StyleNameOf(*plain);
    for (TkxObject* root : {sceneRoot, defaultRoot})
      if (TkxObject* found = FindBelow(root, plainStyle)) return found;
  }
  return nullptr;
}

void TkxControl::ApplyStyle() {
  inherited::ApplyStyle();
  if (!stylePending_) return;
  stylePending_ = false;
  // A broken style leaves the control as it was.
  try {
    bool fromExplicitName = false;
    TkxObject* tree = FindStyleTree(fromExplicitName);
    if (!tree) return;
    // A style tree that holds a control of the class it styles would style that part with
    // itself again, without end: a part never takes the style its own control shows.
    const std::string name = tree->ResourceName();
    if (AncestorShowsStyle(name)) return;
    TkxObject* clone = tree->CloneObject(this);
    if (!clone) return;
    if (fromExplicitName) clone->SetResourceName(std::string());
    InsertStyle(clone);
    styleName_ = name;
  } catch (...) {
  }
}

bool TkxControl::AncestorShowsStyle(const std::string& Name) const {
  if (Name.empty()) return false;
  for (TkxObject* p = Parent(); p; p = p->Parent())
    if (auto* c = dynamic_cast<TkxControl*>(p); c && c->StyleObject() && SameName(c->styleName_, Name)) return true;
  return false;
}

void TkxControl::InsertStyle(TkxObject* Clone) {
  IkxScene* scene = Scene();
  const bool holdUpdates = scene && IsLoading();
  const bool wasUpdating = holdUpdates && scene->GetUpdating();
  if (holdUpdates) scene->SetUpdating(true);
  struct TRestore {
    IkxScene* scene;
    bool hold, was;
    ~TRestore() {
      if (hold) scene->SetUpdating(was);
    }
  } restore{scene, holdUpdates, wasUpdating};

  if (TkxObject* old = styleClone_.Get()) old->Free();
  TkxVisualObject* visual = Clone->AsVisual();
  if (visual) {
    // Set before it has a parent, so no arrangement or repaint follows.
    visual->SetAlign(TkxAlign::kaContents);
    visual->SetDesignHide(false);
  }
  AddObject(Clone);
  MoveChild(Clone, 0);
  Clone->SetStored(false);
  std::vector<TkxObject*> subtree;
  Clone->AddSubtreeToList(subtree);
  for (TkxObject* o : subtree)
    if (TkxVisualObject* v = o->AsVisual()) v->SetLocked(true);
  styleClone_ = Clone;
  styleObject_ = visual;
  BindStyleParts();
  InvalidateEffectCache();
}

// ---- TkxContent

void TkxContent::ArrangeChildren() {
  if (!arranging_) {
    arranging_ = true;
    struct TClear {
      bool& flag;
      ~TClear() { flag = false; }
    } clear{arranging_};
    if (TkxObject* p = Parent(); p && p->AsVisual()) p->AsVisual()->ArrangeChildren();
  }
  inherited::ArrangeChildren();
}

// ---- TkxBackground

TkxBackground::TkxBackground() : fill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushNone, 0xFFE0E0E0u)) {
  fill_->OnChanged = TNotifyEvent(this, &TkxBackground::FillChanged);
}

TkxBackground::~TkxBackground() = default;

void TkxBackground::FillChanged(TObject*) { RequestRepaint(); }

void TkxBackground::Paint() {
  if (fill_->Style() == TkxBrushStyle::kxBrushNone) return;
  TkxCanvas* canvas = ObjectCanvas();
  if (!canvas) return;
  canvas->Fill().Assign(*fill_);
  canvas->FillRect(GetLocalRect(), 0, 0, AllCorners(), GetAbsoluteOpacity());
}

void TkxBackground::PaintSubtree() {
  IkxScene* scene = Scene();
  const bool transparentRoot = !Parent() && scene && scene->GetRoot() == this && scene->GetTransparency();
  TkxVisualObject* style = StyleObject();
  if (!style || (fill_->Style() == TkxBrushStyle::kxBrushNone && !transparentRoot)) {
    inherited::PaintSubtree();
    return;
  }
  const bool visible = style->Visible();
  style->SetVisibleSilently(false);
  struct TRestore {
    TWeakRef<TkxVisualObject> style;
    bool visible;
    ~TRestore() {
      if (TkxVisualObject* s = style.Get()) s->SetVisibleSilently(visible);
    }
  } restore{style, visible};
  inherited::PaintSubtree();
}

}  // namespace kx
