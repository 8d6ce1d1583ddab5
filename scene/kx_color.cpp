/*
 * Does the arithmetic on packed colours: taking channels apart and joining them, premultiplying,
 * blending, shifting in HSL and converting to and from text. The functions share no state and work
 * on the values passed in. Results that could leave the byte range go through ClampByte, so a
 * channel saturates and cannot spill into its neighbour. AdjustHSL runs RGBToHSL, shifts the parts
 * and goes back through HSLToRGB.
 */
#include "kx_color.h"

#include <algorithm>
#include <cmath>

#include "kx_numtext.h"

namespace kx {

namespace {

constexpr unsigned AlphaOf(TkxColor c) { return c >> 24; }
constexpr unsigned RedOf(TkxColor c) { return (c >> 16) & 0xFF; }
constexpr unsigned GreenOf(TkxColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(TkxColor c) { return c & 0xFF; }

std::uint8_t ClampByte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

TkxColor WithAlpha(TkxColor c, unsigned a) { return (c & 0x00FFFFFFu) | (static_cast<TkxColor>(a) << 24); }

}  // namespace

TkxColor MakeColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A) {
  return (static_cast<TkxColor>(A) << 24) | (static_cast<TkxColor>(R) << 16) | (static_cast<TkxColor>(G) << 8) | B;
}

TkxColor PremultiplyColor(TkxColor C) {
  const unsigned a = AlphaOf(C);
  if (a == 0) return 0;
  if (a == 255) return C;
  // Truncating, not rounding.
  auto scale = [a](unsigned ch) { return static_cast<std::uint8_t>(a * ch / 255); };
  // For 0x80FF4000 the red is 128 * 255 / 255 = 128 and the green 128 * 64 / 255 = 32, giving
  // 0x80802000. Unpremultiplying that yields green 32 * 255 / 128 = 63, not 64, so a round trip
  // can lose a step.
  return MakeColor(scale(RedOf(C)), scale(GreenOf(C)), scale(BlueOf(C)), static_cast<std::uint8_t>(a));
}

TkxColor UnpremultiplyColor(TkxColor C) {
  const unsigned a = AlphaOf(C);
  if (a == 0) return 0;
  if (a == 255) return C;
  // Trunc(channel / (alpha / 255)) computed exactly as (channel * 255) div alpha; a channel above
  // its alpha (not a valid premultiplied value) saturates at 255 instead of wrapping.
  auto scale = [a](unsigned ch) { return ClampByte(ch * 255 / a); };
  return MakeColor(scale(RedOf(C)), scale(GreenOf(C)), scale(BlueOf(C)), static_cast<std::uint8_t>(a));
}

TkxColor ColorToPixel(TkxColor C) { return C; }

TkxColor ColorWithOpacity(TkxColor C, float Opacity) {
  // Written as a negation so that NaN, like 1 and above, returns the colour unchanged. Below 1 the
  // alpha is truncated: 255 at 0.5 becomes 127.
  if (!(Opacity < 1)) return C;
  const float o = std::max(Opacity, 0.0f);
  return WithAlpha(C, ClampByte(Trunc(static_cast<double>(AlphaOf(C)) * o)));
}

TkxColor BlendColor(TkxColor Start, TkxColor Stop, float T) {
  // Per channel, alpha included; T is not clamped, the channel is.
  auto blend = [T](unsigned a, unsigned b) {
    // The channels are unsigned, so the difference is taken in double; from 200 to 100 it is -100,
    // and T = 0.5 gives 150.
    const double delta = static_cast<double>(b) - static_cast<double>(a);
    return ClampByte(static_cast<std::int64_t>(a) + Trunc(static_cast<double>(T) * delta));
  };
  return (static_cast<TkxColor>(blend(AlphaOf(Start), AlphaOf(Stop))) << 24) |
         (static_cast<TkxColor>(blend(RedOf(Start), RedOf(Stop))) << 16) |
         (static_cast<TkxColor>(blend(GreenOf(Start), GreenOf(Stop))) << 8) | blend(BlueOf(Start), BlueOf(Stop));
}

void RGBToHSL(TkxColor C, float& H, float& S, float& L) {
  const float r = static_cast<float>(RedOf(C)) / 255;
  const float g = static_cast<float>(GreenOf(C)) / 255;
  const float b = static_cast<float>(BlueOf(C)) / 255;
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  L = (mx + mn) / 2;
  // Greys have no hue, and returning here also avoids dividing by a zero d below.
  if (mx == mn) {
    H = 0;
    S = 0;
    return;
  }
  const float d = mx - mn;
  S = L < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  // Red is tested first, so red and green both at the maximum take the red formula.
  if (r == mx)
    H = (g - b) / d;
  else if (g == mx)
    H = 2 + (b - r) / d;
  else
    H = 4 + (r - g) / d;
  H = H / 6;
  // The red formula goes negative when blue exceeds green: magenta gives -1 / 6, which becomes 5 /
  // 6.
  if (H < 0) H += 1;
}

TkxColor HSLToRGB(float H, float S, float L) {
  auto toByte = [](float v) { return ClampByte(Round(static_cast<double>(v * 255))); };
  if (S == 0) {
    const std::uint8_t v = toByte(L);
    return MakeColor(v, v, v, 255);
  }
  // m2 is the largest channel and m1 the smallest, with L halfway between them; S = 1 and L = 0.5
  // give 1 and 0.
  const float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
  const float m1 = 2 * L - m2;
  auto channel = [m1, m2, &toByte](float h) {
    // The callers shift the hue by a third either way, so it is wrapped into one turn: -1/3
    // becomes 2/3.
    h = h - std::floor(h);
    float v;
    if (6 * h < 1)
      v = m1 + (m2 - m1) * h * 6;
    else if (2 * h < 1)
      v = m2;
    else if (3 * h < 2)
      v = m1 + (m2 - m1) * (2.0f / 3 - h) * 6;
    else
      v = m1;
    return toByte(v);
  };
  return MakeColor(channel(H + 1.0f / 3), channel(H), channel(H - 1.0f / 3), 255);
}

TkxColor AdjustHSL(TkxColor C, float DH, float DS, float DL) {
  float h = 0, s = 0, l = 0;
  RGBToHSL(C, h, s, l);
  // Hue is clamped, not wrapped.
  auto unit = [](float v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return v;
  };
  // HSLToRGB returns alpha 255, so the alpha of C is put back.
  return WithAlpha(HSLToRGB(unit(h + DH), unit(s + DS), unit(l + DL)), AlphaOf(C));
}

std::string ColorToText(TkxColor C) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string s = "#";
  // Going from the top four bits down keeps leading zeros, so the text has eight digits for any
  // value.
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(C >> shift) & 0xF];
  return s;
}

TkxColor TextToColor(const std::string& S) {
  std::string s = S;
  // A string holding a single NUL character is read as zero.
  if (s.size() == 1 && s[0] == '\0')
    s = "$0";
  else if (!s.empty() && s[0] == '#')
    s[0] = '$';
  std::int64_t v = 0;
  if (!TryTextToInt(s, v)) return 0;
  // Keeps the low 32 bits, so a parsed -1 becomes 0xFFFFFFFF.
  return static_cast<TkxColor>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
}

}  // namespace kx
