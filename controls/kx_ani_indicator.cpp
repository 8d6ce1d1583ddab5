// The busy indicator. Item i of n lags the clock by i / n of a 30-degree turn, so the darkest
// item moves round once per 30 degrees of the layer's rotation.
#include "kx_ani_indicator.h"

#include <algorithm>
#include <cmath>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_numtext.h"

namespace kx {

// Paint draws a ring of grey items and, while running_ is set, a second black pass over each one
// whose opacity comes from ItemPhase. ItemPhase reads the rotation angle of the inner layer, which
// the looping animation made in Initialize turns. SetEnabled starts and stops that animation, so
// the layer's angle is the one piece of state the clock and the drawing share.
KX_IMPLEMENT_CLASS(TkxAniIndicator) {
  b.Property("Enabled", &TkxAniIndicator::Enabled, &TkxAniIndicator::SetEnabled).Default(false);
  b.Property("Style", &TkxAniIndicator::Style, &TkxAniIndicator::SetStyle);
}

void TkxAniIndicator::Initialize() {
  inherited::Initialize();
  layer_ = Create<TkxVisualObject>(this);
  layer_->SetAlign(TkxAlign::kaContents);
  layer_->SetLocked(true);
  layer_->SetStored(false);
  layer_->SetParent(this);
  rotation_ = Create<TkxFloatAnimation>(this);
  rotation_->SetLoop(true);
  rotation_->SetStartValue(0);
  rotation_->SetStopValue(360);
  rotation_->SetDuration(10);
  rotation_->SetPropertyName("RotateAngle");
  rotation_->SetStored(false);
  // The parent is the layer, not the indicator, so the layer turns and the drawn ring itself stays
  // put.
  rotation_->SetParent(layer_);
}

void TkxAniIndicator::SetEnabled(bool Value) {
  if (running_ == Value) return;
  running_ = Value;
  if (Value)
    rotation_->Start();
  else
    rotation_->Stop();
  // On stopping, this repaint removes the black pass and leaves the grey items.
  RequestRepaint();
}

void TkxAniIndicator::SetStyle(TkxAniIndicatorStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  RequestRepaint();
}

// Paint spaces items by 30 or 45 degrees to match these counts, so the two must change together.
int TkxAniIndicator::ItemCount() const { return style_ == TkxAniIndicatorStyle::kxAniIndicatorLine ? 12 : 8; }

// The items share the 30-degree turn evenly: item i lags by i / n of it.
float TkxAniIndicator::ItemPhase(int Index) const {
  const std::int64_t clock = Trunc(layer_->RotateAngle());
  const std::int64_t lag = Trunc(double(Index) / ItemCount() * 30);
  // With 12 items, item 3 lags by 7 (7.5 cut); at clock 10 that is 33 % 30 = 3, a phase of 0.1.
  // The second + 30 keeps the result from going negative when the angle is negative, since % keeps
  // the sign.
  return float(((clock + 30 - lag) % 30 + 30) % 30) / 30;
}

void TkxAniIndicator::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  const float m = std::min(Width(), Height()) / 2;
  const float d = m / 3.7f;
  // Dots of radius d centred at r just reach the edge: a side of 37 gives m = 18.5, d = 5 and r =
  // 13.5.
  const float r = m - d;
  const TkxPoint centre = PointOf(Width() / 2, Height() / 2);
  const float opacity = GetAbsoluteOpacity();
  const bool lines = style_ == TkxAniIndicatorStyle::kxAniIndicatorLine;
  const int n = ItemCount();
  auto at = [&](float Degrees, float Radius) {
    const float a = DegToRad(Degrees);
    return PointOf(centre.X + Radius * std::cos(a), centre.Y + Radius * std::sin(a));
  };
  TkxBrush grey(TkxBrushStyle::kxBrushSolid, 0xFFBABABAu);
  TkxBrush black(TkxBrushStyle::kxBrushSolid, 0xFF000000u);
  if (lines) {
    c->StrokeThickness = d / 2;
    c->SetStrokeDash(TkxStrokeDash::kxDashSolid);
  }
  for (int i = 0; i < n; ++i) {
    const float phase = ItemPhase(i);
    const float angle = float(i) * (lines ? 30.0f : 45.0f);
    for (int pass = 0; pass < (running_ ? 2 : 1); ++pass) {
      // The darkest item has phase 0 and gets black at full indicator opacity; at phase 0.9 only a
      // tenth covers the grey.
      const float o = pass == 0 ? opacity : (1 - phase) * opacity;
      if (lines) {
        c->Stroke().Assign(pass == 0 ? grey : black);
        c->DrawLine(at(angle, r), at(angle, r / 2), o);
      } else {
        c->Fill().Assign(pass == 0 ? grey : black);
        const TkxPoint p = at(angle, r);
        c->FillEllipse(RectOf(p.X - d, p.Y - d, p.X + d, p.Y + d), o);
      }
    }
  }
  // The canvas is not owned here, so the spoke width must not carry over to later strokes.
  if (lines) c->StrokeThickness = 1;
}

}  // namespace kx
