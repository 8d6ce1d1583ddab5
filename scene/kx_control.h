#pragma once
// TkxControl, the visual object whose look is a style tree cloned as its first child;
// TkxContent, the style part that holds a control's own children; TkxBackground, the usual root
// of style trees and a plain filled panel.
#include <memory>
#include <string>

#include "kx_brush.h"
#include "kx_visualobject.h"

namespace kx {

class TkxControl : public TkxVisualObject {
  KX_CLASS(TkxControl, TkxVisualObject)
  TkxControl();
  ~TkxControl() override;

  // The name of the style to use; empty takes the class-derived name ("buttonstyle" for a
  // TkxButton). Every assignment, even of the same name, applies the style again (outside
  // loading).
  const std::string& Resource() const { return resource_; }
  void SetResource(const std::string& Value);
  // The inserted style clone (child 0), or null while unstyled.
  TkxVisualObject* StyleObject() const { return styleObject_.Get(); }
  bool StylePending() const { return stylePending_; }
  // The name a control without Resource looks for: its class name less the three-letter
  // prefix, followed by "style".
  std::string ClassStyleName() const;

  void ApplyStyle() override;
  void BeforePaint() override;
  void UpdateStyle() override;

protected:
  // Called right after a style tree was inserted; controls look up their named parts here.
  virtual void BindStyleParts() {}

private:
  TkxObject* FindStyleTree(bool& FromExplicitName);
  void InsertStyle(TkxObject* Clone);

  bool AncestorShowsStyle(const std::string& Name) const;

  std::string resource_;
  // The name of the tree the current style was cloned from.
  std::string styleName_;
  TWeakRef<TkxVisualObject> styleObject_;
  TWeakRef<TkxObject> styleClone_;
  bool stylePending_ = true;
};

// Its stored children are streamed as children of its parent, and it is skipped as a parent
// component.
class TkxContent : public TkxVisualObject {
  KX_CLASS(TkxContent, TkxVisualObject)
  // The control is arranged first, then the content's own children.
  void ArrangeChildren() override;

protected:
  bool PassesParentComponent() const override { return true; }
  bool StreamsChildrenThroughParent() const override { return true; }
};

class TkxBackground : public TkxControl {
  KX_CLASS(TkxBackground, TkxControl)
  TkxBackground();
  ~TkxBackground() override;

  TkxBrush* Fill() const { return fill_.get(); }
  void SetFill(const TkxBrush* Value) { fill_->Assign(Value); }

  void Paint() override;
  // With a fill of its own, or as the root of a transparent scene, the style is not drawn.
  void PaintSubtree() override;

protected:
  virtual void FillChanged(TObject* Sender);

private:
  std::unique_ptr<TkxBrush> fill_;
};

}  // namespace kx
