#pragma once
// TkxBitmap: Width x Height premultiplied BGRA words (the cairo ARGB32 layout), top row first,
// stride Width x 4, never smaller than 1 x 1.
#include <cstdint>
#include <memory>
#include <string>

#include "kx_color.h"
#include "kx_geometry.h"
#include "kx_events.h"
#include "kx_persistent.h"
#include "kx_pixel_block.h"
#include "kx_streams.h"

namespace kx {

class TkxCanvas;
class TkxFilter;

class TkxBitmap : public TPersistent {
  KX_CLASS(TkxBitmap, TPersistent)
  using TReleaseHandle = void (*)(TkxBitmap& Bitmap);

  // The third argument is unused; callers pass 1.
  explicit TkxBitmap(int Width = 0, int Height = 0, int Unused = 1);
  // Plain construction (1 x 1 transparent), then LoadFromStream.
  static std::unique_ptr<TkxBitmap> CreateFromStream(TStream& Stream);
  ~TkxBitmap() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TkxColor* Bits() { return bits_.get(); }
  const TkxColor* Bits() const { return bits_.get(); }
  TkxColor Pixel(int X, int Y) const { return bits_[std::size_t(Y) * std::size_t(width_) + std::size_t(X)]; }

  // Re-creates the pixel block (transparent) unless the size is unchanged; sides below 1 become 1.
  // The canvas, when one was made, stays the same object and is rebound to the new pixels.
  void SetSize(int Width, int Height);
  // Fills every pixel with PremultiplyColor(Color).
  void Clear(TkxColor Color);
  void FlipVertical();
  void FlipHorizontal();
  // Address of row Y through the current canvas class; null outside 0 .. Height - 1.
  TkxColor* Scanline(int Y);
  // The drawing canvas over the pixels, made on first use.
  TkxCanvas* Canvas();
  bool HasCanvas() const { return canvas_ != nullptr; }

  // Load and save through a codec instance of CurrentFilterClass. A failed load leaves size and
  // pixels unchanged and fires nothing. Reason, when given, receives the codec's words for a
  // failure.
  bool LoadFromFile(const std::string& FileName, float Rotate = 0, std::string* Reason = nullptr);
  bool LoadFromStream(TStream& Stream, std::string* Reason = nullptr);
  bool SaveToFile(const std::string& FileName, const std::string& Params = std::string(),
                  std::string* Reason = nullptr);
  bool SaveToStream(TStream& Stream, const std::string& Format, const std::string& Params = std::string());

  // From a bitmap: its size and words, then OnChange.
  void Assign(const TPersistent* Source) override;
  void Assign(const TkxBitmap& Source) { Assign(static_cast<const TPersistent*>(&Source)); }
  // Unpremultiply, alpha := 255 - alpha, premultiply, for every pixel.
  void InvertBitmapAlpha();
  // Whether some pixel has alpha below 255.
  bool IsTranslucent() const;

  // Streams carry the pixels as the binary property "PNG".
  void DefineProperties(TFiler& Filer) override;
  // The "PNG" property: written as PNG; reading takes any format the codec reads.
  bool WritePNGData(TStream& Stream);
  bool ReadPNGData(TStream& Stream);

  // Fired after the content changed as a whole (flips, loads, Assign, InvertBitmapAlpha).
  TNotifyEvent OnChange;
  TNotifyEvent OnLoadFinished;
  // Fired at the start and the end of every re-creation of the pixel block.
  TNotifyEvent OnResizing;
  TNotifyEvent OnResized;

  // The native surface over the pixels, kept by the canvas implementation.
  void* Handle = nullptr;
  TReleaseHandle OnReleaseHandle = nullptr;
  // Set whenever the bitmap rewrote its own pixels; the canvas implementation clears it.
  bool NeedsUpdate = false;

private:
  void RecreatePixels(int Width, int Height);
  void ReleaseHandle();
  void Changed();
  std::unique_ptr<TkxFilter> MakeFilter() const;

  TkxPixelBlock bits_;
  std::unique_ptr<TkxCanvas> canvas_;
  int width_ = 0;
  int height_ = 0;
};

// The whole-block factor by which Source may shrink while it stays at least twice the size of
// Dest; 1 when it may not.
int BlockFactor(const TkxRect& Source, const TkxRect& Dest);
// Averages Factor x Factor blocks of the whole pixels under Source into Reduced, and maps Source
// into Reduced's pixels, so that drawing Source of Reduced shows the same region.
void BlockAverage(const TkxBitmap& Picture, TkxRect& Source, int Factor, TkxBitmap& Reduced);

}  // namespace kx
