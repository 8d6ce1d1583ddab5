// TReader: reads components from the binary stream, skips what it cannot use and resolves
// references once the whole tree is read.
#include "kx_filer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

#include "kx_class_registry.h"
#include "kx_collections.h"
#include "kx_exceptions.h"
#include "kx_numtext.h"
#include "kx_stream_format.h"

namespace kx {

using stream_format::kMarker;
using stream_format::kSignature;

// A component reference read from the stream but not yet set. Instance is a raw pointer to the
// object that has the property, which may be a nested object or collection item rather than a
// component, so Holder weakly tracks the component being read at the time and tells
// FixupReferences whether the entry may still be used.
struct TReader::Fixup {
  TWeakRef<TComponent> Holder;
  TObject* Instance;
  const TPropInfo* Prop;
  std::string Name;
};

// Everything is parsed from memory at data_, with pos_ counting from start_. A memory stream is
// read in place, so it must not be resized or freed while the reader lives; another kind of stream
// has its remainder copied into copy_ first. A stream already at its end gives size_ 0, and the
// first read then raises.
TReader::TReader(TStream& Stream) : stream_(Stream) {
  start_ = Stream.GetPosition();
  const std::int64_t size = Stream.GetSize() - start_;
  size_ = size > 0 ? static_cast<std::size_t>(size) : 0;
  if (auto* mem = dynamic_cast<TMemoryStream*>(&Stream)) {
    data_ = mem->Memory() + start_;
  } else {
    copy_.resize(size_);
    if (size_) Stream.ReadBuffer(copy_.data(), size_);
    data_ = copy_.data();
  }
}

// Parsing moves pos_ alone, so this is where the stream is placed just past the consumed bytes.
// The stream must outlive the reader. A failing seek is swallowed because an exception leaving a
// destructor would end the program.
TReader::~TReader() {
  try {
    stream_.SetPosition(start_ + static_cast<std::int64_t>(pos_));
  } catch (...) {
  }
}

void TReader::Corrupt(const std::string& What) const {
  throw EReadError("Invalid component stream: " + What);
}

std::uint8_t TReader::ReadByte() {
  if (pos_ >= size_) Corrupt("unexpected end");
  return data_[pos_++];
}

const std::uint8_t* TReader::ReadBytes(std::size_t Count) {
  // Compares with what is left instead of adding Count to pos_, since a huge count from the stream
  // could wrap the sum. pos_ stays at or below size_, so the subtraction cannot wrap.
  if (Count > size_ - pos_) Corrupt("unexpected end");
  const std::uint8_t* p = data_ + pos_;
  pos_ += Count;
  return p;
}

// Assembles the value low byte first whatever the machine's byte order: 2C 01 00 00 gives 0x2C +
// (1 << 8) = 300.
std::uint32_t TReader::ReadU32() {
  const std::uint8_t* p = ReadBytes(4);
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One length byte and then that many bytes, so at most 255. An empty result is meaningful: it ends
// property lists, child lists and sets.
std::string TReader::ReadShortStr() {
  const std::uint8_t n = ReadByte();
  const std::uint8_t* p = ReadBytes(n);
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Peeks at the type byte without consuming it. The range check relies on vaCollection being the
// last enumerator, so a type added after it would be refused here.
TValueType TReader::NextValue() {
  if (pos_ >= size_) Corrupt("unexpected end");
  const std::uint8_t t = data_[pos_];
  if (t > static_cast<std::uint8_t>(TValueType::vaCollection)) Corrupt("unknown value type");
  return static_cast<TValueType>(t);
}

TValueType TReader::ReadValue() {
  const TValueType t = NextValue();
  ++pos_;
  return t;
}

// Leaves the end marker unread; callers must step over it with ReadListEnd or by advancing pos_.
bool TReader::EndOfList() { return NextValue() == TValueType::vaNull; }

void TReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) throw EReadError("Invalid property value: a list was expected");
}

void TReader::ReadListEnd() {
  if (ReadValue() != TValueType::vaNull) throw EReadError("Invalid property value: the end of a list was expected");
}

// Reads the payload of an integer whose type byte is already consumed, so callers can test for
// other types first.
std::int64_t TReader::ReadIntegerOf(TValueType Type) {
  int bytes = 0;
  switch (Type) {
    case TValueType::vaInt8: bytes = 1; break;
    case TValueType::vaInt16: bytes = 2; break;
    case TValueType::vaInt32: bytes = 4; break;
    case TValueType::vaInt64: bytes = 8; break;
    default: throw EReadError("Invalid property value: an integer was expected");
  }
  const std::uint8_t* p = ReadBytes(static_cast<std::size_t>(bytes));
  std::uint64_t u = 0;
  for (int i = 0; i < bytes; ++i) u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  // Copies the top bit of a short value into the higher bits. A vaInt8 byte FE gives u = 254; bit
  // 7 is set, so bits 8 to 63 are filled and the result is -2. Eight-byte values are left out
  // because a shift by 64 is undefined.
  if (bytes < 8 && (u >> (8 * bytes - 1)) & 1) u |= ~std::uint64_t{0} << (8 * bytes);  // sign
  return static_cast<std::int64_t>(u);
}

std::int64_t TReader::ReadInteger() { return ReadIntegerOf(ReadValue()); }

// Takes the two boolean types, the words True and False in either case, or an integer, where
// nonzero means true.
bool TReader::ReadBoolean() {
  const TValueType t = ReadValue();
  if (t == TValueType::vaTrue) return true;
  if (t == TValueType::vaFalse) return false;
  if (t == TValueType::vaIdent) {
    const std::string s = ReadShortStr();
    if (SameText(s, "True")) return true;
    if (SameText(s, "False")) return false;
    throw EReadError("Invalid property value: " + s);
  }
  return ReadIntegerOf(t) != 0;
}

// Accepts single, double, an identifier that TryTextToFloat can parse, or an integer. Integers
// beyond 2^53 in size may be rounded by the conversion to double.
double TReader::ReadFloat() {
  const TValueType t = ReadValue();
  if (t == TValueType::vaSingle) {
    const std::uint32_t u = ReadU32();
    float f;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&f, &u, 4);
    return f;
  }
  if (t == TValueType::vaDouble) {
    const std::uint8_t* p = ReadBytes(8);
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  if (t == TValueType::vaIdent) {
    const std::string s = ReadShortStr();
    double d = 0;
    if (!TryTextToFloat(s, d)) throw EReadError("Invalid property value: " + s);
    return d;
  }
  return static_cast<double>(ReadIntegerOf(t));
}

std::string TReader::ReadString() {
  const TValueType t = ReadValue();
  if (t == TValueType::vaString) {
    const std::uint32_t n = ReadU32();
    const std::uint8_t* p = ReadBytes(n);
    return std::string(reinterpret_cast<const char*>(p), n);
  }
  if (t == TValueType::vaWString) {
    // Steps back onto the type byte, because ReadWideString reads it again itself.
    pos_--;
    return Utf16ToUtf8(ReadWideString());
  }
  throw EReadError("Invalid property value: a string was expected");
}

std::u16string TReader::ReadWideString() {
  const TValueType t = ReadValue();
  if (t == TValueType::vaWString) {
    const std::uint32_t n = ReadU32();
    // Checks the count in code units by halving the space left, so that n * 2 cannot wrap where
    // size_t has 32 bits. With 7 bytes left, 3 units pass and 4 are refused.
    if (n > (size_ - pos_) / 2) Corrupt("unexpected end");
    const std::uint8_t* p = ReadBytes(std::size_t{n} * 2);
    std::u16string r(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i) r[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return r;
  }
  if (t == TValueType::vaString) {
    // 8-bit stream text holds code units 0..255 (the text form's #nnn).
    const std::uint32_t n = ReadU32();
    const std::uint8_t* p = ReadBytes(n);
    return std::u16string(p, p + n);
  }
  throw EReadError("Invalid property value: a string was expected");
}

// A character is a one-byte string or an integer from 0 to 255, so the integer 65 gives 'A'. An
// empty or longer string raises.
char TReader::ReadChar() {
  if (NextValue() == TValueType::vaString) {
    const std::string s = ReadString();
    if (s.size() != 1) throw EReadError("Invalid property value: a character was expected");
    return s[0];
  }
  const std::int64_t v = ReadInteger();
  if (v < 0 || v > 255) throw EReadError("Invalid property value: a character was expected");
  return static_cast<char>(v);
}

// Words that have a value type of their own are turned back into text, so a caller gets a name for
// them as well. Callers that must tell nil from a name look at NextValue first.
std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent: return ReadShortStr();
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    default: throw EReadError("Invalid property value: an identifier was expected");
  }
}

// Used from property callbacks. depth_ carries the nesting level of the property being read, so
// the limit covers the whole path and does not start again from zero.
void TReader::SkipValue() { SkipValueAt(depth_); }

// Steps over one value of any type, checking its structure but not its meaning. The depth check
// bounds the recursion, as nested lists cost a hostile or damaged stream a single byte per level.
void TReader::SkipValueAt(int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("values nested too deeply");
  switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    case TValueType::vaList:
      while (!EndOfList()) SkipValueAt(Depth + 1);
      ++pos_;
      return;
    case TValueType::vaInt8: ReadBytes(1); return;
    case TValueType::vaInt16: ReadBytes(2); return;
    case TValueType::vaInt32:
    case TValueType::vaSingle: ReadBytes(4); return;
    case TValueType::vaInt64:
    case TValueType::vaDouble: ReadBytes(8); return;
    case TValueType::vaString:
    case TValueType::vaBinary: ReadBytes(ReadU32()); return;
    case TValueType::vaWString: {
      const std::uint32_t n = ReadU32();
      if (n > (size_ - pos_) / 2) Corrupt("unexpected end");
      ReadBytes(std::size_t{n} * 2);
      return;
    }
    case TValueType::vaIdent: ReadShortStr(); return;
    case TValueType::vaSet:
      // A set is a run of short strings closed by an empty one, so the loop consumes the
      // terminator too.
      while (!ReadShortStr().empty()) {
      }
      return;
    case TValueType::vaCollection:
      while (!EndOfList()) {
        // An item is a vaList byte followed by a property list, which ends in a zero byte that
        // SkipProperties consumes. The vaNull after the last item is stepped over below.
        if (ReadValue() != TValueType::vaList) Corrupt("collection item expected");
        SkipProperties(Depth + 1);
      }
      ++pos_;
      return;
  }
}

void TReader::SkipProperties(int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("values nested too deeply");
  while (true) {
    if (pos_ >= size_) Corrupt("unexpected end");
    // A zero here is the length byte of an empty name, which closes the list.
    if (data_[pos_] == 0) break;
    ReadShortStr();
    SkipValueAt(Depth + 1);
  }
  ++pos_;
}

void TReader::ReadComponentHeader(std::string& ClassName, std::string& Name) {
  const std::uint8_t marker = ReadByte();
  // Compares the upper five bits with the marker and ignores the lower three.
  if ((marker & 0xF8) != kMarker) Corrupt("component expected");
  ClassName = ReadShortStr();
  if (ClassName.empty()) Corrupt("class name expected");
  Name = ReadShortStr();
}

// Skips what follows a component header: its properties, then its children up to the zero byte.
// The header must already be consumed, as ReadComponent has done when it finds the class unusable.
void TReader::SkipComponentBody(int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("components nested too deeply");
  SkipProperties(Depth);
  while (true) {
    if (pos_ >= size_) Corrupt("unexpected end");
    if (data_[pos_] == 0) break;
    std::string cls, name;
    ReadComponentHeader(cls, name);
    SkipComponentBody(Depth + 1);
  }
  ++pos_;
}

void TReader::ReadSignature() {
  const std::uint8_t* p = ReadBytes(sizeof kSignature);
  if (std::memcmp(p, kSignature, sizeof kSignature) != 0) Corrupt("wrong signature");
}

// Leaves pos_ as it was on success and on failure, so ReadRootComponent can follow and read the
// same signature and header.
void TReader::PeekRootComponent(std::string& ClassName, std::string& Name) {
  const std::size_t saved = pos_;
  try {
    ReadSignature();
    ReadComponentHeader(ClassName, Name);
  } catch (...) {
    pos_ = saved;
    throw;
  }
  pos_ = saved;
}

// Without a hook an error counts as unhandled, so reading is strict by default.
bool TReader::HandleError(const std::string& Message) {
  if (!OnError) return false;
  bool handled = false;
  OnError(*this, Message, handled);
  return handled;
}

void TReader::AssignName(TComponent* Component, const std::string& Name) {
  // Registers the stream's name before the hook can change it, so references written with the old
  // name still resolve. The key is lower case; a repeated name replaces the earlier entry.
  if (!Name.empty()) streamNames_[LowerCase(Name)] = Component;
  std::string name = Name;
  if (OnSetName) OnSetName(*this, Component, name);
  try {
    Component->SetName(name);
  } catch (const Exception& e) {
    // When the name is refused but the error is handled, reading goes on with the same component,
    // and its stream name still leads to it.
    if (!HandleError(e.what())) throw;
  }
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
  (void)WriteData;
  (void)HasData;
  // ReadProperty calls the object's DefineProperties, which offers its properties one after
  // another; those that do not match the name in the stream return here without touching pos_.
  // definedDone_ also keeps a second definition of the same name from reading past the value.
  if (definedDone_ || definedName_.empty() || !SameText(Name, definedName_)) return;
  definedDone_ = true;
  if (ReadData)
    ReadData(*this);
  else
    SkipValue();
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  if (definedDone_ || definedName_.empty() || !SameText(Name, definedName_)) return;
  definedDone_ = true;
  if (ReadValue() != TValueType::vaBinary) throw EReadError("Invalid property value: binary data was expected");
  const std::uint32_t n = ReadU32();
  // Exactly 64 MiB is still accepted. The limit error differs in type from the one above because
  // ReadProperty passes it on without asking OnError.
  if (n > kMaxBinaryPropertySize) throw EReadLimitError("Binary property " + Name + " is larger than 64 MiB");
  const std::uint8_t* p = ReadBytes(n);
  if (!ReadData) return;
  // The callback works on a separate stream, so reading too little or too much of it cannot shift
  // the reader's position in the component stream.
  TMemoryStream data;
  data.WriteBuffer(p, n);
  data.SetPosition(0);
  ReadData(data);
}

void TReader::ReadProperties(TPersistent* Instance, int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("values nested too deeply");
  while (true) {
    if (pos_ >= size_) Corrupt("unexpected end");
    if (data_[pos_] == 0) break;
    ReadProperty(Instance, Depth);
  }
  ++pos_;
}

// Reads one name and its value. A registered property is set directly; another name is offered to
// DefineProperties. On a handled error the value is skipped and reading continues with the next
// property.
void TReader::ReadProperty(TPersistent* Instance, int Depth) {
  const std::string path = ReadShortStr();
  if (path.empty()) Corrupt("property name expected");
  // Remembered so that a failure halfway through the value can start over and skip it whole.
  const std::size_t valueStart = pos_;
  const int savedDepth = depth_;
  depth_ = Depth + 1;
  try {
    TPersistent* target = Instance;
    std::string_view rest = path;
    // Walks the objects before the last dot: for "Font.Size", the object held by Font becomes the
    // target and "Size" is left to look up. A missing property, one that holds no object, or a
    // null object fails the path.
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
      const TPropInfo* p = target->ClassInfo().FindProperty(rest.substr(0, dot));
      auto* next = p && IsObjectKind(p->Kind()) ? dynamic_cast<TPersistent*>(p->GetObject(target)) : nullptr;
      if (!next) throw EReadError("Invalid property path: " + path);
      target = next;
      rest.remove_prefix(dot + 1);
    }
    if (const TPropInfo* p = target->ClassInfo().FindProperty(rest)) {
      ReadPropValue(target, *p, Depth);
    } else {
      definedName_ = std::string(rest);
      definedDone_ = false;
      target->DefineProperties(*this);
      definedName_.clear();
      // Nobody claimed the name, so the value is still unread.
      if (!definedDone_) throw EReadError("Property " + path + " does not exist");
    }
  } catch (const EReadLimitError&) {
    definedName_.clear();
    depth_ = savedDepth;
    throw;
  } catch (const Exception& e) {
    definedName_.clear();
    depth_ = savedDepth;
    if (!HandleError(e.what())) {
      if (dynamic_cast<const EReadError*>(&e)) throw;
      // Errors raised by setters and callbacks leave as EReadError with the same message. Inside a
      // collection item, the ReadProperty of the collection catches it in turn and asks OnError
      // again; handling it there skips the whole collection value.
      throw EReadError(e.what());
    }
    // The skip runs outside the try block, so a value whose structure is damaged still raises here
    // even though the hook handled the first error.
    pos_ = valueStart;
    SkipValueAt(Depth + 1);
  }
  depth_ = savedDepth;
}

// Builds a mask from element names: elements with ordinals 0 and 3 give 1 | 8 = 9. Names that are
// unknown or beyond bit 63 do not stop the loop, so the set is consumed to its end before the last
// bad name is reported.
std::uint64_t TReader::ReadSetBits(const TEnumInfo* Info) {
  if (ReadValue() != TValueType::vaSet) throw EReadError("Invalid property value: a set was expected");
  std::uint64_t bits = 0;
  std::string bad;
  for (std::string s = ReadShortStr(); !s.empty(); s = ReadShortStr()) {
    const int v = Info->ValueOf(s);
    if (v < 0 || v >= 64)
      bad = s;
    else
      bits |= std::uint64_t{1} << v;
  }
  if (!bad.empty()) throw EReadError("Invalid property value: " + bad);
  return bits;
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, int Depth) {
  switch (Prop.Kind()) {
    case TPropKind::pkInteger:
    case TPropKind::pkInt64: return Prop.SetOrd(Instance, ReadInteger());
    // Goes through unsigned char so that codes above 127 stay positive where char is signed: 200
    // is stored as 200, not -56.
    case TPropKind::pkChar: return Prop.SetOrd(Instance, static_cast<unsigned char>(ReadChar()));
    case TPropKind::pkBoolean: return Prop.SetOrd(Instance, ReadBoolean() ? 1 : 0);
    case TPropKind::pkEnumeration: {
      if (NextValue() == TValueType::vaIdent) {
        const std::string name = ReadIdent();
        const int v = Prop.EnumInfo()->ValueOf(name);
        if (v < 0) throw EReadError("Invalid property value: " + name);
        return Prop.SetOrd(Instance, v);
      }
      return Prop.SetOrd(Instance, ReadInteger());
    }
    case TPropKind::pkSet: return Prop.SetOrd(Instance, static_cast<std::int64_t>(ReadSetBits(Prop.EnumInfo())));
    case TPropKind::pkFloat: return Prop.SetFloat(Instance, ReadFloat());
    case TPropKind::pkString: {
      std::string s = ReadString();
      // A name the writer could not write back fails the read, as a long header name cannot occur.
      if (s.size() > kMaxComponentNameLength && SameText(Prop.Name(), "Name") && dynamic_cast<TComponent*>(Instance))
        throw EReadLimitError("Name too long for a component stream: " + s.substr(0, 64) + "...");
      return Prop.SetStr(Instance, s);
    }
    case TPropKind::pkWString: return Prop.SetWStr(Instance, ReadWideString());
    case TPropKind::pkCollection: {
      // The collection is filled in place and the property itself is not assigned, so the instance
      // must already hold one.
      auto* coll = dynamic_cast<TCollection*>(Prop.GetObject(Instance));
      if (!coll) throw EReadError("Property " + Prop.Name() + " holds no collection");
      return ReadCollection(coll, Depth + 1);
    }
    case TPropKind::pkComponent: {
      if (NextValue() == TValueType::vaNil) {
        ReadValue();
        return Prop.SetObject(Instance, nullptr);
      }
      // ReadIdent would also accept True and False, which are not component names.
      if (NextValue() != TValueType::vaIdent) throw EReadError("Invalid property value: a component name was expected");
      // The named component may come later in the stream, so the assignment waits until the tree
      // is read. Prop is kept by address and must live until then.
      fixups_.push_back(Fixup{TWeakRef<TComponent>(current_), Instance, &Prop, ReadIdent()});
      return;
    }
    case TPropKind::pkMethod: {
      if (NextValue() == TValueType::vaNil) {
        ReadValue();
        return Prop.SetMethod(Instance, TMethodRef{});
      }
      const std::string name = ReadIdent();
      // Handlers are looked up in the root's class and bound to the root, whichever component has
      // the event.
      const TMethodInfo* m = lookupRoot_ ? lookupRoot_->ClassInfo().FindMethod(name) : nullptr;
      if (!m) throw EReadError("Method " + name + " not found");
      return Prop.SetMethod(Instance, TMethodRef{lookupRoot_, m});
    }
    case TPropKind::pkClass: break;
  }
  throw EReadError("Invalid property value for " + Prop.Name());
}

// A collection read again frees its items: references waiting to be set on them, or on the
// objects they own, are dropped.
void TReader::DropFixupsInside(TCollection* Collection) {
  std::unordered_set<const TObject*> inside;
  // A work list of objects still to visit, with their depth, takes the place of recursion.
  std::vector<std::pair<const TObject*, int>> work{{Collection, 0}};
  while (!work.empty()) {
    const auto [o, depth] = work.back();
    work.pop_back();
    // The set of visited objects stops cycles and repeated visits; the depth bound limits chains
    // of objects that keep leading to new ones.
    if (!o || depth > kMaxStreamNesting || !inside.insert(o).second) continue;
    // Component references are not followed: they point at objects elsewhere in the tree, whose
    // pending references must stay.
    for (const TPropInfo* p : o->ClassInfo().Properties())
      if (p->Kind() == TPropKind::pkClass || p->Kind() == TPropKind::pkCollection)
        work.emplace_back(p->GetObject(o), depth + 1);
    if (const auto* c = dynamic_cast<const TCollection*>(o))
      for (int i = 0; i < c->Count(); ++i) work.emplace_back(c->GetItem(i), depth + 1);
  }
  fixups_.erase(std::remove_if(fixups_.begin(), fixups_.end(),
                               [&](const Fixup& f) { return inside.count(f.Instance) != 0; }),
                fixups_.end());
}

void TReader::ReadCollection(TCollection* Collection, int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("values nested too deeply");
  if (ReadValue() != TValueType::vaCollection) throw EReadError("Invalid property value: a collection was expected");
  // Has to come before Clear, because it walks the items that Clear removes, and their fixups
  // would otherwise keep pointers to them.
  if (!fixups_.empty()) DropFixupsInside(Collection);
  Collection->Clear();
  while (!EndOfList()) {
    if (ReadValue() != TValueType::vaList) Corrupt("collection item expected");
    ReadProperties(Collection->Add(), Depth + 1);
  }
  ++pos_;
}

// Creates one child of Parent and reads its whole subtree. Returns null when the class cannot be
// used and OnError accepts that; the child's bytes are then skipped and its siblings are still
// read.
TComponent* TReader::ReadComponent(TComponent* Parent, int Depth) {
  if (Depth > kMaxStreamNesting) Corrupt("components nested too deeply");
  std::string cls, name;
  ReadComponentHeader(cls, name);
  // The owner decides where the component is registered and freed; the visual or logical parent is
  // set separately below and may be another component.
  TComponent* owner = Parent->GetChildOwner();
  if (!owner) owner = root_;
  TComponent* c = nullptr;
  try {
    const TClassInfo* info = GetClass(cls);
    if (!info || !info->IsComponentClass()) throw EClassNotFound("Class " + cls + " not found");
    c = info->CreateComponent(owner);
    if (!c) throw EClassNotFound("Class " + cls + " cannot be created");
  } catch (const Exception& e) {
    if (!HandleError(e.what())) throw;
    // The header is already consumed, so this lands on the next sibling.
    SkipComponentBody(Depth);
    return nullptr;
  }
  // created_ lists what a failed read must free, loaded_ what needs Loaded or its states cleared.
  // Both are filled before any further step that can raise.
  created_.emplace_back(c);
  loaded_.emplace_back(c);
  c->Include(TComponentStateFlag::csLoading);
  c->Include(TComponentStateFlag::csReading);
  AssignName(c, name);
  c->SetParentComponent(Parent->GetChildParent());
  TComponent* savedCurrent = current_;
  // Fixups made while reading the properties take current_ as their holder. It is restored after
  // the children so that the caller's component is current again.
  current_ = c;
  ReadProperties(c, Depth);
  ReadChildren(c, Depth);
  current_ = savedCurrent;
  c->Exclude(TComponentStateFlag::csReading);
  return c;
}

// Reads components up to the zero byte that closes the list. parent_ is what Parent() shows to
// hooks and callbacks, and is put back afterwards.
void TReader::ReadChildren(TComponent* Component, int Depth) {
  TComponent* savedParent = parent_;
  parent_ = Component;
  while (true) {
    if (pos_ >= size_) Corrupt("unexpected end");
    if (data_[pos_] == 0) break;
    ReadComponent(Component, Depth + 1);
  }
  ++pos_;
  parent_ = savedParent;
}

// Tries the names in the stream first, then the root itself, then a name relative to the root, and
// last a walk through FindComponent. Returns null when nothing matches.
TComponent* TReader::ResolveReference(const std::string& Name) const {
  const auto it = streamNames_.find(LowerCase(Name));
  if (it != streamNames_.end())
    if (TComponent* c = it->second.Get()) return c;
  TComponent* cur = lookupRoot_;
  if (!cur) return nullptr;
  if (!cur->Name().empty() && SameText(Name, cur->Name())) return cur;
  std::string_view rest = Name;
  const auto dot = rest.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view first = rest.substr(0, dot);
    if ((!cur->Name().empty() && SameText(first, cur->Name())) ||
        (!rootStreamName_.empty() && SameText(first, rootStreamName_))) {
      // "Root.Child": relative to the root, by the names in the stream first.
      if (TComponent* c = ResolveReference(std::string(rest.substr(dot + 1)))) return c;
      rest.remove_prefix(dot + 1);
    }
  }
  // Follows the remaining segments through owned components: "Frame1.Edit1" finds Frame1 in the
  // root and then Edit1 in Frame1. A missing segment makes cur null and ends the walk.
  while (cur && !rest.empty()) {
    const auto d = rest.find('.');
    cur = cur->FindComponent(rest.substr(0, d));
    rest = d == std::string_view::npos ? std::string_view() : rest.substr(d + 1);
  }
  return cur;
}

void TReader::FixupReferences() {
  std::vector<Fixup> fixups;
  fixups.swap(fixups_);
  for (const Fixup& f : fixups) {
    // Setters run in this loop and may free components, so the holder is tested right before
    // Instance is used.
    if (!f.Holder) continue;
    TComponent* target = ResolveReference(f.Name);
    if (!target) continue;  // unresolved references stay empty
    try {
      f.Prop->SetObject(f.Instance, target);
    } catch (const Exception& e) {
      if (!HandleError(e.what())) throw;
    }
  }
}

// Reads in two phases: first the tree with names, properties and children, then the references,
// which need the complete tree. Loaded runs after both, so it can rely on references that were
// resolved.
void TReader::ReadRootComponent(TComponent* Root) {
  root_ = lookupRoot_ = Root;
  current_ = Root;
  try {
    ReadSignature();
    std::string cls, name;
    ReadComponentHeader(cls, name);
    // The root goes first, which puts it ahead of its children in the Loaded order. It is left out
    // of created_ because it belongs to the caller and must survive a failure.
    loaded_.emplace_back(Root);
    rootStreamName_ = name;
    Root->Include(TComponentStateFlag::csLoading);
    Root->Include(TComponentStateFlag::csReading);
    AssignName(Root, name);
    ReadProperties(Root, 0);
    ReadChildren(Root, 0);
    // csLoading stays set while references are assigned, so setters can still tell that loading is
    // under way.
    Root->Exclude(TComponentStateFlag::csReading);
    FixupReferences();
  } catch (...) {
    // Leave nothing half-built: the components this reader made are freed, the rest restored.
    for (auto& w : loaded_)
      if (TComponent* c = w.Get()) {
        c->Exclude(TComponentStateFlag::csLoading);
        c->Exclude(TComponentStateFlag::csReading);
      }
    // Frees in reverse order of creation, children before parents. A component already freed along
    // with its owner has an empty weak reference and is passed over.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (TComponent* c = it->Get()) c->Free();
    loaded_.clear();
    created_.clear();
    fixups_.clear();
    streamNames_.clear();
    throw;
  }
  std::vector<TWeakRef<TComponent>> loaded;
  // The lists are moved out and cleared before Loaded is called, so the reader holds nothing from
  // this read if that code raises.
  loaded.swap(loaded_);
  created_.clear();
  streamNames_.clear();
  for (auto& w : loaded)
    if (TComponent* c = w.Get()) c->Loaded();
  for (auto& w : loaded)
    if (TComponent* c = w.Get()) {
      // Runs in a second pass, once the Loaded calls are over. The reader's own weak reference is
      // dropped first so that it does not count as a user of the component's life token.
      w.Reset();
      c->ReleaseUnsharedLifeToken();
    }
}

}  // namespace kx
