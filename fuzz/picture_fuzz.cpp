// Fuzzes the codec's picture reader from memory, in every format it lists: a picture that loads
// saves as PNG and loads back to the same premultiplied words.
#include <cstring>

#include "fuzz_pictures.h"
#include "fuzz_startup.h"
#include "kx_bitmap.h"
#include "kx_filter_gtk.h"

namespace {
constexpr double kLargestFuzzedPixels = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  kx::TkxFilterGtk codec;
  if (kxfuzz::LargeButAllowed(codec, Data, Size, kLargestFuzzedPixels)) return 0;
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
