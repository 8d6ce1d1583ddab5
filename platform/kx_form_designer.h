#pragma once
// The form designer's design-time interface: a designer attached to a form, the attributes a
// property editor reports, the property-editor bases and the registry of palette components,
// design-time classes, property editors and packages. The platform ships no form designer; a
// design-time host (or a test) attaches one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kx_component.h"
#include "kx_rtti.h"
#include "kx_sets.h"

namespace kx {

class TComponent;
class TCustomForm;
class TPersistent;

// What a form designer offers the components of the form it edits.
class IFormDesigner {
public:
  virtual ~IFormDesigner() = default;
  // Makes Component the only selected component.
  virtual void SelectComponent(TPersistent* Component) = 0;
  // Something on the form changed.
  virtual void Modified() = 0;
  // A component name starting with BaseName that no component of the form has.
  virtual std::string UniqueName(const std::string& BaseName) = 0;
};

// Attaches Designer (not owned) to Form, or detaches with null. The attachment ends with the form.
void SetFormDesigner(TCustomForm* Form, IFormDesigner* Designer);
// The designer attached to Root when Root is a form with one; null otherwise.
IFormDesigner* FormDesignerOf(const TComponent* Root);

// Attaches a designer for a scope.
class TFormDesignerAttachment {
public:
  TFormDesignerAttachment(TCustomForm* Form, IFormDesigner* Designer);
  ~TFormDesignerAttachment();
  TFormDesignerAttachment(const TFormDesignerAttachment&) = delete;
  TFormDesignerAttachment& operator=(const TFormDesignerAttachment&) = delete;

private:
  TWeakRef<TCustomForm> form_;
};

KX_ENUM(TPropertyAttribute, paValueList, paPickList, paSubProperties, paDynamicSubProps, paDialog,
        paMultiSelect, paAutoUpdate, paSortList, paReadOnly, paRevertable, paFullWidthName,
        paVolatileSubProperties, paReference, paNotNestable)
using TPropertyAttributes = TSet<TPropertyAttribute>;

// Edits one published property of the components selected in a form designer. The designer
// creates one per property shown and asks it for the value text, the choices and the attributes,
// hands it typed text and calls Edit for the "..." button.
class TPropertyEditor : public TObject {
  KX_CLASS(TPropertyEditor, TObject)
  TPropertyEditor(IFormDesigner* Designer, std::vector<TPersistent*> Instances, const TPropInfo& Prop);

  virtual TPropertyAttributes GetAttributes();
  virtual std::string GetValue();
  virtual void SetValue(const std::string& Value);
  // The choices a value list offers, in order.
  virtual std::vector<std::string> GetValues();
  virtual void Edit();

  IFormDesigner* Designer() const { return designer_; }
  const TPropInfo& Prop() const { return *prop_; }
  int PropCount() const { return int(instances_.size()); }
  TPersistent* GetComponent(int Index) const;

protected:
  // The property of the first instance as text; the string setter writes Text into every
  // instance (converted to the property's kind).
  std::string GetStrValue() const;
  void SetStrValue(const std::string& Text);
  TObject* GetObjectValue() const;
  // Tells the designer that the form changed (nothing without one).
  void Modified();

private:
  IFormDesigner* designer_;
  std::vector<TPersistent*> instances_;
  const TPropInfo* prop_;
};

// An owned object shown as "(ClassName)", with its properties beneath it.
class TClassPropertyEditor : public TPropertyEditor {
  KX_CLASS(TClassPropertyEditor, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
};

// A text property edited as its text.
class TStringPropertyEditor : public TPropertyEditor {
  KX_CLASS(TStringPropertyEditor, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  // The string setter, then the modified notification.
  void SetValue(const std::string& Value) override;
};

// ---- The registry a form designer reads.

// The type a property-editor registration applies to: a kind, and for object kinds the class
// (a property whose class inherits from it matches).
struct TPropertyType {
  TPropKind Kind = TPropKind::pkString;
  const TClassInfo* Class = nullptr;
};

using TPropertyEditorFactory = std::function<std::unique_ptr<TPropertyEditor>(
    IFormDesigner* Designer, std::vector<TPersistent*> Instances, const TPropInfo& Prop)>;

struct TPropertyEditorRegistration {
  TPropertyType Type;
  // Null for every owning class; empty for every property of the type.
  const TClassInfo* OwnerClass = nullptr;
  std::string PropertyName;
  std::string EditorClassName;
  TPropertyEditorFactory Factory;
  bool Matches(const TClassInfo& Owner, const TPropInfo& Prop) const;
};

struct TPaletteEntry {
  std::string Page;
  const TClassInfo* Class;
};

struct TPackageEntry {
  std::string Name;
  std::function<void()> Procedure;
};

struct TUnitEntry {
  std::string Name;
  std::function<void()> Register;
};

// Components on a palette page, in order.
void RegisterComponents(std::string_view Page, std::initializer_list<const TClassInfo*> Classes);
// Classes a form designer may create and stream but shows on no palette page.
void RegisterNoIcon(std::initializer_list<const TClassInfo*> Classes);
void RegisterPropertyEditor(TPropertyType Type, const TClassInfo* OwnerClass, std::string_view PropertyName,
                            std::string EditorClassName, TPropertyEditorFactory Factory);
template <typename E>
void RegisterPropertyEditor(TPropertyType Type, const TClassInfo* OwnerClass, std::string_view PropertyName) {
  RegisterPropertyEditor(Type, OwnerClass, PropertyName, E::StaticClassInfo().Name(),
                         [](IFormDesigner* D, std::vector<TPersistent*> I, const TPropInfo& P) {
                           return std::unique_ptr<TPropertyEditor>(std::make_unique<E>(D, std::move(I), P));
                         });
}
// The editor for Prop of the instances (their first one's class decides): the latest matching
// registration's, null when none matches or there is no instance.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IFormDesigner* Designer, std::vector<TPersistent*> Instances,
                                                      const TPropInfo& Prop);

// A package's registration procedure, stored with its name; a form designer that loads the
// package runs it. Nothing runs it otherwise.
void RegisterPackage(std::string_view Name, std::function<void()> Procedure);
// Called by a package's procedure: the unit's registration procedure, stored for the designer.
void RegisterUnit(std::string_view Name, std::function<void()> Register);

const std::vector<TPaletteEntry>& PaletteComponents();
const std::vector<const TClassInfo*>& NoIconClasses();
const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations();
const std::vector<TPackageEntry>& RegisteredPackages();
const std::vector<TUnitEntry>& RegisteredUnits();
// Empties the palette, the class and editor lists and the units (the package list stays: it is
// the platform's record of what is installed).
void ClearDesignRegistrations();

}  // namespace kx
