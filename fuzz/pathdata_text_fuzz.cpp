// Fuzzes the path text reader: any text gives a path that flattens, and whose text form reads
// back to the same records (to the three decimals the text keeps).
#include <cmath>
#include <string>

#include "fuzz_startup.h"
#include "kx_pathdata.h"

namespace {

// Coordinates whose three-decimal text reads back to a float that writes the same text.
bool PlainNumbers(const kx::TkxPathData& Path) {
  for (std::size_t i = 0; i < Path.Count(); ++i) {
    const kx::TkxPoint p = Path[i].Point;
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > 1e6f || std::fabs(p.Y) > 1e6f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kx::TkxPathData path;
  path.SetData(std::string(reinterpret_cast<const char*>(Data), Size));
  kx::TkxPolygon polygon;
  path.Flatten(polygon, 1);
  if (polygon.size() > 1 && polygon.size() < 4096) {
    kx::TkxSpline spline(polygon);
    float x = 0, y = 0;
    for (float t = -1; t <= float(polygon.size()); t += 0.5f) spline.Evaluate(t, x, y);
  }
  const std::string text = path.GetData();
  if (!PlainNumbers(path)) return 0;
  kx::TkxPathData again;
  again.SetData(text);
  kxfuzz::Check(again.Count() == path.Count());
  auto near = [](float A, float B) { return std::fabs(A - B) <= 0.0006f + std::fabs(A) * 1e-6f; };
  for (std::size_t i = 0; i < path.Count(); ++i) {
    kxfuzz::Check(again[i].Kind == path[i].Kind);
    kxfuzz::Check(near(again[i].Point.X, path[i].Point.X) && near(again[i].Point.Y, path[i].Point.Y));
  }
  return 0;
}
