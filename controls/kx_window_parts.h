#pragma once
// The furniture of windows drawn inside a scene: the close button, the size grip that sizes the
// host window when pressed, and the status bar that carries one.
#include "kx_control.h"
#include "kx_scene_core.h"

namespace kx {

class TkxCloseButton : public TkxControl {
  KX_CLASS(TkxCloseButton, TkxControl)
  void Initialize() override;

  // The button's own click event, called on the release after a left press wherever it
  // happens; it hides the visual object's OnClick.
  TNotifyEvent OnClick;
  // On: a release closes the first form among the owners of the scene.
  bool CloseForm() const { return closeForm_; }
  void SetCloseForm(bool Value) { closeForm_ = Value; }

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

private:
  bool pressed_ = false;
  bool closeForm_ = true;
};

// The scene host starts sizing its window on a press over any IkxSizeGrip.
class TkxSizeGrip : public TkxControl, public IkxSizeGrip {
  KX_CLASS(TkxSizeGrip, TkxControl)
};

class TkxStatusBar : public TkxControl {
  KX_CLASS(TkxStatusBar, TkxControl)
  void Initialize() override;

  bool ShowSizeGrip() const { return showSizeGrip_; }
  // Applies the style again.
  void SetShowSizeGrip(bool Value);

protected:
  void BindStyleParts() override;

private:
  bool showSizeGrip_ = true;
};

class TkxHudCloseButton : public TkxCloseButton {
  KX_CLASS(TkxHudCloseButton, TkxCloseButton)
};
class TkxHudSizeGrip : public TkxSizeGrip {
  KX_CLASS(TkxHudSizeGrip, TkxSizeGrip)
};
class TkxHudStatusBar : public TkxStatusBar {
  KX_CLASS(TkxHudStatusBar, TkxStatusBar)
};

}  // namespace kx
