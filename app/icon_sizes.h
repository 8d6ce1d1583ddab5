#pragma once
// The icon sizes of the main window: the "All Sizes" entry and the six sizes, the names of their
// labels, previews and check boxes, which previews a recomposition redraws, the rule that ties the
// check boxes together, and the per-size selections kept in picture pixels.
#include <array>
#include <vector>

#include "kx_geometry.h"

namespace vellumark {

// In the order of the labels: "All Sizes", then the sizes from small to large.
enum class TIconSize { AllSizes, Size16, Size32, Size48, Size64, Size128, Size256 };
inline constexpr int IconSizeCount = 7;
inline constexpr std::array<TIconSize, 6> PixelSizes{TIconSize::Size16, TIconSize::Size32, TIconSize::Size48,
                                                     TIconSize::Size64, TIconSize::Size128, TIconSize::Size256};

struct TIconSizeNames {
  const char* Label;    // the size label in the form data
  const char* Preview;  // its preview image
  const char* Check;    // its check box
  int Pixels;           // 0 for "All Sizes"
};
const TIconSizeNames& NamesOf(TIconSize Size);

// The sizes whose previews a recomposition redraws, largest first: every size while "All Sizes"
// is being edited or when all are refreshed, else the size being edited.
std::vector<TIconSize> PreviewsToRedraw(TIconSize Editing, bool RefreshAll);

// The check boxes' states, indexed by TIconSize.
using TSizeChecks = std::array<bool, IconSizeCount>;
// The states after the user set Size's box to Checked: "All Sizes" gives every size its state;
// a size unchecked unchecks "All Sizes"; a size checked again leaves "All Sizes" as it is.
TSizeChecks ApplyCheck(TSizeChecks States, TIconSize Size, bool Checked);

// A selection in the picture view's coordinates, for a view ViewWidth wide showing a picture
// PictureWidth pixels wide, in picture pixels, and back. Selections are kept in picture pixels so
// that zooming does not move them over the picture.
kx::TkxRect ViewToPicture(const kx::TkxRect& R, float ViewWidth, float PictureWidth);
kx::TkxRect PictureToView(const kx::TkxRect& R, float ViewWidth, float PictureWidth);

}  // namespace vellumark
