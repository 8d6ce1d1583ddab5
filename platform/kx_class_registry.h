#pragma once
// The process-wide registry of classes that streams may name.
#include <string_view>

#include "kx_rtti.h"

namespace kx {

// Registers a class (again: nothing). A different class of the same name raises EFilerError
// "A class named X already exists".
void RegisterClass(const TClassInfo& Class);
template <typename... T> void RegisterClasses() { (RegisterClass(T::StaticClassInfo()), ...); }
void UnRegisterClass(const TClassInfo& Class);
// By name, ASCII case-insensitive: null when not registered.
const TClassInfo* GetClass(std::string_view Name);
// The same, raising EClassNotFound "Class X not found".
const TClassInfo& FindClass(std::string_view Name);

}  // namespace kx
