// The size table and the rules between the size previews and their check boxes.
#include "icon_sizes.h"

namespace vellumark {

// Holds the fixed table of component names and pixel counts, and the pure functions that pick
// previews, tie the check boxes and convert selections. None of them touches the window: callers
// pass the state in and take the result back. The table and the check states are both indexed by
// the enum's value, so their order must follow TIconSize.
const TIconSizeNames& NamesOf(TIconSize Size) {
  static const std::array<TIconSizeNames, IconSizeCount> names{{
      {"iconAllSizes", "Image2", "checkAllSizes", 0},
      {"icon16", "image16", "check16", 16},
      {"icon32", "image32", "check32", 32},
      {"icon48", "image48", "check48", 48},
      {"icon64", "image64", "check64", 64},
      {"icon128", "image128", "check128", 128},
      {"icon256", "image256", "check256", 256},
  }};
  return names[static_cast<std::size_t>(Size)];
}

std::vector<TIconSize> PreviewsToRedraw(TIconSize Editing, bool RefreshAll) {
  std::vector<TIconSize> sizes;
  // PixelSizes runs from small to large, so walking it backwards yields 256 first.
  for (auto it = PixelSizes.rbegin(); it != PixelSizes.rend(); ++it)
    if (RefreshAll || Editing == TIconSize::AllSizes || Editing == *it) sizes.push_back(*it);
  return sizes;
}

TSizeChecks ApplyCheck(TSizeChecks States, TIconSize Size, bool Checked) {
  States[static_cast<std::size_t>(Size)] = Checked;
  if (Size == TIconSize::AllSizes) {
    for (TIconSize s : PixelSizes) States[static_cast<std::size_t>(s)] = Checked;
  } else if (!Checked) {
    States[static_cast<std::size_t>(TIconSize::AllSizes)] = false;
  }
  return States;
}

namespace {
kx::TkxRect Scaled(const kx::TkxRect& R, float Factor) {
  return kx::RectOf(R.Left * Factor, R.Top * Factor, R.Right * Factor, R.Bottom * Factor);
}
}  // namespace

kx::TkxRect ViewToPicture(const kx::TkxRect& R, float ViewWidth, float PictureWidth) {
  // With a view 200 wide and a picture 800 wide the factor is 4, so a left edge of 10 becomes 40.
  // The same factor serves both axes, and a zero width returns R unchanged instead of dividing by
  // it.
  return ViewWidth > 0 ? Scaled(R, PictureWidth / ViewWidth) : R;
}

kx::TkxRect PictureToView(const kx::TkxRect& R, float ViewWidth, float PictureWidth) {
  return PictureWidth > 0 ? Scaled(R, ViewWidth / PictureWidth) : R;
}

}  // namespace vellumark
