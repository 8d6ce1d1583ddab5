// The picture view's zoom arithmetic, kept apart from the window so that it reads as a table.
#include "view_scale.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kx_numtext.h"
#include "kx_value.h"

namespace vellumark {

using kx::TkxRect;

float ZoomedIn(float Scale) { return std::min(Scale * 1.1f, MaxViewScale); }

float ZoomedOut(float Scale) { return std::max(Scale * 0.9f, MinViewScale); }

float BestFitScale(float PictureWidth, float PictureHeight, const TkxRect& Box) {
  TkxRect r = kx::RectOf(0, 0, PictureWidth, PictureHeight);
  const float k = kx::FitRect(r, Box);
  if (k <= 0) return 1;
  return std::min(1.0f / k, 1.0f);
}

std::u16string ScaleText(float Scale) {
  const std::int64_t percent = kx::Round(static_cast<double>(Scale) * 100.0);
  return kx::Utf8ToUtf16(std::to_string(percent) + "%");
}

std::optional<float> ScaleOfPercentText(const std::u16string& Text) {
  if (Text.empty()) return std::nullopt;
  const std::string number = kx::Utf16ToUtf8(std::u16string_view(Text).substr(0, Text.size() - 1));
  // Decimal only: the number reader would also take "$" hexadecimal.
  std::string_view digits = number;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::int64_t value = 0;
  if (!kx::TryTextToInt(number, value)) return std::nullopt;
  return static_cast<float>(value) / 100.0f;
}

TViewPlacement PlaceScaledView(float PictureWidth, float PictureHeight, float Scale, float BoxWidth,
                               float BoxHeight) {
  // A side within half a view unit of the box is the box's own. Best fit derives its scale from a
  // quotient, which leaves the fitted side a hair off the box; a hair larger would show a scroll
  // bar with nothing to scroll.
  auto snap = [](float Side, float Box) { return std::abs(Side - Box) < 0.5f ? Box : Side; };
  const float w = snap(PictureWidth * Scale, BoxWidth);
  const float h = snap(PictureHeight * Scale, BoxHeight);
  TViewPlacement p;
  if (w < BoxWidth && h < BoxHeight) {
    p.Bounds = kx::RectOf(0, 0, w, h);
    kx::FitRect(p.Bounds, kx::RectOf(0, 0, BoxWidth, BoxHeight));
    p.Centred = true;
  } else {
    const float x = std::max((BoxWidth - w) / 2, 0.0f);
    const float y = std::max((BoxHeight - h) / 2, 0.0f);
    p.Bounds = kx::RectOf(x, y, x + w, y + h);
  }
  return p;
}

float CentringScrollValue(float Position, float Size, float BoxSize) { return Position + Size / 2 - BoxSize / 2; }

TkxRect DefaultSelection(float ViewWidth, float ViewHeight, float PictureWidth) {
  const TkxRect view = kx::RectOf(0, 0, ViewWidth, ViewHeight);
  const float v = PictureWidth > 0 ? ViewWidth / PictureWidth : 1;
  TkxRect r = kx::RectOf(0, 0, 256 * v, 256 * v);
  if (kx::FitRect(r, view) > 1) {
    // The picture's shorter side is under 256 pixels: the largest square the picture holds, so
    // that the icon is all picture and the selection stays within reach of the view.
    const float side = std::min(ViewWidth, ViewHeight);
    r = kx::RectOf(0, 0, side, side);
    kx::CenterRect(r, view);
  }
  return r;
}

namespace {

// The least overlap a selection spanning [Low, High] keeps with a picture spanning [0, Extent].
float NeededOverlap(float Low, float High, float Extent) {
  return std::min({SelectionKeptOverPicture, High - Low, Extent});
}

bool OverPicture(float Low, float High, float Extent) {
  // A hair's tolerance, for selections placed from picture pixels and back.
  return std::min(High, Extent) - std::max(Low, 0.0f) >= NeededOverlap(Low, High, Extent) - 1e-3f;
}

// Low's place once the span is slid the least distance that brings it over the picture.
float SlidOver(float Low, float High, float Extent) {
  const float need = NeededOverlap(Low, High, Extent);
  return std::clamp(Low, need - (High - Low), Extent - need);
}

bool OverPicture(const TkxRect& R, float W, float H) {
  return OverPicture(R.Left, R.Right, W) && OverPicture(R.Top, R.Bottom, H);
}

TkxRect SlidOver(const TkxRect& R, float W, float H) {
  const float x = OverPicture(R.Left, R.Right, W) ? R.Left : SlidOver(R.Left, R.Right, W);
  const float y = OverPicture(R.Top, R.Bottom, H) ? R.Top : SlidOver(R.Top, R.Bottom, H);
  return kx::RectOf(x, y, x + (R.Right - R.Left), y + (R.Bottom - R.Top));
}

}  // namespace

TkxRect KeptOverPicture(const TkxRect& Now, const TkxRect& Before, float ViewWidth, float ViewHeight) {
  if (OverPicture(Now, ViewWidth, ViewHeight)) return Now;
  const bool moved = Now.Right - Now.Left == Before.Right - Before.Left &&
                     Now.Bottom - Now.Top == Before.Bottom - Before.Top;
  return SlidOver(moved ? Now : Before, ViewWidth, ViewHeight);
}

}  // namespace vellumark
