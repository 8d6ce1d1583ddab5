// The style designer. The edited tree belongs to the design scene (read without an owner, freed
// as its root) and reaches the resources component only when the user applies. Tree items and
// the objects they stand for are linked weakly both ways: the window asks to be told when an
// edited object goes, from whatever place, and drops its item then.
#include "kx_dsgn_styles.h"

#include <algorithm>

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_files.h"
#include "kx_keys.h"
#include "kx_numtext.h"
#include "kx_resources.h"
#include "kx_streaming.h"
#include "kx_streams.h"
#include "kx_update_block.h"

namespace kx {

void RegisterStyleDesignerForm();

KX_IMPLEMENT_CLASS(TkxStyleDesigner) {
  b.Field("kxScene1", &TkxStyleDesigner::kxScene1);
  b.Field("Root1", &TkxStyleDesigner::Root1);
  b.Field("Expander1", &TkxStyleDesigner::Expander1);
  b.Field("ObjectsTree", &TkxStyleDesigner::ObjectsTree);
  b.Field("kxScene2", &TkxStyleDesigner::kxScene2);
  b.Field("Root2", &TkxStyleDesigner::Root2);
  b.Field("Expander2", &TkxStyleDesigner::Expander2);
  b.Field("Inspector", &TkxStyleDesigner::Inspector);
  b.Field("DesignScene", &TkxStyleDesigner::DesignScene);
  b.Field("kxScene3", &TkxStyleDesigner::kxScene3);
  b.Field("Root4", &TkxStyleDesigner::Root4);
  b.Field("OpenDialog1", &TkxStyleDesigner::OpenDialog1);
  b.Field("SaveDialog1", &TkxStyleDesigner::SaveDialog1);
  b.Field("Button1", &TkxStyleDesigner::Button1);
  b.Field("Button2", &TkxStyleDesigner::Button2);
  b.Field("Button3", &TkxStyleDesigner::Button3);
  b.Field("btnClear", &TkxStyleDesigner::btnClear);
  b.Field("btnLoadDefault", &TkxStyleDesigner::btnLoadDefault);
  b.Field("btnBack", &TkxStyleDesigner::btnBack);
  b.Field("rectBack", &TkxStyleDesigner::rectBack);
  b.Field("kxBrushDialog1", &TkxStyleDesigner::kxBrushDialog1);
  b.Method("FormCreate", &TkxStyleDesigner::FormCreate);
  b.Method("Button1Click", &TkxStyleDesigner::Button1Click);
  b.Method("Button2Click", &TkxStyleDesigner::Button2Click);
  b.Method("Button3Click", &TkxStyleDesigner::Button3Click);
  b.Method("btnClearClick", &TkxStyleDesigner::btnClearClick);
  b.Method("btnLoadDefaultClick", &TkxStyleDesigner::btnLoadDefaultClick);
  b.Method("btnBackClick", &TkxStyleDesigner::btnBackClick);
  b.Method("ObjectsTreeChange", &TkxStyleDesigner::ObjectsTreeChange);
  b.Method("ObjectsTreeKeyDown", &TkxStyleDesigner::ObjectsTreeKeyDown);
}

namespace {

constexpr const char* kStyleFilter = "Kaxel style|*.kxstyle";
// A style text file larger than this is refused before it is read.
constexpr std::size_t kMaxStyleFileBytes = 64u << 20;

TWeakRef<TkxStyleDesigner>& OpenWindow() {
  static TWeakRef<TkxStyleDesigner> window;
  return window;
}

std::string LinesText(const TStringList& Lines) {
  std::string text;
  for (int i = 0; i < Lines.Count(); ++i) {
    text += Lines.Get(i);
    text += '\n';
  }
  return text;
}

// The styles of a root: its stored children (a control root also holds its own style clone).
std::vector<TkxObject*> StylesOf(TkxObject* Root) {
  std::vector<TkxObject*> styles;
  for (int i = 0; i < Root->ChildCount(); ++i)
    if (Root->ChildAt(i)->Stored()) styles.push_back(Root->ChildAt(i));
  return styles;
}

// Why the style text file cannot be loaded (empty when its bytes are in Text).
std::string ReadStyleFile(const std::string& FileName, std::string& Text) {
  const TRegularFile file(FileName);
  if (!file.IsOpen()) return "Cannot open the style file " + FileName + ": " + file.Reason() + ".";
  if (file.Size() > kMaxStyleFileBytes)
    return "The file " + FileName + " is too large for a style file (" + std::to_string(file.Size() >> 20) +
           " MB; at most " + std::to_string(kMaxStyleFileBytes >> 20) + " MB are read).";
  const std::optional<std::vector<std::uint8_t>> bytes = file.ReadPrefix(std::size_t(file.Size()));
  if (!bytes) return "Cannot read the style file " + FileName + ".";
  if (bytes->empty()) return "The file " + FileName + " is empty.";
  Text.assign(bytes->begin(), bytes->end());
  return {};
}

void ShowError(const std::string& Message) {
  try {
    throw Exception(Message);
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

}  // namespace

TkxStyleDesigner* OpenStyleDesigner() { return OpenWindow().Get(); }

// Hears of every object that is destroyed while the window lives and tells the window, which
// looks it up among its links. A free notification asked of each edited object would instead
// make the end of each one reach every component the window owns, its tree items included.
class TkxStyleDesigner::TObjectWatch : public TkxObject {
public:
  explicit TObjectWatch(TkxStyleDesigner* Window) : window_(Window) { ListenToObjectDestroying(); }
  void ObjectDestroying(TkxObject* Obj) override { window_->ObjectGone(Obj); }

private:
  TkxStyleDesigner* window_;
};

void TkxStyleDesigner::Initialize() {
  watch_ = CreateUnique<TObjectWatch>(this);
  inherited::Initialize();
}

TkxStyleDesigner::~TkxStyleDesigner() = default;

// ---- the edited tree

TkxObject* TkxStyleDesigner::EditedRoot() const { return DesignScene ? DesignScene->GetRoot() : nullptr; }

TkxTreeViewItem* TkxStyleDesigner::ItemOf(const TkxObject* Obj) const {
  const auto it = itemOf_.find(Obj);
  return it == itemOf_.end() ? nullptr : it->second.Get();
}

TkxObject* TkxStyleDesigner::ObjectOf(const TkxTreeViewItem* Item) const {
  const auto it = objectOf_.find(Item);
  return it == objectOf_.end() ? nullptr : it->second;
}

TkxObject* TkxStyleDesigner::StyleOf(TkxObject* Obj) const {
  TkxObject* root = EditedRoot();
  if (!root) return nullptr;
  for (TkxObject* o = Obj; o; o = o->Parent())
    if (o->Parent() == root) return o;
  return nullptr;
}

void TkxStyleDesigner::ObjectGone(TkxObject* Obj) {
  if (IsDestroying()) return;
  // A tree item that goes (with the tree, or with its object) leaves nothing behind that a new
  // object at its address could be mistaken for.
  if (const auto gone = objectOf_.find(Obj); gone != objectOf_.end()) {
    itemOf_.erase(gone->second);
    objectOf_.erase(gone);
    return;
  }
  const auto it = itemOf_.find(Obj);
  if (it == itemOf_.end()) return;
  // An edited object went (the Delete key, the design menu): its item goes with it.
  TkxTreeViewItem* item = it->second.Get();
  itemOf_.erase(it);
  if (!item) return;
  objectOf_.erase(item);
  item->Free();
  if (ObjectsTree && !ObjectsTree->IsDestroying()) ObjectsTree->ArrangeChildren();
  if (DesignScene && !DesignScene->IsDestroying()) DesignScene->Invalidate();
}

void TkxStyleDesigner::ClearSelections() {
  if (Inspector) Inspector->SetSelectedObject(nullptr);
  if (DesignScene) DesignScene->Editor().SetDesignSelection(nullptr);
  if (ObjectsTree) ObjectsTree->SetSelected(nullptr);
}

void TkxStyleDesigner::ClearObjectsTree() {
  itemOf_.clear();
  objectOf_.clear();
  if (ObjectsTree) ObjectsTree->Clear();
}

void TkxStyleDesigner::ReplaceRoot(TkxObject* NewRoot) {
  ClearObjectsTree();
  if (TkxObject* old = EditedRoot()) old->Free();
  DesignScene->AddObject(NewRoot);
  for (TkxObject* style : StylesOf(NewRoot))
    if (TkxVisualObject* v = style->AsVisual()) v->SetLocked(false);
  FillObjectsTree();
  // The first style is chosen once its item exists, so that the tree, the inspector and the
  // design area open on the same style.
  if (const std::vector<TkxObject*> styles = StylesOf(NewRoot); !styles.empty())
    if (TkxDesigner* d = ActiveDesigner()) d->SelectInDesigner(nullptr, styles.front(), {});
  DesignScene->AlignRootObject();
  if (auto* background = dynamic_cast<TkxBackground*>(NewRoot)) {
    btnBack->SetVisible(true);
    rectBack->SetFill(background->Fill());
  } else {
    btnBack->SetVisible(false);
  }
}

bool TkxStyleDesigner::LoadStyleText(const TStringList& Lines) {
  const std::string text = LinesText(Lines);
  if (text.empty()) return false;
  // Read aside first: a text that does not read leaves the edited tree as it was.
  TStringStream stream(text);
  TOwnedPtr<TkxObject> root(ReadObjectTree(nullptr, stream));
  if (!root) return false;
  ClearSelections();
  ReplaceRoot(root.release());
  return true;
}

void TkxStyleDesigner::SaveStyleText(TStringList& Lines) {
  TkxObject* root = EditedRoot();
  if (!root) return;
  // Every style is written hidden, as a load shows it, so that the text does not depend on
  // which style happens to be shown.
  std::vector<TkxVisualObject*> shown;
  for (TkxObject* style : StylesOf(root))
    if (TkxVisualObject* v = style->AsVisual()) {
      v->SetLocked(false);
      if (!v->DesignHide()) shown.push_back(v);
    }
  struct TShowAgain {
    std::vector<TkxVisualObject*>& Shown;
    ~TShowAgain() {
      for (TkxVisualObject* v : Shown) v->SetDesignHide(false);
    }
  } showAgain{shown};
  for (TkxVisualObject* v : shown) v->SetDesignHide(true);
  TStringStream stream;
  WriteObjectTree(root, stream);
  Lines.SetText(stream.DataString());
}

void TkxStyleDesigner::AddToTree(TkxObject* Obj, TkxTreeViewItem* ParentItem, TkxObject* Root) {
  TkxTreeViewItem* item = nullptr;
  if (Obj == Root) {
    Obj->ObjectTag = nullptr;
  } else {
    const std::string text = Obj->ResourceName().empty() ? Obj->ClassName() : Obj->ResourceName() + ": " + Obj->ClassName();
    item = Create<TkxTreeViewItem>(this);
    item->SetText(Utf8ToUtf16(text));
    item->SetParent(ParentItem ? static_cast<TkxObject*>(ParentItem) : ObjectsTree);
    itemOf_[Obj] = item;
    objectOf_[item] = Obj;
    if (TkxVisualObject* style = Obj->AsVisual(); style && Obj->Parent() == Root) {
      style->SetDesignHide(true);
      style->SetBounds(float(Trunc((float(DesignScene->Width()) - style->Width()) / 2)),
                       float(Trunc((float(DesignScene->Height()) - style->Height()) / 2)), style->Width(),
                       style->Height());
    }
  }
  for (int i = 0; i < Obj->ChildCount(); ++i) {
    TkxObject* child = Obj->ChildAt(i);
    // A control's style clone is not part of the edited text.
    if (child->Stored()) AddToTree(child, item, Root);
  }
}

void TkxStyleDesigner::FillObjectsTree() {
  ClearObjectsTree();
  TkxObject* root = EditedRoot();
  if (!root) return;
  {
    TkxUpdateBlock update(*ObjectsTree);
    AddToTree(root, nullptr, root);
  }
  DesignScene->QueueUpdateRect(RectOf(0, 0, 1000, 1000));
}

// ---- handlers

void TkxStyleDesigner::FormCreate(TObject*) {
  OpenDialog1->Filter = kStyleFilter;
  SaveDialog1->Filter = kStyleFilter;
}

void TkxStyleDesigner::ObjectsTreeChange(TObject*) {
  TkxObject* chosen = ObjectOf(ObjectsTree->Selected());
  if (!chosen) return;
  TkxObject* root = EditedRoot();
  TkxObject* previous = StyleOf(dynamic_cast<TkxObject*>(Inspector->SelectedObject()));
  TkxObject* current = StyleOf(chosen);
  if (current && current->IsVisual()) {
    if (previous && previous != current && previous != root)
      if (TkxVisualObject* v = previous->AsVisual()) v->SetDesignHide(true);
    current->AsVisual()->SetDesignHide(false);
  } else if (root && root->IsVisual()) {
    // A style that shows nothing (a brush object): the root itself is shown.
    root->AsVisual()->SetDesignHide(false);
  }
  TWeakRef<TkxObject> alive(chosen);
  Inspector->SetSelectedObject(chosen);
  if (alive && chosen->IsVisual()) DesignScene->Editor().SetDesignSelection(chosen);
}

void TkxStyleDesigner::ObjectsTreeKeyDown(std::uint16_t& Key, char16_t&, TShiftState) {
  if (Key != VK_DELETE) return;
  Key = 0;
  TkxObject* obj = ObjectOf(ObjectsTree->Selected());
  if (!obj) return;
  if (TkxObject* parent = obj->Parent()) {
    Inspector->SetSelectedObject(parent);
    if (TkxTreeViewItem* parentItem = ItemOf(parent)) ObjectsTree->SetSelected(parentItem);
  }
  // The object and its subtree; the watch takes the item and its sub-items along, the tree
  // closes up and the scene paints again without what went.
  obj->Free();
}

void TkxStyleDesigner::Button1Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  const std::string& file = OpenDialog1->FileName;
  std::string text;
  if (const std::string problem = ReadStyleFile(file, text); !problem.empty()) {
    ShowError(problem);
    return;
  }
  TStringList lines;
  lines.SetText(text);
  if (!LoadStyleText(lines)) ShowError("The file " + file + " holds no style tree that can be read; the styles stay as they were.");
}

void TkxStyleDesigner::Button2Click(TObject*) {
  if (!EditedRoot()) {
    ShowError("There is no style to save.");
    return;
  }
  if (!SaveDialog1->Execute()) return;
  TStringList lines;
  SaveStyleText(lines);
  const std::string text = LinesText(lines);
  try {
    WriteFileAtomically(SaveDialog1->FileName, text.data(), text.size());
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

void TkxStyleDesigner::Button3Click(TObject*) { SetModalResult(mrOk); }

void TkxStyleDesigner::btnClearClick(TObject*) {
  ClearSelections();
  ClearObjectsTree();
  if (TkxObject* root = EditedRoot()) root->DeleteChildren();
  FillObjectsTree();
}

void TkxStyleDesigner::btnLoadDefaultClick(TObject*) {
  if (!DefaultStyleRoot()) return;
  ClearSelections();
  TResourceData found;
  if (!FindResource("default", "KXSTYLE", found)) return;
  TResourceStream stream("default", "KXSTYLE");
  if (TkxObject* root = ReadObjectTree(nullptr, stream)) ReplaceRoot(root);
}

void TkxStyleDesigner::btnBackClick(TObject*) {
  kxBrushDialog1->Brush()->Assign(rectBack->Fill());
  if (!kxBrushDialog1->Execute()) return;
  rectBack->SetFill(kxBrushDialog1->Brush());
  if (auto* background = dynamic_cast<TkxBackground*>(EditedRoot())) {
    background->SetFill(kxBrushDialog1->Brush());
    background->RequestRepaint();
  }
}

// ---- the design hook

void TkxStyleIDEDesigner::SelectInDesigner(TComponent*, TkxObject* Obj, const std::vector<TkxObject*>&) {
  TkxStyleDesigner* window = OpenStyleDesigner();
  if (!window || !Obj || Obj == window->EditedRoot()) return;
  // The tree first: its change shows the style that holds Obj before the inspector reads Obj's
  // values (DesignHide among them).
  if (TkxTreeViewItem* item = window->ItemOf(Obj)) window->ObjectsTree->SetSelected(item);
  window->Inspector->SetSelectedObject(Obj);
}

void TkxStyleIDEDesigner::NotifyModified(TComponent*) {
  // A move or resize in the design scene: the inspector shows the new values.
  if (TkxStyleDesigner* window = OpenStyleDesigner()) window->Inspector->RefreshValues();
}

std::string TkxStyleIDEDesigner::MakeUniqueName(TComponent*, const std::string&) {
  // The scene has just added the new object: it is listed at once, and stays unnamed. The tree
  // starts collapsed again, as it opened; choosing the new object opens the way to it.
  if (TkxStyleDesigner* window = OpenStyleDesigner()) {
    window->FillObjectsTree();
    window->ObjectsTree->CollapseAll();
  }
  return {};
}

bool TkxStyleIDEDesigner::IsDesignSelected(TComponent*, TkxObject*) { return false; }

// ---- opening

bool EditResources(TkxResources* Resources) {
  if (!Resources) return false;
  // The window's controls name their looks (a tree item's expander button among them): with the
  // built-in default style loaded those are found there, not by a walk over every live object,
  // the edited tree included, once for each of the tree's items.
  LoadDefaultStyleRoot();
  // The hook stands before the window exists, so that its scenes register with it, and goes
  // after the window.
  TkxStyleIDEDesigner hook;
  TkxDesignerScope scope(&hook);
  TOwnedPtr<TkxStyleDesigner> window = CreateUnique<TkxStyleDesigner>();
  OpenWindow() = window.get();
  window->DesignScene->SetDesignTime(true);
  if (TkxObject* root = window->EditedRoot()) root->DeleteChildren();
  Resources->UpdateResourceText();
  // Loading lists the tree and chooses its first style.
  window->LoadStyleText(*Resources->Resource());
  window->ObjectsTree->CollapseAll();
  // The first style's item, chosen while the tree was open, stands at the top once it is closed.
  if (TkxScrollBar* bar = window->ObjectsTree->ScrollBar()) bar->SetValue(0);
  bool applied = false;
  if (window->ShowModal() == mrOk && window->EditedRoot()) {
    TStringList lines;
    window->SaveStyleText(lines);
    Resources->SetResource(&lines);
    applied = true;
  }
  OpenWindow().Reset();
  return applied;
}

void RegisterStyleDesignerClasses() {
  // The windows the inspector and the background button open.
  RegisterBrushDesigner();
  RegisterPathDesigner();
  RegisterBitmapEditor();
  RegisterInspectorClasses();
  RegisterClasses<TkxStyleDesigner>();
  RegisterStyleDesignerForm();
}

}  // namespace kx
