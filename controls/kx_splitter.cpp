// The splitter. Sizes follow the alignment: left splitters size their neighbour's width from
// the left, right ones from the right (moving its left edge), top and bottom ones its height.
#include "kx_splitter.h"

#include "kx_class_builder.h"

namespace kx {

// Resizes an adjacent object by dragging. A left press finds the neighbour and its largest size,
// each move computes a size within the limits and applies it, and a release lets the neighbour go.
// The neighbour is held weakly, so a drag whose neighbour is freed simply stops having an effect.
// The alignment decides the axis, the side that is searched and which edge of the neighbour moves.
KX_IMPLEMENT_CLASS(TkxSplitter) {
  b.Property("Align", &TkxSplitter::Align, &TkxSplitter::SetAlign).Default(TkxAlign::kaLeft);
  b.Property("Width", &TkxSplitter::Width, &TkxSplitter::SetWidth).Default(5.0f);
  b.Property("MinSize", &TkxSplitter::MinSize, &TkxSplitter::SetMinSize);
}

namespace {

bool IsSideAlign(TkxAlign A) {
  return A == TkxAlign::kaLeft || A == TkxAlign::kaRight || A == TkxAlign::kaMostLeft || A == TkxAlign::kaMostRight;
}

}  // namespace

void TkxSplitter::Initialize() {
  inherited::Initialize();
  SetWidth(5);
  SetAlign(TkxAlign::kaLeft);
  minSize_ = 30;
  AutoCapture = true;
}

// True when the drag runs along X, which means the bar itself stands upright.
bool TkxSplitter::Horizontal() const { return IsSideAlign(Align()); }

// Right and bottom splitters sit before their neighbour: dragging towards it shrinks it.
bool TkxSplitter::AtFarSide() const {
  return Align() == TkxAlign::kaRight || Align() == TkxAlign::kaBottom || Align() == TkxAlign::kaMostRight;
}

// Probes one pixel outside the splitter, level with its top left corner, and takes the first
// visible child that contains the point. A left splitter at (100, 0) probes (99, 0). Alignments
// without a neighbour side give null, and the drag then does nothing.
TkxVisualObject* TkxSplitter::FindNeighbour() {
  TkxObject* parent = Parent();
  if (!parent) return nullptr;
  const float x = Position()->X(), y = Position()->Y();
  TkxPoint probe;
  const TkxAlign a = Align();
  switch (a) {
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft: probe = PointOf(x - 1, y); break;
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight: probe = PointOf(x + Width() + 1, y); break;
    case TkxAlign::kaTop: probe = PointOf(x, y - 1); break;
    case TkxAlign::kaBottom: probe = PointOf(x, y + Height() + 1); break;
    default: return nullptr;
  }
  // A collapsed neighbour still has an edge to find: it is widened by a pixel towards the
  // splitter's side.
  const bool towardsStart = a == TkxAlign::kaTop || a == TkxAlign::kaLeft || a == TkxAlign::kaMostLeft;
  // A styled parent's look lies under all its children; it is never the neighbour.
  auto* control = dynamic_cast<TkxControl*>(parent);
  const TkxObject* look = control ? control->StyleObject() : nullptr;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TkxObject* child = parent->ChildAt(i);
    if (!child->IsVisual() || child == this || child == look) continue;
    TkxVisualObject* v = child->AsVisual();
    if (!v->Visible()) continue;
    TkxRect r = v->GetLocalRect();
    OffsetRect(r, v->Position()->X(), v->Position()->Y());
    // A left neighbour collapsed at X = 100 gets the left edge 99, which the probe at 99 can meet.
    // Only the local copy of the rectangle changes.
    if (WidthOf(r) == 0) (towardsStart ? r.Left : r.Right) += towardsStart ? -1 : 1;
    if (HeightOf(r) == 0) (towardsStart ? r.Top : r.Bottom) += towardsStart ? -1 : 1;
    if (PointInRect(probe, r)) return v;
  }
  return nullptr;
}

// What the neighbour may grow to: everything that the other objects aligned along the same
// direction leave free, less MinSize for the rest.
float TkxSplitter::LargestSize(TkxVisualObject& Neighbour) {
  TkxObject* parent = Parent();
  TkxVisualObject* p = parent ? parent->AsVisual() : nullptr;
  if (!p) return 0;
  const bool horizontal = Horizontal();
  // In a parent 400 wide without margins, with MinSize 30, a neighbour of 100 and a splitter of 5,
  // this starts at 370. The loop takes off both objects and leaves 265, and the neighbour's own
  // 100 is added back at the end. The result of 365 leaves exactly 30 for the rest.
  float size = horizontal ? p->Width() - minSize_ - p->Margins()->Left() - p->Margins()->Right()
                          : p->Height() - minSize_ - p->Margins()->Top() - p->Margins()->Bottom();
  for (int i = 0; i < p->ChildCount(); ++i) {
    TkxObject* child = p->ChildAt(i);
    if (!child->IsVisual()) continue;
    TkxVisualObject* v = child->AsVisual();
    if (horizontal && IsSideAlign(v->Align()))
      size -= v->Width() + v->Padding()->Left() + v->Padding()->Right();
    else if (!horizontal && (v->Align() == TkxAlign::kaTop || v->Align() == TkxAlign::kaBottom))
      size -= v->Height() + v->Padding()->Top() + v->Padding()->Bottom();
  }
  return size + (horizontal ? Neighbour.Width() : Neighbour.Height());
}

// The distance from the press point is added to the neighbour's current size, not to its size at
// the press. Left and top neighbours grow with a positive distance, right and bottom ones shrink:
// at a width of 100, a move of 20 gives 120 on the left and 80 on the right.
void TkxSplitter::ComputeNewSize(const TkxPoint& P) {
  TkxVisualObject* n = neighbour_.Get();
  if (!n) return;
  const bool horizontal = Horizontal();
  split_ = horizontal ? P.X - pressPoint_.X : P.Y - pressPoint_.Y;
  float size = 0;
  switch (Align()) {
    case TkxAlign::kaTop: size = n->Height() + split_; break;
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft: size = n->Width() + split_; break;
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight: size = n->Width() - split_; break;
    case TkxAlign::kaBottom: size = n->Height() - split_; break;
    default: break;
  }
  // If the parent is so small that maxSize_ falls below minSize_, a size above both comes out as
  // maxSize_; MouseMove then raises it to minSize_.
  newSize_ = size < minSize_ ? minSize_ : (size > maxSize_ ? maxSize_ : size);
  if (newSize_ != size) split_ += AtFarSide() ? size - newSize_ : newSize_ - size;
}

void TkxSplitter::ApplyNewSize() {
  TkxVisualObject* n = neighbour_.Get();
  // Moves that end at the size applied last, such as those beyond a limit, touch nothing.
  if (!n || newSize_ == lastSize_) return;
  switch (Align()) {
    case TkxAlign::kaTop: n->SetHeight(newSize_); break;
    case TkxAlign::kaLeft:
    case TkxAlign::kaMostLeft: n->SetWidth(newSize_); break;
    case TkxAlign::kaRight:
    case TkxAlign::kaMostRight:
      // The position comes first because it needs the old width. From X = 300 and width 100, a new
      // width of 80 gives X = 320, and the right edge stays at 400.
      n->Position()->SetX(n->Position()->X() + n->Width() - newSize_);
      n->SetWidth(newSize_);
      break;
    case TkxAlign::kaBottom:
      n->Position()->SetY(n->Position()->Y() + n->Height() - newSize_);
      n->SetHeight(newSize_);
      break;
    default: break;
  }
  lastSize_ = newSize_;
}

void TkxSplitter::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxSplitter> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  dragging_ = true;
  pressPoint_ = PointOf(X, Y);
  // Marks that nothing has been applied in this drag, so the first move is not taken for a repeat.
  lastSize_ = -1;
  neighbour_ = FindNeighbour();
  if (TkxVisualObject* n = neighbour_.Get()) {
    // Measured once per drag; later changes to the parent or its children count from the next
    // press.
    maxSize_ = LargestSize(*n);
    ComputeNewSize(pressPoint_);
  }
}

void TkxSplitter::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxSplitter> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !dragging_ || !neighbour_) return;
  ComputeNewSize(PointOf(X, Y));
  // Below the smallest size the neighbour stays at it.
  if (newSize_ <= minSize_) newSize_ = minSize_;
  ApplyNewSize();
}

void TkxSplitter::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxSplitter> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  // Any button's release ends the drag.
  dragging_ = false;
  neighbour_ = nullptr;
}

}  // namespace kx
