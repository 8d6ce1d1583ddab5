/*
 * Writes component trees as text and as binary, reads them back and checks that nothing is lost,
 * and that bad input fails without leaving components behind. BuildFullTree makes the main sample
 * and kFullText is the text it must give. ReadTree takes the longest path: text to binary, a look
 * at the root's class, creation through the class registry, then the read. The registry must be
 * filled first, which the fixture does before each test. The registry and LastError are shared by
 * the tests, so those that depend on their contents reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kx_platform.h"
#include "test_classes.h"

namespace {

using namespace kx;
using namespace kxtest;

// The writer ends lines with CR LF, while the expected texts are written with LF for legibility.
// An LF gains a CR, so text that already has CR LF must not be passed in.
std::string Crlf(std::string_view Lf) {
  std::string r;
  for (char c : Lf) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

std::string TextOf(TComponent* Root, bool BlankRoot = false) {
  TStringStream s;
  WriteComponentText(s, Root, BlankRoot);
  return s.DataString();
}

// Holds the message of the last exception ReadTree caught. It is not cleared by a successful read
// or by an unregistered class, so a test that checks its text clears it first.
std::string LastError;

// Reads a whole tree the way the scene's readers do: the root's class from the stream, created
// with Owner; null on any failure, with what was built freed.
TComponent* ReadTree(TComponent* Owner, std::string_view Text, bool BlankNames, bool IgnoreErrors) {
  try {
    TStringStream text(Text);
    TMemoryStream bin;
    ObjectTextToBinary(text, bin);
    bin.SetPosition(0);
    TReader reader(bin);
    std::string cls, name;
    // Peeking leaves the stream's content to be read again, as ReadRootComponent below starts from
    // the same root header. The class must be known here because the object to read into does not
    // exist yet.
    reader.PeekRootComponent(cls, name);
    const TClassInfo* info = GetClass(cls);
    if (!info) return nullptr;
    // The pointer owns the root until release below, so an exception in the read frees the root
    // and what was built under it.
    TOwnedPtr<TComponent> root(info->CreateComponent(Owner));
    if (!root) return nullptr;
    // The name is passed by reference and the hook's change is what the component receives, so
    // clearing it leaves the component unnamed.
    if (BlankNames) reader.OnSetName = [](TReader&, TComponent*, std::string& n) { n.clear(); };
    // Setting handled tells the reader to skip the bad value and go on. The hook belongs to the
    // reader, so errors in the text conversion above are beyond its reach.
    if (IgnoreErrors) reader.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
    reader.ReadRootComponent(root.get());
    return root.release();
  } catch (const Exception& e) {
    LastError = e.what();
    return nullptr;
  }
}

// The tree of the round-trip test: every property kind, nested paths, defined properties,
// a collection and children.
TOwnedPtr<TTestForm> BuildFullTree() {
  auto form = CreateUnique<TTestForm>();
  form->SetName("Form1");
  TTestNode* n1 = Create<TTestNode>(form.get());
  n1->SetName("Node1");
  TTestNode* n2 = Create<TTestNode>(form.get());
  n2->SetName("Node2");
  n1->Int32 = -5;
  // 2 to the power 40 is 1099511627776, which does not fit in 32 bits, so a value cut short on the
  // way would show.
  n1->Int64 = std::int64_t{1} << 40;
  n1->Letter = 'z';
  n1->Mode = TTestMode::tmSecond;
  n1->Options = {TTestOption::toBold, TTestOption::toUnderline};
  // The nearest single to 0.1 is about 0.100000001 when widened to double. The expected text is
  // "0.1", so the value must be written with a single's precision.
  n1->Single = 0.1f;
  n1->Double = 2.5;
  n1->Flag = true;
  n1->Text = "It's\ttab";
  n1->Caption = u"Gr\u00FC\u00DFe \u4E2D";
  // Node2 comes after Node1 in the stream, so on reading, this reference names a component that
  // does not exist yet.
  n1->Ref = n2;
  n1->GetFill()->Color = "#FF00FF00";
  n1->GetFill()->Kind = TTestMode::tmThird;
  n1->GetFill()->GetOrigin()->X = 1.5f;
  n1->GetPosition()->Y = 12;
  n1->GetMargins()->Left = 1;
  n1->GetMargins()->Top = 2;
  n1->GetMargins()->Right = 3;
  n1->GetMargins()->Bottom = 4.5f;
  auto* i1 = static_cast<TTestItem*>(n1->GetItems()->Add());
  i1->Color = "red";
  auto* i2 = static_cast<TTestItem*>(n1->GetItems()->Add());
  i2->Color = "blue";
  i2->Offset = 1;
  // Handlers are taken from the form by name and are written as names, so a reader can bind them
  // to the same-named methods of another form.
  GetPropInfoOrRaise(n1, "OnClick").SetMethod(n1, FindMethodRef(form.get(), "ButtonClick"));
  GetPropInfoOrRaise(n1, "OnValue").SetMethod(n1, FindMethodRef(form.get(), "ValueChanged"));
  // The values run from 0 to 69 * 3 = 207, so none wraps in a byte. Seventy bytes fill two text
  // lines of 32 and leave 6 for a third.
  for (int i = 0; i < 70; ++i) n1->Data.push_back(static_cast<std::uint8_t>(i * 3));
  n1->Lines = {u"one", u"two"};
  auto* child = Create<TTestDerived>(form.get());
  child->SetName("Child1");
  child->SetParent(n1);
  // Zero is set on purpose and must appear in the text. Values equal to their default are left
  // out, as the empty Node2 shows, so zero is not the default in this derived class.
  child->Int32 = 0;
  child->Hidden = 2;
  child->Extra = "x";
  auto* hidden = Create<TTestNode>(form.get());
  hidden->SetName("NotStored");
  hidden->SetParent(n1);
  // Leaves this node out of what is written, so its name must not occur in the expected text.
  hidden->Stored = false;
  return form;
}

// Published properties come first, then the node's own defined ones, Data and Lines, and its child
// objects last. A quote inside a string is doubled, and control or non-ASCII characters stand
// outside the quotes as decimal codes, so a tab is #9 and U+4E2D is #20013. The first item writes
// Offset = 0 although nobody set it, so that property is written whatever its value.
const char* const kFullText =
    "object Form1: TTestForm\n"
    "  object Node1: TTestNode\n"
    "    Int32 = -5\n"
    "    Int64 = 1099511627776\n"
    "    Letter = 'z'\n"
    "    Mode = tmSecond\n"
    "    Options = [toBold, toUnderline]\n"
    "    Single = 0.1\n"
    "    Double = 2.5\n"
    "    Flag = True\n"
    "    Text = 'It''s'#9'tab'\n"
    "    Caption = 'Gr'#252#223'e '#20013\n"
    "    Ref = Node2\n"
    "    Fill.Color = '#FF00FF00'\n"
    "    Fill.Kind = tmThird\n"
    "    Fill.Origin.X = 1.5\n"
    "    Position.Y = 12\n"
    "    Margins.Rect = '(1,2,3,4.5)'\n"
    "    Items = <\n"
    "      item\n"
    "        Color = 'red'\n"
    "        Offset = 0\n"
    "      end\n"
    "      item\n"
    "        Color = 'blue'\n"
    "        Offset = 1\n"
    "      end>\n"
    "    OnClick = ButtonClick\n"
    "    OnValue = ValueChanged\n"
    "    Data = {\n"
    "      000306090C0F1215181B1E2124272A2D303336393C3F4245484B4E5154575A5D\n"
    "      606366696C6F7275787B7E8184878A8D909396999C9FA2A5A8ABAEB1B4B7BABD\n"
    "      C0C3C6C9CCCF}\n"
    "    Lines = (\n"
    "      'one'\n"
    "      'two')\n"
    "    object Child1: TTestDerived\n"
    "      Int32 = 0\n"
    "      Hidden = 2\n"
    "      Extra = 'x'\n"
    "    end\n"
    "  end\n"
    "  object Node2: TTestNode\n"
    "  end\n"
    "end\n";

class ComponentStream : public ::testing::Test {
protected:
  // Without this, GetClass finds none of the test classes, and ReadTree returns null before it
  // reads anything.
  void SetUp() override { RegisterTestClasses(); }
};

TEST_F(ComponentStream, TextToObjectsToTextIsByteIdentical) {
  auto form = BuildFullTree();
  const std::string text = TextOf(form.get());
  EXPECT_EQ(text, Crlf(kFullText));

  auto copy = CreateUnique<TTestForm>();
  TStringStream in(text);
  ReadComponentText(in, copy.get());
  // Comparing the text of the copy covers the properties that get written. The checks below look
  // at what the text can't show, such as which object a reference or an event points to.
  EXPECT_EQ(TextOf(copy.get()), text);

  // What was read: names, field-free lookups, the reference resolved forwards, events bound to
  // the new form, the child attached to its parent.
  EXPECT_EQ(copy->Name(), "Form1");
  auto* n1 = dynamic_cast<TTestNode*>(copy->FindComponent("Node1"));
  ASSERT_NE(n1, nullptr);
  EXPECT_EQ(n1->Ref.Get(), copy->FindComponent("Node2"));
  EXPECT_EQ(n1->Caption, u"Gr\u00FC\u00DFe \u4E2D");
  EXPECT_EQ(n1->GetMargins()->Bottom, 4.5f);
  EXPECT_EQ(n1->Data.size(), 70u);
  ASSERT_EQ(n1->ChildCount(), 1);
  EXPECT_EQ(n1->Child(0)->InitializedAs, "TTestDerived");
  // Calling the events shows where they are bound: the calls must be logged in the copy, and the
  // source form's log must stay empty.
  n1->OnClick(n1);
  n1->OnValue(n1, 4);
  EXPECT_EQ(copy->Calls, (std::vector<std::string>{"ButtonClick:Node1", "ValueChanged:4"}));
  EXPECT_TRUE(form->Calls.empty());
}

// Two trees are written one after the other behind four bytes of other data. Reading the first
// must end exactly where the second starts, which also rules out a reader that assumes its tree
// begins at position 0.
TEST_F(ComponentStream, BinaryFormRoundTripsAndIsSelfDelimiting) {
  auto form = BuildFullTree();
  TMemoryStream bin;
  bin.WriteBuffer("junk", 4);
  WriteComponentBinary(bin, form.get());
  const std::int64_t second = bin.GetPosition();
  TTestNode* n2 = static_cast<TTestNode*>(form->FindComponent("Node2"));
  WriteComponentBinary(bin, n2);
  const std::int64_t end = bin.GetPosition();

  bin.SetPosition(4);
  auto copy = CreateUnique<TTestForm>();
  {
    // The inner scope ends the reader's life before the stream position is compared, so what
    // counts is where the stream stands once the reader is gone.
    TReader r(bin);
    r.ReadRootComponent(copy.get());
  }
  EXPECT_EQ(bin.GetPosition(), second);
  auto lone = CreateUnique<TTestNode>();
  {
    TReader r(bin);
    std::string cls, name;
    // Peeking at class and name must not use up the header, as the full read of the same object
    // follows on the same reader.
    r.PeekRootComponent(cls, name);
    EXPECT_EQ(cls, "TTestNode");
    EXPECT_EQ(name, "Node2");
    r.ReadRootComponent(lone.get());
  }
  EXPECT_EQ(bin.GetPosition(), end);
  EXPECT_EQ(TextOf(copy.get()), TextOf(form.get()));
  EXPECT_EQ(lone->Name(), "Node2");

  // The converters both ways.
  bin.SetPosition(4);
  TStringStream text;
  ObjectBinaryToText(bin, text);
  // The converter must stop at the end of the first tree too, though the second one follows
  // directly.
  EXPECT_EQ(bin.GetPosition(), second);
  EXPECT_EQ(text.DataString(), Crlf(kFullText));
  // Text gives doubles where objects give singles, so the way back is compared as text.
  text.SetPosition(0);
  TMemoryStream back;
  ObjectTextToBinary(text, back);
  back.SetPosition(0);
  TStringStream again;
  ObjectBinaryToText(back, again);
  EXPECT_EQ(again.DataString(), text.DataString());
}

TEST_F(ComponentStream, HandWrittenTextIsAccepted) {
  // LF line ends, odd spacing, raw UTF-8, "+" continuations, hexadecimal integers, lower-case
  // keywords and names, a signed special float.
  const char* text =
      "object TTestNode\n"
      "     int32=$10\n"
      "  caption = 'Gr\xC3\xBC' +\n"
      "    '\xC3\x9F'#101\n"
      "  text = 'a'#$41\n"
      "  Double = -Inf\n"
      "  Options = [ toitalic ]\n"
      "  flag = true\n"
      "  Data = { 0a 0B\n"
      " ff }\n"
      "  Items = <>\n"
      "  Lines = ()\n"
      "  OBJECT c: TTestNode END\n"
      "END";
  TComponent* root = ReadTree(nullptr, text, false, false);
  ASSERT_NE(root, nullptr) << LastError;
  TOwnedPtr<TComponent> own(root);
  auto* n = static_cast<TTestNode*>(root);
  // A dollar sign marks hexadecimal, so $10 is 16. In the same way #$41 below is character 65, the
  // letter A.
  EXPECT_EQ(n->Int32, 16);
  // The quoted pieces and the code #101, the letter e, join into one string across the "+" and the
  // line break.
  EXPECT_EQ(n->Caption, u"Gr\u00FC\u00DF" "e");
  EXPECT_EQ(n->Text, "aA");
  EXPECT_EQ(n->Double, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(n->Options, TTestOptions{TTestOption::toItalic});
  EXPECT_EQ(n->Data, (std::vector<std::uint8_t>{0x0A, 0x0B, 0xFF}));
  ASSERT_EQ(n->ChildCount(), 1);
  EXPECT_EQ(n->Child(0)->Name(), "c");
  // Writing brings the loose input into the standard form: names get their declared spelling,
  // properties their fixed order, and the empty Items and Lines vanish.
  EXPECT_EQ(TextOf(root),
            Crlf("object TTestNode\n  Int32 = 16\n  Options = [toItalic]\n  Double = -Inf\n  Flag = True\n"
                 "  Text = 'aA'\n  Caption = 'Gr'#252#223'e'\n  Data = {\n    0A0BFF}\n"
                 "  object c: TTestNode\n  end\nend\n"));
}

TEST_F(ComponentStream, UnregisteredRootClassGivesNull) {
  EXPECT_EQ(ReadTree(nullptr, "object X: TNotRegistered\nend\n", false, true), nullptr);
  auto owner = CreateUnique<TComponent>();
  // The root's class fails before anything is created, so the error hook is never asked and the
  // known class inside is not built either. The owner must stay empty.
  EXPECT_EQ(ReadTree(owner.get(), "object X: TNotRegistered\n  object Y: TTestNode\n  end\nend\n", true, true),
            nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
}

// To skip a value the reader has to walk through its whole structure, here a list holding a
// collection with a set in it. Stopping too early would make it take the rest of the value for
// properties.
TEST_F(ComponentStream, IgnoredErrorsSkipTheBadPartAndReadTheRest) {
  const char* text =
      "object Root: TTestNode\n"
      "  Int32 = 1\n"
      "  NoSuchProperty = (\n"
      "    1\n"
      "    <item Deep = [a, b] end>)\n"
      "  Mode = tmBogus\n"
      "  Letter = 'too long'\n"
      "  Int64 = 'text'\n"
      "  Fill.NoSuch.X = 1\n"
      "  Ref = NoSuchComponent\n"
      "  OnClick = NoSuchHandler\n"
      "  Items = <\n"
      "    item\n"
      "      Bogus = 1\n"
      "      Color = 'kept'\n"
      "    end>\n"
      "  Text = 'after'\n"
      "  object Gone: TNotRegistered\n"
      "    Int32 = 2\n"
      "    object Inner: TTestNode\n"
      "    end\n"
      "  end\n"
      "  object Kept: TTestNode\n"
      "    Int32 = 3\n"
      "  end\n"
      "end\n";
  TComponent* root = ReadTree(nullptr, text, false, true);
  ASSERT_NE(root, nullptr);
  TOwnedPtr<TComponent> own(root);
  auto* n = static_cast<TTestNode*>(root);
  EXPECT_EQ(n->Int32, 1);
  // An unknown enumeration name leaves the property as it was after construction.
  EXPECT_EQ(n->Mode, TTestMode::tmNone);
  EXPECT_EQ(n->Text, "after");
  // The missing reference and the missing handler leave their properties empty and do not stop the
  // read.
  EXPECT_EQ(n->Ref.Get(), nullptr);
  EXPECT_FALSE(n->OnClick);
  ASSERT_EQ(n->GetItems()->Count(), 1);
  // The error is limited to the item's one bad property: the item stays and its next property is
  // read.
  EXPECT_EQ(n->GetItems()->ItemAs<TTestItem>(0)->Color, "kept");
  ASSERT_EQ(n->ChildCount(), 1);
  EXPECT_EQ(n->Child(0)->Name(), "Kept");
  EXPECT_EQ(n->Child(0)->Int32, 3);
  // Of the three child objects just one remains. Inner has a registered class but lies inside an
  // object of an unknown class, so it is dropped with it.
  EXPECT_EQ(root->ComponentCount(), 1);

  // Without the hook the first bad property fails the whole read; nothing is left over.
  EXPECT_EQ(ReadTree(nullptr, text, false, false), nullptr);
}

TEST_F(ComponentStream, ReferencesResolveForwardsAndSurviveACollectionReadTwice) {
  // The first collection's item is freed by the second reading of the property before the
  // forward reference is fixed up; only the live item gets it.
  const char* text =
      "object Root: TTestNode\n"
      "  Ref = Root.Later\n"
      "  Items = <\n"
      "    item\n"
      "      Target = Later\n"
      "    end>\n"
      "  Items = <\n"
      "    item\n"
      "      Color = 'second'\n"
      "      Target = later\n"
      "    end>\n"
      "  object Later: TTestNode\n"
      "    Ref = Root\n"
      "  end\n"
      "end\n";
  TComponent* root = ReadTree(nullptr, text, false, false);
  ASSERT_NE(root, nullptr) << LastError;
  TOwnedPtr<TComponent> own(root);
  auto* n = static_cast<TTestNode*>(root);
  TComponent* later = root->FindComponent("Later");
  ASSERT_NE(later, nullptr);
  // The name may be qualified by the root, as in "Root.Later", or stand alone, and "later" in the
  // second collection shows that case does not matter.
  EXPECT_EQ(n->Ref.Get(), later);
  EXPECT_EQ(static_cast<TTestNode*>(later)->Ref.Get(), root);
  ASSERT_EQ(n->GetItems()->Count(), 1);
  EXPECT_EQ(n->GetItems()->ItemAs<TTestItem>(0)->Target.Get(), later);

  // With every name blanked, references inside the stream still find what they named.
  TComponent* blank = ReadTree(nullptr, text, true, false);
  ASSERT_NE(blank, nullptr) << LastError;
  TOwnedPtr<TComponent> ownBlank(blank);
  auto* b = static_cast<TTestNode*>(blank);
  ASSERT_EQ(b->ChildCount(), 1);
  // The child's name is blank by now, so the reference has to be matched by the name in the
  // stream. A lookup among the finished components would find nothing.
  EXPECT_EQ(b->Ref.Get(), b->Child(0));
  EXPECT_EQ(b->Child(0)->Name(), "");
}

TEST_F(ComponentStream, WrittenTreeAndCloneHaveBlankNamesSourceKeepsItsName) {
  auto root = CreateUnique<TTestNode>();
  root->SetName("Named");
  TTestNode* child = Create<TTestNode>(root.get());
  child->SetName("NamedChild");
  child->SetParent(root.get());
  TTestNode* temp = Create<TTestNode>(root.get());
  temp->SetName("Temp");
  temp->SetParent(root.get());
  temp->Stored = false;

  // The blank applies to the root alone, so the child keeps its name in the text. Temp is not
  // stored and does not appear.
  EXPECT_EQ(TextOf(root.get(), true), Crlf("object TTestNode\n  object NamedChild: TTestNode\n  end\nend\n"));
  // Writing with a blank name must not change the component itself.
  EXPECT_EQ(root->Name(), "Named");

  // A clone: written with a blank root name, read back with every name blanked.
  TMemoryStream bin;
  WriteComponentBinary(bin, root.get(), true);
  bin.SetPosition(0);
  auto clone = CreateUnique<TTestNode>();
  TReader r(bin);
  // The binary form still holds the child's name, as the text above does, so blanking the root
  // when writing is not enough and the reader has to clear the rest.
  r.OnSetName = [](TReader&, TComponent*, std::string& n) { n.clear(); };
  r.ReadRootComponent(clone.get());
  EXPECT_EQ(clone->Name(), "");
  ASSERT_EQ(clone->ChildCount(), 1);  // the child that is not stored is not copied
  EXPECT_EQ(clone->Child(0)->Name(), "");
  EXPECT_EQ(root->Name(), "Named");
}

TEST_F(ComponentStream, LoadedRunsOnceOnEveryComponentParentsFirst) {
  const char* text =
      "object Form: TTestForm\n"
      "  object A: TTestNode\n"
      "    object A1: TTestNode\n"
      "      object A11: TTestNode\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object Button1: TTestNode\n"
      "    OnClick = ButtonClick\n"
      "  end\n"
      "end\n";
  std::vector<std::string> log;
  struct Recorder {
    static void Attach(TComponent* c, std::vector<std::string>* log) {
      // Just the nodes have a log to attach. The form is passed over here, so it does not appear
      // in the expected list.
      if (auto* n = dynamic_cast<TTestNode*>(c)) n->LoadLog = log;
    }
  };
  auto form = CreateUnique<TTestForm>();
  TStringStream in(text);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TReader r(bin);
  // The name hook sees each component before its properties: the place to attach the log.
  r.OnSetName = [&](TReader&, TComponent* c, std::string&) {
    Recorder::Attach(c, &log);
    // The flag must already be set when a component gets its name, so that setters running during
    // the read can tell.
    EXPECT_TRUE(c->IsLoading());
  };
  r.ReadRootComponent(form.get());
  // A11 comes before Button1, so the order goes down one branch before it starts the next. Level
  // by level, Button1 would stand second.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "A1", "A11", "Button1"}));
  for (int i = 0; i < form->ComponentCount(); ++i) EXPECT_FALSE(form->Components(i)->IsLoading());
  EXPECT_FALSE(form->IsLoading());
  ASSERT_NE(form->Button1, nullptr);  // the published field, bound by name
  form->Button1->OnClick(form->Button1);
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"ButtonClick:Button1"}));
}

// The reader's own weak references to what it builds go when it is done; weak references that
// others took meanwhile, or take afterwards, still follow their components to their end.
TEST_F(ComponentStream, WeakReferencesOutliveTheReadersOwn) {
  const char* text =
      "object Form: TTestForm\n"
      "  object A: TTestNode\n"
      "  end\n"
      "  object B: TTestNode\n"
      "  end\n"
      "end\n";
  auto form = CreateUnique<TTestForm>();
  TWeakRef<TComponent> keptWhileReading;
  TStringStream in(text);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TReader r(bin);
  r.OnSetName = [&](TReader&, TComponent* c, std::string& Name) {
    // Takes a weak reference in the middle of the read, while the reader may hold its own to the
    // same component. Dropping the reader's must leave this one linked.
    if (Name == "A") keptWhileReading = c;
  };
  r.ReadRootComponent(form.get());
  // The raw pointers stay usable until the Free calls below. After those, the weak references are
  // the means of asking what is alive.
  TComponent* a = form->FindComponent("A");
  TComponent* b = form->FindComponent("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(keptWhileReading.Get(), a);
  TWeakRef<TComponent> takenAfter(b);
  TWeakRef<TComponent> rootAfter(form.get());
  a->Free();
  // Freeing one component clears the references to it and leaves those to its neighbour alone.
  EXPECT_EQ(keptWhileReading.Get(), nullptr);
  EXPECT_EQ(takenAfter.Get(), b);
  b->Free();
  EXPECT_EQ(takenAfter.Get(), nullptr);
  // A and B have left the form by being freed, so the form must not free them again here.
  form.reset();
  EXPECT_EQ(rootAfter.Get(), nullptr);
}

TEST_F(ComponentStream, HandlerWithWrongSignatureIsAReadFailure) {
  const char* text =
      "object Form: TTestForm\n"
      "  object B: TTestNode\n"
      "    OnClick = ValueChanged\n"
      "  end\n"
      "end\n";
  auto form = CreateUnique<TTestForm>();
  TStringStream in(text);
  // OnClick passes the sender alone, while ValueChanged also takes a value. Binding them would
  // call the method with a missing argument, so the mismatch must be found while reading.
  EXPECT_THROW(ReadComponentText(in, form.get()), EReadError);
  EXPECT_EQ(form->ComponentCount(), 0);  // what was built is freed
  EXPECT_FALSE(form->IsLoading());
  EXPECT_EQ(ReadTree(nullptr, text, false, false), nullptr);
}

TEST_F(ComponentStream, MalformedTextFails) {
  // These objects are correctly closed, so the depth of 300 is the sole reason to refuse them. A
  // parser that calls itself for each level needs such a limit, or long input could exhaust the
  // stack.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "object TTestNode\n";
  for (int i = 0; i < 300; ++i) deep += "end\n";
  std::string deepList = "object TTestNode\n Lines = ";
  for (int i = 0; i < 300; ++i) deepList += "(";
  // Besides missing ends and stray words, the list has values that break a limit: {0A0} has an odd
  // number of digits, #99999 is above 65535, the largest UTF-16 unit, and twenty nines exceed a
  // 64-bit integer.
  const std::string cases[] = {
      "",
      "object",
      "object TTestNode",
      "object TTestNode\n  Int32 = \nend",
      "object TTestNode\n  Text = 'open\nend",
      "object TTestNode\n  Data = {0A0}\nend",
      "object TTestNode\n  Data = {0G}\nend",
      "object TTestNode\n  Text = #99999\nend",
      "object TTestNode\n  Options = [a,]\nend",
      "object TTestNode\n  Items = <item end\nend",
      "object TTestNode\n  Int32 = 1 2\nend",
      "object TTestNode\nend\nend",
      "thing TTestNode\nend",
      "object TTestNode\n  Int32 = 99999999999999999999\nend",
      "object TTestNode\n  @ = 1\nend",
      deep,
      deepList,
  };
  for (const std::string& text : cases) {
    TStringStream in(text);
    TMemoryStream out;
    EXPECT_THROW(ObjectTextToBinary(in, out), EReadError) << text.substr(0, 60);
    // The error hook is asked for here and still the result is null, because the text already
    // fails in the conversion, before a reader exists.
    EXPECT_EQ(ReadTree(nullptr, text, false, true), nullptr) << text.substr(0, 60);
  }
}

// A name the writer would refuse is refused on reading, with or without the error hook, so that
// no tree read from outside fails later when it is cloned or written.
TEST_F(ComponentStream, NamesTooLongToWriteFailTheRead) {
  // The longest permitted name and one a single character longer check both sides of the limit.
  const std::string longest(kMaxComponentNameLength, 'n');
  const std::string tooLong(kMaxComponentNameLength + 1, 'n');
  for (bool ignoreErrors : {false, true}) {
    // ReadTree leaves an old message in place, so without this the check below could pass on text
    // from an earlier read.
    LastError.clear();
    EXPECT_EQ(ReadTree(nullptr, "object TTestNode\n  Name = '" + tooLong + "'\nend\n", false, ignoreErrors), nullptr);
    EXPECT_NE(LastError.find("Name too long"), std::string::npos) << LastError;
    // The limit holds for a nested object as well, and its failure must discard the root too.
    EXPECT_EQ(ReadTree(nullptr, "object TTestNode\n  object TTestNode\n    Name = '" + tooLong + "'\n  end\nend\n", false,
                       ignoreErrors),
              nullptr);
  }
  TOwnedPtr<TComponent> ok(ReadTree(nullptr, "object TTestNode\n  Name = '" + longest + "'\nend\n", false, false));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Name(), longest);
  // A name that was accepted on reading must also be accepted on writing.
  EXPECT_NE(TextOf(ok.get()).find(longest), std::string::npos);

  auto node = CreateUnique<TTestNode>();
  EXPECT_THROW(node->SetName(tooLong), EComponentError);
  // The refused name must leave the old one, here the empty one, in place.
  EXPECT_EQ(node->Name(), "");
}

// A binary property above the bound fails the read and names the property, also under the hook
// that skips other bad values; the writer refuses to write one.
TEST_F(ComponentStream, BinaryPropertiesAboveTheBoundFailTheRead) {
  auto node = CreateUnique<TTestNode>();
  node->Data.assign(16, 0xAB);
  TMemoryStream small;
  WriteComponentBinary(small, node.get());
  std::vector<std::uint8_t> bin = small.Bytes();
  // The bytes that introduce the property: the name's length and its four letters, the value type,
  // then the size 16 as four bytes, lowest first. Searching for them finds the place without
  // counting through the rest of the stream.
  const std::uint8_t header[] = {4, 'D', 'a', 't', 'a', std::uint8_t(TValueType::vaBinary), 16, 0, 0, 0};
  const auto at = std::search(bin.begin(), bin.end(), std::begin(header), std::end(header));
  ASSERT_NE(at, bin.end());
  // From the match it is 5 bytes of name and 1 of type to the size, and 4 more to the data. Both
  // are kept as indexes because the insertion below invalidates iterators.
  const std::size_t lenAt = std::size_t(at - bin.begin()) + 6, dataAt = lenAt + 4;
  const std::uint32_t big = kMaxBinaryPropertySize + 1;
  // Overwrites the size, lowest byte first, to match the layout found above.
  for (int i = 0; i < 4; ++i) bin[lenAt + i] = std::uint8_t(big >> (8 * i));
  // Adds big - 16 bytes to the 16 present, so the data really is as long as the new size claims.
  // Otherwise the read could fail for lack of data and the bound would go untested.
  bin.insert(bin.begin() + std::ptrdiff_t(dataAt), big - 16, 0xCD);
  for (bool ignoreErrors : {false, true}) {
    TMemoryStream s;
    s.WriteBuffer(bin.data(), bin.size());
    s.SetPosition(0);
    auto target = CreateUnique<TTestNode>();
    TReader r(s);
    // The hook offers to skip the error, but an oversized value must end the read all the same.
    if (ignoreErrors) r.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
    try {
      r.ReadRootComponent(target.get());
      ADD_FAILURE() << "read a binary property above the bound";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find("Data"), std::string::npos) << e.what();
    }
    // The refused bytes must not reach the property, not even in part.
    EXPECT_TRUE(target->Data.empty());
  }
  TMemoryStream s;
  s.WriteBuffer(bin.data(), bin.size());
  s.SetPosition(0);
  TStringStream text;
  EXPECT_THROW(ObjectBinaryToText(s, text), EReadError);

  // The text form is refused while it is read, before the value is held in memory.
  std::string hex = "object TTestNode\n  Data = {";
  // Two digits make one byte, so this text stands for one byte more than the bound.
  hex.append(std::size_t{2} * (kMaxBinaryPropertySize + 1), 'A');
  hex += "}\nend\n";
  TStringStream in(hex);
  TMemoryStream out;
  try {
    ObjectTextToBinary(in, out);
    ADD_FAILURE() << "converted a binary property above the bound";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Data"), std::string::npos) << e.what();
  }

  node->Data.assign(kMaxBinaryPropertySize + 1, 0);
  TMemoryStream written;
  EXPECT_THROW(WriteComponentBinary(written, node.get()), EWriteError);
}

TEST_F(ComponentStream, TruncatedOrCorruptBinaryFailsAndFreesWhatItBuilt) {
  auto form = BuildFullTree();
  TMemoryStream bin;
  WriteComponentBinary(bin, form.get());
  const std::vector<std::uint8_t> good = bin.Bytes();
  // Cuts the stream at every length short of the whole, starting with nothing at all, so the end
  // falls once inside each header, size and value.
  for (std::size_t len = 0; len < good.size(); ++len) {
    TMemoryStream cut;
    cut.WriteBuffer(good.data(), len);
    cut.SetPosition(0);
    auto target = CreateUnique<TTestForm>();
    TReader r(cut);
    // Even when told to skip errors, the reader must fail on a cut stream, since there is no next
    // part to go on with.
    r.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
    EXPECT_THROW(r.ReadRootComponent(target.get()), EReadError) << len;
    EXPECT_EQ(target->ComponentCount(), 0) << len;
  }
  // Every single byte flipped: a failure or a tree, never a crash (the sanitizers judge).
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::vector<std::uint8_t> bad = good;
    // The mask is not zero, so the byte is certain to change.
    bad[i] ^= 0x5A;
    TMemoryStream s;
    s.WriteBuffer(bad.data(), bad.size());
    s.SetPosition(0);
    auto target = CreateUnique<TTestForm>();
    TReader r(s);
    r.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
    try {
      r.ReadRootComponent(target.get());
    } catch (const EReadError&) {
      // A changed byte may still give a readable tree, so a throw is not required. When it does
      // throw, the components built so far must be gone.
      EXPECT_EQ(target->ComponentCount(), 0) << i;
    }
    TStringStream text;
    s.SetPosition(0);
    try {
      // The converter gets the same damaged bytes without creating components. EReadError is the
      // one type caught, so any other exception fails the test.
      ObjectBinaryToText(s, text);
    } catch (const EReadError&) {
    }
  }
}

TEST_F(ComponentStream, CategoriesTakeNewestFirst) {
  // The list is shared by the whole program, so what earlier registrations left must go before its
  // size is checked.
  ClearClassCategories();
  RegisterClassCategory("First", {&TTestNode::StaticClassInfo(), &TTestDerived::StaticClassInfo()});
  RegisterClassCategory("Second", {&TTestForm::StaticClassInfo()});
  const auto& list = ClassCategories();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Category, "Second");
  EXPECT_EQ(list[0].Class, &TTestForm::StaticClassInfo());
  // Newest first also holds within one call: TTestDerived was given after TTestNode and stands
  // before it.
  EXPECT_EQ(list[1].Class, &TTestDerived::StaticClassInfo());
  EXPECT_EQ(list[2].Class, &TTestNode::StaticClassInfo());
  EXPECT_EQ(GetClass("TTestForm"), &TTestForm::StaticClassInfo());
  ClearClassCategories();
  EXPECT_TRUE(ClassCategories().empty());
}

}  // namespace

namespace {

// A compound whose two parts carry values of their own, the editor's two levels deep.
TOwnedPtr<TTestCompound> BuildCompound() {
  auto box = CreateUnique<TTestCompound>();
  box->SetName("Box");
  box->Int32 = 5;
  box->GetLabel()->Text = "Caption";
  box->GetLabel()->Int32 = 3;
  // Accented letters at both ends make the expected text start and end with a character code:
  // #233't'#233.
  box->GetEditor()->Caption = u"\u00E9t\u00E9";
  box->GetEditor()->GetFill()->Color = "#FF00FF00";
  return box;
}

void ExpectCompoundRead(TComponent* Root) {
  // A failed ASSERT leaves this helper alone, not the test that called it. The message from
  // ReadTree is printed to explain a null root.
  ASSERT_NE(Root, nullptr) << LastError;
  auto* box = dynamic_cast<TTestCompound*>(Root);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Int32, 5);
  // The parts are the compound's own, made by its construction, not read as children.
  EXPECT_EQ(box->ChildCount(), 2);
  EXPECT_EQ(box->ComponentCount(), 2);
  EXPECT_EQ(box->GetLabel()->Text, "Caption");
  EXPECT_EQ(box->GetLabel()->Int32, 3);
  EXPECT_EQ(box->GetEditor()->Caption, u"\u00E9t\u00E9");
  EXPECT_EQ(box->GetEditor()->GetFill()->Color, "#FF00FF00");
  EXPECT_EQ(box->GetEditor()->LoadedCount, 0) << "a part is not read as a component of its own";
}

}  // namespace

TEST_F(ComponentStream, SubComponentsStreamInsideTheirOwnerInTextAndBinaryForm) {
  auto box = BuildCompound();
  const std::string text = TextOf(box.get());
  // The parts' properties appear as paths of the compound, down to Editor.Fill.Color, and no
  // nested object block is written. The reader can follow such paths because the parts already
  // exist once the compound is constructed.
  EXPECT_EQ(text, Crlf("object Box: TTestCompound\n  Int32 = 5\n  Caption1.Int32 = 3\n"
                       "  Caption1.Text = 'Caption'\n  Editor.Caption = #233't'#233\n"
                       "  Editor.Fill.Color = '#FF00FF00'\nend\n"));
  TComponent* fromText = ReadTree(nullptr, text, false, false);
  TOwnedPtr<TComponent> ownText(fromText);
  ExpectCompoundRead(fromText);
  EXPECT_EQ(TextOf(fromText), text);

  TMemoryStream bin;
  // Writer and reader are temporaries, each destroyed at the end of its statement, so the stream
  // position used afterwards is the one they leave behind.
  TWriter(bin).WriteRootComponent(box.get());
  bin.SetPosition(0);
  auto again = CreateUnique<TTestCompound>();
  TReader(bin).ReadRootComponent(again.get());
  ExpectCompoundRead(again.get());
  // The read must use up the whole stream, with nothing of the parts left behind.
  EXPECT_EQ(bin.GetPosition(), static_cast<std::int64_t>(bin.Bytes().size()));
}

TEST_F(ComponentStream, AReferenceToAnotherComponentsPartStaysAReference) {
  // Only the owner streams a part in place; a component that merely refers to it writes its name.
  auto form = CreateUnique<TTestForm>();
  form->SetName("Form1");
  auto* box = Create<TTestCompound>(form.get());
  box->SetName("Box");
  auto* other = Create<TTestNode>(form.get());
  other->SetName("Other");
  // Other now refers to a part that belongs to Box. If ownership were not checked, the writer
  // would put the editor's properties under Ref.
  other->SetRef(box->GetEditor());
  const std::string text = TextOf(form.get());
  // The part is named through its owner, since the form holds Box and not the editor directly.
  EXPECT_NE(text.find("Ref = Box.Editor"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ref.Caption"), std::string::npos) << text;
}
