// Fuzzes the codec's picture reader from memory, in every format it lists: a picture that loads
// saves as PNG and loads back to the same premultiplied words.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzz_startup.h"
#include "kx_bitmap.h"
#include "kx_filter_gtk.h"

namespace {

// Pictures the codec may open but that are large take seconds to decode and copy; they are left
// out, so that the run stays on what the reader decides. Those above the codec's bound are kept:
// it refuses them before decoding.
constexpr double kLargestFuzzedPixels = 1 << 20;

bool LargeButAllowed(kx::TkxFilterGtk& Codec, const std::uint8_t* Data, std::size_t Size) {
  const int fd = memfd_create("kx-fuzz-picture", MFD_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, Data, Size) == ssize_t(Size);
  const kx::TkxPoint size = written ? Codec.GetImageSize("/proc/self/fd/" + std::to_string(fd)) : kx::TkxPoint{0, 0};
  close(fd);
  const double pixels = double(size.X) * double(size.Y);
  return pixels > kLargestFuzzedPixels && pixels <= double(kx::TkxFilterGtk::MaxPixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  kx::TkxFilterGtk codec;
  if (LargeButAllowed(codec, Data, Size)) return 0;
  kx::TMemoryStream input;
  kxfuzz::Fill(input, Data, Size);
  kx::TkxBitmap picture(1, 1);
  if (!codec.LoadFromStream(input, picture)) return 0;
  kx::TMemoryStream png;
  kxfuzz::Check(codec.SaveToStream(png, picture, "png", ""));
  png.SetPosition(0);
  kx::TkxBitmap back(1, 1);
  kxfuzz::Check(codec.LoadFromStream(png, back));
  kxfuzz::Check(back.Width() == picture.Width() && back.Height() == picture.Height());
  const std::size_t words = std::size_t(picture.Width()) * std::size_t(picture.Height());
  kxfuzz::Check(std::memcmp(back.Bits(), picture.Bits(), words * 4) == 0);
  return 0;
}
