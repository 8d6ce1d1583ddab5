#pragma once
// TkxExpander: a captioned header with a toggle button over a content area that collapses.
#include "kx_buttons.h"
#include "kx_text_control.h"

namespace kx {

class TkxExpander : public TkxTextControl {
  KX_CLASS(TkxExpander, TkxTextControl)
  void Initialize() override;

  bool IsExpanded() const { return isExpanded_; }
  virtual void SetIsExpanded(bool Value);
  // Holds the children added to the expander; keeps its own Height while collapsed.
  TkxContent* Content() const { return content_; }
  TkxExpanderButton* Button() const { return button_; }

  void DefineProperties(TFiler& Filer) override;
  void AddObject(TkxObject* Child) override;
  void DesignerDoubleClicked() override;
  void ArrangeChildren() override;

protected:
  void BindStyleParts() override;

private:
  void FireIsExpanded();

  bool isExpanded_ = true;
  TkxContent* content_ = nullptr;
  TkxExpanderButton* button_ = nullptr;
};

}  // namespace kx
