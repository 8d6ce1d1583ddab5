#pragma once
// Test helper: decodes the run-length packets of one .icns colour plane.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kx::test {

// The decoded bytes, or nothing when a packet runs past the end of the input.
inline std::optional<std::vector<std::uint8_t>> IcnsRleDecode(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < Size) {
    const std::uint8_t c = Data[i++];
    if (c < 128) {
      if (i + c + 1 > Size) return std::nullopt;
      out.insert(out.end(), Data + i, Data + i + c + 1);
      i += c + 1;
    } else {
      if (i >= Size) return std::nullopt;
      out.insert(out.end(), static_cast<std::size_t>(c) - 125, Data[i++]);
    }
  }
  return out;
}

inline std::optional<std::vector<std::uint8_t>> IcnsRleDecode(const std::vector<std::uint8_t>& Coded) {
  return IcnsRleDecode(Coded.data(), Coded.size());
}

}  // namespace kx::test
