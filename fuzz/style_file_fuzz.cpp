// Fuzzes the style file reader: any input either gives no style or a style that writes and
// reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kx_style_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kx::TMemoryStream input;
  if (Size > 0) input.WriteBuffer(Data, Size);
  input.SetPosition(0);
  const auto record = kx::ReadStyleRecord(input);
  if (!record) return 0;

  kx::TMemoryStream first;
  kx::WriteStyleRecord(first, *record);
  first.SetPosition(0);
  const auto back = kx::ReadStyleRecord(first);
  if (!back) std::abort();
  kx::TMemoryStream second;
  kx::WriteStyleRecord(second, *back);
  // Compared as bytes, so that points that are not numbers still compare equal.
  if (first.Bytes() != second.Bytes()) std::abort();
  return 0;
}
