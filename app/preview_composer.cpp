// The previews are composed per size: sizes that share a selection share one crop and one
// styled icon, so refreshing all six with one selection composes once.
#include "preview_composer.h"

#include "kx_canvas.h"

namespace vellumark {

void DrawPreview(kx::TkxBitmap& Dest, kx::TkxBitmap& Source, int N) {
  Dest.SetSize(N, N);
  Dest.Clear(0);
  if (kx::TkxCanvas* canvas = Dest.Canvas())
    canvas->DrawBitmap(Source, kx::RectOf(0, 0, float(Source.Width()), float(Source.Height())),
                       kx::RectOf(0, 0, float(N), float(N)), 1, false);
}

void TPreviewComposer::ComposeFor(kx::TkxBitmap& Picture, const kx::TkxRect& Selection, const TPreviewStyle* Style) {
  if (cachedSelection_ && *cachedSelection_ == Selection) return;
  // Selections are in picture pixels: a "view" as wide as the picture.
  kx::BuildStyleCrop(plainCrop_, Picture, Selection, float(Picture.Width()), 256);
  if (Style)
    kx::ComposeStyledIcon(styled_, plainCrop_, Style->Geometry, Style->Pictures, 256, kx::TkxTextureShift::FromBlueBase);
  cachedSelection_ = Selection;
}

void TPreviewComposer::Compose(kx::TkxBitmap& Picture, const TSizeSelections& Selections, const TSizeChecks& Checks,
                               const TPreviewStyle* Style, const std::vector<TIconSize>& Sizes,
                               const TPreviewBitmaps& Previews) {
  // The style may have changed since the last call: compose afresh.
  cachedSelection_.reset();
  for (TIconSize size : Sizes) {
    kx::TkxBitmap* preview = Previews[static_cast<std::size_t>(size)];
    if (!preview || size == TIconSize::AllSizes) continue;
    ComposeFor(Picture, Selections[static_cast<std::size_t>(size)], Style);
    const bool styled = Style && Checks[static_cast<std::size_t>(size)];
    DrawPreview(*preview, styled ? styled_ : plainCrop_, NamesOf(size).Pixels);
  }
}

}  // namespace vellumark
