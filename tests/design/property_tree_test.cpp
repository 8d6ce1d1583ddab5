// The property inspector: its rows (nested for owned objects, none for events and disabled
// names), the editor each kind of property gets, values written from the editors, refused
// values, a pending edit kept when another row is chosen, the font editor, and an inspected
// object that goes away.
#include <gtest/gtest.h>

#include "../controls/kx_controls_fixture.h"
#include "kx_dialog_hook.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_property_tree.h"

namespace kx::test {

// A component whose one property cannot be read.
class TUnreadable : public TComponent {
  // Pairs with KX_IMPLEMENT_CLASS below, where the two properties are registered. The inspector
  // finds rows through class information, so a getter and setter that are not registered there
  // would get no row.
  KX_CLASS(TUnreadable, TComponent)
  std::string Broken() const { throw Exception("cannot be read"); }
  // Broken has a setter although it does nothing, so the failure under test comes from reading the
  // value and not from a missing setter.
  void SetBroken(const std::string&) {}
  int Count() const { return 7; }
  void SetCount(int) {}
};

// The order matters: Broken is registered ahead of Count, so a listing that stopped at the
// exception would lose the Count row and the test would notice.
KX_IMPLEMENT_CLASS(TUnreadable) {
  b.Property("Broken", &TUnreadable::Broken, &TUnreadable::SetBroken);
  b.Property("Count", &TUnreadable::Count, &TUnreadable::SetCount);
}

namespace {

// Gives each test a new inspector and a text object to inspect. SetUp does not select the text, so
// a test can prepare the object or the disabled names before the rows are made.
class InspectorTest : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    RegisterInspectorClasses();
    // A function-local static is initialised once per process, so these four registrations run for
    // the first test alone, while the lines above run again for each test.
    static const bool registered = [] {
      RegisterPlatformClasses();
      RegisterPathDesigner();
      RegisterBrushDesigner();
      RegisterBitmapEditor();
      return true;
    }();
    (void)registered;
    // The height is kept small on purpose: the pointer test needs more rows than fit, so that the
    // scroll bar is visible.
    inspector = Place<TkxInspector>(0, 0, 280, 260);
    text = Make<TkxText>();
    text->SetText(u"hello");
  }
  // Each row carries its property name in StringTag. ItemAt reaches top-level rows, so nested ones
  // such as Font.Size do not appear in the result.
  std::vector<std::string> TopLevelNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < inspector->Count(); ++i) names.push_back(inspector->ItemAt(i)->StringTag);
    return names;
  }
  // EXPECT_NE records a missing row but does not stop the test, so the null case is handled here.
  // The text "<no label>" keeps a missing label apart from an empty value, which some tests
  // expect.
  std::u16string LabelText(const std::string& Path) {
    TkxTreeViewItem* row = inspector->RowByPath(Path);
    EXPECT_NE(row, nullptr) << Path;
    TkxLabel* label = row ? inspector->ValueLabel(row) : nullptr;
    return label ? label->Text() : u"<no label>";
  }
  // Choosing a row puts its editor in place and also commits whatever was still pending in the row
  // before, so a call here can write a property or show a message.
  TkxTreeViewItem* Choose(const std::string& Path) {
    TkxTreeViewItem* row = inspector->RowByPath(Path);
    EXPECT_NE(row, nullptr) << Path;
    inspector->SetSelected(row);
    return row;
  }
  // Types into the text editor and presses Enter, which commits it.
  void TypeAndEnter(const std::u16string& S) {
    // SetText alone leaves the edit pending. The Return key below is what writes it, with ch left
    // at 0 because the key is given by its code.
    inspector->TextEditor()->SetText(S);
    std::uint16_t key = VK_RETURN;
    char16_t ch = 0;
    inspector->TextEditor()->KeyDown(key, ch, {});
  }

  TkxInspector* inspector = nullptr;
  TkxText* text = nullptr;
  // As a member it is constructed before SetUp runs. It records messages and font requests, so
  // tests can count them and no dialog waits for a user.
  TDialogTestHook dialogs;
};

TEST_F(InspectorTest, EmptyWithoutAnObject) {
  EXPECT_EQ(inspector->Count(), 0);
  EXPECT_EQ(inspector->ActiveEditor(), nullptr);
  inspector->SetSelectedObject(text);
  EXPECT_GT(inspector->Count(), 0);
  inspector->SetSelectedObject(nullptr);
  EXPECT_EQ(inspector->Count(), 0);
  EXPECT_EQ(inspector->ActiveEditor(), nullptr);
  EXPECT_EQ(inspector->RowByPath("Text"), nullptr);
}

TEST_F(InspectorTest, RowsFollowTheClassInformation) {
  // The expected names are computed from the same class information the inspector uses, so a
  // property added to the text class later does not break this test.
  inspector->SetSelectedObject(text);
  const std::vector<std::string> names = TopLevelNames();
  // Inherited properties first, in declaration order; events get no row.
  std::vector<std::string> expected;
  for (const TPropInfo* p : text->ClassInfo().Properties())
    if (p->Kind() != TPropKind::pkMethod) expected.push_back(p->Name());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(inspector->RowByPath("OnClick"), nullptr);
  EXPECT_EQ(inspector->RowByPath(expected.front()), inspector->ItemAt(0));

  // Values as the row shows them, by kind.
  struct Case {
    const char* Path;
    std::u16string Shown;
  } cases[] = {
      {"Text", u"hello"},               // wide string
      {"Width", u"50"},                 // float
      {"Visible", u"True"},             // Boolean
      {"Align", u"kaNone"},             // enumeration
      {"Font", u"TkxFont"},             // an owned object: its class
      {"Font.Family", u"Tahoma"},       // nested rows
      {"Font.Size", u"11"},
      {"Font.Style", u"kxFontRegular"},
      {"Parent", u""},                  // a scene object reference that holds nothing
  };
  for (const Case& c : cases) EXPECT_EQ(LabelText(c.Path), c.Shown) << c.Path;

  TkxTreeViewItem* font = inspector->RowByPath("Font");
  EXPECT_FALSE(font->IsExpanded()) << "object rows start collapsed";
  EXPECT_EQ(inspector->RowByPath("Font.Size")->ParentItem(), font);
  EXPECT_EQ(inspector->RowByPath("Font.Size")->StringTag, "Size");
  // ObjectTag holds the object that owns the property, not the property's value. For Font.Size
  // that is the font, so ObjectTag and StringTag together are enough to read or write a nested
  // property.
  EXPECT_EQ(inspector->RowByPath("Font.Size")->ObjectTag, text->Font());
}

// A value of many lines or many characters: its label shows the first line and no more than a
// row can show, its editor the whole value.
TEST_F(InspectorTest, ALongValueShowsItsBeginningInTheLabel) {
  const std::u16string line(100000, u'x');
  // One character stored as two UTF-16 units. After 999 letters it fills units 1000 and 1001, so a
  // cut at 1000 would split it; the label has to stop at 999 instead.
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* Name;
    std::u16string Value;
    std::u16string Shown;
  } cases[] = {
      {"lines", u"first line\r\nsecond line\r\nthird", u"first line"},
      {"long", line, line.substr(0, 1000)},
      {"a pair at the cut", std::u16string(999, u'a') + pair + u"b", std::u16string(999, u'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    text->SetText(c.Value);
    // The text was changed directly on the object, not through the inspector. Dropping the object
    // and selecting it again builds the rows from the new value.
    inspector->SetSelectedObject(nullptr);
    inspector->SetSelectedObject(text);
    EXPECT_EQ(LabelText("Text"), c.Shown);
    Choose("Text");
    EXPECT_EQ(inspector->TextEditor()->Text(), c.Value);
    // The added mark falls beyond what the label shows in all three cases: on the third line, at
    // character 100001, and after the pair. The editor must therefore write the whole value while
    // the label stays the same.
    TypeAndEnter(c.Value + u"!");
    EXPECT_EQ(text->Text(), c.Value + u"!");
    EXPECT_EQ(LabelText("Text"), c.Shown) << "the label shows the written value the same way";
  }
}

TEST_F(InspectorTest, SceneObjectsAreNotEntered) {
  auto* parent = Make<TkxRectangle>();
  text->SetParent(parent);
  inspector->SetSelectedObject(text);
  EXPECT_EQ(LabelText("Parent"), u"TkxRectangle");
  EXPECT_EQ(inspector->RowByPath("Parent.Width"), nullptr);
  // Looks at the row itself as well, so child rows that exist but cannot be found by path would
  // still fail the test.
  EXPECT_EQ(inspector->RowByPath("Parent")->Content()->ChildCount(), 0);
}

TEST_F(InspectorTest, DisabledPropertiesGetNoRow) {
  TStringList disabled;
  disabled.Add("Font");
  disabled.Add("width");
  // Set before the object is selected, so the names are already known when the rows are made.
  inspector->SetDisabledProperties(&disabled);
  inspector->SetSelectedObject(text);
  EXPECT_EQ(inspector->RowByPath("Font"), nullptr);
  EXPECT_EQ(inspector->RowByPath("Font.Size"), nullptr);
  EXPECT_EQ(inspector->RowByPath("Width"), nullptr) << "names are matched as the list matches them";
  EXPECT_NE(inspector->RowByPath("Height"), nullptr);
}

TEST_F(InspectorTest, EachKindGetsItsEditor) {
  inspector->SetSelectedObject(text);
  struct Case {
    const char* Path;
    // The editors are fetched before any row is chosen and compared by address below: the
    // inspector reuses the same three controls for its rows and does not make one per row.
    TkxControl* Editor;
    std::u16string Text;
  } cases[] = {
      {"Width", inspector->TextEditor(), u"50"},
      {"Text", inspector->TextEditor(), u"hello"},
      {"Align", inspector->ChoiceEditor(), u"kaNone"},
      {"Visible", inspector->ChoiceEditor(), u"True"},
      {"Font", inspector->EditButton(), u"Edit..."},
      {"Parent", inspector->EditButton(), u"Edit..."},
  };
  for (const Case& c : cases) {
    TkxTreeViewItem* row = Choose(c.Path);
    TkxControl* editor = inspector->ActiveEditor();
    // Stops the test on a mismatch, because the unchecked cast on the next line relies on the
    // editor being one of the three expected controls.
    ASSERT_EQ(editor, c.Editor) << c.Path;
    EXPECT_EQ(static_cast<TkxTextControl*>(editor)->Text(), c.Text) << c.Path;
    // The editor covers the row's value label, which is hidden meanwhile.
    EXPECT_EQ(editor->ObjectTag, inspector->ValueLabel(row)) << c.Path;
    EXPECT_FALSE(inspector->ValueLabel(row)->Visible()) << c.Path;
    EXPECT_GE(editor->Position()->X(), inspector->Divider()->Position()->X() + inspector->Divider()->Width());
    int visible = 0;
    // The casts give the braced list one element type; the three editors have different pointer
    // types, from which the loop could not deduce one.
    for (TkxControl* e : {static_cast<TkxControl*>(inspector->TextEditor()),
                          static_cast<TkxControl*>(inspector->ChoiceEditor()),
                          static_cast<TkxControl*>(inspector->EditButton())})
      visible += e->Visible();
    EXPECT_EQ(visible, 1) << c.Path;
  }
  // Moving on shows the previous row's label again.
  EXPECT_TRUE(inspector->ValueLabel(inspector->RowByPath("Width"))->Visible());
}

TEST_F(InspectorTest, ChoicesListEveryValueAndWriteAtOnce) {
  inspector->SetSelectedObject(text);
  // The change is made after selection, so RebuildRows is needed to read it again. Starting from
  // kaClient instead of the initial kaNone shows that the box takes its index from the value.
  text->SetAlign(TkxAlign::kaClient);
  inspector->RebuildRows();
  Choose("Align");
  TkxPopupBox* choice = inspector->ChoiceEditor();
  // The enumeration value passed here serves to pick the type. Items are listed in declaration
  // order, which lets the checks below use int(TkxAlign::kaTop) as an item index.
  const TEnumInfo& info = EnumInfoOf(TkxAlign{});
  ASSERT_EQ(choice->Items()->Count(), info.Count());
  for (int i = 0; i < info.Count(); ++i) EXPECT_EQ(Utf16ToUtf8((*choice->Items())[i]), info.Name(i));
  EXPECT_EQ(choice->ItemIndex(), int(TkxAlign::kaClient));

  // Setting the index is the whole edit: unlike typed text, a choice needs no Enter.
  choice->SetItemIndex(int(TkxAlign::kaTop));
  EXPECT_EQ(text->Align(), TkxAlign::kaTop);
  EXPECT_EQ(LabelText("Align"), u"kaTop");

  Choose("Visible");
  ASSERT_EQ(choice->Items()->Count(), 2);
  // Item 0 is False and item 1 is True, so this turns the visible text off.
  choice->SetItemIndex(0);
  EXPECT_FALSE(text->Visible());
  EXPECT_EQ(LabelText("Visible"), u"False");
}

TEST_F(InspectorTest, TypedValuesAreWritten) {
  inspector->SetSelectedObject(text);
  Choose("Width");
  // 72.5 has an exact float form, so the value can be compared for equality.
  TypeAndEnter(u"72.5");
  EXPECT_EQ(text->Width(), 72.5f);
  EXPECT_EQ(LabelText("Width"), u"72.5");

  // A nested row writes into the owned object.
  inspector->RowByPath("Font")->SetIsExpanded(true);
  Choose("Font.Size");
  TypeAndEnter(u"14");
  EXPECT_EQ(text->Font()->Size(), 14);

  Choose("Text");
  TypeAndEnter(u"bye");
  EXPECT_EQ(text->Text(), u"bye");
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(InspectorTest, RefusedTextLeavesThePropertyAsItWas) {
  inspector->SetSelectedObject(text);
  struct Case {
    const char* Path;
    std::u16string Typed;
  } cases[] = {
      {"Width", u"wide"},       // not a number
      {"Font.Size", u"1,5"},    // not a number either
      {"Text", u""},            // fine: the control case
  };
  for (const Case& c : cases) {
    const std::u16string before = LabelText(c.Path);
    // The owner differs by case: the text for Width, its font for Font.Size. The value is read
    // from that owner as well as from the label, since a label could look right while the property
    // had changed.
    TObject* instance = static_cast<TObject*>(inspector->RowByPath(c.Path)->ObjectTag);
    const std::string valueBefore = GetPropText(instance, *GetPropInfo(instance, inspector->RowByPath(c.Path)->StringTag));
    Choose(c.Path);
    // Counted afresh for each case, so every refusal has to add exactly one message whatever came
    // before it.
    const std::size_t shown = dialogs.Messages().size();
    // The empty string marks the control case, which is accepted and leaves the loop early through
    // continue.
    const bool refused = c.Typed != u"";
    if (!refused) {
      TypeAndEnter(c.Typed);
      EXPECT_EQ(text->Text(), u"") << "a text property takes any text";
      continue;
    }
    // No exception leaves the editor: the refusal is shown to the user.
    EXPECT_NO_THROW(TypeAndEnter(c.Typed)) << c.Path;
    EXPECT_EQ(dialogs.Messages().size(), shown + 1) << c.Path;
    EXPECT_EQ(GetPropText(instance, *GetPropInfo(instance, inspector->RowByPath(c.Path)->StringTag)), valueBefore)
        << c.Path;
    EXPECT_EQ(LabelText(c.Path), before) << c.Path;
    EXPECT_EQ(inspector->TextEditor()->Text(), before) << "the editor shows the kept value again: " << c.Path;
  }

  // A read-only Boolean refuses its other choice; the box goes back to the value.
  Choose("IsVisible");
  const std::size_t shown = dialogs.Messages().size();
  EXPECT_NO_THROW(inspector->ChoiceEditor()->SetItemIndex(0));
  EXPECT_EQ(dialogs.Messages().size(), shown + 1);
  // Index 1 is True. The box had already moved to 0 when the write was refused, so the inspector
  // has to put it back.
  EXPECT_EQ(inspector->ChoiceEditor()->ItemIndex(), 1);
  EXPECT_EQ(LabelText("IsVisible"), u"True");
}

TEST_F(InspectorTest, PendingEditIsKeptWhenAnotherRowIsChosen) {
  inspector->SetSelectedObject(text);
  Choose("Height");
  // Typed, but neither Enter nor a focus change yet.
  inspector->TextEditor()->SetText(u"33");
  Choose("Width");
  EXPECT_EQ(text->Height(), 33);
  EXPECT_EQ(LabelText("Height"), u"33");
  EXPECT_EQ(inspector->TextEditor()->Text(), u"50") << "the editor moved on to the new row";
  EXPECT_EQ(text->Width(), 50) << "the new row is untouched";

  // A refused pending edit is shown and the choice still moves on.
  inspector->TextEditor()->SetText(u"x");
  Choose("Text");
  EXPECT_EQ(text->Width(), 50);
  // A count of one also proves that committing 33 to Height above raised no message.
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(inspector->TextEditor()->Text(), u"hello");
}

TEST_F(InspectorTest, EditButtonOpensTheFontDialog) {
  inspector->SetSelectedObject(text);
  text->Font()->SetStyle(TkxFontStyle::kxFontBold);
  Choose("Font");
  TFontInfo chosen;
  chosen.Name = "Serif";
  // Font heights are negative in the dialog data and sizes positive in the font: -15 comes back as
  // size 15 below, and size 11 goes out as -11.
  chosen.Height = -15;
  chosen.Italic = true;
  // The answer has to be in place before the click, because the dialog is asked for and answered
  // inside Click.
  dialogs.AnswerFont(chosen);
  inspector->EditButton()->Click();
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Font.Name, "Tahoma");
  EXPECT_EQ(dialogs.Requests[0].Font.Height, -11);
  EXPECT_TRUE(dialogs.Requests[0].Font.Bold);
  EXPECT_FALSE(dialogs.Requests[0].Font.Italic);
  EXPECT_EQ(text->Font()->Family(), "Serif");
  EXPECT_EQ(text->Font()->Size(), 15);
  // Bold was set before the dialog and is gone now: the chosen style replaces the old one and is
  // not added to it.
  EXPECT_EQ(text->Font()->Style(), TkxFontStyle::kxFontItalic);
  EXPECT_EQ(LabelText("Font.Family"), u"Serif");

  // A property that holds nothing: the button shows and does nothing.
  Choose("Parent");
  EXPECT_EQ(inspector->ActiveEditor(), inspector->EditButton());
  inspector->EditButton()->Click();
  EXPECT_EQ(dialogs.Requests.size(), 1u);
}

TEST_F(InspectorTest, EditButtonOpensThePathDesigner) {
  auto* path = Make<TkxPath>();
  path->Data()->SetData("M 0 0 L 10 0 Z");
  // Taken from GetData and not from the literal, since the path may write its data in another form
  // than it was given.
  const std::string before = path->Data()->GetData();
  inspector->SetSelectedObject(path);
  Choose("Data");
  ASSERT_EQ(inspector->ActiveEditor(), inspector->EditButton());
  // Must be called before Click, which does not return until the modal designer closes; the idle
  // action runs meanwhile and ends it. Result is captured by value because the action outlives
  // this call.
  auto designer = [](TModalResult Result) {
    Application().QueueIdle([Result] {
      for (TCustomForm* f : Application().Forms())
        if (auto* d = dynamic_cast<TkxPathDataDesigner*>(f)) {
          d->PathData->SetText(u"M 0 0 L 20 20 L 0 20 Z");
          d->SetModalResult(Result);
        }
    });
  };
  designer(mrCancel);
  inspector->EditButton()->Click();
  EXPECT_EQ(path->Data()->GetData(), before) << "cancelled: untouched";
  designer(mrOk);
  inspector->EditButton()->Click();
  TkxPathData typed;
  typed.SetData("M 0 0 L 20 20 L 0 20 Z");
  EXPECT_EQ(path->Data()->GetData(), typed.GetData());
}

TEST_F(InspectorTest, PointerOverAValueReachesTheInspector) {
  inspector->SetSelectedObject(text);
  ASSERT_TRUE(inspector->ScrollBar()->Visible()) << "more rows than fit";
  TkxLabel* label = inspector->ValueLabel(inspector->ItemAt(2));
  // The scene takes absolute coordinates, so the point inside the label is converted before it is
  // used for the mouse events.
  const TkxPoint p = label->LocalToAbsolute(PointOf(20, 5));
  // A press on the value chooses its row; the wheel over it scrolls the rows.
  scene->MouseDown(TMouseButton::mbLeft, {}, p.X, p.Y);
  scene->MouseUp(TMouseButton::mbLeft, {}, p.X, p.Y);
  EXPECT_EQ(inspector->Selected(), inspector->ItemAt(2));
  // MouseWheel is given no position, so the pointer is first moved over the label to decide what
  // the wheel reaches.
  scene->MouseMove({}, p.X + 1, p.Y);
  scene->MouseWheel({}, -120);
  EXPECT_GT(inspector->ScrollBar()->Value(), 0);
}

TEST_F(InspectorTest, EditButtonOpensTheBrushDesignerOnTheBrush) {
  auto* rect = Make<TkxRectangle>();
  inspector->SetSelectedObject(rect);
  Choose("Fill");
  inspector->EditButton()->Click();
  TkxBrushDesign* designer = ActiveBrushDesigner();
  ASSERT_NE(designer, nullptr) << "opened without waiting: it is modeless";
  // Compares addresses: the designer works on the rectangle's own brush, not on a copy.
  EXPECT_EQ(designer->EditedBrush(), rect->Fill());
  // Nothing here closes the modeless designer by itself, so it is freed before the test ends and
  // does not stay open into later ones.
  designer->Free();
}

TEST_F(InspectorTest, UnreadablePropertyLeavesItsRowEmpty) {
  TOwnedPtr<TUnreadable> odd = CreateUnique<TUnreadable>();
  inspector->SetSelectedObject(odd.get());
  EXPECT_EQ(LabelText("Broken"), u"");
  EXPECT_EQ(LabelText("Count"), u"7") << "the rows after it are listed";
  // The exception came while rows were being built; an inspector left in its updating state would
  // show that the build was not ended properly.
  EXPECT_FALSE(inspector->Updating());
  Choose("Count");
  EXPECT_EQ(inspector->ActiveEditor(), inspector->TextEditor());
  // Lets go of the object while it still exists; odd destroys it at the end of this scope.
  inspector->SetSelectedObject(nullptr);
}

TEST_F(InspectorTest, EditButtonOpensTheBitmapEditor) {
  auto* image = Make<TkxImage>();
  image->Bitmap()->SetSize(40, 30);
  inspector->SetSelectedObject(image);
  Choose("Bitmap");
  // The editor clears its picture, then closes as Result says.
  auto clearAnd = [](TModalResult Result) {
    Application().QueueIdle([Result] {
      TkxBitmapEditor* editor = OpenBitmapEditor();
      ASSERT_NE(editor, nullptr);
      // Calls the clear handler directly in both runs, so the Cancel run shows that the editor's
      // changes stay away from the image until OK.
      editor->Button3Click(nullptr);
      editor->SetModalResult(Result);
    });
  };
  clearAnd(mrCancel);
  inspector->EditButton()->Click();
  EXPECT_EQ(image->Bitmap()->Width(), 40) << "cancelled: the bitmap is untouched";
  clearAnd(mrOk);
  inspector->EditButton()->Click();
  // A cleared picture is stored as 1 by 1, not 0 by 0, so the size tells it from the untouched 40
  // by 30.
  EXPECT_EQ(image->Bitmap()->Width(), 1);
  EXPECT_EQ(image->Bitmap()->Height(), 1);
}

TEST_F(InspectorTest, InspectedObjectThatGoesEmptiesTheInspector) {
  inspector->SetSelectedObject(text);
  Choose("Width");
  // Freed while its Width row is being edited and without deselecting it first, so the inspector
  // has to notice the loss on its own.
  text->Free();
  text = nullptr;
  EXPECT_EQ(inspector->SelectedObject(), nullptr);
  EXPECT_EQ(inspector->Count(), 0);
  EXPECT_EQ(inspector->ActiveEditor(), nullptr);
  // A late commit from the editor finds nothing to write to.
  inspector->TextEditor()->SetText(u"3");
  // There is no value to compare here: the check is that committing with no inspected object
  // passes without a crash or an exception.
  inspector->TextEditor()->Change();
}

}  // namespace
}  // namespace kx::test
