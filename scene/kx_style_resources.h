#pragma once
// TkxResources, the container of a style tree that a scene names as its Style, and the lazily
// loaded built-in default style (the linked-in text resource "default" of type "KXSTYLE").
#include <memory>
#include <vector>

#include "kx_component.h"
#include "kx_string_list.h"

namespace kx {

class IkxScene;
class TkxObject;

class TkxResources : public TComponent {
  KX_CLASS(TkxResources, TComponent)
  TkxResources();
  ~TkxResources() override;
  void DefineProperties(TFiler& Filer) override;

  // The object text of the style tree; every change rebuilds the root.
  TStringList* Resource() const { return resource_.get(); }
  void SetResource(const TStringList* Value) { resource_->Assign(Value); }
  // The tree built from the text or from the streamed binary form; null when it did not parse.
  TkxObject* Root() const { return root_; }

  // Each scene that uses this container re-styles its tree.
  void NotifyScenes();
  // Writes the root back into Resource as object text (which rebuilds the root).
  void UpdateResourceText();
  void AddScene(IkxScene* Scene);
  void RemoveScene(IkxScene* Scene);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

private:
  void ResourceChanged(TObject* Sender);
  void SetRoot(TkxObject* Value);

  std::unique_ptr<TStringList> resource_;
  TkxObject* root_ = nullptr;
  std::vector<IkxScene*> scenes_;
};

// The default style tree when it has been loaded, else null.
TkxObject* DefaultStyleRoot();
// Loads the default style tree when it is missing and the resource exists; the tree or null.
TkxObject* LoadDefaultStyleRoot();
// Frees the default style tree (finalization, and tests).
void FreeDefaultStyleRoot();

}  // namespace kx
