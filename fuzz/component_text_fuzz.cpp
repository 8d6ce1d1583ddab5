// Fuzzes the text form: conversion to binary, back to text, and reading into objects.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace kx;
  TStringStream text(std::string_view(reinterpret_cast<const char*>(Data), Size));
  TMemoryStream bin;
  try {
    ObjectTextToBinary(text, bin);
  } catch (const Exception&) {
    return 0;
  }
  kxfuzz::ReadBinaryEveryWay(bin.Memory(), bin.Bytes().size());
  return 0;
}
