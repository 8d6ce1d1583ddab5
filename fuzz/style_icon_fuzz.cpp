// Fuzzes a style file as the style list uses it: read, its pictures decoded and reduced, and an
// icon composed from it at the thumbnail size and at 16 pixels.
#include "fuzz_startup.h"
#include "kx_style_engine.h"
#include "kx_style_file.h"

// A record is decoded once, then reduced and composed at both sizes with both texture shifts.
// Input that gives no record ends the run early, and the icon's final size is the one result
// checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  kx::TMemoryStream input;
  kxfuzz::Fill(input, Data, Size);
  const auto record = kx::ReadStyleRecord(input);
  if (!record) return 0;
  // A slot without a picture stays null here and in the reduced set, so composing also runs with
  // pictures missing.
  std::unique_ptr<kx::TkxBitmap> pictures[kx::StyleSlotCount];
  for (int slot = 0; slot < kx::StyleSlotCount; ++slot)
    if (record->Pictures[std::size_t(slot)]) pictures[slot] = kx::DecodeStylePicture(*record->Pictures[std::size_t(slot)]);
  kx::TkxBitmap source(64, 48);
  // The product wraps at 32 bits and the shift leaves 24, so alpha stays 0xFF: pixel 1 becomes
  // 0xFF9E3779.
  for (int i = 0; i < 64 * 48; ++i) source.Bits()[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
  source.NeedsUpdate = true;
  for (int n : {16, 48}) {
    std::unique_ptr<kx::TkxBitmap> reduced[kx::StyleSlotCount];
    for (int slot = 0; slot < kx::StyleSlotCount; ++slot)
      if (pictures[slot]) reduced[slot] = kx::ReduceStylePicture(*pictures[slot], n);
    auto at = [&](kx::TkxStyleSlot s) { return reduced[int(s)].get(); };
    const kx::TkxStylePictures use{at(kx::TkxStyleSlot::Texture), at(kx::TkxStyleSlot::Mask),
                                   at(kx::TkxStyleSlot::Style), at(kx::TkxStyleSlot::Top)};
    // Both start at 1 x 1, so the size check below passes only if composing resized the icon.
    kx::TkxBitmap crop(1, 1), icon(1, 1);
    kx::BuildStyleCrop(crop, source, kx::TkxRect{4, 2, 60, 46}, 64, n);
    for (auto shift : {kx::TkxTextureShift::FromGreen, kx::TkxTextureShift::FromBlueBase})
      kx::ComposeStyledIcon(icon, crop, kx::GeometryOf(*record), use, n, shift);
    kxfuzz::Check(icon.Width() == n && icon.Height() == n);
  }
  return 0;
}
