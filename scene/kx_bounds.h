#pragma once
// TkxBounds: the observable rect of margins and padding, streamed as the text property "Rect".
#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_persistent.h"

namespace kx {

class TkxBounds : public TPersistent {
  KX_CLASS(TkxBounds, TPersistent)
  explicit TkxBounds(const TkxRect& Default = TkxRect{});

  float Left() const { return rect_.Left; }
  float Top() const { return rect_.Top; }
  float Right() const { return rect_.Right; }
  float Bottom() const { return rect_.Bottom; }
  void SetLeft(float Value);
  void SetTop(float Value);
  void SetRight(float Value);
  void SetBottom(float Value);
  TkxRect GetRect() const { return rect_; }
  // Fires OnChange once when any value differs.
  void SetRect(const TkxRect& Value);
  const TkxRect& DefaultRect() const { return default_; }
  // R shrunk by the four values.
  TkxRect MarginRect(const TkxRect& R) const;
  bool marginEmpty() const;
  bool empty() const;

  void Assign(const TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  TNotifyEvent OnChange;

private:
  void Changed();
  TkxRect rect_;
  TkxRect default_;
};

}  // namespace kx
