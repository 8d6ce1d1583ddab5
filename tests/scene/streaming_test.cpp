// Scene trees in text and binary component streams, clones, categories, and lifetimes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kx_class_builder.h"
#include "kx_canvas_cairo.h"
#include "kx_class_registry.h"
#include "kx_control.h"
#include "kx_scene_fixture.h"
#include "kx_streaming.h"

namespace kx::test {

// A scene object with a UTF-16 caption, streamed like the library's own classes.
class TStreamProbe : public TkxVisualObject {
  KX_CLASS(TStreamProbe, TkxVisualObject)
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& Value) { caption_ = Value; }

private:
  std::u16string caption_;
};

KX_IMPLEMENT_CLASS(TStreamProbe) {
  b.Property("Caption", &TStreamProbe::Caption, &TStreamProbe::SetCaption).Default(std::u16string());
}

// A registered component class that is not a scene object.
class TPlainComponent : public TComponent {
  KX_CLASS(TPlainComponent, TComponent)
};

KX_IMPLEMENT_CLASS(TPlainComponent) {}

namespace {

std::string TextOf(TkxObject* O) {
  TStringStream s;
  WriteObjectTree(O, s);
  return s.DataString();
}

TkxObject* FromText(TComponent* Owner, const std::string& Text) {
  TStringStream s(Text);
  return ReadObjectTree(Owner, s);
}

class StreamingTest : public SceneTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    SceneTest::SetUp();
    InitializeSceneUnit();
    RegisterClasses<TkxVisualObject, TStreamProbe, TPlainComponent>();
  }

  // root (named) > a (aligned, margins, caption) > a1; root > content > [kept, dropped]; root > hidden
  TStreamProbe* BuildTree() {
    auto* root = Make<TStreamProbe>();
    root->SetName("Root");
    root->SetSizeSilent(200, 100);
    root->Margins()->SetRect(RectOf(1, 2, 3, 4));
    root->Position()->SetPoint(PointOf(7, 8.5f));
    root->SetRotateAngle(-30);
    auto* a = Make<TStreamProbe>(root);
    a->SetName("First");
    a->SetCaption(u"Zo\u00eb \u2192 caf\u00e9");
    a->SetResourceName("text");
    a->SetHeight(20);
    a->SetAlign(TkxAlign::kaTop);
    a->SetOpacity(0.5f);
    a->Padding()->SetRect(RectOf(5, 0, 5, 0));
    Make<TkxVisualObject>(a)->SetBindingName("inner");
    auto* content = Make<TkxContent>(root);
    auto* kept = Make<TStreamProbe>(content);
    kept->SetCaption(u"kept");
    kept->Scale()->SetPoint(PointOf(2, 0.5f));
    auto* dropped = Make<TStreamProbe>(content);
    dropped->SetCaption(u"dropped");
    dropped->SetStored(false);
    auto* hidden = Make<TStreamProbe>(root);
    hidden->SetCaption(u"hidden");
    hidden->SetStored(false);
    return root;
  }
};

TEST_F(StreamingTest, TextRoundTripKeepsTheTreeAndBlanksNames) {
  TStreamProbe* root = BuildTree();
  const std::string text = TextOf(root);
  EXPECT_EQ(root->Name(), "Root") << "writing leaves the source's name";
  EXPECT_EQ(text.find("Root"), std::string::npos);
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_EQ(text.find("hidden"), std::string::npos);

  auto* copy = dynamic_cast<TStreamProbe*>(FromText(scene, text));
  ASSERT_NE(copy, nullptr);
  std::string unnamed = text;
  unnamed.erase(unnamed.find("First: "), 7);
  EXPECT_EQ(TextOf(copy), unnamed) << "the same tree, its names blank";
  EXPECT_EQ(copy->Name(), "");
  EXPECT_EQ(copy->Margins()->GetRect(), RectOf(1, 2, 3, 4));
  EXPECT_EQ(copy->Position()->GetPoint(), PointOf(7, 8.5f));
  EXPECT_EQ(copy->RotateAngle(), -30);
  EXPECT_EQ(copy->LocalToAbsolute(PointOf(3, 4)), root->LocalToAbsolute(PointOf(3, 4)));
  // The content's stored child comes back as a child of the content's parent.
  ASSERT_EQ(copy->ChildCount(), 3);
  auto* a = dynamic_cast<TStreamProbe*>(copy->ChildAt(0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "");
  EXPECT_EQ(a->Caption(), u"Zo\u00eb \u2192 caf\u00e9");
  EXPECT_EQ(a->ResourceName(), "text");
  EXPECT_EQ(a->Align(), TkxAlign::kaTop);
  EXPECT_EQ(a->Opacity(), 0.5f);
  EXPECT_EQ(a->Padding()->GetRect(), RectOf(5, 0, 5, 0));
  // Loaded arranged the tree: the top child spans the parent inside margins and padding.
  EXPECT_EQ(a->Width(), 200 - 1 - 3 - 10);
  EXPECT_EQ(a->Position()->X(), 6);
  EXPECT_EQ(a->Position()->Y(), 2);
  EXPECT_NE(copy->FindBindingObject("inner"), nullptr);
  auto* kept = dynamic_cast<TStreamProbe*>(copy->ChildAt(1));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Caption(), u"kept");
  EXPECT_EQ(kept->Scale()->GetPoint(), PointOf(2, 0.5f));
  EXPECT_NE(dynamic_cast<TkxContent*>(copy->ChildAt(2)), nullptr);
}

TEST_F(StreamingTest, BinaryRoundTripMatchesTheText) {
  TStreamProbe* root = BuildTree();
  TMemoryStream bin;
  bin.WriteValue<std::uint32_t>(0xDEADBEEF);  // reading starts at the stream's position
  WriteBinaryObjectTree(root, bin);
  bin.SetPosition(4);
  TkxObject* copy = ReadBinaryObjectTree(scene, bin);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TextOf(copy), TextOf(root->CloneObject(scene)));
}

TEST_F(StreamingTest, ACloneCopiesStoredChildrenWithBlankNames) {
  TStreamProbe* root = BuildTree();
  TkxObject* clone = root->CloneObject(scene);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Name(), "");
  EXPECT_EQ(clone->ChildAt(0)->Name(), "");
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->ChildAt(0)->Name(), "First");
  EXPECT_EQ(clone->ChildCount(), 3) << "children that are not stored are not copied";
  std::string unnamed = TextOf(root);
  unnamed.erase(unnamed.find("First: "), 7);
  EXPECT_EQ(TextOf(clone), unnamed);
  EXPECT_EQ(clone->Owner(), scene);
}

TEST_F(StreamingTest, BadInputGivesNullAndLeavesNothingBehind) {
  TStreamProbe* root = BuildTree();
  const std::string good = TextOf(root);
  TMemoryStream bin;
  WriteBinaryObjectTree(root, bin);
  const std::size_t live = ObjectRegistryCount();
  const int owned = scene->ComponentCount();

  const std::vector<std::string> texts = {
      "",
      "object TkxNoSuchClass\nend\n",
      "object TStreamProbe\n  Width = \n",  // cut off
      "this is not a component stream",
      good.substr(0, good.size() / 2),
      std::string(20000, '(') ,
  };
  for (const std::string& t : texts) EXPECT_EQ(FromText(scene, t), nullptr) << t.substr(0, 40);
  for (std::size_t cut : {std::size_t(3), bin.Bytes().size() / 3, bin.Bytes().size() - 2}) {
    TMemoryStream part;
    part.WriteBuffer(bin.Memory(), cut);
    part.SetPosition(0);
    EXPECT_EQ(ReadBinaryObjectTree(scene, part), nullptr) << cut;
  }
  EXPECT_EQ(ObjectRegistryCount(), live);
  EXPECT_EQ(scene->ComponentCount(), owned);
}

TEST_F(StreamingTest, UnknownPropertiesAndBadValuesAreSkipped) {
  TkxObject* o = FromText(scene,
                          "object TStreamProbe\n"
                          "  NoSuchProperty = 12\n"
                          "  Width = 'wide'\n"
                          "  Height = 30\n"
                          "  Caption = 'ok'\n"
                          "end\n");
  auto* p = dynamic_cast<TStreamProbe*>(o);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Height(), 30);
  EXPECT_EQ(p->Width(), 50);
  EXPECT_EQ(p->Caption(), u"ok");
}

TEST_F(StreamingTest, ARootOfAnotherKindIsRefused) {
  // A registered component class that is not a scene object.
  EXPECT_EQ(FromText(scene, "object TPlainComponent\nend\n"), nullptr);
}

// The category list as (category, class) pairs, first entry first.
std::vector<std::pair<std::string, const TClassInfo*>> CategoryEntries() {
  std::vector<std::pair<std::string, const TClassInfo*>> entries;
  for (const TClassCategoryEntry& e : ClassCategories()) entries.emplace_back(e.Category, e.Class);
  return entries;
}

// Each class of a registration enters at the front, so the list reads newest first; what was
// registered before follows unchanged.
TEST_F(StreamingTest, LaterCategoriesComeFirst) {
  auto expected = CategoryEntries();
  RegisterObjectCategory("First", {&TkxVisualObject::StaticClassInfo(), &TStreamProbe::StaticClassInfo()});
  RegisterObjectCategory("Second", {&TkxContent::StaticClassInfo()});
  expected.insert(expected.begin(), {{"Second", &TkxContent::StaticClassInfo()},
                                     {"First", &TStreamProbe::StaticClassInfo()},
                                     {"First", &TkxVisualObject::StaticClassInfo()}});
  EXPECT_EQ(CategoryEntries(), expected);
  EXPECT_NE(GetClass("TStreamProbe"), nullptr);
}

// The reset before each test gives back the category list kept after start-up, whatever a test
// registered since, and empties the object clipboard.
TEST_F(StreamingTest, TheResetGivesBackTheStartupCategories) {
  KeepStartupCategories();  // what InitializeSceneUnit registered
  const auto startup = CategoryEntries();
  ASSERT_FALSE(startup.empty());
  RegisterObjectCategory("Probes", {&TStreamProbe::StaticClassInfo()});
  ObjectClipboardText() = "object TStreamProbe\nend\n";
  ResetSceneGlobals();
  EXPECT_EQ(CategoryEntries(), startup);
  EXPECT_EQ(ObjectClipboardText(), "");
  // This program keeps no list of its own: the next tests start from none again.
  ClearClassCategories();
  KeepStartupCategories();
}

TEST_F(StreamingTest, TreesReadIntoAnExistingObjectAttachToIt) {
  TStreamProbe* root = BuildTree();
  TMemoryStream bin;
  WriteBinaryObjectTree(root, bin);
  bin.SetPosition(0);
  auto* target = Make<TStreamProbe>();
  target->SetName("Target");
  ReadObjectProperties(target, bin);
  EXPECT_EQ(target->Name(), "") << "names are blanked, the root's included";
  EXPECT_EQ(target->ChildCount(), 3);
  EXPECT_EQ(target->ChildAt(0)->Parent(), target);
}

// Random scripts of creating, moving, cloning, streaming and freeing objects: whatever the
// order, the sanitizers see no fault and the registry ends empty with the scene.
TEST_F(StreamingTest, LifetimeScripts) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    std::vector<TWeakRef<TkxObject>> pool;
    TkxVisualObject* root = MakeRoot(300, 300);
    pool.emplace_back(root);
    auto pick = [&]() -> TkxObject* {
      for (int tries = 0; tries < 8; ++tries)
        if (TkxObject* o = pool[rng() % pool.size()].Get()) return o;
      return nullptr;
    };
    for (int step = 0; step < 120; ++step) {
      TkxObject* o = pick();
      switch (rng() % 8) {
        case 0:
        case 1: {
          // Without a parent to free it, the scene owns it.
          TComponent* owner = (o && rng() % 2) ? nullptr : scene;
          TkxVisualObject* n = (rng() % 2) ? Create<TStreamProbe>(owner) : Create<TkxVisualObject>(owner);
          n->SetAlign(static_cast<TkxAlign>(rng() % 20));
          if (o) n->SetParent(o);
          pool.emplace_back(n);
          break;
        }
        case 2:
          if (TkxObject* p = pick(); o && p) o->SetParent(p);
          break;
        case 3:
          if (o && o != root) o->Free();
          break;
        case 4:
          if (o) {
            TkxObject* c = o->CloneObject(scene);
            if (c) c->SetParent(pick());
            pool.emplace_back(c);
          }
          break;
        case 5:
          if (o) {
            TkxObject* t = FromText(scene, TextOf(o));
            pool.emplace_back(t);
          }
          break;
        case 6:
          if (auto* v = o ? o->AsVisual() : nullptr) v->SetBounds(float(rng() % 50), 0, float(rng() % 200), 40);
          break;
        case 7:
          if (o) o->BringToFront();
          break;
      }
    }
    scene->PaintAll();
    scene->Free();
    scene = nullptr;
    EXPECT_EQ(ObjectRegistryCount(), 0u) << "seed " << seed;
    scene = Create<TkxTestScene>(nullptr);
  }
}

}  // namespace
}  // namespace kx::test
