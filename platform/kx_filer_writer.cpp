// TWriter: writes components, their properties and values into the binary stream.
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

namespace {

// Keeps a component's writing state for exactly the time it is written.
class TStateGuard {
public:
  // The constructor records whether the flag was already set before it includes it. When guards
  // for the same component nest, only the one that found the flag clear removes it, so an inner
  // guard cannot end the outer one's state early.
  TStateGuard(TComponentState& State, TComponentStateFlag Flag) : state_(State), flag_(Flag), had_(State.Contains(Flag)) {
    state_.Include(flag_);
  }
  ~TStateGuard() {
    if (!had_) state_.Exclude(flag_);
  }
  TStateGuard(const TStateGuard&) = delete;
  TStateGuard& operator=(const TStateGuard&) = delete;

private:
  TComponentState& state_;
  TComponentStateFlag flag_;
  bool had_;
};
}  // namespace

TWriter::TWriter(TStream& Stream) : stream_(Stream) { buf_.reserve(4096); }

TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor must not throw; WriteRootComponent has flushed and reported already.
  }
}

// The write methods only append to buf_, and this is where the bytes reach stream_. The buffer
// therefore grows to hold the whole component tree, and the 4096 bytes reserved at construction
// are a starting size, not a limit.
void TWriter::FlushBuffer() {
  if (buf_.empty()) return;
  stream_.WriteBuffer(buf_.data(), buf_.size());
  buf_.clear();
}

void TWriter::WriteBytes(const void* Data, std::size_t Size) {
  const auto* p = static_cast<const std::uint8_t*>(Data);
  buf_.insert(buf_.end(), p, p + Size);
}

// Bytes go out lowest first by shifting, so the stream is the same whatever the byte order of the
// machine. 0x01020304 becomes 04 03 02 01.
void TWriter::WriteU32(std::uint32_t V) {
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>(V >> (8 * i)));
}

// The length takes a single byte in front of the text, so the limit must be checked before the
// cast, which would otherwise drop the high bits. The error message quotes at most 64 characters.
void TWriter::WriteShortStr(std::string_view S) {
  if (S.size() > kMaxComponentNameLength)
    throw EWriteError("Name too long for a component stream: " + std::string(S.substr(0, 64)));
  WriteByte(static_cast<std::uint8_t>(S.size()));
  WriteBytes(S.data(), S.size());
}

// Inside a nested object the path already ends in a dot, so plain joining gives the full name. The
// length limit of WriteShortStr then applies to path and name together.
void TWriter::WritePropName(const std::string& Name) {
  if (propPath_.empty()) {
    WriteShortStr(Name);
  } else {
    WriteShortStr(propPath_ + Name);
  }
}

void TWriter::WriteBoolean(bool Value) {
  WriteByte(static_cast<std::uint8_t>(Value ? TValueType::vaTrue : TValueType::vaFalse));
}

// Picks the smallest of four widths that holds the value. 300 does not fit 8 bits, so it becomes
// vaInt16 followed by 2C 01. The cast to unsigned keeps the two's complement bits, so -2 in one
// byte is FE.
void TWriter::WriteInteger(std::int64_t Value) {
  auto put = [&](TValueType t, int bytes) {
    WriteByte(static_cast<std::uint8_t>(t));
    const auto u = static_cast<std::uint64_t>(Value);
    for (int i = 0; i < bytes; ++i) WriteByte(static_cast<std::uint8_t>(u >> (8 * i)));
  };
  if (Value >= -128 && Value <= 127)
    put(TValueType::vaInt8, 1);
  else if (Value >= -32768 && Value <= 32767)
    put(TValueType::vaInt16, 2);
  else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max())
    put(TValueType::vaInt32, 4);
  else
    put(TValueType::vaInt64, 8);
}

void TWriter::WriteSingle(float Value) {
  WriteByte(static_cast<std::uint8_t>(TValueType::vaSingle));
  std::uint32_t u;
  // Copying the bits avoids reading a float through an integer pointer, which the language does
  // not allow. 1.0f is 3F800000 and is written as 00 00 80 3F.
  std::memcpy(&u, &Value, 4);
  WriteU32(u);
}

void TWriter::WriteFloat(double Value) {
  WriteByte(static_cast<std::uint8_t>(TValueType::vaDouble));
  std::uint64_t u;
  std::memcpy(&u, &Value, 8);
  for (int i = 0; i < 8; ++i) WriteByte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void TWriter::WriteChar(char Value) { WriteString(std::string_view(&Value, 1)); }

void TWriter::WriteString(std::string_view Value) {
  if (Value.size() > std::numeric_limits<std::uint32_t>::max()) throw EWriteError("String too long");
  WriteByte(static_cast<std::uint8_t>(TValueType::vaString));
  WriteU32(static_cast<std::uint32_t>(Value.size()));
  WriteBytes(Value.data(), Value.size());
}

// The length written counts 16-bit units, not bytes. Each unit takes two bytes, so halving the
// limit keeps the byte count within 32 bits too.
void TWriter::WriteWideString(std::u16string_view Value) {
  if (Value.size() > std::numeric_limits<std::uint32_t>::max() / 2) throw EWriteError("String too long");
  WriteByte(static_cast<std::uint8_t>(TValueType::vaWString));
  WriteU32(static_cast<std::uint32_t>(Value.size()));
  for (char16_t c : Value) {
    WriteByte(static_cast<std::uint8_t>(c & 0xFF));
    WriteByte(static_cast<std::uint8_t>(c >> 8));
  }
}

void TWriter::WriteIdent(std::string_view Ident) {
  WriteByte(static_cast<std::uint8_t>(TValueType::vaIdent));
  WriteShortStr(Ident);
}

void TWriter::WriteListBegin() { WriteByte(static_cast<std::uint8_t>(TValueType::vaList)); }
void TWriter::WriteListEnd() { WriteByte(static_cast<std::uint8_t>(TValueType::vaNull)); }

void TWriter::WriteBinary(const void* Data, std::size_t Size) {
  if (Size > std::numeric_limits<std::uint32_t>::max()) throw EWriteError("Binary data too long");
  WriteByte(static_cast<std::uint8_t>(TValueType::vaBinary));
  WriteU32(static_cast<std::uint32_t>(Size));
  WriteBytes(Data, Size);
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
  (void)ReadData;
  // Nothing may be written before this test, because a name without a value after it would throw
  // off everything that follows. WriteData must in turn write the value that belongs to the name.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  (void)ReadData;
  if (!HasData || !WriteData) return;
  // The data is collected in memory first because its length precedes it in the stream. This also
  // lets the size check fail before the property's name has been written.
  TMemoryStream data;
  WriteData(data);
  if (data.Bytes().size() > kMaxBinaryPropertySize)
    throw EWriteError("Binary property " + Name + " is larger than the 64 MiB a stream may carry");
  WritePropName(Name);
  WriteBinary(data.Memory(), data.Bytes().size());
}

void TWriter::WriteRootComponent(TComponent* Root) {
  root_ = lookupRoot_ = Root;
  WriteBytes(kSignature, sizeof kSignature);
  WriteComponent(Root, 0);
  FlushBuffer();
}

// Gives the text by which a component reference is stored. A component owned by the root is just
// "Query", while one owned by another named component "Data" becomes "Data.Query". An unnamed
// component gives an empty string, and WriteProperty then leaves the property out.
std::string TWriter::ReferenceName(TComponent* C) const {
  if (C->Name().empty()) return {};
  if (C == lookupRoot_ || C->Owner() == lookupRoot_ || !C->Owner() || C->Owner()->Name().empty()) return C->Name();
  return C->Owner()->Name() + "." + C->Name();
}

// Writes the marker, class name, component name, properties, a zero byte, the children in the same
// form, and a second zero byte. The first zero stands where the next property name's length would
// be and ends the properties; the second ends the children.
void TWriter::WriteComponent(TComponent* Component, int Depth) {
  if (Depth > kMaxStreamNesting) throw EWriteError("Components nested too deeply to be written");
  TStateGuard writing(Component->state_, TComponentStateFlag::csWriting);
  WriteByte(kMarker);
  WriteShortStr(Component->ClassName());
  WriteShortStr(BlankRootName && Component == root_ ? std::string() : Component->Name());
  const std::string savedPath = std::move(propPath_);
  // A moved-from string has unspecified content, so it is cleared explicitly. Property names of
  // this component must start from an empty path, not from that of an enclosing object.
  propPath_.clear();
  WriteProperties(Component, Depth);
  propPath_ = savedPath;
  WriteByte(0);
  Component->GetChildren([&](TComponent* Child) { WriteComponent(Child, Depth + 1); }, root_);
  WriteByte(0);
}

// Declared properties come first, then whatever the object adds through DefineProperties. The
// depth check also stops objects that refer to each other in a circle, which would otherwise
// recurse without end.
void TWriter::WriteProperties(TPersistent* Instance, int Depth) {
  if (Depth > kMaxStreamNesting) throw EWriteError("Objects nested too deeply to be written");
  for (const TPropInfo* p : Instance->ClassInfo().Properties()) WriteProperty(Instance, *p, Depth);
  Instance->DefineProperties(*this);
}

// A nested object has no marker or end byte of its own; its properties appear in the enclosing
// list under dotted names. With the path "A." and PropName "B", a property C is written as
// "A.B.C".
void TWriter::WriteNestedProperties(TPersistent* Object, const std::string& PropName, int Depth) {
  const std::string saved = propPath_;
  propPath_ += PropName;
  propPath_ += '.';
  WriteProperties(Object, Depth + 1);
  propPath_ = saved;
}

// Each path decides whether to skip the property before it calls WritePropName, since a written
// name must be followed by a value. New cases have to keep that order.
void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop, int Depth) {
  // An owned subcomponent is written in place through its properties rather than as a reference.
  // This comes before the IsStored test, so only IsNeverStored can hold it back here.
  if (Prop.Kind() == TPropKind::pkComponent && !Prop.IsNeverStored())
    if (TComponent* sub = OwnedSubComponent(Instance, Prop)) {
      TStateGuard writing(sub->state_, TComponentStateFlag::csWriting);
      WriteNestedProperties(sub, Prop.Name(), Depth);
      return;
    }
  if (!Prop.IsStored(Instance)) return;
  const TPropKind kind = Prop.Kind();
  switch (kind) {
    case TPropKind::pkFloat:
      if (Prop.IsDefaultValue(Instance)) return;
      WritePropName(Prop.Name());
      if (Prop.IsSingle())
        WriteSingle(static_cast<float>(Prop.GetFloat(Instance)));
      else
        WriteFloat(Prop.GetFloat(Instance));
      return;
    case TPropKind::pkString:
      if (Prop.IsDefaultValue(Instance)) return;
      WritePropName(Prop.Name());
      WriteString(Prop.GetStr(Instance));
      return;
    case TPropKind::pkWString:
      if (Prop.IsDefaultValue(Instance)) return;
      WritePropName(Prop.Name());
      WriteWideString(Prop.GetWStr(Instance));
      return;
    case TPropKind::pkClass: {
      auto* obj = dynamic_cast<TPersistent*>(Prop.GetObject(Instance));
      if (obj) WriteNestedProperties(obj, Prop.Name(), Depth);
      return;
    }
    case TPropKind::pkCollection: {
      auto* coll = dynamic_cast<TCollection*>(Prop.GetObject(Instance));
      if (!coll) return;
      WritePropName(Prop.Name());
      WriteByte(static_cast<std::uint8_t>(TValueType::vaCollection));
      // Items are written with an empty path, so their property names are relative to the item.
      // Each item is vaList, its properties and a zero byte; vaNull in place of another vaList
      // ends the collection. An empty collection still writes its name, vaCollection and vaNull.
      const std::string saved = std::move(propPath_);
      propPath_.clear();
      for (int i = 0; i < coll->Count(); ++i) {
        WriteListBegin();
        WriteProperties(coll->GetItem(i), Depth + 1);
        WriteByte(0);
      }
      WriteListEnd();
      propPath_ = saved;
      return;
    }
    case TPropKind::pkComponent: {
      auto* c = dynamic_cast<TComponent*>(Prop.GetObject(Instance));
      if (!c) return;
      const std::string name = ReferenceName(c);
      if (name.empty()) return;
      WritePropName(Prop.Name());
      WriteIdent(name);
      return;
    }
    case TPropKind::pkMethod: {
      const TMethodRef m = Prop.GetMethod(Instance);
      // Only the method's name is stored, with nothing to say which object it belongs to. Methods
      // bound to anything but the lookup root are therefore skipped.
      if (!m || m.Data != lookupRoot_) return;
      WritePropName(Prop.Name());
      WriteIdent(m.Method->Name);
      return;
    }
    default:
      break;
  }
  // Ordinals.
  if (Prop.IsDefaultValue(Instance)) return;
  const std::int64_t v = Prop.GetOrd(Instance);
  WritePropName(Prop.Name());
  switch (kind) {
    case TPropKind::pkBoolean: WriteBoolean(v != 0); break;
    case TPropKind::pkChar: WriteChar(static_cast<char>(v)); break;
    case TPropKind::pkEnumeration: {
      const std::string& name = Prop.EnumInfo()->Name(v);
      // A value without a name in the enumeration is kept as a plain integer instead of being
      // lost.
      if (name.empty())
        WriteInteger(v);
      else
        WriteIdent(name);
      break;
    }
    case TPropKind::pkSet: {
      WriteByte(static_cast<std::uint8_t>(TValueType::vaSet));
      const TEnumInfo& info = *Prop.EnumInfo();
      // Bit i stands for the enumeration's element i, so v = 5 writes the names of elements 0 and
      // 2. The bound of 64 matters because shifting a 64-bit value by 64 or more is undefined. An
      // empty string closes the list of names.
      for (int i = 0; i < info.Count() && i < 64; ++i)
        if (static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i)) WriteShortStr(info.Name(i));
      WriteShortStr("");
      break;
    }
    default: WriteInteger(v); break;
  }
}

}  // namespace kx
