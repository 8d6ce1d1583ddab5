/*
 * Checks the rules for icon sizes as plain function calls, with no window: which previews to
 * redraw, how the check boxes affect one another, how a selection converts between view and
 * picture pixels, and which component names belong to a size. Most rules are tables of cases run
 * through one function.
 */
#include <gtest/gtest.h>

#include "icon_sizes.h"

namespace {

using vellumark::ApplyCheck;
using vellumark::PreviewsToRedraw;
using vellumark::TIconSize;
using vellumark::TSizeChecks;
using S = TIconSize;

TEST(IconSizes, PreviewsRedrawnLargestFirst) {
  // The order matters, since the vectors are compared element by element. Either editing All Sizes
  // or refreshAll alone is enough to get all six.
  const std::vector<S> all{S::Size256, S::Size128, S::Size64, S::Size48, S::Size32, S::Size16};
  struct Case {
    S editing;
    bool refreshAll;
    std::vector<S> expected;
  } cases[] = {
      {S::AllSizes, false, all},
      {S::Size32, false, {S::Size32}},
      {S::Size32, true, all},
      {S::Size256, false, {S::Size256}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewsToRedraw(c.editing, c.refreshAll), c.expected);
}

TEST(IconSizes, CheckBoxRules) {
  // The first flag is All Sizes and the fifth is 64, as the first case below shows by clearing
  // just these two.
  const TSizeChecks allOn{true, true, true, true, true, true, true};
  const TSizeChecks allOff{};
  struct Case {
    const char* what;
    TSizeChecks before;
    S size;
    bool checked;
    // Checking a single size never turns All Sizes back on, even when all six sizes are then
    // checked.
    TSizeChecks after;
  } cases[] = {
      {"unchecking 64 unchecks All Sizes", allOn, S::Size64, false, {false, true, true, true, false, true, true}},
      {"checking 64 again leaves All Sizes", {false, true, true, true, false, true, true}, S::Size64, true,
       {false, true, true, true, true, true, true}},
      {"unchecking All Sizes unchecks all", allOn, S::AllSizes, false, allOff},
      {"checking All Sizes checks all", {false, false, true, false, true, false, false}, S::AllSizes, true, allOn},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyCheck(c.before, c.size, c.checked), c.after) << c.what;
}

TEST(IconSizes, SelectionsInPicturePixelsSurviveAZoom) {
  // A selection marked at 50% on a 1000-px picture, read back after zooming to 100%.
  const kx::TkxRect atHalf = kx::RectOf(10, 20, 138, 148);
  // The factor is 1000 / 500 = 2, so left 10 becomes 20 and bottom 148 becomes 296.
  const kx::TkxRect picture = vellumark::ViewToPicture(atHalf, 500, 1000);
  EXPECT_FLOAT_EQ(picture.Left, 20);
  EXPECT_FLOAT_EQ(picture.Bottom, 296);
  // View and picture are equally wide here, so the numbers stay: right is 138 * 2 = 276.
  const kx::TkxRect atFull = vellumark::PictureToView(picture, 1000, 1000);
  EXPECT_FLOAT_EQ(atFull.Left, 20);
  EXPECT_FLOAT_EQ(atFull.Right, 276);
  // Back at 50% it is the rectangle that was marked.
  const kx::TkxRect again = vellumark::PictureToView(picture, 500, 1000);
  // The factor is now 500 / 1000, which takes 20 back to 10 and 296 back to 148.
  EXPECT_FLOAT_EQ(again.Left, atHalf.Left);
  EXPECT_FLOAT_EQ(again.Bottom, atHalf.Bottom);
}

TEST(IconSizes, NamesOfTheFormComponents) {
  EXPECT_STREQ(vellumark::NamesOf(S::AllSizes).Label, "iconAllSizes");
  EXPECT_STREQ(vellumark::NamesOf(S::Size64).Preview, "image64");
  EXPECT_STREQ(vellumark::NamesOf(S::Size128).Check, "check128");
  EXPECT_EQ(vellumark::NamesOf(S::Size256).Pixels, 256);
}

}  // namespace
