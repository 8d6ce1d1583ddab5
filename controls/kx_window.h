#pragma once
// Windows drawn inside a scene: TkxWindow (a caption, a close button and a size grip from its
// style), TkxHudWindow (a dark translucent panel whose fill, stroke, caption and close button
// side it sets itself) and TkxLayerWindow.
#include <memory>

#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_text_control.h"

namespace kx {

KX_ENUM(TkxCloseAlign, kxButtonAlignLeft, kxButtonAlignRight)

class TkxWindow : public TkxTextControl {
  KX_CLASS(TkxWindow, TkxTextControl)
  void Initialize() override;

  // Both apply the style again.
  bool ShowCloseButton() const { return showCloseButton_; }
  void SetShowCloseButton(bool Value);
  bool ShowSizeGrip() const { return showSizeGrip_; }
  void SetShowSizeGrip(bool Value);
  // When assigned, the close button calls it instead of closing the form.
  TNotifyEvent OnCloseClick;

protected:
  void BindStyleParts() override;

private:
  bool showCloseButton_ = true;
  bool showSizeGrip_ = true;
};

class TkxHudWindow : public TkxWindow {
  KX_CLASS(TkxHudWindow, TkxWindow)
  TkxHudWindow();
  ~TkxHudWindow() override;
  void Initialize() override;

  bool DisableShadowOnOSX() const { return disableShadowOnOSX_; }
  void SetDisableShadowOnOSX(bool Value);
  TkxBrush* Fill() const { return fill_.get(); }
  void SetFill(const TkxBrush* Value) { fill_->Assign(Value); }
  float StrokeThickness() const { return strokeThickness_; }
  void SetStrokeThickness(float Value);
  TkxBrush* Stroke() const { return stroke_.get(); }
  void SetStroke(const TkxBrush* Value) { stroke_->Assign(Value); }
  TkxStrokeCap StrokeCap() const { return strokeCap_; }
  void SetStrokeCap(TkxStrokeCap Value);
  TkxStrokeDash StrokeDash() const { return strokeDash_; }
  void SetStrokeDash(TkxStrokeDash Value);
  TkxStrokeJoin StrokeJoin() const { return strokeJoin_; }
  void SetStrokeJoin(TkxStrokeJoin Value);
  TkxCloseAlign ButtonAlign() const { return buttonAlign_; }
  void SetButtonAlign(TkxCloseAlign Value);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool Value);

protected:
  void BindStyleParts() override;

private:
  // A setting that the style parts show changed: bind them again, unless loading.
  void Rebind();
  template <typename T> void Store(T& Field, T Value);

  bool disableShadowOnOSX_ = true;
  std::unique_ptr<TkxBrush> fill_;
  float strokeThickness_ = 1;
  std::unique_ptr<TkxBrush> stroke_;
  TkxStrokeCap strokeCap_ = TkxStrokeCap::kxCapFlat;
  TkxStrokeDash strokeDash_ = TkxStrokeDash::kxDashSolid;
  TkxStrokeJoin strokeJoin_ = TkxStrokeJoin::kxJoinMiter;
  TkxCloseAlign buttonAlign_ = TkxCloseAlign::kxButtonAlignLeft;
  bool showCaption_ = true;
};

class TkxLayerWindow : public TkxHudWindow {
  KX_CLASS(TkxLayerWindow, TkxHudWindow)
};

}  // namespace kx
