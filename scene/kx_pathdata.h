#pragma once
// TkxPathData: a vector path as a flat list of point records (moves, lines, cubic curves in
// threes, closes) with an SVG-like text form; TkxSpline: natural cubic splines over a polygon.
#include <cstdint>
#include <string>
#include <vector>

#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_persistent.h"
#include "kx_streams.h"

namespace kx {

enum class TkxPathPointKind : std::uint8_t {
  kxPathPointMoveTo,
  kxPathPointLineTo,
  kxPathPointCurveTo,
  kxPathPointClose
};

// One record; a cubic curve is three curve records: both control points, then the end point.
struct TkxPathPoint {
  TkxPathPointKind Kind = TkxPathPointKind::kxPathPointMoveTo;
  TkxPoint Point;
  friend bool operator==(const TkxPathPoint&, const TkxPathPoint&) = default;
};

class TkxPathData : public TPersistent {
  KX_CLASS(TkxPathData, TPersistent)
  TkxPathData() = default;

  // Builders append records and fire nothing.
  void MoveTo(const TkxPoint& P);
  void MoveToRel(const TkxPoint& P);
  void LineTo(const TkxPoint& P);
  void LineToRel(const TkxPoint& P);
  void HLineTo(float X);
  void HLineToRel(float DX);
  void VLineTo(float Y);
  void VLineToRel(float DY);
  void CurveTo(const TkxPoint& C1, const TkxPoint& C2, const TkxPoint& P);
  void CurveToRel(const TkxPoint& C1, const TkxPoint& C2, const TkxPoint& P);
  void SmoothCurveTo(const TkxPoint& C2, const TkxPoint& P);
  void SmoothCurveToRel(const TkxPoint& C2, const TkxPoint& P);
  void ArcTo(const TkxPoint& Start, const TkxPoint& Radii, const TkxPoint& End, bool Sweep, bool LargeArc,
             float Angle);
  void ClosePath();
  TkxPoint LastPoint() const;

  bool IsEmpty() const { return points_.empty(); }
  std::size_t Count() const { return points_.size(); }
  const TkxPathPoint& operator[](std::size_t Index) const { return points_[Index]; }
  const std::vector<TkxPathPoint>& Points() const { return points_; }

  // Min and max over every record but closes; (0, 0, 0, 0) for an empty path.
  TkxRect GetBounds() const;
  void Clear();
  // From a path: its records, then OnChanged.
  void Assign(const TPersistent* Source) override;
  void Assign(const TkxPathData& Source) { Assign(static_cast<const TPersistent*>(&Source)); }

  // The text form: "M x,y ", "L x,y ", "C x1,y1 x2,y2 x3,y3 ", "Z ".
  std::string GetData() const;
  void SetData(const std::string& Text);

  // Turns the path into a polygon (figures closed by PolygonBreak); returns the bounds' size.
  TkxPoint Flatten(TkxPolygon& Polygon, float Flatness) const;

  // Streams carry the records as the binary property "Path" when there are any.
  void DefineProperties(TFiler& Filer) override;
  // The "Path" property: a 32-bit record count, then 9 bytes per record (kind, X, Y).
  void WritePathData(TStream& Stream) const;
  // Fails (false, path unchanged) on a negative count or one larger than the bytes that remain;
  // an incomplete curve at the end is dropped.
  bool ReadPathData(TStream& Stream);

  TNotifyEvent OnChanged;

private:
  void Append(TkxPathPointKind Kind, const TkxPoint& P) { points_.push_back({Kind, P}); }
  void Changed() { OnChanged(this); }

  std::vector<TkxPathPoint> points_;
};

// Curve records come in threes; this drops a trailing curve that lacks its end or control point.
std::size_t CompleteRecordCount(const std::vector<TkxPathPoint>& Points);

class TkxSpline {
public:
  explicit TkxSpline(const TkxPolygon& Polygon);
  void Evaluate(float T, float& X, float& Y) const;

private:
  struct TCubic {
    float A = 0, B = 0, C = 0, D = 0;  // A + B x + C x^2 + D x^3
  };
  static std::vector<TCubic> Build(const std::vector<float>& Values);
  static float EvaluateOne(const std::vector<TCubic>& Segments, float T);

  std::vector<TCubic> x_;
  std::vector<TCubic> y_;
  std::size_t count_ = 0;
};

}  // namespace kx
