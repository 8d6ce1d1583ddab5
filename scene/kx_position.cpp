/*
 * Stores an X and Y pair, reports changes to it and streams it as one text value. Assign and
 * stream reading both go through SetPoint, so the pair changes with a single event, while the
 * separate setters stay quiet when their value is unchanged.
 */
#include "kx_position.h"

#include "kx_class_builder.h"
#include "kx_filer.h"

namespace kx {

// X and Y are published for lookups by name; the pair is streamed as "Point".
KX_IMPLEMENT_CLASS(TkxPosition) {
  b.Property("X", &TkxPosition::X, &TkxPosition::SetX).Stored(false);
  b.Property("Y", &TkxPosition::Y, &TkxPosition::SetY).Stored(false);
}

void TkxPosition::SetX(float V) {
  if (V == x_) return;
  x_ = V;
  Changed();
}

void TkxPosition::SetY(float V) {
  if (V == y_) return;
  y_ = V;
  Changed();
}

void TkxPosition::SetPoint(const TkxPoint& P) {
  x_ = P.X;
  y_ = P.Y;
  Changed();
}

void TkxPosition::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  // A pair equal to the default is not written, so the reading side keeps the values it already
  // has.
  Filer.DefineProperty(
      "Point", [this](TReader& R) { SetPoint(TextToPoint(R.ReadString())); },
      [this](TWriter& W) { W.WriteString(PointToText(GetPoint())); }, !(GetPoint() == default_));
}

void TkxPosition::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TkxPosition*>(Source)) {
    SetPoint(p->GetPoint());
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace kx
