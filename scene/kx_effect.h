#pragma once
// TkxEffect: the base of every bitmap effect child. The object model asks an effect where its
// picture goes and lets it change the pixels of the object's picture; triggers switch it.
#include <string>

#include "kx_geometry.h"
#include "kx_object.h"

namespace kx {

class TkxBitmap;
class TkxCanvas;

class TkxEffect : public TkxObject {
  KX_CLASS(TkxEffect, TkxObject)
  TkxEffect() { isEffect_ = true; }
  // The rect the effect covers for an object rect; the base covers the rect itself.
  virtual TkxRect GetEffectBounds(const TkxRect& Rect) { return Rect; }
  // Where the object's picture sits inside the effect bitmap; none in the base.
  virtual TkxPoint GetEffectOffset() { return TkxPoint{}; }
  virtual void ApplyToBitmap(TkxCanvas* Canvas, TkxBitmap* Bitmap, float Scale) {
    (void)Canvas, (void)Bitmap, (void)Scale;
  }
  // When the fired Trigger name occurs in the trigger text, Enabled becomes the result of the
  // last condition that names a published Boolean property of Instance (false when none).
  virtual void MatchTrigger(TkxObject* Instance, const std::string& Trigger);

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);
  const std::string& Trigger() const { return trigger_; }
  void SetTrigger(const std::string& Value) { trigger_ = Value; }
  // The effect picture replaces the object's own painting.
  bool ReplacesObject() const { return replacesObject_; }
  // The effect picture is drawn after the object.
  bool DrawsOver() const { return drawsOver_; }

  // What every property setter of a concrete effect calls: the parent's effect picture is made
  // again and its place repainted, the effect counted as enabled for the request.
  void EffectChanged();

protected:
  bool enabled_ = true;
  std::string trigger_;
  bool replacesObject_ = false;
  bool drawsOver_ = false;
};

}  // namespace kx
