#pragma once
// The picture view's zoom: limits, the zoom steps, best fit, the percentage text and where the
// scaled view sits in its scroll box.
#include <optional>
#include <string>

#include "kx_geometry.h"

namespace vellumark {

inline constexpr float MinViewScale = 0.05f;
inline constexpr float MaxViewScale = 4.0f;

// One step of "+" (x 1.1, at most 4) and of "-" (x 0.9, at least 0.05).
float ZoomedIn(float Scale);
float ZoomedOut(float Scale);

// The scale that fits the whole picture into Box, never above 1.
float BestFitScale(float PictureWidth, float PictureHeight, const kx::TkxRect& Box);

// "100%": the nearest whole percentage (halves to even) and a percent sign.
std::u16string ScaleText(float Scale);
// The scale a percentage text picked from the list stands for: the text less its last character
// read as a decimal integer, over 100. Nothing when it is not a number.
std::optional<float> ScaleOfPercentText(const std::u16string& Text);

struct TViewPlacement {
  kx::TkxRect Bounds;  // in the scroll box's content
  bool Centred = false;  // smaller than the box both ways: centred by alignment
};
// Where the picture view, scaled, sits in a scroll box of BoxWidth x BoxHeight.
TViewPlacement PlaceScaledView(float PictureWidth, float PictureHeight, float Scale, float BoxWidth,
                               float BoxHeight);

// The scroll value that centres a span (Position, Size) in a visible extent of BoxSize.
float CentringScrollValue(float Position, float Size, float BoxSize);

// The selection a newly loaded picture gets: a square of 256 picture pixels fitted and centred in
// the view, or, when the picture's shorter side is under 256 pixels, the largest square that fits
// the picture, centred.
kx::TkxRect DefaultSelection(float ViewWidth, float ViewHeight, float PictureWidth);

// How much of the selection stays over the picture on each axis, in view units: this much, or
// all of the selection or the picture where either is smaller.
inline constexpr float SelectionKeptOverPicture = 16;
// The selection the user dragged to Now, one step after Before, kept over a picture view of
// ViewWidth x ViewHeight: Now when enough of it lies over the picture; else a move slides back
// along each axis that left the picture, and a resize stops where it was (Before, slid back too
// should it lie off the picture).
kx::TkxRect KeptOverPicture(const kx::TkxRect& Now, const kx::TkxRect& Before, float ViewWidth, float ViewHeight);

}  // namespace vellumark
