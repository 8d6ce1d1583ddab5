/*
 * Exercises the run-time class information and what is built on it. Class descriptions list
 * properties, which are then read and written by name with conversion from text or numbers. Dotted
 * paths lead through object properties to a final one, and events are bound to methods found by
 * name. The last tests cover the set and value types that these conversions use. The shared test
 * classes supply the properties whose names, kinds and defaults are expected here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_platform.h"
#include "test_classes.h"

namespace {

using namespace kx;
using namespace kxtest;

std::vector<std::string> PropNames(const TClassInfo& c) {
  std::vector<std::string> r;
  for (const TPropInfo* p : c.Properties()) r.push_back(p->Name());
  return r;
}

TEST(ClassInfo, NamesParentsAndPropertyOrder) {
  // Class descriptions are compared by address below, so there has to be exactly one for each
  // class.
  const TClassInfo& node = TTestNode::StaticClassInfo();
  EXPECT_EQ(node.Name(), "TTestNode");
  EXPECT_EQ(node.Parent(), &TComponent::StaticClassInfo());
  EXPECT_TRUE(node.InheritsFrom(TPersistent::StaticClassInfo()));
  EXPECT_FALSE(TPersistent::StaticClassInfo().InheritsFrom(node));
  EXPECT_TRUE(node.IsComponentClass());
  EXPECT_FALSE(TTestBrush::StaticClassInfo().IsComponentClass());

  const std::vector<std::string> expected = {
      "Name", "Tag", "Parent", "Int32", "Int64", "Letter", "Mode", "Options", "Single", "Double", "Flag",
      "Text", "Caption", "Ref", "Fill", "Position", "Margins", "Items", "OnClick", "OnValue", "IsMouseOver"};
  EXPECT_EQ(PropNames(node), expected);

  // The subclass keeps Int32 in its place with a new default and appends what it publishes.
  std::vector<std::string> derived = expected;
  derived.push_back("Hidden");
  derived.push_back("Extra");
  const TClassInfo& d = TTestDerived::StaticClassInfo();
  EXPECT_EQ(PropNames(d), derived);
  // Redeclaring Int32 gives the subclass a description of its own, while Single is the very object
  // that the parent class uses.
  EXPECT_EQ(&d.FindProperty("Int32")->DeclaringClass(), &d);
  EXPECT_EQ(d.FindProperty("Single"), node.FindProperty("Single"));
  EXPECT_EQ(node.FindProperty("Hidden"), nullptr);

  auto obj = CreateUnique<TTestDerived>();
  // The default belongs to the property description, not to the object: the same untouched value
  // is the default for the subclass and differs from the parent's.
  EXPECT_TRUE(d.FindProperty("Int32")->IsDefaultValue(obj.get()));
  EXPECT_FALSE(node.FindProperty("Int32")->IsDefaultValue(obj.get()));
}

TEST(ClassInfo, KindsAndCaseInsensitiveLookup) {
  const TClassInfo& c = TTestNode::StaticClassInfo();
  const struct {
    const char* name;
    TPropKind kind;
  } cases[] = {
      {"int32", TPropKind::pkInteger},   {"INT64", TPropKind::pkInt64},     {"letter", TPropKind::pkChar},
      {"mode", TPropKind::pkEnumeration}, {"options", TPropKind::pkSet},    {"single", TPropKind::pkFloat},
      {"flag", TPropKind::pkBoolean},    {"text", TPropKind::pkString},     {"caption", TPropKind::pkWString},
      {"fill", TPropKind::pkClass},      {"ref", TPropKind::pkComponent},   {"onclick", TPropKind::pkMethod},
      {"items", TPropKind::pkCollection}, {"parent", TPropKind::pkComponent},
  };
  for (const auto& tc : cases) {
    const TPropInfo* p = c.FindProperty(tc.name);
    ASSERT_NE(p, nullptr) << tc.name;
    EXPECT_EQ(p->Kind(), tc.kind) << tc.name;
  }
  EXPECT_TRUE(c.FindProperty("single")->IsSingle());
  EXPECT_FALSE(c.FindProperty("double")->IsSingle());
  // Names are looked up by enum value, so 2 gives tmSecond.
  EXPECT_EQ(c.FindProperty("Mode")->EnumInfo()->Name(2), "tmSecond");
  EXPECT_EQ(c.FindProperty("Fill")->PropClass(), &TTestBrush::StaticClassInfo());
  EXPECT_EQ(c.FindProperty("NoSuch"), nullptr);
}

TEST(ClassInfo, FactoryRunsSecondPhaseOnMostDerivedClass) {
  auto owner = CreateUnique<TComponent>();
  // The owner passed in frees the component, so the test keeps a plain pointer.
  TComponent* c = TTestDerived::StaticClassInfo().CreateComponent(owner.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Owner(), owner.get());
  // During a base constructor, virtual calls do not reach the derived class. The derived name
  // shows that the initializing step ran on the finished object.
  EXPECT_EQ(static_cast<TTestDerived*>(c)->InitializedAs, "TTestDerived");
  // A class that is no component gives null here instead of an exception; CreatePersistent is the
  // way to make one.
  EXPECT_EQ(TTestBrush::StaticClassInfo().CreateComponent(nullptr), nullptr);
  auto brush = TTestBrush::StaticClassInfo().CreatePersistent();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->ClassName(), "TTestBrush");
  EXPECT_EQ(TCollection::StaticClassInfo().CreatePersistent(), nullptr);  // needs an item class
}

TEST(PropValue, SetByTextAndReadBackAsText) {
  auto n = CreateUnique<TTestNode>();
  // The text is the canonical form read back, not what went in: tmsecond returns as tmSecond, and
  // the number 3 as tmThird. A $ marks hexadecimal, so $FFFFFFFFFF is 2^40 - 1 = 1099511627775.
  const struct {
    const char* prop;
    TValue in;
    const char* text;
  } cases[] = {
      {"Int32", TValue("42"), "42"},
      {"Int32", TValue(-7), "-7"},
      {"Int32", TValue(2.5), "2"},  // ties to even
      {"Int64", TValue("$FFFFFFFFFF"), "1099511627775"},
      {"Letter", TValue("z"), "z"},
      {"Mode", TValue("tmsecond"), "tmSecond"},
      {"Mode", TValue(3), "tmThird"},
      {"Mode", TValue("1"), "tmFirst"},
      {"Options", TValue("[toBold, toUnderline]"), "[toBold, toUnderline]"},
      {"Options", TValue("[]"), "[]"},
      {"Single", TValue("0.1"), "0.1"},
      {"Double", TValue(0.1), "0.1"},
      {"Flag", TValue("true"), "True"},
      {"Flag", TValue(0), "False"},
      {"Text", TValue(12), "12"},
      {"Caption", TValue(u"Gr\u00FC\u00DFe"), "Gr\xC3\xBC\xC3\x9F" "e"},
  };
  for (const auto& tc : cases) {
    // All rows write to one object, so the checks after the loop see the last row for each
    // property: Mode is 1 and Options is empty.
    SetPropValue(n.get(), tc.prop, tc.in);
    EXPECT_EQ(GetPropText(n.get(), GetPropInfoOrRaise(n.get(), tc.prop)), tc.text) << tc.prop;
  }
  EXPECT_EQ(GetPropValue(n.get(), "Mode").AsInteger(), 1);
  // The value remembers that it was single precision and prints as 0.1; widened to double it would
  // read 0.10000000149011612.
  EXPECT_TRUE(GetPropValue(n.get(), "Single").IsSingle());
  EXPECT_EQ(GetPropValue(n.get(), "Single").AsString(), "0.1");
  EXPECT_EQ(n->Options, (TTestOptions{}));
}

TEST(PropValue, BadValuesRaiseAndLeaveTheValue) {
  auto n = CreateUnique<TTestNode>();
  n->Int32 = 5;
  n->Mode = TTestMode::tmFirst;
  // Text that cannot be read as the property's type. A comma is no decimal sign, and one unknown
  // name spoils a whole set.
  const struct {
    const char* prop;
    TValue in;
  } convertErrors[] = {
      {"Int32", TValue("abc")}, {"Mode", TValue("tmBogus")}, {"Options", TValue("[toBold, toBogus]")},
      {"Flag", TValue("maybe")}, {"Single", TValue("1,5")},   {"Letter", TValue("ab")},
  };
  for (const auto& tc : convertErrors) EXPECT_THROW(SetPropValue(n.get(), tc.prop, tc.in), EConvertError) << tc.prop;
  // Readable values that the property cannot take: 2^40 does not fit 32 bits, Mode 4 lies past
  // tmThird, and 8 is a bit beyond the three options. IsMouseOver is read-only, and NoSuch does
  // not exist.
  const struct {
    const char* prop;
    TValue in;
  } propertyErrors[] = {
      {"Int32", TValue(std::int64_t{1} << 40)}, {"Mode", TValue(4)},   {"Mode", TValue(-1)},
      {"Options", TValue(8)},                   {"IsMouseOver", TValue(true)}, {"NoSuch", TValue(1)},
  };
  for (const auto& tc : propertyErrors) EXPECT_THROW(SetPropValue(n.get(), tc.prop, tc.in), EPropertyError) << tc.prop;
  EXPECT_EQ(n->Int32, 5);
  EXPECT_EQ(n->Mode, TTestMode::tmFirst);
  // Read-only state is visible to lookups.
  n->IsMouseOver = true;
  EXPECT_TRUE(GetPropValue(n.get(), "ismouseover").AsBoolean());
}

TEST(PropValue, OwnedObjectsAreCopiedReferencesAreStored) {
  auto a = CreateUnique<TTestNode>();
  auto b = CreateUnique<TTestNode>();
  TTestBrush brush;
  brush.Color = "#FF00FF00";
  brush.GetOrigin()->X = 3;
  // Remembered to show that assigning copies the contents into the node's own brush. The local
  // brush dies with this test, so keeping its address would leave a dangling pointer.
  TTestBrush* own = a->GetFill();
  SetPropValue(a.get(), "Fill", TValue(&brush));
  EXPECT_EQ(a->GetFill(), own);
  EXPECT_EQ(own->Color, "#FF00FF00");
  EXPECT_EQ(own->GetOrigin()->X, 3);

  // Without a setter the owned object takes a copy too.
  TTestPoint p;
  p.Y = 9;
  SetPropValue(a.get(), "Position", TValue(&p));
  EXPECT_EQ(a->GetPosition()->Y, 9);
  EXPECT_THROW(SetPropValue(a.get(), "Position", TValue(&brush)), EConvertError);

  SetPropValue(a.get(), "Ref", TValue(b.get()));
  EXPECT_EQ(a->Ref.Get(), b.get());
  // An object of the wrong class is refused and the earlier reference stays.
  EXPECT_THROW(SetPropValue(a.get(), "Ref", TValue(&brush)), EPropertyError);
  EXPECT_EQ(a->Ref.Get(), b.get());
  // Destroying the target clears the reference, so reading it gives null and not a stale address.
  b.reset();
  EXPECT_EQ(GetPropValue(a.get(), "Ref").AsObject(), nullptr);
}

TEST(PropPath, ResolvesThroughObjectProperties) {
  auto parent = CreateUnique<TTestNode>();
  TTestNode* child = Create<TTestNode>(parent.get());
  child->SetParent(parent.get());
  parent->GetPosition()->Y = 12;
  // The expected names use the declared spelling, whatever the case in the path: Position.x gives
  // X.
  const struct {
    const char* path;
    TObject* instance;
    const char* prop;
  } cases[] = {
      {"Fill.Color", child->GetFill(), "Color"},
      {"Parent.Position.Y", parent->GetPosition(), "Y"},
      {"Margins.Top", child->GetMargins(), "top"},
      {"Position.x", child->GetPosition(), "X"},
      {"fill.origin.X", child->GetFill()->GetOrigin(), "X"},
      {"Single", child, "Single"},
  };
  for (const auto& tc : cases) {
    const TPropTarget t = ResolvePropPath(child, tc.path);
    ASSERT_TRUE(t) << tc.path;
    EXPECT_EQ(t.Instance, tc.instance) << tc.path;
    EXPECT_EQ(t.Prop->Name(), tc.prop) << tc.path;
  }
  // The path yields the object that holds the last property, so Y is read from the parent's
  // position and not from the child.
  EXPECT_EQ(GetPropValue(ResolvePropPath(child, "Parent.Position.Y").Instance, "Y").AsFloat(), 12);

  // A path fails at an unknown name, at a segment that is no object, and at a null object: the
  // parent here has no parent of its own.
  for (const char* bad : {"Bogus.Color", "Fill.Bogus", "Single.X", "Parent.Parent.Single", ""})
    EXPECT_FALSE(ResolvePropPath(child, bad)) << bad;
  // The lenient walk skips segments that name no object property; a null object still stops it.
  const TPropTarget skipped = ResolvePropPath(child, "Bogus.Single", true);
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped.Instance, child);
  EXPECT_FALSE(ResolvePropPath(child, "Parent.Parent.Single", true));
}

// A method reference pairs a method with the object it runs on. Binding checks its signature
// against the event, and the event can give back both the name and the object.
TEST(Events, BindByNameAndCheckSignature) {
  auto form = CreateUnique<TTestForm>();
  TTestNode* button = Create<TTestNode>(form.get());
  button->SetName("Btn");
  const TPropInfo& onClick = GetPropInfoOrRaise(button, "OnClick");
  const TPropInfo& onValue = GetPropInfoOrRaise(button, "OnValue");

  // The lookup ignores case; reading the event back gives the declared name, ButtonClick.
  onClick.SetMethod(button, FindMethodRef(form.get(), "buttonclick"));
  onValue.SetMethod(button, FindMethodRef(form.get(), "ValueChanged"));
  button->OnClick(button);
  button->OnValue(button, 3);
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"ButtonClick:Btn", "ValueChanged:3"}));
  EXPECT_EQ(GetPropText(button, onClick), "ButtonClick");
  EXPECT_EQ(onClick.GetMethod(button).Data, form.get());

  // ValueChanged takes another parameter list, so binding it raises and the earlier handler stays.
  EXPECT_THROW(onClick.SetMethod(button, FindMethodRef(form.get(), "ValueChanged")), EPropertyError);
  EXPECT_EQ(GetPropText(button, onClick), "ButtonClick");
  EXPECT_FALSE(FindMethodRef(form.get(), "NoSuchHandler"));

  // A handler that replaces the event while it runs is safe.
  int runs = 0;
  button->OnClick = [&](TObject*) {
    ++runs;
    button->OnClick = nullptr;
  };
  button->OnClick(button);
  // The event is empty by now, and calling an empty event does nothing, so the count stays at 1.
  button->OnClick(button);
  EXPECT_EQ(runs, 1);
}

TEST(Sets, OperationsAndText) {
  TTestOptions s{TTestOption::toBold};
  s.Include(TTestOption::toUnderline);
  EXPECT_TRUE(s.Contains(TTestOption::toUnderline));
  EXPECT_FALSE(s.Contains(TTestOption::toItalic));
  // Each option is one bit: toBold is 1, toItalic 2 and toUnderline 4. The set holds 1 + 4 = 5,
  // and taking away toBold leaves 4.
  EXPECT_EQ((s - TTestOptions{TTestOption::toBold}).Bits(), 4u);
  EXPECT_EQ((s & TTestOptions{TTestOption::toBold, TTestOption::toItalic}), TTestOptions{TTestOption::toBold});
  const TEnumInfo& info = EnumInfoOf(TTestOption{});
  EXPECT_EQ(SetToText(info, s.Bits()), "[toBold, toUnderline]");
  // Spaces, case and order do not matter: toItalic and toBold give 2 + 1 = 3.
  EXPECT_EQ(TextToSet(info, " [ toitalic ,toBold ] "), 3u);
  EXPECT_EQ(info.ValueOf("TOITALIC"), 1);
  // Failed lookups do not raise: an unknown name gives -1, and a value out of range an empty name.
  EXPECT_EQ(info.ValueOf("x"), -1);
  EXPECT_EQ(info.Name(7), "");
}

TEST(Value, Conversions) {
  EXPECT_EQ(TValue().AsString(), "");
  EXPECT_EQ(TValue(true).AsString(), "True");
  EXPECT_EQ(TValue(" 12 ").AsInteger(), 12);
  EXPECT_EQ(TValue(0.1f).AsString(), "0.1");
  EXPECT_EQ(TValue(u"\u00E9").AsString(), "\xC3\xA9");
  EXPECT_EQ(TValue("\xC3\xA9").AsWString(), u"\u00E9");
  // The literal is split because the a would otherwise count as a further digit of the hex escape.
  EXPECT_EQ(TValue("\xFF" "a").AsWString(), u"\uFFFDa");  // invalid UTF-8 is replaced
  EXPECT_TRUE(TValue("TRUE").AsBoolean());
  EXPECT_THROW(TValue("x").AsFloat(), EConvertError);
  EXPECT_THROW(TValue(1).AsObject(), EConvertError);
  EXPECT_EQ(TValue(3), TValue(std::int64_t{3}));
  // The unsigned value is widened without a sign, so it stays 4278255360 and does not turn
  // negative.
  EXPECT_EQ(TValue(0xFF00FF00u).AsInteger(), 0xFF00FF00LL);
  EXPECT_EQ(TValue(5LL).AsInteger(), 5);
  // Integers of different widths compare equal, but an integer and a float do not, even when both
  // are 3.
  EXPECT_FALSE(TValue(3) == TValue(3.0));
}

}  // namespace
