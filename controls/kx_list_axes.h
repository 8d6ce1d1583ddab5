#pragma once
// The two axes of a list box's arrangement. Items stand side by side along a line (a row of the
// vertical list, a column of the horizontal one) and the lines follow each other across, so the
// list scrolls across its lines. Each accessor takes or gives the value along or across a line.
#include "kx_geometry.h"
#include "kx_position.h"
#include "kx_visualobject.h"

namespace kx {

class TkxListAxes {
public:
  constexpr explicit TkxListAxes(bool LinesAreRows) : rows_(LinesAreRows) {}

  bool LinesAreRows() const { return rows_; }

  // Of a pair given as (x, y): the one along a line, the one across the lines.
  template <typename T> T Along(T X, T Y) const { return rows_ ? X : Y; }
  template <typename T> T Across(T X, T Y) const { return rows_ ? Y : X; }

  float Along(const TkxRect& R) const { return Along(R.Right - R.Left, R.Bottom - R.Top); }
  float Across(const TkxRect& R) const { return Across(R.Right - R.Left, R.Bottom - R.Top); }
  float AcrossStart(const TkxRect& R) const { return Across(R.Left, R.Top); }
  float& AlongEnd(TkxRect& R) const { return rows_ ? R.Right : R.Bottom; }

  float Along(const TkxVisualObject& V) const { return Along(V.Width(), V.Height()); }
  float Across(const TkxVisualObject& V) const { return Across(V.Width(), V.Height()); }
  float AlongPosition(const TkxVisualObject& V) const { return Along(V.Position()->X(), V.Position()->Y()); }
  float AcrossPosition(const TkxVisualObject& V) const { return Across(V.Position()->X(), V.Position()->Y()); }

  // The Padding before the object and after it.
  float PaddingBeforeAlong(const TkxVisualObject& V) const { return Along(V.Padding()->Left(), V.Padding()->Top()); }
  float PaddingAfterAlong(const TkxVisualObject& V) const { return Along(V.Padding()->Right(), V.Padding()->Bottom()); }
  float PaddingBeforeAcross(const TkxVisualObject& V) const { return Across(V.Padding()->Left(), V.Padding()->Top()); }
  float PaddingAfterAcross(const TkxVisualObject& V) const { return Across(V.Padding()->Right(), V.Padding()->Bottom()); }
  // The size across with the Padding on both sides.
  float OuterAcross(const TkxVisualObject& V) const { return PaddingBeforeAcross(V) + Across(V) + PaddingAfterAcross(V); }

  void SetAlong(TkxVisualObject& V, float Size) const {
    if (rows_)
      V.SetWidth(Size);
    else
      V.SetHeight(Size);
  }
  void SetAcross(TkxVisualObject& V, float Size) const {
    if (rows_)
      V.SetHeight(Size);
    else
      V.SetWidth(Size);
  }
  void SetBounds(TkxVisualObject& V, float AlongPos, float AcrossPos, float AlongSize, float AcrossSize) const {
    if (rows_)
      V.SetBounds(AlongPos, AcrossPos, AlongSize, AcrossSize);
    else
      V.SetBounds(AcrossPos, AlongPos, AcrossSize, AlongSize);
  }

private:
  bool rows_;
};

}  // namespace kx
