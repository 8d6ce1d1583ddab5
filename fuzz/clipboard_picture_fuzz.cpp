// Fuzzes a picture pasted from the clipboard: the bytes another program offers go through the
// codec's stream road as the bitmap editor's Paste reads them. A picture that decodes holds
// premultiplied words (no channel above alpha); one that does not leaves the bitmap as it was.
#include <cstddef>
#include <cstdint>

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
  kx::TkxBitmap pasted(1, 1);
  pasted.Clear(0x80402010u);
  const kx::TkxColor before = pasted.Pixel(0, 0);
  if (!pasted.LoadFromStream(input)) {
    kxfuzz::Check(pasted.Width() == 1 && pasted.Height() == 1 && pasted.Pixel(0, 0) == before);
    return 0;
  }
  const std::size_t words = std::size_t(pasted.Width()) * std::size_t(pasted.Height());
  kxfuzz::Check(words <= std::size_t(kx::TkxFilterGtk::MaxPixels));
  for (std::size_t i = 0; i < words; ++i) {
    const kx::TkxColor w = pasted.Bits()[i];
    const std::uint32_t a = w >> 24;
    kxfuzz::Check(((w >> 16) & 0xFF) <= a && ((w >> 8) & 0xFF) <= a && (w & 0xFF) <= a);
  }
  return 0;
}
