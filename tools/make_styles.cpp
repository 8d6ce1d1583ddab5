// Draws the decoration pictures of the shipped styles and the start-up picture with the bitmap
// canvas, and writes them as style files and a JPEG into the folder given on the command line:
//   make_styles <folder>
#include <cmath>
#include <cstdio>
#include <string>

#include "kx_bitmap.h"
#include "kx_canvas.h"
#include "kx_canvas_cairo.h"
#include "kx_streams.h"
#include "kx_style_file.h"

namespace {

using namespace kx;

constexpr int N = 256;
constexpr float Pi = 3.14159265358979f;

TkxStylePicture PngOf(TkxBitmap& Bitmap) {
  TMemoryStream stream;
  if (!Bitmap.SaveToStream(stream, "png")) throw Exception("cannot encode a style picture");
  return stream.Bytes();
}

// The canvas takes a polygon's last point as the one that closes it.
TkxPolygon Closed(TkxPolygon Polygon) {
  Polygon.push_back(Polygon.front());
  return Polygon;
}

void Solid(TkxCanvas& C, TkxColor Color) {
  C.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  C.Fill().SetSolidColor(Color);
}

// A grey lighting texture whose top-left pixel is 128: brighter towards the top, darker towards
// the bottom, fading out at the left and right edges.
TkxStylePicture Texture(float Strength) {
  TkxBitmap b(N, N, 1);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float across = std::sin(Pi * float(x) / float(N - 1));
      const float down = 1.0f - 2.0f * float(y) / float(N - 1);
      const int g = 128 + int(std::lround(Strength * across * down));
      const std::uint32_t v = std::uint32_t(g < 0 ? 0 : g > 255 ? 255 : g);
      b.Bits()[y * N + x] = 0xFF000000u | v << 16 | v << 8 | v;
    }
  b.NeedsUpdate = true;
  return PngOf(b);
}

// White where the icon shows, black where it is cut away.
void MakeBlack(TkxBitmap& B) { B.Clear(0xFF000000u); }

TkxStylePicture RoundedMask() {
  TkxBitmap b(N, N, 1);
  MakeBlack(b);
  TkxCanvas& c = *b.Canvas();
  Solid(c, 0xFFFFFFFFu);
  c.FillRect({20, 20, 236, 236}, 36, 36, AllCorners(), 1);
  return PngOf(b);
}

TkxStylePicture PolygonMask(const TkxPolygon& Polygon) {
  TkxBitmap b(N, N, 1);
  MakeBlack(b);
  TkxCanvas& c = *b.Canvas();
  Solid(c, 0xFFFFFFFFu);
  c.FillPolygon(Closed(Polygon), 1);
  return PngOf(b);
}

// A soft shadow: several translucent rounded shapes growing outwards.
void Shadow(TkxCanvas& C, const TkxRect& R, float Radius) {
  for (int i = 6; i >= 1; --i) {
    Solid(C, 0x18000000u);
    const float g = float(i) * 2.5f;
    C.FillRect({R.Left - g, R.Top - g + 4, R.Right + g, R.Bottom + g + 4}, Radius + g, Radius + g, AllCorners(), 1);
  }
}

void VerticalGradient(TkxCanvas& C, const TkxRect& R, TkxColor Top, TkxColor Bottom, float Radius) {
  C.Fill().SetStyle(TkxBrushStyle::kxBrushGradient);
  auto* g = C.Fill().Gradient();
  g->Points()->Clear();
  g->Points()->Add(Top, 0);
  g->Points()->Add(Bottom, 1);
  g->Changed();
  C.FillRect(R, Radius, Radius, AllCorners(), 1);
}

TkxStyleRecord PlainStyle() {
  TkxStyleRecord r;
  r.Kind = 0;
  r.Picture(TkxStyleSlot::Texture) = Texture(40);
  r.Picture(TkxStyleSlot::Mask) = RoundedMask();
  {
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    Shadow(*b.Canvas(), {20, 20, 236, 236}, 36);
    r.Picture(TkxStyleSlot::Style) = PngOf(b);
  }
  {
    // A glossy highlight over the upper half and a thin rim.
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    TkxCanvas& c = *b.Canvas();
    VerticalGradient(c, {30, 26, 226, 124}, 0x60FFFFFFu, 0x08FFFFFFu, 30);
    c.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    c.Stroke().SetSolidColor(0x50FFFFFFu);
    c.StrokeThickness = 3;
    c.DrawRect({21.5f, 21.5f, 234.5f, 234.5f}, 35, 35, AllCorners(), 1);
    r.Picture(TkxStyleSlot::Top) = PngOf(b);
  }
  return r;
}

TkxStyleRecord PerspectiveStyle() {
  TkxStyleRecord r;
  r.Kind = 1;
  // A page turned a little to the right, standing on a floor.
  r.Points = {TkxPoint{0.14f, 0.10f}, TkxPoint{0.86f, 0.20f}, TkxPoint{0.86f, 0.78f}, TkxPoint{0.14f, 0.90f}};
  TkxPolygon quad;
  for (const auto& p : r.Points) quad.push_back({p.X * N, p.Y * N});
  r.Picture(TkxStyleSlot::Texture) = Texture(28);
  r.Picture(TkxStyleSlot::Mask) = PolygonMask(quad);
  {
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    TkxCanvas& c = *b.Canvas();
    for (int i = 5; i >= 0; --i) {
      Solid(c, 0x20000000u);
      const float g = float(i) * 4;
      c.FillEllipse({40 - g, 214 - g / 2, 236 + g, 244 + g / 2}, 1);
    }
    r.Picture(TkxStyleSlot::Style) = PngOf(b);
  }
  {
    // The page's edge, lit on its left side.
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    TkxCanvas& c = *b.Canvas();
    c.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    c.Stroke().SetSolidColor(0x70FFFFFFu);
    c.StrokeThickness = 2;
    c.DrawPolygon(Closed(quad), 1);
    c.Stroke().SetSolidColor(0xA0FFFFFFu);
    c.StrokeThickness = 4;
    c.DrawLine(quad[0], quad[3], 1);
    r.Picture(TkxStyleSlot::Top) = PngOf(b);
  }
  return r;
}

TkxStyleRecord TiltedStyle() {
  TkxStyleRecord r;
  r.Kind = 2;
  r.Angle = 8;
  r.OffsetX = 0.08f;
  r.OffsetY = -0.06f;
  // The crop's inner square, placed as the engine places it.
  const float a = r.Angle * Pi / 180, cs = std::cos(a), sn = std::sin(a);
  auto place = [&](float X, float Y) {
    return TkxPoint{X * cs - Y * sn + N * r.OffsetX, X * sn + Y * cs + N * r.OffsetY};
  };
  const TkxPolygon card = {place(36, 40), place(220, 40), place(220, 216), place(36, 216)};
  r.Picture(TkxStyleSlot::Texture) = Texture(32);
  r.Picture(TkxStyleSlot::Mask) = PolygonMask(card);
  {
    // A white card frame with a shadow, under the picture.
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    TkxCanvas& c = *b.Canvas();
    const TkxPolygon frame = {place(24, 28), place(232, 28), place(232, 244), place(24, 244)};
    for (int i = 4; i >= 1; --i) {
      Solid(c, 0x22000000u);
      TkxPolygon s = frame;
      for (auto& p : s) p = {p.X + float(i), p.Y + float(i) * 1.5f};
      c.FillPolygon(Closed(s), 1);
    }
    Solid(c, 0xFFFAF7F0u);
    c.FillPolygon(Closed(frame), 1);
    r.Picture(TkxStyleSlot::Style) = PngOf(b);
  }
  {
    // A strip of translucent tape over the card's top edge.
    TkxBitmap b(N, N, 1);
    b.Clear(0);
    TkxCanvas& c = *b.Canvas();
    Solid(c, 0x90F0E6B4u);
    c.FillPolygon(Closed({place(96, 14), place(160, 14), place(160, 46), place(96, 46)}), 1);
    r.Picture(TkxStyleSlot::Top) = PngOf(b);
  }
  return r;
}

// Sky, sun and rolling hills.
void WriteStartPicture(const std::string& FileName) {
  const int w = 800, h = 600;
  TkxBitmap b(w, h, 1);
  b.Clear(0xFF000000u);
  TkxCanvas& c = *b.Canvas();
  VerticalGradient(c, {0, 0, float(w), float(h)}, 0xFF4A90D9u, 0xFFF7D9A8u, 0);
  for (int i = 4; i >= 0; --i) {
    Solid(c, i == 0 ? 0xFFFFF3C4u : 0x30FFE9A0u);
    const float g = float(i) * 14;
    c.FillEllipse({560 - g, 90 - g, 680 + g, 210 + g}, 1);
  }
  const TkxColor hills[] = {0xFF7FB069u, 0xFF5C9A52u, 0xFF3E7B3Eu};
  for (int i = 0; i < 3; ++i) {
    Solid(c, hills[i]);
    const float top = 330 + float(i) * 70;
    c.FillEllipse({-200 + float(i) * 260, top, 700 + float(i) * 260, top + 520}, 1);
  }
  if (!b.SaveToFile(FileName, "quality=92")) throw Exception("cannot write " + FileName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_styles <folder>\n");
    return 2;
  }
  try {
    InitializeCanvasCairo();
    const std::string folder = argv[1];
    SaveStyleRecordFile(folder + "/plain.sxsp", PlainStyle());
    SaveStyleRecordFile(folder + "/turned_page.sxsp", PerspectiveStyle());
    SaveStyleRecordFile(folder + "/tilted.sxsp", TiltedStyle());
    WriteStartPicture(folder + "/default.jpg");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_styles: %s\n", e.what());
    return 1;
  }
  return 0;
}
