#pragma once
// The binary component stream: the filer interface that DefineProperties sees, the writer and
// the reader. The byte layout is described in kx_filer.cpp.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kx_collections.h"
#include "kx_component.h"
#include "kx_streams.h"

namespace kx {

class TReader;
class TWriter;

KX_ENUM(TValueType, vaNull, vaList, vaInt8, vaInt16, vaInt32, vaInt64, vaSingle, vaDouble, vaString,
        vaWString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet, vaNil, vaCollection)

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

// Limits on what a reader accepts from outside data.
constexpr int kMaxStreamNesting = 128;  // components inside components, lists inside values
// The largest binary property a stream may carry (a picture, a path, a nested tree).
constexpr std::uint32_t kMaxBinaryPropertySize = 64u << 20;

// What DefineProperties is given. A defined property reads or writes exactly one value (a list
// counts as one).
class TFiler {
public:
  virtual ~TFiler() = default;
  // ReadData runs when the stream holds the property; WriteData runs when HasData.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // The same for binary data, handed over as a stream.
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;
  TComponent* Root() const { return root_; }
  TComponent* LookupRoot() const { return lookupRoot_; }

protected:
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

class TWriter : public TFiler {
public:
  explicit TWriter(TStream& Stream);
  // Puts what is still buffered into the stream.
  ~TWriter() override;
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // The signature, then Root with its stored properties and its children (GetChildren), with
  // the names they have. Events are written when bound to a published method of Root.
  void WriteRootComponent(TComponent* Root);
  // Writes the root's name blank; the component keeps its name.
  bool BlankRootName = false;
  void FlushBuffer();

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Values, for defined properties.
  void WriteBoolean(bool Value);
  void WriteInteger(std::int64_t Value);
  void WriteSingle(float Value);
  void WriteFloat(double Value);
  void WriteChar(char Value);
  void WriteString(std::string_view Value);
  void WriteWideString(std::u16string_view Value);
  void WriteIdent(std::string_view Ident);
  void WriteListBegin();
  void WriteListEnd();
  void WriteBinary(const void* Data, std::size_t Size);

private:
  void WriteComponent(TComponent* Component, int Depth);
  void WriteProperties(TPersistent* Instance, int Depth);
  void WriteProperty(TPersistent* Instance, const TPropInfo& Prop, int Depth);
  void WriteNestedProperties(TPersistent* Object, const std::string& PropName, int Depth);
  void WritePropName(const std::string& Name);
  void WriteShortStr(std::string_view S);
  void WriteByte(std::uint8_t B) { buf_.push_back(B); }
  void WriteBytes(const void* Data, std::size_t Size);
  void WriteU32(std::uint32_t V);
  std::string ReferenceName(TComponent* C) const;

  TStream& stream_;
  std::vector<std::uint8_t> buf_;
  std::string propPath_;
};

// Reads a binary component stream from the stream's position; once done (or destroyed) the
// stream's position is just past what was read, so streams may follow each other.
class TReader : public TFiler {
public:
  explicit TReader(TStream& Stream);
  ~TReader() override;
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // Hooks. OnSetName may change the name a component read is about to get (the name in the
  // stream still resolves references inside the stream). OnError is asked about an error that
  // concerns one property or one component (an unknown property, a bad value, an unknown
  // class, a clashing name, an unbound handler): when Handled, the property or the component
  // is skipped and reading goes on. A stream that does not parse always fails.
  std::function<void(TReader& Reader, TComponent* Component, std::string& Name)> OnSetName;
  std::function<void(TReader& Reader, const std::string& Message, bool& Handled)> OnError;

  // The class name and name of the root component at the current position; the position is
  // left where it was. Raises EReadError when the signature or header is wrong.
  void PeekRootComponent(std::string& ClassName, std::string& Name);
  // Reads the signature and the root component into Root: its name (through OnSetName), its
  // properties, its children (created through the class registry, owned by
  // Root->GetChildOwner() or Root, attached with SetParentComponent), then fixes component
  // references and runs Loaded on every component read, parents first. On failure the
  // components it created are freed, the states are cleared and the error is raised.
  void ReadRootComponent(TComponent* Root);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Values, for defined properties. A value of another type raises EReadError.
  TValueType NextValue();
  TValueType ReadValue();
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  bool ReadBoolean();
  std::int64_t ReadInteger();
  double ReadFloat();
  char ReadChar();
  std::string ReadString();
  std::u16string ReadWideString();
  std::string ReadIdent();
  void SkipValue();

  // The component whose children are being read; its GetChildParent is their parent.
  TComponent* Parent() const { return parent_; }

private:
  struct Fixup;
  void ReadSignature();
  TComponent* ReadComponent(TComponent* Parent, int Depth);
  void ReadComponentHeader(std::string& ClassName, std::string& Name);
  void ReadProperties(TPersistent* Instance, int Depth);
  void ReadProperty(TPersistent* Instance, int Depth);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, int Depth);
  void ReadCollection(TCollection* Collection, int Depth);
  void ReadChildren(TComponent* Component, int Depth);
  void SkipProperties(int Depth);
  void SkipComponentBody(int Depth);
  void SkipValueAt(int Depth);
  void AssignName(TComponent* Component, const std::string& Name);
  bool HandleError(const std::string& Message);
  TComponent* ResolveReference(const std::string& Name) const;
  void FixupReferences();
  void DropFixupsInside(TCollection* Collection);

  std::uint8_t ReadByte();
  const std::uint8_t* ReadBytes(std::size_t Count);
  std::uint32_t ReadU32();
  std::string ReadShortStr();
  std::int64_t ReadIntegerOf(TValueType Type);
  std::uint64_t ReadSetBits(const TEnumInfo* Info);
  [[noreturn]] void Corrupt(const std::string& What) const;

  TStream& stream_;
  std::int64_t start_ = 0;
  std::vector<std::uint8_t> copy_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0, pos_ = 0;

  TComponent* parent_ = nullptr;
  TComponent* current_ = nullptr;
  std::string definedName_;
  bool definedDone_ = false;
  int depth_ = 0;
  std::vector<TWeakRef<TComponent>> created_;
  std::vector<TWeakRef<TComponent>> loaded_;
  std::map<std::string, TWeakRef<TComponent>> streamNames_;
  std::string rootStreamName_;
  std::vector<Fixup> fixups_;
};

}  // namespace kx
