#pragma once
// Colours: 32-bit $AARRGGBB values (bytes B, G, R, A in memory), their arithmetic and text form.
#include <cstdint>
#include <string>

namespace kx {

using TkxColor = std::uint32_t;

TkxColor MakeColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A);
TkxColor PremultiplyColor(TkxColor C);
TkxColor UnpremultiplyColor(TkxColor C);
// Pixels and colours share the layout; callers that premultiply do so themselves.
TkxColor ColorToPixel(TkxColor C);
TkxColor ColorWithOpacity(TkxColor C, float Opacity);
TkxColor BlendColor(TkxColor Start, TkxColor Stop, float T);

// Hue, saturation and lightness in [0, 1]; hue 0 and 1 are both red.
void RGBToHSL(TkxColor C, float& H, float& S, float& L);
TkxColor HSLToRGB(float H, float S, float L);  // alpha 255
TkxColor AdjustHSL(TkxColor C, float DH, float DS, float DL);

// "#" and eight upper-case hexadecimal digits (alpha, red, green, blue).
std::string ColorToText(TkxColor C);
// Reads "#", "$" (hexadecimal) or decimal text; 0 when the text does not convert.
TkxColor TextToColor(const std::string& S);

}  // namespace kx
