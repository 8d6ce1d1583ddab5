#pragma once
// Composing the six size previews: each size from its own selection (kept in picture pixels), the
// styled 256-px icon of the selected style, or the plain crop where the size is unchecked, drawn
// scaled into the preview.
#include <array>
#include <optional>
#include <vector>

#include "icon_sizes.h"
#include "kx_bitmap.h"
#include "kx_style_engine.h"

namespace vellumark {

// The selected style at 256 pixels: its placement and its full-size pictures.
struct TPreviewStyle {
  kx::TkxStyleGeometry Geometry;
  kx::TkxStylePictures Pictures;
};

// A selection for every entry of TIconSize, in picture pixels.
using TSizeSelections = std::array<kx::TkxRect, IconSizeCount>;
// The preview bitmaps by TIconSize; the "All Sizes" entry is not a preview and stays null.
using TPreviewBitmaps = std::array<kx::TkxBitmap*, IconSizeCount>;

class TPreviewComposer {
public:
  // Redraws the previews of Sizes. Without a style (an empty style list) every preview shows its
  // plain crop, as an unchecked size does.
  void Compose(kx::TkxBitmap& Picture, const TSizeSelections& Selections, const TSizeChecks& Checks,
               const TPreviewStyle* Style, const std::vector<TIconSize>& Sizes, const TPreviewBitmaps& Previews);

  // What the last composition made: the plain 256 crop and the styled 256 icon of the last size
  // drawn.
  kx::TkxBitmap& PlainCrop() { return plainCrop_; }
  kx::TkxBitmap& Styled() { return styled_; }

private:
  void ComposeFor(kx::TkxBitmap& Picture, const kx::TkxRect& Selection, const TPreviewStyle* Style);
  kx::TkxBitmap plainCrop_;
  kx::TkxBitmap styled_;
  // The selection the crop and the styled icon were made from, within one composition.
  std::optional<kx::TkxRect> cachedSelection_;
};

// Draws the whole of Source scaled into Dest, made N x N and cleared first.
void DrawPreview(kx::TkxBitmap& Dest, kx::TkxBitmap& Source, int N);

}  // namespace vellumark
