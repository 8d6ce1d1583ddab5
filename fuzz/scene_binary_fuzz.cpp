// Fuzzes a binary scene tree as a style container or a stream's "ResourcesBin" holds it: a tree
// that reads writes back, as text and as binary, and clones.
#include "fuzz_startup.h"
#include "kx_object.h"
#include "kx_streaming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  kx::TMemoryStream input;
  kxfuzz::Fill(input, Data, Size);
  kx::TOwnedPtr<kx::TkxObject> root(kx::ReadBinaryObjectTree(nullptr, input));
  if (!root) return 0;
  kx::TStringStream text;
  kx::WriteObjectTree(root.get(), text);
  kx::TMemoryStream binary;
  kx::WriteBinaryObjectTree(root.get(), binary);
  binary.SetPosition(0);
  kx::TOwnedPtr<kx::TkxObject> again(kx::ReadBinaryObjectTree(nullptr, binary));
  kxfuzz::Check(again != nullptr);
  kx::TOwnedPtr<kx::TkxObject> copy(root->CloneObject(nullptr));
  return 0;
}
