/*
 * Computes with points, rects, vectors and matrices, converts numbers, rects and points to and
 * from text, and moves or fills runs of 32-bit words. The functions keep no state between calls,
 * and the larger ones are built from the small ones: FitRect ends in CenterRect, NormalizeRect in
 * PointsBounds, and InvertMatrix chains determinant, adjoint and scaling. Text is written through
 * Bracketed and read back through ReadBracketedNumbers, which splits it with NextToken.
 */
#include "kx_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "kx_exceptions.h"
#include "kx_numtext.h"

namespace kx {

TkxPoint PointOf(float X, float Y) { return {X, Y}; }
TkxRect RectOf(float Left, float Top, float Right, float Bottom) { return {Left, Top, Right, Bottom}; }
TRect IntRectOf(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  return {Left, Top, Right, Bottom};
}

TRect TruncRect(const TkxRect& R) {
  const auto side = [](float V) {
    // Clamped as a 64-bit value before narrowing, so a side of 3e9 becomes 2147483647 instead of
    // wrapping.
    return std::int32_t(std::clamp<std::int64_t>(Trunc(V), INT32_MIN, INT32_MAX));
  };
  return {side(R.Left), side(R.Top), side(R.Right), side(R.Bottom)};
}
TkxVector VectorOf(float X, float Y, float W) { return {X, Y, W}; }
TkxVector VectorOfPoint(const TkxPoint& P, float W) { return {P.X, P.Y, W}; }
void CopyPoint(const TkxPoint& Src, TkxPoint& Dst) { Dst = Src; }
float WidthOf(const TkxRect& R) { return R.Right - R.Left; }
float HeightOf(const TkxRect& R) { return R.Bottom - R.Top; }
// An inverted rect counts as empty too, since its width or height is negative.
bool IsRectEmpty(const TkxRect& R) { return WidthOf(R) <= 0 || HeightOf(R) <= 0; }

// All four edges are inside, so a point on the common edge of two adjoining rects belongs to both.
bool PointInRect(const TkxPoint& P, const TkxRect& R) {
  return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

// Touching is enough here: sides 0..10 and 10..20 intersect, whereas IntersectRect reports no
// overlap for them.
bool RectsIntersect(const TkxRect& A, const TkxRect& B) {
  return !(A.Left > B.Right || A.Right < B.Left || A.Top > B.Bottom || A.Bottom < B.Top);
}

float MaxSingle(float A, float B) { return A >= B ? A : B; }
float MinSingle(float A, float B) { return B <= A ? B : A; }
// T is not limited to 0..1; values outside extrapolate beyond Start or Stop.
float LinearBlend(float Start, float Stop, float T) { return Start + (Stop - Start) * T; }
float DegToRad(float A) { return A * static_cast<float>(std::numbers::pi / 180.0); }
float RadToDeg(float A) { return A * static_cast<float>(180.0 / std::numbers::pi); }

void SinCosSingle(float& Sin, float& Cos, float Angle) {
  Sin = std::sin(Angle);
  Cos = std::cos(Angle);
}

// ---- rect operations in place

void OffsetRect(TkxRect& R, float DX, float DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
}

// Scales about the origin, so the position changes along with the size, and a negative factor
// swaps the sides.
void ScaleRect(TkxRect& R, float SX, float SY) {
  R.Left *= SX;
  R.Right *= SX;
  R.Top *= SY;
  R.Bottom *= SY;
}

// Each side moves by the full amount: the width grows by twice DX, and negative amounts shrink the
// rect.
void InflateRect(TkxRect& R, float DX, float DY) {
  R.Left -= DX;
  R.Right += DX;
  R.Top -= DY;
  R.Bottom += DY;
}

// Keeps the size of R. A width of 5 in bounds 10..20 leaves 2.5 on each side, truncated to 2, so R
// runs from 12 to 17.
TkxRect CenterRect(TkxRect& R, const TkxRect& Bounds) {
  OffsetRect(R, -R.Left, -R.Top);
  // Whole-number offsets keep a centred picture on the pixel grid.
  OffsetRect(R, static_cast<float>(Trunc((WidthOf(Bounds) - WidthOf(R)) / 2)),
             static_cast<float>(Trunc((HeightOf(Bounds) - HeightOf(R)) / 2)));
  OffsetRect(R, Bounds.Left, Bounds.Top);
  return R;
}

// Shrinks R in proportion until it fits, but never enlarges it, then centres it. The result is the
// old size over the bounds: 200 x 100 in 100 x 100 gives ratio 2 and a 100 x 50 rect, while 50 x
// 50 keeps its size and returns 0.5.
float FitRect(TkxRect& R, const TkxRect& Bounds) {
  // Bounds without area would mean dividing by zero below; R is left as it was.
  if (WidthOf(Bounds) * HeightOf(Bounds) == 0) return 1;
  const float ratio = MaxSingle(WidthOf(R) / WidthOf(Bounds), HeightOf(R) / HeightOf(Bounds));
  if (ratio < 1)
    R = RectOf(0, 0, WidthOf(R), HeightOf(R));
  else
    R = RectOf(0, 0, WidthOf(R) / ratio, HeightOf(R) / ratio);
  CenterRect(R, Bounds);
  return ratio;
}

// ---- rect operations with a separate result

void UnionRect(const TkxRect& A, const TkxRect& B, TkxRect& R) {
  R = RectOf(MinSingle(A.Left, B.Left), MinSingle(A.Top, B.Top), MaxSingle(A.Right, B.Right),
             MaxSingle(A.Bottom, B.Bottom));
}

bool IntersectRect(TkxRect& R, const TkxRect& A, const TkxRect& B) {
  // Intersected on a grid of 1/65535 so that nearly equal edges count as equal. The grid values
  // are held in 64 bits: coordinates beyond +-32767 would overflow 32-bit integers.
  constexpr double grid = 65535;
  auto edge = [](float v) { return Round(static_cast<double>(v) * grid); };
  // All four edges are taken before R is written, so R may be the same rect as A or B.
  const std::int64_t l = std::max(edge(A.Left), edge(B.Left));
  const std::int64_t t = std::max(edge(A.Top), edge(B.Top));
  const std::int64_t r = std::min(edge(A.Right), edge(B.Right));
  const std::int64_t b = std::min(edge(A.Bottom), edge(B.Bottom));
  if (r <= l || b <= t) {
    // Without overlap R shrinks to the top left corner of A, a rect of no size, rather than
    // keeping its old value.
    R = RectOf(A.Left, A.Top, A.Left, A.Top);
    return false;
  }
  auto back = [](std::int64_t v) { return static_cast<float>(static_cast<double>(v) / grid); };
  R = RectOf(back(l), back(t), back(r), back(b));
  return true;
}

// Puts swapped sides in order by bounding the four corners: (10, 0, 0, 5) becomes (0, 0, 10, 5).
TkxRect NormalizeRect(const TkxRect& R) {
  return PointsBounds({{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}});
}

TkxRect PointsBounds(const std::vector<TkxPoint>& Points) {
  // An empty array gives the inverted start rect; otherwise the bounds start from the first
  // point, so points beyond +-61440 are bounded correctly.
  if (Points.empty()) return RectOf(61440, 61440, -61440, -61440);
  TkxRect r = RectOf(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
  for (const TkxPoint& p : Points) {
    r.Left = MinSingle(r.Left, p.X);
    r.Top = MinSingle(r.Top, p.Y);
    r.Right = MaxSingle(r.Right, p.X);
    r.Bottom = MaxSingle(r.Bottom, p.Y);
  }
  return r;
}

// ---- vectors and matrices

float VectorLength(const TkxVector& V) { return std::sqrt(V.X * V.X + V.Y * V.Y); }
float VectorDot(const TkxVector& A, const TkxVector& B) { return A.X * B.X + A.Y * B.Y; }
float VectorCross(const TkxVector& A, const TkxVector& B) { return A.X * B.Y - A.Y * B.X; }
TkxVector VectorSub(const TkxPoint& A, const TkxPoint& B) { return {A.X - B.X, A.Y - B.Y, 1}; }

float VectorAngleCos(const TkxVector& A, const TkxVector& B) {
  const float la = VectorLength(A);
  const float lb = VectorLength(B);
  // A vector without length has no direction; cosine 0 avoids the division and makes VectorAngle
  // return -90 for it.
  if (la == 0 || lb == 0) return 0;
  return VectorDot(A, B) / (la * lb);
}

float VectorAngle(const TkxVector& A, const TkxVector& B) {
  // Rounding can push the cosine of (anti)parallel vectors just past +-1, where arccos has no value.
  const float c = std::clamp(VectorAngleCos(A, B), -1.0f, 1.0f);
  const float a = RadToDeg(std::acos(c));
  // The angle is in degrees and negative unless the cross product is below zero: from (1, 0) to
  // (0, 1) the cross product is 1 and the result -90.
  return VectorCross(A, B) < 0 ? a : -a;
}

// Treats M as affine: its third column is ignored and the result has W = 1. With W = 0 on input
// the translation in m31 and m32 drops out.
TkxVector VectorTransform(const TkxVector& V, const TkxMatrix& M) {
  return {V.X * M.m11 + V.Y * M.m21 + V.W * M.m31, V.X * M.m12 + V.Y * M.m22 + V.W * M.m32, 1};
}

// As points are row vectors, the product applies A first and B second. Working on copies lets C be
// the same matrix as A or B; the copying relies on TkxMatrix being nine floats in row order.
void MatrixMultiply(const TkxMatrix& A, const TkxMatrix& B, TkxMatrix& C) {
  float a[3][3], b[3][3], c[3][3];
  std::memcpy(a, &A, sizeof a);
  std::memcpy(b, &B, sizeof b);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  std::memcpy(&C, c, sizeof c);
}

// Angle is in radians; a quarter turn takes (1, 0) to (0, 1).
TkxMatrix RotationMatrix(float Angle) {
  float s = 0, c = 0;
  SinCosSingle(s, c, Angle);
  TkxMatrix m;
  m.m11 = c;
  m.m12 = s;
  m.m21 = -s;
  m.m22 = c;
  m.m33 = 1;
  return m;
}

float MatrixDeterminant(const TkxMatrix& M) {
  return M.m11 * (M.m22 * M.m33 - M.m23 * M.m32) - M.m12 * (M.m21 * M.m33 - M.m23 * M.m31) +
         M.m13 * (M.m21 * M.m32 - M.m22 * M.m31);
}

void MatrixAdjoint(TkxMatrix& M) {
  // Every element is built from old values of the others, so the source must be copied before the
  // first write.
  const TkxMatrix m = M;
  M.m11 = m.m22 * m.m33 - m.m23 * m.m32;
  M.m12 = -(m.m12 * m.m33 - m.m13 * m.m32);
  M.m13 = m.m12 * m.m23 - m.m13 * m.m22;
  M.m21 = -(m.m21 * m.m33 - m.m23 * m.m31);
  M.m22 = m.m11 * m.m33 - m.m13 * m.m31;
  M.m23 = -(m.m11 * m.m23 - m.m13 * m.m21);
  M.m31 = m.m21 * m.m32 - m.m22 * m.m31;
  M.m32 = -(m.m11 * m.m32 - m.m12 * m.m31);
  M.m33 = m.m11 * m.m22 - m.m12 * m.m21;
}

void ScaleMatrix(TkxMatrix& M, float Factor) {
  for (float* v : {&M.m11, &M.m12, &M.m13, &M.m21, &M.m22, &M.m23, &M.m31, &M.m32, &M.m33}) *v *= Factor;
}

// The inverse is the adjoint divided by the determinant, which has to be taken before
// MatrixAdjoint overwrites M. A matrix with a determinant of practically zero becomes the
// identity, and the caller gets no other sign of it.
void InvertMatrix(TkxMatrix& M) {
  const float d = MatrixDeterminant(M);
  if (std::fabs(d) < 9.99995e-41f) {
    M = IdentityMatrix;
    return;
  }
  MatrixAdjoint(M);
  ScaleMatrix(M, 1 / d);
}

// Drops whole turns, then folds only values below -180: 725 becomes 5 and -200 becomes 160, while
// 350 stays 350.
float NormalizeAngle(float A) {
  float r = A - std::trunc(A / 360) * 360;
  if (r < -180) r += 360;
  return r;
}

// ---- text forms

std::string FloatToDotText(float V) {
  if (V != std::trunc(V)) return FloatToFixedText(V, 3);
  if (V == 0) return "0";  // also for -0
  return FloatToFixedText(V, 0);
}

float DotTextToFloat(const std::string& S) {
  const double d = TextToFloat(S);
  // Converting a double outside the float range is undefined in C++, so such values are turned
  // into infinities explicitly.
  if (d > FLT_MAX) return HUGE_VALF;
  if (d < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(d);
}

namespace {

std::string Bracketed(std::initializer_list<float> Values) {
  std::string s = "(";
  for (float v : Values) {
    if (s.size() > 1) s += ',';
    s += FloatToDotText(v);
  }
  s += ')';
  return s;
}

}  // namespace

std::string RectToText(const TkxRect& R) { return Bracketed({R.Left, R.Top, R.Right, R.Bottom}); }

namespace {

// Reads Count numbers after the dropped leading token; false when one is missing or not a number.
bool ReadBracketedNumbers(std::string S, float* Values, int Count) {
  // In "(3,4)" this token is the empty text before the bracket. Text without an opening bracket
  // loses its first number here.
  NextToken(S, ",()", "");
  for (int i = 0; i < Count; ++i) {
    double d = 0;
    if (!TryTextToFloat(NextToken(S, ",()", ""), d)) return false;
    Values[i] = d > FLT_MAX ? HUGE_VALF : d < -FLT_MAX ? -HUGE_VALF : static_cast<float>(d);
  }
  return true;
}

std::string TrimControls(std::string_view s) {
  // The unsigned cast keeps bytes from 128 up, as in UTF-8 text, from counting as blanks where
  // char is signed.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

TkxRect TextToRect(const std::string& S) {
  float v[4];
  // Malformed text raises nothing and gives the all-zero rect, which the caller cannot tell from a
  // real one.
  if (!ReadBracketedNumbers(S, v, 4)) return {};
  return RectOf(v[0], v[1], v[2], v[3]);
}

std::string PointToText(const TkxPoint& P) { return Bracketed({P.X, P.Y}); }

TkxPoint TextToPoint(const std::string& S) {
  float v[2];
  if (!ReadBracketedNumbers(S, v, 2)) return {};
  return PointOf(v[0], v[1]);
}

// Cuts the first token off S, both trimmed: "a, b" with separator "," returns "a" and leaves "b".
// Adjacent separators yield empty tokens. A stop character wins over a separator and stays in S,
// so a caller that loops must remove it or it gets empty tokens forever.
std::string NextToken(std::string& S, const std::string& Separators, const std::string& Stops) {
  std::string token;
  std::size_t i = 0;
  for (; i < S.size(); ++i) {
    const char c = S[i];
    if (Stops.find(c) != std::string::npos) break;
    if (Separators.find(c) != std::string::npos) {
      ++i;  // the separator is consumed
      break;
    }
    token += c;
  }
  S = TrimControls(std::string_view(S).substr(i));
  return TrimControls(token);
}

// ---- pixel runs

void MoveLongs(const std::uint32_t* Src, std::uint32_t* Dst, int Count) {
  // A negative Count would turn into a huge size in the cast below.
  if (Src == Dst || Count <= 0) return;
  // memmove, unlike memcpy, allows the two runs to overlap, as when pixels shift within one
  // buffer.
  std::memmove(Dst, Src, static_cast<std::size_t>(Count) * sizeof(std::uint32_t));
}

void FillLongs(std::uint32_t* Dst, int Count, std::uint32_t Value) {
  if (Count <= 0) return;
  std::fill_n(Dst, Count, Value);
}

// X2 and Y2 are inclusive: columns 2 to 4 fill three words per row. Stride counts words, not
// bytes, and nothing is clipped, so the caller must keep the corners within the buffer.
void FillLongsRect(std::uint32_t* Dst, int Stride, int X1, int Y1, int X2, int Y2, std::uint32_t Value) {
  if (X2 < X1 || Y2 < Y1) return;
  for (int y = Y1; y <= Y2; ++y)
    FillLongs(Dst + static_cast<std::ptrdiff_t>(y) * Stride + X1, X2 - X1 + 1, Value);
}

}  // namespace kx
