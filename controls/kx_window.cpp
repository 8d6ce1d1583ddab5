// Windows inside a scene. Their parts follow the window's flags each time the style is bound;
// the HUD window also pushes its fill, stroke and caption settings into the parts.
#include "kx_window.h"

#include "kx_class_builder.h"
#include "kx_shape.h"
#include "kx_window_parts.h"

namespace kx {

// Property registration comes first, then the two windows that keep their style parts in step.
// Setters store a value and then reach the parts by one of two routes: SetResource applies the
// whole style again, while the HUD window's Rebind only runs BindStyleParts on the style already
// loaded. BindStyleParts is therefore the one place where stored settings are pushed into parts,
// and the HUD override relies on the base version having run first.
KX_IMPLEMENT_CLASS(TkxWindow) {
  b.Property("Font", &TkxWindow::Font, &TkxWindow::SetFont);
  b.Property("TextAlign", &TkxWindow::TextAlign, &TkxWindow::SetTextAlign).Default(TkxTextAlign::kxTextAlignNear);
  b.Property("Text", &TkxWindow::Text, &TkxWindow::SetText);
  b.Property("ShowCloseButton", &TkxWindow::ShowCloseButton, &TkxWindow::SetShowCloseButton).Default(true);
  b.Property("ShowSizeGrip", &TkxWindow::ShowSizeGrip, &TkxWindow::SetShowSizeGrip).Default(true);
  b.Property("OnCloseClick", &TkxWindow::OnCloseClick);
}

KX_IMPLEMENT_CLASS(TkxHudWindow) {
  b.Hud();
  b.Property("DisableShadowOnOSX", &TkxHudWindow::DisableShadowOnOSX, &TkxHudWindow::SetDisableShadowOnOSX)
      .Default(true);
  b.Property("Fill", &TkxHudWindow::Fill, &TkxHudWindow::SetFill);
  b.Property("StrokeThickness", &TkxHudWindow::StrokeThickness, &TkxHudWindow::SetStrokeThickness).Default(1.0f);
  b.Property("Stroke", &TkxHudWindow::Stroke, &TkxHudWindow::SetStroke);
  b.Property("StrokeCap", &TkxHudWindow::StrokeCap, &TkxHudWindow::SetStrokeCap);
  b.Property("StrokeDash", &TkxHudWindow::StrokeDash, &TkxHudWindow::SetStrokeDash);
  b.Property("StrokeJoin", &TkxHudWindow::StrokeJoin, &TkxHudWindow::SetStrokeJoin);
  b.Property("ButtonAlign", &TkxHudWindow::ButtonAlign, &TkxHudWindow::SetButtonAlign);
  b.Property("ShowCaption", &TkxHudWindow::ShowCaption, &TkxHudWindow::SetShowCaption).Default(true);
}

KX_IMPLEMENT_CLASS(TkxLayerWindow) {}

// ---- TkxWindow

void TkxWindow::Initialize() {
  inherited::Initialize();
  SetWidth(200);
  SetHeight(200);
  SetHitTest(false);
  SetTextAlign(TkxTextAlign::kxTextAlignNear);
}

// Handing the current resource back applies the style again, and the binding reads the new flag.
// An unchanged value returns early and costs no restyling.
void TkxWindow::SetShowCloseButton(bool Value) {
  if (Value == showCloseButton_) return;
  showCloseButton_ = Value;
  SetResource(Resource());
}

void TkxWindow::SetShowSizeGrip(bool Value) {
  if (Value == showSizeGrip_) return;
  showSizeGrip_ = Value;
  SetResource(Resource());
}

// A style may lack either part, and a missing or non-visual one is skipped. Visibility works on
// any visual part, but the click wiring needs a real TkxCloseButton.
void TkxWindow::BindStyleParts() {
  inherited::BindStyleParts();
  if (TkxObject* part = FindStylePart("close"); part && part->IsVisual()) {
    part->AsVisual()->SetVisible(showCloseButton_);
    if (auto* close = dynamic_cast<TkxCloseButton*>(part)) {
      if (OnCloseClick) {
        close->SetCloseForm(false);
        close->OnClick = OnCloseClick;
      }
      // A handler assigned after the style was bound still replaces closing: the button asks
      // the window again when it is pressed.
      TWeakRef<TkxWindow> self(this);
      TWeakRef<TkxCloseButton> button(close);
      // Runs on the press, before the release on which the button reads CloseForm and calls
      // OnClick, so a late handler takes effect within the same click. The weak references let it
      // do nothing once the window or the button is gone.
      close->OnMouseDown = [self, button](TObject*, TMouseButton, TShiftState, float, float) {
        TkxWindow* w = self.Get();
        TkxCloseButton* b = button.Get();
        if (!w || !b || !w->OnCloseClick) return;
        b->SetCloseForm(false);
        b->OnClick = w->OnCloseClick;
      };
    }
  }
  if (TkxObject* part = FindStylePart("sizegrip"); part && part->IsVisual())
    part->AsVisual()->SetVisible(showSizeGrip_);
}

// ---- TkxHudWindow

TkxHudWindow::TkxHudWindow()
    : fill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xE02F2F2Fu)),
      stroke_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0x5B000000u)) {
  // Editing a brush in place, through Fill() or Stroke(), never passes a window setter, so these
  // handlers are what carries such edits to the parts.
  fill_->OnChanged = [this](TObject*) { Rebind(); };
  stroke_->OnChanged = [this](TObject*) { Rebind(); };
}

// The handlers capture this, and the brushes outlive the destructor body as members, so they are
// detached before member destruction begins.
TkxHudWindow::~TkxHudWindow() {
  stroke_->OnChanged.Clear();
  fill_->OnChanged.Clear();
}

void TkxHudWindow::Initialize() {
  inherited::Initialize();
  Font()->SetStyle(TkxFontStyle::kxFontBold);
}

// While loading, or before a style exists, nothing is pushed; the value waits in its field for the
// next binding.
void TkxHudWindow::Rebind() {
  if (!IsLoading() && StyleObject()) BindStyleParts();
}

// The field is written before Rebind because BindStyleParts reads it from there.
template <typename T> void TkxHudWindow::Store(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  Rebind();
}

void TkxHudWindow::SetDisableShadowOnOSX(bool Value) {
  if (Value == disableShadowOnOSX_) return;
  disableShadowOnOSX_ = Value;
  SetResource(Resource());
}

void TkxHudWindow::SetStrokeThickness(float Value) { Store(strokeThickness_, Value); }
void TkxHudWindow::SetStrokeCap(TkxStrokeCap Value) { Store(strokeCap_, Value); }
void TkxHudWindow::SetStrokeDash(TkxStrokeDash Value) { Store(strokeDash_, Value); }
void TkxHudWindow::SetStrokeJoin(TkxStrokeJoin Value) { Store(strokeJoin_, Value); }
void TkxHudWindow::SetButtonAlign(TkxCloseAlign Value) { Store(buttonAlign_, Value); }
void TkxHudWindow::SetShowCaption(bool Value) { Store(showCaption_, Value); }

void TkxHudWindow::BindStyleParts() {
  inherited::BindStyleParts();
  auto showWithCaption = [this](TkxVisualObject& V) {
    V.SetVisible(showCaption_);
    V.SetDesignHide(!showCaption_);
  };
  if (auto* close = dynamic_cast<TkxCloseButton*>(FindStylePart("close"))) {
    close->SetAlign(buttonAlign_ == TkxCloseAlign::kxButtonAlignLeft ? TkxAlign::kaLeft : TkxAlign::kaRight);
    // The base binding has just set visibility from ShowCloseButton. Without this test, a button
    // turned off there would reappear whenever ShowCaption is true.
    if (close->Visible()) showWithCaption(*close);
  }
  if (auto* back = dynamic_cast<TkxShape*>(FindStylePart("back"))) back->SetFill(fill_.get());
  if (auto* s = dynamic_cast<TkxShape*>(FindStylePart("stroke"))) {
    s->SetStroke(stroke_.get());
    s->SetStrokeThickness(strokeThickness_);
    s->SetStrokeCap(strokeCap_);
    s->SetStrokeDash(strokeDash_);
    s->SetStrokeJoin(strokeJoin_);
    // The margins equal the thickness on all four sides, so they must change together with it.
    s->Margins()->SetRect(RectOf(strokeThickness_, strokeThickness_, strokeThickness_, strokeThickness_));
  }
  if (TkxObject* part = FindStylePart("caption"); part && part->IsVisual()) {
    TkxVisualObject* caption = part->AsVisual();
    // The extra height offsets the top padding: with a thickness of 3 the caption is 23 high, pads
    // 3 at the top and 0 at the bottom, and keeps 20 for its content.
    caption->SetHeight(20 + strokeThickness_);
    caption->Padding()->SetRect(RectOf(strokeThickness_, strokeThickness_, strokeThickness_, 0));
    showWithCaption(*caption);
  }
  if (TkxObject* part = FindStylePart("text"); part && part->IsVisual()) showWithCaption(*part->AsVisual());
}

}  // namespace kx
