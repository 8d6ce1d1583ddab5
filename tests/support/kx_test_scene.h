/*
 * Keeps a list of root objects and drives their painting and input by direct calls. Repaint
 * requests come in through QueueUpdateRect and wait until a test calls DrawScene or PaintAll;
 * nothing is painted by itself. The order of the roots serves both ways: painting runs from first
 * to last, hit testing from last to first. Mouse calls pick a target, convert the point to its
 * coordinates and call its handler. Focus, capture and hover are weak references, and the roots
 * are freed with the scene.
 */
#pragma once
// A scene without a window for tests: it paints its roots into a bitmap through the current
// canvas class, records queued rectangles, focus and capture, and takes synthetic mouse and key
// input routed the way the windowed scene routes it (topmost object, or the capture holder, in
// local coordinates; keys to the focused object; Tab to the next focusable object).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_canvas.h"
#include "kx_component.h"
#include "kx_iscene.h"
#include "kx_numtext.h"
#include "kx_visualobject.h"

namespace kx::test {

class TkxTestScene : public TComponent, public IkxScene {
public:
  TkxTestScene() = default;

  // ---- set-up
  void SetSize(int W, int H) {
    width_ = W;
    height_ = H;
    // Before the bitmap exists the size is just remembered, and Bitmap uses it on first access.
    if (bitmap_) bitmap_->SetSize(W, H);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetDesignTime(bool Value) { designTime_ = Value; }
  // Added to every point ClientToScreen converts.
  TPoint ScreenOffset{0, 0};
  // The background every repainted rectangle is cleared to (premultiplied).
  TkxColor Background = 0;

  TkxBitmap& Bitmap() {
    if (!bitmap_) bitmap_ = std::make_unique<TkxBitmap>(width_, height_);
    return *bitmap_;
  }
  TkxColor PixelAt(int X, int Y) { return Bitmap().Pixel(X, Y); }
  int RootCount() const { return static_cast<int>(roots_.size()); }

  // ---- painting
  // Repaints the whole scene, as an expose of the window does.
  void PaintAll() {
    // Replaces whatever was queued by one rectangle of the scene's size. It goes straight into the
    // queue, so it works during an update and leaves no trace in QueuedHistory.
    rects_.clear();
    rects_.push_back(RectOf(0, 0, float(width_), float(height_)));
    DrawScene();
  }
  // Paints what is queued and empties the queue.
  void DrawScene() {
    // A paint handler that calls back into painting returns here, which keeps the list from
    // changing under the loops below.
    if (painting_ || rects_.empty()) return;
    // Runs on each way out, including the early return when BeginScene fails. Rectangles queued
    // while painting are dropped with the rest, though QueuedHistory still has them.
    struct TEnd {
      TkxTestScene& s;
      ~TEnd() {
        s.rects_.clear();
        s.painting_ = false;
      }
    } end{*this};
    painting_ = true;
    // Many rectangles collapse into their union, as in the windowed scene.
    if (rects_.size() > 20) {
      TkxRect u = rects_.front();
      for (const TkxRect& r : rects_) UnionRect(u, r, u);
      rects_.assign(1, u);
    }
    TkxCanvas* canvas = GetCanvas();
    if (!canvas->BeginScene()) return;
    // The queued rectangles are in scene coordinates, so an old clip and matrix must go before the
    // new clip is set.
    canvas->ClearClip();
    canvas->SetMatrix(IdentityMatrix);
    canvas->ClipToRects(rects_);
    for (const TkxRect& r : rects_) ClearRect(r);
    canvas->StrokeThickness = 1;
    canvas->Fill().SetStyle(TkxBrushStyle::kxBrushSolid);
    canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
    // Works on a copy, because a paint handler may add or remove roots, which would invalidate the
    // iterators of the member list.
    const std::vector<TkxObject*> roots = roots_;
    for (TkxObject* o : roots) {
      TkxVisualObject* v = o->AsVisual();
      if (!v || !v->Visible()) continue;
      const TkxRect u = v->GetUpdateRect();
      // Skips a root that touches none of the queued rectangles.
      if (std::none_of(rects_.begin(), rects_.end(), [&](const TkxRect& r) { return RectsIntersect(r, u); }))
        continue;
      canvas->SetMatrix(v->GetAbsoluteMatrix());
      v->BeforePaint();
      v->Paint();
      v->AfterPaint();
      v->PaintSubtree();
      if (v->OnPaint) {
        // Painting the subtree may leave another matrix on the canvas, so the root's own is set
        // again before its handler draws in local coordinates.
        canvas->SetMatrix(v->GetAbsoluteMatrix());
        v->OnPaint(v, canvas, v->GetLocalRect());
      }
    }
    canvas->EndScene();
  }

  // Every rectangle queued since the last ClearHistory, in order (the queue itself is emptied by
  // each paint).
  std::vector<TkxRect> QueuedHistory;
  void ClearHistory() { QueuedHistory.clear(); }
  // Count of whole-scene invalidations (EndUpdate, removal of a root).
  int WholeInvalidations = 0;
  // The objects passed to BeginHostDrag, in order. No drag is run; a test just reads that one was
  // asked for.
  std::vector<TkxObject*> HostDrags;

  // ---- input
  TkxVisualObject* HitTestRoots(float X, float Y) {
    // Later roots are painted over earlier ones, so searching backwards finds the topmost.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
      if (TkxVisualObject* v = (*it)->AsVisual())
        if (TkxVisualObject* hit = v->ObjectAtPoint(PointOf(X, Y))) return hit;
    return nullptr;
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    mousePos_ = PointOf(X, Y);
    if (TkxVisualObject* t = Target(X, Y)) {
      const TkxPoint p = t->AbsoluteToLocal(mousePos_);
      t->MouseDown(Button, Shift, p.X, p.Y);
    }
  }
  void MouseMove(TShiftState Shift, float X, float Y) {
    mousePos_ = PointOf(X, Y);
    // Hover follows the object under the pointer even during a capture, while the move itself goes
    // to the capture holder.
    TkxVisualObject* hit = HitTestRoots(X, Y);
    if (hit != hovered_.Get()) {
      // The old object hears of the leave before the new one hears of the enter. Moving within one
      // object sends neither.
      if (TkxVisualObject* old = hovered_.Get()) old->MouseLeave();
      hovered_ = hit;
      if (hit) hit->MouseEnter();
    }
    if (TkxVisualObject* t = Target(X, Y)) {
      const TkxPoint p = t->AbsoluteToLocal(mousePos_);
      // The two movement deltas are passed as zero, so a handler has to work from the positions.
      t->MouseMove(Shift, p.X, p.Y, 0, 0);
    }
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    mousePos_ = PointOf(X, Y);
    if (TkxVisualObject* t = Target(X, Y)) {
      const TkxPoint p = t->AbsoluteToLocal(mousePos_);
      t->MouseUp(Button, Shift, p.X, p.Y);
    }
  }
  void Click(float X, float Y, TMouseButton Button = TMouseButton::mbLeft) {
    MouseDown(Button, {}, X, Y);
    MouseUp(Button, {}, X, Y);
  }
  void DoubleClick(float X, float Y) {
    Click(X, Y);
    // Just the second press carries ssDouble, after a full first click.
    MouseDown(TMouseButton::mbLeft, {TShiftStateFlag::ssDouble}, X, Y);
    MouseUp(TMouseButton::mbLeft, {}, X, Y);
  }
  // Keys go to the focused object; Tab moves the focus to the next focusable object.
  void KeyDown(std::uint16_t Key, char16_t KeyChar = 0, TShiftState Shift = {}) {
    // Tab is used up here: the focused object does not see it, and Shift does not reverse the
    // direction.
    if (Key == VK_TAB) {
      FocusNext();
      return;
    }
    if (TkxVisualObject* f = AsVisual(focused_.Get())) f->KeyDown(Key, KeyChar, Shift);
  }
  void FocusNext() {
    std::vector<TkxObject*> all;
    for (TkxObject* r : roots_) r->AddSubtreeToList(all);
    auto usable = [](TkxObject* o) {
      TkxVisualObject* v = o->AsVisual();
      return v && v->CanFocused() && v->Visible() && v->GetAbsoluteEnabled();
    };
    auto at = std::find(all.begin(), all.end(), focused_.Get());
    const std::size_t start = at == all.end() ? all.size() : std::size_t(at - all.begin());
    // Walks on from the focused object and wraps round. With three objects and the focus on index
    // 2, k = 1 gives (2 + 1) % 3 = 0. The focused object itself comes last, so the focus stays put
    // if nothing else is usable. An empty list skips the loop and the modulo.
    for (std::size_t k = 1; k <= all.size(); ++k) {
      TkxObject* o = all[(start + k) % all.size()];
      if (usable(o)) {
        SetFocused(o);
        return;
      }
    }
  }

  // ---- IkxScene
  void AddObject(TkxObject* Obj) override {
    if (!Obj) return;
    // An object is either a root or a child, so it leaves its parent before it joins the list.
    if (Obj->Parent()) Obj->SetParent(nullptr);
    roots_.push_back(Obj);
    // The scene has to be set before the repaint request below, which needs it to reach this
    // queue.
    Obj->SetSceneRecursive(this);
    if (TkxVisualObject* v = Obj->AsVisual(); v && !IsDestroying()) v->RequestRepaint();
  }
  void RemoveObject(TkxObject* Obj) override {
    ++WholeInvalidations;
    Obj->SetScene(nullptr);
    // Called by hand because an object leaving the scene need not be dying, and the focus, capture
    // and similar references must let go of it in either case.
    Notification(Obj, TOperation::opRemove);
    auto it = std::find(roots_.begin(), roots_.end(), Obj);
    if (it != roots_.end()) {
      roots_.erase(it);
      Obj->SetSceneRecursive(nullptr);
    }
  }
  // A flag, not a counter: the first EndUpdate ends the update however often BeginUpdate was
  // called.
  void BeginUpdate() override { updating_ = true; }
  void EndUpdate() override {
    updating_ = false;
    ++WholeInvalidations;
  }
  void EndUpdateNoRepaint() override { updating_ = false; }
  void BeginWindowDrag() override {}
  void BeginWindowResize() override {}
  void QueueUpdateRect(const TkxRect& R) override {
    // Rectangles that arrive during an update are dropped, not kept for later.
    if (updating_ || IsLoading() || IsDestroying()) return;
    // Grows the rectangle to whole pixels. Left 1.5 and right 10.3 become 1 and 11; a right edge
    // of exactly 12 becomes 13.
    const TkxRect s = RectOf(float(Trunc(R.Left)), float(Trunc(R.Top)), float(Trunc(R.Right) + 1),
                             float(Trunc(R.Bottom) + 1));
    // A rectangle wholly outside the scene enters neither the queue nor the history. One that
    // overlaps it is stored uncut.
    if (!RectsIntersect(s, RectOf(0, 0, float(width_), float(height_)))) return;
    rects_.push_back(s);
    QueuedHistory.push_back(s);
  }
  void InsertObjectOfClass(const std::string&) override {}
  bool GetUpdating() override { return updating_; }
  void SetUpdating(bool Value) override { updating_ = Value; }
  bool IsDesignTime() override { return designTime_; }
  TkxCanvas* GetCanvas() override { return Bitmap().Canvas(); }
  TkxObject* GetRoot() override { return roots_.empty() ? nullptr : roots_.front(); }
  TComponent* GetOwner() override { return Owner(); }
  TComponent* GetComponent() override { return this; }
  // The style container the controls of this scene search first.
  TkxResources* StyleResources = nullptr;
  TkxResources* GetStyle() override { return StyleResources; }
  bool GetTransparency() override { return false; }
  void UpdateStyle() override {
    if (TkxObject* r = GetRoot()) r->UpdateStyle();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    // The weak references read null by themselves once destruction has begun; clear them for
    // objects that only leave the scene.
    for (TWeakRef<TkxObject>* r : {&captured_, &focused_, &selected_, &placeObject_})
      if (r->Get() == AComponent) r->Reset();
    if (hovered_.Get() == AComponent) hovered_.Reset();
  }
  TkxObject* GetSelected() override { return selected_.Get(); }
  TkxObject* GetDesignPlaceObject() override { return placeObject_.Get(); }
  int GetUpdateRectsCount() override { return static_cast<int>(rects_.size()); }
  // Index must lie below GetUpdateRectsCount; it is not checked.
  TkxRect GetUpdateRect(int Index) override { return rects_[std::size_t(Index)]; }
  void SetCaptured(TkxObject* Obj) override { captured_ = Obj; }
  TkxObject* GetCaptured() override { return captured_.Get(); }
  void SetFocused(TkxObject* Obj) override {
    // Setting the same object again fires no handlers. Otherwise the old object loses the focus
    // while GetFocused still returns it, and the new one is told once it is already current.
    if (Obj == focused_.Get()) return;
    if (TkxVisualObject* old = AsVisual(focused_.Get())) old->KillFocus();
    focused_ = Obj;
    if (TkxVisualObject* now = AsVisual(Obj)) now->EnterFocus();
  }
  TkxObject* GetFocused() override { return focused_.Get(); }
  void SetDesignClicked(TkxObject* Obj) override { designClicked_ = Obj; }
  TkxObject* DesignClicked() { return designClicked_.Get(); }
  TkxPoint GetMousePos() override { return mousePos_; }
  TPoint ClientToScreen(const TPoint& P) override { return TPoint{P.X + ScreenOffset.X, P.Y + ScreenOffset.Y}; }
  void BeginHostDrag(TkxObject* Obj) override { HostDrags.push_back(Obj); }
  void DesignSelectObject(TkxObject* Obj) override { selected_ = Obj; }
  void SetDesignPlaceObject(TkxObject* Obj) { placeObject_ = Obj; }

protected:
  void BeforeDestruction() override {
    TComponent::BeforeDestruction();
    // Takes the first root afresh each time, since freeing one object may remove others. It leaves
    // the list before Free, so the loop always gets shorter and a call back into RemoveObject does
    // not find it.
    while (!roots_.empty()) {
      TkxObject* o = roots_.front();
      roots_.erase(roots_.begin());
      o->SetParent(nullptr);
      o->SetSceneRecursive(nullptr);
      o->Free();
    }
  }

private:
  static TkxVisualObject* AsVisual(TkxObject* O) { return O ? O->AsVisual() : nullptr; }
  TkxVisualObject* Target(float X, float Y) {
    // A capture holder gets the input wherever the pointer is, even outside its bounds.
    if (TkxVisualObject* c = AsVisual(captured_.Get())) return c;
    return HitTestRoots(X, Y);
  }
  void ClearRect(const TkxRect& R) {
    TkxBitmap& b = Bitmap();
    const int l = std::max(0, int(Trunc(R.Left))), t = std::max(0, int(Trunc(R.Top)));
    // Turns the right and bottom edges into the last column and row to fill, kept within the
    // bitmap because the fill works on its raw bits. For a width of 200, a right edge of 200 gives
    // column 199.
    const int r = std::min(b.Width() - 1, int(Trunc(R.Right)) - 1);
    const int bt = std::min(b.Height() - 1, int(Trunc(R.Bottom)) - 1);
    if (r < l || bt < t) return;
    FillLongsRect(b.Bits(), b.Width(), l, t, r, bt, Background);
  }

  int width_ = 200;
  int height_ = 200;
  std::unique_ptr<TkxBitmap> bitmap_;
  // Plain pointers in paint order; the scene frees what is still listed when it is destroyed.
  std::vector<TkxObject*> roots_;
  std::vector<TkxRect> rects_;
  bool updating_ = false;
  bool painting_ = false;
  bool designTime_ = false;
  TkxPoint mousePos_;
  TWeakRef<TkxObject> captured_, focused_, selected_, placeObject_, designClicked_;
  TWeakRef<TkxVisualObject> hovered_;
};

}  // namespace kx::test
