#pragma once
// TkxDesigner: the one hook through which scenes at design time reach a form designer: select
// an object, note a modification, invent a component name, ask whether an object is selected.
// Without a form designer every operation answers neutrally; callers test the hook for presence.
#include <string>
#include <vector>

namespace kx {

class IkxScene;
class TComponent;
class TkxObject;

class TkxDesignerLink;

class TkxDesigner {
public:
  // The scenes still registered forget this hook, so none unregisters from a freed one.
  virtual ~TkxDesigner();

  // Root is the component that owns the scene (normally the form).
  virtual void SelectInDesigner(TComponent* Root, TkxObject* Obj, const std::vector<TkxObject*>& Others) = 0;
  virtual void NotifyModified(TComponent* Root) = 0;
  virtual std::string MakeUniqueName(TComponent* Root, const std::string& ClassName) = 0;
  virtual bool IsDesignSelected(TComponent* Root, TkxObject* Obj) = 0;

  // The scenes that live while this hook is installed; each at most once.
  virtual void RegisterScene(IkxScene* Scene);
  virtual void UnregisterScene(IkxScene* Scene);
  const std::vector<IkxScene*>& Scenes() const { return scenes_; }

private:
  friend class TkxDesignerLink;
  std::vector<IkxScene*> scenes_;
  std::vector<TkxDesignerLink*> links_;
};

// A scene's registration with the hook installed when it starts: the scene leaves that same
// hook when it finishes, even when another hook has been installed meanwhile, and forgets a hook
// freed before it.
class TkxDesignerLink {
public:
  TkxDesignerLink() = default;
  TkxDesignerLink(const TkxDesignerLink&) = delete;
  TkxDesignerLink& operator=(const TkxDesignerLink&) = delete;
  ~TkxDesignerLink() { Leave(); }

  // Registers Scene with the installed hook, if any.
  void Join(IkxScene* Scene);
  void Leave();
  TkxDesigner* Designer() const { return designer_; }

private:
  friend class TkxDesigner;
  IkxScene* scene_ = nullptr;
  TkxDesigner* designer_ = nullptr;
};

// The installed hook, or null.
TkxDesigner* ActiveDesigner();
// Installs Value (not owned) and returns the hook it replaces.
TkxDesigner* SetActiveDesigner(TkxDesigner* Value);

// Installs a hook for a scope and puts the previous one back.
class TkxDesignerScope {
public:
  explicit TkxDesignerScope(TkxDesigner* Value) : previous_(SetActiveDesigner(Value)) {}
  ~TkxDesignerScope() { SetActiveDesigner(previous_); }
  TkxDesignerScope(const TkxDesignerScope&) = delete;
  TkxDesignerScope& operator=(const TkxDesignerScope&) = delete;

private:
  TkxDesigner* previous_;
};

}  // namespace kx
