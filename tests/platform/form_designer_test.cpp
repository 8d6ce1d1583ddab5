// The form designer's interface: a designer attached to a form (and gone with it), the
// property-attribute bits, the property-editor bases with their string setter, the lookup of a
// registered editor, and the package list that only stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_exceptions.h"
#include "kx_form_designer.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "test_classes.h"

namespace {

using kx::TPropertyAttribute;
using kxtest::TTestNode;

class TFakeFormDesigner : public kx::IFormDesigner {
public:
  void SelectComponent(kx::TPersistent* C) override { Selected.push_back(C); }
  void Modified() override { ++ModifiedCount; }
  std::string UniqueName(const std::string& Base) override { return Base + "1"; }
  std::vector<kx::TPersistent*> Selected;
  int ModifiedCount = 0;
};

class FormDesignerTest : public kx_test::GtkTest {
protected:
  void SetUp() override { kxtest::RegisterTestClasses(); }
  void TearDown() override {
    kx::ClearDesignRegistrations();
    GtkTest::TearDown();
  }
  TFakeFormDesigner designer;
};

TEST_F(FormDesignerTest, ADesignerBelongsToItsFormUntilTheFormGoes) {
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  kx::TOwnedPtr<TTestNode> notAForm = kx::CreateUnique<TTestNode>();
  EXPECT_EQ(kx::FormDesignerOf(form.get()), nullptr);
  EXPECT_EQ(kx::FormDesignerOf(nullptr), nullptr);
  {
    kx::TFormDesignerAttachment attached(form.get(), &designer);
    EXPECT_EQ(kx::FormDesignerOf(form.get()), &designer);
    EXPECT_EQ(kx::FormDesignerOf(notAForm.get()), nullptr);
  }
  EXPECT_EQ(kx::FormDesignerOf(form.get()), nullptr);

  kx::SetFormDesigner(form.get(), &designer);
  form.reset();
  // Whatever form is made next (perhaps at the same address) has no designer.
  kx::TOwnedPtr<kx::TForm> next = kx::CreateUnique<kx::TForm>();
  EXPECT_EQ(kx::FormDesignerOf(next.get()), nullptr);
}

TEST_F(FormDesignerTest, AttributeSetsAsBitMasks) {
  using A = TPropertyAttribute;
  const struct {
    kx::TPropertyAttributes Set;
    std::uint64_t Bits;
  } cases[] = {
      {{A::paSubProperties, A::paDialog, A::paMultiSelect, A::paReadOnly}, 308},
      {{A::paDialog, A::paReadOnly}, 272},
      {{A::paDialog, A::paMultiSelect, A::paRevertable}, 560},
      {{A::paValueList, A::paMultiSelect, A::paRevertable}, 545},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Set.Bits(), c.Bits);
}

TEST_F(FormDesignerTest, TheStringSetterWritesEverySelectedComponentThenTellsTheDesigner) {
  kx::TOwnedPtr<TTestNode> a = kx::CreateUnique<TTestNode>();
  kx::TOwnedPtr<TTestNode> b = kx::CreateUnique<TTestNode>();
  a->Text = "first";
  const kx::TPropInfo& text = *a->ClassInfo().FindProperty("Text");
  kx::TStringPropertyEditor editor(&designer, {a.get(), b.get()}, text);
  EXPECT_EQ(editor.GetValue(), "first");
  editor.SetValue("both");
  EXPECT_EQ(a->Text, "both");
  EXPECT_EQ(b->Text, "both");
  EXPECT_EQ(designer.ModifiedCount, 1);

  // A text the property cannot take raises and tells nobody.
  kx::TStringPropertyEditor number(&designer, {a.get()}, *a->ClassInfo().FindProperty("Int32"));
  EXPECT_THROW(number.SetValue("twelve"), kx::Exception);
  EXPECT_EQ(designer.ModifiedCount, 1);

  // Without a designer the setter still writes.
  kx::TStringPropertyEditor alone(nullptr, {a.get()}, text);
  alone.SetValue("alone");
  EXPECT_EQ(a->Text, "alone");
}

TEST_F(FormDesignerTest, AClassEditorShowsTheOwnedObjectsClass) {
  kx::TOwnedPtr<TTestNode> node = kx::CreateUnique<TTestNode>();
  kx::TClassPropertyEditor editor(&designer, {node.get()}, *node->ClassInfo().FindProperty("Fill"));
  EXPECT_EQ(editor.GetValue(), "(TTestBrush)");
  EXPECT_TRUE(editor.GetAttributes().Contains(TPropertyAttribute::paSubProperties));
}

TEST_F(FormDesignerTest, TheLatestMatchingRegistrationMakesTheEditor) {
  kx::TOwnedPtr<TTestNode> node = kx::CreateUnique<TTestNode>();
  kx::TOwnedPtr<kxtest::TTestDerived> derived = kx::CreateUnique<kxtest::TTestDerived>();
  const kx::TPropertyType text{kx::TPropKind::pkString, nullptr};
  const kx::TPropertyType brush{kx::TPropKind::pkClass, &kxtest::TTestBrush::StaticClassInfo()};
  kx::RegisterPropertyEditor<kx::TStringPropertyEditor>(text, nullptr, "");
  kx::RegisterPropertyEditor<kx::TClassPropertyEditor>(text, &kxtest::TTestDerived::StaticClassInfo(), "text");
  kx::RegisterPropertyEditor<kx::TClassPropertyEditor>(brush, nullptr, "");

  auto editorFor = [](kx::TPersistent* Instance, const char* Prop) -> std::string {
    const kx::TPropInfo* p = Instance->ClassInfo().FindProperty(Prop);
    std::unique_ptr<kx::TPropertyEditor> e = kx::CreatePropertyEditor(nullptr, {Instance}, *p);
    return e ? e->ClassName() : "none";
  };
  const struct {
    kx::TPersistent* Instance;
    const char* Prop;
    const char* Editor;
  } cases[] = {
      {node.get(), "Text", "TStringPropertyEditor"},      // any owner, any name
      {derived.get(), "Text", "TClassPropertyEditor"},    // owner and name (any case) match later
      {derived.get(), "Extra", "TStringPropertyEditor"},  // name differs
      {node.get(), "Fill", "TClassPropertyEditor"},       // by the owned object's class
      {node.get(), "Int32", "none"},                      // no registration for the kind
  };
  for (const auto& c : cases) EXPECT_EQ(editorFor(c.Instance, c.Prop), c.Editor) << c.Prop;
  EXPECT_EQ(kx::CreatePropertyEditor(nullptr, {}, *node->ClassInfo().FindProperty("Text")), nullptr);
}

TEST_F(FormDesignerTest, APackageIsStoredNotRun) {
  int runs = 0;
  kx::RegisterPackage("sample", [&runs] { ++runs; });
  kx::RegisterPackage("Sample", [&runs] { runs += 10; });
  int found = 0;
  for (const kx::TPackageEntry& p : kx::RegisteredPackages())
    if (kx::SameText(p.Name, "sample")) {
      ++found;
      p.Procedure();
    }
  EXPECT_EQ(found, 1);  // registered again under the same name: replaced
  EXPECT_EQ(runs, 10);  // and run only by whoever loads it
}

}  // namespace
