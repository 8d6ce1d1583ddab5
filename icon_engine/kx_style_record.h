#pragma once
// A style as stored in a style file: placement and the encoded decoration pictures.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kx_geometry.h"

namespace kx {

// Placement by the stored kind byte; any value other than 1 or 2 places the crop unchanged.
enum class TkxStyleKind { Plain = 0, Perspective = 1, RotateMove = 2 };
TkxStyleKind StyleKindOf(std::uint8_t Kind);

// Picture slots in file order. Style is the background, Top the front; nothing draws Shadow.
enum class TkxStyleSlot { Texture, Mask, Style, Top, Shadow };
inline constexpr int StyleSlotCount = 5;
// "texture", "mask", "style", "top", "shadow".
const char* StyleSlotName(TkxStyleSlot Slot);

// A complete image file (PNG when written by us, any readable format when read).
using TkxStylePicture = std::vector<std::uint8_t>;
// A style's pictures by slot, encoded; empty where the style has none.
using TkxEncodedStylePictures = std::array<std::optional<TkxStylePicture>, StyleSlotCount>;

struct TkxStyleRecord {
  std::uint8_t Kind = 0;
  std::array<TkxPoint, 4> Points{};  // top-left, top-right, bottom-right, bottom-left; 0 .. 1 spans the icon
  float OffsetX = 0;                 // fractions of the icon size
  float OffsetY = 0;
  float Angle = 0;  // degrees
  TkxEncodedStylePictures Pictures;

  std::optional<TkxStylePicture>& Picture(TkxStyleSlot Slot) { return Pictures[static_cast<int>(Slot)]; }
  const std::optional<TkxStylePicture>& Picture(TkxStyleSlot Slot) const {
    return Pictures[static_cast<int>(Slot)];
  }
  friend bool operator==(const TkxStyleRecord&, const TkxStyleRecord&) = default;
};

}  // namespace kx
