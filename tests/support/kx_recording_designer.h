#pragma once
// A design hook that records what scenes ask of it and names objects "<class less Tkx><n>".
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_designer.h"
#include "kx_object.h"

namespace kx::test {

class TRecordingDesigner : public TkxDesigner {
public:
  void SelectInDesigner(TComponent*, TkxObject* Obj, const std::vector<TkxObject*>& Others) override {
    std::string line = "select " + (Obj ? Obj->Name() : std::string("-"));
    for (TkxObject* o : Others) line += " +" + o->Name();
    Log.push_back(line);
  }
  void NotifyModified(TComponent*) override { Log.push_back("modified"); }
  std::string MakeUniqueName(TComponent*, const std::string& ClassName) override {
    const std::string base = ClassName.rfind("Tkx", 0) == 0 ? ClassName.substr(3) : ClassName;
    return base + std::to_string(++names_);
  }
  bool IsDesignSelected(TComponent*, TkxObject* Obj) override {
    for (TkxObject* o : Selected)
      if (o == Obj) return true;
    return false;
  }

  std::vector<std::string> Log;
  // What IsDesignSelected reports as selected.
  std::vector<TkxObject*> Selected;

private:
  int names_ = 0;
};

}  // namespace kx::test
