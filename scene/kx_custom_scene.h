#pragma once
// TkxCustomScene: the windowed control that hosts a tree of scene objects: it owns the window
// canvas and the roots, queues update rectangles, paints on every expose and routes the
// pointer, the wheel, the keys, focus and drags to the objects. TkxScene publishes it.
#include <memory>
#include <string>
#include <vector>

#include "kx_brush.h"
#include "kx_canvas.h"
#include "kx_wincontrol.h"
#include "kx_iscene.h"
#include "kx_visualobject.h"

namespace kx {

class TkxResources;


// The marker of a scene object that sizes the scene's window when dragged (the size grip).
class IkxSizeGrip {
public:
  virtual ~IkxSizeGrip() = default;
};

class TkxCustomScene : public TCustomControl, public IkxScene {
  KX_CLASS(TkxCustomScene, TCustomControl)
  TkxCustomScene();
  ~TkxCustomScene() override;
  void Initialize() override;
  void Loaded() override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // ---- properties
  bool AlignRoot() const { return alignRoot_; }
  void SetAlignRoot(bool Value) { alignRoot_ = Value; }
  bool AllowDrag() const { return allowDrag_; }
  void SetAllowDrag(bool Value) { allowDrag_ = Value; }
  float DesignSnapGridSize() const { return snapGridSize_; }
  void SetDesignSnapGridSize(float Value);
  bool SnapToGrid() const { return snapToGrid_; }
  void SetSnapToGrid(bool Value) { snapToGrid_ = Value; }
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

  // ---- painting
  virtual void DrawScene();
  void AlignRootObject();
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TkxObject* RootAt(int Index) const;
  TkxCanvas* Canvas() const { return canvas_.get(); }

  // ---- input
  TkxVisualObject* HitTestRoots(float X, float Y);
  float SnapValue(float V) const;
  // The object under the pointer; null when none.
  TkxVisualObject* Hovered() const { return hovered_.Get(); }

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
  TkxCanvas* GetCanvas() override { return canvas_.get(); }
  TkxObject* GetRoot() override { return roots_.empty() ? nullptr : roots_.front(); }
  TComponent* GetOwner() override { return Owner(); }
  TComponent* GetComponent() override { return this; }
  TkxResources* GetStyle() override { return style_; }
  bool GetTransparency() override { return transparency_; }
  void UpdateStyle() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TkxObject* GetSelected() override { return selected_.Get(); }
  TkxObject* GetDesignPlaceObject() override { return placeObject_.Get(); }
  int GetUpdateRectsCount() override { return static_cast<int>(rects_.size()); }
  TkxRect GetUpdateRect(int Index) override { return rects_[static_cast<std::size_t>(Index)]; }
  void SetCaptured(TkxObject* Obj) override;
  TkxObject* GetCaptured() override { return captured_.Get(); }
  void SetFocused(TkxObject* Obj) override;
  TkxObject* GetFocused() override { return focused_.Get(); }
  void SetDesignClicked(TkxObject* Obj) override { designClicked_ = Obj; }
  TkxPoint GetMousePos() override { return mousePos_; }
  TPoint ClientToScreen(const TPoint& P) override { return TCustomControl::ClientToScreen(P); }
  void BeginHostDrag(TkxObject* Obj) override;
  void DesignSelectObject(TkxObject* Obj) override;

  // The scene's key dispatch (typed characters and mapped command keys).
  void ProcessKeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  void ProcessKeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);

  // Drag and drop between scene objects.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

protected:
  void Paint(cairo_t* Cr, const TRect& Area) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void MouseLeave() override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;
  bool HintAt(TPoint P, std::u16string& Text, TRect& Rect) override;
  void HandleCreated() override;
  void BoundsChanged() override;
  void ShowingChanged() override;
  void BeforeDestruction() override;

  // The background clear of one update rectangle.
  void ClearCanvasRect(TkxCanvas& Canvas, const TkxRect& R, TkxColor Color);

private:
  class TDragCarrier;
  void FillChanged(TObject* Sender);
  void FocusNext(bool VisibilityTest);
  TkxPoint LocalPoint(TkxVisualObject* Obj) { return Obj->AbsoluteToLocal(mousePos_); }
  TCustomForm* HostForm();
  // The press position in the client pixels of the host form.
  TkxPoint PressInForm();
  void UseTranslucentForm();
  TkxDragObject MakeDragData(TObject* Source);

  std::unique_ptr<TkxCanvas> canvas_;
  std::unique_ptr<TkxBrush> fill_;
  std::vector<TkxObject*> roots_;
  std::vector<TkxRect> rects_;
  bool updating_ = false;
  bool painting_ = false;
  bool designTime_ = false;
  bool alignRoot_ = true;
  bool allowDrag_ = false;
  bool snapToGrid_ = false;
  float snapGridSize_ = 1;
  bool transparency_ = false;
  TkxTextRendering textRendering_ = TkxTextRendering::kxAntiAlias;
  TkxResources* style_ = nullptr;

  TWeakRef<TkxObject> focused_, captured_, selected_, placeObject_, designClicked_;
  TWeakRef<TkxVisualObject> hovered_;
  TkxPoint mousePos_{};
  TkxPoint pressPos_{};
  TkxPoint moveAnchor_{};
  TPoint windowSize_{};
  bool windowMoving_ = false;
  bool windowResizing_ = false;
  TShiftState lastShift_;
  TCursor restoreCursor_ = crDefault;
  TDragCarrier* carrier_ = nullptr;
};

class TkxScene : public TkxCustomScene {
  KX_CLASS(TkxScene, TkxCustomScene)
};

// Live scene controls; the last one to go frees the animation clock.
int SceneCount();

}  // namespace kx
