// Controls take their look from style trees: found by name or by class name in the scene's
// resources, the default style and the live objects; cloned, locked and inserted first.
#include <gtest/gtest.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_control.h"
#include "kx_filer.h"
#include "kx_resources.h"
#include "kx_scene_fixture.h"
#include "kx_streaming.h"
#include "kx_style_resources.h"

namespace kx::test {
namespace {

// A control class whose class-derived style name is "Buttonstyle".
class TkxButton : public TkxControl {
  KX_CLASS(TkxButton, TkxControl)
  int binds = 0;

protected:
  // Counts the calls, so a test can tell how often a style was bound: once per clone put in place.
  void BindStyleParts() override { ++binds; }
};
KX_IMPLEMENT_CLASS(TkxButton) {}

// Each candidate style names its source in its BindingName.
const char kDefaultStyle[] = R"(object TkxBackground
  object TkxBackground
    ResourceName = 'buttonstyle'
    BindingName = 'default button'
    object TkxBackground
      ResourceName = 'text'
    end
  end
  object TkxBackground
    ResourceName = 'special'
    BindingName = 'default special'
  end
  object TkxBackground
    ResourceName = 'lively'
    BindingName = 'default lively'
  end
end
)";

// Builds the scene's own style text. 'special' is present in both forms, the button entry only on
// request; without it a button has to look further, in the default style. The capitals in
// 'BUTTONSTYLE' also show that names match without regard to case.
std::vector<std::string> SceneStyleLines(bool WithButton) {
  std::vector<std::string> lines = {"object TkxBackground", "  object TkxBackground", "    ResourceName = 'special'",
                                    "    BindingName = 'scene special'", "  end"};
  if (WithButton) {
    lines.insert(lines.end(), {"  object TkxBackground", "    ResourceName = 'BUTTONSTYLE'",
                               "    BindingName = 'scene button'", "  end"});
  }
  lines.insert(lines.end(), {"  object TkxObject", "    ResourceName = 'plain'", "  end", "end"});
  return lines;
}

class StyleTest : public SceneTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    SceneTest::SetUp();
    // Reading a style text creates objects by their class names, so the classes named in the texts
    // have to be registered before a style is loaded.
    RegisterClasses<TkxBackground, TkxButton, TkxObject, TkxControl, TkxResources>();
    // The size leaves out the literal's closing zero. Registering only makes the text available;
    // the tree is built by LoadDefaultStyleRoot or by the first lookup that needs it.
    RegisterResource("default", "KXSTYLE", kDefaultStyle, sizeof(kDefaultStyle) - 1);
    root = MakeRoot(200, 200);
  }
  void TearDown() override {
    if (resources) resources->Free();
    FreeDefaultStyleRoot();
    UnRegisterResource("default", "KXSTYLE");
    SceneTest::TearDown();
  }
  void UseSceneStyle(bool WithButton) {
    // release() hands ownership to the fixture's raw pointer, so the object lives until TearDown
    // or the table loop frees it. A second call without freeing first would lose the earlier
    // object.
    resources = CreateUnique<TkxResources>().release();
    TStringList lines;
    for (const std::string& l : SceneStyleLines(WithButton)) lines.Add(l);
    resources->SetResource(&lines);
    scene->SetStyle(resources);
  }
  TkxButton* Button(const std::string& Resource = std::string()) {
    auto* b = Make<TkxButton>(root);
    b->SetBounds(10, 10, 80, 30);
    // An empty name is not assigned, because SetResource applies the style at once even for "".
    // Skipping it leaves the control pending until ApplyStyle or the first paint.
    if (!Resource.empty()) b->SetResource(Resource);
    return b;
  }
  // The clone keeps the BindingName of the tree it was copied from, so this tells which source
  // won, even where the clone's ResourceName has been blanked.
  static std::string SourceOf(TkxControl* C) {
    TkxVisualObject* s = C->StyleObject();
    return s ? s->BindingName() : "none";
  }
  TkxVisualObject* root = nullptr;
  TkxResources* resources = nullptr;
};

// Each row sets up some sources and checks which one wins. For an explicit name the rows show a
// scene style before a loaded default style, a loaded default before live objects, and live
// objects before a default that would still have to be loaded. So 'lively' gives "live lively"
// while the default is unloaded, and "default lively" once it is loaded. If the name finds
// nothing, the class-derived name is tried.
TEST_F(StyleTest, StylesAreFoundByNameInTheirSources) {
  struct Case {
    const char* what;
    // sceneButton has an effect only together with sceneStyle.
    bool sceneStyle, sceneButton, live, defaultLoaded;
    const char* resource;
    const char* expected;
  } cases[] = {
      {"class name from the default style", false, false, false, false, "", "default button"},
      {"class name from the scene first", true, true, false, false, "", "scene button"},
      {"class name falls back to the default", true, false, false, false, "", "default button"},
      {"explicit name from the scene first", true, true, false, true, "special", "scene special"},
      {"explicit name from the default style loaded on demand", false, false, false, false, "special",
       "default special"},
      {"explicit name from a live object", false, false, true, false, "lively", "live lively"},
      {"a loaded default style comes before live objects", false, false, true, true, "lively", "default lively"},
      {"a name naming nothing takes the class name", false, false, false, false, "nothing", "default button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sceneStyle) UseSceneStyle(c.sceneButton);
    if (c.defaultLoaded) {
      ASSERT_NE(LoadDefaultStyleRoot(), nullptr);
    }
    TkxVisualObject* live = nullptr;
    if (c.live) {
      live = Make(root);
      live->SetResourceName("Lively");
      live->SetBindingName("live lively");
    }
    TkxButton* b = Button(c.resource);
    if (std::string(c.resource).empty()) b->ApplyStyle();
    EXPECT_EQ(SourceOf(b), c.expected);
    b->Free();
    if (live) live->Free();
    if (resources) resources->Free();
    resources = nullptr;
    scene->SetStyle(nullptr);
    // Unloads the default tree, as a lookup in this row may have loaded it and the next row's
    // defaultLoaded flag would no longer hold.
    FreeDefaultStyleRoot();
  }
}

TEST_F(StyleTest, TheCloneIsChildZeroLockedNotStoredAndAlignedToTheContents) {
  TkxButton* b = Button();
  TkxVisualObject* own = Make(b);  // a child of the control's own, before it is styled
  // Assigning even an empty name styles the control immediately, through the class-derived name,
  // so no ApplyStyle call is needed.
  b->SetResource("");
  TkxVisualObject* s = b->StyleObject();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(b->ChildAt(0), s);
  EXPECT_EQ(b->ChildAt(1), own);
  EXPECT_EQ(s->Owner(), b);
  EXPECT_TRUE(s->Locked());
  // Children that are not stored are left out of streams and clones, so a styled control is saved
  // without its style tree.
  EXPECT_FALSE(s->Stored());
  EXPECT_EQ(s->Align(), TkxAlign::kaContents);
  EXPECT_EQ(s->ResourceName(), "buttonstyle") << "a class-derived style keeps its name";
  TkxObject* part = b->FindStylePart("text");
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->AsVisual()->Locked());
  EXPECT_FALSE(part->Stored());
  EXPECT_EQ(b->binds, 1);

  b->SetResource("special");
  EXPECT_EQ(b->StyleObject()->ResourceName(), "") << "an explicitly named style loses its name";
}

TEST_F(StyleTest, AssigningTheSameNameAgainMakesAFreshClone) {
  TkxButton* b = Button("special");
  // The weak reference turns empty when the object is freed, which shows that the old clone is
  // destroyed and not just detached.
  TWeakRef<TkxVisualObject> first(b->StyleObject());
  ASSERT_TRUE(first);
  b->SetResource("special");
  EXPECT_FALSE(first) << "the old clone is freed";
  ASSERT_NE(b->StyleObject(), nullptr);
  EXPECT_EQ(b->ChildCount(), 1);
  EXPECT_EQ(b->binds, 2);
}

TEST_F(StyleTest, AStyleIsAppliedOnTheFirstPaintAndTheDefaultLoadsOnlyWhenNeeded) {
  TkxButton* b = Button();
  EXPECT_TRUE(b->StylePending());
  EXPECT_EQ(DefaultStyleRoot(), nullptr);
  scene->PaintAll();
  EXPECT_FALSE(b->StylePending());
  EXPECT_NE(DefaultStyleRoot(), nullptr);
  EXPECT_EQ(SourceOf(b), "default button");

  // Without the linked-in resource nothing is loaded and the control stays plain.
  FreeDefaultStyleRoot();
  // Both steps are needed: a tree still loaded would be found without the resource, and a
  // registered resource would be loaded again on demand.
  UnRegisterResource("default", "KXSTYLE");
  TkxButton* plain = Button();
  plain->ApplyStyle();
  EXPECT_EQ(plain->StyleObject(), nullptr);
  EXPECT_EQ(DefaultStyleRoot(), nullptr);
}

TEST_F(StyleTest, ChangingTheResourcesTextRestylesTheScene) {
  UseSceneStyle(true);
  // Detaches the scene style so that the button first takes the default look; the later change to
  // "scene button" then proves a restyle.
  scene->SetStyle(nullptr);
  TkxButton* b = Button();
  b->ApplyStyle();
  EXPECT_EQ(SourceOf(b), "default button");
  scene->SetStyle(resources);
  // NotifyScenes reaches the scenes added here, and it replaces the style the button already has.
  resources->AddScene(scene);
  resources->NotifyScenes();
  EXPECT_EQ(SourceOf(b), "scene button");

  // A text that does not parse leaves no root; the controls fall back to the default style.
  TStringList broken;
  broken.Add("object TkxBackground");
  broken.Add("  Width = ");
  // No NotifyScenes call follows, so setting the text must itself restyle the added scene.
  resources->SetResource(&broken);
  EXPECT_EQ(resources->Root(), nullptr);
  EXPECT_EQ(SourceOf(b), "default button");
  resources->RemoveScene(scene);
}

TEST_F(StyleTest, ResourcesStreamTheirTreeAsBinaryAndWriteItBackAsText) {
  UseSceneStyle(true);
  TkxObject* holder = Make(root);
  resources->SetName("Styles");
  TMemoryStream stream;
  WriteComponentBinary(stream, resources);
  stream.SetPosition(0);
  TOwnedPtr<TkxResources> copy = CreateUnique<TkxResources>();
  TReader reader(stream);
  reader.ReadRootComponent(copy.get());
  ASSERT_NE(copy->Root(), nullptr);
  EXPECT_EQ(copy->Resource()->Count(), 0) << "the text is not streamed";
  ASSERT_NE(copy->Root()->FindStylePart("buttonstyle"), nullptr);
  EXPECT_EQ(copy->Root()->FindStylePart("buttonstyle")->BindingName(), "scene button");

  // Rebuilds the text from the tree that was read, since the stream carried none; the tree stays
  // in place afterwards.
  copy->UpdateResourceText();
  EXPECT_GT(copy->Resource()->Count(), 3);
  ASSERT_NE(copy->Root(), nullptr);
  EXPECT_NE(copy->Root()->FindStylePart("special"), nullptr);
  holder->Free();
}

TEST_F(StyleTest, ABackgroundWithItsOwnFillDrawsNeitherItsStyleNorLessThanItsChildren) {
  // The style of a background is a red panel over its whole area.
  const char style[] = R"(object TkxBackground
  object TkxBackground
    ResourceName = 'backgroundstyle'
    object TkxBackground
      Align = kaClient
      Fill.Style = kxBrushSolid
      Fill.Color = '#FFFF0000'
    end
  end
end
)";
  // The expected red relies on this entry taking the place of the one SetUp registered under the
  // same name. The loop then frees any loaded tree, so the new text is read.
  RegisterResource("default", "KXSTYLE", style, sizeof(style) - 1);
  struct Case {
    bool ownFill;
    TkxColor expected;
  } cases[] = {{false, 0xFFFF0000}, {true, 0xFF00FF00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownFill ? "own fill" : "no fill");
    FreeDefaultStyleRoot();
    auto* bg = Make<TkxBackground>(root);
    bg->SetBounds(20, 20, 60, 60);
    if (c.ownFill) {
      bg->Fill()->SetStyle(TkxBrushStyle::kxBrushSolid);
      bg->Fill()->SetSolidColor(0xFF00FF00);
    }
    auto* child = Make<TkxBackground>(bg);
    child->SetResource("nothing at all");  // stays unstyled: no such tree, no class-derived one
    child->SetBounds(40, 40, 10, 10);
    child->Fill()->SetStyle(TkxBrushStyle::kxBrushSolid);
    child->Fill()->SetSolidColor(0xFF0000FF);
    scene->PaintAll();
    // The style is applied in both rows; with a fill of its own the background merely does not
    // draw it.
    ASSERT_NE(bg->StyleObject(), nullptr);
    // The red panel inside the style is a background too; it does not take the style again.
    ASSERT_EQ(bg->StyleObject()->ChildCount(), 1);
    EXPECT_EQ(static_cast<TkxBackground*>(bg->StyleObject()->ChildAt(0))->StyleObject(), nullptr);
    // The background covers 20 to 80 and its child 60 to 70 on both axes, so (30, 30) shows the
    // background or its style, and (65, 65) shows the child.
    EXPECT_EQ(scene->PixelAt(30, 30), c.expected);
    EXPECT_EQ(scene->PixelAt(65, 65), 0xFF0000FFu) << "the own children are painted";
    bg->Free();
  }
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

using ContentTest = SceneTest;

TEST_F(ContentTest, AContentPartLetsItsParentArrangeFirst) {
  TkxVisualObject* root = MakeRoot(200, 200);
  TkxVisualObject* parent = Make(root);
  parent->SetBounds(0, 0, 100, 100);
  auto* content = Make<TkxContent>(parent);
  content->SetAlign(TkxAlign::kaClient);
  TkxVisualObject* child = Make(content);
  child->SetAlign(TkxAlign::kaClient);
  ASSERT_EQ(content->Width(), 100);
  parent->SetSizeSilent(160, 120);  // grown without arranging
  // Called on the content, not on its parent. The parent must place the content first, taking it
  // from 100 to 160 by 120; otherwise the child would be fitted to the old width of 100.
  content->ArrangeChildren();
  EXPECT_EQ(content->Width(), 160);
  EXPECT_EQ(content->Height(), 120);
  EXPECT_EQ(child->Width(), 160) << "the content's own children follow once it is placed";
  EXPECT_EQ(child->Height(), 120);
}

}  // namespace
}  // namespace kx::test
