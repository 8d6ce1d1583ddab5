// The scroll box. Its bars take their ranges from the union of the box and its content's
// children: both bars start at that union's near edge, so content left of or above 0 can be
// scrolled into view.
#include "kx_scrollbox.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_flag_guard.h"
#include "kx_tracks.h"

namespace kx {

// Scrolls by moving one content object behind two bars. Children given to the box are passed on to
// the content, and ArrangeChildren measures them, sets up the bars and places the content at the
// negated bar values. A bar's OnChange runs ArrangeChildren again, so a scroll and a resize share
// one path. The content, for its part, asks the box and its bars for the area it may draw in.
KX_IMPLEMENT_CLASS(TkxScrollLayout) {}

KX_IMPLEMENT_CLASS(TkxScrollBox) {
  b.Property("AutoHide", &TkxScrollBox::AutoHide, &TkxScrollBox::SetAutoHide).Default(true);
  b.Property("HScrollBar", &TkxScrollBox::HScrollBar);
  b.Property("VScrollBar", &TkxScrollBox::VScrollBar);
  b.Property("DisableMouseWheel", &TkxScrollBox::DisableMouseWheel, &TkxScrollBox::SetDisableMouseWheel)
      .Default(false);
  b.Property("ScrollResource", &TkxScrollBox::ScrollResource, &TkxScrollBox::SetScrollResource)
      .Default(std::string());
}

void TkxScrollLayout::Initialize() {
  inherited::Initialize();
  SetClipChildren(true);
}

// The visible area in the content's own coordinates, less the enabled bars. For a box 200 wide
// with an enabled vertical bar of 18 and the content at X = -30, the range 0 to 182 becomes 30 to
// 212.
TkxRect TkxScrollLayout::GetClipRect() {
  auto* box = dynamic_cast<TkxScrollBox*>(Parent());
  if (!box) return inherited::GetClipRect();
  TkxRect r = RectOf(0, 0, box->Width(), box->Height());
  if (TkxScrollBar* v = box->VScrollBar(); v && v->Enabled()) r.Right -= v->Width();
  if (TkxScrollBar* h = box->HScrollBar(); h && h->Enabled()) r.Bottom -= h->Height();
  OffsetRect(r, -Position()->X(), -Position()->Y());
  return r;
}

void TkxScrollBox::Initialize() {
  inherited::Initialize();
  SetClipChildren(true);
  SetEffectsOff(true);
  TWeakRef<TkxScrollBox> self(this);
  // The bars keep this handler, so it holds the box weakly and does nothing once the box is gone.
  auto rearrange = [self](TObject*) {
    if (TkxScrollBox* box = self.Get()) box->ArrangeChildren();
  };
  auto* content = Create<TkxScrollLayout>(this);
  content->SetLocked(true);
  content->SetStored(false);
  TkxControl::AddObject(content);
  content_ = content;
  for (TkxOrientation o : {TkxOrientation::kxHorizontal, TkxOrientation::kxVertical}) {
    auto* bar = Create<TkxScrollBar>(this);
    bar->SetOrientation(o);
    if (o == TkxOrientation::kxHorizontal)
      bar->SetHeight(18);
    else
      bar->SetWidth(18);
    bar->SetLocked(true);
    bar->SetStored(false);
    bar->OnChange = rearrange;
    // The base method is named outright: content_ is set by now and the bar's member is not, so
    // the box's own AddObject would put the bar inside the content.
    TkxControl::AddObject(bar);
    (o == TkxOrientation::kxHorizontal ? hScrollBar_ : vScrollBar_) = bar;
  }
}

void TkxScrollBox::BeforeDestruction() {
  // The owner frees the parts; the box stops looking at them first.
  content_ = nullptr;
  hScrollBar_ = nullptr;
  vScrollBar_ = nullptr;
  inherited::BeforeDestruction();
}

void TkxScrollBox::SetAutoHide(bool Value) {
  if (autoHide_ == Value) return;
  autoHide_ = Value;
  ArrangeChildren();
}

void TkxScrollBox::SetScrollResource(const std::string& Value) {
  if (scrollResource_ == Value) return;
  scrollResource_ = Value;
  for (TkxScrollBar* bar : {vScrollBar_, hScrollBar_})
    if (bar && bar->Visible()) bar->SetResource(scrollResource_);
}

void TkxScrollBox::AddObject(TkxObject* Child) {
  // The box's own parts, and anything added before the content exists, become direct children.
  if (content_ && Child != content_ && Child != hScrollBar_ && Child != vScrollBar_) {
    content_->AddObject(Child);
    ArrangeChildren();
    return;
  }
  inherited::AddObject(Child);
}

void TkxScrollBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TWeakRef<TkxScrollBox> self(this);
  inherited::MouseWheel(Shift, WheelDelta, Handled);
  if (!self || Handled || disableMouseWheel_) return;
  // The vertical bar scrolls; content that is only wide scrolls sideways.
  TkxScrollBar* bar = vScrollBar_ && vScrollBar_->Visible() ? vScrollBar_
                      : hScrollBar_ && hScrollBar_->Visible() ? hScrollBar_
                                                               : nullptr;
  if (!bar) return;
  // A WheelDelta of 120 moves the bar back by 24, towards the start of the content.
  bar->SetValue(bar->Value() - float(WheelDelta) / 5);
  Handled = true;
}

void TkxScrollBox::ArrangeChildren() {
  if (IsDestroying()) return;
  inherited::ArrangeChildren();
  if (arranging_) return;
  // The setters below can change a bar and so run its OnChange, which leads back here; the flag
  // stops that round.
  TkxFlagGuard guard(arranging_, true);
  if (!content_ || !hScrollBar_ || !vScrollBar_) return;
  // Starting from the box itself keeps the union at least as large as the box. In a box of 200 by
  // 100, a child at (-40, 10) sized 100 by 150 gives -40 to 200 across and 0 to 160 down, so cw is
  // 240, ch is 160 and both bars are enabled.
  TkxRect c = RectOf(0, 0, Width(), Height());
  for (int i = 0; i < content_->ChildCount(); ++i) {
    TkxVisualObject* v = content_->ChildAt(i)->AsVisual();
    if (!v || !v->Visible()) continue;
    TkxRect r = v->GetLocalRect();
    OffsetRect(r, v->Position()->X(), v->Position()->Y());
    c = RectOf(std::min(c.Left, r.Left), std::min(c.Top, r.Top), std::max(c.Right, r.Right),
               std::max(c.Bottom, r.Bottom));
  }
  const float cw = c.Right - c.Left, ch = c.Bottom - c.Top;
  TkxScrollBar& h = *hScrollBar_;
  TkxScrollBar& v = *vScrollBar_;
  // Both enabled states must be set before the geometry below, since each bar's length and
  // viewport depend on the other bar.
  h.SetEnabled(Width() < cw);
  v.SetEnabled(Height() < ch);

  h.Position()->SetPoint(PointOf(0, Height() - h.Height()));
  // Without AutoHide the corner stays reserved for the other bar even when that one is disabled.
  h.SetWidth(!v.Enabled() && autoHide_ ? Width() : Width() - v.Width());
  h.SetMin(c.Left);
  h.SetMax(c.Right);
  h.SetViewportSize(v.Enabled() && Width() < cw ? Width() - v.Width() : Width());
  h.SetSmallChange(5);
  if (autoHide_) h.SetVisible(h.Enabled());
  h.BringToFront();

  v.Position()->SetPoint(PointOf(Width() - v.Width(), 0));
  v.SetHeight(!h.Enabled() && autoHide_ ? Height() : Height() - h.Height());
  v.SetMin(c.Top);
  v.SetMax(c.Bottom);
  v.SetViewportSize(h.Enabled() && Height() < ch ? Height() - h.Height() : Height());
  v.SetSmallChange(5);
  if (autoHide_) v.SetVisible(v.Enabled());
  v.BringToFront();

  // Moves the content against the bars: a horizontal value of -40 puts it at X = 40, which brings
  // a child at -40 to the box's left edge. A hidden bar's value is ignored.
  content_->Position()->SetPoint(PointOf(h.Visible() ? -h.Value() : 0, v.Visible() ? -v.Value() : 0));
  content_->SetWidth(cw);
  content_->SetHeight(ch);
}

}  // namespace kx
