// The scene's design-time options: the streamed snap flags, selection entry points, insertion of
// an object by class name and the design hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_recording_designer.h"
#include "kx_scene_editor.h"
#include "kx_scene_fixture.h"
#include "kx_streams.h"

namespace kx::test {

// A visual object with a text, that logs its design-time hooks.
class TDesignProbe : public TkxVisualObject {
  KX_CLASS(TDesignProbe, TkxVisualObject)
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value) { text_ = Value; }
  // Neither hook does more than append to Hooks, so the vector holds the design calls in the order
  // they came and a test can compare it whole.
  void DesignerSelected() override { Hooks.push_back("selected"); }
  void DesignerInserted() override { Hooks.push_back("inserted"); }
  std::vector<std::string> Hooks;

private:
  std::string text_;
};

// The property name is the one the class exposes to code that works by name; the tests read the
// same field back through Text().
KX_IMPLEMENT_CLASS(TDesignProbe) { b.Property("Text", &TDesignProbe::Text, &TDesignProbe::SetText); }

namespace {

class DesignOptionsTest : public SceneTest {
protected:
  // The base SetUp runs first because scene is used right after it. Design mode is on for every
  // test of this fixture, including those that only look at the editor.
  void SetUp() override {
    SceneTest::SetUp();
    // InsertObjectOfClass is given a name, so a class must be registered before a test can insert
    // it. TComponent is left out here and registered by the one test that needs it.
    RegisterClasses<TkxVisualObject, TDesignProbe>();
    scene->SetDesignTime(true);
  }
};

TEST_F(DesignOptionsTest, InsertionGoesIntoTheSelectionOrBecomesTheFirstRoot) {
  scene->InsertObjectOfClass("TDesignProbe");
  ASSERT_EQ(scene->RootCount(), 1) << "an empty scene takes the new object as its root";
  auto* root = dynamic_cast<TDesignProbe*>(scene->RootAt(0));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(scene->GetSelected(), root);
  // Cutting three characters from "TDesignProbe" removes "TDe" and leaves "signProbe". The cut
  // goes by count and does not look for a known prefix.
  EXPECT_EQ(root->Text(), "signProbe") << "the class name less its first three letters";
  // The selection hook comes before the insertion hook. The comparison covers the whole vector, so
  // a repeated or swapped call fails too.
  EXPECT_EQ(root->Hooks, (std::vector<std::string>{"selected", "inserted"}));
  // The new object is owned by the scene's owner, not by the scene itself, even though it is a
  // root of the scene.
  EXPECT_EQ(root->Owner(), scene->GetOwner());

  // The first insertion left root selected, which is what makes it the parent here without any
  // further selection step.
  scene->InsertObjectOfClass("TkxVisualObject");
  ASSERT_EQ(root->ChildCount(), 1) << "the next one goes into the selection";
  EXPECT_EQ(scene->GetSelected(), root->ChildAt(0));

  // Roots but no selection: nothing is made.
  scene->Editor().SetDesignSelection(nullptr);
  // Having no selection was fine for the first insertion only because the scene was empty. With a
  // root present there is no parent to choose, so both counts stay at 1.
  scene->InsertObjectOfClass("TDesignProbe");
  EXPECT_EQ(scene->RootCount(), 1);
  EXPECT_EQ(root->ChildCount(), 1);
}

TEST_F(DesignOptionsTest, InsertionOfAnUnknownOrNonSceneClassMakesNothing) {
  // Registering TComponent separates two refusals: "TNoSuchClass" is not found at all, while
  // "TComponent" is found but is no scene object. The empty name is the third case.
  RegisterClasses<TComponent>();
  for (const char* name : {"TNoSuchClass", "TComponent", ""}) {
    scene->InsertObjectOfClass(name);
    EXPECT_EQ(scene->RootCount(), 0) << name;
    EXPECT_EQ(scene->GetSelected(), nullptr) << name;
  }
}

TEST_F(DesignOptionsTest, TheHookNamesAndSelectsAnInsertedObject) {
  TRecordingDesigner designer;
  // The scope is declared after the designer, so it is destroyed first and the hook is taken out
  // while the designer still exists.
  TkxDesignerScope hook(&designer);
  scene->InsertObjectOfClass("TDesignProbe");
  scene->InsertObjectOfClass("TDesignProbe");
  ASSERT_EQ(scene->RootCount(), 1);
  // Names are the class name plus a running number. The second object gets 2 although it sits
  // under another parent, so the number is not counted per parent.
  EXPECT_EQ(scene->RootAt(0)->Name(), "TDesignProbe1") << "no Tkx prefix to drop";
  EXPECT_EQ(scene->RootAt(0)->ChildAt(0)->Name(), "TDesignProbe2");
  // Each insertion reports the selection first and the change second. The name is already set when
  // the selection is reported, since the log line contains it.
  EXPECT_EQ(designer.Log, (std::vector<std::string>{"select TDesignProbe1", "modified", "select TDesignProbe2",
                                                    "modified"}));
}

TEST_F(DesignOptionsTest, DesignSelectObjectTakesOnlyVisualObjectsOfItsOwnScene) {
  // Each refused argument fails for its own reason: stranger is a visual object of another scene,
  // plain sits in this scene but is not a visual object, and the last is null.
  auto* root = MakeRoot<TDesignProbe>(100, 100);
  auto* other = Create<TkxHeadlessScene>(nullptr);
  auto* stranger = Create<TDesignProbe>(other);
  other->AddObject(stranger);
  auto* plain = Make<TkxObject>(root);

  scene->DesignSelectObject(stranger);
  scene->DesignSelectObject(plain);
  scene->DesignSelectObject(nullptr);
  EXPECT_EQ(scene->GetSelected(), nullptr);
  EXPECT_TRUE(stranger->Hooks.empty());

  // Selecting by this route runs the object's own hook, unlike Editor().SetDesignSelection, which
  // the next test shows to run none.
  scene->DesignSelectObject(root);
  EXPECT_EQ(scene->GetSelected(), root);
  EXPECT_EQ(root->Hooks, std::vector<std::string>{"selected"});
  // The second scene was created with a null owner, so nothing else frees it.
  other->Free();
}

TEST_F(DesignOptionsTest, SetDesignSelectionTellsOnceAndRepaintsBothObjects) {
  auto* a = MakeRoot<TDesignProbe>(40, 40);
  auto* b = Make<TDesignProbe>(a);
  b->SetBounds(100, 100, 20, 20);
  int changes = 0;
  scene->Editor().OnDesignSelectionChanged = [&](TObject*) { ++changes; };
  scene->Editor().SetDesignSelection(a);
  scene->Editor().SetDesignSelection(a);
  EXPECT_EQ(changes, 1) << "an unchanged selection changes nothing";
  // Selecting a has queued rectangles of its own. Clearing them leaves only those caused by the
  // change from a to b.
  scene->ClearHistory();
  scene->Editor().SetDesignSelection(b);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(scene->GetSelected(), b);
  EXPECT_TRUE(b->Hooks.empty()) << "a design tool's selection runs no object hook";
  // The rectangle of b runs from 100 to 120 on both axes, wholly outside the 40 by 40 of a, so a
  // repaint of a's own area cannot satisfy the check. Covering is enough, which allows for a
  // margin around the object.
  bool sawB = false;
  for (const TkxRect& r : scene->QueuedHistory)
    if (r.Left <= 100 && r.Right >= 120 && r.Top <= 100 && r.Bottom >= 120) sawB = true;
  EXPECT_TRUE(sawB);
}

TEST_F(DesignOptionsTest, TheDesignHitTestWantsEmptyScenesObjectsAndTheSelection) {
  EXPECT_EQ(scene->Editor().DesignHitTest(150, 150), 1) << "a scene without roots takes every press";
  auto* root = MakeRoot<TDesignProbe>(100, 100);
  auto* hidden = Make<TDesignProbe>(root);
  // The hidden object covers 120 to 160 and the root ends at 100, so a press at 150,150 can only
  // be answered by the hidden one.
  hidden->SetBounds(120, 120, 40, 40);
  hidden->SetDesignHide(true);
  EXPECT_EQ(scene->Editor().DesignHitTest(50, 50), 1);
  EXPECT_EQ(scene->Editor().DesignHitTest(150, 150), 0) << "a hidden object is not hit";
  scene->Editor().SetDesignSelection(hidden);
  EXPECT_EQ(scene->Editor().DesignHitTest(150, 150), 1) << "but the selection's rect counts";
  // The point 190,190 lies outside the root and outside the selection's rectangle, so a selection
  // alone does not claim every press.
  EXPECT_EQ(scene->Editor().DesignHitTest(190, 190), 0);
}

TEST_F(DesignOptionsTest, TheGridStepIsRepaintedOnlyWhileShown) {
  scene->Editor().SetDesignSnapGridSize(4);
  EXPECT_EQ(scene->WholeInvalidations, 0);
  scene->Editor().SetSnapGridShow(true);
  // The step changes once here, from 4 to 8, and the repeated 8 changes nothing, so the calls from
  // SetSnapGridShow on add up to one whole repaint.
  scene->Editor().SetDesignSnapGridSize(8);
  scene->Editor().SetDesignSnapGridSize(8);
  EXPECT_EQ(scene->WholeInvalidations, 1);
  // A step below the minimum is raised and not refused: 0.001 becomes 0.01.
  scene->Editor().SetDesignSnapGridSize(0.001f);
  EXPECT_FLOAT_EQ(scene->Editor().DesignSnapGridSize(), 0.01f);
}

TEST_F(DesignOptionsTest, ScenesRegisterWithTheHookWhileTheyLive) {
  TRecordingDesigner designer;
  TkxDesignerScope hook(&designer);
  auto* a = Create<TkxHeadlessScene>(nullptr);
  auto* b = Create<TkxHeadlessScene>(nullptr);
  // Both scenes joined on creation because the hook was installed by then, so this explicit call
  // is a duplicate.
  designer.RegisterScene(a);
  EXPECT_EQ(designer.Scenes().size(), 2u) << "a second registration keeps one entry";
  a->Free();
  ASSERT_EQ(designer.Scenes().size(), 1u);
  EXPECT_EQ(designer.Scenes()[0], static_cast<IkxScene*>(b));
  b->Free();
  EXPECT_TRUE(designer.Scenes().empty());
  // Clearing a vector keeps its storage, so an empty list alone would not prove this; the capacity
  // has to drop to zero as well.
  EXPECT_EQ(designer.Scenes().capacity(), 0u) << "the last scene to leave frees the list";
}

// A scene leaves the hook it joined, also when another hook was installed meanwhile (as the
// style designer installs its own while open), and forgets a hook freed before it.
TEST_F(DesignOptionsTest, ASceneLeavesTheHookItJoined) {
  TRecordingDesigner outer;
  TkxDesignerScope outerHook(&outer);
  auto* early = Create<TkxHeadlessScene>(nullptr);
  TkxHeadlessScene* late = nullptr;
  {
    // The order of declaration matters: at the end of the block innerHook goes first and the
    // designer after it, while late is still registered with it.
    auto inner = std::make_unique<TRecordingDesigner>();
    TkxDesignerScope innerHook(inner.get());
    late = Create<TkxHeadlessScene>(nullptr);
    early->Free();
    EXPECT_TRUE(outer.Scenes().empty()) << "the scene left the hook it joined, not the installed one";
    ASSERT_EQ(inner->Scenes().size(), 1u);
  }
  // The inner hook is gone; the late scene finishes without reaching it.
  late->Free();
  EXPECT_TRUE(outer.Scenes().empty());
}

// The snap flags as a form streams its scene.
class DesignStreamTest : public kx_test::GtkTest {
protected:
  static void SetUpTestSuite() {
    kx_test::GtkTest::SetUpTestSuite();
    // The text reader creates objects from the class names in the text, so the form and the scene
    // classes have to be registered.
    RegisterClasses<TForm, TkxScene>();
  }
  // A form read from text whose scene carries the three flags; designing when asked.
  TkxScene* ReadScene(bool Show, bool Grid, bool Lines, bool Designing) {
    // Assigning a new form frees the one before, and with it the scene returned by the previous
    // call. A returned pointer is good only until the next ReadScene.
    form_ = CreateUnique<TForm>();
    // Design mode must be set before the text is read, because the outcome of loading the flags
    // depends on it.
    form_->SetDesigning(Designing);
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    TStringStream text("object Form1: TForm\r\n  object Scene1: TkxScene\r\n    DesignSnapGridShow = " + b(Show) +
                       "\r\n    DesignSnapToGrid = " + b(Grid) + "\r\n    DesignSnapToLines = " + b(Lines) +
                       "\r\n  end\r\nend\r\n");
    ReadComponentText(text, form_.get());
    // The result is null when no such component was read or when it has another class; the caller
    // asserts on it.
    return dynamic_cast<TkxScene*>(form_->FindComponent("Scene1"));
  }
  TOwnedPtr<TForm> form_;
};

TEST_F(DesignStreamTest, TheThreeFlagsAreWrittenAlwaysAndInOrder) {
  TOwnedPtr<TForm> form = CreateUnique<TForm>();
  form->SetName("Form1");
  auto* scene = Create<TkxScene>(form.get());
  scene->SetName("Scene1");
  scene->SetParent(form.get());
  TStringStream out("");
  WriteComponentText(out, form.get());
  const std::string text = out.DataString();
  const auto show = text.find("DesignSnapGridShow = False"), grid = text.find("DesignSnapToGrid = False"),
             lines = text.find("DesignSnapToLines = True");
  // The missing cases are ruled out before the order is compared. npos is the largest value of its
  // type, so a missing last flag would otherwise pass as being after the others.
  ASSERT_NE(show, std::string::npos) << text;
  ASSERT_NE(grid, std::string::npos) << text;
  ASSERT_NE(lines, std::string::npos) << text;
  EXPECT_LT(show, grid);
  EXPECT_LT(grid, lines);
}

TEST_F(DesignStreamTest, LoadingKeepsTheGridHiddenAtRunTimeAndTheSnapOptionsExclusive) {
  // The first four fields are the input and the last three the wanted state. The first two rows
  // differ only in designing, which decides whether the grid shows. The fourth row keeps snapping
  // to the grid at run time, so only the display depends on design mode.
  struct Case {
    bool show, grid, lines, designing;
    bool wantShow, wantGrid, wantLines;
  } cases[] = {
      {true, false, false, false, false, false, false},  // the grid is never shown at run time
      {true, false, false, true, true, false, false},
      {false, true, true, true, false, false, true},  // lines win over the grid
      {false, true, false, false, false, true, false},
      {false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    TkxScene* scene = ReadScene(c.show, c.grid, c.lines, c.designing);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Editor().SnapGridShow(), c.wantShow) << c.show << c.grid << c.lines << c.designing;
    EXPECT_EQ(scene->Editor().SnapToGrid(), c.wantGrid) << c.show << c.grid << c.lines << c.designing;
    EXPECT_EQ(scene->Editor().SnapToLines(), c.wantLines) << c.show << c.grid << c.lines << c.designing;
  }
}

}  // namespace
}  // namespace kx::test
