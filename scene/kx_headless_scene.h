#pragma once
// TkxHeadlessScene: the scene core without a window. It paints into a bitmap through the current
// canvas class and takes pointer, key and drag input in scene pixels, routed by the same core as
// the windowed scene; what a window would do (invalidate, capture, move) is recorded instead.
#include <memory>
#include <vector>

#include "kx_bitmap.h"
#include "kx_component.h"
#include "kx_scene_core.h"

namespace kx {

class TkxHeadlessScene : public TComponent, public TkxSceneCore {
  KX_CLASS(TkxHeadlessScene, TComponent)
  // The roots stay where they are put: without a window there is no size for the first root to
  // follow unless AlignRoot is set again.
  TkxHeadlessScene() { SetAlignRoot(false); }
  void Initialize() override;

  // ---- set-up
  void SetSize(int W, int H);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Added to every point ClientToScreen converts.
  TPoint ScreenOffset{0, 0};
  // What a fresh window shows behind the scene (premultiplied): every painted rectangle starts
  // from it.
  TkxColor Background = 0;

  TkxBitmap& Bitmap();
  TkxColor PixelAt(int X, int Y) { return Bitmap().Pixel(X, Y); }

  // ---- painting
  // Repaints the whole scene, as an expose of a window does.
  void PaintAll() { DrawWholeScene(); }

  // ---- what a window would have been asked to do
  // Every rectangle queued since the last ClearHistory, in order (the queue itself is emptied
  // by each paint).
  std::vector<TkxRect> QueuedHistory;
  void ClearHistory() { QueuedHistory.clear(); }
  // Invalidations of the whole scene (EndUpdate, removal of a root, a text rendering change).
  int WholeInvalidations = 0;
  // The objects whose drags were started (BeginHostDrag).
  std::vector<TkxObject*> HostDrags;
  bool MouseCaptured = false;
  TCursor ShownCursor = crDefault;
  int CancelRequests = 0;
  // Design menus shown, and where.
  int MenusShown = 0;
  TPoint MenuShownAt{-1, -1};

  // ---- input, in scene pixels
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) { RouteMouseDown(Button, Shift, X, Y); }
  void MouseMove(TShiftState Shift, float X, float Y) { RouteMouseMove(Shift, X, Y); }
  // A release away from the last move position first moves there, as the pointer would.
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
  bool MouseWheel(TShiftState Shift, int WheelDelta) { return RouteMouseWheel(Shift, WheelDelta, false); }
  void Click(float X, float Y, TMouseButton Button = TMouseButton::mbLeft);
  void DoubleClick(float X, float Y);
  // A key press: with KeyChar 0 a key the platform reports as a key (Tab moves the focus
  // without the visibility test); with a character, the typed character's dispatch.
  void KeyDown(std::uint16_t Key, char16_t KeyChar = 0, TShiftState Shift = {});
  void KeyUp(std::uint16_t Key, TShiftState Shift = {}) { RouteKeyUp(Key, Shift); }
  // A drag of the object given to the last BeginHostDrag over / dropped at a scene point.
  bool DragOver(float X, float Y);
  void DragDrop(float X, float Y);

  // ---- IkxScene, the window side
  TkxCanvas* GetCanvas() override { return Bitmap().Canvas(); }
  using inherited::GetOwner;  // the persistent object's const GetOwner stays visible
  TComponent* GetOwner() override { return Owner(); }
  TComponent* GetComponent() override { return this; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TPoint ClientToScreen(const TPoint& P) override { return TPoint{P.X + ScreenOffset.X, P.Y + ScreenOffset.Y}; }
  TPoint ScreenToHost(const TPoint& P) override { return TPoint{P.X - ScreenOffset.X, P.Y - ScreenOffset.Y}; }
  void BeginHostDrag(TkxObject* Obj) override;

protected:
  void BeforeDestruction() override;

  int HostWidth() const override { return width_; }
  int HostHeight() const override { return height_; }
  bool HostCanQueue() const override { return !IsLoading() && !IsDestroying(); }
  bool HostDestroying() const override { return IsDestroying(); }
  void InvalidateHost() override { ++WholeInvalidations; }
  void InvalidateHostRect(const TkxRect& R) override { QueuedHistory.push_back(R); }
  void SetHostMouseCapture(bool Value) override { MouseCaptured = Value; }
  void SetHostCursor(TCursor Cursor) override { ShownCursor = Cursor; }
  void TakeHostFocus() override {}
  void CancelHostModal() override { ++CancelRequests; }
  bool HostOnForm() override { return false; }
  TkxPoint PressInHostForm() override { return pressPos_; }
  TPoint HostFormSize() override { return TPoint{width_, height_}; }
  void MoveHostWindow(float, float, const TkxPoint&) override {}
  void ResizeHostWindow(TPoint) override {}
  void PrepareFrame(const std::vector<TkxRect>& Rects) override;
  void ShowDesignMenu(TkxDesignMenu&, TPoint Screen) override {
    ++MenusShown;
    MenuShownAt = Screen;
  }

private:
  int width_ = 200;
  int height_ = 200;
  std::unique_ptr<TkxBitmap> bitmap_;
  TWeakRef<TkxObject> dragged_;
};

}  // namespace kx
