// Buttons: pressing follows the pointer while the left button is held; a button's modal result
// closes the first form among the owners of its scene.
#include "kx_buttons.h"

#include "kx_class_builder.h"
#include "kx_forms.h"
#include "kx_geometry.h"
#include "kx_image.h"

namespace kx {

// Mouse handlers keep the pressed state and announce each change with FireState, while Click
// passes the modal result on to a form. Bitmap buttons add a glyph: they own one bitmap for life,
// and a change to it or to a layout setting ends in BindStyleParts, which pushes everything into
// the style's "image" and "text" parts again. Events can destroy a button, so the handlers check a
// weak reference before touching members afterwards.
KX_IMPLEMENT_CLASS(TkxButton) {
  b.Property("IsPressed", &TkxButton::IsPressed, &TkxButton::SetIsPressed);
  b.Property("StaysPressed", &TkxButton::StaysPressed, &TkxButton::SetStaysPressed);
  b.Property("Font", &TkxButton::Font, &TkxButton::SetFont);
  b.Property("ModalResult", &TkxButton::ModalResult, &TkxButton::SetModalResult).Default(0);
  b.Property("TextAlign", &TkxButton::TextAlign, &TkxButton::SetTextAlign);
  b.Property("Text", &TkxButton::Text, &TkxButton::SetText);
}

KX_IMPLEMENT_CLASS(TkxSpeedButton) {}

KX_IMPLEMENT_CLASS(TkxBitmapButton) {
  b.Property("Bitmap", &TkxBitmapButton::Bitmap, &TkxBitmapButton::SetBitmap);
  b.Property("BitmapLayout", &TkxBitmapButton::BitmapLayout, &TkxBitmapButton::SetBitmapLayout)
      .Default(TkxButtonLayout::kxGlyphLeft);
  b.Property("BitmapSpacing", &TkxBitmapButton::BitmapSpacing, &TkxBitmapButton::SetBitmapSpacing);
  b.Property("BitmapSize", &TkxBitmapButton::BitmapSize, &TkxBitmapButton::SetBitmapSize);
  b.Property("BitmapPadding", &TkxBitmapButton::BitmapPadding, &TkxBitmapButton::SetBitmapPadding);
}

// Declares the property again only to give it another default, the one that Initialize sets for
// tool buttons; the two have to change together.
KX_IMPLEMENT_CLASS(TkxToolButton) {
  b.Property("BitmapLayout", &TkxToolButton::BitmapLayout, &TkxToolButton::SetBitmapLayout)
      .Default(TkxButtonLayout::kxGlyphTop);
}

KX_IMPLEMENT_CLASS(TkxCheckBox) {
  // Given without a setter, unlike the same property of TkxButton: the pressed state of a check
  // box can be read but not assigned.
  b.Property("IsPressed", &TkxCheckBox::IsPressed);
  b.Property("IsChecked", &TkxCheckBox::IsChecked, &TkxCheckBox::SetIsChecked);
  b.Property("Font", &TkxCheckBox::Font, &TkxCheckBox::SetFont);
  b.Property("TextAlign", &TkxCheckBox::TextAlign, &TkxCheckBox::SetTextAlign);
  b.Property("Text", &TkxCheckBox::Text, &TkxCheckBox::SetText);
  b.Property("OnChange", &TkxCheckBox::OnChange, &TkxCheckBox::OnChange);
}

KX_IMPLEMENT_CLASS(TkxPanel) {}
KX_IMPLEMENT_CLASS(TkxToolBar) {}
KX_IMPLEMENT_CLASS(TkxExpanderButton) {}
KX_IMPLEMENT_CLASS(TkxHudButton) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudSpeedButton) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudCheckBox) { b.Hud(); }
KX_IMPLEMENT_CLASS(TkxHudPanel) { b.Hud(); }

// ---- TkxButton

void TkxButton::Initialize() {
  inherited::Initialize();
  SetWidth(80);
  SetHeight(22);
  AutoCapture = true;
  SetCanFocused(true);
}

void TkxButton::SetIsPressed(bool Value) {
  // An ordinary button ignores the call, since its pressed state belongs to the mouse handlers
  // alone.
  if (!staysPressed_ || isPressed_ == Value) return;
  isPressed_ = Value;
  FireState("IsPressed");
}

void TkxButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxButton> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  pressedByMouse_ = true;
  // A button that stays pressed flips at the press, not at the release: up becomes down, and the
  // next press brings it up again. Any other button simply goes down.
  isPressed_ = staysPressed_ ? !isPressed_ : true;
  FireState("IsPressed");
}

void TkxButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxButton> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  // Buttons that stay pressed are left out, because leaving the rectangle must not undo the flip
  // made by MouseDown.
  if (!self || !Shift.Contains(TShiftStateFlag::ssLeft) || !pressedByMouse_ || staysPressed_) return;
  const bool inside = PointInRect(PointOf(X, Y), GetLocalRect());
  // Fires only when the pointer crosses the edge, not on every move within or outside the button.
  if (inside == isPressed_) return;
  isPressed_ = inside;
  FireState("IsPressed");
}

void TkxButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxButton> self(this);
  // The press is ended and the raised state announced before the inherited handler runs, so code
  // called from there already sees the button up. A button that stays pressed keeps the state
  // MouseDown gave it.
  if (pressedByMouse_) {
    pressedByMouse_ = false;
    if (!staysPressed_) {
      isPressed_ = false;
      FireState("IsPressed");
      if (!self) return;
    }
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

void TkxButton::Click() {
  TWeakRef<TkxButton> self(this);
  inherited::Click();
  // mrNone means the button closes nothing, and without a scene there is no owner chain to search.
  if (!self || modalResult_ == mrNone || !Scene()) return;
  // Walks outward from the scene's owner and stops at the nearest form, so an outer form that owns
  // this one is not touched. If no form is found, the click has no further effect.
  for (TComponent* c = Scene()->GetOwner(); c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) {
      form->SetModalResult(modalResult_);
      return;
    }
}

// ---- TkxSpeedButton, TkxToolBar

void TkxSpeedButton::Initialize() {
  inherited::Initialize();
  SetWidth(23);
  SetHeight(23);
  // Undoes the focus that TkxButton::Initialize has just allowed, so this has to follow the
  // inherited call.
  SetCanFocused(false);
  SetText(std::u16string());
}

void TkxToolBar::Initialize() {
  inherited::Initialize();
  SetHeight(40);
  SetAlign(TkxAlign::kaTop);
}

// ---- glyph parts

void PlaceGlyphPart(TkxVisualObject& Part, TkxButtonLayout Layout, float Size, float Spacing) {
  // Each case sets only the size along the docking direction and the padding on the side that
  // faces the caption. The other three paddings stay as the caller left them: with all four at 2
  // and a spacing of 6, a glyph on the left ends up with 6 on its right and 2 elsewhere.
  switch (Layout) {
    case TkxButtonLayout::kxGlyphLeft:
      Part.SetAlign(TkxAlign::kaLeft);
      Part.SetWidth(Size);
      Part.Padding()->SetRight(Spacing);
      break;
    case TkxButtonLayout::kxGlyphRight:
      Part.SetAlign(TkxAlign::kaRight);
      Part.SetWidth(Size);
      Part.Padding()->SetLeft(Spacing);
      break;
    case TkxButtonLayout::kxGlyphTop:
      Part.SetAlign(TkxAlign::kaTop);
      Part.SetHeight(Size);
      Part.Padding()->SetBottom(Spacing);
      break;
    case TkxButtonLayout::kxGlyphBottom:
      Part.SetAlign(TkxAlign::kaBottom);
      Part.SetHeight(Size);
      Part.Padding()->SetTop(Spacing);
      break;
  }
}

// ---- TkxBitmapButton

TkxBitmapButton::TkxBitmapButton() : bitmap_(std::make_unique<TkxBitmap>(1, 1)) {
  // SetBitmap assigns into this same bitmap and never replaces it, so one handler set here covers
  // every later change of the picture.
  bitmap_->OnChange = [this](TObject*) {
    RequestRepaint();
    BindStyleParts();
  };
}

// The handler captures this, so it is removed before the members are destroyed and the bitmap
// can't call back into a half-destroyed button.
TkxBitmapButton::~TkxBitmapButton() { bitmap_->OnChange.Clear(); }

void TkxBitmapButton::Initialize() {
  inherited::Initialize();
  SetWidth(50);
  SetHeight(60);
}

void TkxBitmapButton::SetBitmapLayout(TkxButtonLayout Value) {
  if (bitmapLayout_ == Value) return;
  bitmapLayout_ = Value;
  BindStyleParts();
}

// Shared by the three float settings; Field is the member to change. While loading, the value is
// only stored, which spares a rebind for each property read; the next BindStyleParts picks up all
// of them.
void TkxBitmapButton::SetLayoutValue(float& Field, float Value) {
  if (Field == Value) return;
  Field = Value;
  if (!IsLoading()) BindStyleParts();
}

void TkxBitmapButton::SetBitmapSpacing(float Value) { SetLayoutValue(bitmapSpacing_, Value); }
void TkxBitmapButton::SetBitmapSize(float Value) { SetLayoutValue(bitmapSize_, Value); }
void TkxBitmapButton::SetBitmapPadding(float Value) { SetLayoutValue(bitmapPadding_, Value); }

// Runs for a new style and also directly from the setters, so it has to give the same result
// however often it is repeated. A style without one of the parts is fine; that part is skipped.
void TkxBitmapButton::BindStyleParts() {
  inherited::BindStyleParts();
  const float pad = bitmapPadding_;
  if (auto* image = dynamic_cast<TkxImage*>(FindStylePart("image"))) {
    image->SetBitmap(bitmap_.get());
    // Sets all four sides first; PlaceGlyphPart then overwrites the one facing the caption, so the
    // order matters.
    image->Padding()->SetRect(RectOf(pad, pad, pad, pad));
    // A bitmap one pixel wide or high, like the 1 by 1 made by the constructor, counts as no
    // picture. Its part is left undocked instead of reserving BitmapSize beside the caption.
    if (bitmap_->Width() == 1 || bitmap_->Height() == 1) {
      image->SetAlign(TkxAlign::kaNone);
    } else {
      PlaceGlyphPart(*image, bitmapLayout_, bitmapSize_, bitmapSpacing_);
    }
  }
  if (TkxObject* text = FindStylePart("text"); text && text->IsVisual())
    text->AsVisual()->Padding()->SetRect(RectOf(pad, pad, pad, pad));
}

void TkxToolButton::Initialize() {
  inherited::Initialize();
  // Replaces the left-hand layout that the base class starts with.
  SetBitmapLayout(TkxButtonLayout::kxGlyphTop);
}

}  // namespace kx
