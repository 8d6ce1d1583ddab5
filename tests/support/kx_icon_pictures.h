#pragma once
// Test helper: square test pictures for the icon writers, and reading back the PNG files that
// the checkers extract.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_icon_pixels.h"

namespace kx::test {

// Premultiplies a straight word as the codec does: p = (c * a + 127) / 255.
inline std::uint32_t PremultiplyPixel(std::uint32_t W) {
  const std::uint32_t a = W >> 24;
  auto ch = [&](int s) { return ((((W >> s) & 0xFF) * a + 127) / 255) << s; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

// Straight colour of a premultiplied word, rounded to nearest: c = min(255, (p * 255 + a / 2) / a).
inline std::uint32_t StraightOf(std::uint32_t W) {
  const std::uint32_t a = W >> 24;
  if (a == 0) return 0;
  auto ch = [&](int s) {
    const std::uint32_t c = ((((W >> s) & 0xFF) * 255) + a / 2) / a;
    return (c > 255 ? 255 : c) << s;
  };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

enum class PictureKind { Opaque, Translucent, Transparent };

// An owned N x N picture in premultiplied words; Straight() gives the words the files must carry.
class IconPicture {
public:
  IconPicture(int N, PictureKind Kind, int Seed = 0) : n_(N), words_(static_cast<std::size_t>(N) * N) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        const std::uint32_t r = static_cast<std::uint32_t>((x * 255) / (N - 1));
        const std::uint32_t g = static_cast<std::uint32_t>((y * 255) / (N - 1));
        const std::uint32_t b = static_cast<std::uint32_t>((x * 7 + y * 13 + Seed * 31) & 0xFF);
        std::uint32_t a = 255;
        if (Kind == PictureKind::Translucent) a = static_cast<std::uint32_t>((x + y * 3 + Seed) * 255 / (4 * N - 4)) & 0xFF;
        if (Kind == PictureKind::Transparent) a = 0;
        // A flat block gives the run-length coder runs, the rest literals.
        const bool flat = x < N / 4 && y < N / 4;
        const std::uint32_t straight = (a << 24) | ((flat ? 200 : r) << 16) | ((flat ? 40 : g) << 8) | (flat ? 90 : b);
        words_[static_cast<std::size_t>(y) * N + x] = PremultiplyPixel(straight);
      }
  }
  int N() const { return n_; }
  TkxIconPixels View() const { return {words_.data(), n_, n_, TkxAlphaForm::Premultiplied}; }
  // A bitmap holding the same words.
  std::unique_ptr<TkxBitmap> Bitmap() const {
    auto b = std::make_unique<TkxBitmap>(n_, n_, 1);
    std::memcpy(b->Bits(), words_.data(), words_.size() * 4);
    b->NeedsUpdate = true;
    return b;
  }
  std::uint32_t Word(int X, int Y) const { return words_[static_cast<std::size_t>(Y) * n_ + X]; }
  std::uint32_t Straight(int X, int Y) const { return StraightOf(Word(X, Y)); }

private:
  int n_;
  std::vector<std::uint32_t> words_;
};

// A PNG file's pixels as straight $AARRGGBB words, top row first; nothing when it does not load.
struct LoadedPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Words;
};

inline std::optional<LoadedPicture> LoadPicture(const std::string& Path) {
  GError* error = nullptr;
  GdkPixbuf* pb = gdk_pixbuf_new_from_file(Path.c_str(), &error);
  if (error != nullptr) g_error_free(error);
  if (pb == nullptr) return std::nullopt;
  LoadedPicture p;
  p.Width = gdk_pixbuf_get_width(pb);
  p.Height = gdk_pixbuf_get_height(pb);
  const int channels = gdk_pixbuf_get_n_channels(pb);
  const int stride = gdk_pixbuf_get_rowstride(pb);
  const guchar* base = gdk_pixbuf_get_pixels(pb);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const guchar* s = base + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
      const std::uint32_t a = channels == 4 ? s[3] : 255;
      p.Words.push_back((a << 24) | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2]);
    }
  g_object_unref(pb);
  return p;
}

// The first position where the loaded picture differs from the straight words of Expected, as text;
// empty when they agree everywhere.
inline std::string FirstDifference(const LoadedPicture& Got, const IconPicture& Expected) {
  if (Got.Width != Expected.N() || Got.Height != Expected.N())
    return "size " + std::to_string(Got.Width) + " x " + std::to_string(Got.Height);
  for (int y = 0; y < Got.Height; ++y)
    for (int x = 0; x < Got.Width; ++x) {
      const std::uint32_t g = Got.Words[static_cast<std::size_t>(y) * Got.Width + x];
      const std::uint32_t e = Expected.Straight(x, y);
      if (g != e) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08X, expected %08X", x, y, g, e);
        return text;
      }
    }
  return std::string();
}

}  // namespace kx::test
