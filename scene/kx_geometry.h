#pragma once
// Geometry values in singles: points, rects, homogeneous vectors, 3 x 3 matrices and polygons,
// the free functions over them, their text forms, the token splitter and the pixel-run helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "kx_intrect.h"

namespace kx {

struct TkxPoint {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TkxPoint&, const TkxPoint&) = default;
};

// Width is Right - Left, height Bottom - Top; nothing keeps a rect normalised.
struct TkxRect {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  friend bool operator==(const TkxRect&, const TkxRect&) = default;
};

// A homogeneous 2-D point: W is 1 for points, 0 for directions.
struct TkxVector {
  float X = 0;
  float Y = 0;
  float W = 0;
  friend bool operator==(const TkxVector&, const TkxVector&) = default;
};

// Row-major; points are row vectors (x' = x m11 + y m21 + w m31), m31 and m32 translate.
struct TkxMatrix {
  float m11 = 0, m12 = 0, m13 = 0;
  float m21 = 0, m22 = 0, m23 = 0;
  float m31 = 0, m32 = 0, m33 = 0;
  friend bool operator==(const TkxMatrix&, const TkxMatrix&) = default;
};

inline constexpr TkxMatrix IdentityMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

// PolygonBreak inside a polygon ends one figure and starts the next; never a real vertex.
using TkxPolygon = std::vector<TkxPoint>;
inline constexpr TkxPoint PolygonBreak{65535, 65535};

// ---- constructors and accessors

TkxPoint PointOf(float X, float Y);
TkxRect RectOf(float Left, float Top, float Right, float Bottom);
TRect IntRectOf(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
// Each side truncated toward zero and held in the int32 range.
TRect TruncRect(const TkxRect& R);
TkxVector VectorOf(float X, float Y, float W);
TkxVector VectorOfPoint(const TkxPoint& P, float W);
void CopyPoint(const TkxPoint& Src, TkxPoint& Dst);
float WidthOf(const TkxRect& R);
float HeightOf(const TkxRect& R);
bool IsRectEmpty(const TkxRect& R);
bool PointInRect(const TkxPoint& P, const TkxRect& R);
bool RectsIntersect(const TkxRect& A, const TkxRect& B);
float MaxSingle(float A, float B);
float MinSingle(float A, float B);
float LinearBlend(float Start, float Stop, float T);
float DegToRad(float A);
float RadToDeg(float A);
void SinCosSingle(float& Sin, float& Cos, float Angle);

// ---- rect operations in place

void OffsetRect(TkxRect& R, float DX, float DY);
void ScaleRect(TkxRect& R, float SX, float SY);
void InflateRect(TkxRect& R, float DX, float DY);
TkxRect CenterRect(TkxRect& R, const TkxRect& Bounds);
float FitRect(TkxRect& R, const TkxRect& Bounds);

// ---- rect operations with a separate result

void UnionRect(const TkxRect& A, const TkxRect& B, TkxRect& R);
bool IntersectRect(TkxRect& R, const TkxRect& A, const TkxRect& B);
TkxRect NormalizeRect(const TkxRect& R);
TkxRect PointsBounds(const std::vector<TkxPoint>& Points);

// ---- vectors and matrices

float VectorLength(const TkxVector& V);
float VectorDot(const TkxVector& A, const TkxVector& B);
float VectorCross(const TkxVector& A, const TkxVector& B);
TkxVector VectorSub(const TkxPoint& A, const TkxPoint& B);
float VectorAngleCos(const TkxVector& A, const TkxVector& B);
float VectorAngle(const TkxVector& A, const TkxVector& B);
TkxVector VectorTransform(const TkxVector& V, const TkxMatrix& M);
void MatrixMultiply(const TkxMatrix& A, const TkxMatrix& B, TkxMatrix& C);
TkxMatrix RotationMatrix(float Angle);
float MatrixDeterminant(const TkxMatrix& M);
void MatrixAdjoint(TkxMatrix& M);
void ScaleMatrix(TkxMatrix& M, float Factor);
void InvertMatrix(TkxMatrix& M);
float NormalizeAngle(float A);

// ---- text forms ("." as decimal separator in every locale)

std::string FloatToDotText(float V);
float DotTextToFloat(const std::string& S);  // raises EConvertError
std::string RectToText(const TkxRect& R);
TkxRect TextToRect(const std::string& S);
std::string PointToText(const TkxPoint& P);
TkxPoint TextToPoint(const std::string& S);
std::string NextToken(std::string& S, const std::string& Separators, const std::string& Stops);

// ---- pixel runs of 32-bit words

void MoveLongs(const std::uint32_t* Src, std::uint32_t* Dst, int Count);
void FillLongs(std::uint32_t* Dst, int Count, std::uint32_t Value);
void FillLongsRect(std::uint32_t* Dst, int Stride, int X1, int Y1, int X2, int Y2, std::uint32_t Value);

}  // namespace kx
