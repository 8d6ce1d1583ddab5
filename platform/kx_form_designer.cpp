// Form designers attached to forms, the property-editor bases and the design-time registry.
#include "kx_form_designer.h"

#include <algorithm>
#include <utility>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_component.h"
#include "kx_forms.h"
#include "kx_persistent.h"

namespace kx {

KX_IMPLEMENT_CLASS(TPropertyEditor) {}
KX_IMPLEMENT_CLASS(TClassPropertyEditor) {}
KX_IMPLEMENT_CLASS(TStringPropertyEditor) {}

namespace {

// Key is only compared, never dereferenced, while Form tells whether the form still exists.
// Designer is a plain pointer that the list does not own, so a designer must be detached before it
// is destroyed.
struct TAttachedDesigner {
  TWeakRef<TCustomForm> Form;
  const TCustomForm* Key;
  IFormDesigner* Designer;
};

// The attachments; an entry whose form is gone is dropped on the next look.
std::vector<TAttachedDesigner>& Attachments() {
  // Dropping dead entries on each call also keeps a new form that happens to get a destroyed
  // form's address from matching the old Key. The call can shift elements, so iterators into the
  // list must not be kept across it.
  static std::vector<TAttachedDesigner> list;
  std::erase_if(list, [](const TAttachedDesigner& a) { return !a.Form; });
  return list;
}

struct TDesignRegistry {
  std::vector<TPaletteEntry> Palette;
  std::vector<const TClassInfo*> NoIcon;
  std::vector<TPropertyEditorRegistration> Editors;
  std::vector<TPackageEntry> Packages;
  std::vector<TUnitEntry> Units;
};

// The registry is built on first use, so registrations made during static initialisation work
// whatever order the source files are initialised in.
TDesignRegistry& Registry() {
  static TDesignRegistry registry;
  return registry;
}

}  // namespace

// Any earlier entry for the form is removed first, so a form has at most one designer and a second
// call replaces the first. A null Designer just detaches; a null Form is ignored.
void SetFormDesigner(TCustomForm* Form, IFormDesigner* Designer) {
  if (!Form) return;
  std::vector<TAttachedDesigner>& list = Attachments();
  std::erase_if(list, [Form](const TAttachedDesigner& a) { return a.Key == Form; });
  if (Designer) list.push_back({TWeakRef<TCustomForm>(Form), Form, Designer});
}

IFormDesigner* FormDesignerOf(const TComponent* Root) {
  // The cast gives null both for a null Root and for a component that is not a form, so either
  // yields no designer.
  const auto* form = dynamic_cast<const TCustomForm*>(Root);
  if (!form) return nullptr;
  for (const TAttachedDesigner& a : Attachments())
    if (a.Key == form) return a.Designer;
  return nullptr;
}

TFormDesignerAttachment::TFormDesignerAttachment(TCustomForm* Form, IFormDesigner* Designer) : form_(Form) {
  SetFormDesigner(Form, Designer);
}

TFormDesignerAttachment::~TFormDesignerAttachment() {
  // The form may be destroyed before the attachment. The weak reference is then empty and there is
  // nothing to detach.
  if (TCustomForm* form = form_.Get()) SetFormDesigner(form, nullptr);
}

// ---- Property editors.

TPropertyEditor::TPropertyEditor(IFormDesigner* Designer, std::vector<TPersistent*> Instances, const TPropInfo& Prop)
    : designer_(Designer), instances_(std::move(Instances)), prop_(&Prop) {}

TPropertyAttributes TPropertyEditor::GetAttributes() {
  return {TPropertyAttribute::paMultiSelect, TPropertyAttribute::paRevertable};
}

std::string TPropertyEditor::GetValue() { return GetStrValue(); }

void TPropertyEditor::SetValue(const std::string&) {}

std::vector<std::string> TPropertyEditor::GetValues() { return {}; }

void TPropertyEditor::Edit() {}

TPersistent* TPropertyEditor::GetComponent(int Index) const {
  return Index >= 0 && Index < PropCount() ? instances_[std::size_t(Index)] : nullptr;
}

// With several instances selected, the text comes from the first one only, while SetStrValue
// writes to all of them.
std::string TPropertyEditor::GetStrValue() const {
  return instances_.empty() ? std::string() : GetPropText(instances_.front(), *prop_);
}

// Does not notify the designer. An editor calls Modified itself afterwards, as
// TStringPropertyEditor::SetValue does.
void TPropertyEditor::SetStrValue(const std::string& Text) {
  for (TPersistent* instance : instances_) SetPropValue(instance, *prop_, TValue(Text));
}

// The kind is tested before GetObject is called, so a property that holds no object gives null, as
// does an empty selection.
TObject* TPropertyEditor::GetObjectValue() const {
  return instances_.empty() || !IsObjectKind(prop_->Kind()) ? nullptr : prop_->GetObject(instances_.front());
}

void TPropertyEditor::Modified() {
  if (designer_) designer_->Modified();
}

TPropertyAttributes TClassPropertyEditor::GetAttributes() {
  return {TPropertyAttribute::paMultiSelect, TPropertyAttribute::paSubProperties, TPropertyAttribute::paReadOnly};
}

// Shows the class of the object held, not its content: an object of class TFont reads "(TFont)",
// and a null one gives empty text.
std::string TClassPropertyEditor::GetValue() {
  const TObject* value = GetObjectValue();
  return value ? "(" + value->ClassName() + ")" : std::string();
}

TPropertyAttributes TStringPropertyEditor::GetAttributes() {
  return {TPropertyAttribute::paMultiSelect, TPropertyAttribute::paRevertable};
}

std::string TStringPropertyEditor::GetValue() { return GetStrValue(); }

void TStringPropertyEditor::SetValue(const std::string& Value) {
  // The value is assigned before the designer is told, so an exception from the assignment leaves
  // the designer unnotified.
  SetStrValue(Value);
  Modified();
}

// ---- The registry.

bool TPropertyEditorRegistration::Matches(const TClassInfo& Owner, const TPropInfo& Prop) const {
  // The kind must be equal, and each further condition counts only when it is given. A null
  // Type.Class accepts any class of that kind, a null OwnerClass any owner, and an empty
  // PropertyName any property. Both class tests accept descendants.
  if (Prop.Kind() != Type.Kind) return false;
  if (IsObjectKind(Type.Kind) && Type.Class) {
    const TClassInfo* propClass = Prop.PropClass();
    if (!propClass || !propClass->InheritsFrom(*Type.Class)) return false;
  }
  if (OwnerClass && !Owner.InheritsFrom(*OwnerClass)) return false;
  return PropertyName.empty() || SameText(PropertyName, Prop.Name());
}

// Palette entries keep the order of registration and are not checked for duplicates, so
// registering a class twice lists it twice. RegisterNoIcon does check.
void RegisterComponents(std::string_view Page, std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* c : Classes) {
    RegisterClass(*c);
    Registry().Palette.push_back({std::string(Page), c});
  }
}

void RegisterNoIcon(std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* c : Classes) {
    RegisterClass(*c);
    std::vector<const TClassInfo*>& list = Registry().NoIcon;
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
}

void RegisterPropertyEditor(TPropertyType Type, const TClassInfo* OwnerClass, std::string_view PropertyName,
                            std::string EditorClassName, TPropertyEditorFactory Factory) {
  Registry().Editors.push_back(
      {Type, OwnerClass, std::string(PropertyName), std::move(EditorClassName), std::move(Factory)});
}

// The first instance alone decides the owner class used for matching. The result is null when
// there is no first instance or no registration fits.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IFormDesigner* Designer, std::vector<TPersistent*> Instances,
                                                      const TPropInfo& Prop) {
  if (Instances.empty() || !Instances.front()) return nullptr;
  const TClassInfo& owner = Instances.front()->ClassInfo();
  const std::vector<TPropertyEditorRegistration>& editors = Registry().Editors;
  // The search runs from the newest registration back, so a later one overrides an earlier one
  // that also matches. Order alone decides: a general editor registered last wins over a more
  // specific one. Instances is moved only on the match that returns, so it is intact for every
  // test.
  for (auto it = editors.rbegin(); it != editors.rend(); ++it)
    if (it->Matches(owner, Prop)) return it->Factory(Designer, std::move(Instances), Prop);
  return nullptr;
}

void RegisterPackage(std::string_view Name, std::function<void()> Procedure) {
  std::vector<TPackageEntry>& list = Registry().Packages;
  // Registering a package name again replaces the old entry and moves it to the end of the list.
  // Units, by contrast, are simply appended.
  std::erase_if(list, [Name](const TPackageEntry& p) { return SameText(p.Name, Name); });
  list.push_back({std::string(Name), std::move(Procedure)});
}

void RegisterUnit(std::string_view Name, std::function<void()> Register) {
  Registry().Units.push_back({std::string(Name), std::move(Register)});
}

// These accessors return the live lists, not copies. Registering into a list while looping over it
// can reallocate it and invalidate the loop's iterators.
const std::vector<TPaletteEntry>& PaletteComponents() { return Registry().Palette; }
const std::vector<const TClassInfo*>& NoIconClasses() { return Registry().NoIcon; }
const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations() { return Registry().Editors; }
const std::vector<TPackageEntry>& RegisteredPackages() { return Registry().Packages; }
const std::vector<TUnitEntry>& RegisteredUnits() { return Registry().Units; }

// Packages stay registered, so RegisteredPackages still returns them afterwards. Classes passed to
// RegisterClass are not unregistered here either.
void ClearDesignRegistrations() {
  TDesignRegistry& r = Registry();
  r.Palette.clear();
  r.NoIcon.clear();
  r.Editors.clear();
  r.Units.clear();
}

}  // namespace kx
