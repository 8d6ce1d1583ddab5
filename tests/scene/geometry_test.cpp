/*
 * Checks the geometry functions by running tables of inputs against exact or near results: text
 * forms of numbers, points and rects, rect arithmetic, angles, 3 by 3 matrices and runs of 32-bit
 * pixels. The text checks sit in one function that runs under two locales, since the output must
 * not depend on the decimal sign in force. Many of the functions change their argument in place,
 * so the loops work on a copy of the table's value. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kx_exceptions.h"
#include "kx_locale_guard.h"
#include "kx_scene.h"

namespace {

using kx::RectOf;
using kx::TkxMatrix;
using kx::TkxPoint;
using kx::TkxRect;
using kx::TkxVector;

::testing::AssertionResult RectEq(const TkxRect& a, const TkxRect& b) {
  // The comparison is exact, without a tolerance. On failure the message gives the four edges of
  // both rects.
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.Left << "," << a.Top << "," << a.Right << "," << a.Bottom
                                       << ") != (" << b.Left << "," << b.Top << "," << b.Right << ","
                                       << b.Bottom << ")";
}

void ExpectMatrixNear(const TkxMatrix& a, const TkxMatrix& b, float tol) {
  // Reads the matrix as nine floats in a row starting at m11, so it depends on the entries being
  // stored without gaps. Entry 6 is m31, the X translation.
  const float* pa = &a.m11;
  const float* pb = &b.m11;
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(pa[i], pb[i], tol) << "entry " << i;
}

// ---- text forms, checked in the current locale

void CheckTextForms() {
  struct FloatCase {
    float value;
    const char* text;
  };
  // A whole number is written without decimals, and others with exactly three: 1.5 gives "1.500"
  // and 0.0005 rounds up to "0.001". Negative zero loses its sign, and 1e10 shows that whole
  // values may exceed the 32-bit range.
  const FloatCase floats[] = {
      {1.5f, "1.500"},   {2.0f, "2"},        {-3.0f, "-3"},      {0.0f, "0"},
      {-0.0f, "0"},      {10.5f, "10.500"},  {-0.25f, "-0.250"}, {0.0005f, "0.001"},
      {1e10f, "10000000000"}, {123456.75f, "123456.750"},
  };
  for (const auto& c : floats) EXPECT_EQ(kx::FloatToDotText(c.value), c.text) << c.value;

  struct RectCase {
    TkxRect rect;
    const char* text;
  };
  // These values need at most three decimals, so nothing is lost in the text and reading it back
  // gives an equal rect.
  const RectCase rects[] = {
      {RectOf(0, 0, 10.5f, 20), "(0,0,10.500,20)"},
      {RectOf(-1.25f, 2, 3, -4.5f), "(-1.250,2,3,-4.500)"},
      {RectOf(0.125f, 256, 1024, 0.75f), "(0.125,256,1024,0.750)"},
  };
  for (const auto& c : rects) {
    EXPECT_EQ(kx::RectToText(c.rect), c.text);
    EXPECT_TRUE(RectEq(kx::TextToRect(c.text), c.rect)) << c.text;
  }

  struct ParseCase {
    const char* text;
    TkxRect rect;
  };
  // The text before the first bracket or comma is dropped, then four numbers are read and the rest
  // is ignored. In "1,2,3,4" the 1 is dropped and only three remain. One missing or unreadable
  // number, such as "5;2", makes the whole rect zero instead of leaving it half filled.
  const ParseCase parses[] = {
      {"(1,2,3,4)", RectOf(1, 2, 3, 4)},
      {" ( 1 , 2 , 3 , 4 ) ", RectOf(1, 2, 3, 4)},
      {"\t(1,\n2,\r3,4)", RectOf(1, 2, 3, 4)},
      {"(1.5,-2.25,1e2,4)", RectOf(1.5f, -2.25f, 100, 4)},
      {"(1,2,3,4,5)", RectOf(1, 2, 3, 4)},
      {"1,2,3,4", RectOf(0, 0, 0, 0)},  // the first number is the dropped token
      {"(1,2,3)", RectOf(0, 0, 0, 0)},
      {"(1,2,x,4)", RectOf(0, 0, 0, 0)},
      {"(1,5;2,3,4)", RectOf(0, 0, 0, 0)},
      {"(1,2,,4)", RectOf(0, 0, 0, 0)},
      {"", RectOf(0, 0, 0, 0)},
  };
  for (const auto& c : parses) EXPECT_TRUE(RectEq(kx::TextToRect(c.text), c.rect)) << '"' << c.text << '"';

  struct PointCase {
    const char* text;
    TkxPoint point;
  };
  // The same rules with two numbers: "3,4" loses the 3 as its dropped token, and "(3)" is one
  // number short, so both give the zero point.
  const PointCase points[] = {
      {"(1.500,-2)", {1.5f, -2}}, {" (3 , 4) ", {3, 4}}, {"(abc,1)", {0, 0}},
      {"(3)", {0, 0}},            {"3,4", {0, 0}},       {"", {0, 0}},
  };
  for (const auto& c : points) EXPECT_EQ(kx::TextToPoint(c.text), c.point) << c.text;
  EXPECT_EQ(kx::PointToText({1.5f, -2}), "(1.500,-2)");
  EXPECT_EQ(kx::PointToText({0, 65535}), "(0,65535)");

  EXPECT_EQ(kx::DotTextToFloat("2.5"), 2.5f);
  // A single number throws on bad text, unlike the rect and point readers, which return zeros. The
  // comma is refused even in a locale that uses it as the decimal sign.
  EXPECT_THROW(kx::DotTextToFloat("2,5"), kx::EConvertError);
  EXPECT_THROW(kx::DotTextToFloat(""), kx::EConvertError);
}

TEST(GeometryText, FormsInTheCLocale) {
  kxtest::LocaleGuard locale("C");
  CheckTextForms();
}

TEST(GeometryText, FormsIgnoreAGermanLocale) {
  kxtest::LocaleGuard locale("de_DE.UTF-8");
  // Without the locale the checks would run under another one and pass without testing the comma,
  // so its absence has to fail the test.
  ASSERT_TRUE(locale.Active()) << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
  CheckTextForms();
}

TEST(GeometryText, NextToken) {
  struct Case {
    const char* text;
    const char* separators;
    const char* stops;
    const char* token;
    const char* rest;
  };
  // A separator is consumed and a stop stays in the rest: "a;b" leaves "b" in the first case and
  // ";b" in the second. Only one separator goes at a time, so ";;b" gives an empty token first.
  // Spaces and control characters up to 0x1f are trimmed, but 0x7f is kept. The literal is split
  // after \x01 because the letter a would otherwise be read as another hex digit.
  const Case cases[] = {
      {"a;b", ";", "", "a", "b"},
      {"a;b", "", ";", "a", ";b"},
      {";x", "", ";", "", ";x"},
      {"", ";", "", "", ""},
      {";;b", ";", "", "", ";b"},
      {"  a b ; c ", ";", "", "a b", "c"},
      {" \x01" "a\x1f ;\t b\x7f", ";", "", "a", "b\x7f"},
      {"abc", ";", "", "abc", ""},
      {"(1,2)", ",()", "", "", "1,2)"},
      {"x=1;y", ";", "=", "x", "=1;y"},
      {"ab,cd;ef", ",;", "", "ab", "cd;ef"},
  };
  for (const auto& c : cases) {
    // NextToken cuts the token off the string it is given, so each case needs its own copy and the
    // remainder is checked too.
    std::string s = c.text;
    EXPECT_EQ(kx::NextToken(s, c.separators, c.stops), c.token) << '"' << c.text << '"';
    EXPECT_EQ(s, c.rest) << '"' << c.text << '"';
  }
}

// ---- rects

TEST(GeometryRect, FitRect) {
  struct Case {
    TkxRect r, bounds, expected;
    float ratio;
  };
  // The ratio is the larger of the width and height quotients. In the second case 400/200 = 2
  // beats 100/200, so the size becomes 200 by 50, centred at top 75. A ratio below 1 does not
  // enlarge: the first case returns 0.5 but keeps its 100 by 50 size and is only centred. Bounds
  // without width or height leave the rect alone and return 1.
  const Case cases[] = {
      {RectOf(0, 0, 100, 50), RectOf(0, 0, 200, 200), RectOf(50, 75, 150, 125), 0.5f},
      {RectOf(0, 0, 400, 100), RectOf(0, 0, 200, 200), RectOf(0, 75, 200, 125), 2},
      {RectOf(10, 10, 20, 20), RectOf(0, 0, 0, 200), RectOf(10, 10, 20, 20), 1},
      {RectOf(10, 10, 20, 20), RectOf(0, 0, 200, 0), RectOf(10, 10, 20, 20), 1},
      {RectOf(5, 5, 105, 105), RectOf(10, 20, 60, 70), RectOf(10, 20, 60, 70), 2},
      {RectOf(7, 9, 57, 59), RectOf(0, 0, 50, 50), RectOf(0, 0, 50, 50), 1},
  };
  for (const auto& c : cases) {
    TkxRect r = c.r;
    EXPECT_FLOAT_EQ(kx::FitRect(r, c.bounds), c.ratio);
    EXPECT_TRUE(RectEq(r, c.expected));
  }
}

TEST(GeometryRect, CenterRectUsesWholeOffsetsTruncatedTowardZero) {
  struct Case {
    TkxRect r, bounds, expected;
  };
  // The offset is half the spare room with its fraction cut off: (10 - 3) / 2 = 3.5 places the
  // first rect at 3. The last case adds the bounds' origin, 100 + 4 and 200 + 3.
  const Case cases[] = {
      {RectOf(5, 5, 8, 8), RectOf(0, 0, 10, 10), RectOf(3, 3, 6, 6)},
      {RectOf(0, 0, 20, 20), RectOf(0, 0, 10, 10), RectOf(-5, -5, 15, 15)},
      {RectOf(0, 0, 11, 11), RectOf(0, 0, 10, 10), RectOf(0, 0, 11, 11)},  // Trunc(-0.5) is 0
      {RectOf(1, 1, 3, 5), RectOf(100, 200, 110, 210), RectOf(104, 203, 106, 207)},
  };
  for (const auto& c : cases) {
    TkxRect r = c.r;
    // The function changes its argument and also returns the result, so both are compared.
    const TkxRect result = kx::CenterRect(r, c.bounds);
    EXPECT_TRUE(RectEq(r, c.expected));
    EXPECT_TRUE(RectEq(result, c.expected));
  }
}

TEST(GeometryRect, IntersectRect) {
  struct Case {
    TkxRect a, b;
    bool intersects;
    TkxRect expected;
  };
  // When nothing overlaps, the result is a zero-size rect at the first rect's top left corner, as
  // 3,4,3,4 in the third case. In the fourth case 9.999999 * 65535 rounds to 655350, the same grid
  // value as 10, so the overlap vanishes.
  const Case cases[] = {
      {RectOf(0, 0, 10, 10), RectOf(5, 5, 20, 20), true, RectOf(5, 5, 10, 10)},
      {RectOf(0, 0, 10, 10), RectOf(10, 0, 20, 10), false, RectOf(0, 0, 0, 0)},  // only touching
      {RectOf(3, 4, 5, 6), RectOf(10, 10, 20, 20), false, RectOf(3, 4, 3, 4)},
      {RectOf(0, 0, 10, 10), RectOf(9.999999f, 0, 20, 10), false, RectOf(0, 0, 0, 0)},  // same grid edge
      {RectOf(-10, -10, 10, 10), RectOf(-20, -5, 0, 5), true, RectOf(-10, -5, 0, 5)},
      // Beyond +-32767 the grid values leave the 32-bit range.
      {RectOf(40000, 40000, 50000, 50000), RectOf(45000, 45000, 60000, 60000), true,
       RectOf(45000, 45000, 50000, 50000)},
      {RectOf(-100000, -100000, 100000, 100000), RectOf(-50000, 0, 50000, 70000), true,
       RectOf(-50000, 0, 50000, 70000)},
      {RectOf(-100000, 0, -50000, 10), RectOf(50000, 0, 100000, 10), false, RectOf(-100000, 0, -100000, 0)},
  };
  for (const auto& c : cases) {
    // Starts with values no case expects, which shows that the result is written even when the
    // function returns false.
    TkxRect r = RectOf(-1, -1, -1, -1);
    EXPECT_EQ(kx::IntersectRect(r, c.a, c.b), c.intersects);
    EXPECT_TRUE(RectEq(r, c.expected));
  }
  // Touching rects intersect for RectsIntersect, but not for the grid intersection.
  EXPECT_TRUE(kx::RectsIntersect(RectOf(0, 0, 10, 10), RectOf(10, 0, 20, 10)));
  EXPECT_FALSE(kx::RectsIntersect(RectOf(0, 0, 10, 10), RectOf(10.5f, 0, 20, 10)));
  // Results lie on the 1/65535 grid: 0.5 rounds to 32768/65535.
  TkxRect r;
  ASSERT_TRUE(kx::IntersectRect(r, RectOf(0, 0, 1, 1), RectOf(0.5f, 0.5f, 2, 2)));
  EXPECT_FLOAT_EQ(r.Left, 32768.0f / 65535.0f);
  // 1 is 65535/65535 and so lies exactly on the grid, unlike the left edge.
  EXPECT_FLOAT_EQ(r.Right, 1);
}

TEST(GeometryRect, BoundsAndUnion) {
  // With no points the start values come back, a rect whose left is greater than its right. A
  // caller with a possibly empty list has to expect this.
  EXPECT_TRUE(RectEq(kx::PointsBounds({}), RectOf(61440, 61440, -61440, -61440)));
  EXPECT_TRUE(RectEq(kx::PointsBounds({{1, 2}, {-3, 5}, {4, -1}}), RectOf(-3, -1, 4, 5)));
  EXPECT_TRUE(RectEq(kx::PointsBounds({{7, 8}}), RectOf(7, 8, 7, 8)));
  // Points beyond the +-61440 start value.
  EXPECT_TRUE(RectEq(kx::PointsBounds({{100000, 70000}, {200000, 80000}}), RectOf(100000, 70000, 200000, 80000)));
  // Both points lie below the start value of the upper edges, so right and bottom must come from
  // the points and not stay at -61440.
  EXPECT_TRUE(RectEq(kx::PointsBounds({{-100000, -70000}, {-200000, -80000}}),
                     RectOf(-200000, -80000, -100000, -70000)));
  EXPECT_TRUE(RectEq(kx::NormalizeRect(RectOf(10, 20, 0, 5)), RectOf(0, 5, 10, 20)));

  TkxRect u;
  kx::UnionRect(RectOf(0, 0, 0, 0), RectOf(5, 5, 10, 10), u);  // an empty rect still widens the union
  EXPECT_TRUE(RectEq(u, RectOf(0, 0, 10, 10)));

  TkxRect r = RectOf(1, 2, 3, 4);
  kx::OffsetRect(r, 10, 20);
  EXPECT_TRUE(RectEq(r, RectOf(11, 22, 13, 24)));
  // A negative factor is applied as it is: 22 and 24 become -22 and -24, so the top ends up below
  // the bottom. The edges are not put back in order.
  kx::ScaleRect(r, 2, -1);
  EXPECT_TRUE(RectEq(r, RectOf(22, -22, 26, -24)));
  r = RectOf(0, 0, 10, 10);
  // A negative amount shrinks that axis, 0 to 10 becoming 2 to 8, while a positive one widens it,
  // to -3 and 13.
  kx::InflateRect(r, -2, 3);
  EXPECT_TRUE(RectEq(r, RectOf(2, -3, 8, 13)));

  EXPECT_TRUE(kx::IsRectEmpty(RectOf(0, 0, 0, 5)));
  EXPECT_TRUE(kx::IsRectEmpty(RectOf(0, 0, 5, -1)));
  EXPECT_FALSE(kx::IsRectEmpty(RectOf(0, 0, 1, 1)));
  // The right and top edges count as inside; a point just past the edge, at 10.01, does not.
  EXPECT_TRUE(kx::PointInRect({10, 0}, RectOf(0, 0, 10, 10)));
  EXPECT_FALSE(kx::PointInRect({10.01f, 0}, RectOf(0, 0, 10, 10)));
}

TEST(GeometryRect, MaxAndMinSingleOnEquality) {
  // 0.0 and -0.0 compare equal, so only the sign bit can tell which of the two arguments was
  // returned.
  EXPECT_FALSE(std::signbit(kx::MaxSingle(0.0f, -0.0f)));  // A on equality
  EXPECT_TRUE(std::signbit(kx::MaxSingle(-0.0f, 0.0f)));
  EXPECT_TRUE(std::signbit(kx::MinSingle(0.0f, -0.0f)));  // B on equality
  EXPECT_FALSE(std::signbit(kx::MinSingle(-0.0f, 0.0f)));
  EXPECT_EQ(kx::MaxSingle(1, 2), 2);
  EXPECT_EQ(kx::MinSingle(1, 2), 1);
}

// ---- angles, vectors and matrices

TEST(GeometryAngle, NormalizeAngle) {
  struct Case {
    float in, out;
  };
  // Whole turns are taken off and values below -180 get one added: 1000 - 720 = 280 and -190 + 360
  // = 170. Angles between 180 and 360 stay as they are, so results are not limited to half a turn
  // either way, and -540 keeps its sign as -180.
  const Case cases[] = {
      {0, 0},      {370, 10},   {-190, 170}, {540, 180},   {-540, -180}, {720, 0},
      {-170, -170}, {-181, 179}, {-350, 10}, {359.5f, 359.5f}, {-720, 0}, {1000, 280},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(kx::NormalizeAngle(c.in), c.out) << c.in;
}

TEST(GeometryAngle, VectorAngle) {
  struct Case {
    TkxVector a, b;
    float degrees;
  };
  // The sign is opposite to that of the cross product: {1,0} and {0,1} have cross 1 and give -90.
  // A cross of 0 also counts as negative, hence -180 for opposite vectors. W takes no part: in the
  // last case X and Y alone give -12 + 12 = 0, a right angle.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, -90},
      {{0, 1, 0}, {1, 0, 0}, 90},
      {{1, 0, 0}, {-1, 0, 0}, -180},
      {{1, 0, 0}, {1, -1, 0}, 45},
      {{0, 0, 0}, {1, 0, 0}, -90},  // a zero vector gives cosine 0
      {{3, 4, 1}, {-4, 3, 1}, -90},
  };
  for (const auto& c : cases) EXPECT_NEAR(kx::VectorAngle(c.a, c.b), c.degrees, 1e-4) << c.a.X << "," << c.a.Y;

  const float parallel = kx::VectorAngle({1, 0, 0}, {2, 0, 0});
  EXPECT_EQ(parallel, 0);
  // The cross product is 0 here, so the angle 0 is negated as well. It still equals 0, and only
  // the sign bit shows it.
  EXPECT_TRUE(std::signbit(parallel));
  // Parallel vectors whose cosine rounds past 1 still have an angle.
  for (float k : {0.1f, 0.3f, 0.7f, 1.1f, 3.3f, 7.7f, 13.1f}) {
    const float a = kx::VectorAngle({k, k * 3, 0}, {k * 7, k * 21, 0});
    EXPECT_FALSE(std::isnan(a)) << k;
    // The arc cosine is steep near 1, where a rounding error of 1e-7 in the cosine already moves
    // the angle by some hundredths of a degree. That is why the tolerance is as wide as 0.1.
    EXPECT_NEAR(a, 0, 0.1) << k;
    const float o = kx::VectorAngle({k, k * 3, 0}, {-k * 7, -k * 21, 0});
    EXPECT_FALSE(std::isnan(o)) << k;
    EXPECT_NEAR(std::fabs(o), 180, 0.1) << k;
  }
  // Only X and Y enter the length, sqrt(9 + 16) = 5; the 100 in W is ignored.
  EXPECT_FLOAT_EQ(kx::VectorLength({3, 4, 100}), 5);
  EXPECT_FLOAT_EQ(kx::VectorCross({1, 0, 0}, {0, 1, 0}), 1);
  EXPECT_EQ(kx::VectorSub({5, 7}, {1, 2}), (TkxVector{4, 5, 1}));
}

TEST(GeometryMatrix, InvertMatrix) {
  TkxMatrix zero;
  kx::InvertMatrix(zero);
  EXPECT_EQ(zero, kx::IdentityMatrix);

  // The determinant is about 1e-42, not quite zero, but a matrix this close to singular also gives
  // the identity instead of huge entries.
  TkxMatrix nearlySingular{1e-21f, 0, 0, 0, 1e-21f, 0, 0, 0, 1};
  kx::InvertMatrix(nearlySingular);
  EXPECT_EQ(nearlySingular, kx::IdentityMatrix);

  TkxMatrix scaleMove{2, 0, 0, 0, 4, 0, 10, 20, 1};
  kx::InvertMatrix(scaleMove);
  // The scales 2 and 4 become 0.5 and 0.25, and the translation is undone in scaled units: -10 *
  // 0.5 = -5 and -20 * 0.25 = -5.
  ExpectMatrixNear(scaleMove, TkxMatrix{0.5f, 0, 0, 0, 0.25f, 0, -5, -5, 1}, 1e-6f);

  // A general matrix times its inverse is the identity.
  TkxMatrix m = kx::RotationMatrix(0.3f);
  m.m31 = 12;
  m.m32 = -7;
  TkxMatrix shear{1, 0.5f, 0, 0.25f, 1, 0, 0, 0, 1};
  TkxMatrix a;
  kx::MatrixMultiply(m, shear, a);
  TkxMatrix inv = a;
  kx::InvertMatrix(inv);
  TkxMatrix product;
  kx::MatrixMultiply(a, inv, product);
  ExpectMatrixNear(product, kx::IdentityMatrix, 1e-5f);
  // A rotation has determinant 1 and the translation adds nothing, so the product has that of the
  // shear, 1 - 0.5 * 0.25 = 0.875.
  EXPECT_NEAR(kx::MatrixDeterminant(a), 1 - 0.125f, 1e-5f);
}

TEST(GeometryMatrix, MultiplyAppliesFirstThenSecond) {
  const TkxMatrix scale{2, 0, 0, 0, 2, 0, 0, 0, 1};
  const TkxMatrix move{1, 0, 0, 0, 1, 0, 10, 0, 1};
  TkxMatrix c;
  kx::MatrixMultiply(scale, move, c);
  // Scaling first takes X from 1 to 2 and then to 12. In the other order below it goes from 1 to
  // 11 and then to 22, so swapping the arguments changes the result.
  EXPECT_EQ(kx::VectorTransform({1, 1, 1}, c), (TkxVector{12, 2, 1}));
  kx::MatrixMultiply(move, scale, c);
  EXPECT_EQ(kx::VectorTransform({1, 1, 1}, c), (TkxVector{22, 2, 1}));
  // A direction (W 0) is not translated; the result's W is always 1.
  EXPECT_EQ(kx::VectorTransform({1, 1, 0}, c), (TkxVector{2, 2, 1}));

  const TkxVector turned = kx::VectorTransform({1, 0, 1}, kx::RotationMatrix(std::numbers::pi_v<float> / 2));
  EXPECT_NEAR(turned.X, 0, 1e-6);
  EXPECT_NEAR(turned.Y, 1, 1e-6);  // clockwise on a y-down surface

  // The determinant is -24 + 40 - 15 = 1, so the adjoint equals the inverse. The first entry is
  // 1*0 - 4*6 = -24, and the matrix is replaced in place.
  TkxMatrix adj{1, 2, 3, 0, 1, 4, 5, 6, 0};
  kx::MatrixAdjoint(adj);
  EXPECT_EQ(adj, (TkxMatrix{-24, 18, 5, 20, -15, -4, -5, 4, 1}));
}

// ---- pixel runs

TEST(GeometryPixels, FillAndMoveLongs) {
  std::vector<std::uint32_t> img(5 * 4, 0);
  // The second argument is the row length in pixels, and both corners are included: columns 1 to 3
  // in rows 1 to 2 make six pixels.
  kx::FillLongsRect(img.data(), 5, 1, 1, 3, 2, 7);
  const std::vector<std::uint32_t> expected = {
      0, 0, 0, 0, 0,  //
      0, 7, 7, 7, 0,  //
      0, 7, 7, 7, 0,  //
      0, 0, 0, 0, 0,
  };
  EXPECT_EQ(img, expected);
  kx::FillLongsRect(img.data(), 5, 3, 0, 2, 3, 9);  // X2 < X1: nothing
  kx::FillLongsRect(img.data(), 5, 0, 2, 4, 1, 9);  // Y2 < Y1: nothing
  EXPECT_EQ(img, expected);

  std::vector<std::uint32_t> run = {1, 2, 3, 4, 5};
  // The source comes first and the destination second. A plain copy from the front would overwrite
  // values before reading them and spread the 1 over the run, so the order has to suit the
  // overlap.
  kx::MoveLongs(run.data(), run.data() + 1, 4);  // overlapping, forward
  EXPECT_EQ(run, (std::vector<std::uint32_t>{1, 1, 2, 3, 4}));
  kx::MoveLongs(run.data() + 1, run.data(), 4);  // overlapping, backward
  EXPECT_EQ(run, (std::vector<std::uint32_t>{1, 2, 3, 4, 4}));
  // A count of zero or less writes nothing, so a caller may pass a computed length without testing
  // it first.
  kx::FillLongs(run.data(), 0, 9);
  kx::FillLongs(run.data(), -3, 9);
  EXPECT_EQ(run, (std::vector<std::uint32_t>{1, 2, 3, 4, 4}));
  // Three values from index 1 on: the first and last entries must survive, which would show a fill
  // that is one too long.
  kx::FillLongs(run.data() + 1, 3, 0xFFFFFFFFu);
  EXPECT_EQ(run, (std::vector<std::uint32_t>{1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 4}));
}

}  // namespace
