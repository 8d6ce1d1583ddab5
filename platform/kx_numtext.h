#pragma once
// Locale-independent number text and the platform's rounding rules.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Shortest text that reads back to the same value, "." as decimal separator, never the locale's.
std::string FloatToText(float Value);
std::string FloatToText(double Value);
std::string IntToText(std::int64_t Value);
// Fixed notation with exactly Decimals digits after the ".", never the locale's separator.
std::string FloatToFixedText(double Value, int Decimals);

// Decimal (optional sign), or hexadecimal after "$" or "0x". Surrounding spaces are allowed.
bool TryTextToInt(std::string_view Text, std::int64_t& Value);
// Decimal or exponent form with "." as separator. Surrounding spaces are allowed.
bool TryTextToFloat(std::string_view Text, double& Value);

// Raise EConvertError with "\"text\" is an invalid integer" / "... is an invalid float".
std::int64_t TextToInt(std::string_view Text);
double TextToFloat(std::string_view Text);

// Round to nearest, ties to even; Trunc toward zero. Both saturate at the int64 range, NaN gives 0.
std::int64_t Round(double Value);
std::int64_t Trunc(double Value);

}  // namespace kx
