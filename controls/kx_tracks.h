#pragma once
// Value controls that map a single between Min and Max onto a draggable thumb: the thumb, the
// track base with the published track and track bar, and the scroll bar, which drives one of
// the two tracks of its style and four step buttons.
#include "kx_control.h"
#include "kx_layouts.h"
#include "kx_track_range.h"

namespace kx {

class TkxCustomTrack;

class TkxThumb : public TkxControl {
  KX_CLASS(TkxThumb, TkxControl)
  void Initialize() override;

  // The track that looked this thumb up as its part; null when none or freed.
  TkxCustomTrack* Track() const { return track_.Get(); }
  void SetTrack(TkxCustomTrack* Value) { track_ = Value; }
  bool Pressed() const { return pressed_; }

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

private:
  TWeakRef<TkxCustomTrack> track_;
  float pressX_ = 0;
  float pressY_ = 0;
  bool pressed_ = false;
};

class TkxCustomTrack : public TkxControl {
  KX_CLASS(TkxCustomTrack, TkxControl)
  void Initialize() override;

  TNotifyEvent OnChange;
  // Called before OnChange for every stored change of Value; for controls built on a track.
  TNotifyEvent OnInternalChange;

  float Value() const { return range_.Value; }
  void SetValue(float Value);
  float Min() const { return range_.Min; }
  virtual void SetMin(float Value);
  float Max() const { return range_.Max; }
  virtual void SetMax(float Value);
  float ViewportSize() const { return range_.ViewportSize; }
  void SetViewportSize(float Value);
  TkxOrientation Orientation() const { return orientation_; }
  void SetOrientation(TkxOrientation Value);
  bool Tracking() const { return tracking_; }
  void SetTracking(bool Value) { tracking_ = Value; }
  float Frequency() const { return frequency_; }
  void SetFrequency(float Value);

  // The thumb's rect in local coordinates.
  TkxRect GetThumbRect();

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void ArrangeChildren() override;

protected:
  friend class TkxScrollBar;
  TkxTrackRange range_;

private:
  TkxOrientation orientation_ = TkxOrientation::kxHorizontal;
  bool tracking_ = true;
  float frequency_ = 0;
};

class TkxTrack : public TkxCustomTrack {
  KX_CLASS(TkxTrack, TkxCustomTrack)
};

// Keeps its viewport at a fifth of the range.
class TkxTrackBar : public TkxCustomTrack {
  KX_CLASS(TkxTrackBar, TkxCustomTrack)
  void Initialize() override;
  void Loaded() override;
  void SetMax(float Value) override;
  void SetMin(float Value) override;
};

class TkxScrollBar : public TkxControl {
  KX_CLASS(TkxScrollBar, TkxControl)
  TNotifyEvent OnChange;

  float Value() const { return range_.Value; }
  void SetValue(float Value);
  float Min() const { return range_.Min; }
  void SetMin(float Value);
  float Max() const { return range_.Max; }
  void SetMax(float Value);
  float ViewportSize() const { return range_.ViewportSize; }
  void SetViewportSize(float Value);
  TkxOrientation Orientation() const { return orientation_; }
  void SetOrientation(TkxOrientation Value);
  float SmallChange() const { return smallChange_; }
  void SetSmallChange(float Value) { smallChange_ = Value; }

  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void ArrangeChildren() override;

private:
  void ArrangeTrack(const char* Part, TkxOrientation Orientation);
  void BindStepButton(const char* Part, float Direction, bool Show);

  TkxTrackRange range_;
  TkxOrientation orientation_ = TkxOrientation::kxHorizontal;
  float smallChange_ = 0.05f;
};

class TkxHudTrack : public TkxTrack {
  KX_CLASS(TkxHudTrack, TkxTrack)
};
class TkxHudTrackBar : public TkxTrackBar {
  KX_CLASS(TkxHudTrackBar, TkxTrackBar)
};
class TkxHudScrollBar : public TkxScrollBar {
  KX_CLASS(TkxHudScrollBar, TkxScrollBar)
};

}  // namespace kx
