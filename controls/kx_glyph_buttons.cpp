// Path buttons and bitmap state buttons.
#include "kx_glyph_buttons.h"

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_shape.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxPathButton) {
  // The defaults in this block repeat the size set by Initialize and the starting values of the
  // fields; change them together.
  b.Property("Width", &TkxPathButton::Width, &TkxPathButton::SetWidth).Default(50.0f);
  b.Property("Height", &TkxPathButton::Height, &TkxPathButton::SetHeight).Default(60.0f);
  b.Property("Path", &TkxPathButton::Path, &TkxPathButton::SetPath);
  b.Property("PathLayout", &TkxPathButton::PathLayout, &TkxPathButton::SetPathLayout)
      .Default(TkxButtonLayout::kxGlyphLeft);
  b.Property("PathSpacing", &TkxPathButton::PathSpacing, &TkxPathButton::SetPathSpacing);
  b.Property("PathSize", &TkxPathButton::PathSize, &TkxPathButton::SetPathSize);
  b.Property("PathPadding", &TkxPathButton::PathPadding, &TkxPathButton::SetPathPadding);
  b.Property("PathFill", &TkxPathButton::PathFill, &TkxPathButton::SetPathFill);
  b.Property("PathStroke", &TkxPathButton::PathStroke, &TkxPathButton::SetPathStroke);
  b.Property("PathStrokeThickness", &TkxPathButton::PathStrokeThickness, &TkxPathButton::SetPathStrokeThickness)
      .Default(1.0f);
  b.Property("PathStrokeCap", &TkxPathButton::PathStrokeCap, &TkxPathButton::SetPathStrokeCap);
  b.Property("PathStrokeDash", &TkxPathButton::PathStrokeDash, &TkxPathButton::SetPathStrokeDash);
  b.Property("PathStrokeJoin", &TkxPathButton::PathStrokeJoin, &TkxPathButton::SetPathStrokeJoin);
}

KX_IMPLEMENT_CLASS(TkxToolPathButton) {
  // Declared again because this class starts with the glyph on top, where its base class starts
  // with it on the left.
  b.Property("PathLayout", &TkxToolPathButton::PathLayout, &TkxToolPathButton::SetPathLayout)
      .Default(TkxButtonLayout::kxGlyphTop);
}

KX_IMPLEMENT_CLASS(TkxBitmapStateButton) {
  b.Property("Width", &TkxBitmapStateButton::Width, &TkxBitmapStateButton::SetWidth).Default(64.0f);
  b.Property("Height", &TkxBitmapStateButton::Height, &TkxBitmapStateButton::SetHeight).Default(64.0f);
  b.Property("Bitmap", &TkxBitmapStateButton::Bitmap, &TkxBitmapStateButton::SetBitmap);
  b.Property("BitmapHot", &TkxBitmapStateButton::BitmapHot, &TkxBitmapStateButton::SetBitmapHot);
  b.Property("BitmapDown", &TkxBitmapStateButton::BitmapDown, &TkxBitmapStateButton::SetBitmapDown);
}

// ---- TkxPathButton

TkxPathButton::TkxPathButton()
    : path_(std::make_unique<TkxPathData>()),
      pathFill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFFFFFFFFu)),
      pathStroke_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFF000000u)) {
  // Path(), PathFill() and PathStroke() hand out the objects themselves, so edits made directly on
  // them are noticed through these handlers.
  path_->OnChanged = [this](TObject*) { PathChanged(); };
  pathFill_->OnChanged = [this](TObject*) { PathChanged(); };
  pathStroke_->OnChanged = [this](TObject*) { PathChanged(); };
}

TkxPathButton::~TkxPathButton() {
  // The handlers hold a plain pointer to this button, so they are removed before the members are
  // torn down.
  pathStroke_->OnChanged.Clear();
  pathFill_->OnChanged.Clear();
  path_->OnChanged.Clear();
}

void TkxPathButton::Initialize() {
  inherited::Initialize();
  SetWidth(50);
  SetHeight(60);
}

// Applies a change of the path or of a brush by running the whole style binding again; it does so
// during loading as well.
void TkxPathButton::PathChanged() {
  RequestRepaint();
  BindStyleParts();
}

void TkxPathButton::SetPathLayout(TkxButtonLayout Value) {
  if (pathLayout_ == Value) return;
  pathLayout_ = Value;
  BindStyleParts();
}

// Field is one of this button's own float members. An equal value does nothing, and while loading
// the value is just stored, leaving its application to a later BindStyleParts.
void TkxPathButton::SetLayoutValue(float& Field, float Value) {
  if (Field == Value) return;
  Field = Value;
  if (!IsLoading()) BindStyleParts();
}

void TkxPathButton::SetPathStrokeCap(TkxStrokeCap Value) {
  if (pathStrokeCap_ == Value) return;
  pathStrokeCap_ = Value;
  if (!IsLoading()) BindStyleParts();
}

void TkxPathButton::SetPathStrokeDash(TkxStrokeDash Value) {
  if (pathStrokeDash_ == Value) return;
  pathStrokeDash_ = Value;
  if (!IsLoading()) BindStyleParts();
}

void TkxPathButton::SetPathStrokeJoin(TkxStrokeJoin Value) {
  if (pathStrokeJoin_ == Value) return;
  pathStrokeJoin_ = Value;
  if (!IsLoading()) BindStyleParts();
}

// Serves both a new style and a changed property: it looks the parts up by name and writes the
// full state into them, so it can be run repeatedly. A part that the style lacks is skipped.
void TkxPathButton::BindStyleParts() {
  inherited::BindStyleParts();
  if (auto* p = dynamic_cast<TkxPath*>(FindStylePart("path"))) {
    p->SetData(path_.get());
    p->SetFill(pathFill_.get());
    p->SetStroke(pathStroke_.get());
    p->SetStrokeThickness(pathStrokeThickness_);
    p->SetStrokeCap(pathStrokeCap_);
    p->SetStrokeJoin(pathStrokeJoin_);
    p->SetStrokeDash(pathStrokeDash_);
  }
  const float pad = pathPadding_;
  if (TkxObject* owner = FindStylePart("pathowner"); owner && owner->IsVisual()) {
    TkxVisualObject* o = owner->AsVisual();
    o->Padding()->SetRect(RectOf(pad, pad, pad, pad));
    // Without path data the owner is taken out of the alignment instead of being given a glyph's
    // place.
    if (path_->IsEmpty())
      o->SetAlign(TkxAlign::kaNone);
    else
      PlaceGlyphPart(*o, pathLayout_, pathSize_, pathSpacing_);
  }
  if (TkxObject* text = FindStylePart("text"); text && text->IsVisual())
    text->AsVisual()->Padding()->SetRect(RectOf(pad, pad, pad, pad));
}

void TkxToolPathButton::Initialize() {
  inherited::Initialize();
  // Replaces the kxGlyphLeft the field starts with, in step with the default registered for this
  // class.
  SetPathLayout(TkxButtonLayout::kxGlyphTop);
}

// ---- TkxBitmapStateButton

TkxBitmapStateButton::TkxBitmapStateButton()
    : bitmap_(std::make_unique<TkxBitmap>(1, 1)),
      bitmapHot_(std::make_unique<TkxBitmap>(1, 1)),
      bitmapDown_(std::make_unique<TkxBitmap>(1, 1)) {
  // The bitmaps start at 1 by 1 and exist as long as the button, so StateBitmap does not return
  // null. A change to one of them asks for a repaint even if another is on show.
  for (TkxBitmap* b : {bitmap_.get(), bitmapHot_.get(), bitmapDown_.get()})
    b->OnChange = [this](TObject*) { RequestRepaint(); };
}

TkxBitmapStateButton::~TkxBitmapStateButton() {
  // The handlers hold a plain pointer to this button and must be gone before the bitmaps are
  // destroyed.
  for (TkxBitmap* b : {bitmap_.get(), bitmapHot_.get(), bitmapDown_.get()}) b->OnChange.Clear();
}

void TkxBitmapStateButton::Initialize() {
  inherited::Initialize();
  SetWidth(64);
  SetHeight(64);
}

TkxBitmap* TkxBitmapStateButton::StateBitmap() const {
  // Pressed is tested first because a pressed button normally has the mouse over it as well. Each
  // state uses its own bitmap, with no fall-back to the normal one.
  if (IsPressed()) return bitmapDown_.get();
  if (IsMouseOver()) return bitmapHot_.get();
  return bitmap_.get();
}

void TkxBitmapStateButton::MouseEnter() {
  inherited::MouseEnter();
  // Paint chooses the bitmap by state, so entering and leaving need a repaint.
  RequestRepaint();
}

void TkxBitmapStateButton::MouseLeave() {
  inherited::MouseLeave();
  RequestRepaint();
}

void TkxBitmapStateButton::FireTrigger(TkxObject* Instance, const std::string& Trigger) {
  TWeakRef<TkxBitmapStateButton> self(this);
  inherited::FireTrigger(Instance, Trigger);
  // The name is searched for inside the trigger text, so a trigger that carries a value along with
  // it matches too. The weak reference covers a handler that frees the button in the inherited
  // call.
  if (self && Trigger.find("IsPressed") != std::string::npos) RequestRepaint();
}

// A bitmap larger than the button is shrunk to fit; a smaller one is drawn at its own size,
// centred.
void TkxBitmapStateButton::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  TkxBitmap* b = StateBitmap();
  const TkxRect source = RectOf(0, 0, float(b->Width()), float(b->Height()));
  // A copy, because FitRect changes its argument while source must go on describing the whole
  // bitmap.
  TkxRect r = source;
  FitRect(r, GetLocalRect());
  c->DrawBitmap(*b, source, r, GetAbsoluteOpacity());
}

}  // namespace kx
