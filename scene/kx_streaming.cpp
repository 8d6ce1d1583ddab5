// Scene trees in component streams, cloning, and the scene unit's registrations.
#include "kx_streaming.h"

#include "kx_bitmap.h"
#include "kx_bounds.h"
#include "kx_brush.h"
#include "kx_brushobject.h"
#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_filer.h"
#include "kx_frame.h"
#include "kx_pathdata.h"
#include "kx_position.h"
#include "kx_style_resources.h"

namespace kx {

namespace {

// Carries scene trees to and from component streams, with the binary form as the common ground:
// text is converted to binary before it is read, and binary to text after it is written. A read
// peeks at the root's class, creates an instance, goes back to the start and fills it in, with a
// guard that frees it if the read raises. Cloning is a write and a read through memory.
void BlankNameHook(TReader&, TComponent*, std::string& Name) { Name.clear(); }

// Marks each error as handled, so that one bad property does not end the read. CloneObject does
// not set this hook.
void IgnoreErrorHook(TReader&, const std::string&, bool& Handled) { Handled = true; }

// Frees an instance unless it is released: a failed read leaves nothing behind.
class TInstanceGuard {
public:
  explicit TInstanceGuard(TComponent* C) : c_(C) {}
  ~TInstanceGuard() {
    if (c_) c_->Free();
  }
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;
  TComponent* Release() {
    TComponent* c = c_;
    c_ = nullptr;
    return c;
  }

private:
  TComponent* c_;
};

// An instance of the scene object class that the binary stream at its position names.
TkxObject* CreateRootOf(TComponent* Owner, TStream& Stream) {
  std::string className, name;
  {
    // Peeking moves the stream, so ReadTreeFromBinary must restore the position before the real
    // read.
    TReader peek(Stream);
    peek.PeekRootComponent(className, name);
  }
  const TClassInfo* info = GetClass(className);
  if (!info || !info->InheritsFrom(TkxObject::StaticClassInfo())) return nullptr;
  return dynamic_cast<TkxObject*>(info->CreateComponent(Owner));
}

TkxObject* ReadTreeFromBinary(TComponent* Owner, TStream& Binary) {
  // The tree need not start at 0: one that begins at 120 in a caller's stream is peeked at and
  // then read from 120.
  const std::int64_t start = Binary.GetPosition();
  TkxObject* obj = CreateRootOf(Owner, Binary);
  if (!obj) return nullptr;
  TInstanceGuard guard(obj);
  Binary.SetPosition(start);
  ReadObjectProperties(obj, Binary);
  guard.Release();
  return obj;
}

}  // namespace

TkxObject* ReadObjectTree(TComponent* Owner, TStream& Stream) {
  try {
    TMemoryStream binary;
    ObjectTextToBinary(Stream, binary);
    // The conversion leaves the position at the end of what it wrote, where a read would find
    // nothing.
    binary.SetPosition(0);
    return ReadTreeFromBinary(Owner, binary);
  } catch (const std::exception&) {
    // By now the guard has freed the half-read instance, so the caller only has to test for null.
    return nullptr;
  }
}

TkxObject* ReadBinaryObjectTree(TComponent* Owner, TStream& Stream) {
  try {
    return ReadTreeFromBinary(Owner, Stream);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void ReadObjectProperties(TkxObject* Obj, TStream& Stream) {
  TReader reader(Stream);
  reader.OnSetName = BlankNameHook;
  reader.OnError = IgnoreErrorHook;
  reader.ReadRootComponent(Obj);
}

void WriteObjectTree(TkxObject* Obj, TStream& Stream) {
  TMemoryStream binary;
  WriteComponentBinary(binary, Obj, true);
  binary.SetPosition(0);
  ObjectBinaryToText(binary, Stream);
}

void WriteBinaryObjectTree(TkxObject* Obj, TStream& Stream) { WriteComponentBinary(Stream, Obj, true); }

TkxObject* TkxObject::CloneObject(TComponent* Owner) {
  TMemoryStream binary;
  WriteComponentBinary(binary, this, true);
  binary.SetPosition(0);
  // Created from the object's actual class, so cloning through a base pointer still gives the
  // derived type. Blanked names keep the copy from clashing with the original under the same
  // owner.
  auto* copy = static_cast<TkxObject*>(ClassInfo().CreateComponent(Owner));
  if (!copy) return nullptr;
  TInstanceGuard guard(copy);
  TReader reader(binary);
  reader.OnSetName = BlankNameHook;
  reader.ReadRootComponent(copy);
  guard.Release();
  return copy;
}

void RegisterObjectCategory(std::string_view Category, std::initializer_list<const TClassInfo*> Classes) {
  RegisterClassCategory(Category, Classes);
}

std::string& ObjectClipboardText() {
  static std::string text;
  return text;
}

void InitializeSceneUnit() {
  ObjectClipboardText().clear();
  RegisterClasses<TkxBitmap, TkxPathData, TkxBrush, TkxBounds, TkxPosition, TkxGradient, TkxGradientPoints,
                  TkxGradientPoint, TkxVisual>();
  RegisterClasses<TkxCustomScene, TkxScene, TkxResources, TkxObject, TkxContent, TkxBackground>();
  // Each registration goes to the front of the list, so of these two categories the menu shows
  // "Resources" before "Layout".
  RegisterObjectCategory("Layout", {&TkxFrame::StaticClassInfo(), &TkxControl::StaticClassInfo()});
  RegisterObjectCategory("Resources", {&TkxBrushObject::StaticClassInfo()});
}

void FinalizeSceneUnit() {
  FreeDefaultStyleRoot();
  ClearClassCategories();
  ObjectClipboardText().clear();
}

}  // namespace kx
