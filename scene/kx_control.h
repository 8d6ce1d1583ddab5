#pragma once
// TkxControl, the visual object whose look is a style tree, and TkxContent, the style part that
// holds a control's own children.
#include "kx_visualobject.h"

namespace kx {

class TkxControl : public TkxVisualObject {
  KX_CLASS(TkxControl, TkxVisualObject)
};

// Its stored children are streamed as children of its parent, and it is skipped as a parent
// component.
class TkxContent : public TkxVisualObject {
  KX_CLASS(TkxContent, TkxVisualObject)

protected:
  bool PassesParentComponent() const override { return true; }
  bool StreamsChildrenThroughParent() const override { return true; }
};

}  // namespace kx
