// The scene core over a bitmap, for programs and tests that have no window.
#include "kx_headless_scene.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_pixel_block.h"
#include "kx_scene_editor.h"

namespace kx {

// Feeds pointer, key and drag input into the routing functions of the scene core and gives that
// core a bitmap to paint on. The bitmap is created on first use at the size held then, and later
// size changes are passed on to it. A drag runs in the order BeginHostDrag, DragOver, DragDrop,
// joined by the weak reference dragged_, which the drop resets. Removal notices go on to
// ForgetComponent.
KX_IMPLEMENT_CLASS(TkxHeadlessScene) {}

void TkxHeadlessScene::Initialize() {
  TComponent::Initialize();
  SceneStarted();
}

void TkxHeadlessScene::BeforeDestruction() {
  TComponent::BeforeDestruction();
  SceneFinishing();
}

void TkxHeadlessScene::SetSize(int W, int H) {
  width_ = W;
  height_ = H;
  if (bitmap_) bitmap_->SetSize(W, H);
  if (AlignRoot()) AlignRootObject();
}

TkxBitmap& TkxHeadlessScene::Bitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<TkxBitmap>(width_, height_);
  return *bitmap_;
}

void TkxHeadlessScene::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) ForgetComponent(AComponent);
}

// A window's buffer shows its background wherever a frame paints; the bitmap keeps its old
// pixels, so they are set to the background first.
void TkxHeadlessScene::PrepareFrame(const std::vector<TkxRect>& Rects) {
  TkxBitmap& b = Bitmap();
  for (const TkxRect& r : Rects) {
    // Clamped to the bitmap before narrowing: a rectangle may reach far beyond it.
    auto clamped = [](float V, int Size) { return int(std::clamp<std::int64_t>(Trunc(V), 0, Size)); };
    const int left = clamped(r.Left, b.Width()), top = clamped(r.Top, b.Height());
    // The fill takes inclusive last pixels, hence the minus 1. In a bitmap 200 wide, Left -5.5 and
    // Right 300 give 0 and 199; a rectangle wholly to the right gives 200 and 199 and is skipped.
    const int right = clamped(r.Right, b.Width()) - 1, bottom = clamped(r.Bottom, b.Height()) - 1;
    if (right >= left && bottom >= top) FillLongsRect(b.Bits(), b.Width(), left, top, right, bottom, Background);
  }
}

void TkxHeadlessScene::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Compares with the snapped point, so a release that snaps to the last position sends no extra
  // move. The move must come first because RouteMouseUp takes no coordinates.
  if (GetMousePos().X != Editor().SnapValue(X) || GetMousePos().Y != Editor().SnapValue(Y)) RouteMouseMove(Shift, X, Y);
  RouteMouseUp(Button, Shift);
}

void TkxHeadlessScene::Click(float X, float Y, TMouseButton Button) {
  MouseDown(Button, {}, X, Y);
  MouseUp(Button, {}, X, Y);
}

void TkxHeadlessScene::DoubleClick(float X, float Y) {
  Click(X, Y);
  MouseDown(TMouseButton::mbLeft, {TShiftStateFlag::ssDouble}, X, Y);
  MouseUp(TMouseButton::mbLeft, {}, X, Y);
}

void TkxHeadlessScene::KeyDown(std::uint16_t Key, char16_t KeyChar, TShiftState Shift) {
  if (KeyChar == 0) {
    RouteKeyDown(Key, Shift);
    return;
  }
  ProcessKeyDown(Key, KeyChar, Shift);
}

void TkxHeadlessScene::BeginHostDrag(TkxObject* Obj) {
  if (!Obj) return;
  HostDrags.push_back(Obj);
  dragged_ = Obj;
}

bool TkxHeadlessScene::DragOver(float X, float Y) {
  TkxDragObject data;
  data.Source = dragged_.Get();
  // Stays false unless the routing sets it.
  bool accept = false;
  RouteDragOver(data, PointOf(X, Y), dragged_.Get(), accept);
  return accept;
}

void TkxHeadlessScene::DragDrop(float X, float Y) {
  TkxDragObject data;
  data.Source = dragged_.Get();
  RouteDragDrop(data, PointOf(X, Y));
  dragged_.Reset();
}

}  // namespace kx
