#include "kx_icns_rle.h"

#include <algorithm>

namespace kx {

namespace {

constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRun = 130;

// Consecutive bytes equal to p[0], at most kMaxRun (more would be capped anyway).
std::size_t RunLength(const std::uint8_t* p, std::size_t remaining) {
  const std::size_t limit = std::min(remaining, kMaxRun);
  std::size_t run = 1;
  while (run < limit && p[run] == p[0]) ++run;
  return run;
}

// The literal length before capping: up to the byte that precedes a run of four equal bytes
// (k - 4 where byte k is the first to equal its three predecessors), else all but the last byte.
// Negative when the run of four starts at p[0]. The scan stops where any later answer would be
// capped to kMaxLiteral.
std::ptrdiff_t LiteralLength(const std::uint8_t* p, std::size_t remaining) {
  if (remaining == 1) return 1;
  const std::size_t scanEnd = std::min(remaining - 1, kMaxLiteral + 4);
  int equalPairs = 0;
  for (std::size_t k = 1; k <= scanEnd; ++k) {
    if (p[k] == p[k - 1]) {
      if (++equalPairs == 3) return static_cast<std::ptrdiff_t>(k) - 4;
    } else {
      equalPairs = 0;
    }
  }
  return remaining - 1 > scanEnd ? static_cast<std::ptrdiff_t>(kMaxLiteral)
                                 : static_cast<std::ptrdiff_t>(remaining - 1);
}

}  // namespace

std::size_t IcnsRleEncode(std::span<const std::uint8_t> Source, std::vector<std::uint8_t>& Dest) {
  const std::size_t start = Dest.size();
  const std::uint8_t* p = Source.data();
  std::size_t remaining = Source.size();
  while (remaining > 0) {
    const std::size_t run = RunLength(p, remaining);
    const std::ptrdiff_t literal =
        std::min(LiteralLength(p, remaining), static_cast<std::ptrdiff_t>(kMaxLiteral));
    std::size_t taken;
    if (run >= 3) {
      Dest.push_back(static_cast<std::uint8_t>(run + 125));
      Dest.push_back(p[0]);
      taken = run;
    } else {
      // A literal packet; when the literal scan found a run of four right behind the cursor,
      // the one or two bytes before it go out on their own.
      taken = literal >= 1 ? static_cast<std::size_t>(literal) : run;
      Dest.push_back(static_cast<std::uint8_t>(taken - 1));
      Dest.insert(Dest.end(), p, p + taken);
    }
    p += taken;
    remaining -= taken;
  }
  return Dest.size() - start;
}

}  // namespace kx
