/*
 * Checks component ownership, naming, removal notices, weak references, collections, a stack and
 * the class registry. TRecorder appends its notices and the start of its own destruction to a log
 * supplied by the test, so the order of events can be compared as one list of strings. Components
 * made with an owner are held as raw pointers, valid until Free is called on them or their owner
 * goes. Several tests reset the owner themselves in order to check what that teardown does. The
 * registry outlives a single test, so what a test adds to it stays until it is removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kx_platform.h"
#include "test_classes.h"

namespace kxtest {

// Logs every notification it receives.
class TRecorder : public kx::TComponent {
  KX_CLASS(TRecorder, kx::TComponent)
  std::vector<std::string>* Log = nullptr;
  // Points the recorder at itself in the weak reference test, so that BeforeDestruction can tell
  // whether weak references still resolve at that moment.
  kx::TWeakRef<kx::TComponent> Self;
  void Notification(kx::TComponent* AComponent, kx::TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    // Log stays null until a test sets it, so earlier events go unrecorded. The receiver comes
    // first in the text: "Owner-A" means Owner was told that A is going.
    if (Log)
      Log->push_back(Name() + (Operation == kx::TOperation::opInsert ? "+" : "-") + AComponent->Name());
  }

protected:
  // The state is read after the inherited call, so the line shows what holds once that has run.
  // The tests expect "(marked)" and no "(weak alive)".
  void BeforeDestruction() override {
    inherited::BeforeDestruction();
    if (Log) Log->push_back("destroying " + Name() + (IsDestroying() ? " (marked)" : "") + (Self ? " (weak alive)" : ""));
  }
};

KX_IMPLEMENT_CLASS(TRecorder) {}

}  // namespace kxtest

namespace {

using namespace kx;
using namespace kxtest;

TEST(Component, OwnerOwnedAndNames) {
  auto owner = CreateUnique<TComponent>();
  TComponent* a = Create<TComponent>(owner.get());
  TComponent* b = Create<TComponent>(owner.get());
  a->SetName("Alpha");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // The lookup ignores case: the component is named "Alpha" at this point.
  EXPECT_EQ(owner->FindComponent("ALPHA"), a);
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  // Indexes start at zero, so with two components 2 is the first one out of range.
  EXPECT_THROW(owner->Components(2), EListError);

  // The names are tried on b in this order. A leading digit, a space or a dot is refused, and so
  // is a name the co-owned a already has, in whatever case.
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"Beta", true}, {"_x1", true}, {"", true}, {"1abc", false}, {"a b", false},
               {"a.b", false}, {"alpha", false}, {"Alpha", false}};
  for (const auto& tc : cases) {
    if (tc.ok)
      EXPECT_NO_THROW(b->SetName(tc.name)) << tc.name;
    else
      EXPECT_THROW(b->SetName(tc.name), EComponentError) << tc.name;
  }
  a->SetName("ALPHA");  // a component may change the case of its own name
  EXPECT_EQ(a->Name(), "ALPHA");

  b->Free();
  EXPECT_EQ(owner->ComponentCount(), 1);
  // Moving to another owner.
  auto other = CreateUnique<TComponent>();
  // No removal from the old owner is needed first; inserting takes the component out of that
  // owner's list.
  other->InsertComponent(a);
  EXPECT_EQ(a->Owner(), other.get());
  EXPECT_EQ(owner->ComponentCount(), 0);
}

// The owned list stays in order and indexable whatever the order of removals, insertions and
// moves between owners in between.
TEST(Component, OwnedListKeepsOrderThroughRemovalsInAnyOrder) {
  // Each row is a permutation of the eight indexes: front to back, back to front, from the middle
  // outwards, and odd before even.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {3, 4, 2, 5, 1, 6, 0, 7}, {1, 3, 5, 7, 0, 2, 4, 6}};
  for (const auto& order : orders) {
    auto owner = CreateUnique<TComponent>();
    auto other = CreateUnique<TComponent>();
    std::vector<TComponent*> live;
    for (int i = 0; i < 8; ++i) {
      live.push_back(Create<TComponent>(owner.get()));
      live.back()->SetName("C" + std::to_string(i));
    }
    // Keeps the creation order, so that the indexes in a row still find their component after live
    // has shrunk.
    std::vector<TComponent*> made = live;
    int step = 0;
    for (int i : order) {
      TComponent* c = made[std::size_t(i)];
      live.erase(std::find(live.begin(), live.end(), c));
      // The post-increment makes the second, fifth and eighth removals moves. In the first row
      // these are C1, C4 and C7.
      if (step++ % 3 == 1)
        other->InsertComponent(c);  // leaves by moving, not by being freed
      else
        c->Free();
      // step has already been incremented, so this runs after the fourth removal: four of eight
      // are left, and "Late" must become the fifth, at the end.
      if (step == 4) {
        live.push_back(Create<TComponent>(owner.get()));
        live.back()->SetName("Late");
      }
      // Fatal on a mismatch, because the loop below indexes live by the owner's count and could
      // run past its end.
      ASSERT_EQ(owner->ComponentCount(), int(live.size()));
      for (int k = 0; k < owner->ComponentCount(); ++k) {
        EXPECT_EQ(owner->Components(k), live[std::size_t(k)]);
        EXPECT_EQ(live[std::size_t(k)]->ComponentIndex(), k);
        EXPECT_EQ(owner->FindComponent(live[std::size_t(k)]->Name()), live[std::size_t(k)]);
      }
    }
    // In the second and fourth rows C0 was moved and not freed, so it still exists but must no
    // longer be found here.
    EXPECT_EQ(owner->FindComponent("C0"), nullptr);
  }
}

// A removal that nobody asked to hear of reaches the owner and the removed component alone.
TEST(Component, RemovalWithoutFreeNotificationIsNotPassedToCoOwned) {
  // Declared before the owner and therefore destroyed after it: the recorders still write here
  // while the owner goes down at the end of the test.
  std::vector<std::string> log;
  auto owner = CreateUnique<TRecorder>();
  owner->SetName("Owner");
  TRecorder* a = Create<TRecorder>(owner.get());
  a->SetName("A");
  TRecorder* b = Create<TRecorder>(owner.get());
  b->SetName("B");
  // Attached after creation and naming, so no insertions are in the log.
  for (TRecorder* r : {owner.get(), a, b}) r->Log = &log;
  a->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"destroying A (marked)", "A-A", "Owner-A"}));
}

TEST(Component, RemovalNotifiesCoOwnedAndFreeNotificationCrossesOwners) {
  std::vector<std::string> log;
  auto owner = CreateUnique<TRecorder>();
  owner->SetName("Owner");
  owner->Log = &log;
  TRecorder* a = Create<TRecorder>(owner.get());
  a->SetName("A");
  a->Log = &log;
  TRecorder* b = Create<TRecorder>(owner.get());
  b->SetName("B");
  b->Log = &log;
  // Insertions are told to the owner alone (names are set after insertion).
  EXPECT_EQ(log, (std::vector<std::string>{"Owner+", "Owner+"}));

  auto stranger = CreateUnique<TRecorder>();
  stranger->SetName("Stranger");
  stranger->Log = &log;
  // This request also changes what the co-owned components hear: b never asked, yet "B-A" is now
  // logged, unlike in the test above.
  a->FreeNotification(stranger.get());

  log.clear();
  a->Free();
  // a marks itself, tells the stranger, then its owner tells every owned component, a included.
  EXPECT_EQ(log, (std::vector<std::string>{"destroying A (marked)", "Stranger-A", "B-A", "A-A", "Owner-A"}));

  // The link is mutual: destroying the stranger after a leaves nothing dangling.
  log.clear();
  // Here b registers the stranger, but it is the stranger that goes first, and b is the one told.
  b->FreeNotification(stranger.get());
  stranger.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"destroying Stranger (marked)", "B-Stranger"}));
  log.clear();
  // Teardown by the owner reverses the order seen with Free: B hears of its own removal before its
  // destruction begins.
  owner.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"destroying Owner (marked)", "B-B", "destroying B (marked)"}));
}

TEST(Component, PublishedFieldFollowsName) {
  auto form = CreateUnique<TTestForm>();
  TTestNode* n = Create<TTestNode>(form.get());
  EXPECT_EQ(form->Button1, nullptr);
  // The field is matched without regard to case: "button1" fills Button1.
  n->SetName("button1");
  EXPECT_EQ(form->Button1, n);
  n->SetName("Other");
  EXPECT_EQ(form->Button1, nullptr);
  n->SetName("Button1");
  n->Free();
  EXPECT_EQ(form->Button1, nullptr);
  // A component of another class does not go into the field.
  TComponent* plain = Create<TComponent>(form.get());
  plain->SetName("Button1");
  EXPECT_EQ(form->Button1, nullptr);
}

TEST(Component, WeakReferenceReadsNullOnceDestructionBegins) {
  auto owner = CreateUnique<TComponent>();
  TTestNode* n = Create<TTestNode>(owner.get());
  TWeakRef<TTestNode> w(n);
  TWeakRef<TTestNode> copy = w;
  EXPECT_EQ(w.Get(), n);
  EXPECT_TRUE(w == n);

  std::vector<std::string> log;
  TRecorder* r = Create<TRecorder>(owner.get());
  r->SetName("R");
  r->Log = &log;
  r->Self = r;
  // r must go before this scope ends, since log is declared after owner and would be destroyed
  // first.
  r->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"destroying R (marked)", "R-R"}));

  n->Free();
  EXPECT_EQ(w.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_FALSE(w);
  w = nullptr;
  EXPECT_EQ(w.Get(), nullptr);

  // Components freed with their owner.
  TTestNode* m = Create<TTestNode>(owner.get());
  TWeakRef<TTestNode> wm(m);
  owner.reset();
  EXPECT_EQ(wm.Get(), nullptr);
}

TEST(Component, TreesFreedThroughOwnerAndParentInMixedOrders) {
  // Each case builds owner -> {p, c1, c2, g} with the tree p(c1(g), c2), frees some nodes in
  // order, then the owner; weak references must read null, and nothing is freed twice.
  const std::vector<std::vector<int>> orders = {
      {}, {0}, {1}, {3}, {3, 1}, {1, 0}, {2, 3, 0}, {0, 1}, {3, 2, 1, 0},
  };
  for (const auto& order : orders) {
    auto owner = CreateUnique<TRecorder>();
    std::vector<TTestNode*> nodes;
    for (const char* name : {"P", "C1", "C2", "G"}) {
      nodes.push_back(Create<TTestNode>(owner.get()));
      nodes.back()->SetName(name);
    }
    nodes[1]->SetParent(nodes[0]);
    nodes[2]->SetParent(nodes[0]);
    nodes[3]->SetParent(nodes[1]);
    // Ties the two branches together: G refers to C2, and C2 will tell G when it goes.
    nodes[3]->Ref = nodes[2];
    nodes[2]->FreeNotification(nodes[3]);
    std::vector<TWeakRef<TTestNode>> weak(nodes.begin(), nodes.end());
    for (int i : order) {
      // The weak reference guards the raw pointer. In {0, 1}, freeing P takes C1 along, so
      // nodes[1] dangles and must not be freed again.
      if (weak[static_cast<std::size_t>(i)]) nodes[static_cast<std::size_t>(i)]->Free();
    }
    for (int i : order) EXPECT_FALSE(weak[static_cast<std::size_t>(i)]);
    if (!order.empty() && order[0] == 0) {
      for (const auto& w : weak) EXPECT_FALSE(w);  // the parent freed its whole subtree
      EXPECT_EQ(owner->ComponentCount(), 0);
    }
    owner.reset();
    for (const auto& w : weak) EXPECT_FALSE(w);
  }
}

TEST(Component, DestroyingOwnerFreesOwnedWhoseParentIsElsewhere) {
  // A child owned by one owner, parented to a node of another owner.
  auto ownerA = CreateUnique<TComponent>();
  auto ownerB = CreateUnique<TComponent>();
  TTestNode* parent = Create<TTestNode>(ownerA.get());
  TTestNode* child = Create<TTestNode>(ownerB.get());
  child->SetParent(parent);
  // The child must also leave the child list of its parent, which lives on under the other owner.
  ownerB.reset();
  EXPECT_EQ(parent->ChildCount(), 0);
  TTestNode* child2 = Create<TTestNode>(nullptr);
  child2->SetParent(parent);
  ownerA.reset();  // the parent frees the unowned child
}

TEST(Component, DesigningAndLoadingState) {
  auto owner = CreateUnique<TComponent>();
  TComponent* a = Create<TComponent>(owner.get());
  owner->SetDesigning(true);
  EXPECT_TRUE(a->IsDesigning());
  // Created after the flag was set, so it has to pick the state up from its owner.
  TComponent* b = Create<TComponent>(owner.get());
  EXPECT_TRUE(b->IsDesigning());
  owner->SetDesigning(false);
  EXPECT_FALSE(b->IsDesigning());
  EXPECT_FALSE(a->IsLoading());
}

TEST(Collection, AddDeleteMoveAssign) {
  TTestItems items;
  auto* a = static_cast<TTestItem*>(items.Add());
  a->Color = "a";
  auto* b = static_cast<TTestItem*>(items.Add());
  b->Color = "b";
  // The order is now first, a, b. SetIndex below makes it b, first, a.
  auto* first = static_cast<TTestItem*>(items.Insert(0));
  first->Color = "first";
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(a->Collection(), &items);
  b->SetIndex(0);
  EXPECT_EQ(items.ItemAs<TTestItem>(0)->Color, "b");
  // A target past the end is clamped to the last place, giving first, a, b; the deletion then
  // leaves a, b.
  items.Move(0, 99);
  EXPECT_EQ(items.ItemAs<TTestItem>(2)->Color, "b");
  items.Delete(0);
  EXPECT_EQ(items.ItemAs<TTestItem>(0)->Color, "a");
  EXPECT_THROW(items.GetItem(2), EListError);
  EXPECT_THROW(items.Delete(-1), EListError);

  TTestItems copy;
  // An item already present shows that Assign replaces the contents: the count ends at 2, not 3.
  copy.Add();
  copy.Assign(&items);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.ItemAs<TTestItem>(1)->Color, "b");
  EXPECT_NE(copy.GetItem(0), items.GetItem(0));
  TTestPoint p;
  EXPECT_THROW(copy.Assign(&p), EConvertError);
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
}

TEST(Stack, PushPopPeek) {
  TStack<int> s;
  EXPECT_THROW(s.Pop(), EListError);
  s.Push(1);
  s.Push(2);
  EXPECT_EQ(s.Peek(), 2);
  EXPECT_EQ(s.Pop(), 2);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Pop(), 1);
  EXPECT_TRUE(s.Empty());
}

TEST(ClassRegistry, FindsByNameAndRejectsClashes) {
  RegisterTestClasses();
  RegisterTestClasses();  // again: nothing
  EXPECT_EQ(GetClass("ttestnode"), &TTestNode::StaticClassInfo());
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  // GetClass answers null for an unknown name, while FindClass throws.
  EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
  // Has the name of a registered class but is a different info object, which is what makes it a
  // clash.
  static const TClassInfo impostor("TTestNode", &TComponent::StaticClassInfo(), nullptr, nullptr, {});
  EXPECT_THROW(RegisterClass(impostor), EFilerError);
  RegisterClass(TRecorder::StaticClassInfo());
  EXPECT_EQ(&FindClass("TRecorder"), &TRecorder::StaticClassInfo());
  // Takes the class out again so that the registry does not keep it for later tests.
  UnRegisterClass(TRecorder::StaticClassInfo());
  EXPECT_EQ(GetClass("TRecorder"), nullptr);
}

}  // namespace
