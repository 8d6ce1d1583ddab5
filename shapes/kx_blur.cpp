// The stack blur: each output channel is a triangle-weighted sum of 2r + 1 neighbours, kept as
// running sums (sum, in-sum and out-sum) so that the cost per pixel does not depend on the radius.
// Rows are blurred into a work buffer, then columns back into the pixels.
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

// The window of a line at its first position: the sum weighted by r + 1 - |i| over the pixels
// at i = -r .. r (clamped into the line), the out-sum of i <= 0 and the in-sum of i > 0. Pixels
// past the line's end are all its last pixel, so they are added once with their summed weight.
// At(i) gives the pixel or the row of the clamped position i; Add(sums, i, weight) adds it.
template <typename AddFn>
void StartWindow(int Radius, int Last, AddFn&& Add) {
  const std::int32_t r1 = Radius + 1;
  // i = -r .. 0 all read position 0: weights 1 .. r + 1, r + 1 pixels in the out-sum.
  Add(0, r1 * (r1 + 1) / 2, r1, false);
  const int direct = std::min(Radius, Last);
  for (int i = 1; i <= direct; ++i) Add(i, r1 - i, 1, true);
  if (Radius > Last) {
    // i = Last + 1 .. r all read position Last: weights r1 - i summed.
    const std::int64_t n = Radius - Last;
    const std::int64_t first = r1 - (Last + 1), lastw = r1 - Radius;
    Add(Last, std::int32_t((first + lastw) * n / 2), std::int32_t(n), true);
  }
}

// The running sums of one line. Each output step drops the position x - r from the out-sum,
// takes x + r + 1 into the in-sum and moves x + 1 from the in-sum to the out-sum: the stack of
// the textbook form holds exactly the clamped pixels of the window, so they are read back from
// the line instead of being kept.
struct TWindow {
  TSums sum, in, out;
  void AddTimes(std::uint32_t P, std::int32_t Weight, std::int32_t Count, bool In) {
    sum.AddWeighted(P, Weight);
    (In ? in : out).AddWeighted(P, Count);
  }
  std::uint32_t Output(const TExactDivide& Divide) const {
    return Pack(std::int32_t(Divide(std::uint32_t(sum.a))), std::int32_t(Divide(std::uint32_t(sum.r))),
                std::int32_t(Divide(std::uint32_t(sum.g))), std::int32_t(Divide(std::uint32_t(sum.b))));
  }
  void Step(std::uint32_t Leaving, std::uint32_t Entering, std::uint32_t Moving) {
    sum.Sub(out);
    out.Sub(Leaving);
    in.Add(Entering);
    sum.Add(in);
    out.Add(Moving);
    in.Sub(Moving);
  }
};

// Rows: from Src into Dst, each row on its own.
void BlurRows(const std::uint32_t* Src, std::uint32_t* Dst, int W, int H, int Radius, const TExactDivide& Divide) {
  const int last = W - 1, r1 = Radius + 1;
  for (int y = 0; y < H; ++y) {
    const std::uint32_t* row = Src + std::size_t(y) * std::size_t(W);
    std::uint32_t* out = Dst + std::size_t(y) * std::size_t(W);
    TWindow win;
    StartWindow(Radius, last, [&](int i, std::int32_t Weight, std::int32_t Count, bool In) {
      win.AddTimes(row[i], Weight, Count, In);
    });
    for (int x = 0; x < W; ++x) {
      out[x] = win.Output(Divide);
      win.Step(row[std::max(0, x - Radius)], row[std::min(x + r1, last)], row[std::min(x + 1, last)]);
    }
  }
}

// Columns: from Src into Dst, walked row by row with one window per column so that every read
// and write runs along memory. With KeepAlpha the alpha already in Dst stays.
void BlurColumns(const std::uint32_t* Src, std::uint32_t* Dst, int W, int H, int Radius, const TExactDivide& Divide,
                 bool KeepAlpha) {
  const int last = H - 1, r1 = Radius + 1;
  std::vector<TWindow> wins(static_cast<std::size_t>(W));
  auto rowOf = [&](int Y) { return Src + std::size_t(Y) * std::size_t(W); };
  StartWindow(Radius, last, [&](int i, std::int32_t Weight, std::int32_t Count, bool In) {
    const std::uint32_t* row = rowOf(i);
    for (int x = 0; x < W; ++x) wins[std::size_t(x)].AddTimes(row[x], Weight, Count, In);
  });
  for (int y = 0; y < H; ++y) {
    const std::uint32_t* leaving = rowOf(std::max(0, y - Radius));
    const std::uint32_t* entering = rowOf(std::min(y + r1, last));
    const std::uint32_t* moving = rowOf(std::min(y + 1, last));
    std::uint32_t* out = Dst + std::size_t(y) * std::size_t(W);
    for (int x = 0; x < W; ++x) {
      TWindow& w = wins[std::size_t(x)];
      const std::uint32_t v = w.Output(Divide);
      out[x] = KeepAlpha ? (v & 0x00FFFFFFu) | (out[x] & 0xFF000000u) : v;
      w.Step(leaving[x], entering[x], moving[x]);
    }
  }
}

}  // namespace

void BlurBitmap(TkxBitmap& Bitmap, int Radius, bool WithAlpha) {
  if (Radius < 1) return;
  Radius = std::min(Radius, kMaxBlurRadius);
  const int w = Bitmap.Width(), h = Bitmap.Height();
  const TExactDivide divide(std::uint32_t(Radius + 1) * std::uint32_t(Radius + 1));
  std::uint32_t* pix = Bitmap.Bits();
  std::vector<std::uint32_t> work(std::size_t(w) * std::size_t(h));
  BlurRows(pix, work.data(), w, h, Radius, divide);
  BlurColumns(work.data(), pix, w, h, Radius, divide, !WithAlpha);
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
