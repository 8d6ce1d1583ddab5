#pragma once
// The run-length coder of the colour planes of .icns elements.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kx {

// Codes one plane and appends the packets to Dest; returns the coded length. A control byte c
// below 128 is followed by c + 1 literal bytes; c of 128 or more by one byte repeated c - 125 times.
std::size_t IcnsRleEncode(std::span<const std::uint8_t> Source, std::vector<std::uint8_t>& Dest);

}  // namespace kx
