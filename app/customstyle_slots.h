#pragma once
// The parts of the custom style dialog that do not need its window: the four image slots, the
// pictures dropped on them, the trash's resets and the mapping of the quad's points.
#include <array>
#include <cstdint>

#include "kx_bitmap.h"
#include "kx_color.h"
#include "kx_geometry.h"
#include "kx_style_record.h"

namespace vellumark {

// The slots on the dialog's four tabs, and the style picture each one becomes.
enum class TCustomSlot { Texture, Mask, Back, Top };
inline constexpr int CustomSlotCount = 4;
kx::TkxStyleSlot StyleSlotOf(TCustomSlot Slot);

// What a slot is cleared to before a picture is drawn into it.
kx::TkxColor SlotBackground(TCustomSlot Slot);
// What the trash resets a slot to: neutral grey texture, an opaque mask that keeps the whole
// crop, no background and no front.
kx::TkxColor TrashColor(TCustomSlot Slot);

// Where a picture of W x H goes in a 256 x 256 slot: shrunk to fit when larger, enlarged until
// it touches the sides when smaller in both directions, centred.
kx::TkxRect SlotPictureRect(float W, float H);
// The slot becomes 256 x 256 of its background with Picture drawn into SlotPictureRect.
void PlacePictureInSlot(kx::TkxBitmap& Slot, kx::TkxBitmap& Picture, kx::TkxColor Background);

// The style the dialog builds: the four slots as PNG pictures (straight colour), the kind and
// the quad's corners (top-left, top-right, bottom-right, bottom-left); offsets and angle 0.
// Raises EWriteError when a slot cannot be encoded.
kx::TkxStyleRecord CustomStyleRecord(const std::array<kx::TkxBitmap*, CustomSlotCount>& Slots, std::uint8_t Kind,
                                     const std::array<kx::TkxPoint, 4>& Points);

// A point's position in the distortion layout and the quad corner it stands for.
kx::TkxPoint CornerOfPoint(const kx::TkxPoint& P);
kx::TkxPoint PointOfCorner(const kx::TkxPoint& Corner);

}  // namespace vellumark
