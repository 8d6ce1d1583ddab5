// Draws the pictures of the built-in default style (size grips, the phone-like button's gloss,
// the HUD window's shadow, the four message icons and the tool and bitmap buttons' empty
// placeholders) with the bitmap canvas and writes each one, as PNG in hexadecimal, into the
// "Bitmap.PNG" property of its style entry in the style text, in place:
//   make_default_pictures controls/styles/default.kxstyle
// Each named entry holds exactly one "Bitmap.PNG = {...}" property (left empty when written by
// hand); the rest of the text is kept byte for byte.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_blur.h"
#include "kx_canvas.h"
#include "kx_canvas_cairo.h"
#include "kx_exceptions.h"
#include "kx_streams.h"

namespace {

using namespace kx;

constexpr float Pi = 3.14159265358979f;

void Solid(TkxCanvas& C, TkxColor Color) {
  C.Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
  C.Fill().SetSolidColor(Color);
}

void VerticalGradient(TkxCanvas& C, TkxColor Top, TkxColor Bottom) {
  C.Fill().SetStyle(TkxBrushStyle::kxBrushGradient);
  auto* g = C.Fill().Gradient();
  g->Points()->Clear();
  g->Points()->Add(Top, 0);
  g->Points()->Add(Bottom, 1);
  g->Changed();
}

// The canvas takes a polygon's last point as the one that closes it.
TkxPolygon Closed(TkxPolygon Polygon) {
  Polygon.push_back(Polygon.front());
  return Polygon;
}

std::unique_ptr<TkxBitmap> Placeholder() {
  auto b = std::make_unique<TkxBitmap>(1, 1, 1);
  b->Clear(0);
  return b;
}

// Three rows of dots stepping down to the bottom-right corner.
std::unique_ptr<TkxBitmap> SizeGrip(int Size, TkxColor Light, TkxColor Dark) {
  auto b = std::make_unique<TkxBitmap>(Size, Size, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  const float step = float(Size) / 3.0f;
  for (int row = 0; row < 3; ++row)
    for (int col = 2 - row; col < 3; ++col) {
      const float x = float(col) * step + step / 2, y = float(row) * step + step / 2;
      Solid(c, Dark);
      c.FillRect({x - 0.5f, y - 0.5f, x + 1.5f, y + 1.5f}, 0, 0, AllCorners(), 1);
      Solid(c, Light);
      c.FillRect({x - 1.5f, y - 1.5f, x + 0.5f, y + 0.5f}, 0, 0, AllCorners(), 1);
    }
  return b;
}

// Diagonal strokes across the bottom-right corner.
std::unique_ptr<TkxBitmap> HudSizeGrip() {
  auto b = std::make_unique<TkxBitmap>(16, 16, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  c.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  c.Stroke().SetSolidColor(0xA0FFFFFFu);
  c.StrokeThickness = 1.2f;
  for (float d : {4.0f, 8.0f, 12.0f}) c.DrawLine({15 - d, 15}, {15, 15 - d}, 1);
  return b;
}

// A soft light over the top half of the phone-like button, clear below.
std::unique_ptr<TkxBitmap> Gloss() {
  auto b = std::make_unique<TkxBitmap>(44, 44, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  VerticalGradient(c, 0xA0FFFFFFu, 0x18FFFFFFu);
  c.FillRect({1, 1, 43, 22}, 9, 9, TkxCorners{TkxCorner::kxCornerTopLeft, TkxCorner::kxCornerTopRight}, 1);
  return b;
}

// A blurred dark rounded square, stretched around the HUD window by its 24-pixel margins.
std::unique_ptr<TkxBitmap> Shadow() {
  auto b = std::make_unique<TkxBitmap>(64, 64, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  Solid(c, 0x90000000u);
  c.FillRect({12, 10, 52, 50}, 6, 6, AllCorners(), 1);
  BlurBitmap(*b, 8);
  return b;
}

// A round badge with a soft top light and a dark rim.
void Badge(TkxCanvas& C, TkxColor Top, TkxColor Bottom, TkxColor Rim) {
  VerticalGradient(C, Top, Bottom);
  C.FillEllipse({3, 3, 45, 45}, 1);
  C.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  C.Stroke().SetSolidColor(Rim);
  C.StrokeThickness = 1.5f;
  C.DrawEllipse({3.75f, 3.75f, 44.25f, 44.25f}, 1);
  VerticalGradient(C, 0x70FFFFFFu, 0x00FFFFFFu);
  C.FillEllipse({10, 5, 38, 24}, 1);
}

std::unique_ptr<TkxBitmap> Information() {
  auto b = std::make_unique<TkxBitmap>(48, 48, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  Badge(c, 0xFF6FAEF0u, 0xFF2563B8u, 0xFF1B4A8Cu);
  Solid(c, 0xFFFFFFFFu);
  c.FillEllipse({21, 11, 27, 17}, 1);
  c.FillRect({21, 20, 27, 37}, 1.5f, 1.5f, AllCorners(), 1);
  return b;
}

std::unique_ptr<TkxBitmap> Confirmation() {
  auto b = std::make_unique<TkxBitmap>(48, 48, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  Badge(c, 0xFF7FC77Au, 0xFF2E8B3Eu, 0xFF1F6A2Cu);
  // A question mark: an open arc of small discs, a stem and a dot.
  Solid(c, 0xFFFFFFFFu);
  for (int i = 0; i <= 12; ++i) {
    const float a = Pi * (1.0f - 1.5f * float(i) / 12.0f);
    const float x = 24 + 7 * std::cos(a), y = 18 - 7 * std::sin(a);
    c.FillEllipse({x - 2.6f, y - 2.6f, x + 2.6f, y + 2.6f}, 1);
  }
  c.FillRect({21.4f, 24, 26.6f, 30}, 1, 1, AllCorners(), 1);
  c.FillEllipse({21, 33, 27, 39}, 1);
  return b;
}

std::unique_ptr<TkxBitmap> Warning() {
  auto b = std::make_unique<TkxBitmap>(48, 48, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  const TkxPolygon outer = {{24, 3}, {46, 43}, {2, 43}};
  VerticalGradient(c, 0xFFFFE07Au, 0xFFF0A81Cu);
  c.FillPolygon(Closed(outer), 1);
  c.Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  c.Stroke().SetSolidColor(0xFFB07810u);
  c.StrokeThickness = 1.5f;
  c.DrawPolygon(Closed(outer), 1);
  Solid(c, 0xFF3A2A08u);
  c.FillRect({21.5f, 15, 26.5f, 31}, 2, 2, AllCorners(), 1);
  c.FillEllipse({21.5f, 34, 26.5f, 39}, 1);
  return b;
}

std::unique_ptr<TkxBitmap> Error() {
  auto b = std::make_unique<TkxBitmap>(48, 48, 1);
  b->Clear(0);
  TkxCanvas& c = *b->Canvas();
  Badge(c, 0xFFF07A6Au, 0xFFC0281Cu, 0xFF8C1B12u);
  Solid(c, 0xFFFFFFFFu);
  const float k = 3.2f;  // half the bar's width, along the diagonal
  c.FillPolygon(Closed({{15 - k, 15 + k}, {15 + k, 15 - k}, {33 + k, 33 - k}, {33 - k, 33 + k}}), 1);
  c.FillPolygon(Closed({{33 - k, 15 - k}, {33 + k, 15 + k}, {15 + k, 33 + k}, {15 - k, 33 - k}}), 1);
  return b;
}

// 32 bytes, 64 digits, to a line, indented one level below the property.
std::string HexBlock(const std::vector<std::uint8_t>& Bytes, const std::string& Indent) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s = "{";
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    if (i % 32 == 0) s += "\r\n" + Indent + "  ";
    s += hex[Bytes[i] >> 4];
    s += hex[Bytes[i] & 15];
  }
  return s + "}";
}

std::vector<std::uint8_t> PngOf(TkxBitmap& Bitmap) {
  TMemoryStream stream;
  if (!Bitmap.SaveToStream(stream, "png")) throw Exception("cannot encode a picture");
  return stream.Bytes();
}

// Replaces the one "Bitmap.PNG = {...}" inside the top-level entry named Name.
void PutPicture(std::string& Text, const std::string& Name, TkxBitmap& Bitmap) {
  const std::string mark = "\r\n    ResourceName = '" + Name + "'\r\n";
  const std::size_t at = Text.find(mark);
  if (at == std::string::npos) throw Exception("no entry " + Name);
  const std::size_t start = Text.rfind("\r\n  object ", at);
  const std::size_t end = Text.find("\r\n  end\r\n", at);
  const std::size_t prop = Text.find("Bitmap.PNG = {", start);
  if (start == std::string::npos || prop == std::string::npos || prop > end)
    throw Exception(Name + " holds no Bitmap.PNG property");
  const std::size_t lineStart = Text.rfind("\r\n", prop) + 2;
  const std::string indent = Text.substr(lineStart, prop - lineStart);
  const std::size_t open = prop + std::string("Bitmap.PNG = ").size();
  const std::size_t close = Text.find('}', open);
  Text.replace(open, close + 1 - open, HexBlock(PngOf(Bitmap), indent));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_pictures <default.kxstyle>\n");
    return 2;
  }
  try {
    InitializeCanvasCairo();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw Exception(std::string("cannot read ") + argv[1]);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<TkxBitmap>()>>> pictures = {
        {"toolbuttonstyle", Placeholder},
        {"bitmapbuttonstyle", Placeholder},
        {"sizegripstyle", [] { return SizeGrip(12, 0xFFB0B0B0u, 0xFF1A1A1Au); }},
        {"iphonebuttonstyle", Gloss},
        {"hudwindowstyle", Shadow},
        {"hudSizeGripStyle", HudSizeGrip},
        {"iconconfirmation", Confirmation},
        {"iconinformation", Information},
        {"iconwarning", Warning},
        {"iconerror", Error},
    };
    for (const auto& [name, draw] : pictures) PutPicture(text, name, *draw());
    const std::string temp = std::string(argv[1]) + ".new";
    {
      std::ofstream out(temp, std::ios::binary);
      out << text;
      if (!out) throw Exception("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), argv[1]) != 0) throw Exception(std::string("cannot replace ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_default_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
