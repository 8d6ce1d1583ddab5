#pragma once
// TkxSplitter: a bar aligned beside another aligned object (its neighbour) that resizes that
// neighbour when dragged, keeping it between MinSize and what leaves MinSize for the rest.
#include "kx_control.h"

namespace kx {

class TkxSplitter : public TkxControl {
  KX_CLASS(TkxSplitter, TkxControl)
  void Initialize() override;

  float MinSize() const { return minSize_; }
  void SetMinSize(float Value) { minSize_ = Value; }
  // The object being resized during a drag; null otherwise.
  TkxVisualObject* Neighbour() const { return neighbour_.Get(); }

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

private:
  bool Horizontal() const;
  bool AtFarSide() const;
  TkxVisualObject* FindNeighbour();
  float LargestSize(TkxVisualObject& Neighbour);
  void ComputeNewSize(const TkxPoint& P);
  void ApplyNewSize();

  bool dragging_ = false;
  TWeakRef<TkxVisualObject> neighbour_;
  TkxPoint pressPoint_{};
  float minSize_ = 30;
  float maxSize_ = 0;
  float newSize_ = 0;
  float lastSize_ = -1;
  float split_ = 0;
};

}  // namespace kx
