// The design hook for a form designer (neutral without one, naming through the designer's
// unique-name service with one), the scenes it knows, the design unit's life and package, and
// the registration a stand-in form designer receives when it loads the package: only classes
// the library registers, and an editor for each of the library's real properties that every
// editor registration answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../controls/kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_dsgn.h"
#include "kx_form_designer.h"
#include "kx_forms.h"
#include "kx_property_tree.h"
#include "kx_reg.h"

namespace kx::test {
namespace {

// Writes one line for each call into Log, in the order the calls come, so a test can compare the
// whole conversation at once. A null component is logged as "select -".
class TFakeFormDesigner : public IFormDesigner {
public:
  void SelectComponent(TPersistent* C) override { Log.push_back("select " + (C ? C->ClassName() : "-")); }
  void Modified() override { Log.push_back("modified"); }
  std::string UniqueName(const std::string& Base) override {
    Log.push_back("name " + Base);
    // The added 7 marks a name that came from this designer: base TRectangle gives TRectangle7,
    // while an unreached designer leaves the name empty.
    return Base + "7";
  }
  std::vector<std::string> Log;
};

// The library units' start-up registrations, in the program's order, and the design units'.
void RegisterLibraryUnits() {
  RegisterWideStringClasses();
  RegisterLibraryClasses();
  RegisterPlatformClasses();
  RegisterInspectorClasses();
  RegisterBrushDesigner();
}

class DesignHookTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    RegisterLibraryUnits();
    form = CreateUnique<TForm>();
    rect = Create<TkxRectangle>(form.get());
  }
  // Not installed by the fixture. Tests that need it as the active designer use TkxDesignerScope,
  // the others call it directly. Members are destroyed in reverse order, so the form goes before
  // the designer and the hook that may still be called for it.
  TkxIDEDesigner hook;
  TFakeFormDesigner designer;
  TOwnedPtr<TForm> form;
  TkxRectangle* rect = nullptr;
};

TEST_F(DesignHookTest, WithoutAFormDesignerEveryOperationIsNeutral) {
  // A designer on another form must not be reached.
  TOwnedPtr<TForm> other = CreateUnique<TForm>();
  // Declared after the form it is attached to, so it is detached before that form is destroyed.
  TFormDesignerAttachment elsewhere(other.get(), &designer);
  TOwnedPtr<TkxRectangle> loose = CreateUnique<TkxRectangle>();
  // Three ways of having no designer: no root at all, a component that is on no form, and a form
  // with nothing attached.
  for (TComponent* root : std::vector<TComponent*>{nullptr, loose.get(), form.get()}) {
    EXPECT_EQ(hook.MakeUniqueName(root, "TkxRectangle"), "");
    hook.SelectInDesigner(root, rect, {});
    hook.NotifyModified(root);
    EXPECT_FALSE(hook.IsDesignSelected(root, rect));
  }
  // The only designer is attached to the other form. An empty log shows that the hook looks at the
  // root it is given and does not take whichever designer it can find.
  EXPECT_TRUE(designer.Log.empty());
}

TEST_F(DesignHookTest, WithAFormDesignerTheHookReachesIt) {
  TFormDesignerAttachment attached(form.get(), &designer);
  const struct {
    const char* ClassName;
    const char* Base;
  } names[] = {
      {"TkxRectangle", "TRectangle"},
      {"TButton", "TTButton"},    // not "Tkx": passed whole after a "T"
      {"tkxLower", "TtkxLower"},  // the prefix is case-sensitive
      {"Tkx", "T"},
      {"XTkxA", "TXTkxA"},  // only at the start
  };
  for (const auto& n : names) {
    designer.Log.clear();
    // A leading "Tkx" is cut off and a "T" put in front of the rest. "TkxRectangle" becomes
    // "TRectangle" and comes back as "TRectangle7", while "Tkx" leaves nothing after the cut and
    // comes back as "T7".
    EXPECT_EQ(hook.MakeUniqueName(form.get(), n.ClassName), std::string(n.Base) + "7");
    EXPECT_EQ(designer.Log, std::vector<std::string>{std::string("name ") + n.Base});
  }
  designer.Log.clear();
  hook.SelectInDesigner(form.get(), rect, {});
  hook.NotifyModified(form.get());
  EXPECT_EQ(designer.Log, (std::vector<std::string>{"select TkxRectangle", "modified"}));
  // False even though the rectangle was just selected through the hook: the answer does not follow
  // the designer's selection.
  EXPECT_FALSE(hook.IsDesignSelected(form.get(), rect));
}

TEST_F(DesignHookTest, ScenesRegisterOnceAndTheListIsMadeAnewAfterTheLastLeaves) {
  // From here on a new scene finds the hook and registers itself, which is why the list is filled
  // without a call to RegisterScene.
  TkxDesignerScope installed(&hook);
  TkxScene* first = Create<TkxScene>(form.get());
  ASSERT_EQ(hook.Scenes(), std::vector<IkxScene*>{first});
  hook.RegisterScene(first);
  EXPECT_EQ(hook.Scenes().size(), 1u);
  first->Free();
  EXPECT_TRUE(hook.Scenes().empty());
  // Clearing a vector normally keeps its storage, so a capacity of 0 shows that the list itself
  // was let go with the last scene.
  EXPECT_EQ(hook.Scenes().capacity(), 0u);
  TkxScene* second = Create<TkxScene>(form.get());
  EXPECT_EQ(hook.Scenes(), std::vector<IkxScene*>{second});
}

TEST_F(DesignHookTest, TheDesignUnitInstallsTheHookAndRecordsThePackage) {
  // A hook left behind by another test would keep the unit from installing its own, as the end of
  // this test shows, so the start must be empty.
  ASSERT_EQ(ActiveDesigner(), nullptr);
  InitializeDesignUnit();
  ASSERT_NE(dynamic_cast<TkxIDEDesigner*>(ActiveDesigner()), nullptr);
  // At run time the hook answers neutrally.
  EXPECT_EQ(ActiveDesigner()->MakeUniqueName(form.get(), "TkxRectangle"), "");

  // Empties the unit and class tables, so the counts below are exact. The package entry survives
  // this and is looked up next.
  ClearDesignRegistrations();
  const TPackageEntry* package = nullptr;
  for (const TPackageEntry& p : RegisteredPackages())
    if (p.Name == KaxelPackageName) package = &p;
  ASSERT_NE(package, nullptr);
  EXPECT_TRUE(RegisteredUnits().empty());  // stored, not run
  package->Procedure();
  // Registration runs in two steps. The package's procedure only adds the unit, and the unit's own
  // Register then fills the class tables with the 120 entries checked below.
  ASSERT_EQ(RegisteredUnits().size(), 1u);
  EXPECT_EQ(RegisteredUnits()[0].Name, KaxelUnitName);
  RegisteredUnits()[0].Register();
  EXPECT_EQ(NoIconClasses().size(), 120u);

  FinalizeDesignUnit();
  EXPECT_EQ(ActiveDesigner(), nullptr);
  ClearDesignRegistrations();

  // A hook in place before the unit starts stays in place, and outlives the unit.
  TkxDesignerScope mine(&hook);
  InitializeDesignUnit();
  EXPECT_EQ(ActiveDesigner(), &hook);
  // The unit takes down only a hook it installed itself. Here it found one in place, so finishing
  // changes nothing.
  FinalizeDesignUnit();
  EXPECT_EQ(ActiveDesigner(), &hook);
}

// The scene's design-time insertion goes through the installed hook to the form's designer.
TEST_F(DesignHookTest, AnObjectInsertedIntoASceneIsNamedBySelectedInAndModifiesTheForm) {
  TkxDesignerScope installed(&hook);
  TkxScene* scene = Create<TkxScene>(form.get());
  TkxLayout* root = Create<TkxLayout>(form.get());
  scene->AddObject(root);
  scene->DesignSelectObject(root);

  // The insertion itself needs no form designer. Without one the object is still added, but its
  // name stays empty.
  scene->InsertObjectOfClass("TkxRectangle");  // no designer on the form
  ASSERT_EQ(root->ChildCount(), 1);
  EXPECT_EQ(root->ChildAt(0)->Name(), "");

  TFormDesignerAttachment attached(form.get(), &designer);
  // The root is chosen again so that the second rectangle becomes its child as well, beside the
  // first.
  scene->DesignSelectObject(root);
  scene->InsertObjectOfClass("TkxRectangle");
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->ChildAt(1)->Name(), "TRectangle7");
  // The name is asked for first, then the object is selected and the form marked as modified.
  // Three entries in all, so the insertion made before the designer was attached left no trace.
  EXPECT_EQ(designer.Log, (std::vector<std::string>{"name TRectangle", "select TkxRectangle", "modified"}));
}

// The form designer's side of the package: it loads the package as a designer does (the
// package's procedure, then each unit that procedure registered) and reads what reached it.
class TStandInDesigner {
public:
  void LoadPackage() {
    for (const TPackageEntry& p : RegisteredPackages())
      if (p.Name == KaxelPackageName) p.Procedure();
    for (const TUnitEntry& u : RegisteredUnits()) u.Register();
  }
  std::vector<std::string> Palette() const {
    std::vector<std::string> lines;
    for (const TPaletteEntry& e : PaletteComponents()) lines.push_back(e.Page + " " + e.Class->Name());
    return lines;
  }
  const std::vector<const TClassInfo*>& Classes() const { return NoIconClasses(); }
  const std::vector<TPropertyEditorRegistration>& Editors() const { return PropertyEditorRegistrations(); }
  // The editor it shows for a property of an instance, as it asks for one.
  std::string EditorFor(TObject* Instance, const char* Prop) {
    const TPropInfo* p = GetPropInfo(Instance, Prop);
    if (!p) return std::string("no property ") + Prop;
    std::unique_ptr<TPropertyEditor> e = CreatePropertyEditor(&form_, {static_cast<TPersistent*>(Instance)}, *p);
    return e ? e->ClassName() : "none";
  }

private:
  TFakeFormDesigner form_;
};

class RegistrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterLibraryUnits();
    InitializeDesignUnit();
  }
  void TearDown() override {
    FinalizeDesignUnit();
    ClearDesignRegistrations();
  }
  TStandInDesigner designer;
};

TEST_F(RegistrationTest, TheTablesNameOnlyClassesTheLibraryRegisters) {
  // Looked up before the registration runs, which would register them itself.
  std::vector<std::string> missing;
  for (const auto* list : {&KaxelPaletteClasses(), &KaxelDesignClasses()})
    for (const TClassInfo* c : *list)
      if (GetClass(c->Name()) != c) missing.push_back(c->Name());
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);

  const std::vector<const TClassInfo*>& classes = KaxelDesignClasses();
  EXPECT_EQ(classes.size(), 120u);
  EXPECT_EQ(std::set<const TClassInfo*>(classes.begin(), classes.end()).size(), classes.size());
  EXPECT_EQ(classes.front()->Name(), "TkxColorAnimation");
  EXPECT_EQ(classes.back()->Name(), "TkxLayerWindow");

  designer.LoadPackage();
  EXPECT_EQ(designer.Palette(), (std::vector<std::string>{"Kaxel TkxScene", "Kaxel TkxResources", "Kaxel TkxBrushDialog"}));
  EXPECT_EQ(designer.Classes(), classes);
}

// The editors a designer that loaded the package shows for the library's properties as they are
// published, and every editor registration it was given answers one of them.
TEST_F(RegistrationTest, EachEditorIsFoundForTheLibrarysProperties) {
  designer.LoadPackage();
  TOwnedPtr<TkxRectangle> rect = CreateUnique<TkxRectangle>();
  TOwnedPtr<TkxText> text = CreateUnique<TkxText>();
  TOwnedPtr<TkxImage> image = CreateUnique<TkxImage>();
  TOwnedPtr<TkxPath> path = CreateUnique<TkxPath>();
  TOwnedPtr<TkxMemo> memo = CreateUnique<TkxMemo>();
  TOwnedPtr<TkxResources> resources = CreateUnique<TkxResources>();
  TOwnedPtr<TkxShadowEffect> shadow = CreateUnique<TkxShadowEffect>();
  TOwnedPtr<TkxGlowEffect> glow = CreateUnique<TkxGlowEffect>();
  TOwnedPtr<TkxColorAnimation> colorAni = CreateUnique<TkxColorAnimation>();
  TOwnedPtr<TkxFloatAnimation> floatAni = CreateUnique<TkxFloatAnimation>();
  TOwnedPtr<TkxGradientAnimation> gradientAni = CreateUnique<TkxGradientAnimation>();
  TOwnedPtr<TkxButton> button = CreateUnique<TkxButton>();
  TkxBrush brush;
  TkxColorKey key;
  const struct {
    TObject* Instance;
    const char* Prop;
    const char* Editor;
  } cases[] = {
      {shadow.get(), "Trigger", "TkxTriggerProperty"},
      {floatAni.get(), "Trigger", "TkxTriggerProperty"},
      {&brush, "Color", "TkxColorProperty"},
      {&key, "Value", "TkxColorProperty"},
      {glow.get(), "GlowColor", "TkxColorProperty"},
      {shadow.get(), "ShadowColor", "TkxColorProperty"},
      {colorAni.get(), "StartValue", "TkxColorProperty"},
      {colorAni.get(), "StopValue", "TkxColorProperty"},
      {gradientAni.get(), "StartValue", "TkxGradientProperty"},
      {&brush, "Gradient", "TkxGradientProperty"},
      {rect.get(), "Fill", "TkxBrushProperty"},
      {image.get(), "Bitmap", "TkxBitmapProperty"},
      {path.get(), "Data", "TkxPathDataProperty"},
      {memo.get(), "Lines", "TkxWideStringsProperty"},
      {text.get(), "Font", "TkxFontProperty"},
      {resources.get(), "Resource", "TkxResourceProperty"},
      // Texts that are neither triggers nor colours get no editor of the library.
      {button.get(), "Resource", "none"},
      {text.get(), "ResourceName", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(designer.EditorFor(c.Instance, c.Prop), c.Editor) << c.Prop;

  for (const TPropertyEditorRegistration& r : designer.Editors()) {
    const bool answered = std::any_of(std::begin(cases), std::end(cases), [&](const auto& c) {
      const TPropInfo* p = GetPropInfo(c.Instance, c.Prop);
      return p && r.Matches(c.Instance->ClassInfo(), *p) && r.EditorClassName == c.Editor;
    });
    EXPECT_TRUE(answered) << r.EditorClassName << " for " << (r.OwnerClass ? r.OwnerClass->Name() : "") << "."
                          << r.PropertyName;
  }
}

}  // namespace
}  // namespace kx::test
