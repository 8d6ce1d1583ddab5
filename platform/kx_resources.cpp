/*
 * Keeps a process-wide list of named byte blocks and serves them as read-only streams.
 * RegisterResource stores only a pointer and size, and FindResource hands out that view, so no
 * bytes are copied until a stream's Read. ReadComponentResource ties this to component streaming
 * by looking up the instance's class name. The list has no locking.
 */
#include "kx_resources.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kx_component_stream.h"
#include "kx_rtti.h"

namespace kx {

namespace {

struct TResourceEntry {
  std::string Name;
  std::string Type;
  TResourceData Data;
};

// A function-local static is built on first use, so registration also works from static
// initializers in other source files.
std::vector<TResourceEntry>& Resources() {
  static std::vector<TResourceEntry> list;
  return list;
}

// The pointer goes into the vector's storage, so it holds only until the list next changes.
TResourceEntry* Lookup(std::string_view Name, std::string_view Type) {
  for (auto& e : Resources())
    if (SameText(e.Name, Name) && SameText(e.Type, Type)) return &e;
  return nullptr;
}

}  // namespace

void RegisterResource(std::string_view Name, std::string_view Type, const void* Data, std::size_t Size) {
  const TResourceData d{static_cast<const std::uint8_t*>(Data), Size};
  // Replacing in place keeps each name and type pair unique, which lets Lookup stop at its first
  // match.
  if (TResourceEntry* e = Lookup(Name, Type)) {
    e->Data = d;
    return;
  }
  Resources().push_back(TResourceEntry{std::string(Name), std::string(Type), d});
}

bool FindResource(std::string_view Name, std::string_view Type, TResourceData& Found) {
  const TResourceEntry* e = Lookup(Name, Type);
  // Found keeps its old contents when nothing matches.
  if (!e) return false;
  Found = e->Data;
  return true;
}

void UnRegisterResource(std::string_view Name, std::string_view Type) {
  auto& list = Resources();
  // Removing an unregistered pair does nothing.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const TResourceEntry& e) { return SameText(e.Name, Name) && SameText(e.Type, Type); }),
             list.end());
}

TResourceStream::TResourceStream(std::string_view Name, std::string_view Type) {
  if (!FindResource(Name, Type, res_)) throw EResNotFound("Resource " + std::string(Name) + " not found");
}

std::size_t TResourceStream::Read(void* Buffer, std::size_t Count) {
  // The subtraction cannot wrap, because pos_ never exceeds the size: Read advances by at most the
  // remainder and Seek clamps. At the end n is 0, which tells the caller there is no more.
  const std::size_t n = std::min(Count, res_.Size - pos_);
  if (n) std::copy(res_.Data + pos_, res_.Data + pos_ + n, static_cast<std::uint8_t*>(Buffer));
  pos_ += n;
  return n;
}

std::size_t TResourceStream::Write(const void*, std::size_t) {
  throw EStreamError("Resource streams are read-only");
}

void TResourceStream::SetSize(std::int64_t) { throw EStreamError("Resource streams are read-only"); }

std::int64_t TResourceStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(pos_);
  if (Origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(res_.Size);
  // Out-of-range targets are clamped, not refused: in a 10-byte resource at position 4, moving by
  // -6 from the current position lands on 0.
  const std::int64_t p = std::clamp<std::int64_t>(base + Offset, 0, static_cast<std::int64_t>(res_.Size));
  pos_ = static_cast<std::size_t>(p);
  return p;
}

bool ReadComponentResource(TComponent* Instance, std::string_view Type) {
  TResourceData d;
  // Probing first turns a missing resource into false; the stream constructor below would raise
  // EResNotFound.
  if (!Instance || !FindResource(Instance->ClassName(), Type, d)) return false;
  TResourceStream s(Instance->ClassName(), Type);
  ReadComponentText(s, Instance);
  return true;
}

}  // namespace kx
