/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale, and narrows floating values to 64-bit integers. The Try functions do the parsing and
 * leave Value untouched on failure; TextToInt and TextToFloat wrap them and turn a failure into
 * EConvertError. Round and Trunc share Saturate, so an out-of-range double never reaches the cast.
 */
#include "kx_numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "kx_exceptions.h"

namespace kx {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Being a template keeps the argument's own precision: 0.1f gives "0.1", whereas the same number
// widened to double would need many more digits.
template <typename F> std::string ShortestText(F value) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::int64_t Saturate(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = -9223372036854775808.0;
  // This is 2^63, one above the largest int64, which a double cannot represent exactly. Comparing
  // with >= therefore catches the first value whose cast would be undefined.
  constexpr double hi = 9223372036854775808.0;
  if (v <= lo) return std::numeric_limits<std::int64_t>::min();
  if (v >= hi) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(v);
}

}  // namespace

std::string FloatToText(float Value) { return ShortestText(Value); }
std::string FloatToText(double Value) { return ShortestText(Value); }
std::string IntToText(std::int64_t Value) { return std::to_string(Value); }

std::string FloatToFixedText(double Value, int Decimals) {
  if (std::isnan(Value)) return "Nan";
  if (std::isinf(Value)) return Value > 0 ? "+Inf" : "-Inf";
  // 309 integer digits at most for a double, plus sign, point and the decimals.
  std::string buf(static_cast<std::size_t>(320 + std::max(Decimals, 0)), '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), Value, std::chars_format::fixed,
                         std::max(Decimals, 0));
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

bool TryTextToInt(std::string_view Text, std::int64_t& Value) {
  std::string_view s = Trimmed(Text);
  bool negative = false;
  // The sign is taken off before the base prefix, so "-$10" reads as -16.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  std::uint64_t magnitude = 0;
  // Parsing unsigned leaves room for the magnitude of the lowest int64 and rejects a second sign.
  // The check after it refuses overflow and trailing characters, as in "12a".
  auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (base == 16 && !negative) {
    // Hexadecimal text names the bit pattern: $FFFFFFFFFFFFFFFF is -1.
    Value = static_cast<std::int64_t>(magnitude);
    return true;
  }
  constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // Negative numbers reach one further than positive ones. The magnitude 2^63 gets its own case
    // because it cannot be negated as an int64.
    if (magnitude > limit + 1) return false;
    Value = magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                   : -static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude > limit) return false;
    Value = static_cast<std::int64_t>(magnitude);
  }
  return true;
}

bool TryTextToFloat(std::string_view Text, double& Value) {
  std::string_view s = Trimmed(Text);
  // std::from_chars accepts a leading minus but no plus, so "+1.5" needs the plus removed.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  Value = v;
  return true;
}

std::int64_t TextToInt(std::string_view Text) {
  std::int64_t v = 0;
  if (!TryTextToInt(Text, v)) throw EConvertError("\"" + std::string(Text) + "\" is an invalid integer");
  return v;
}

double TextToFloat(std::string_view Text) {
  double v = 0;
  if (!TryTextToFloat(Text, v)) throw EConvertError("\"" + std::string(Text) + "\" is an invalid float");
  return v;
}

std::int64_t Round(double Value) { return Saturate(std::nearbyint(Value)); }
std::int64_t Trunc(double Value) { return Saturate(std::trunc(Value)); }

}  // namespace kx
