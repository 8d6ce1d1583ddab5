#pragma once
// Key-frame animations (a property moved through keys of a time and a value each) and the
// path animation (the parent moved along a spline through a flattened path).
#include <memory>
#include <string>

#include "kx_ani.h"
#include "kx_collections.h"
#include "kx_pathdata.h"

namespace kx {

class TkxKey : public TCollectionItem {
  KX_CLASS(TkxKey, TCollectionItem)
  float Key() const { return key_; }
  // Stored clamped to 0..1.
  void SetKey(float Value);
  void Assign(const TPersistent* Source) override;

private:
  float key_ = 0;
};

class TkxFloatKey : public TkxKey {
  KX_CLASS(TkxFloatKey, TkxKey)
  float Value() const { return value_; }
  void SetValue(float V) { value_ = V; }
  void Assign(const TPersistent* Source) override;

private:
  float value_ = 0;
};

class TkxColorKey : public TkxKey {
  KX_CLASS(TkxColorKey, TkxKey)
  const std::string& Value() const { return value_; }
  void SetValue(const std::string& V) { value_ = V; }
  void Assign(const TPersistent* Source) override;

private:
  std::string value_;
};

// The keys of one item class, in collection order (never sorted).
class TkxKeys : public TCollection {
  KX_CLASS(TkxKeys, TCollection)
  explicit TkxKeys(const TClassInfo& ItemClass = TkxKey::StaticClassInfo()) : TCollection(ItemClass) {}
  TkxKey* Key(int Index) const { return ItemAs<TkxKey>(Index); }
};

// The first neighbouring pair of keys that encloses T; false with fewer than two keys or none.
bool FindKeys(const TkxKeys& Keys, float T, TkxKey*& K1, TkxKey*& K2);

class TkxFloatKeyAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxFloatKeyAnimation, TkxPropertyAnimation)
  TkxFloatKeyAnimation();
  ~TkxFloatKeyAnimation() override;
  TkxKeys* Keys() const { return keys_.get(); }
  void SetKeys(const TkxKeys* Value) { keys_->Assign(Value); }
  TkxFloatKey* AddKey(float Key, float Value);
  void AnimateStep() override;
  void Start() override;

private:
  std::unique_ptr<TkxKeys> keys_;
};

class TkxColorKeyAnimation : public TkxPropertyAnimation {
  KX_CLASS(TkxColorKeyAnimation, TkxPropertyAnimation)
  TkxColorKeyAnimation();
  ~TkxColorKeyAnimation() override;
  TkxKeys* Keys() const { return keys_.get(); }
  void SetKeys(const TkxKeys* Value) { keys_->Assign(Value); }
  TkxColorKey* AddKey(float Key, const std::string& Value);
  void AnimateStep() override;
  void Start() override;

private:
  std::unique_ptr<TkxKeys> keys_;
};

class TkxVisualObject;

class TkxPathAnimation : public TkxAnimation {
  KX_CLASS(TkxPathAnimation, TkxAnimation)
  TkxPathAnimation();
  ~TkxPathAnimation() override;
  TkxPathData* Path() const { return path_.get(); }
  void SetPath(const TkxPathData* Value) { path_->Assign(Value); }
  bool Rotate() const { return rotate_; }
  void SetRotate(bool Value) { rotate_ = Value; }
  void AnimateStep() override;
  void Start() override;

private:
  std::unique_ptr<TkxPathData> path_;
  bool rotate_ = false;
  TkxPolygon polygon_;
  std::unique_ptr<TkxSpline> spline_;
  TWeakRef<TkxVisualObject> object_;
  TkxPoint startPosition_;
};

}  // namespace kx
