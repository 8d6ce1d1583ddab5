// Extended controls: the iPhone-like button, image list boxes, the drop target, the plot grid
// and the dock bar.
#include "kx_extctrls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_color.h"
#include "kx_flag_guard.h"
#include "kx_numtext.h"
#include "kx_shape.h"
#include "kx_streaming.h"
#include "kx_text.h"

namespace kx {

// Publishes the properties of the extended controls, implements their behaviour and registers
// their classes. The button and the plot grid each own a brush and react to its OnChanged, one by
// passing the brush to a style part, the other by repainting. Image list items ask their list
// through TkxFileNameSwitch whether to show a file name. The plot grid draws its lines in pairs
// outward from the centre, while the dock bar stores the mouse position and lets ArrangeChildren
// size and place its children from it.
KX_IMPLEMENT_CLASS(TkxIPhoneButton) {
  b.Property("Background", &TkxIPhoneButton::Background, &TkxIPhoneButton::SetBackground);
}

KX_IMPLEMENT_CLASS(TkxImageListBoxItem) {}

KX_IMPLEMENT_CLASS(TkxImageListBox) {
  b.Property("ShowFileName", &TkxImageListBox::ShowFileName, &TkxImageListBox::SetShowFileName).Default(false);
  // Started from the width, so always stored.
  b.Property("ItemHeight", &TkxImageListBox::ItemHeight, &TkxImageListBox::SetItemHeight);
}

KX_IMPLEMENT_CLASS(TkxHudImageListBox) { b.Hud(); }

KX_IMPLEMENT_CLASS(TkxHorzImageListBox) {
  b.Property("ShowFileName", &TkxHorzImageListBox::ShowFileName, &TkxHorzImageListBox::SetShowFileName)
      .Default(false);
  // Like ItemHeight above, this has no default, because Initialize derives the starting value from
  // the height.
  b.Property("ItemWidth", &TkxHorzImageListBox::ItemWidth, &TkxHorzImageListBox::SetItemWidth);
}

KX_IMPLEMENT_CLASS(TkxHudHorzImageListBox) { b.Hud(); }

KX_IMPLEMENT_CLASS(TkxDropTarget) {
  b.Property("Filter", &TkxDropTarget::Filter, &TkxDropTarget::SetFilter).Default(std::string());
  b.Property("OnDroped", &TkxDropTarget::OnDroped, &TkxDropTarget::OnDroped);
}

KX_IMPLEMENT_CLASS(TkxPlotGrid) {
  b.Property("LineFill", &TkxPlotGrid::LineFill, &TkxPlotGrid::SetLineFill);
  b.Property("Marks", &TkxPlotGrid::Marks, &TkxPlotGrid::SetMarks).Default(25.0f);
  b.Property("Frequency", &TkxPlotGrid::Frequency, &TkxPlotGrid::SetFrequency).Default(5.0f);
}

KX_IMPLEMENT_CLASS(TkxDockBar) {
  b.Property("MinSize", &TkxDockBar::MinSize, &TkxDockBar::SetMinSize).Default(32.0f);
  b.Property("MaxSize", &TkxDockBar::MaxSize, &TkxDockBar::SetMaxSize).Default(64.0f);
}

// ---- TkxIPhoneButton

TkxIPhoneButton::TkxIPhoneButton()
    : background_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFF808080u)) {
  background_->OnChanged = [this](TObject*) { PushBackground(); };
}

TkxIPhoneButton::~TkxIPhoneButton() = default;

// Does nothing while no style is bound or when the part is not a shape; BindStyleParts calls it
// again once the parts exist.
void TkxIPhoneButton::PushBackground() {
  if (auto* shape = dynamic_cast<TkxShape*>(FindStylePart("background"))) shape->SetFill(background_.get());
}

void TkxIPhoneButton::BindStyleParts() {
  inherited::BindStyleParts();
  PushBackground();
}

// ---- image list boxes

namespace {

// Everything after the last path delimiter.
std::u16string FileNamePart(const std::string& Path) {
  // Only '/' is a delimiter: "img/a.png" gives "a.png", a path without one is returned whole, and
  // one ending in '/' gives an empty string.
  const std::size_t slash = Path.find_last_of('/');
  return Utf8ToUtf16(slash == std::string::npos ? Path : Path.substr(slash + 1));
}

}  // namespace

template <typename ListBox> void TkxImageListOf<ListBox>::Clear() {
  // The tags are reset before the base Clear, while the items are still children of the content.
  if (TkxVisualObject* content = this->Content())
    for (int i = 0; i < content->ChildCount(); ++i)
      if (auto* item = dynamic_cast<TkxListBoxItem*>(content->ChildAt(i))) item->SetTag(0);
  ListBox::Clear();
}

// Clear is defined only in this source, so each base needs an instantiation here, placed after
// that definition, or its users will not link.
template class TkxImageListOf<TkxListBox>;
template class TkxImageListOf<TkxHorzListBox>;

void TkxImageListBoxItem::BindStyleParts() {
  inherited::BindStyleParts();
  // The cast goes through the switch interface, so one item class serves both the vertical and the
  // horizontal list. In any other list, or in none, the style stays as bound.
  const auto* list = dynamic_cast<const TkxFileNameSwitch*>(ListBox());
  if (!list) return;
  const bool showFileName = list->ShowFileName();
  if (auto* border = dynamic_cast<TkxVisualObject*>(FindStylePart("textborder"))) border->SetVisible(showFileName);
  if (auto* text = dynamic_cast<TkxText*>(FindStylePart("text"))) text->SetText(FileNamePart(StringTag));
}

void TkxImageListBox::Initialize() {
  inherited::Initialize();
  SetItemHeight(std::trunc(Width()));
  // The HUD class has no Initialize of its own; the class info of the actual object picks the
  // style.
  SetResource(ClassInfo().IsHud() ? "HudListBoxStyle" : "listboxstyle");
}

void TkxHorzImageListBox::Initialize() {
  inherited::Initialize();
  SetItemWidth(std::trunc(Height() + 10));
  SetResource(ClassInfo().IsHud() ? "HudListBoxStyle" : "ListBoxStyle");
}

// ---- TkxDropTarget

void TkxDropTarget::Initialize() {
  inherited::Initialize();
  SetDragDisableHighlight(true);
  SetWidth(120);
  SetHeight(120);
}

void TkxDropTarget::DragOver(const TkxDragObject& Data, const TkxPoint& P, bool& Accept) {
  inherited::DragOver(Data, P, Accept);
  Accept = true;
}

void TkxDropTarget::DragDrop(const TkxDragObject& Data, const TkxPoint& P) {
  // A handler run by the base call may free this control, so the weak reference is checked before
  // OnDroped is touched.
  TWeakRef<TkxDropTarget> self(this);
  inherited::DragDrop(Data, P);
  if (self) OnDroped(this, Data, P);
}

// ---- TkxPlotGrid

TkxPlotGrid::TkxPlotGrid() : lineFill_(std::make_unique<TkxBrush>(TkxBrushStyle::kxBrushSolid, 0xFF505050u)) {
  lineFill_->OnChanged = [this](TObject*) { RequestRepaint(); };
}

TkxPlotGrid::~TkxPlotGrid() = default;

void TkxPlotGrid::SetMarks(float Value) {
  if (marks_ == Value) return;
  marks_ = Value;
  RequestRepaint();
}

void TkxPlotGrid::SetFrequency(float Value) {
  if (frequency_ == Value) return;
  // The lower bound keeps DrawLines finite: with a frequency of 0, x would stay 0 and never reach
  // the edge.
  frequency_ = std::max(Value, 0.001f);
  RequestRepaint();
}

// Handles one axis: C is the centre, Half the distance to the edge and PixelScale the pixels per
// unit. A Half of 0 draws nothing.
template <typename DrawFn> void TkxPlotGrid::DrawLines(float C, float Half, float PixelScale, DrawFn Draw) {
  const TkxColor full = lineFill_->GetSolidColor();
  const TkxColor faint = ColorWithOpacity(full, 0.4f);
  // A mark line falls where the offset is whole and a whole number of Marks lines from the
  // centre; without marks no line is one.
  auto isMark = [&](float X) {
    if (marks_ == 0 || !std::isfinite(marks_)) return false;
    // With Frequency 5 and Marks 25, x = 125 gives 1 and is a mark, while x = 25 gives 0.2 and is
    // not.
    const float steps = X / frequency_ / marks_;
    return X == std::trunc(X) && steps == std::trunc(steps);
  };
  // Lines closer than two pixels are left out; when the faint lines go, only whole multiples of
  // Marks can still be mark lines, and those are visited alone while they stay two pixels apart.
  long stride = 1;
  if (frequency_ * PixelScale < 2) {
    const bool wholeMarks = marks_ >= 1 && marks_ == std::trunc(marks_);
    // Frequency 1 and Marks 25 at scale 1 give stride 25. Stride 0 leaves just the centre line.
    // Marks of 1 cannot give stride 1 here, since the product would again be below 2, so stride 1
    // reliably means faint lines are shown.
    stride = wholeMarks && frequency_ * marks_ * PixelScale >= 2 ? static_cast<long>(marks_) : 0;
  }
  const bool faintShown = stride == 1;
  for (long i = 0;; i += stride) {
    const float x = static_cast<float>(i) * frequency_;
    // Negated so that a NaN also ends the loop.
    if (!(x < Half)) break;
    float t = 1;
    TkxColor color = faint;
    if (i == 0) {
      t = 2;
      color = full;
    } else if (isMark(x)) {
      color = full;
    } else if (!faintShown) {
      // Reached when a visited multiple is not whole: Frequency 0.5 and Marks 25 give x = 12.5 at
      // the first stride.
      continue;
    }
    // With C = 100 the centre line is drawn at 101, two thick, and the pair for x = 5 at 105.5 and
    // 95.5.
    Draw(C + x + t / 2, t, color);
    if (i != 0) Draw(C - x + t / 2, t, color);
    if (stride == 0) break;
  }
}

void TkxPlotGrid::Paint() {
  TkxCanvas* c = ObjectCanvas();
  if (!c) return;
  c->Stroke().Assign(*lineFill_);
  const float w = Width(), h = Height();
  const float opacity = GetAbsoluteOpacity();
  const TkxPoint scale = GetAbsoluteScale();
  auto line = [&](TkxPoint A, TkxPoint B, float T, TkxColor Color) {
    c->StrokeThickness = T;
    c->Stroke().SetSolidColor(Color);
    c->DrawLine(A, B, opacity);
  };
  // A mirrored control has a negative scale, which without fabs would always count as too dense.
  DrawLines(static_cast<float>(Round(w / 2)), w / 2, std::fabs(scale.X),
            [&](float X, float T, TkxColor Color) { line(PointOf(X, 0), PointOf(X, h), T, Color); });
  DrawLines(static_cast<float>(Round(h / 2)), h / 2, std::fabs(scale.Y),
            [&](float Y, float T, TkxColor Color) { line(PointOf(0, Y), PointOf(w, Y), T, Color); });
}

// ---- TkxDockBar

void TkxDockBar::Initialize() {
  inherited::Initialize();
  // Keep these equal to the published defaults, since a property at its default is not stored and
  // must come back from here.
  minSize_ = 32;
  maxSize_ = 64;
}

void TkxDockBar::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxDockBar> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self) return;
  mouse_ = PointOf(X, Y);
  ArrangeChildren();
}

void TkxDockBar::MouseLeave() {
  TWeakRef<TkxDockBar> self(this);
  inherited::MouseLeave();
  if (!self) return;
  // X = 0 is the value ArrangeChildren takes as "no mouse", which restores the resting layout.
  mouse_ = PointOf(0, 0);
  ArrangeChildren();
}

void TkxDockBar::ArrangeChildren() {
  inherited::ArrangeChildren();
  // Resizing and moving children below can call back into this method; the flag stops such nested
  // calls.
  if (arranging_) return;
  TkxFlagGuard guard(arranging_, true);
  std::vector<TkxVisualObject*> items;
  for (int i = 0; i < ChildCount(); ++i)
    if (TkxObject* o = ChildAt(i); o && o->IsVisual() && o->AsVisual()->Visible()) items.push_back(o->AsVisual());
  // Items keep their left-to-right order whatever their child order; those at equal X stay in
  // child order.
  std::stable_sort(items.begin(), items.end(), [](TkxVisualObject* A, TkxVisualObject* B) {
    return A->Position()->X() < B->Position()->X();
  });
  const float w = Width(), h = Height();
  const float n = static_cast<float>(items.size());
  if (mouse_.X == 0) {
    const float total = n * minSize_;
    for (std::size_t i = 0; i < items.size(); ++i) {
      items[i]->SetWidth(minSize_);
      items[i]->SetHeight(minSize_);
      items[i]->Position()->SetY(h - minSize_);
      // Three items of 32 in a width of 400 start at 152, 184 and 216.
      items[i]->Position()->SetX(w / 2 - total / 2 + static_cast<float>(i) * minSize_);
    }
    return;
  }
  const float m = mouse_.X;
  const float reach = 1.5f * maxSize_;
  auto spans = [m](TkxVisualObject* O) {
    const float x = O->Position()->X();
    return m >= x && m <= x + O->Width();
  };
  // Taken before the loop below changes any width, because spans reads the positions and widths of
  // the previous layout.
  const bool hit = std::any_of(items.begin(), items.end(), spans);
  float total = n * minSize_;
  for (TkxVisualObject* o : items) {
    float size = minSize_;
    if (spans(o)) {
      size = maxSize_;
    } else {
      const float d = (o->Position()->X() + o->Width() / 2) - m;
      // The size follows a half sine wave. With sizes 32 and 64 the reach is 96: a distance of 0
      // would give 64, 48 gives about 54.6, and near 96 it falls back to 32.
      if (std::fabs(d) < reach && hit)
        size = minSize_ + (maxSize_ - minSize_) * std::sin(static_cast<float>(M_PI) / 2 + (d / reach) * static_cast<float>(M_PI) / 2);
    }
    total += size - minSize_;
    o->SetWidth(size);
    o->SetHeight(size);
  }
  // Placing needs a second pass, as centring depends on the total of all the new widths.
  float x0 = w / 2 - total / 2;
  for (TkxVisualObject* o : items) {
    o->Position()->SetY(h - o->Height() - 1);
    o->Position()->SetX(x0);
    x0 += o->Width();
  }
}

// ---- registration

void RegisterExtendedControlClasses() {
  RegisterObjectCategory("Ext. Controls", {&TkxIPhoneButton::StaticClassInfo(), &TkxImageListBox::StaticClassInfo(),
                                           &TkxHorzImageListBox::StaticClassInfo(), &TkxDropTarget::StaticClassInfo()});
  RegisterObjectCategory("Math", {&TkxPlotGrid::StaticClassInfo()});
  RegisterObjectCategory("HUD", {&TkxHudImageListBox::StaticClassInfo(), &TkxHudHorzImageListBox::StaticClassInfo()});
  RegisterObjectCategory("Items", {&TkxImageListBoxItem::StaticClassInfo()});
  RegisterCompoundControlClasses();
  RegisterClasses<TkxDockBar>();
}

}  // namespace kx
