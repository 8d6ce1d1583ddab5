// The style designer, driven inside EditResources the way a user meets it: one style shown at a
// time, the design hook linking the scene, the tree and the inspector, deleting and inserting
// objects, saving and loading style files, Apply and Cancel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "../controls/kx_controls_fixture.h"
#include "kx_dialog_hook.h"
#include "kx_dsgn_styles.h"
#include "kx_files.h"
#include "kx_form_designer.h"
#include "kx_property_editors.h"
#include "kx_temp_folder.h"

namespace kx::test {
namespace {

// A root holding three styles and a named brush.
constexpr const char* kThreeStyles = R"(object TkxBackground
  Width = 400
  Height = 300
  Fill.Style = kxBrushSolid
  Fill.Color = '#FF202020'
  object TkxLayout
    Width = 100
    Height = 40
    ResourceName = 'first'
    Locked = True
    object TkxRectangle
      ResourceName = 'background'
    end
  end
  object TkxLayout
    Width = 120
    Height = 60
    ResourceName = 'second'
    Locked = True
    object TkxRectangle
      ResourceName = 'background'
      Fill.Color = '#FF0000FF'
      object TkxText
        ResourceName = 'text'
      end
    end
  end
  object TkxLayout
    Width = 80
    Height = 20
    ResourceName = 'third'
    object TkxEllipse
    end
  end
  object TkxBrushObject
    ResourceName = 'accent'
  end
end
)";

// The window exists only while EditResources runs, so each test does its work in a body passed to
// Edit and checks the component's text or the written files after Edit returns. Bodies call the
// window's handlers directly, with a null sender where one is expected, rather than sending mouse
// or key events.
class StyleDesignerTest : public StyledTest {
protected:
  void SetUp() override {
    StyledTest::SetUp();
    // The initialiser of a function-local static runs once per process, so the classes are
    // registered by the first test's SetUp and not again by later ones.
    static const bool registered = [] {
      RegisterPlatformClasses();
      RegisterStyleDesignerClasses();
      return true;
    }();
    (void)registered;
    // The base SetUp has to run first, because the component is created on its scene.
    resources = Create<TkxResources>(scene);
    resources->Resource()->SetText(kThreeStyles);
  }

  // Runs Body with the open window from inside EditResources; the window is cancelled
  // afterwards unless Body closed it.
  void Edit(const std::function<void(TkxStyleDesigner&)>& Body) {
    // Shows that Body was reached. The ASSERT_NE in the handler leaves only the lambda, and a
    // handler that never ran would report nothing, so both cases are caught by the check after
    // EditResources.
    bool ran = false;
    // Queued before EditResources because that call does not return until the window closes; the
    // handler runs from inside it, with the window already open. Capturing by reference works
    // since the locals outlive that call.
    Application().QueueIdle([&] {
      TkxStyleDesigner* w = OpenStyleDesigner();
      ASSERT_NE(w, nullptr);
      ran = true;
      // A fatal assertion inside Body returns from Body alone, so control still comes back here
      // and the next line closes the window instead of leaving EditResources waiting.
      Body(*w);
      // The window is looked up again since Body may have ended it, and a modal result that Body
      // already set is kept rather than overwritten with a cancel.
      if (OpenStyleDesigner() && w->ModalResult() == mrNone) w->SetModalResult(mrCancel);
    });
    EditResources(resources);
    EXPECT_TRUE(ran);
    EXPECT_EQ(OpenStyleDesigner(), nullptr);
  }

  // The Index-th style of the edited root (a background root also holds its own style clone).
  static TkxObject* Style(TkxStyleDesigner& W, int Index) {
    TkxObject* root = W.EditedRoot();
    // Index goes down only for stored children, because the && skips the decrement for the others.
    // With children clone, first, second and Index 1, the clone is passed over, first takes Index
    // from 1 to 0, and second is returned. The result can therefore sit at a higher ChildAt
    // position than Index.
    for (int i = 0; i < root->ChildCount(); ++i)
      if (root->ChildAt(i)->Stored() && Index-- == 0) return root->ChildAt(i);
    // Reached when the root has no more than Index stored children.
    return nullptr;
  }
  // Reads the component's own text, which an edit in the window reaches only through Apply;
  // SavedText reads the window's tree instead.
  static std::string ResourceText(const TkxResources* R) {
    std::string text;
    for (int i = 0; i < R->Resource()->Count(); ++i) text += R->Resource()->Get(i) + "\n";
    return text;
  }
  // Gives the tree as it stands in the window, applied or not, so two equal results mean that
  // nothing which gets saved has changed in between.
  static std::string SavedText(TkxStyleDesigner& W) {
    TStringList lines;
    W.SaveStyleText(lines);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines.Get(i) + "\n";
    return text;
  }

  TkxResources* resources = nullptr;
  // Answers the file and message dialogs. AnswerFile must be called before the click that opens
  // the dialog, as the click handler asks for the file while it runs. Requests and Messages
  // accumulate over a test, so later checks compare against an earlier size or look at the last
  // entry.
  TDialogTestHook dialogs;
};

TEST_F(StyleDesignerTest, OneStyleIsShownAtATime) {
  Edit([](TkxStyleDesigner& w) {
    TkxTreeView* tree = w.ObjectsTree;
    ASSERT_EQ(tree->Count(), 4) << "each child of the root is a top-level item";
    // An item reads resource name, colon, class name; an object without a resource name shows its
    // class alone, as the inserted ellipse does in a later test.
    EXPECT_EQ(tree->ItemAt(0)->Text(), u"first: TkxLayout");
    EXPECT_EQ(tree->ItemAt(3)->Text(), u"accent: TkxBrushObject");
    EXPECT_EQ(w.ItemOf(w.EditedRoot()), nullptr) << "the root has no item";
    EXPECT_FALSE(Style(w, 0)->AsVisual()->DesignHide()) << "the first style is chosen at the start";
    for (int i = 1; i < 3; ++i) EXPECT_TRUE(Style(w, i)->AsVisual()->DesignHide()) << i;
    // While the window is open the active hook gives no names, which is why objects inserted in
    // the window stay unnamed.
    EXPECT_EQ(ActiveDesigner()->MakeUniqueName(nullptr, "TkxRectangle"), "");

    // An object inside the second style: only that style shows, centred, the object selected.
    TkxObject* text = Style(w, 1)->ChildAt(0)->ChildAt(0);
    ASSERT_NE(w.ItemOf(text), nullptr);
    tree->SetSelected(w.ItemOf(text));
    auto* second = Style(w, 1)->AsVisual();
    EXPECT_FALSE(second->DesignHide());
    EXPECT_TRUE(Style(w, 0)->AsVisual()->DesignHide());
    // 120 and 60 are the second style's Width and Height in kThreeStyles. The offset is cut to a
    // whole number: a scene 401 wide would give (401 - 120) / 2 = 140.5, so X is 140.
    EXPECT_EQ(second->Position()->X(), float(Trunc((float(w.DesignScene->Width()) - 120) / 2)));
    EXPECT_EQ(second->Position()->Y(), float(Trunc((float(w.DesignScene->Height()) - 60) / 2)));
    EXPECT_EQ(w.Inspector->SelectedObject(), text);
    EXPECT_EQ(w.DesignScene->GetSelected(), text);

    // The third hides the second again.
    tree->SetSelected(w.ItemOf(Style(w, 2)));
    EXPECT_TRUE(second->DesignHide());
    EXPECT_FALSE(Style(w, 2)->AsVisual()->DesignHide());

    // A brush object is inspected like any other object and hides no style.
    tree->SetSelected(tree->ItemAt(3));
    EXPECT_EQ(w.Inspector->SelectedObject(), Style(w, 3));
    // The third style was the last visual one chosen, and it stays on show because choosing the
    // brush leaves the DesignHide flags as they were.
    EXPECT_FALSE(Style(w, 2)->AsVisual()->DesignHide());
  });
}

// The tree, the inspector and the design area agree on the first style: chosen in the tree,
// listed in the inspector, the only style shown, and selected in the design scene.
void ExpectFirstStyleChosen(TkxStyleDesigner& W, TkxObject* First) {
  // A fatal assertion ends only this helper; the calling test carries on with its next line.
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(W.ObjectsTree->Selected(), W.ItemOf(First));
  // Needed beside the comparison above, which would also hold if the object had no item and
  // nothing were selected.
  EXPECT_NE(W.ObjectsTree->Selected(), nullptr);
  EXPECT_TRUE(W.ObjectsTree->Highlight()->Visible()) << "marked while another pane has the focus";
  EXPECT_EQ(W.Inspector->SelectedObject(), First);
  TkxTreeViewItem* hidden = W.Inspector->RowByPath("DesignHide");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(W.Inspector->ValueLabel(hidden)->Text(), u"False") << "the inspector reads the style once it shows";
  EXPECT_EQ(W.DesignScene->GetSelected(), First);
  TkxObject* root = W.EditedRoot();
  // The brush object has no visual and the background's own style clone is not stored, so neither
  // takes part in showing one style at a time.
  for (int i = 0; i < root->ChildCount(); ++i)
    if (TkxVisualObject* v = root->ChildAt(i)->AsVisual(); v && v->Stored()) {
      EXPECT_EQ(v->DesignHide(), v != First) << v->ResourceName();
    }
}

TEST_F(StyleDesignerTest, OpensOnTheFirstStyle) {
  Edit([](TkxStyleDesigner& w) { ExpectFirstStyleChosen(w, Style(w, 0)); });

  // The same on the built-in default style, and after loading a file or the default style.
  TempFolder folder;
  // Written before the window opens, so that the load further down has a file to find.
  folder.Write("three.kxstyle", kThreeStyles);
  TResourceStream stream("default", "KXSTYLE");
  std::string text(std::size_t(stream.GetSize()), '\0');
  stream.Read(text.data(), text.size());
  // Replaces the component's text between two sessions, so the next Edit opens on the default
  // style.
  resources->Resource()->SetText(text);
  Edit([&](TkxStyleDesigner& w) {
    ExpectFirstStyleChosen(w, Style(w, 0));
    EXPECT_EQ(Style(w, 0)->ResourceName(), "messagepopupstyle");
    EXPECT_EQ(w.ObjectsTree->ScrollBar()->Value(), 0) << "its item shows at the top of the closed tree";
    dialogs.AnswerFile(folder.Path() + "/three.kxstyle");
    w.Button1Click(nullptr);
    // Style is called afresh after each load, because loading replaces the tree and a pointer
    // taken earlier would no longer belong to it.
    ExpectFirstStyleChosen(w, Style(w, 0));
    EXPECT_EQ(Style(w, 0)->ResourceName(), "first");
    ASSERT_NE(LoadDefaultStyleRoot(), nullptr);
    w.btnLoadDefaultClick(nullptr);
    ExpectFirstStyleChosen(w, Style(w, 0));
  });
}

// The window's own controls look as the built-in default style says, never as the style being
// edited says, even when no control has used the default style before the window opens.
TEST_F(StyleDesignerTest, TheWindowDoesNotWearTheEditedStyle) {
  // Builds four styles under the names the window's own controls use, each with a part called
  // 'editedmark'. A control that took its looks from the edited tree would contain that part.
  std::string text = "object TkxBackground\n";
  for (const char* name : {"inspectorbuttonstyle", "inspectoreditstyle", "inspectorpopupboxstyle",
                           "treeviewexpanderbuttonstyle"})
    text += std::string("  object TkxLayout\n    ResourceName = '") + name +
            "'\n    object TkxRectangle\n      ResourceName = 'editedmark'\n    end\n  end\n";
  resources->Resource()->SetText(text + "end\n");
  // Another test in the same process may have loaded the default style already; freeing it makes
  // the window start without one.
  FreeDefaultStyleRoot();
  Edit([](TkxStyleDesigner& w) {
    // Confirms that the four styles were read, without which the missing part below would prove
    // nothing.
    ASSERT_EQ(w.ObjectsTree->Count(), 4);
    // The casts give the braced list one element type, which a range-based for over such a list
    // requires.
    for (TkxControl* c : {static_cast<TkxControl*>(w.Inspector->EditButton()),
                          static_cast<TkxControl*>(w.Inspector->TextEditor()),
                          static_cast<TkxControl*>(w.Inspector->ChoiceEditor()),
                          static_cast<TkxControl*>(w.ObjectsTree->ItemAt(0)->Button())}) {
      SCOPED_TRACE(c->ClassName());
      // Forces the style to be built now; a control with no style yet would lack the part in any
      // case.
      c->ApplyStyle();
      EXPECT_EQ(c->FindStylePart("editedmark"), nullptr);
    }
  });
}

TEST_F(StyleDesignerTest, TheHookSelectsInTreeAndInspector) {
  Edit([](TkxStyleDesigner& w) {
    TkxObject* rect = Style(w, 1)->ChildAt(0);
    // What a click on the object in the design scene asks of the hook.
    ActiveDesigner()->SelectInDesigner(&w, rect, {});
    EXPECT_EQ(w.ObjectsTree->Selected(), w.ItemOf(rect));
    EXPECT_EQ(w.Inspector->SelectedObject(), rect);
    EXPECT_FALSE(Style(w, 1)->AsVisual()->DesignHide());
    // A move in the design scene shows in the inspector.
    w.Inspector->RowByPath("Position")->SetIsExpanded(true);
    // Position.X is a row under Position, hence the expansion first. Selecting it places the text
    // editor on that row, so the label and the editor can both be checked after the move.
    w.Inspector->SetSelected(w.Inspector->RowByPath("Position.X"));
    rect->AsVisual()->Position()->SetX(33);
    // SetX changes the object behind the inspector's back; this notification is what makes it read
    // the value again.
    ActiveDesigner()->NotifyModified(&w);
    EXPECT_EQ(w.Inspector->ValueLabel(w.Inspector->RowByPath("Position.X"))->Text(), u"33");
    EXPECT_EQ(w.Inspector->TextEditor()->Text(), u"33");
    // The root is never chosen.
    ActiveDesigner()->SelectInDesigner(&w, w.EditedRoot(), {});
    EXPECT_EQ(w.Inspector->SelectedObject(), rect);
  });
  EXPECT_EQ(ActiveDesigner(), nullptr) << "the hook that stood before is back";
}

TEST_F(StyleDesignerTest, DeletingAnObjectDropsItsItem) {
  Edit([](TkxStyleDesigner& w) {
    TkxTreeView* tree = w.ObjectsTree;
    // The handler takes the key by reference and sets it to 0 when it consumes it. The lambda
    // changes its own copy and returns it, so 0 means consumed and the original code means passed
    // on.
    auto press = [&](std::uint16_t Key) {
      char16_t ch = 0;
      w.ObjectsTreeKeyDown(Key, ch, {});
      return Key;
    };
    // A nested object: its parent is chosen in its place.
    TkxObject* rect = Style(w, 1)->ChildAt(0);
    // The weak reference turns null when the object is freed, so the test can ask whether it is
    // gone without touching freed memory.
    TWeakRef<TkxObject> text(rect->ChildAt(0));
    tree->SetSelected(w.ItemOf(text.Get()));
    EXPECT_EQ(press(VK_DELETE), 0) << "the key is consumed";
    EXPECT_EQ(text.Get(), nullptr);
    EXPECT_EQ(tree->Selected(), w.ItemOf(rect));
    EXPECT_EQ(w.Inspector->SelectedObject(), rect);
    EXPECT_EQ(w.ItemOf(rect)->Content()->ChildCount(), 0);

    // A top-level style: the inspector shows the root and the tree keeps no selection.
    TWeakRef<TkxObject> first(Style(w, 0));
    tree->SetSelected(w.ItemOf(first.Get()));
    EXPECT_EQ(press(VK_UP), VK_UP) << "other keys pass";
    press(VK_DELETE);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(tree->Count(), 3);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(w.Inspector->SelectedObject(), w.EditedRoot());
    // The inspector is showing the root at this point, yet the key must not delete it; the steps
    // below still find the remaining styles under it.
    EXPECT_EQ(press(VK_DELETE), 0) << "consumed with nothing to delete too";

    // Freed from elsewhere (the design menu's delete): the item goes, and so does the
    // inspector's view of it.
    TkxObject* third = Style(w, 1);
    tree->SetSelected(w.ItemOf(third));
    ASSERT_EQ(w.Inspector->SelectedObject(), third);
    third->Free();
    EXPECT_EQ(tree->Count(), 2);
    EXPECT_EQ(tree->Selected(), nullptr);
    // Unlike the delete key, which moves the inspector to the parent or the root, freeing the
    // object from outside leaves the inspector empty, with no rows.
    EXPECT_EQ(w.Inspector->SelectedObject(), nullptr);
    EXPECT_EQ(w.Inspector->Count(), 0);
  });
}

TEST_F(StyleDesignerTest, InsertedObjectIsListedAndChosen) {
  Edit([](TkxStyleDesigner& w) {
    TkxObject* second = Style(w, 1);
    w.ObjectsTree->SetSelected(w.ItemOf(second));
    // The new object goes into whatever the design scene has selected, so the tree's choice must
    // have reached the scene before the insertion.
    ASSERT_EQ(w.DesignScene->GetSelected(), second);
    w.DesignScene->InsertObjectOfClass("TkxEllipse");
    // The style already held its rectangle, so the new object is the second child, at index 1.
    ASSERT_EQ(second->ChildCount(), 2);
    TkxObject* added = second->ChildAt(1);
    ASSERT_TRUE(dynamic_cast<TkxEllipse*>(added));
    EXPECT_EQ(added->Name(), "") << "inserted objects stay unnamed";
    TkxTreeViewItem* item = w.ItemOf(added);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), u"TkxEllipse");
    EXPECT_EQ(item->ParentItem(), w.ItemOf(second));
    EXPECT_EQ(w.ObjectsTree->Selected(), item);
    EXPECT_EQ(w.Inspector->SelectedObject(), added);
    EXPECT_TRUE(w.ItemOf(second)->IsExpanded()) << "the way to the new item is open";
    EXPECT_FALSE(w.ItemOf(Style(w, 0))->IsExpanded()) << "the other styles stay collapsed";
  });
}

TEST_F(StyleDesignerTest, SaveAndLoadGiveTheSameText) {
  TempFolder folder;
  const std::string file = folder.Path() + "/styles.kxstyle";
  Edit([&](TkxStyleDesigner& w) {
    // Edited through the inspector, saved, loaded again.
    TkxObject* rect = Style(w, 1)->ChildAt(0);
    w.ObjectsTree->SetSelected(w.ItemOf(rect));
    w.Inspector->RowByPath("Fill")->SetIsExpanded(true);
    w.Inspector->SetSelected(w.Inspector->RowByPath("Fill.Color"));
    // Stands for typing a value: the text is set and then Change is called by hand to pass it on.
    w.Inspector->TextEditor()->SetText(u"#FF00FF00");
    w.Inspector->TextEditor()->Change();
    const std::string saved = SavedText(w);
    EXPECT_NE(saved.find("#FF00FF00"), std::string::npos);

    dialogs.AnswerFile(file);
    w.Button2Click(nullptr);
    ASSERT_EQ(dialogs.Requests.back().Filter, "Kaxel style|*.kxstyle");
    // Empties the tree, so that whatever is found after the load can only have come from the file.
    w.btnClearClick(nullptr);
    EXPECT_EQ(w.ObjectsTree->Count(), 0);
    dialogs.AnswerFile(file);
    w.Button1Click(nullptr);
    EXPECT_EQ(w.ObjectsTree->Count(), 4);
    EXPECT_EQ(SavedText(w), saved);
    // The first two styles say Locked = True in kThreeStyles, so loading must have unlocked them.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Style(w, i)->AsVisual()->Locked()) << "styles can be picked: " << i;
    EXPECT_TRUE(w.btnBack->Visible()) << "the root is a background";
    EXPECT_EQ(w.rectBack->Fill()->SolidColor(), 0xFF202020u) << "the bar shows the background's fill";
    EXPECT_TRUE(dialogs.Messages().empty());
  });
  // The second argument caps the size at 1 << 20 = 1,048,576 bytes, far above what three small
  // styles need.
  const std::optional<std::vector<std::uint8_t>> bytes = ReadRegularFile(file, 1 << 20);
  ASSERT_TRUE(bytes);
  EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("'second'"), std::string::npos);
}

// A file that does not read leaves the edited tree as it was, unsaved edits and the chosen
// object included, and a message says why.
TEST_F(StyleDesignerTest, ABadFileKeepsTheStylesAndSaysWhy) {
  TempFolder folder;
  const std::string three = kThreeStyles;
  // Why is a piece of the expected message, searched for within it, so the full wording is free to
  // change.
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Why;
  };
  // The first entry passes its length explicitly because it contains zero bytes; built from the
  // bare literal, the string would end at the first of them.
  const Case cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe not a style", 22), "no style tree"},
      {"truncated", three.substr(0, three.size() / 2), "no style tree"},
      {"half a property", "object TkxLayout\n  Width = \n", "no style tree"},
      {"unknown root class", "object TkxNoSuchRoot\n  object TkxLayout\n  end\nend\n", "no style tree"},
      {"empty", "", "is empty"},
  };
  for (const Case& c : cases) folder.Write(std::string(c.Name) + ".kxstyle", c.Bytes);
  // 100 MB, sparse: refused by its size before anything is read.
  const std::string huge = folder.Path() + "/huge.kxstyle";
  // truncate needs an existing file, so a short one is written first and then grown to 100 << 20 =
  // 104,857,600 bytes.
  folder.Write("huge.kxstyle", "object TkxLayout\n");
  ASSERT_EQ(::truncate(huge.c_str(), 100 << 20), 0);
  // These paths have no contents to list in Case: an oversized file, one that does not exist, and
  // the folder itself given as a file.
  const std::pair<std::string, const char*> others[] = {
      {huge, "too large"},
      {folder.Path() + "/missing.kxstyle", "Cannot open"},
      {folder.Path(), "folder"},
  };

  Edit([&](TkxStyleDesigner& w) {
    // An edit not saved anywhere, and an object chosen.
    TkxObject* rect = Style(w, 1)->ChildAt(0);
    w.ObjectsTree->SetSelected(w.ItemOf(rect));
    w.Inspector->SetSelected(w.Inspector->RowByPath("Fill.Color"));
    w.Inspector->TextEditor()->SetText(u"#FF00FF00");
    w.Inspector->TextEditor()->Change();
    // Kept to compare addresses later: a failed load must leave the very same root, not an equal
    // copy rebuilt from text.
    const TkxObject* root = w.EditedRoot();
    const std::string before = SavedText(w);
    ASSERT_NE(before.find("#FF00FF00"), std::string::npos);

    auto load = [&](const std::string& File, const char* Why) {
      SCOPED_TRACE(File);
      const std::size_t messages = dialogs.Messages().size();
      dialogs.AnswerFile(File);
      w.Button1Click(nullptr);
      // Fatal because the next line reads the last message, which needs at least one to exist.
      ASSERT_EQ(dialogs.Messages().size(), messages + 1) << "a message says why";
      EXPECT_NE(Utf16ToUtf8(dialogs.Messages().back()).find(Why), std::string::npos)
          << Utf16ToUtf8(dialogs.Messages().back());
      EXPECT_EQ(w.EditedRoot(), root);
      EXPECT_EQ(SavedText(w), before);
      EXPECT_EQ(w.ObjectsTree->Count(), 4);
      EXPECT_EQ(w.ObjectsTree->Selected(), w.ItemOf(rect));
      EXPECT_EQ(w.Inspector->SelectedObject(), rect);
      EXPECT_FALSE(Style(w, 1)->AsVisual()->DesignHide()) << "the chosen style still shows";
    };
    // All eight loads run in one window against the same saved text, so a change left behind by
    // one failure would also show in those after it.
    for (const Case& c : cases) load(folder.Path() + "/" + c.Name + ".kxstyle", c.Why);
    for (const auto& [file, why] : others) load(file, why);
  });
}

TEST_F(StyleDesignerTest, SavingReportsWhatFails) {
  TempFolder folder;
  const std::string kept = folder.Path() + "/kept.kxstyle";
  // Writes exactly the three bytes of "old", without the terminating zero.
  WriteFileAtomically(kept, "old", 3);
  Edit([&](TkxStyleDesigner& w) {
    // Saving into a folder that is not there is reported.
    dialogs.AnswerFile(folder.Path() + "/no/such/folder/x.kxstyle");
    w.Button2Click(nullptr);
    EXPECT_EQ(dialogs.Messages().size(), 1u);

    // Without a tree saving is refused before any dialog, and the old file stays.
    w.EditedRoot()->Free();
    ASSERT_EQ(w.EditedRoot(), nullptr);
    EXPECT_EQ(w.ObjectsTree->Count(), 0);
    const std::size_t asked = dialogs.Requests.size();
    // This answer should go unused. If a file dialog did open, it would receive this path, and the
    // request count here and the file's contents at the end would both give it away.
    dialogs.AnswerFile(kept);
    w.Button2Click(nullptr);
    EXPECT_EQ(dialogs.Requests.size(), asked + 1) << "only the message box";
    EXPECT_EQ(dialogs.Requests.back().Kind, TDialogRequestKind::drMessage);

    // The scene takes a tree again after having none.
    TStringList lines;
    lines.SetText(kThreeStyles);
    EXPECT_TRUE(w.LoadStyleText(lines));
    EXPECT_EQ(w.ObjectsTree->Count(), 4);
  });
  const std::optional<std::vector<std::uint8_t>> bytes = ReadRegularFile(kept, 16);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "old");
}

TEST_F(StyleDesignerTest, ApplyRestylesALiveControlAndCancelChangesNothing) {
  resources->Resource()->SetText(R"(object TkxBackground
  object TkxLayout
    Width = 80
    Height = 24
    ResourceName = 'mybuttonstyle'
    object TkxRectangle
      Align = kaClient
      ResourceName = 'background'
      Fill.Color = '#FF0000FF'
    end
  end
end
)");
  // The scene has to know the component before the button applies its style, as 'mybuttonstyle'
  // exists only in this text.
  scene->SetStyle(resources);
  auto* button = Place<TkxButton>(10, 10, 80, 24);
  button->SetResource("mybuttonstyle");
  button->ApplyStyle();
  // Looks the part up on each call, because restyling may replace the button's parts. A missing
  // part gives 0, which equals neither expected colour, so it fails the check rather than passing
  // unnoticed.
  auto fillOf = [&] {
    auto* part = dynamic_cast<TkxRectangle*>(button->FindStylePart("background"));
    return part ? part->Fill()->SolidColor() : TkxColor(0);
  };
  ASSERT_EQ(fillOf(), 0xFF0000FFu);

  auto recolour = [](TkxStyleDesigner& w) {
    TkxObject* rect = Style(w, 0)->ChildAt(0);
    w.ObjectsTree->SetSelected(w.ItemOf(rect));
    w.Inspector->SetSelected(w.Inspector->RowByPath("Fill.Color"));
    w.Inspector->TextEditor()->SetText(u"#FF00FF00");
    w.Inspector->TextEditor()->Change();
  };
  // Closed without Apply: the text stays as it was written when the window opened.
  Edit([&](TkxStyleDesigner& w) {
    // The text set at the top of this test holds a single style, so Style(w, 0) in recolour is the
    // one the button wears.
    EXPECT_EQ(w.ObjectsTree->Count(), 1);
    recolour(w);
  });
  const std::string opened = ResourceText(resources);
  EXPECT_EQ(opened.find("#FF00FF00"), std::string::npos);
  EXPECT_EQ(fillOf(), 0xFF0000FFu);

  Edit([&](TkxStyleDesigner& w) {
    recolour(w);
    // Apply: writes the edited tree back to the component, which the two checks after the session
    // rely on.
    w.Button3Click(nullptr);
  });
  EXPECT_NE(ResourceText(resources).find("#FF00FF00"), std::string::npos);
  // The test does not call ApplyStyle again after the session, so the new colour has to arrive
  // through Apply itself.
  EXPECT_EQ(fillOf(), 0xFF00FF00u) << "the live button took the applied style";
}

TEST_F(StyleDesignerTest, BackgroundButtonEditsTheRootsFill) {
  Edit([](TkxStyleDesigner& w) {
    ASSERT_TRUE(w.btnBack->Visible());
    // Must be called before btnBackClick, which stays in the modal dialog until it is answered. Ok
    // is captured by value because this lambda has returned by the time the queued handler runs.
    // The handler picks out the brush dialog by type and modal state, since the style designer is
    // among the application's forms too.
    auto answer = [](bool Ok) {
      Application().QueueIdle([Ok] {
        for (TCustomForm* f : Application().Forms())
          if (auto* d = dynamic_cast<TkxBrushDesign*>(f); d && d->Modal()) {
            EXPECT_EQ(d->textSolidHex->Text(), u"#FF202020") << "the dialog starts from the background";
            d->textSolidHex->SetText(u"#FF123456");
            d->textSolidHex->Change();
            (Ok ? d->btnOK : d->btnCancel)->Click();
          }
      });
    };
    auto* root = dynamic_cast<TkxBackground*>(w.EditedRoot());
    answer(false);
    w.btnBackClick(nullptr);
    EXPECT_EQ(root->Fill()->SolidColor(), 0xFF202020u) << "cancelled";
    // The second round checks the starting colour again, so it also shows that the cancelled
    // #FF123456 was not kept by the dialog.
    answer(true);
    w.btnBackClick(nullptr);
    EXPECT_EQ(w.rectBack->Fill()->SolidColor(), 0xFF123456u);
    EXPECT_EQ(root->Fill()->SolidColor(), 0xFF123456u);
    EXPECT_NE(SavedText(w).find("#FF123456"), std::string::npos);
  });
}

TEST_F(StyleDesignerTest, ClearAndLoadDefault) {
  Edit([](TkxStyleDesigner& w) {
    w.btnClearClick(nullptr);
    ASSERT_NE(w.EditedRoot(), nullptr);
    // Clearing leaves a root without children, so there is still a tree to edit and save.
    EXPECT_EQ(w.EditedRoot()->ChildCount(), 0);
    EXPECT_EQ(w.ObjectsTree->Count(), 0);
    EXPECT_EQ(w.Inspector->SelectedObject(), nullptr);

    // The default style is loaded once a control has used it.
    ASSERT_NE(LoadDefaultStyleRoot(), nullptr);
    w.btnLoadDefaultClick(nullptr);
    ASSERT_NE(w.EditedRoot(), nullptr);
    EXPECT_EQ(w.ObjectsTree->Count(), DefaultStyleRoot()->ChildCount());
    EXPECT_NE(w.Inspector->SelectedObject(), nullptr) << "the first style is chosen";
  });
}

TEST_F(StyleDesignerTest, TheResourcePropertyOpensTheDesigner) {
  // Counts Modified calls and nothing else, so the test can tell whether the property editor
  // reported a change to the form.
  struct TCounting : IFormDesigner {
    void SelectComponent(TPersistent*) override {}
    void Modified() override { ++Count; }
    std::string UniqueName(const std::string& Base) override { return Base; }
    int Count = 0;
  } designer;
  // Built by hand for the Resource property of this one component, without going through the
  // registered editors.
  TkxResourceProperty editor(&designer, {resources}, *GetPropInfo(resources, "Resource"));
  bool opened = false;
  Application().QueueIdle([&] {
    opened = OpenStyleDesigner() != nullptr;
    if (opened) OpenStyleDesigner()->SetModalResult(mrCancel);
  });
  // Returns only once the window has closed, so opened and Count are final when they are checked.
  editor.Edit();
  EXPECT_TRUE(opened);
  EXPECT_EQ(designer.Count, 0) << "a cancelled designer changed nothing";

  Application().QueueIdle([&] {
    TkxStyleDesigner& w = *OpenStyleDesigner();
    // Index 2 is the style named 'third'; the checks at the end expect its name gone from the text
    // and 'second' still there.
    w.ObjectsTree->SetSelected(w.ItemOf(Style(w, 2)));
    std::uint16_t key = VK_DELETE;
    char16_t ch = 0;
    w.ObjectsTreeKeyDown(key, ch, {});
    // No modal result is set in this handler, so the session ends through this click.
    w.Button3Click(nullptr);
  });
  editor.Edit();
  // One report for the whole session, although it held both a deletion and an Apply.
  EXPECT_EQ(designer.Count, 1);
  EXPECT_EQ(ResourceText(resources).find("'third'"), std::string::npos);
  EXPECT_NE(ResourceText(resources).find("'second'"), std::string::npos);
}

TEST_F(StyleDesignerTest, NothingWithoutAComponent) {
  bool opened = false;
  Application().QueueIdle([&] { opened = OpenStyleDesigner() != nullptr; });
  EditResources(nullptr);
  // With no component there is no window to run the queued handler, so it is run here. It must run
  // before the test ends, as it writes to the local variable opened.
  Application().ProcessMessages();
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace kx::test
