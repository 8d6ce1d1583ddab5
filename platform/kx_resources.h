#pragma once
// Resources linked into the program at build time (kx_embed_resources in CMake): form data,
// styles. Found by name and type, ASCII case-insensitive.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kx_component.h"
#include "kx_exceptions.h"
#include "kx_streams.h"

namespace kx {

class EResNotFound : public Exception {
public:
  using Exception::Exception;
};

struct TResourceData {
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
};

// Data must live as long as the process (the generated arrays do). A second registration of a
// name and type replaces the first.
void RegisterResource(std::string_view Name, std::string_view Type, const void* Data, std::size_t Size);
bool FindResource(std::string_view Name, std::string_view Type, TResourceData& Found);
void UnRegisterResource(std::string_view Name, std::string_view Type);

// A read-only stream over a linked-in resource; raises EResNotFound "Resource X not found".
class TResourceStream : public TStream {
public:
  TResourceStream(std::string_view Name, std::string_view Type);
  std::size_t Read(void* Buffer, std::size_t Count) override;
  // Raises EStreamError: resources are read-only.
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t GetSize() override { return static_cast<std::int64_t>(res_.Size); }
  void SetSize(std::int64_t NewSize) override;

private:
  TResourceData res_;
  std::size_t pos_ = 0;
};

// Reads the text component stream of resource (Instance's class name, Type) into Instance,
// keeping the names (handlers and fields bind by name). False when there is no such resource;
// a stream that does not read raises EReadError.
bool ReadComponentResource(TComponent* Instance, std::string_view Type = "FORMDATA");

}  // namespace kx
