// Fuzzes the binary "Path" property: a payload either fails or gives records that write back to
// the payload's complete records.
#include <cstring>

#include "fuzz_startup.h"
#include "kx_pathdata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kx::TMemoryStream input;
  kxfuzz::Fill(input, Data, Size);
  kx::TkxPathData path;
  if (!path.ReadPathData(input)) return 0;
  kx::TkxPolygon polygon;
  path.Flatten(polygon, 1);
  (void)path.GetData();
  kx::TMemoryStream out;
  path.WritePathData(out);
  const auto& bytes = out.Bytes();
  kxfuzz::Check(bytes.size() == 4 + path.Count() * 9 && bytes.size() <= Size);
  // The records kept are the payload's own, byte for byte.
  kxfuzz::Check(std::memcmp(bytes.data() + 4, Data + 4, bytes.size() - 4) == 0);
  return 0;
}
