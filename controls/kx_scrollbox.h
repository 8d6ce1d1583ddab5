#pragma once
// TkxScrollBox: a control that keeps its children in a clipped content object and scrolls it
// with a horizontal and a vertical scroll bar; TkxScrollLayout is that content.
#include <string>

#include "kx_control.h"

namespace kx {

class TkxScrollBar;

class TkxScrollLayout : public TkxContent {
  KX_CLASS(TkxScrollLayout, TkxContent)
  void Initialize() override;
  TkxRect GetClipRect() override;
};

class TkxScrollBox : public TkxControl {
  KX_CLASS(TkxScrollBox, TkxControl)
  void Initialize() override;

  bool AutoHide() const { return autoHide_; }
  void SetAutoHide(bool Value);
  TkxScrollBar* HScrollBar() const { return hScrollBar_; }
  TkxScrollBar* VScrollBar() const { return vScrollBar_; }
  bool DisableMouseWheel() const { return disableMouseWheel_; }
  void SetDisableMouseWheel(bool Value) { disableMouseWheel_ = Value; }
  const std::string& ScrollResource() const { return scrollResource_; }
  void SetScrollResource(const std::string& Value);
  TkxScrollLayout* Content() const { return content_; }

  void AddObject(TkxObject* Child) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void ArrangeChildren() override;

protected:
  void BeforeDestruction() override;

private:
  TkxScrollLayout* content_ = nullptr;
  TkxScrollBar* hScrollBar_ = nullptr;
  TkxScrollBar* vScrollBar_ = nullptr;
  bool autoHide_ = true;
  bool disableMouseWheel_ = false;
  std::string scrollResource_;
};

}  // namespace kx
