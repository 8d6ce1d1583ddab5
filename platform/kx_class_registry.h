#pragma once
// The process-wide registry of classes that streams may name.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// Categories of classes for the design-time menus: newest entry first.
struct TClassCategoryEntry {
  std::string Category;
  const TClassInfo* Class;
};
// For each class in order: enters (Category, class) at the front of the list, then registers
// the class for streaming.
void RegisterClassCategory(std::string_view Category, std::initializer_list<const TClassInfo*> Classes);
const std::vector<TClassCategoryEntry>& ClassCategories();
void ClearClassCategories();

}  // namespace kx
