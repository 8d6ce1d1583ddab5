#pragma once
// TkxCustomScene: the scene core hosted in a GTK control: it owns the window canvas, paints on
// every expose, and hands the platform's pointer, key, hint and drag events to the core.
// TkxScene publishes it.
#include <memory>
#include <string>

#include "kx_menus.h"
#include "kx_scene_core.h"
#include "kx_scene_editor.h"
#include "kx_wincontrol.h"

namespace kx {

class TkxCustomScene : public TCustomControl, public TkxSceneCore {
  KX_CLASS(TkxCustomScene, TCustomControl)
  TkxCustomScene();
  ~TkxCustomScene() override;
  void Initialize() override;
  void Loaded() override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void DefineProperties(TFiler& Filer) override;

  // ---- IkxScene, the window side
  TkxCanvas* GetCanvas() override { return canvas_.get(); }
  // The scene interface's owner; the persistent object's const GetOwner stays visible beside it.
  using inherited::GetOwner;
  TComponent* GetOwner() override { return Owner(); }
  TComponent* GetComponent() override { return this; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TPoint ClientToScreen(const TPoint& P) override { return TCustomControl::ClientToScreen(P); }
  TPoint ScreenToHost(const TPoint& P) override { return TCustomControl::ScreenToClient(P); }
  void BeginHostDrag(TkxObject* Obj) override;

  // The published grid step of the design-time snap options, which the editor keeps.
  float DesignSnapGridSize() const { return Editor().DesignSnapGridSize(); }
  void SetDesignSnapGridSize(float Value) { Editor().SetDesignSnapGridSize(Value); }

  // The platform menu that shows the last design menu; null before the first right press.
  TPopupMenu* DesignPopup() const { return designPopup_; }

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

  // ---- the window side of the core
  int HostWidth() const override { return Width(); }
  int HostHeight() const override { return Height(); }
  bool HostCanQueue() const override;
  bool HostDestroying() const override { return IsDestroying(); }
  void InvalidateHost() override { Invalidate(); }
  void InvalidateHostRect(const TkxRect& R) override { InvalidateRect(TruncRect(R)); }
  void SetHostMouseCapture(bool Value) override { SetMouseCapture(Value); }
  void SetHostCursor(TCursor Cursor) override { SetCursor(Cursor); }
  void TakeHostFocus() override;
  void CancelHostModal() override;
  bool HostOnForm() override;
  void TransparencyChanged() override { UseTranslucentForm(); }
  TkxPoint PressInHostForm() override;
  TPoint HostFormSize() override;
  void MoveHostWindow(float X, float Y, const TkxPoint& Anchor) override;
  void ResizeHostWindow(TPoint Size) override;
  void ShowDesignMenu(TkxDesignMenu& Menu, TPoint Screen) override;

private:
  class TDragCarrier;
  TCustomForm* HostForm();
  void UseTranslucentForm();
  TkxDragObject MakeDragData(TObject* Source);

  std::unique_ptr<TkxCanvas> canvas_;
  TDragCarrier* carrier_ = nullptr;
  TPopupMenu* designPopup_ = nullptr;
};

class TkxScene : public TkxCustomScene {
  KX_CLASS(TkxScene, TkxCustomScene)
};

}  // namespace kx
