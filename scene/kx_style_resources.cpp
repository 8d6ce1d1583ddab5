// Style containers: the tree built from object text or from the streamed binary form, the scenes
// told of every change, and the lazily loaded default style.
#include "kx_style_resources.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_filer.h"
#include "kx_iscene.h"
#include "kx_object.h"
#include "kx_resources.h"
#include "kx_streaming.h"
#include "kx_streams.h"
#include "kx_visualobject.h"

namespace kx {

namespace {

// A tree read for a style shows every part, also those hidden at design time.
void ShowAtDesignTime(TkxObject* Root) {
  if (!Root || !Root->IsVisual()) return;
  std::vector<TkxObject*> list;
  Root->AddSubtreeToList(list);
  for (TkxObject* o : list)
    if (TkxVisualObject* v = o->AsVisual()) v->SetDesignHide(false);
}

// The static lives inside the function and comes back by reference, so the load and free functions
// below change the same pointer.
TkxObject*& DefaultStyle() {
  static TkxObject* root = nullptr;
  return root;
}

}  // namespace

KX_IMPLEMENT_CLASS(TkxResources) {
  // The text itself is not streamed; DefineProperties stores the tree as the binary property
  // ResourcesBin instead.
  b.Property("Resource", &TkxResources::Resource, &TkxResources::SetResource).Stored(false);
}

TkxResources::TkxResources() : resource_(std::make_unique<TStringList>()) {
  resource_->OnChange = TNotifyEvent(this, &TkxResources::ResourceChanged);
}

TkxResources::~TkxResources() {
  // Unhooked first, so that no change of the list during destruction can start another rebuild.
  resource_->OnChange.Clear();
  SetRoot(nullptr);
}

void TkxResources::SetRoot(TkxObject* Value) {
  TkxObject* old = root_;
  // The member gets its new value before the old tree is freed, so code that runs during Free and
  // asks for Root never gets the dying tree.
  root_ = Value;
  if (old) old->Free();
}

void TkxResources::ResourceChanged(TObject*) {
  // The old tree goes before the text is parsed. When parsing gives null, the root stays null and
  // the scenes are still told.
  SetRoot(nullptr);
  std::string text;
  for (int i = 0; i < resource_->Count(); ++i) {
    text += resource_->Get(i);
    text += "\r\n";
  }
  TStringStream stream(text);
  TkxObject* root = ReadObjectTree(this, stream);
  ShowAtDesignTime(root);
  SetRoot(root);
  NotifyScenes();
}

void TkxResources::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "ResourcesBin",
      [this](TStream& Stream) {
        // The same steps as in ResourceChanged, but resource_ is left alone: after loading, the
        // text follows the tree only once UpdateResourceText is called.
        SetRoot(nullptr);
        TkxObject* root = ReadBinaryObjectTree(this, Stream);
        ShowAtDesignTime(root);
        SetRoot(root);
        NotifyScenes();
      },
      [this](TStream& Stream) {
        if (root_) WriteBinaryObjectTree(root_, Stream);
      },
      root_ != nullptr);
}

void TkxResources::NotifyScenes() {
  // Iterates over a copy because UpdateStyle may add or remove scenes; the search before each call
  // skips a scene that was removed meanwhile.
  const std::vector<IkxScene*> scenes = scenes_;
  for (IkxScene* s : scenes)
    if (std::find(scenes_.begin(), scenes_.end(), s) != scenes_.end()) s->UpdateStyle();
}

void TkxResources::UpdateResourceText() {
  if (!root_) return;
  TStringStream stream;
  WriteObjectTree(root_, stream);
  // The tree must be fully written out by now, since the Assign below fires ResourceChanged, which
  // frees root_ and parses a new one.
  const std::string text = stream.DataString();
  TStringList lines;
  lines.SetText(text);
  resource_->Assign(&lines);
}

void TkxResources::AddScene(IkxScene* Scene) {
  // A null or already listed scene is ignored, so a scene gets one UpdateStyle per change and one
  // RemoveScene takes it out.
  if (Scene && std::find(scenes_.begin(), scenes_.end(), Scene) == scenes_.end()) scenes_.push_back(Scene);
}

void TkxResources::RemoveScene(IkxScene* Scene) {
  scenes_.erase(std::remove(scenes_.begin(), scenes_.end(), Scene), scenes_.end());
}

// ---- the default style

TkxObject* DefaultStyleRoot() { return DefaultStyle(); }

TkxObject* LoadDefaultStyleRoot() {
  TkxObject*& root = DefaultStyle();
  if (root) return root;
  TResourceData data;
  if (!FindResource("default", "KXSTYLE", data)) return nullptr;
  TResourceStream stream("default", "KXSTYLE");
  // A null result is not remembered as a failure: the next call tries again.
  root = ReadObjectTree(nullptr, stream);
  return root;
}

void FreeDefaultStyleRoot() {
  TkxObject*& root = DefaultStyle();
  TkxObject* r = root;
  // Cleared before the tree is freed, so DefaultStyleRoot gives null meanwhile and a later load
  // starts afresh.
  root = nullptr;
  if (r) r->Free();
}

}  // namespace kx
