// The scene object: tree, registry, destruction order, lookups, trigger routing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_animation.h"
#include "kx_control.h"
#include "kx_effect.h"
#include "kx_scene_fixture.h"

namespace kx::test {
namespace {

// Builds small object trees and checks how they are linked, searched, reordered and torn down, and
// where triggers travel. Logging subclasses override the hooks for destruction, starting, stopping
// and matching and write to this shared log, so a test compares the exact order of calls instead
// of just the final state. The log survives from one test to the next, hence the clearing during
// set-up. Weak references, registry counts and parent links cover what the log does not show.
std::vector<std::string> gLog;

// Logs every destruction it hears of, and its own.
class TLoggingObject : public TkxVisualObject {
public:
  TLoggingObject() { ListenToObjectDestroying(); }
  // The name is still readable here, so the notice comes before the destroyed object has lost it.
  void ObjectDestroying(TkxObject* Obj) override { gLog.push_back("destroying " + Obj->Name()); }
  void ParentChanged() override { ++parentChanges; }
  int parentChanges = 0;
};

class TLoggingAnimation : public TkxAnimation {
public:
  // Does not call the inherited Start, so no real animation begins. That is why the running flag
  // has to be set here by hand, and cleared in Stop.
  void Start() override {
    running_ = true;
    gLog.push_back("start " + Name());
  }
  void Stop() override {
    running_ = false;
    gLog.push_back("stop " + Name());
  }
  // Logs without comparing Trigger with the animation's own, so a line proves that the trigger was
  // delivered, not that it would have started anything.
  void MatchTrigger(TkxObject* Instance, const std::string& Trigger) override {
    gLog.push_back("match " + Name() + " " + Trigger + " from " + Instance->Name());
  }
};

class TLoggingEffect : public TkxEffect {
public:
  void MatchTrigger(TkxObject* Instance, const std::string& Trigger) override {
    gLog.push_back("effect " + Name() + " " + Trigger + " from " + Instance->Name());
  }
};

// A brush-like value that refers to an object without owning it.
struct TReferrer : IkxFreeNotify {
  TkxObject* target = nullptr;
  // The comparison leaves the reference alone when the notice concerns some other object.
  void FreeNotify(TkxObject* Obj) override {
    if (Obj == target) target = nullptr;
  }
};

class ObjectTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    gLog.clear();
  }
  // Without a Parent the object stays outside the scene and its tree until a test attaches it.
  template <typename T = TkxVisualObject> T* Named(const std::string& N, TkxObject* Parent = nullptr) {
    T* o = Make<T>(Parent);
    o->SetName(N);
    return o;
  }
};

TEST_F(ObjectTest, DestroyingAParentFreesChildrenFirstToLastAndLeavesTheRootsAlone) {
  // The parent leaves the scene with its whole subtree, so its children have no scene to tell
  // when they go.
  TkxVisualObject* root = MakeRoot(100, 100);
  // Stands outside the tree being freed, so it lives through the whole destruction and hears of
  // all four objects.
  auto* listener = Named<TLoggingObject>("Listener");
  TkxVisualObject* parent = Named("P", root);
  Named("A", parent);
  Named("B", parent);
  Named("C", parent);
  // Both counts are taken after the tree is built, so the checks below measure the effect of Free
  // alone.
  const int before = scene->WholeInvalidations;
  const std::size_t live = ObjectRegistryCount();
  parent->Free();
  // The parent is announced before its children, and they follow in the order they were added.
  EXPECT_EQ(gLog, (std::vector<std::string>{"destroying P", "destroying A", "destroying B", "destroying C"}));
  EXPECT_EQ(scene->WholeInvalidations - before, 0);
  EXPECT_EQ(scene->RootCount(), 1);
  EXPECT_EQ(root->ChildCount(), 0);
  // Four fewer: the parent and its three children.
  EXPECT_EQ(ObjectRegistryCount(), live - 4);
  EXPECT_TRUE(IsObjectRegistered(listener));
}

TEST_F(ObjectTest, FreeingThroughTheOwnerAndThroughTheParentInMixedOrders) {
  for (int order = 0; order < 3; ++order) {
    TkxVisualObject* root = MakeRoot(100, 100);
    TkxVisualObject* a = Make(root);
    TkxVisualObject* b = Make(a);
    TkxVisualObject* c = Make(b);
    // Weak references turn false when their object dies, so the checks below never follow a
    // pointer to a freed object.
    TWeakRef<TkxObject> wa(a), wb(b), wc(c);
    if (order == 0) b->Free();      // middle first: c goes with it
    // Here c goes first, so freeing a must take b along without trying to free c a second time.
    if (order == 1) c->Free(), a->Free();
    if (order == 2) root->Free();   // the whole tree
    // In the first order a is left alive, so nothing is claimed about it.
    if (order != 0) {
      EXPECT_FALSE(wa);
    }
    EXPECT_FALSE(wb);
    EXPECT_FALSE(wc);
  }
  // The remaining objects go with the scene in TearDown.
}

TEST_F(ObjectTest, DependentsForgetADestroyedObject) {
  TkxVisualObject* o = Make();
  TReferrer painter, other;
  painter.target = o;
  other.target = o;
  o->AddFreeNotify(&painter);
  o->AddFreeNotify(&painter);  // no duplicate
  o->AddFreeNotify(&other);
  // Takes back one registration while the other stays, so the destruction below reaches painter
  // and not other.
  o->RemoveFreeNotify(&other);
  o->Free();
  EXPECT_EQ(painter.target, nullptr);
  EXPECT_EQ(other.target, o) << "a removed dependent is not told";
}

TEST_F(ObjectTest, SetParentToTheSameParentDoesNothing) {
  TkxVisualObject* p = Make();
  auto* c = Make<TLoggingObject>();
  c->SetParent(p);
  // Remembers the count instead of expecting a fixed number; what matters is that the second call
  // adds nothing to it.
  const int changes = c->parentChanges;
  EXPECT_GT(changes, 0);
  c->SetParent(p);
  EXPECT_EQ(c->parentChanges, changes);
  EXPECT_EQ(p->ChildCount(), 1);
}

TEST_F(ObjectTest, SetParentRefusesTheObjectItselfAndItsDescendants) {
  TkxVisualObject* a = Make();
  TkxVisualObject* b = Make(a);
  TkxVisualObject* c = Make(b);
  // Each of these three calls would close a loop: a under itself, a under its grandchild, b under
  // its own child. They are refused silently and the old links stay.
  a->SetParent(a);
  a->SetParent(c);
  b->SetParent(c);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(c->Parent(), b);
  c->SetParent(a);  // moving up the tree is fine
  EXPECT_EQ(c->Parent(), a);
  EXPECT_EQ(b->ChildCount(), 0);
}

TEST_F(ObjectTest, AddingAndRemovingASubtreeSetsAndClearsTheSceneOnAllOfIt) {
  TkxVisualObject* root = MakeRoot(100, 100);
  TkxVisualObject* a = Make();
  TkxVisualObject* b = Make(a);
  TkxVisualObject* c = Make(b);
  // The subtree was built outside the scene, so attaching its top must carry the scene down to b
  // and c as well.
  a->SetParent(root);
  for (TkxObject* o : {static_cast<TkxObject*>(a), static_cast<TkxObject*>(b), static_cast<TkxObject*>(c)})
    EXPECT_EQ(o->Scene(), scene);
  a->SetParent(nullptr);
  for (TkxObject* o : {static_cast<TkxObject*>(a), static_cast<TkxObject*>(b), static_cast<TkxObject*>(c)})
    EXPECT_EQ(o->Scene(), nullptr);
}

TEST_F(ObjectTest, ChildAtOutOfRangeIsNull) {
  TkxVisualObject* p = Make();
  // In an empty parent even index 0 is out of range; with one child, 1 and -1 are the nearest
  // indexes on either side.
  EXPECT_EQ(p->ChildAt(0), nullptr);
  TkxVisualObject* c = Make(p);
  EXPECT_EQ(p->ChildAt(0), c);
  EXPECT_EQ(p->ChildAt(1), nullptr);
  EXPECT_EQ(p->ChildAt(-1), nullptr);
}

TEST_F(ObjectTest, FindStylePartWalksInPreOrderIgnoringCase) {
  TkxVisualObject* root = Make();
  TkxVisualObject* a = Named("A", root);
  TkxVisualObject* a1 = Named("A1", a);
  TkxVisualObject* b = Named("B", root);
  // The walk goes A, A1, B, so A1 is found before B although it lies one level deeper.
  a1->SetResourceName("Text");
  b->SetResourceName("text");
  EXPECT_EQ(root->FindStylePart("TEXT"), a1);
  EXPECT_EQ(root->FindStylePart("missing"), nullptr);
  EXPECT_EQ(a1->FindStylePart("text"), nullptr) << "the object itself is not searched";
}

TEST_F(ObjectTest, BindingValuesGoThroughTheNamedDescendant) {
  TkxVisualObject* root = Make();
  // An unnamed object sits between the root and the field, so the lookup has to go deeper than the
  // direct children.
  TkxVisualObject* field = Named("Field1", Make(root));
  field->SetBindingName("Caption");
  // The value read from this plain object is its own name.
  EXPECT_EQ(root->GetBindingValue("caption").AsString(), "Field1");
  // An unknown binding name gives an empty string value, so a caller can read the result as text
  // without testing for it.
  const TValue none = root->GetBindingValue("nothing");
  EXPECT_EQ(none.Kind(), TValueKind::vkString);
  EXPECT_EQ(none.AsString(), "");
}

TEST_F(ObjectTest, StartAnimationMatchesNamesIgnoringCaseAmongDirectChildrenOnly) {
  TkxVisualObject* o = Make();
  Named<TLoggingAnimation>("Fade", o);
  TkxVisualObject* child = Make(o);
  auto* grandchild = Create<TLoggingAnimation>(nullptr);  // same name, so another owner
  grandchild->SetName("Fade");
  grandchild->SetParent(child);
  // Two animations answer to this name, but the one below the child must stay untouched, which
  // leaves a single start in the log.
  o->StartAnimation("FADE");
  o->StopAnimation("fade");
  o->StartAnimation("Other");
  EXPECT_EQ(gLog, (std::vector<std::string>{"start Fade", "stop Fade"}));
}

TEST_F(ObjectTest, TriggersReachAnimationsAndLockedStylePartsOnly) {
  TkxVisualObject* control = Named("Control");
  auto* own = Named<TLoggingAnimation>("Own", control);
  own->SetTrigger("IsMouseOver=true");
  Named<TLoggingAnimation>("Plain", control);  // no trigger: never stopped by triggers
  TkxVisualObject* part = Named("Part", control);
  // A part passes triggers on when it is locked and also takes no hits; Hittable below is locked
  // but can be hit, so its animation hears nothing.
  part->SetLocked(true);
  part->SetHitTest(false);
  Named<TLoggingAnimation>("InPart", part)->SetTrigger("IsMouseOver=true");
  TkxVisualObject* hittable = Named("Hittable", control);
  hittable->SetLocked(true);
  Named<TLoggingAnimation>("InHittable", hittable)->SetTrigger("IsMouseOver=true");
  Named<TLoggingEffect>("Glow", control);
  Named<TLoggingEffect>("PartGlow", part);

  // A first pass stops the animations that have a trigger, in the control and its parts. The
  // second pass offers the trigger to each child in turn, and a part handles it with the same two
  // steps, which is why "stop InPart" appears twice.
  control->FireTrigger(control, "IsMouseOver");
  EXPECT_EQ(gLog, (std::vector<std::string>{
                      "stop Own", "stop InPart",  // the triggered ones stop first
                      "match Own IsMouseOver from Control", "match Plain IsMouseOver from Control",
                      "stop InPart", "match InPart IsMouseOver from Control"}));
  gLog.clear();
  // The order follows the control's children: Part was added before Glow, so the effect inside it
  // comes first although it was created last.
  control->FireTriggerOnEffects(control, "IsFocused");
  EXPECT_EQ(gLog, (std::vector<std::string>{"effect PartGlow IsFocused from Control",
                                            "effect Glow IsFocused from Control"}));
}

TEST_F(ObjectTest, HasEffectsIsCachedUntilTheChildrenChange) {
  TkxVisualObject* o = Make();
  EXPECT_FALSE(o->HasEffects());
  auto* e = Make<TLoggingEffect>(o);
  EXPECT_TRUE(o->HasEffects());
  // Disabling the effect changes the answer at once, without an explicit ChildrenChanged.
  e->SetEnabled(false);
  EXPECT_FALSE(o->HasEffects());
  e->SetTrigger("IsMouseOver=true");
  // Drops the cached "no effects" answer, so the trigger set just before is taken into account.
  o->ChildrenChanged();
  EXPECT_TRUE(o->HasEffects()) << "a disabled effect with a trigger counts";
  // This switch on the object outweighs whatever effects it has.
  o->SetEffectsOff(true);
  EXPECT_FALSE(o->HasEffects());
}

TEST_F(ObjectTest, BringToFrontAndSendToBackReorderTheParentsChildren) {
  TkxVisualObject* p = Make();
  TkxVisualObject* a = Make(p);
  TkxVisualObject* b = Make(p);
  TkxVisualObject* c = Make(p);
  // The last child is the front one. Starting from a, b, c this gives b, c, a, and sending c to
  // the back then gives c, b, a.
  a->BringToFront();
  EXPECT_EQ(p->ChildAt(2), a);
  c->SendToBack();
  EXPECT_EQ(p->ChildAt(0), c);
  EXPECT_EQ(p->ChildAt(1), b);
  p->BringToFront();  // no parent: nothing
}

TEST_F(ObjectTest, SetStoredReachesTheWholeSubtree) {
  TkxVisualObject* a = Make();
  // An animation, which is not a visual object, has to follow its parent's setting as well.
  TkxObject* b = Make<TkxAnimation>(a);
  TkxVisualObject* c = Make(Make(a));
  a->SetStored(false);
  EXPECT_FALSE(b->Stored());
  EXPECT_FALSE(c->Stored());
  c->SetStored(true);
  // Because an unchanged value returns early, a subtree with mixed settings is not brought back
  // into line by repeating the call.
  a->SetStored(false);  // unchanged on a: stops at once
  EXPECT_TRUE(c->Stored());
}

TEST_F(ObjectTest, TheRegistryListsLiveObjectsAndFindsTheNewestStoredResource) {
  const std::size_t before = ObjectRegistryCount();
  TkxVisualObject* older = Make();
  TkxVisualObject* newer = Make();
  TkxVisualObject* unstored = Make();
  older->SetResourceName("panelstyle");
  newer->SetResourceName("PanelStyle");
  unstored->SetResourceName("panelstyle");
  // It is the newest object with this name, but an object that is not stored is skipped, so the
  // search gives newer instead.
  unstored->SetStored(false);
  EXPECT_EQ(ObjectRegistryCount(), before + 3);
  EXPECT_EQ(FindRegisteredResource("PANELSTYLE"), newer);
  newer->Free();
  // With newer gone, the older object of the same name takes over.
  EXPECT_EQ(FindRegisteredResource("panelstyle"), older);
  EXPECT_FALSE(IsObjectRegistered(newer));
  const std::vector<TkxObject*> all = RegisteredObjects();
  // The list runs from oldest to newest, so the object created last stands at its end.
  EXPECT_EQ(all.back(), unstored);
}

TEST_F(ObjectTest, SubtreeListIsDepthFirstPreOrder) {
  TkxVisualObject* a = Named("a");
  TkxVisualObject* b = Named("b", a);
  Named("c", b);
  Named("d", a);
  std::vector<TkxObject*> list;
  // The list begins with a itself, and b's child c comes before b's sibling d.
  a->AddSubtreeToList(list);
  std::string names;
  for (TkxObject* o : list) names += o->Name();
  EXPECT_EQ(names, "abcd");
}

TEST_F(ObjectTest, TheStreamingParentSkipsContentPartsAndEndsAtTheScene) {
  TkxVisualObject* root = MakeRoot(100, 100);
  auto* control = Make<TkxControl>(root);
  auto* content = Make<TkxContent>(control);
  TkxVisualObject* item = Make(content);
  // The content part in between is left out, so both the item and the content itself report the
  // control.
  EXPECT_EQ(item->GetParentComponent(), control);
  EXPECT_EQ(content->GetParentComponent(), control);
  // A root has no parent object; the scene takes that place.
  EXPECT_EQ(root->GetParentComponent(), scene);
  EXPECT_EQ(Make()->GetParentComponent(), nullptr);
  // The reader's parent hook attaches to objects and to scenes.
  TkxVisualObject* loose = Make();
  loose->SetParentComponent(control);
  EXPECT_EQ(loose->Parent(), control);
  // Giving the scene as parent detaches the object from the control and makes it a second root
  // beside the first.
  loose->SetParentComponent(scene);
  EXPECT_EQ(loose->Parent(), nullptr);
  EXPECT_EQ(scene->RootCount(), 2);
  EXPECT_EQ(loose->Scene(), scene);
}

TEST_F(ObjectTest, BecomingVisibleFiresItsTrigger) {
  TkxVisualObject* o = Named("O");
  Named<TLoggingAnimation>("Show", o);
  // The object starts out visible, so it has to be hidden first for the next call to be a change.
  o->SetVisible(false);
  EXPECT_TRUE(gLog.empty()) << "hiding fires nothing";
  o->SetVisible(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"match Show IsVisible from O"}));
}

}  // namespace
}  // namespace kx::test
