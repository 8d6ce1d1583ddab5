#pragma once
// What the fuzz targets of the scene library and the program share: the program's start-up
// registrations (every streamable class, the default style, the cairo canvas and codec), run once,
// and the input as a memory stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kx_streams.h"
#include "startup.h"

namespace kxfuzz {

inline void StartOnce() {
  static const bool started = (vellumark::RunStartupRegistrations(), true);
  (void)started;
}

inline void Fill(kx::TMemoryStream& Stream, const std::uint8_t* Data, std::size_t Size) {
  if (Size) Stream.WriteBuffer(Data, Size);
  Stream.SetPosition(0);
}

// A broken promise of the code under test: libFuzzer keeps the input that caused it.
inline void Check(bool Holds) {
  if (!Holds) std::abort();
}

}  // namespace kxfuzz
