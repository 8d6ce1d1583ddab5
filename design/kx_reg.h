#pragma once
// The design hook for a form designer, the library's registration with one, and the life of the
// hook in a design-time program.
#include <string>
#include <string_view>
#include <vector>

#include "kx_designer.h"
#include "kx_property_editors.h"

namespace kx {

class TClassInfo;

// Reaches the form designer attached to the scene's form. Without one every operation does
// nothing and gives the neutral answer (empty name, not selected).
class TkxIDEDesigner : public TkxDesigner {
public:
  void SelectInDesigner(TComponent* Root, TkxObject* Obj, const std::vector<TkxObject*>& Others) override;
  void NotifyModified(TComponent* Root) override;
  std::string MakeUniqueName(TComponent* Root, const std::string& ClassName) override;
  bool IsDesignSelected(TComponent* Root, TkxObject* Obj) override;
};

// The text a class name gives the designer's unique-name service: a leading "Tkx" (exactly)
// taken off, then "T" put in front ("TkxRectangle" -> "TRectangle", "TFoo" -> "TTFoo").
std::string DesignNameBase(std::string_view ClassName);

// What the registration introduces: the palette page "Kaxel" and the classes without an icon.
inline constexpr const char* KaxelPalettePage = "Kaxel";
const std::vector<const TClassInfo*>& KaxelPaletteClasses();
const std::vector<const TClassInfo*>& KaxelDesignClasses();

// The library's registration with a form designer: the palette components, the design-time
// classes, then the property editors.
void RegisterKaxel();

// The design unit of a design-time program: installs a TkxIDEDesigner (owned here) as
// ActiveDesigner and records the package "kaxel" (its procedure registers the unit "kx_reg"
// with RegisterKaxel). Finalizing frees the hook and clears ActiveDesigner when it is still
// ours. The program itself runs without the design unit, so without a hook.
void InitializeDesignUnit();
void FinalizeDesignUnit();
inline constexpr const char* KaxelPackageName = "kaxel";
inline constexpr const char* KaxelUnitName = "kx_reg";

}  // namespace kx
