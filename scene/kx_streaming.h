#pragma once
// Reading and writing scene trees as component streams (text and binary), the streamed values'
// class registration, object categories, and the scene unit's start-up and shutdown.
#include <initializer_list>
#include <string>
#include <string_view>

#include "kx_object.h"
#include "kx_rtti.h"
#include "kx_streams.h"

namespace kx {

// The tree in the text form at the stream's position; null when it does not parse or its root
// class is not registered (nothing is left behind). Names in the tree are blanked.
TkxObject* ReadObjectTree(TComponent* Owner, TStream& Stream);
// The same for the binary form.
TkxObject* ReadBinaryObjectTree(TComponent* Owner, TStream& Stream);
// Reads properties and children into Obj from a binary stream, blanking every name and skipping
// properties that do not fit. A stream that does not parse raises.
void ReadObjectProperties(TkxObject* Obj, TStream& Stream);
// Obj and its stored subtree, with the root's name written blank (Obj keeps its name).
void WriteObjectTree(TkxObject* Obj, TStream& Stream);
void WriteBinaryObjectTree(TkxObject* Obj, TStream& Stream);

// Registers each class for streaming and enters it in the category list (newest first).
void RegisterObjectCategory(std::string_view Category, std::initializer_list<const TClassInfo*> Classes);

// The object clipboard of the design-time copy and paste commands.
std::string& ObjectClipboardText();

// Start-up of the scene unit: registers its streamable classes and categories. Shutdown frees
// the category list and clears the clipboard text.
void InitializeSceneUnit();
void FinalizeSceneUnit();

}  // namespace kx
