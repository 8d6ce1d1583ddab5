#pragma once
// Pictures the codec opens but that are large take seconds to decode, copy and compose; the
// picture targets leave them out, so that a run stays on what the code decides. Those above the
// codec's bound are kept: it refuses them before decoding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kx_filter_gtk.h"

namespace kxfuzz {

inline bool LargeButAllowed(kx::TkxFilterGtk& Codec, const std::string& File, double LargestPixels) {
  const kx::TkxPoint size = Codec.GetImageSize(File);
  const double pixels = double(size.X) * double(size.Y);
  return pixels > LargestPixels && pixels <= double(kx::TkxFilterGtk::MaxPixels);
}

inline bool LargeButAllowed(kx::TkxFilterGtk& Codec, const std::uint8_t* Data, std::size_t Size,
                            double LargestPixels) {
  const int fd = memfd_create("kx-fuzz-picture", MFD_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, Data, Size) == ssize_t(Size);
  const bool large = written && LargeButAllowed(Codec, "/proc/self/fd/" + std::to_string(fd), LargestPixels);
  close(fd);
  return large;
}

}  // namespace kxfuzz
