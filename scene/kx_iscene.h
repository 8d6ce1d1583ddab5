#pragma once
// IkxScene: every service a scene gives to the objects of its tree.
#include <string>

#include "kx_geometry.h"

namespace kx {

class TComponent;
class TkxCanvas;
class TkxObject;
class TkxResources;
enum class TOperation;

// Scene objects reach their scene only through this interface, never through the hosting control.
// The scene's lifetime is that of the component that implements it; objects hold a plain pointer,
// which the scene clears on every object it lets go (RemoveObject, destruction of the roots).
class IkxScene {
public:
  virtual ~IkxScene() = default;

  virtual void AddObject(TkxObject* Obj) = 0;
  virtual void RemoveObject(TkxObject* Obj) = 0;
  virtual void BeginUpdate() = 0;           // not counted: a second call does not nest
  virtual void EndUpdate() = 0;             // clears the lock and repaints the whole scene
  virtual void EndUpdateNoRepaint() = 0;
  virtual void BeginWindowDrag() = 0;
  virtual void BeginWindowResize() = 0;
  virtual void QueueUpdateRect(const TkxRect& R) = 0;
  virtual void InsertObjectOfClass(const std::string& ClassName) = 0;
  virtual bool GetUpdating() = 0;
  virtual void SetUpdating(bool Value) = 0;
  virtual bool IsDesignTime() = 0;
  virtual TkxCanvas* GetCanvas() = 0;
  virtual TkxObject* GetRoot() = 0;
  virtual TComponent* GetOwner() = 0;
  virtual TComponent* GetComponent() = 0;
  virtual TkxResources* GetStyle() = 0;
  virtual bool GetTransparency() = 0;
  virtual void UpdateStyle() = 0;
  virtual void Notification(TComponent* Component, TOperation Operation) = 0;
  virtual TkxObject* GetSelected() = 0;
  virtual TkxObject* GetDesignPlaceObject() = 0;
  virtual int GetUpdateRectsCount() = 0;
  virtual TkxRect GetUpdateRect(int Index) = 0;
  virtual void SetCaptured(TkxObject* Obj) = 0;
  virtual TkxObject* GetCaptured() = 0;
  virtual void SetFocused(TkxObject* Obj) = 0;
  virtual TkxObject* GetFocused() = 0;
  virtual void SetDesignClicked(TkxObject* Obj) = 0;
  virtual TkxPoint GetMousePos() = 0;
  virtual TPoint ClientToScreen(const TPoint& P) = 0;
  virtual void BeginHostDrag(TkxObject* Obj) = 0;
  virtual void DesignSelectObject(TkxObject* Obj) = 0;
};

}  // namespace kx
