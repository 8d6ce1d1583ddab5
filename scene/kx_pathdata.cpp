/*
 * Turns path text, binary records or builder calls into one flat list of point records, and turns
 * that list back into text, a stream or a polygon. SetData parses through a small reader into the
 * same builders that callers use, and arcs end up there as ordinary curve records. Code that walks
 * the list takes curves three records at a time, so it first asks CompleteRecordCount how far it
 * may go. Builders and ReadPathData change the list without an event, while SetData and Clear
 * finish with OnChanged. The spline code at the end shares no state with the path: it fits one
 * cubic per gap between points and evaluates it by parameter.
 */
#include "kx_pathdata.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "kx_class_builder.h"
#include "kx_exceptions.h"
#include "kx_filer.h"
#include "kx_numtext.h"

namespace kx {

namespace {

constexpr auto kMove = TkxPathPointKind::kxPathPointMoveTo;
constexpr auto kLine = TkxPathPointKind::kxPathPointLineTo;
constexpr auto kCurve = TkxPathPointKind::kxPathPointCurveTo;
constexpr auto kClose = TkxPathPointKind::kxPathPointClose;

TkxPoint Add(const TkxPoint& A, const TkxPoint& B) { return {A.X + B.X, A.Y + B.Y}; }

// Segments one curve may be cut into when flattening: a curve that is long against a thin path's
// bounds would otherwise ask for billions of points.
constexpr std::int64_t kMaxCurveSegments = 4096;

}  // namespace

// The text form is published for designers and styles; streams carry the binary "Path".
KX_IMPLEMENT_CLASS(TkxPathData) { b.Property("Data", &TkxPathData::GetData, &TkxPathData::SetData).Stored(false); }

void TkxPathData::MoveTo(const TkxPoint& P) { Append(kMove, P); }
// On an empty path LastPoint gives (0, 0), so a leading relative move lands where the absolute one
// would.
void TkxPathData::MoveToRel(const TkxPoint& P) { Append(kMove, Add(LastPoint(), P)); }
void TkxPathData::LineTo(const TkxPoint& P) { Append(kLine, P); }
void TkxPathData::LineToRel(const TkxPoint& P) { Append(kLine, Add(LastPoint(), P)); }

void TkxPathData::HLineTo(float X) { Append(kLine, {X, points_.empty() ? 0.0f : points_.back().Point.Y}); }
void TkxPathData::VLineTo(float Y) { Append(kLine, {points_.empty() ? 0.0f : points_.back().Point.X, Y}); }

void TkxPathData::HLineToRel(float DX) {
  const TkxPoint last = LastPoint();
  Append(kLine, {last.X + DX, last.Y});
}

void TkxPathData::VLineToRel(float DY) {
  const TkxPoint last = LastPoint();
  Append(kLine, {last.X, last.Y + DY});
}

void TkxPathData::CurveTo(const TkxPoint& C1, const TkxPoint& C2, const TkxPoint& P) {
  Append(kCurve, C1);
  Append(kCurve, C2);
  Append(kCurve, P);
}

void TkxPathData::CurveToRel(const TkxPoint& C1, const TkxPoint& C2, const TkxPoint& P) {
  // The last point is read once, before CurveTo appends anything, so all three offsets count from
  // the same place. From (10, 10), the offsets (1, 0), (2, 0), (3, 0) give (11, 10), (12, 10),
  // (13, 10).
  const TkxPoint last = LastPoint();
  CurveTo(Add(last, C1), Add(last, C2), Add(last, P));
}

void TkxPathData::SmoothCurveTo(const TkxPoint& C2, const TkxPoint& P) {
  // After a curve, the record before the last is that curve's second control point. Mirroring it
  // about the end point keeps the tangent: control (8, 0) and end (10, 0) give a first control of
  // (12, 0). With fewer than three records there is nothing to mirror and C2 serves twice.
  TkxPoint c1 = C2;
  if (points_.size() >= 3) {
    const TkxPoint last = LastPoint();
    const TkxPoint before = points_[points_.size() - 2].Point;
    c1 = {2 * last.X - before.X, 2 * last.Y - before.Y};
  }
  CurveTo(c1, C2, P);
}

void TkxPathData::SmoothCurveToRel(const TkxPoint& C2, const TkxPoint& P) {
  const TkxPoint last = LastPoint();
  // This fallback is an offset and needs the last point added. The mirrored point below is
  // computed from stored records, which are absolute already, so it is passed on as it is.
  TkxPoint c1 = Add(last, C2);
  if (points_.size() >= 3) {
    const TkxPoint before = points_[points_.size() - 2].Point;
    c1 = {2 * last.X - before.X, 2 * last.Y - before.Y};
  }
  CurveTo(c1, Add(last, C2), Add(last, P));
}

// The endpoint parameterisation of an elliptical arc, turned into cubic pieces of at most a
// quarter turn each. Continues the current figure: no move record is added.
void TkxPathData::ArcTo(const TkxPoint& Start, const TkxPoint& Radii, const TkxPoint& End, bool Sweep,
                        bool LargeArc, float Angle) {
  const double x1 = Start.X, y1 = Start.Y, x2 = End.X, y2 = End.Y;
  double rx = std::fabs(double(Radii.X));
  double ry = std::fabs(double(Radii.Y));
  // Coordinates that are not finite give no arc; the path text never yields them.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
      !std::isfinite(Angle))
    return;
  // An arc that ends where it starts adds nothing; one without a radius is a straight line.
  if (x1 == x2 && y1 == y2) return;
  if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
    LineTo(End);
    return;
  }
  const double phi = double(Angle) * std::numbers::pi / 180.0;
  const double cs = std::cos(phi), sn = std::sin(phi);
  const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
  // Half the chord from End to Start, turned by -phi so that the ellipse's axes lie along x and y.
  // The centre and the angles are worked out in this frame.
  const double x1p = cs * dx + sn * dy;
  const double y1p = -sn * dx + cs * dy;
  // Above 1 the radii are too short to span the chord, and both grow by the same factor until the
  // ellipse just reaches. For a chord of 10 with radii 2 and 2, l is 25 / 4 = 6.25, the factor is
  // 2.5 and both radii become 5.
  const double l = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  if (l > 1) {
    rx *= std::sqrt(l);
    ry *= std::sqrt(l);
  }
  // Two ellipses of this size pass through both ends, with centres on opposite sides of the chord.
  // The sign picks the centre that suits the two flags.
  const double sign = LargeArc != Sweep ? 1.0 : -1.0;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // After the radii were stretched q should be zero, but rounding can leave it slightly negative.
  // Then k becomes 0, which puts the centre at the middle of the chord instead of taking the root
  // of a negative number.
  const double q = den == 0 ? 0 : (rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p) / den;
  const double k = q >= 0 ? sign * std::sqrt(q) : 0;
  const double cxp = k * rx * y1p / ry;
  const double cyp = -k * ry * x1p / rx;
  const double cx = cs * cxp - sn * cyp + (x1 + x2) / 2;
  const double cy = sn * cxp + cs * cyp + (y1 + y2) / 2;

  // The start (u) and the end (v) as seen from the centre, divided by the radii, so that the
  // ellipse becomes a unit circle and plain angles apply.
  const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
  const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
  const double ulen = std::hypot(ux, uy), vlen = std::hypot(vx, vy);
  if (ulen == 0 || vlen == 0) {
    LineTo(End);
    return;
  }
  // Rounding can push the cosine a little past 1, where acos gives NaN, hence the clamp. As acos
  // covers the upper half circle alone, the sign of uy supplies the lower one.
  double theta1 = std::acos(std::clamp(ux / ulen, -1.0, 1.0));
  if (uy < 0) theta1 = -theta1;
  double dtheta = std::acos(std::clamp((ux * vx + uy * vy) / (ulen * vlen), -1.0, 1.0));
  if (ux * vy - uy * vx < 0) dtheta = -dtheta;
  const double twoPi = 2 * std::numbers::pi;
  // So far dtheta is the shorter turn, with its sign. If Sweep asks for the other direction, the
  // turn goes the long way round: +90 degrees with Sweep false becomes -270.
  if (!Sweep && dtheta > 0) dtheta -= twoPi;
  if (Sweep && dtheta < 0) dtheta += twoPi;

  theta1 -= std::trunc(theta1 / twoPi) * twoPi;
  dtheta = std::clamp(dtheta, -twoPi, twoPi);
  if (std::fabs(dtheta) < 1e-10) return;

  if (!std::isfinite(theta1) || !std::isfinite(dtheta)) {
    LineTo(End);
    return;
  }

  // At most four quarter turns plus the remainder: the count is fixed before the loop so that no
  // exit depends on comparing a computed angle.
  const std::size_t first = points_.size();
  // Pieces are laid in the direction of the turn. A turn of 200 degrees gives pieces of 90, 90 and
  // 20.
  const double quarter = dtheta < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  double done = 0;
  double a = theta1;
  for (int piece = 0; piece < 5; ++piece) {
    double s = quarter;
    bool last = piece == 4;
    // The 0.01 radian tolerance lets a piece that almost reaches the end absorb the difference:
    // 90.3 degrees is one curve, not a quarter turn followed by a sliver.
    if (std::fabs(dtheta - (done + s)) < 0.01 || std::fabs(done + s) > std::fabs(dtheta)) last = true;
    if (last) s = dtheta - done;
    // A piece without width is left out, which also keeps y0 away from zero in the division below.
    if (std::fabs(s) >= 1e-10) {
      // The piece is built as a unit arc lying evenly about the x axis, from -s/2 to s/2. The
      // control points sit on the tangents at its ends; the result is then turned to its place and
      // scaled by the radii. The arc's first point is not among the three, because the figure is
      // expected to stand there already.
      const double x0 = std::cos(s / 2), y0 = std::sin(s / 2);
      const double tx = (1 - x0) * 4 / 3;
      const double ty = y0 - tx * x0 / y0;
      const double px[3] = {x0 + tx, x0 + tx, x0};
      const double py[3] = {-ty, ty, y0};
      const double turn = a + s / 2;
      const double tc = std::cos(turn), ts = std::sin(turn);
      TkxPoint p[3];
      for (int i = 0; i < 3; ++i)
        p[i] = {float((px[i] * tc - py[i] * ts) * rx), float((px[i] * ts + py[i] * tc) * ry)};
      CurveTo(p[0], p[1], p[2]);
    }
    if (last) break;
    done += s;
    a += s;
  }
  // Rotate about the origin, then move to the centre.
  for (std::size_t i = first; i < points_.size(); ++i) {
    // The loop begins at the count taken before the pieces were added, so earlier records keep
    // their place. Control points may be mapped like end points because rotation and shift carry a
    // cubic over exactly.
    const double x = points_[i].Point.X, y = points_[i].Point.Y;
    points_[i].Point = {float(x * cs - y * sn + cx), float(x * sn + y * cs + cy)};
  }
}

// The point of a close record is a filler: GetBounds skips it and Flatten closes to the figure
// start it has remembered.
void TkxPathData::ClosePath() { Append(kClose, {0, 0}); }

TkxPoint TkxPathData::LastPoint() const { return points_.empty() ? TkxPoint{0, 0} : points_.back().Point; }

TkxRect TkxPathData::GetBounds() const {
  if (points_.empty()) return {0, 0, 0, 0};
  // The rectangle starts inside out, so that the first point can replace all four sides. Control
  // points count too, so the bounds can be larger than the curve that is drawn.
  TkxRect r{65535, 65535, -65535, -65535};
  for (const auto& p : points_) {
    if (p.Kind == kClose) continue;
    r.Left = std::min(r.Left, p.Point.X);
    r.Top = std::min(r.Top, p.Point.Y);
    r.Right = std::max(r.Right, p.Point.X);
    r.Bottom = std::max(r.Bottom, p.Point.Y);
  }
  return r;
}

void TkxPathData::Clear() {
  points_.clear();
  Changed();
}

void TkxPathData::Assign(const TPersistent* Source) {
  // A null source or one of another class gives a null pointer here and goes to the base class.
  // Assigning a path to itself skips the copy but still fires the event.
  auto* src = dynamic_cast<const TkxPathData*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  if (src != this) points_ = src->points_;
  Changed();
}

std::size_t CompleteRecordCount(const std::vector<TkxPathPoint>& Points) {
  const std::size_t n = Points.size();
  for (std::size_t i = 0; i < n;) {
    // Steps over a curve as a unit and returns the index of the first one that runs past the end.
    // A move and two curve records give 1, a move and three give 4.
    if (Points[i].Kind != kCurve) {
      ++i;
      continue;
    }
    if (i + 2 >= n) return i;
    i += 3;
  }
  return n;
}

std::string TkxPathData::GetData() const {
  std::string s;
  // With n from here, reading i + 1 and i + 2 below stays inside the list. Every letter written is
  // an absolute one, so relative commands given to SetData come back as absolute coordinates.
  const std::size_t n = CompleteRecordCount(points_);
  auto point = [&](const TkxPoint& p) { s += FloatToDotText(p.X) + "," + FloatToDotText(p.Y) + " "; };
  for (std::size_t i = 0; i < n; ++i) {
    switch (points_[i].Kind) {
      case kMove:
        s += "M ";
        point(points_[i].Point);
        break;
      case kLine:
        s += "L ";
        point(points_[i].Point);
        break;
      case kCurve:
        s += "C ";
        point(points_[i].Point);
        point(points_[i + 1].Point);
        point(points_[i + 2].Point);
        i += 2;
        break;
      case kClose:
        s += "Z ";
        break;
    }
  }
  return s;
}

namespace {

// Reads the path text: each scan skips the blanks before its token and leaves the position at the
// first character it did not consume.
class TPathTextReader {
public:
  explicit TPathTextReader(std::string Text) : text_(std::move(Text)) {}

  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The zero character stands for the end of the text; it is neither a digit nor a minus, so
  // NextStartsNumber needs no end test of its own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool NextStartsNumber() const {
    const char c = Peek();
    return (c >= '0' && c <= '9') || c == '-';
  }

  // Returns a whole run of adjacent letters, such as "zM", or an empty string where no command
  // letter stands.
  std::string Commands() {
    SkipBlanks(false);
    static constexpr std::string_view kLetters = "zmlchvsqtaZMLCHVSQTA";
    const std::size_t start = pos_;
    while (!AtEnd() && kLetters.find(text_[pos_]) != std::string_view::npos) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  float Number(bool InPoint = false) {
    SkipBlanks(InPoint);
    const std::size_t start = pos_;
    while (!AtEnd()) {
      const char c = text_[pos_];
      // A minus is taken at the start of a number and ends it elsewhere, so "10-5" reads as 10 and
      // then -5.
      if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && pos_ == start))
        ++pos_;
      else
        break;
    }
    const float v = DotTextToFloat(text_.substr(start, pos_ - start));
    // A number beyond the float range is bad text: the letter fails and reading stops here.
    if (!std::isfinite(v)) {
      pos_ = start;
      throw EConvertError("Number out of range in path text");
    }
    return v;
  }

  TkxPoint Point() {
    SkipBlanks(true);
    const float x = Number(true);
    SkipBlanks(true);
    const float y = Number(true);
    // NextStartsNumber looks at the current character without skipping, so the separators after a
    // point must be gone by now or a repeated group would go unseen.
    SkipBlanks(true);
    return {x, y};
  }

private:
  void SkipBlanks(bool Commas) {
    while (!AtEnd() && (text_[pos_] == ' ' || (Commas && text_[pos_] == ','))) ++pos_;
  }

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace

void TkxPathData::SetData(const std::string& Text) {
  std::string text;
  text.reserve(Text.size());
  for (char c : Text)
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  // The old records go before parsing starts, so text that turns out bad part way leaves what was
  // read up to there, not the former path.
  points_.clear();
  TPathTextReader in(std::move(text));

  // Runs the action once for the letter and again for as long as another number follows: "L 1,1
  // 2,2" adds two lines.
  auto repeated = [&](auto&& action) {
    do action();
    while (in.NextStartsNumber());
  };
  for (;;) {
    const std::size_t before = in.Position();
    const std::string commands = in.Commands();
    for (char letter : commands) {
      try {
        switch (letter) {
          case 'Z':
          case 'z':
            ClosePath();
            break;
          case 'M':
            repeated([&] { MoveTo(in.Point()); });
            break;
          case 'm':
            repeated([&] { MoveToRel(in.Point()); });
            break;
          case 'L':
            repeated([&] { LineTo(in.Point()); });
            break;
          case 'l':
            repeated([&] { LineToRel(in.Point()); });
            break;
          case 'C':
          case 'c':
            repeated([&] {
              const TkxPoint c1 = in.Point();
              const TkxPoint c2 = in.Point();
              const TkxPoint p = in.Point();
              if (letter == 'C')
                CurveTo(c1, c2, p);
              else
                CurveToRel(c1, c2, p);
            });
            break;
          case 'S':
          case 's':
            repeated([&] {
              const TkxPoint c2 = in.Point();
              const TkxPoint p = in.Point();
              if (letter == 'S')
                SmoothCurveTo(c2, p);
              else
                SmoothCurveToRel(c2, p);
            });
            break;
          case 'H':
            HLineTo(in.Number());
            break;
          case 'h':
            HLineToRel(in.Number());
            break;
          case 'V':
            VLineTo(in.Number());
            break;
          case 'v':
            VLineToRel(in.Number());
            break;
          case 'Q':
          case 'q':
            // Quadratic segments add nothing.
            in.Point();
            // Both points are still read, so that the position moves past them to the next letter.
            in.Point();
            break;
          case 'T':
          case 't':
            in.Point();
            break;
          case 'A':
          case 'a': {
            // For the relative form just the end point is an offset; radii, angle and flags mean
            // the same in both.
            const TkxPoint start = LastPoint();
            const TkxPoint radii = in.Point();
            const float angle = in.Number();
            // The two flags are read as one point, X for the large arc and Y for the sweep, while
            // ArcTo takes the sweep first. "0,1" therefore gives Sweep true and LargeArc false.
            const TkxPoint flags = in.Point();
            TkxPoint end = in.Point();
            if (letter == 'a') end = Add(end, start);
            ArcTo(start, radii, end, flags.Y == 1, flags.X == 1, angle);
            break;
          }
          default:
            break;
        }
      } catch (const EConvertError&) {
        // A missing or malformed number ends this letter's action only.
      }
    }
    // A round that moved past neither a letter nor a blank can't get further, be it at the end or
    // at unreadable text. Without this test the loop would not finish.
    if (in.Position() == before) break;
  }
  Changed();
}

TkxPoint TkxPathData::Flatten(TkxPolygon& Polygon, float Flatness) const {
  Polygon.clear();
  if (points_.empty()) return {0, 0};
  const TkxRect b = GetBounds();
  // The step is a hundredth of the shorter side of the bounds times Flatness, but at least 0.25.
  // Bounds of 200 by 100 with Flatness 1 give a step of 1; a horizontal line has no height and
  // gets 0.25.
  const float step = std::max(std::min(WidthOf(b) / 100, HeightOf(b) / 100) * Flatness, 0.25f);
  const std::size_t n = CompleteRecordCount(points_);
  TkxPoint current{0, 0};
  TkxPoint figureStart{0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const TkxPathPoint& rec = points_[i];
    switch (rec.Kind) {
      case kMove:
        Polygon.push_back(rec.Point);
        current = figureStart = rec.Point;
        break;
      case kLine:
        Polygon.push_back(rec.Point);
        current = rec.Point;
        break;
      case kCurve: {
        const TkxPoint p0 = current, p1 = rec.Point, p2 = points_[i + 1].Point, p3 = points_[i + 2].Point;
        i += 2;
        // The distance from the first control point to the end stands in for the curve's length.
        // The count is really the number of points pushed, both ends included: 5 gives t = 0,
        // 0.25, 0.5, 0.75, 1. The lower limit of 2 keeps the division by segments - 1 from being
        // one by zero.
        const double dist = std::hypot(double(p3.X) - p1.X, double(p3.Y) - p1.Y);
        const std::int64_t segments = std::clamp<std::int64_t>(Round(dist / step), 2, kMaxCurveSegments);
        // The curve as a polynomial in t, so that each point costs a few multiplications. At t = 1
        // the coefficients and p0 add up to p3.
        const double cx = 3.0 * (double(p1.X) - p0.X), cy = 3.0 * (double(p1.Y) - p0.Y);
        const double bx = 3.0 * (double(p2.X) - p1.X) - cx, by = 3.0 * (double(p2.Y) - p1.Y) - cy;
        const double ax = double(p3.X) - p0.X - cx - bx, ay = double(p3.Y) - p0.Y - cy - by;
        for (std::int64_t k = 0; k < segments; ++k) {
          const double t = double(k) / double(segments - 1);
          Polygon.push_back({float(((ax * t + bx) * t + cx) * t + p0.X), float(((ay * t + by) * t + cy) * t + p0.Y)});
        }
        current = p3;
        break;
      }
      case kClose:
        Polygon.push_back(figureStart);
        Polygon.push_back(PolygonBreak);
        break;
    }
  }
  return {std::fabs(b.Right - b.Left), std::fabs(b.Bottom - b.Top)};
}

void TkxPathData::WritePathData(TStream& Stream) const {
  const auto count = std::int32_t(points_.size());
  Stream.WriteValue(count);
  for (const auto& p : points_) {
    // Packed by hand, with the kind in byte 0, X in bytes 1 to 4 and Y in 5 to 8, so that no
    // struct padding reaches the stream. Three records take 4 + 27 bytes.
    std::uint8_t rec[9];
    rec[0] = std::uint8_t(p.Kind);
    std::memcpy(rec + 1, &p.Point.X, 4);
    std::memcpy(rec + 5, &p.Point.Y, 4);
    Stream.WriteBuffer(rec, sizeof rec);
  }
}

bool TkxPathData::ReadPathData(TStream& Stream) {
  std::int32_t count = 0;
  if (Stream.Read(&count, 4) != 4) return false;
  // Checked before the vector is allocated, so a damaged count can't ask for huge memory. The
  // product is taken in 64 bits because 300 million records times 9 would overflow 32.
  if (count < 0 || std::int64_t(count) * 9 > Stream.Remaining()) return false;
  std::vector<TkxPathPoint> points(static_cast<std::size_t>(count));
  for (auto& p : points) {
    std::uint8_t rec[9];
    if (Stream.Read(rec, sizeof rec) != sizeof rec) return false;
    // Close is the highest kind, so a larger byte is no kind at all and must not reach the
    // switches over it.
    if (rec[0] > std::uint8_t(kClose)) return false;
    p.Kind = TkxPathPointKind(rec[0]);
    std::memcpy(&p.Point.X, rec + 1, 4);
    std::memcpy(&p.Point.Y, rec + 5, 4);
  }
  points.resize(CompleteRecordCount(points));
  points_ = std::move(points);
  return true;
}

void TkxPathData::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Path",
      [this](TStream& S) {
        if (!ReadPathData(S)) throw EReadError("Invalid path data");
      },
      [this](TStream& S) { WritePathData(S); }, !points_.empty());
}

// ---- TkxSpline

TkxSpline::TkxSpline(const TkxPolygon& Polygon) : count_(Polygon.size()) {
  // X and Y are fitted apart, each as a function of the point's index, so a parameter of 1.5 lies
  // between points 1 and 2.
  std::vector<float> xs, ys;
  xs.reserve(count_);
  ys.reserve(count_);
  for (const auto& p : Polygon) {
    xs.push_back(p.X);
    ys.push_back(p.Y);
  }
  x_ = Build(xs);
  y_ = Build(ys);
}

// Natural cubic spline with unit spacing: the derivatives solve a tridiagonal system by a
// Cholesky factorisation; each segment is a cubic in t = x - i. A single point is a constant.
std::vector<TkxSpline::TCubic> TkxSpline::Build(const std::vector<float>& y) {
  const std::size_t n = y.size();
  if (n == 0) return {};
  if (n == 1) return {TCubic{y[0], 0, 0, 0}};
  std::vector<double> rhs(n), diag(n), sub(n), d(n);
  // Inner rows state d[i-1] + 4 d[i] + d[i+1] = 3 (y[i+1] - y[i-1]). The end rows have 2 on the
  // diagonal, which makes the second derivative zero there.
  rhs[0] = 3.0 * (double(y[1]) - y[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) rhs[i] = 3.0 * (double(y[i + 1]) - y[i - 1]);
  rhs[n - 1] = 3.0 * (double(y[n - 1]) - y[n - 2]);
  diag[0] = std::sqrt(2.0);
  for (std::size_t i = 1; i < n; ++i) {
    sub[i] = 1.0 / diag[i - 1];
    // The square of sub[i] is at most 0.5, so the root is taken of at least 1.5 and no division by
    // diag can fail.
    diag[i] = std::sqrt((i + 1 == n ? 2.0 : 4.0) - sub[i] * sub[i]);
  }
  std::vector<double> z(n);
  z[0] = rhs[0] / diag[0];
  for (std::size_t i = 1; i < n; ++i) z[i] = (rhs[i] - sub[i] * z[i - 1]) / diag[i];
  d[n - 1] = z[n - 1] / diag[n - 1];
  // Back substitution from n - 2 down to 0; the test comes before the decrement because the index
  // is unsigned.
  for (std::size_t i = n - 1; i-- > 0;) d[i] = (z[i] - sub[i + 1] * d[i + 1]) / diag[i];
  std::vector<TCubic> segments(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double y0 = y[i], y1 = y[i + 1];
    // The cubic takes y0 and slope d[i] at t = 0, and y1 and slope d[i + 1] at t = 1. For the
    // values 0 and 1 both slopes are 1 and C and D vanish, leaving a straight line.
    segments[i] = {float(y0), float(d[i]), float(3 * (y1 - y0) - 2 * d[i] - d[i + 1]),
                   float(2 * (y0 - y1) + d[i] + d[i + 1])};
  }
  return segments;
}

float TkxSpline::EvaluateOne(const std::vector<TCubic>& Segments, float T) {
  if (Segments.empty()) return 0;
  // A single constant segment comes from one point or from two equal ones.
  if (Segments.size() == 1 && Segments[0].B == 0 && Segments[0].C == 0 && Segments[0].D == 0) return Segments[0].A;
  const std::int64_t n = std::int64_t(Segments.size()) + 1;
  std::int64_t k;
  if (T <= 0)
    k = 0;
  else if (T > float(n - 1))
    k = n - 1;
  else
    k = Trunc(T);
  // The last point has no segment of its own: with four points, T = 3 uses segment 2 at t = 1. As
  // t is not clamped, a T outside the range carries on the first or last cubic.
  if (k >= n - 1) k = n - 2;
  const TCubic& c = Segments[std::size_t(k)];
  const double t = double(T) - double(k);
  return float(((c.D * t + c.C) * t + c.B) * t + c.A);
}

void TkxSpline::Evaluate(float T, float& X, float& Y) const {
  X = EvaluateOne(x_, T);
  Y = EvaluateOne(y_, T);
}

}  // namespace kx
