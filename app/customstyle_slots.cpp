/*
 * Turns the dialog's slots and the perspective quad into data that can be stored in a style. A
 * dropped picture is scaled and centred by SlotPictureRect and drawn by PlacePictureInSlot; later
 * CustomStyleRecord encodes the slot bitmaps as PNG and files each under the key StyleSlotOf
 * gives. CornerOfPoint and PointOfCorner are inverses, so both must use the same origin and scale.
 */
#include "customstyle_slots.h"

#include "kx_canvas.h"
#include "kx_exceptions.h"
#include "kx_streams.h"

namespace vellumark {

using namespace kx;

namespace {

constexpr float kSlotSize = 256;
// The distortion layout shows corner (0, 0) at (65, 93) and spans 256 pixels per unit.
constexpr float kQuadLeft = 65;
constexpr float kQuadTop = 93;

}  // namespace

TkxStyleSlot StyleSlotOf(TCustomSlot Slot) {
  switch (Slot) {
    case TCustomSlot::Texture: return TkxStyleSlot::Texture;
    case TCustomSlot::Mask: return TkxStyleSlot::Mask;
    case TCustomSlot::Back: return TkxStyleSlot::Style;
    case TCustomSlot::Top: return TkxStyleSlot::Top;
  }
  return TkxStyleSlot::Texture;
}

// Differs from TrashColor for the mask: a dropped mask that does not fill its slot is surrounded
// by transparency, while a reset mask is opaque white.
TkxColor SlotBackground(TCustomSlot Slot) { return Slot == TCustomSlot::Texture ? 0xFF808080u : 0u; }

TkxColor TrashColor(TCustomSlot Slot) {
  switch (Slot) {
    case TCustomSlot::Texture: return 0xFF808080u;
    case TCustomSlot::Mask: return 0xFFFFFFFFu;
    default: return 0u;
  }
}

TkxRect SlotPictureRect(float W, float H) {
  const TkxRect square = RectOf(0, 0, kSlotSize, kSlotSize);
  TkxRect r = RectOf(0, 0, W, H);
  const float ratio = FitRect(r, square);
  // A ratio of 0.25 turns sides of 64 and 32 into 256 and 128, which are then centred. The test
  // against 0 keeps the division defined.
  if (ratio < 1 && ratio > 0) {
    r = RectOf(0, 0, WidthOf(r) / ratio, HeightOf(r) / ratio);
    CenterRect(r, square);
  }
  return r;
}

void PlacePictureInSlot(TkxBitmap& Slot, TkxBitmap& Picture, TkxColor Background) {
  Slot.SetSize(int(kSlotSize), int(kSlotSize));
  Slot.Clear(Background);
  const TkxRect src = RectOf(0, 0, float(Picture.Width()), float(Picture.Height()));
  TkxCanvas* canvas = Slot.Canvas();
  if (!canvas || !canvas->BeginScene()) return;
  canvas->DrawBitmap(Picture, src, SlotPictureRect(src.Right, src.Bottom), 1, false);
  canvas->EndScene();
}

TkxStyleRecord CustomStyleRecord(const std::array<TkxBitmap*, CustomSlotCount>& Slots, std::uint8_t Kind,
                                 const std::array<TkxPoint, 4>& Points) {
  TkxStyleRecord record;
  record.Kind = Kind;
  record.Points = Points;
  for (int i = 0; i < CustomSlotCount; ++i) {
    TMemoryStream png;
    // Throwing discards the record, so a caller never receives one with some slots missing.
    if (!Slots[i]->SaveToStream(png, "png")) throw EWriteError("cannot encode a style picture");
    const std::uint8_t* bytes = png.Memory();
    record.Picture(StyleSlotOf(TCustomSlot(i))) = TkxStylePicture(bytes, bytes + png.GetSize());
  }
  return record;
}

TkxPoint CornerOfPoint(const TkxPoint& P) {
  // Position (193, 221) gives (128 / 256, 128 / 256), the corner (0.5, 0.5).
  return PointOf((P.X - kQuadLeft) / kSlotSize, (P.Y - kQuadTop) / kSlotSize);
}

TkxPoint PointOfCorner(const TkxPoint& Corner) {
  return PointOf(kSlotSize * Corner.X + kQuadLeft, kSlotSize * Corner.Y + kQuadTop);
}

}  // namespace vellumark
