/*
 * Connects names and loosely typed values to the typed accessors that classes register. A
 * TClassInfo copies its parent's member lists when it is built and then adds its own, so a lookup
 * by name searches one flat list instead of climbing the ancestors. GetPropValue and SetPropValue
 * first check that the instance belongs to the property's declaring class, then convert through
 * TValue and end in a TPropInfo accessor, which enforces kind, range and writability. The lists
 * hold raw pointers to inherited members, so a parent's class information must be complete before
 * a child's is built and must outlive it.
 */
#include "kx_rtti.h"

#include <glib.h>

#include <cmath>

#include "kx_exceptions.h"
#include "kx_glib_memory.h"
#include "kx_numtext.h"
#include "kx_persistent.h"

namespace kx {

// ---- names

namespace {

// Bytes outside A to Z pass unchanged, so the bytes of multi-byte UTF-8 characters stay intact and
// the locale has no influence.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

// Comparing sizes first is valid because ASCII folding never changes the length. Non-ASCII letters
// match only when their bytes are identical.
bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (AsciiLower(A[i]) != AsciiLower(B[i])) return false;
  return true;
}

std::string LowerCase(std::string_view Text) {
  std::string r(Text);
  for (char& c : r) c = AsciiLower(c);
  return r;
}

// The position of a name in the comma-separated list becomes its ordinal. Empty items are dropped
// without using up a number: "a, ,b" gives a = 0 and b = 1.
TEnumInfo::TEnumInfo(std::string TypeName, std::string_view Names) : typeName_(std::move(TypeName)) {
  while (!Names.empty()) {
    const auto comma = Names.find(',');
    std::string_view item = TrimSpaces(Names.substr(0, comma));
    if (!item.empty()) names_.emplace_back(item);
    // This exit is needed for the last item: npos + 1 wraps to 0, so remove_prefix would remove
    // nothing and the loop would never end.
    if (comma == std::string_view::npos) break;
    Names.remove_prefix(comma + 1);
  }
}

// An ordinal without a name gives a reference to a static empty string, so the returned reference
// stays valid in that case too.
const std::string& TEnumInfo::Name(std::int64_t Value) const {
  static const std::string empty;
  if (Value < 0 || Value >= static_cast<std::int64_t>(names_.size())) return empty;
  return names_[static_cast<std::size_t>(Value)];
}

// The index found is the ordinal. With duplicate names the lowest ordinal wins, and -1 means that
// no name matches.
int TEnumInfo::ValueOf(std::string_view Name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (SameText(names_[i], Name)) return static_cast<int>(i);
  return -1;
}

// The kinds listed here share the getOrd_ and setOrd_ accessors. A new integer-valued kind must be
// added here, or SetOrd rejects it and IsDefaultValue ignores its default.
bool IsOrdinalKind(TPropKind K) {
  switch (K) {
    case TPropKind::pkInteger:
    case TPropKind::pkInt64:
    case TPropKind::pkChar:
    case TPropKind::pkEnumeration:
    case TPropKind::pkSet:
    case TPropKind::pkBoolean:
      return true;
    default:
      return false;
  }
}

// ---- text conversions

std::u16string Utf8ToUtf16(std::string_view Text) {
  // An empty view may carry a null pointer, which must not reach GLib.
  if (Text.empty()) return {};
  // Invalid bytes become U+FFFD here, so malformed input does not make the UTF-16 conversion fail.
  // The size is passed because a view need not end in a NUL; the copy does, which is why -1 works
  // in the next call.
  const TGString valid(g_utf8_make_valid(Text.data(), static_cast<gssize>(Text.size())));
  glong written = 0;
  const TGMemory<gunichar2> w(g_utf8_to_utf16(valid.get(), -1, nullptr, &written, nullptr));
  if (!w) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(w.get()), static_cast<std::size_t>(written));
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string r;
  r.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      // Each half of the pair supplies ten bits above 0x10000. For D83D DE00 that is 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
      // Skips the low half just consumed; otherwise the next pass would take it for a lone
      // surrogate and append U+FFFD.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    // Six bytes is the most g_unichar_to_utf8 can write. It adds no terminator, so the append
    // relies on the returned count.
    char buf[6];
    const gint n = g_unichar_to_utf8(static_cast<gunichar>(c), buf);
    r.append(buf, static_cast<std::size_t>(n));
  }
  return r;
}

// ---- TValue

bool TValue::IsSingle() const {
  const auto* f = std::get_if<Float>(&v_);
  return f && f->single;
}

// Text is tried as True or False in any case and then as an integer, so "0" is false and "$1F" is
// true. Any other text raises EConvertError.
bool TValue::AsBoolean() const {
  switch (Kind()) {
    case TValueKind::vkEmpty: return false;
    case TValueKind::vkBoolean: return std::get<bool>(v_);
    case TValueKind::vkInteger: return std::get<std::int64_t>(v_) != 0;
    case TValueKind::vkFloat: return std::get<Float>(v_).value != 0;
    case TValueKind::vkString:
    case TValueKind::vkWString: {
      const std::string s = AsString();
      const std::string_view t = TrimSpaces(s);
      if (SameText(t, "True")) return true;
      if (SameText(t, "False")) return false;
      std::int64_t i = 0;
      if (TryTextToInt(t, i)) return i != 0;
      throw EConvertError("\"" + s + "\" is not a valid Boolean value");
    }
    case TValueKind::vkObject: break;
  }
  // A value of object kind ends here even when its pointer is null; it is not treated as false.
  throw EConvertError("Could not convert an object to a Boolean");
}

// Floats go through Round, which takes ties to even: 2.5 gives 2 and 3.5 gives 4. Text goes to
// TextToInt instead and is not rounded.
std::int64_t TValue::AsInteger() const {
  switch (Kind()) {
    case TValueKind::vkEmpty: return 0;
    case TValueKind::vkBoolean: return std::get<bool>(v_) ? 1 : 0;
    case TValueKind::vkInteger: return std::get<std::int64_t>(v_);
    case TValueKind::vkFloat: return Round(std::get<Float>(v_).value);
    case TValueKind::vkString:
    case TValueKind::vkWString: return TextToInt(AsString());
    case TValueKind::vkObject: break;
  }
  throw EConvertError("Could not convert an object to an integer");
}

// Integers beyond 2^53 can lose their low digits in a double: 9007199254740993 becomes
// 9007199254740992.
double TValue::AsFloat() const {
  switch (Kind()) {
    case TValueKind::vkEmpty: return 0;
    case TValueKind::vkBoolean: return std::get<bool>(v_) ? 1 : 0;
    case TValueKind::vkInteger: return static_cast<double>(std::get<std::int64_t>(v_));
    case TValueKind::vkFloat: return std::get<Float>(v_).value;
    case TValueKind::vkString:
    case TValueKind::vkWString: return TextToFloat(AsString());
    case TValueKind::vkObject: break;
  }
  throw EConvertError("Could not convert an object to a float");
}

std::string TValue::AsString() const {
  switch (Kind()) {
    case TValueKind::vkEmpty: return {};
    case TValueKind::vkBoolean: return std::get<bool>(v_) ? "True" : "False";
    case TValueKind::vkInteger: return IntToText(std::get<std::int64_t>(v_));
    case TValueKind::vkFloat: {
      const Float f = std::get<Float>(v_);
      // A single must be narrowed before it is formatted. 0.1f widened to a double is about
      // 0.10000000149, and the double overload would print those extra digits instead of "0.1".
      return f.single ? FloatToText(static_cast<float>(f.value)) : FloatToText(f.value);
    }
    case TValueKind::vkString: return std::get<std::string>(v_);
    case TValueKind::vkWString: return Utf16ToUtf8(std::get<std::u16string>(v_));
    case TValueKind::vkObject: {
      const TObject* o = std::get<TObject*>(v_);
      return o ? o->ClassName() : std::string();
    }
  }
  return {};
}

// UTF-16 text is returned directly, because a detour through UTF-8 would turn lone surrogates into
// U+FFFD.
std::u16string TValue::AsWString() const {
  if (Kind() == TValueKind::vkWString) return std::get<std::u16string>(v_);
  return Utf8ToUtf16(AsString());
}

// An empty value counts as a null object, so assigning one to an object property passes null to
// SetObject.
TObject* TValue::AsObject() const {
  if (Kind() == TValueKind::vkEmpty) return nullptr;
  if (Kind() == TValueKind::vkObject) return std::get<TObject*>(v_);
  throw EConvertError("Could not convert a value to an object");
}

// Values are equal only when they hold the same alternative: the integer 1 differs from the
// Boolean True and from the float 1.0. Objects compare by address.
bool operator==(const TValue& A, const TValue& B) { return A.v_ == B.v_; }

// ---- TPropInfo

namespace {

// Being noreturn lets getters such as GetStr end in this call without a return statement.
[[noreturn]] void RaiseKind(const TPropInfo& p, const char* what) {
  throw EPropertyError("Property " + p.Name() + " is not " + what);
}
[[noreturn]] void RaiseReadOnly(const TPropInfo& p) {
  throw EPropertyError("Property " + p.Name() + " is read-only");
}

}  // namespace

// An owned object or a collection counts as writable without a setter, because SetObject then
// assigns into the existing object.
bool TPropInfo::IsWritable() const {
  switch (kind_) {
    case TPropKind::pkFloat: return static_cast<bool>(setFloat_);
    case TPropKind::pkString: return static_cast<bool>(setStr_);
    case TPropKind::pkWString: return static_cast<bool>(setWStr_);
    case TPropKind::pkMethod: return static_cast<bool>(setMethod_);
    case TPropKind::pkClass:
    case TPropKind::pkCollection: return true;
    case TPropKind::pkComponent: return static_cast<bool>(setObj_);
    default: return static_cast<bool>(setOrd_);
  }
}

// The never-stored mark and the lack of write access both decide before the predicate, which is
// then not called. The default value plays no part here; a caller that wants to leave out defaults
// must also ask IsDefaultValue.
bool TPropInfo::IsStored(const TObject* Instance) const {
  if (neverStored_) return false;
  if (!IsWritable()) return false;
  if (storedPred_) return storedPred_(Instance);
  return true;
}

bool TPropInfo::IsDefaultValue(const TObject* Instance) const {
  if (!hasDefault_) return false;
  switch (kind_) {
    case TPropKind::pkFloat:
      // Both sides are narrowed for a single. A default of 0.1 given as a double would otherwise
      // never equal a stored 0.1f widened back to a double.
      return single_ ? static_cast<float>(GetFloat(Instance)) == static_cast<float>(defFloat_)
                     : GetFloat(Instance) == defFloat_;
    case TPropKind::pkString: return GetStr(Instance) == defStr_;
    case TPropKind::pkWString: return GetWStr(Instance) == defWStr_;
    default:
      // Object and event kinds have no default to compare with, so they report false.
      if (IsOrdinalKind(kind_)) return GetOrd(Instance) == defOrd_;
      return false;
  }
}

std::int64_t TPropInfo::GetOrd(const TObject* Instance) const {
  if (!getOrd_) RaiseKind(*this, "ordinal");
  return getOrd_(Instance);
}

void TPropInfo::SetOrd(TObject* Instance, std::int64_t Value) const {
  // The kind is tested before the setter so that a property of the wrong kind and a read-only one
  // raise different messages.
  if (!IsOrdinalKind(kind_)) RaiseKind(*this, "ordinal");
  if (!setOrd_) RaiseReadOnly(*this);
  if (kind_ == TPropKind::pkSet) {
    // For a set, max_ is a mask of the permitted bits and not an upper limit: with max_ = 7, 5
    // passes and 8 raises. The unsigned casts keep bit 63 from being treated as a sign.
    if (static_cast<std::uint64_t>(Value) & ~static_cast<std::uint64_t>(max_))
      throw EPropertyError("Invalid property value");
  } else if (Value < min_ || Value > max_) {
    // Values outside the range are rejected, not clamped, and the setter does not run.
    throw EPropertyError("Invalid property value");
  }
  setOrd_(Instance, Value);
}

double TPropInfo::GetFloat(const TObject* Instance) const {
  if (!getFloat_) RaiseKind(*this, "a float");
  return getFloat_(Instance);
}

void TPropInfo::SetFloat(TObject* Instance, double Value) const {
  if (kind_ != TPropKind::pkFloat) RaiseKind(*this, "a float");
  if (!setFloat_) RaiseReadOnly(*this);
  setFloat_(Instance, Value);
}

// Either string kind can be read as UTF-8; the accessor that is present decides whether a
// conversion is needed.
std::string TPropInfo::GetStr(const TObject* Instance) const {
  if (getStr_) return getStr_(Instance);
  if (getWStr_) return Utf16ToUtf8(getWStr_(Instance));
  RaiseKind(*this, "a string");
}

void TPropInfo::SetStr(TObject* Instance, const std::string& Value) const {
  // SetStr and SetWStr hand over to each other for the opposite kind. This cannot loop, because
  // the callee handles that kind itself.
  if (kind_ == TPropKind::pkWString) return SetWStr(Instance, Utf8ToUtf16(Value));
  if (kind_ != TPropKind::pkString) RaiseKind(*this, "a string");
  if (!setStr_) RaiseReadOnly(*this);
  setStr_(Instance, Value);
}

std::u16string TPropInfo::GetWStr(const TObject* Instance) const {
  if (getWStr_) return getWStr_(Instance);
  if (getStr_) return Utf8ToUtf16(getStr_(Instance));
  RaiseKind(*this, "a string");
}

void TPropInfo::SetWStr(TObject* Instance, const std::u16string& Value) const {
  if (kind_ == TPropKind::pkString) return SetStr(Instance, Utf16ToUtf8(Value));
  if (kind_ != TPropKind::pkWString) RaiseKind(*this, "a string");
  if (!setWStr_) RaiseReadOnly(*this);
  setWStr_(Instance, Value);
}

TObject* TPropInfo::GetObject(const TObject* Instance) const {
  if (!getObj_) RaiseKind(*this, "an object");
  return getObj_(Instance);
}

// A registered setter takes precedence for every object kind. Without one, a component reference
// is read-only, while an owned object or a collection is changed in place and its pointer stays
// the same.
void TPropInfo::SetObject(TObject* Instance, TObject* Value) const {
  if (!IsObjectKind(kind_)) RaiseKind(*this, "an object");
  if (setObj_) return setObj_(Instance, Value);
  if (kind_ == TPropKind::pkComponent) RaiseReadOnly(*this);
  // An owned object without a setter takes a copy of the value.
  auto* target = dynamic_cast<TPersistent*>(GetObject(Instance));
  // Reached when the property currently holds null or an object that is not a TPersistent.
  if (!target) throw EPropertyError("Property " + name_ + " holds no object");
  // A null Value, or one that is not a TPersistent, reaches Assign as null.
  target->Assign(dynamic_cast<const TPersistent*>(Value));
}

TMethodRef TPropInfo::GetMethod(const TObject* Instance) const {
  if (!getMethod_) RaiseKind(*this, "an event");
  return getMethod_(Instance);
}

void TPropInfo::SetMethod(TObject* Instance, TMethodRef Value) const {
  if (kind_ != TPropKind::pkMethod) RaiseKind(*this, "an event");
  if (!setMethod_) RaiseReadOnly(*this);
  setMethod_(Instance, Value);
}

// ---- TClassInfo

TClassInfo::TClassInfo(std::string Name, const TClassInfo* Parent, TComponentFactory ComponentFactory,
                       TPersistentFactory PersistentFactory,
                       const std::function<void(TClassInfo&)>& Describe)
    : name_(std::move(Name)),
      parent_(Parent),
      componentFactory_(ComponentFactory),
      persistentFactory_(PersistentFactory) {
  // The lists are copied once, so members added to the parent afterwards do not show up here. The
  // factories are not inherited: a class without its own cannot be created through its parent's.
  if (parent_) {
    props_ = parent_->props_;
    methods_ = parent_->methods_;
    fields_ = parent_->fields_;
    hud_ = parent_->hud_;
  }
  // Runs after the copy so that a property described here finds the inherited one of the same name
  // and replaces it.
  if (Describe) Describe(*this);
}

TClassInfo::~TClassInfo() = default;

// Classes are compared by address, which relies on one TClassInfo per class. A class inherits from
// itself.
bool TClassInfo::InheritsFrom(const TClassInfo& Other) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    if (c == &Other) return true;
  return false;
}

TComponent* TClassInfo::CreateComponent(TComponent* Owner) const {
  return componentFactory_ ? componentFactory_(Owner) : nullptr;
}

std::unique_ptr<TPersistent> TClassInfo::CreatePersistent() const {
  return persistentFactory_ ? persistentFactory_() : nullptr;
}

// A plain forward search is enough because AddProperty keeps one entry per name.
const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : props_)
    if (SameText(p->Name(), Name)) return p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view Name) const {
  // Methods are appended without replacing inherited ones of the same name, so the search runs
  // backwards to find the most derived one first. FindField does the same.
  for (auto it = methods_.rbegin(); it != methods_.rend(); ++it)
    if (SameText((*it)->Name, Name)) return *it;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view Name) const {
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
    if (SameText((*it)->Name, Name)) return *it;
  return nullptr;
}

// The class owns the TPropInfo through ownProps_, while props_ only points to it. Moving the
// unique_ptr does not move the object, so the reference taken first stays valid.
TPropInfo& TClassInfo::AddProperty(std::unique_ptr<TPropInfo> Prop) {
  TPropInfo& p = *Prop;
  ownProps_.push_back(std::move(Prop));
  for (auto& existing : props_) {
    if (SameText(existing->Name(), p.Name())) {
      // A redeclared property takes over the inherited slot and keeps its position: with Width,
      // Height inherited, a new Width gives the new Width, then Height. The parent's own list is a
      // separate copy and does not change.
      existing = &p;
      return p;
    }
  }
  props_.push_back(&p);
  return p;
}

void TClassInfo::AddMethod(std::unique_ptr<TMethodInfo> Method) {
  // The raw pointer must be taken before the move, which leaves Method null.
  methods_.push_back(Method.get());
  ownMethods_.push_back(std::move(Method));
}

void TClassInfo::AddField(std::unique_ptr<TFieldInfo> Field) {
  // As in AddMethod, the pointer is recorded before ownership moves away.
  fields_.push_back(Field.get());
  ownFields_.push_back(std::move(Field));
}

const TClassInfo& TObject::StaticClassInfo() {
  // The null parent ends the walk in InheritsFrom, and the empty description means that nothing is
  // published at the root.
  static const TClassInfo info("TObject", nullptr, nullptr, nullptr, {});
  return info;
}

// ---- access by name

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
  return Instance ? Instance->ClassInfo().FindProperty(Name) : nullptr;
}

// A null Instance raises the same error as an unknown name.
const TPropInfo& GetPropInfoOrRaise(const TObject* Instance, std::string_view Name) {
  const TPropInfo* p = GetPropInfo(Instance, Name);
  if (!p) throw EPropertyError("Unknown property: " + std::string(Name));
  return *p;
}

namespace {

// A caller may pass a TPropInfo obtained from some other class. This stops its accessors from
// running on an unrelated object, and on null.
void CheckInstance(const TObject* Instance, const TPropInfo& Prop) {
  if (!Instance || !Instance->InheritsFrom(Prop.DeclaringClass()))
    throw EPropertyError("Property " + Prop.Name() + " does not belong to this object");
}

}  // namespace

TValue GetPropValue(const TObject* Instance, const TPropInfo& Prop) {
  CheckInstance(Instance, Prop);
  switch (Prop.Kind()) {
    // Handled apart from the other ordinal kinds so that the result is a Boolean and its text is
    // "True" or "False", not a number.
    case TPropKind::pkBoolean: return TValue(Prop.GetOrd(Instance) != 0);
    case TPropKind::pkFloat:
      return Prop.IsSingle() ? TValue(static_cast<float>(Prop.GetFloat(Instance))) : TValue(Prop.GetFloat(Instance));
    case TPropKind::pkString: return TValue(Prop.GetStr(Instance));
    case TPropKind::pkWString: return TValue(Prop.GetWStr(Instance));
    case TPropKind::pkMethod: return TValue();
    default:
      if (IsObjectKind(Prop.Kind())) return TValue(Prop.GetObject(Instance));
      return TValue(Prop.GetOrd(Instance));
  }
}

TValue GetPropValue(const TObject* Instance, std::string_view Name) {
  return GetPropValue(Instance, GetPropInfoOrRaise(Instance, Name));
}

void SetPropValue(TObject* Instance, const TPropInfo& Prop, const TValue& Value) {
  CheckInstance(Instance, Prop);
  const bool text = Value.Kind() == TValueKind::vkString || Value.Kind() == TValueKind::vkWString;
  switch (Prop.Kind()) {
    case TPropKind::pkInteger:
    case TPropKind::pkInt64: return Prop.SetOrd(Instance, Value.AsInteger());
    case TPropKind::pkChar: {
      if (text) {
        const std::string s = Value.AsString();
        // The size is counted in bytes of UTF-8, so a single non-ASCII character also raises.
        if (s.size() != 1) throw EConvertError("\"" + s + "\" is not a character");
        // Going through unsigned char keeps codes above 127 positive: byte 0xE9 gives 233, not a
        // negative number.
        return Prop.SetOrd(Instance, static_cast<unsigned char>(s[0]));
      }
      return Prop.SetOrd(Instance, Value.AsInteger());
    }
    case TPropKind::pkEnumeration: {
      if (text) {
        const std::string s = Value.AsString();
        const int v = Prop.EnumInfo()->ValueOf(TrimSpaces(s));
        std::int64_t i = v;
        // Names are tried first, and the number is parsed only when none matches. "2" thus selects
        // ordinal 2 unless a value has that name, and SetOrd still checks the range.
        if (v < 0 && !TryTextToInt(s, i)) throw EConvertError("Invalid property value: " + s);
        return Prop.SetOrd(Instance, i);
      }
      return Prop.SetOrd(Instance, Value.AsInteger());
    }
    case TPropKind::pkSet:
      if (text) return Prop.SetOrd(Instance, static_cast<std::int64_t>(TextToSet(*Prop.EnumInfo(), Value.AsString())));
      return Prop.SetOrd(Instance, Value.AsInteger());
    // AsBoolean reduces the value to 0 or 1 first, so an integer such as 5 is stored as 1.
    case TPropKind::pkBoolean: return Prop.SetOrd(Instance, Value.AsBoolean() ? 1 : 0);
    case TPropKind::pkFloat: return Prop.SetFloat(Instance, Value.AsFloat());
    case TPropKind::pkString: return Prop.SetStr(Instance, Value.AsString());
    case TPropKind::pkWString: return Prop.SetWStr(Instance, Value.AsWString());
    case TPropKind::pkMethod:
      // The empty value is the one value that can be assigned to an event, and it unbinds the
      // handler.
      if (Value.IsEmpty()) return Prop.SetMethod(Instance, TMethodRef{});
      throw EPropertyError("An event is set by binding a method");
    default: return Prop.SetObject(Instance, Value.AsObject());
  }
}

void SetPropValue(TObject* Instance, std::string_view Name, const TValue& Value) {
  SetPropValue(Instance, GetPropInfoOrRaise(Instance, Name), Value);
}

// With the names a, b, c, Bits = 5 gives "[a, c]" and 0 gives "[]". Bits without a name are left
// out.
std::string SetToText(const TEnumInfo& Info, std::uint64_t Bits) {
  std::string r = "[";
  bool first = true;
  // The limit of 64 keeps the shift below the width of the mask; a larger shift would be
  // undefined.
  for (int i = 0; i < Info.Count() && i < 64; ++i) {
    if (!(Bits & (std::uint64_t{1} << i))) continue;
    if (!first) r += ", ";
    r += Info.Name(i);
    first = false;
  }
  return r + "]";
}

// The inverse of SetToText: with the names a, b, c, "[a, c]" gives 1 | 4 = 5. Each bracket is
// optional, empty items are skipped, and a repeated name sets the same bit again.
std::uint64_t TextToSet(const TEnumInfo& Info, std::string_view Text) {
  std::string_view s = TrimSpaces(Text);
  if (!s.empty() && s.front() == '[') s.remove_prefix(1);
  if (!s.empty() && s.back() == ']') s.remove_suffix(1);
  std::uint64_t bits = 0;
  while (!s.empty()) {
    const auto comma = s.find(',');
    const std::string_view item = TrimSpaces(s.substr(0, comma));
    if (!item.empty()) {
      const int v = Info.ValueOf(item);
      if (v < 0 || v >= 64) throw EConvertError("Invalid set element: " + std::string(item));
      bits |= std::uint64_t{1} << v;
    }
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return bits;
}

// The kinds whose text differs from that of their plain value are handled first; GetPropValue
// would give an enumeration or a set as a number and an event as empty.
std::string GetPropText(const TObject* Instance, const TPropInfo& Prop) {
  CheckInstance(Instance, Prop);
  switch (Prop.Kind()) {
    // An ordinal without a name gives an empty text, not its number.
    case TPropKind::pkEnumeration: return Prop.EnumInfo()->Name(Prop.GetOrd(Instance));
    case TPropKind::pkBoolean: return Prop.GetOrd(Instance) ? "True" : "False";
    case TPropKind::pkSet: return SetToText(*Prop.EnumInfo(), static_cast<std::uint64_t>(Prop.GetOrd(Instance)));
    case TPropKind::pkChar: return std::string(1, static_cast<char>(Prop.GetOrd(Instance)));
    case TPropKind::pkMethod: {
      const TMethodRef m = Prop.GetMethod(Instance);
      return m ? m.Method->Name : std::string();
    }
    default: return GetPropValue(Instance, Prop).AsString();
  }
}

// Each pass cuts one segment off the front and moves to the object it names. For "Fill.Color" the
// loop steps from Root to the object in Fill, and Color is then looked up there and may be of any
// kind.
TPropTarget ResolvePropPath(TObject* Root, std::string_view Path, bool SkipUnknownSegments) {
  TObject* cur = Root;
  if (!cur) return {};
  while (true) {
    const auto dot = Path.find('.');
    if (dot == std::string_view::npos) break;
    const std::string_view seg = Path.substr(0, dot);
    Path.remove_prefix(dot + 1);
    const TPropInfo* p = cur->ClassInfo().FindProperty(seg);
    if (p && IsObjectKind(p->Kind())) {
      cur = p->GetObject(cur);
      // A known object property that is null ends the walk with an empty target, even when unknown
      // segments are skipped.
      if (!cur) return {};
    } else if (!SkipUnknownSegments) {
      return {};
    }
  }
  const TPropInfo* p = cur->ClassInfo().FindProperty(Path);
  if (!p) return {};
  return {cur, p};
}

// The result holds a plain pointer to Instance and does not keep it alive, so it must not be used
// after the instance is gone.
TMethodRef FindMethodRef(TObject* Instance, std::string_view Name) {
  if (!Instance) return {};
  const TMethodInfo* m = Instance->ClassInfo().FindMethod(Name);
  return m ? TMethodRef{Instance, m} : TMethodRef{};
}

}  // namespace kx
