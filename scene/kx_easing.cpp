// The easing equations in their In, Out and InOut forms, in double precision.
#include "kx_easing.h"

#include <cmath>
#include <numbers>

namespace kx {

namespace {

// Computes an animated value at time t as a curve from b, the start value, to b + c, reached at t
// = d. InterpolateValue turns its two enum arguments into a row and column of a function table and
// calls the entry found there. The functions keep no state and share one signature, and most first
// scale t to a fraction of d, or of d / 2 for the InOut forms. The time is not clamped and d must
// not be zero, since it is a divisor.
constexpr double Pi = std::numbers::pi;

using TEase = double (*)(double t, double b, double c, double d);

double Linear(double t, double b, double c, double d) { return c * t / d + b; }

double QuadIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
double QuadOut(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
double QuadInOut(double t, double b, double c, double d) {
  // Time is now counted in half durations, 0 to 2. Both halves meet at c / 2: at t = 1 the second
  // formula gives -c / 2 * (0 - 1).
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}

double CubicIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
double CubicOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
double CubicInOut(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}

double QuartIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
double QuartOut(double t, double b, double c, double d) {
  // The shifted time runs from -1 to 0. An even power loses that sign, hence the negated c here,
  // where the cubic and quintic forms keep it positive.
  t = t / d - 1;
  return -c * (t * t * t * t - 1) + b;
}
double QuartInOut(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}

double QuintIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double QuintOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double QuintInOut(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}

double SineIn(double t, double b, double c, double d) { return c - c * std::cos(t / d * (Pi / 2)) + b; }
double SineOut(double t, double b, double c, double d) { return c * std::sin(t / d * (Pi / 2)) + b; }
double SineInOut(double t, double b, double c, double d) { return -c / 2 * (std::cos(Pi * t / d) - 1) + b; }

double ExpoIn(double t, double b, double c, double d) {
  // The power alone would give c / 1024 at time zero, because 2^-10 is not zero, so the exact
  // start is returned separately.
  if (t == 0) return b;
  return c * std::pow(2.0, 10 * (t / d - 1)) + b;
}
double ExpoOut(double t, double b, double c, double d) {
  if (t == d) return b + c;
  return c * (-std::pow(2.0, -10 * t / d) + 1) + b;
}
double ExpoInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  t /= d / 2;
  if (t < 1) return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
  t -= 1;
  return c / 2 * (-std::pow(2.0, -10 * t) + 2) + b;
}

double CircIn(double t, double b, double c, double d) {
  // The fraction must stay within -1 to 1, or the square root gets a negative argument and yields
  // NaN.
  t /= d;
  return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double CircOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * std::sqrt(1 - t * t) + b;
}
double CircInOut(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

// Amplitude and period 0 select the defaults.
void ElasticShape(double c, double p, double& a, double& s) {
  // The callers here pass a = 0, which selects amplitude c and a shift of a quarter period. In the
  // other branch a is at least |c|, which keeps the asin argument within its domain.
  if (a == 0 || a < std::fabs(c)) {
    a = c;
    s = p / 4;
  } else {
    s = p / (2 * Pi) * std::asin(c / a);
  }
}
double ElasticIn(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3;
  double a = 0, s = 0;
  ElasticShape(c, p, a, s);
  t -= 1;
  return -(a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * Pi) / p)) + b;
}
double ElasticOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3;
  double a = 0, s = 0;
  ElasticShape(c, p, a, s);
  // Near t = 0 the sine is -1, so the wave term cancels c and the curve starts at b without a
  // jump.
  return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * Pi) / p) + c + b;
}
double ElasticInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d / 2;
  if (t == 2) return b + c;
  const double p = d * (0.3 * 1.5);
  double a = 0, s = 0;
  ElasticShape(c, p, a, s);
  t -= 1;
  if (t < 0) return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * Pi) / p)) + b;
  return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * Pi) / p) * 0.5 + c + b;
}

// Sets how far the Back curves overshoot: BackIn dips to about b - 0.1 * c near 42% of the
// duration before it rises.
constexpr double BackOvershoot = 1.70158;
double BackIn(double t, double b, double c, double d) {
  const double s = BackOvershoot;
  t /= d;
  return c * t * t * ((s + 1) * t - s) + b;
}
double BackOut(double t, double b, double c, double d) {
  const double s = BackOvershoot;
  t = t / d - 1;
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double BackInOut(double t, double b, double c, double d) {
  // Each half covers only c / 2, so the larger factor keeps the overshoot near a tenth of the
  // whole c.
  const double s = BackOvershoot * 1.525;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

double BounceOut(double t, double b, double c, double d) {
  double x = t / d;
  // 7.5625 is 2.75 squared, so this first parabola reaches c exactly at x = 1 / 2.75. The later
  // arcs start and end at c too, with low points at 0.75, 0.9375 and 0.984375 of c.
  if (x < 1 / 2.75) return c * (7.5625 * x * x) + b;
  if (x < 2 / 2.75) {
    x -= 1.5 / 2.75;
    return c * (7.5625 * x * x + 0.75) + b;
  }
  if (x < 2.5 / 2.75) {
    x -= 2.25 / 2.75;
    return c * (7.5625 * x * x + 0.9375) + b;
  }
  x -= 2.625 / 2.75;
  return c * (7.5625 * x * x + 0.984375) + b;
}
// Runs BounceOut backwards in time and subtracts it from c; b is added once, outside, so the inner
// call starts from 0.
double BounceIn(double t, double b, double c, double d) { return c - BounceOut(d - t, 0, c, d) + b; }
double BounceInOut(double t, double b, double c, double d) {
  if (t < d / 2) return BounceIn(t * 2, 0, c, d) * 0.5 + b;
  return BounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

// Rows by interpolation, columns In, Out, InOut.
constexpr TEase Table[11][3] = {
    {Linear, Linear, Linear},
    {QuadIn, QuadOut, QuadInOut},
    {CubicIn, CubicOut, CubicInOut},
    {QuartIn, QuartOut, QuartInOut},
    {QuintIn, QuintOut, QuintInOut},
    {SineIn, SineOut, SineInOut},
    {ExpoIn, ExpoOut, ExpoInOut},
    {CircIn, CircOut, CircInOut},
    {ElasticIn, ElasticOut, ElasticInOut},
    {BackIn, BackOut, BackInOut},
    {BounceIn, BounceOut, BounceInOut},
};

}  // namespace

double InterpolateValue(TkxInterpolationType Interpolation, TkxAnimationType Type, double T, double B, double C,
                        double D) {
  const auto row = static_cast<unsigned>(Interpolation);
  const auto col = static_cast<unsigned>(Type);
  // The unsigned casts turn negative enum values into large ones, so one comparison per index
  // catches both ends and falls back to Linear.
  if (row >= 11 || col >= 3) return Linear(T, B, C, D);
  return Table[row][col](T, B, C, D);
}

}  // namespace kx
