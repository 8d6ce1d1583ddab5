// Fuzzes the text/uri-list parser of file drops: every name it gives is an absolute local path.
#include <string_view>

#include "fuzz_startup.h"
#include "kx_file_drop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const auto files = kx::FilesFromUriList(std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (const std::u16string& f : files) kxfuzz::Check(!f.empty() && f[0] == u'/');
  return 0;
}
