// The expander: its header is the content's top padding; the content keeps its own Height
// while collapsed, which streams as "ContentSize" so a collapsed expander reopens at its size.
#include "kx_expander.h"

#include <cmath>

#include "kx_class_builder.h"
#include "kx_exceptions.h"
#include "kx_filer.h"
#include "kx_flag_guard.h"
#include "kx_geometry.h"

namespace kx {


KX_IMPLEMENT_CLASS(TkxExpander) {
  b.Property("Font", &TkxExpander::Font, &TkxExpander::SetFont);
  b.Property("TextAlign", &TkxExpander::TextAlign, &TkxExpander::SetTextAlign);
  b.Property("Text", &TkxExpander::Text, &TkxExpander::SetText);
  b.Property("IsExpanded", &TkxExpander::IsExpanded, &TkxExpander::SetIsExpanded).Default(true);
}

namespace {
// One more than the button's height of 24, which is also the collapsed height.
constexpr float HeaderHeight = 25;
}  // namespace

void TkxExpander::Initialize() {
  inherited::Initialize();
  auto* content = Create<TkxContent>(this);
  content->SetStored(false);
  content->SetLocked(true);
  content->SetHitTest(false);
  content->SetClipChildren(false);
  content->Padding()->SetRect(RectOf(0, HeaderHeight, 0, 0));
  // Calls the base method directly, since the override is meant to send ordinary children into the
  // content.
  TkxControl::AddObject(content);
  content_ = content;

  auto* button = Create<TkxExpanderButton>(this);
  button->SetStored(false);
  button->SetLocked(true);
  button->SetBounds(0, 0, 24, 24);
  TWeakRef<TkxExpander> self(this);
  // The click holds a weak reference, so a click arriving after the expander is gone does nothing.
  button->OnClick = [self](TObject*) {
    if (TkxExpander* e = self.Get()) e->SetIsExpanded(!e->IsExpanded());
  };
  // content_ is set by now and button_ is not, so the override would take the button for a user's
  // child and put it inside the content.
  TkxControl::AddObject(button);
  button_ = button;
}

void TkxExpander::FireIsExpanded() {
  TWeakRef<TkxExpander> self(this);
  FireTrigger(this, "IsExpanded");
  // The first trigger may free the expander, hence the check before button_ is read.
  if (self && button_) button_->FireTrigger(this, "IsExpanded");
}

void TkxExpander::SetIsExpanded(bool Value) {
  if (Value == isExpanded_) return;
  // Set before any height changes: ArrangeChildren then sees the collapsed state and leaves the
  // content's height alone. A content height of 100 gives 125 expanded and 24 collapsed, and 125
  // again on reopening.
  isExpanded_ = Value;
  if (content_ && button_) {
    if (Value) {
      content_->SetVisible(true);
      // The header is the content's top padding, one pixel taller than the button: expanding
      // to content + button would lose a pixel of the content at every collapse and expand.
      SetHeight(content_->Height() + content_->Padding()->GetRect().Top);
      RequestRepaint();
    } else {
      RequestRepaint();
      content_->SetVisible(false);
      SetHeight(button_->Height());
    }
  }
  FireIsExpanded();
}

void TkxExpander::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "ContentSize",
      [this](TReader& R) {
        const float h = DotTextToFloat(R.ReadString());
        // NaN would pass the test for negative numbers, so finiteness is checked first.
        if (!std::isfinite(h) || h < 0) throw EReadError("Invalid property value: ContentSize");
        if (content_) content_->SetHeight(h);
      },
      [this](TWriter& W) { W.WriteString(FloatToDotText(content_ ? content_->Height() : 0)); }, true);
}

void TkxExpander::AddObject(TkxObject* Child) {
  // A child with a resource name stays on the expander itself, as do the two built-in parts; other
  // children go into the content.
  if (content_ && Child != content_ && Child != button_ && Child->ResourceName().empty()) {
    content_->AddObject(Child);
    ArrangeChildren();
    return;
  }
  inherited::AddObject(Child);
}

void TkxExpander::DesignerDoubleClicked() {
  inherited::DesignerDoubleClicked();
  SetIsExpanded(!isExpanded_);
}

void TkxExpander::ArrangeChildren() {
  inherited::ArrangeChildren();
  // The flag stops re-entry while the content is being placed. When collapsed, the content must
  // keep its height for the next expansion.
  if (arranging_ || !isExpanded_ || !content_) return;
  TkxFlagGuard guard(arranging_, true);
  const float top = content_->Padding()->GetRect().Top;
  content_->Position()->SetPoint(PointOf(0, top));
  content_->SetWidth(Width());
  // The inverse of the sum in SetIsExpanded: a height of 125 less the top padding of 25 gives 100.
  content_->SetHeight(Height() - top);
}

void TkxExpander::BindStyleParts() {
  inherited::BindStyleParts();
  // Freshly bound style parts have not seen the current state, so the trigger is fired again
  // without a change.
  FireIsExpanded();
  if (button_) button_->SetCanFocused(false);
}

}  // namespace kx
