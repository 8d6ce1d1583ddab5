#pragma once
// Perspective placement of an image onto a four-point quad, drawn with Anti-Grain Geometry
// on a premultiplied BGRA buffer.
#include <array>

#include "kx_pixel_buffer.h"

namespace kx {

// Corners in destination pixels: top-left, top-right, bottom-right, bottom-left, as x, y pairs.
using TkxQuad = std::array<double, 8>;

// True when the quad cannot be the image of a rectangle: a coordinate that is not finite, or
// three corners on one line (which includes corners that coincide).
bool IsDegenerateQuad(const TkxQuad& Quad);

class TkxAggRenderer {
public:
  // Draws into Target from now on; the buffer must outlive the calls that use it.
  void Attach(const TkxPixelBuffer& Target) { target_ = Target; }
  const TkxPixelBuffer& Target() const { return target_; }

  // Sets every pixel of the target to transparent black.
  void Clear();

  // Maps the source rectangle (SrcX, SrcY, SrcWidth, SrcHeight, clipped to the source) onto the
  // quad with a projective transform and blends it over the target, sampled bilinearly and
  // antialiased at the quad's edges. Returns false and draws nothing when the quad is degenerate,
  // the rectangle is empty or nothing is attached.
  bool TransformImage(const TkxPixelBuffer& Source, int SrcX, int SrcY, int SrcWidth, int SrcHeight,
                      const TkxQuad& Quad);

private:
  TkxPixelBuffer target_;
};

}  // namespace kx
