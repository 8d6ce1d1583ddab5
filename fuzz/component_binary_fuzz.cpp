// Fuzzes the binary component stream reader and its conversion to text.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::ReadBinaryEveryWay(Data, Size);
  return 0;
}
