#pragma once
// Run-time type information: the root class, class information with published properties,
// methods and fields, and access to published properties by name.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "kx_sets.h"
#include "kx_value.h"

namespace kx {

class TObject;
class TPersistent;
class TComponent;
class TClassInfo;
template <typename T> class TClassBuilder;

KX_ENUM(TPropKind, pkInteger, pkInt64, pkChar, pkEnumeration, pkSet, pkFloat, pkBoolean, pkString,
        pkWString, pkClass, pkComponent, pkMethod, pkCollection)

// pkClass (an owned persistent read and written in place), pkComponent (a reference) and
// pkCollection hold objects.
constexpr bool IsObjectKind(TPropKind K) {
  return K == TPropKind::pkClass || K == TPropKind::pkComponent || K == TPropKind::pkCollection;
}
// Kinds whose value is an integer: integers, chars, enumerations, sets and Booleans.
bool IsOrdinalKind(TPropKind K);

// A published method: a handler that a stream binds to an event by name.
struct TMethodInfo {
  std::string Name;
  std::type_index Signature = typeid(void);
  // Makes the callable (a std::function of the signature) bound to Instance.
  std::function<std::any(TObject* Instance)> MakeHandler;
};

// A published method bound to an instance; the value of an event property.
struct TMethodRef {
  TObject* Data = nullptr;
  const TMethodInfo* Method = nullptr;
  explicit operator bool() const { return Data != nullptr && Method != nullptr; }
};

// A published field: a component pointer of an owner that is set when an owned component of
// that name appears and cleared when it goes.
struct TFieldInfo {
  std::string Name;
  std::function<TComponent*(const TObject* Owner)> Get;
  // Returns false (and sets nothing) when Value is not of the field's class.
  std::function<bool(TObject* Owner, TComponent* Value)> Set;
};

// One published property. The accessors matching its kind are set; the others are empty.
class TPropInfo {
public:
  const std::string& Name() const { return name_; }
  TPropKind Kind() const { return kind_; }
  const TClassInfo& DeclaringClass() const { return *declaringClass_; }
  // Value names of an enumeration, or of a set's element type.
  const TEnumInfo* EnumInfo() const { return enumInfo_; }
  // Class of an object kind's declared type.
  const TClassInfo* PropClass() const { return propClass_ ? &propClass_() : nullptr; }
  bool IsWritable() const;
  bool IsSingle() const { return single_; }
  std::int64_t MinValue() const { return min_; }
  std::int64_t MaxValue() const { return max_; }

  bool HasDefault() const { return hasDefault_; }
  // The stored rule: its predicate (or "never"), then its default value. A property without a
  // setter is never stored, except an owned object or a collection, written in place.
  bool IsStored(const TObject* Instance) const;
  // Marked never stored (Stored(false)), whatever the value.
  bool IsNeverStored() const { return neverStored_; }
  bool IsDefaultValue(const TObject* Instance) const;

  // Typed access. Ordinal kinds go through GetOrd/SetOrd (an enumeration's ordinal, a set's
  // bits, 0/1 for Booleans); an out-of-range value raises EPropertyError.
  std::int64_t GetOrd(const TObject* Instance) const;
  void SetOrd(TObject* Instance, std::int64_t Value) const;
  double GetFloat(const TObject* Instance) const;
  void SetFloat(TObject* Instance, double Value) const;
  std::string GetStr(const TObject* Instance) const;
  void SetStr(TObject* Instance, const std::string& Value) const;
  std::u16string GetWStr(const TObject* Instance) const;
  void SetWStr(TObject* Instance, const std::u16string& Value) const;
  TObject* GetObject(const TObject* Instance) const;
  // pkClass and pkCollection copy Value into the owned object; pkComponent stores the reference
  // (a component of another class raises EPropertyError).
  void SetObject(TObject* Instance, TObject* Value) const;
  TMethodRef GetMethod(const TObject* Instance) const;
  // Binds the event; a method of another signature raises EPropertyError.
  void SetMethod(TObject* Instance, TMethodRef Value) const;

private:
  template <typename T> friend class TClassBuilder;
  friend class TClassInfo;
  std::string name_;
  TPropKind kind_ = TPropKind::pkInteger;
  const TClassInfo* declaringClass_ = nullptr;
  const TEnumInfo* enumInfo_ = nullptr;
  const TClassInfo& (*propClass_)() = nullptr;
  bool single_ = false;
  std::int64_t min_ = 0, max_ = 0;

  bool hasDefault_ = false;
  std::int64_t defOrd_ = 0;
  double defFloat_ = 0;
  std::string defStr_;
  std::u16string defWStr_;
  bool neverStored_ = false;
  std::function<bool(const TObject*)> storedPred_;

  std::function<std::int64_t(const TObject*)> getOrd_;
  std::function<void(TObject*, std::int64_t)> setOrd_;
  std::function<double(const TObject*)> getFloat_;
  std::function<void(TObject*, double)> setFloat_;
  std::function<std::string(const TObject*)> getStr_;
  std::function<void(TObject*, const std::string&)> setStr_;
  std::function<std::u16string(const TObject*)> getWStr_;
  std::function<void(TObject*, const std::u16string&)> setWStr_;
  std::function<TObject*(const TObject*)> getObj_;
  std::function<void(TObject*, TObject*)> setObj_;
  std::function<TMethodRef(const TObject*)> getMethod_;
  std::function<void(TObject*, TMethodRef)> setMethod_;
};

using TComponentFactory = TComponent* (*)(TComponent* Owner);
using TPersistentFactory = std::unique_ptr<TPersistent> (*)();

// What a class publishes: its name, its parent, a factory and its published members.
class TClassInfo {
public:
  TClassInfo(std::string Name, const TClassInfo* Parent, TComponentFactory ComponentFactory,
             TPersistentFactory PersistentFactory, const std::function<void(TClassInfo&)>& Describe);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;
  ~TClassInfo();

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& Other) const;
  bool IsComponentClass() const;
  // A HUD class: the translucent twin of a plain control class (`b.Hud()`), or a class below one.
  bool IsHud() const { return hud_; }

  // Creates an instance: a component owned by Owner (initialised), or a persistent. Null when
  // the class is abstract or of the other sort.
  TComponent* CreateComponent(TComponent* Owner) const;
  std::unique_ptr<TPersistent> CreatePersistent() const;
  bool CanCreate() const { return componentFactory_ != nullptr || persistentFactory_ != nullptr; }

  // Published properties: inherited ones first, then the class's own in declaration order.
  const std::vector<const TPropInfo*>& Properties() const { return props_; }
  // ASCII case-insensitive; null when none.
  const TPropInfo* FindProperty(std::string_view Name) const;
  // Published methods and fields, this class's and inherited ones.
  const TMethodInfo* FindMethod(std::string_view Name) const;
  const TFieldInfo* FindField(std::string_view Name) const;
  const std::vector<const TMethodInfo*>& Methods() const { return methods_; }

  // Used by the class builder.
  TPropInfo& AddProperty(std::unique_ptr<TPropInfo> Prop);
  void AddMethod(std::unique_ptr<TMethodInfo> Method);
  void AddField(std::unique_ptr<TFieldInfo> Field);
  void MarkHud() { hud_ = true; }

private:
  std::string name_;
  const TClassInfo* parent_;
  bool hud_ = false;
  TComponentFactory componentFactory_;
  TPersistentFactory persistentFactory_;
  std::vector<std::unique_ptr<TPropInfo>> ownProps_;
  std::vector<const TPropInfo*> props_;
  std::vector<std::unique_ptr<TMethodInfo>> ownMethods_;
  std::vector<const TMethodInfo*> methods_;
  std::vector<std::unique_ptr<TFieldInfo>> ownFields_;
  std::vector<const TFieldInfo*> fields_;
};

// The root of every class with class information. Objects are not copied: Assign copies.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassInfo().Name(); }
  bool InheritsFrom(const TClassInfo& Class) const { return ClassInfo().InheritsFrom(Class); }
};

// Declares class information; put it first in the class body (what follows it is public).
// The .cpp describes the published members with KX_IMPLEMENT_CLASS.
#define KX_CLASS(Class, Base)                                                        \
public:                                                                              \
  using inherited = Base;                                                            \
  static const ::kx::TClassInfo& StaticClassInfo();                                  \
  const ::kx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }   \
                                                                                     \
private:                                                                             \
  friend class ::kx::TClassBuilder<Class>;                                           \
  static void DescribeClass(::kx::TClassBuilder<Class>& b);                          \
                                                                                     \
public:

// Defines the class information; the block that follows describes the published members
// through `b` (see kx_class_builder.h):
//   KX_IMPLEMENT_CLASS(TkxThing) {
//     b.Property("Width", &TkxThing::GetWidth, &TkxThing::SetWidth).Default(50.0f);
//   }
#define KX_IMPLEMENT_CLASS(Class)                                                    \
  const ::kx::TClassInfo& Class::StaticClassInfo() {                                 \
    static const ::kx::TClassInfo info = ::kx::TClassBuilder<Class>::Build(#Class);  \
    return info;                                                                     \
  }                                                                                  \
  void Class::DescribeClass([[maybe_unused]] ::kx::TClassBuilder<Class>& b)

// ---- Access to published properties by name (names are ASCII case-insensitive).

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name);
// Raises EPropertyError "Unknown property: Name" when the instance has no such property.
const TPropInfo& GetPropInfoOrRaise(const TObject* Instance, std::string_view Name);

// The value variant: integers, chars and sets give integers (a char's code, a set's bits),
// enumerations their ordinal, Booleans a Boolean, floats a float, strings a text, objects the
// object. Events give an empty value.
TValue GetPropValue(const TObject* Instance, const TPropInfo& Prop);
TValue GetPropValue(const TObject* Instance, std::string_view Name);
// Converts Value to the property's kind: texts are parsed (numbers, enumeration names, "True",
// set text "[a, b]"), numbers and Booleans are converted. A value that does not convert raises
// EConvertError or EPropertyError.
void SetPropValue(TObject* Instance, const TPropInfo& Prop, const TValue& Value);
void SetPropValue(TObject* Instance, std::string_view Name, const TValue& Value);

// The text form of a property: numbers, enumeration names, "True"/"False", "[a, b]", strings
// (UTF-16 as UTF-8), an object's class name, an event's method name.
std::string GetPropText(const TObject* Instance, const TPropInfo& Prop);
std::string SetToText(const TEnumInfo& Info, std::uint64_t Bits);
// Reads "[a, b]"; raises EConvertError for a name that is not a value.
std::uint64_t TextToSet(const TEnumInfo& Info, std::string_view Text);

// A dotted path ("Fill.Color", "Parent.Position.Y") resolved through object properties.
struct TPropTarget {
  TObject* Instance = nullptr;
  const TPropInfo* Prop = nullptr;
  explicit operator bool() const { return Instance != nullptr && Prop != nullptr; }
};
// Every segment but the last must name an object property whose value is not null, the last a
// property of the object reached. With SkipUnknownSegments a leading segment that names no
// object property is skipped and the walk stays where it is.
TPropTarget ResolvePropPath(TObject* Root, std::string_view Path, bool SkipUnknownSegments = false);

// The published method Name of Instance's class bound to Instance; empty when none.
TMethodRef FindMethodRef(TObject* Instance, std::string_view Name);

}  // namespace kx
