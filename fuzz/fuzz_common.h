#pragma once
// What both fuzz targets do with a binary component stream: read it into objects with and
// without the error hook, write the objects back and convert the stream to text.
#include <cstddef>
#include <cstdint>

#include "kx_platform.h"
#include "test_classes.h"

namespace kxfuzz {

inline void ReadBinaryEveryWay(const std::uint8_t* Data, std::size_t Size) {
  using namespace kx;
  static const bool registered = (kxtest::RegisterTestClasses(), true);
  (void)registered;
  for (int mode = 0; mode < 2; ++mode) {
    TMemoryStream bin;
    if (Size) bin.WriteBuffer(Data, Size);
    bin.SetPosition(0);
    try {
      TReader reader(bin);
      std::string cls, name;
      reader.PeekRootComponent(cls, name);
      const TClassInfo* info = GetClass(cls);
      if (!info || !info->IsComponentClass()) continue;
      TOwnedPtr<TComponent> root(info->CreateComponent(nullptr));
      if (mode == 1) {
        reader.OnSetName = [](TReader&, TComponent*, std::string& n) { n.clear(); };
        reader.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
      }
      reader.ReadRootComponent(root.get());
      TStringStream text;
      WriteComponentText(text, root.get());
    } catch (const Exception&) {
    }
  }
  TMemoryStream bin;
  if (Size) bin.WriteBuffer(Data, Size);
  bin.SetPosition(0);
  try {
    TStringStream text;
    ObjectBinaryToText(bin, text);
  } catch (const Exception&) {
  }
}

}  // namespace kxfuzz
