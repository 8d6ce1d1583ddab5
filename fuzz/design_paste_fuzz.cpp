// Fuzzes the design menu's Paste (and so Load From File, which reads a file the same way): a tree
// read from text into a live design scene joins the selected object, named by the designer hook,
// or adds nothing. What joined paints, is copied back to the clipboard, and reads again; once
// the scene is freed no scene object it made is left.
#include <string>

#include "fuzz_startup.h"
#include "kx_designer.h"
#include "kx_design_menu.h"
#include "kx_headless_scene.h"
#include "kx_layouts.h"
#include "kx_object.h"
#include "kx_scene_editor.h"
#include "kx_streaming.h"
#include "kx_style_resources.h"

namespace {

// Names each object the scene adds, as the form designer does.
class TNamingDesigner : public kx::TkxDesigner {
public:
  void SelectInDesigner(kx::TComponent*, kx::TkxObject*, const std::vector<kx::TkxObject*>&) override {}
  void NotifyModified(kx::TComponent*) override {}
  std::string MakeUniqueName(kx::TComponent*, const std::string& ClassName) override {
    return ClassName.substr(ClassName.size() > 1 ? 1 : 0) + std::to_string(++count_);
  }
  bool IsDesignSelected(kx::TComponent*, kx::TkxObject*) override { return false; }

private:
  int count_ = 0;
};

bool ClickMenu(kx::TkxHeadlessScene* Scene, std::initializer_list<std::string> Path) {
  Scene->MouseDown(kx::TMouseButton::mbRight, {}, 40, 30);
  Scene->MouseUp(kx::TMouseButton::mbRight, {}, 40, 30);
  return Scene->Editor().DesignMenu() && Scene->Editor().DesignMenu()->Click(Path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  // The default style a pasted control takes is read once and kept.
  (void)kx::LoadDefaultStyleRoot();
  TNamingDesigner designer;
  kx::TkxDesignerScope hook(&designer);
  const std::size_t live = kx::ObjectRegistryCount();
  kx::TkxHeadlessScene* scene = kx::Create<kx::TkxHeadlessScene>(nullptr);
  scene->SetSize(80, 60);
  scene->SetDesignTime(true);
  auto* root = kx::Create<kx::TkxLayout>(scene);
  root->SetName("Root");
  root->SetSizeSilent(80, 60);
  scene->AddObject(root);
  scene->Editor().SetDesignSelection(root);

  kx::ObjectClipboardText().assign(reinterpret_cast<const char*>(Data), Size);
  kxfuzz::Check(ClickMenu(scene, {"Edit", "Paste from clipboard"}));
  kxfuzz::Check(root->ChildCount() <= 1);
  if (root->ChildCount() == 1) {
    kx::TkxObject* pasted = root->ChildAt(0);
    kxfuzz::Check(!pasted->Name().empty());
    scene->PaintAll();
    scene->Editor().SetDesignSelection(pasted);
    kx::ObjectClipboardText().clear();
    kxfuzz::Check(ClickMenu(scene, {"Edit", "Copy to clipboard"}));
    kx::TStringStream copied(kx::ObjectClipboardText());
    kx::TOwnedPtr<kx::TkxObject> again(kx::ReadObjectTree(nullptr, copied));
    kxfuzz::Check(again != nullptr);
  }
  kx::ObjectClipboardText().clear();
  scene->Free();
  kxfuzz::Check(kx::ObjectRegistryCount() == live);
  return 0;
}
