/*
 * Feeds path text, builder calls and binary records into TkxPathData and compares the records,
 * text, bounds and flattened points that come out. Text goes in through SetData, which turns
 * relative and shorthand commands into absolute move, line, curve and close records; a curve takes
 * three records in a row, two control points and then its end. GetData, Flatten, GetBounds and
 * WritePathData then work from those records, so the later tests lean on the record layout the
 * first ones fix. Bad input is expected to end a reading early or fail it with a bounded result.
 * The last test covers TkxSpline, which is built from a polygon and evaluated by point index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kx_locale_guard.h"
#include "kx_pathdata.h"

namespace {

using kx::TkxPathData;
using kx::TkxPathPoint;
using kx::TkxPoint;
using K = kx::TkxPathPointKind;

constexpr K M = K::kxPathPointMoveTo;
constexpr K L = K::kxPathPointLineTo;
constexpr K C = K::kxPathPointCurveTo;
constexpr K Z = K::kxPathPointClose;

// Returns the records by value, so the result outlives the local path object.
std::vector<TkxPathPoint> Parse(const std::string& Text) {
  TkxPathData p;
  p.SetData(Text);
  return p.Points();
}

struct TextCase {
  const char* Text;
  std::vector<TkxPathPoint> Expected;
};

TEST(PathText, ReadsCommands) {
  // The rows also fix the less usual readings. A second pair after M is another move, not a line.
  // Q and T are passed over without a record, yet the L after them is still read. A coordinate
  // that is no number, or an unknown letter, ends the reading and keeps the records before it.
  // Relative points build on the last point: m 2,3 after (1,1) gives (3,4), l 1,1 gives (4,5), and
  // H 7 keeps the Y of 5.
  const TextCase cases[] = {
      {"M 0,0 L 10,0 L 10,10 Z ", {{M, {0, 0}}, {L, {10, 0}}, {L, {10, 10}}, {Z, {0, 0}}}},
      {"M 0,0 L 10,10", {{M, {0, 0}}, {L, {10, 10}}}},
      {"M0,0 h10 v 10 h-10 z", {{M, {0, 0}}, {L, {10, 0}}, {L, {10, 10}}, {L, {0, 10}}, {Z, {0, 0}}}},
      {"M 0,0 L 1,1 2,2", {{M, {0, 0}}, {L, {1, 1}}, {L, {2, 2}}}},
      {"M 0,0 1,1", {{M, {0, 0}}, {M, {1, 1}}}},
      {"M 0,0 Q 1,1 2,2 L 3,3", {{M, {0, 0}}, {L, {3, 3}}}},
      {"M 0,0 T 1,1 L 3,3", {{M, {0, 0}}, {L, {3, 3}}}},
      {"M 1,2 L x,3 L 4,5", {{M, {1, 2}}}},
      {"M 1,2 L 3,4 e 5,6", {{M, {1, 2}}, {L, {3, 4}}}},
      {"M 1,1 m 2,3 l 1,1 H 7 V 9", {{M, {1, 1}}, {M, {3, 4}}, {L, {4, 5}}, {L, {7, 5}}, {L, {7, 9}}}},
      {"M\t1,1\r\nL 2,\n2", {{M, {1, 1}}, {L, {2, 2}}}},
      {"M -1.5,-2 L 3.25,-4", {{M, {-1.5f, -2}}, {L, {3.25f, -4}}}},
      {"M 0,0 C 1,2 3,4 5,6 7,8 9,10 11,12",
       {{M, {0, 0}}, {C, {1, 2}}, {C, {3, 4}}, {C, {5, 6}}, {C, {7, 8}}, {C, {9, 10}}, {C, {11, 12}}}},
      {"M 10,10 c 1,2 3,4 5,6", {{M, {10, 10}}, {C, {11, 12}}, {C, {13, 14}}, {C, {15, 16}}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(PathText, SmoothCurvesReflectThePreviousControlPoint) {
  // The missing first control point is the previous second one mirrored through the current point:
  // (10,10) through (10,0) is (2 * 10 - 10, 2 * 0 - 10) = (10,-10). The relative form must give
  // the same records, since 10,-10 and 10,0 count from (10,0).
  const TextCase cases[] = {
      {"M 0,0 C 0,10 10,10 10,0 S 20,-10 20,0",
       {{M, {0, 0}}, {C, {0, 10}}, {C, {10, 10}}, {C, {10, 0}}, {C, {10, -10}}, {C, {20, -10}}, {C, {20, 0}}}},
      {"M 0,0 C 0,10 10,10 10,0 s 10,-10 10,0",
       {{M, {0, 0}}, {C, {0, 10}}, {C, {10, 10}}, {C, {10, 0}}, {C, {10, -10}}, {C, {20, -10}}, {C, {20, 0}}}},
      // Fewer than three records: the first control point is the second one.
      {"M 5,5 S 8,9 10,10", {{M, {5, 5}}, {C, {8, 9}}, {C, {8, 9}}, {C, {10, 10}}}},
      {"M 5,5 s 3,4 5,5", {{M, {5, 5}}, {C, {8, 9}}, {C, {8, 9}}, {C, {10, 10}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Text), c.Expected) << c.Text;
}

// The tolerance is absolute and applies to X and Y separately.
void ExpectNear(const TkxPoint& A, const TkxPoint& B, float Tol = 1e-3f) {
  EXPECT_NEAR(A.X, B.X, Tol);
  EXPECT_NEAR(A.Y, B.Y, Tol);
}

TEST(PathText, ArcsBecomeCurvesOnTheEllipse) {
  struct ArcCase {
    const char* Text;
    TkxPoint Centre;
    float Rx, Ry;
    std::size_t Curves;
  };
  // The number of curves follows the angle swept, one for each quarter turn: a half circle gives
  // 2, a quarter 1 and three quarters 3. In the third row the end points lie 20 apart, so the
  // radius of 1 has to grow to 10.
  const ArcCase cases[] = {
      // Half circle of radius 10 from (0,0) to (20,0), both sweeps.
      {"M 0,0 A 10,10 0 0,1 20,0", {10, 0}, 10, 10, 2},
      {"M 0,0 A 10,10 0 0,0 20,0", {10, 0}, 10, 10, 2},
      // Radii too small are scaled up to reach the end point.
      {"M 0,0 A 1,1 0 0,1 20,0", {10, 0}, 10, 10, 2},
      // A relative end point; a quarter of an ellipse.
      {"M 10,0 a 10,5 0 0,1 -10,5", {0, 0}, 10, 5, 1},
      // The large arc through two points a quarter turn apart on circles of radius 10: swept
      // clockwise, it goes round the centre (10, 10).
      {"M 10,0 A 10,10 0 1,1 0,10", {10, 10}, 10, 10, 3},
      {"M 10,0 A 10,10 0 0,1 0,10", {0, 0}, 10, 10, 1},
  };
  for (const auto& c : cases) {
    TkxPathData p;
    p.SetData(c.Text);
    // One move record, then three records for each curve; checked with ASSERT because the indexing
    // below relies on it.
    ASSERT_EQ(p.Count(), 1 + 3 * c.Curves) << c.Text;
    // Records 3, 6, 9 and so on are the curve ends, which must lie on the ellipse; the control
    // points between them do not.
    for (std::size_t i = 3; i < p.Count(); i += 3) {
      const TkxPoint e = p[i].Point;
      // Dividing by the radii turns the ellipse into a unit circle. This holds only because each
      // arc in the table has a rotation of 0.
      const float dx = (e.X - c.Centre.X) / c.Rx, dy = (e.Y - c.Centre.Y) / c.Ry;
      EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 1e-4f) << c.Text << " end of piece " << i / 3;
    }
  }
  // Sweep decides the side: with sweep on (clockwise on a y-down surface) the half circle from
  // (0,0) to (20,0) passes above the line, at y = -10.
  TkxPathData cw, ccw;
  cw.SetData("M 0,0 A 10,10 0 0,1 20,0");
  ccw.SetData("M 0,0 A 10,10 0 0,0 20,0");
  // Record 3 ends the first of the two quarter curves, which is the top or bottom of the circle
  // round (10,0).
  ExpectNear(cw[3].Point, {10, -10});
  ExpectNear(ccw[3].Point, {10, 10});
  ExpectNear(cw.LastPoint(), {20, 0});
  ExpectNear(ccw.LastPoint(), {20, 0});
}

TEST(PathText, DegenerateArcsStayInsideTheirCommand) {
  // An arc that ends where it starts adds no record, and one with a zero radius becomes a straight
  // line to its end. In the first text the L after the arc must still be read, so the arc has to
  // consume all its numbers.
  EXPECT_EQ(Parse("M 5,5 A 10,10 0 0,1 5,5 L 1,1"), (std::vector<TkxPathPoint>{{M, {5, 5}}, {L, {1, 1}}}));
  EXPECT_EQ(Parse("M 5,5 A 0,10 0 0,1 9,9"), (std::vector<TkxPathPoint>{{M, {5, 5}}, {L, {9, 9}}}));
}

TEST(PathText, MalformedTextEndsTheReadingCleanly) {
  const char* texts[] = {
      "M", "M-", "M 1,", "L--1,2", "C 1,2 3", "A 1,1 0 0,1", "A 0,0 0 0,0 0,0", "M 1.2.3,4", "Z Z z M",
      "M 999999999999999999999999999999999999999999999,1 L 1,-99999999999999999999999999999999999999999999",
      "M 0,0 A 1e-30,1e-30 0 1,1 100000,100000", "\x01\x02 M 1,1", "mlchvsqtaMLCHVSQTAZ",
  };
  // There is no expectation in this loop: a text passes if reading, flattening and writing it come
  // to an end without a crash.
  for (const char* t : texts) {
    TkxPathData p;
    p.SetData(t);
    kx::TkxPolygon poly;
    p.Flatten(poly, 1);
    (void)p.GetData();
  }
  // A long curve in a path with no height stays within a bounded number of points.
  TkxPathData thin;
  // The zero height would bring the step down to its floor of 0.25. The 2,000,000 from the first
  // control point to the end would then ask for 8,000,000 points, hence the upper bound checked
  // below.
  thin.SetData("M 0,0 C 1000000,0 2000000,0 3000000,0");
  kx::TkxPolygon poly;
  thin.Flatten(poly, 1);
  EXPECT_LE(poly.size(), 5000u);
  // Limiting the number of points must not cost the exact end of the curve.
  EXPECT_EQ(poly.back(), (TkxPoint{3000000, 0}));
}

// Numbers beyond the float range end the reading as bad text does; before they did, an arc from
// an infinite start point added curves until memory ran out.
TEST(PathText, NumbersBeyondTheFloatRangeEndTheReading) {
  // 45 nines are nearly 1e45, while the largest float is about 3.4e38.
  const std::string huge(45, '9');
  struct Case {
    std::string Text;
    std::vector<TkxPathPoint> Expected;
  };
  // The huge number stands in turn in a move, a line, an arc's end, an arc's radius and a
  // horizontal line. The command that holds it leaves no record at all, and nothing after it is
  // read.
  const Case cases[] = {
      {"M " + huge + ",0 A 1,1 0 1,1 0,0", {}},
      {"M 1,2 L -" + huge + ",3 L 4,5", {{M, {1, 2}}}},
      {"M 1,2 A 1,1 0 1,1 " + huge + ",0 L 4,5", {{M, {1, 2}}}},
      {"M 1,2 A " + huge + ",1 0 1,1 3,0", {{M, {1, 2}}}},
      {"M 1,2 h " + huge + " L 4,5", {{M, {1, 2}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Text), c.Expected) << c.Text;
}

TEST(PathData, ArcsFromPointsThatAreNotNumbersAddABoundedPath) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const TkxPoint points[] = {{inf, 0}, {0, -inf}, {nan, 0}, {1, nan}};
  // These calls go straight to ArcTo, past the number check of the text reader, so ArcTo has to
  // bound its own output. The odd point is tried once as the start and once as the end.
  for (const TkxPoint& start : points) {
    TkxPathData p;
    p.ArcTo(start, {1, 1}, {0, 0}, true, true, 0);
    p.ArcTo({0, 0}, {1, 1}, start, false, true, 0);
    // Both arcs were added to the same path, so the limit is 15 records for each of them.
    EXPECT_LE(p.Count(), 2 * 15u);
  }
  TkxPathData p;
  p.ArcTo({0, 0}, {1, 1}, {1, 1}, true, true, nan);
  EXPECT_LE(p.Count(), 15u);
}

TEST(PathText, WritesAndReadsBack) {
  // German number format has a decimal comma, while in path text the comma divides X from Y.
  // Reading and writing must therefore not follow the current locale.
  kxtest::LocaleGuard german("de_DE.UTF-8");
  // These texts are in the exact form GetData writes: absolute commands, three decimals for a
  // fraction and none for a whole number, one C for three points, and a space after each command.
  // Other spellings would be read but not come back unchanged.
  const char* texts[] = {
      "M 0,0 L 10,0 L 10,10 Z ",
      "M 0,1 L 1,1 L 0.500,0 L 0,1 Z ",
      "M -2.250,3 C 1,2 3,4 5.125,6 Z M 7,8 ",
      "",
  };
  for (const char* t : texts) {
    TkxPathData p;
    p.SetData(t);
    EXPECT_EQ(p.GetData(), t);
  }
  TkxPathData rel;
  // Relative input is written back as absolute points: from (3,1), v 2 gives (3,3) and h -2 gives
  // (1,3).
  rel.SetData("m 1,1 l 2,0 v 2 h -2 z");
  EXPECT_EQ(rel.GetData(), "M 1,1 L 3,1 L 3,3 L 1,3 Z ");
}

TEST(PathText, SetDataFiresOnceAndClearFires) {
  TkxPathData p;
  int fired = 0;
  p.OnChanged = [&](kx::TObject*) { ++fired; };
  // Four commands, one notification: SetData reports the finished path and not each record. The
  // builder calls below report nothing, so a caller who uses them gets no OnChanged.
  p.SetData("M 0,0 L 1,1 L 2,2 Z");
  EXPECT_EQ(fired, 1);
  p.MoveTo({3, 3});
  p.LineToRel({1, 1});
  EXPECT_EQ(fired, 1);
  p.Clear();
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(p.IsEmpty());
}

TEST(PathData, BuildersAndLastPoint) {
  TkxPathData p;
  EXPECT_EQ(p.LastPoint(), (TkxPoint{0, 0}));
  p.HLineTo(4);  // no records: the missing coordinate is 0
  p.VLineToRel(3);
  // The three points all count from (4,3), the point before the curve, and not from each other:
  // (5,3), (5,4), (4,4).
  p.CurveToRel({1, 0}, {1, 1}, {0, 1});
  p.ClosePath();
  EXPECT_EQ(p.LastPoint(), (TkxPoint{0, 0}));
  // The close record holds (0,0), and the relative move counts from there.
  p.MoveToRel({2, 2});
  EXPECT_EQ(p.Points(), (std::vector<TkxPathPoint>{{L, {4, 0}},
                                                    {L, {4, 3}},
                                                    {C, {5, 3}},
                                                    {C, {5, 4}},
                                                    {C, {4, 4}},
                                                    {Z, {0, 0}},
                                                    {M, {2, 2}}}));
}

TEST(PathData, BoundsCountControlPoints) {
  TkxPathData p;
  EXPECT_EQ(p.GetBounds(), (kx::TkxRect{0, 0, 0, 0}));
  p.MoveTo({0, 0});
  p.CurveTo({-5, 20}, {15, -3}, {10, 10});
  p.ClosePath();
  // The extremes come from the control points (-5,20) and (15,-3), so the box can be larger than
  // the drawn curve.
  EXPECT_EQ(p.GetBounds(), (kx::TkxRect{-5, -3, 15, 20}));
  TkxPathData closes;
  closes.ClosePath();
  // A path with nothing but a close is not empty, yet no point widens the box, so the inverted
  // starting values come back. Callers that test only IsEmpty will meet this rectangle.
  EXPECT_EQ(closes.GetBounds(), (kx::TkxRect{65535, 65535, -65535, -65535}));
}

TEST(PathData, FlattenLinesClosesAndCurves) {
  TkxPathData p;
  // Starts with a stale point to show that Flatten empties the polygon, even when the path has no
  // records.
  kx::TkxPolygon poly{{1, 1}};
  EXPECT_EQ(p.Flatten(poly, 1), (TkxPoint{0, 0}));
  EXPECT_TRUE(poly.empty());

  p.SetData("M 0,0 L 10,0 L 10,10 Z M 20,20 L 30,20");
  EXPECT_EQ(p.Flatten(poly, 1), (TkxPoint{30, 20}));
  // Closing adds the start point of the figure again and then PolygonBreak, which keeps the next
  // figure from being joined to this one.
  EXPECT_EQ(poly, (kx::TkxPolygon{{0, 0}, {10, 0}, {10, 10}, {0, 0}, kx::PolygonBreak, {20, 20}, {30, 20}}));

  // A 10 x 10 path: step 0.1 is raised to 0.25; the curve's end is sqrt(200) from its first
  // control point, so Round(56.57) = 57 points from the current point to the end.
  TkxPathData curve;
  curve.MoveTo({0, 0});
  curve.CurveTo({0, 10}, {10, 10}, {10, 0});
  curve.Flatten(poly, 1);
  ASSERT_EQ(poly.size(), 1u + 57u);
  // The curve emits its own start, so the current point appears twice: once from the move and once
  // as the first of the 57.
  EXPECT_EQ(poly[1], (TkxPoint{0, 0}));
  EXPECT_EQ(poly.back(), (TkxPoint{10, 0}));
  // The 57 points run from 0 to 1 in 56 equal steps, so number 28 is the middle: X = (3 * 10 + 10)
  // / 8 = 5 and Y = (3 * 10 + 3 * 10) / 8 = 7.5.
  ExpectNear(poly[1 + 28], {5, 7.5f}, 1e-4f);
  // A coarser flatness on a larger path.
  TkxPathData big;
  big.MoveTo({0, 0});
  big.CurveTo({0, 1000}, {1000, 1000}, {1000, 0});
  big.Flatten(poly, 2);  // step min(10, 10) x 2 = 20; 1414.2 / 20 = 70.7 -> 71
  EXPECT_EQ(poly.size(), 1u + 71u);
}

TEST(PathData, BinaryPayload) {
  TkxPathData p;
  p.MoveTo({1, 2});
  kx::TMemoryStream s;
  p.WritePathData(s);
  // One record takes 13 bytes: a count of 4, a kind of 1 and two coordinates of 4 each, in the
  // order the payload helper of the next test writes them.
  const std::vector<std::uint8_t> expected{1, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40};
  EXPECT_EQ(s.Bytes(), expected);

  p.SetData("M 0,0 C 1,2 3,4 5,6 Z");
  s.Clear();
  p.WritePathData(s);
  // Writing leaves the position at the end, so the stream must be rewound before it is read.
  s.SetPosition(0);
  TkxPathData q;
  int fired = 0;
  q.OnChanged = [&](kx::TObject*) { ++fired; };
  ASSERT_TRUE(q.ReadPathData(s));
  EXPECT_EQ(q.Points(), p.Points());
  // Unlike SetData, reading the binary form does not report a change.
  EXPECT_EQ(fired, 0);
}

TEST(PathData, BadBinaryPayloadFailsOrDropsTheIncompleteCurve) {
  // Writes the count it is given, whatever the number of records, so that the two can disagree.
  auto payload = [](std::int32_t Count, std::vector<std::pair<std::uint8_t, TkxPoint>> Records) {
    auto s = std::make_unique<kx::TMemoryStream>();
    s->WriteValue(Count);
    for (auto& [kind, pt] : Records) {
      s->WriteValue(kind);
      s->WriteValue(pt.X);
      s->WriteValue(pt.Y);
    }
    s->SetPosition(0);
    return s;
  };
  struct BadCase {
    const char* Name;
    std::int32_t Count;
    std::vector<std::pair<std::uint8_t, TkxPoint>> Records;
  };
  const BadCase bad[] = {
      {"negative count", -1, {{0, {1, 1}}}},
      {"count beyond the bytes", 3, {{0, {1, 1}}, {1, {2, 2}}}},
      {"huge count", 0x7FFFFFFF, {{0, {1, 1}}}},
      {"unknown kind", 1, {{9, {1, 1}}}},
  };
  for (const auto& b : bad) {
    TkxPathData p;
    // The path has content beforehand, so the check below shows that a failed read leaves the old
    // records in place.
    p.SetData("M 7,7");
    auto s = payload(b.Count, b.Records);
    EXPECT_FALSE(p.ReadPathData(*s)) << b.Name;
    EXPECT_EQ(p.Points(), (std::vector<TkxPathPoint>{{M, {7, 7}}})) << b.Name;
  }
  TkxPathData p;
  auto s = payload(4, {{0, {0, 0}}, {2, {1, 1}}, {2, {2, 2}}, {1, {9, 9}}});
  // A curve record followed by a non-curve is read as the canvas reads it; only a curve cut off
  // by the end of the records is dropped.
  ASSERT_TRUE(p.ReadPathData(*s));
  EXPECT_EQ(p.Count(), 4u);
  // Two curve records without their third are both dropped, which leaves the move alone.
  s = payload(3, {{0, {0, 0}}, {2, {1, 1}}, {2, {2, 2}}});
  ASSERT_TRUE(p.ReadPathData(*s));
  EXPECT_EQ(p.Points(), (std::vector<TkxPathPoint>{{M, {0, 0}}}));
  EXPECT_EQ(p.GetData(), "M 0,0 ");
  kx::TkxPolygon poly;
  p.Flatten(poly, 1);
  EXPECT_EQ(poly.size(), 1u);
}

TEST(Spline, InterpolatesItsPointsAndExtrapolates) {
  const kx::TkxPolygon pts{{0, 0}, {10, 5}, {20, 0}, {30, 5}};
  kx::TkxSpline s(pts);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    float x, y;
    // The parameter is a position in the list of points: a whole number i must give point i
    // itself.
    s.Evaluate(float(i), x, y);
    EXPECT_NEAR(x, pts[i].X, 1e-4f);
    EXPECT_NEAR(y, pts[i].Y, 1e-4f);
  }
  float x, y;
  // X is linear in the index, so the natural spline reproduces it, also outside [0, n - 1].
  s.Evaluate(1.5f, x, y);
  EXPECT_NEAR(x, 15, 1e-4f);
  s.Evaluate(-1, x, y);
  EXPECT_NEAR(x, -10, 1e-3f);
  s.Evaluate(4, x, y);
  EXPECT_NEAR(x, 40, 1e-3f);
  // Natural spline through (0,0), (1,1), (2,0): derivatives 1.5, 0, -1.5; at 0.5 the value is
  // 0 + 1.5 * 0.5 + (3 - 3 - 0) * 0.25 + (-2 + 1.5 + 0) * 0.125 = 0.6875.
  kx::TkxSpline hump(kx::TkxPolygon{{0, 0}, {1, 1}, {2, 0}});
  hump.Evaluate(0.5f, x, y);
  EXPECT_NEAR(y, 0.6875f, 1e-5f);

  // With no points the result is (0,0); with a single point it is that point, here asked for at 2,
  // beyond the only index.
  kx::TkxSpline empty(kx::TkxPolygon{});
  empty.Evaluate(0.5f, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  kx::TkxSpline one(kx::TkxPolygon{{3, 4}});
  one.Evaluate(2, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

}  // namespace
