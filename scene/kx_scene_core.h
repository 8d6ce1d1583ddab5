#pragma once
// TkxSceneCore: everything a scene host does that needs no window: the roots, the update queue
// and its lock, one frame in paint order, hit tests, routing of the pointer, the wheel, the keys
// and drags, focus, capture and hover, and the IkxScene answers. At design time the input goes to
// the scene's editor (kx_scene_editor.h), which it owns. A host (the GTK control, or the headless
// scene that paints into a bitmap) derives from it and supplies the window side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_cursors.h"
#include "kx_iscene.h"
#include "kx_keys.h"
#include "kx_visualobject.h"

namespace kx {

class TkxDesignMenu;
class TkxResources;
class TkxSceneEditor;

// The marker of a scene object that sizes the scene's window when dragged (the size grip).
class IkxSizeGrip {
public:
  virtual ~IkxSizeGrip() = default;
};

class TkxSceneCore : public IkxScene {
public:
  TkxSceneCore();
  ~TkxSceneCore() override;
  TkxSceneCore(const TkxSceneCore&) = delete;
  TkxSceneCore& operator=(const TkxSceneCore&) = delete;

  // ---- properties
  bool AlignRoot() const { return alignRoot_; }
  void SetAlignRoot(bool Value) { alignRoot_ = Value; }
  bool AllowDrag() const { return allowDrag_; }
  void SetAllowDrag(bool Value) { allowDrag_ = Value; }
  TkxBrush* Fill() const { return fill_.get(); }
  void SetFill(const TkxBrush* Value) { fill_->Assign(Value); }
  bool Transparency() const { return transparency_; }
  void SetTransparency(bool Value);
  TkxTextRendering TextRendering() const { return textRendering_; }
  void SetTextRendering(TkxTextRendering Value);
  TkxResources* Style() const { return style_; }
  void SetStyle(TkxResources* Value);
  // The scene edits its objects instead of running them (a designed form, a style preview).
  void SetDesignTime(bool Value) { designTime_ = Value; }
  // The design-time editing: selection, snap options, the design menu.
  TkxSceneEditor& Editor() { return *editor_; }
  const TkxSceneEditor& Editor() const { return *editor_; }

  // The frame that shows this scene's root elsewhere; outside design time the scene paints
  // nothing meanwhile.
  TkxVisualObject* BorrowingFrame() const { return borrowingFrame_.Get(); }
  void SetBorrowingFrame(TkxVisualObject* Frame) { borrowingFrame_ = Frame; }

  // ---- painting
  virtual void DrawScene();
  void AlignRootObject();
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TkxObject* RootAt(int Index) const;
  TkxCanvas* Canvas() { return GetCanvas(); }

  // ---- input
  TkxVisualObject* HitTestRoots(float X, float Y);
  // The object under the pointer; null when none.
  TkxVisualObject* Hovered() const { return hovered_.Get(); }
  // The scene's key dispatch (typed characters and mapped command keys).
  void ProcessKeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  void ProcessKeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);

  // ---- IkxScene
  void AddObject(TkxObject* Obj) override;
  void RemoveObject(TkxObject* Obj) override;
  void BeginUpdate() override { updating_ = true; }
  void EndUpdate() override;
  void EndUpdateNoRepaint() override { updating_ = false; }
  void BeginWindowDrag() override;
  void BeginWindowResize() override;
  void QueueUpdateRect(const TkxRect& R) override;
  void InsertObjectOfClass(const std::string& ClassName) override;
  bool GetUpdating() override { return updating_; }
  void SetUpdating(bool Value) override { updating_ = Value; }
  bool IsDesignTime() override { return designTime_; }
  TkxObject* GetRoot() override { return roots_.empty() ? nullptr : roots_.front(); }
  TkxResources* GetStyle() override { return style_; }
  bool GetTransparency() override { return transparency_; }
  void UpdateStyle() override;
  TkxObject* GetSelected() override;
  TkxObject* GetDesignPlaceObject() override;
  int GetUpdateRectsCount() override { return static_cast<int>(rects_.size()); }
  TkxRect GetUpdateRect(int Index) override { return rects_[static_cast<std::size_t>(Index)]; }
  void SetCaptured(TkxObject* Obj) override;
  TkxObject* GetCaptured() override { return captured_.Get(); }
  void SetFocused(TkxObject* Obj) override;
  TkxObject* GetFocused() override { return focused_.Get(); }
  void SetDesignClicked(TkxObject* Obj) override;
  TkxPoint GetMousePos() override { return mousePos_; }
  void DesignSelectObject(TkxObject* Obj) override;

protected:
  // ---- what the host supplies
  virtual int HostWidth() const = 0;
  virtual int HostHeight() const = 0;
  // Whether queued rectangles can be painted: the window exists, the host is neither being
  // loaded nor destroyed.
  virtual bool HostCanQueue() const = 0;
  virtual bool HostDestroying() const = 0;
  virtual void InvalidateHost() = 0;
  virtual void InvalidateHostRect(const TkxRect& R) = 0;
  virtual void SetHostMouseCapture(bool Value) = 0;
  virtual void SetHostCursor(TCursor Cursor) = 0;
  // A press outside design time gives the host the keyboard focus.
  virtual void TakeHostFocus() = 0;
  // Escape: the form the scene belongs to ends its modal run with Cancel.
  virtual void CancelHostModal() = 0;
  // Whether the host sits directly on a form (whose window clears itself when transparent).
  virtual bool HostOnForm() = 0;
  virtual void TransparencyChanged() {}
  // The host window's move and resize: the press in the form's client pixels, the form's size,
  // the pointer at scene point (X, Y) while the window moves from the press at Anchor (in the
  // form's client pixels), and the window's new size.
  virtual TkxPoint PressInHostForm() = 0;
  virtual TPoint HostFormSize() = 0;
  virtual void MoveHostWindow(float X, float Y, const TkxPoint& Anchor) = 0;
  virtual void ResizeHostWindow(TPoint Size) = 0;
  // Called once a frame has begun, before the background: a host whose canvas keeps what was
  // drawn before starts the rectangles afresh here.
  virtual void PrepareFrame(const std::vector<TkxRect>& /*Rects*/) {}

  // ---- life, for the hosts
  // The scene counts as live from its host's initialisation to the start of its destruction.
  void SceneStarted();
  // Counts the scene out (the last one frees the animation clock), lets the style container
  // forget it, and frees every root.
  void SceneFinishing();
  // The references the scene keeps to an object that is going away read null.
  void ForgetComponent(TComponent* AComponent);
  // The whole client rect, queued.
  void QueueWholeScene();
  // One frame of the whole client rect, whatever was queued (an expose repaints everything).
  void DrawWholeScene();
  void SetRestoreCursor(TCursor Cursor) { restoreCursor_ = Cursor; }
  // A screen point in the host's client pixels.
  virtual TPoint ScreenToHost(const TPoint& P) = 0;
  // Shows the design menu at a screen point; a click on an item runs the item's Click.
  virtual void ShowDesignMenu(TkxDesignMenu& /*Menu*/, TPoint /*Screen*/) {}

  // ---- input routing, in scene pixels, for the hosts
  void RouteMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
  void RouteMouseMove(TShiftState Shift, float X, float Y);
  // The release goes where the last move was, not to (X, Y) of the event.
  void RouteMouseUp(TMouseButton Button, TShiftState Shift);
  bool RouteMouseWheel(TShiftState Shift, int WheelDelta, bool Handled);
  void RouteMouseLeave();
  void RouteKeyDown(std::uint16_t& Key, TShiftState Shift);
  void RouteKeyUp(std::uint16_t& Key, TShiftState Shift);
  void RouteUtf8Key(std::string& UTF8Key);
  // Carried is the scene object the drag carries, when the drag started in a scene.
  void RouteDragOver(const TkxDragObject& Data, const TkxPoint& At, const TkxObject* Carried, bool& Accept);
  void RouteDragDrop(const TkxDragObject& Data, const TkxPoint& At);

  // The background clear of one update rectangle.
  void ClearCanvasRect(TkxCanvas& Canvas, const TkxRect& R, TkxColor Color);

  TkxPoint pressPos_{};

private:
  // The editor is a part of the scene: it reads and moves the pointer, queues repaints and adds
  // roots.
  friend class TkxSceneEditor;

  void FillChanged(TObject* Sender);
  void FocusNext(bool VisibilityTest);
  void PaintBackground(TkxCanvas& Canvas);
  TkxPoint LocalPoint(TkxVisualObject* Obj) { return Obj->AbsoluteToLocal(mousePos_); }

  std::unique_ptr<TkxSceneEditor> editor_;
  std::unique_ptr<TkxBrush> fill_;
  std::vector<TkxObject*> roots_;
  std::vector<TkxRect> rects_;
  bool updating_ = false;
  bool painting_ = false;
  bool designTime_ = false;
  bool alignRoot_ = true;
  bool allowDrag_ = false;
  bool transparency_ = false;
  TkxTextRendering textRendering_ = TkxTextRendering::kxAntiAlias;
  TkxResources* style_ = nullptr;

  TWeakRef<TkxObject> focused_, captured_;
  TWeakRef<TkxVisualObject> hovered_;
  TWeakRef<TkxVisualObject> borrowingFrame_;
  TkxPoint mousePos_{};
  TkxPoint moveAnchor_{};
  TPoint windowSize_{};
  bool windowMoving_ = false;
  bool windowResizing_ = false;
  TShiftState lastShift_;
  TCursor restoreCursor_ = crDefault;
};

// Live scenes; the last one to go frees the animation clock.
int SceneCount();

}  // namespace kx
