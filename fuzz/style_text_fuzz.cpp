// Fuzzes style text as a style container reads it (the built-in default style's form): the tree
// it builds writes back as text and clones, which a control does when it takes the style.
#include <string>

#include "fuzz_startup.h"
#include "kx_object.h"
#include "kx_string_list.h"
#include "kx_style_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  kx::TOwnedPtr<kx::TkxResources> resources = kx::CreateUnique<kx::TkxResources>();
  resources->Resource()->SetText(std::string(reinterpret_cast<const char*>(Data), Size));
  if (!resources->Root()) return 0;
  // Writing the tree back as the container's text reads it again: the written text must read.
  resources->UpdateResourceText();
  kx::TkxObject* root = resources->Root();
  kxfuzz::Check(root != nullptr);
  for (int i = 0; i < root->ChildCount(); ++i) {
    kx::TOwnedPtr<kx::TkxObject> copy(root->ChildAt(i)->CloneObject(nullptr));
  }
  return 0;
}
