// The stack blur: each output channel is a triangle-weighted sum of 2r + 1 neighbours, kept as
// running sums (sum, in-sum and out-sum) so that the cost per pixel does not depend on the radius.
// The division by (r + 1)^2 is exact: one multiply and shift by a reciprocal replaces the lookup
// table of 256 (r + 1)^2 entries, which grows past any sensible size for large radii.
#include "kx_blur.h"

#include <algorithm>
#include <cstdlib>

#include "kx_color.h"

namespace kx {

namespace {

// Exact n / d for 0 <= n <= 255 d, by the reciprocal m = ceil(2^(2l + 8) / d) with 2^l >= d
// (Granlund and Montgomery: exact for every n below 2^(l + 8)). With d < 2^23 the product stays
// below 2^64.
class TExactDivide {
public:
  explicit TExactDivide(std::uint32_t D) {
    unsigned l = 0;
    while ((std::uint64_t{1} << l) < D) ++l;
    shift_ = 2 * l + 8;
    m_ = ((std::uint64_t{1} << shift_) + D - 1) / D;
  }
  std::uint32_t operator()(std::uint32_t N) const { return std::uint32_t((std::uint64_t(N) * m_) >> shift_); }

private:
  std::uint64_t m_;
  unsigned shift_;
};

struct TSums {
  std::int32_t a = 0, r = 0, g = 0, b = 0;
  void Add(std::uint32_t P) {
    a += std::int32_t(P >> 24);
    r += std::int32_t((P >> 16) & 0xFF);
    g += std::int32_t((P >> 8) & 0xFF);
    b += std::int32_t(P & 0xFF);
  }
  void Sub(std::uint32_t P) {
    a -= std::int32_t(P >> 24);
    r -= std::int32_t((P >> 16) & 0xFF);
    g -= std::int32_t((P >> 8) & 0xFF);
    b -= std::int32_t(P & 0xFF);
  }
  void AddWeighted(std::uint32_t P, std::int32_t W) {
    a += std::int32_t(P >> 24) * W;
    r += std::int32_t((P >> 16) & 0xFF) * W;
    g += std::int32_t((P >> 8) & 0xFF) * W;
    b += std::int32_t(P & 0xFF) * W;
  }
  void Add(const TSums& S) {
    a += S.a;
    r += S.r;
    g += S.g;
    b += S.b;
  }
  void Sub(const TSums& S) {
    a -= S.a;
    r -= S.r;
    g -= S.g;
    b -= S.b;
  }
};

std::uint32_t Pack(std::int32_t A, std::int32_t R, std::int32_t G, std::int32_t B) {
  return (std::uint32_t(A) << 24) | (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) | std::uint32_t(B);
}

// One pass over Count lines of Length pixels: line k starts at Start(k) and its pixels lie Step
// apart. Reads through Src, writes the blurred pixels through Dst (both may be the same buffer:
// each line is read ahead of the write only by pixels the stack already holds).
template <typename Src, typename Dst>
void BlurLines(int Count, int Length, int Radius, std::ptrdiff_t LineStart, std::ptrdiff_t Step, Src&& Read,
               Dst&& Write, const TExactDivide& Divide, std::vector<std::uint32_t>& Stack) {
  const int div = 2 * Radius + 1;
  const int last = Length - 1;
  const int r1 = Radius + 1;
  std::vector<int> ahead(static_cast<std::size_t>(Length), 0);
  for (int x = 0; x < Length; ++x) ahead[std::size_t(x)] = std::min(x + r1, last);
  for (int k = 0; k < Count; ++k) {
    const std::ptrdiff_t base = std::ptrdiff_t(k) * LineStart;
    TSums sum, in, out;
    for (int i = -Radius; i <= Radius; ++i) {
      const std::uint32_t p = Read(base + std::ptrdiff_t(std::min(last, std::max(i, 0))) * Step);
      Stack[std::size_t(i + Radius)] = p;
      sum.AddWeighted(p, r1 - std::abs(i));
      if (i > 0)
        in.Add(p);
      else
        out.Add(p);
    }
    int sp = Radius;
    for (int x = 0; x < Length; ++x) {
      Write(base + std::ptrdiff_t(x) * Step, Pack(std::int32_t(Divide(std::uint32_t(sum.a))),
                                                std::int32_t(Divide(std::uint32_t(sum.r))),
                                                std::int32_t(Divide(std::uint32_t(sum.g))),
                                                std::int32_t(Divide(std::uint32_t(sum.b)))));
      sum.Sub(out);
      int start = sp - Radius + div;
      if (start >= div) start -= div;
      std::uint32_t& leaving = Stack[std::size_t(start)];
      out.Sub(leaving);
      const std::uint32_t p = Read(base + std::ptrdiff_t(ahead[std::size_t(x)]) * Step);
      leaving = p;
      in.Add(p);
      sum.Add(in);
      if (++sp == div) sp = 0;
      const std::uint32_t moving = Stack[std::size_t(sp)];
      out.Add(moving);
      in.Sub(moving);
    }
  }
}

}  // namespace

void BlurBitmap(TkxBitmap& Bitmap, int Radius, bool WithAlpha) {
  if (Radius < 1) return;
  Radius = std::min(Radius, kMaxBlurRadius);
  const int w = Bitmap.Width(), h = Bitmap.Height();
  const std::uint32_t divsum = std::uint32_t(Radius + 1) * std::uint32_t(Radius + 1);
  const TExactDivide divide(divsum);
  std::uint32_t* pix = Bitmap.Bits();
  std::vector<std::uint32_t> work(std::size_t(w) * std::size_t(h));
  std::vector<std::uint32_t> stack(std::size_t(2 * Radius + 1));
  // Rows into the work buffer, then columns back into the pixels.
  BlurLines(
      h, w, Radius, w, 1, [&](std::ptrdiff_t i) { return pix[i]; },
      [&](std::ptrdiff_t i, std::uint32_t v) { work[std::size_t(i)] = v; }, divide, stack);
  BlurLines(
      w, h, Radius, 1, w, [&](std::ptrdiff_t i) { return work[std::size_t(i)]; },
      [&](std::ptrdiff_t i, std::uint32_t v) {
        pix[i] = WithAlpha ? v : (v & 0x00FFFFFFu) | (pix[i] & 0xFF000000u);
      },
      divide, stack);
  Bitmap.NeedsUpdate = true;
}

void ColorizeBitmap(TkxBitmap& Bitmap, TkxColor Color) {
  TkxColor* p = Bitmap.Bits();
  const std::size_t n = std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height());
  for (std::size_t i = 0; i < n; ++i)
    if (const unsigned a = p[i] >> 24; a > 0) p[i] = PremultiplyColor(ColorWithOpacity(Color, float(a) / 255));
  Bitmap.OnChange(&Bitmap);
  Bitmap.NeedsUpdate = true;
}

std::vector<std::uint8_t> AlphaMask(const TkxBitmap& Bitmap) {
  const std::size_t n = std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height());
  std::vector<std::uint8_t> mask(n, 0);
  const TkxColor* p = Bitmap.Bits();
  for (std::size_t i = 0; i < n; ++i) mask[i] = std::uint8_t(p[i] >> 24);
  return mask;
}

void FadeUnderMask(TkxBitmap& Bitmap, const std::vector<std::uint8_t>& Mask, int DX, int DY) {
  const int w = Bitmap.Width(), h = Bitmap.Height();
  if (Mask.size() < std::size_t(w) * std::size_t(h)) return;
  TkxColor* p = Bitmap.Bits();
  for (int y = 0; y < h; ++y) {
    const int my = y - DY;
    if (my < 0 || my >= h) continue;
    for (int x = 0; x < w; ++x) {
      const int mx = x - DX;
      if (mx < 0 || mx >= w) continue;
      const unsigned m = Mask[std::size_t(my) * std::size_t(w) + std::size_t(mx)];
      if (m == 0) continue;
      TkxColor& c = p[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      c = PremultiplyColor(ColorWithOpacity(UnpremultiplyColor(c), float(255 - m) / 255));
    }
  }
  Bitmap.OnChange(&Bitmap);
  Bitmap.NeedsUpdate = true;
}

}  // namespace kx
