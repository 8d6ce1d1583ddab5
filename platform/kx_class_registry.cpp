/*
 * Keeps two process-wide lists of pointers to class information: the classes found by name, and
 * the category entries. Lookup is a linear search in GetClass, on which both registration and
 * FindClass rest. The lists own none of the classes they point to.
 */
#include "kx_class_registry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kx_exceptions.h"

namespace kx {

namespace {

std::vector<const TClassInfo*>& Registry() {
  static std::vector<const TClassInfo*> classes;
  return classes;
}

std::vector<TClassCategoryEntry>& Categories() {
  static std::vector<TClassCategoryEntry> list;
  return list;
}

}  // namespace

void RegisterClassCategory(std::string_view Category, std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* c : Classes) {
    // Entering at the front reverses a call's order: {A, B} leaves B before A.
    Categories().insert(Categories().begin(), TClassCategoryEntry{std::string(Category), c});
    RegisterClass(*c);
  }
}

const std::vector<TClassCategoryEntry>& ClassCategories() { return Categories(); }

void ClearClassCategories() { Categories().clear(); }

void RegisterClass(const TClassInfo& Class) {
  if (const TClassInfo* existing = GetClass(Class.Name())) {
    // Identity is the address, while names match without regard to case, so "tfoo" collides with
    // "TFoo".
    if (existing == &Class) return;
    throw EFilerError("A class named " + Class.Name() + " already exists");
  }
  Registry().push_back(&Class);
}

void UnRegisterClass(const TClassInfo& Class) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), &Class), r.end());
}

const TClassInfo* GetClass(std::string_view Name) {
  for (const TClassInfo* c : Registry())
    if (SameText(c->Name(), Name)) return c;
  return nullptr;
}

const TClassInfo& FindClass(std::string_view Name) {
  const TClassInfo* c = GetClass(Name);
  if (!c) throw EClassNotFound("Class " + std::string(Name) + " not found");
  return *c;
}

}  // namespace kx
