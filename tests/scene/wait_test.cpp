// Waiting for triggered animations in the main loop.
#include <gtest/gtest.h>
#include <glib.h>

#include "kx_animation.h"
#include "kx_scene_fixture.h"

namespace kx::test {
namespace {

// Runs from its trigger until a main-loop timeout ends it, or for ever when it loops.
class TTimedAnimation : public TkxAnimation {
public:
  // The timeout callback gets a raw pointer to this object, so a source still pending must be
  // removed before the memory goes. A zero source_ means none is pending.
  ~TTimedAnimation() override {
    if (source_) g_source_remove(source_);
  }
  void MatchTrigger(TkxObject*, const std::string&) override {
    running_ = true;
    // A looping animation, or one with endsByItself off, gets no timeout and stays running until
    // Stop or its destruction.
    if (!loop_ && endsByItself)
      source_ = g_timeout_add(20, [](gpointer self) -> gboolean {
        auto* a = static_cast<TTimedAnimation*>(self);
        a->running_ = false;
        // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten here; otherwise
        // the destructor would remove an id that no longer exists.
        a->source_ = 0;
        ++a->finished;
        return G_SOURCE_REMOVE;
      }, this);
  }
  void Stop() override { running_ = false; }
  int finished = 0;
  bool endsByItself = true;

private:
  guint source_ = 0;
};

using WaitTest = SceneTest;

TEST_F(WaitTest, FireTriggerAndWaitReturnsWhenTheAnimationEnds) {
  TkxVisualObject* o = Make();
  auto* a = Make<TTimedAnimation>(o);
  o->FireTriggerAndWait(o, "IsPressed");
  EXPECT_EQ(a->finished, 1);
  EXPECT_FALSE(a->Running());
}

TEST_F(WaitTest, ALoopingAnimationIsNotWaitedOn) {
  TkxVisualObject* o = Make();
  auto* a = Make<TTimedAnimation>(o);
  a->SetLoop(true);
  // Nothing would end a wait on this animation, so simply returning from the call is half of the
  // check.
  o->FireTriggerAndWait(o, "IsPressed");
  EXPECT_TRUE(a->Running());
}

TEST_F(WaitTest, TheWaitEndsWhenTheAnimationIsFreed) {
  TkxVisualObject* o = Make();
  auto* a = Make<TTimedAnimation>(o);
  a->endsByItself = false;
  TWeakRef<TkxObject> ref(a);
  g_timeout_add(20, [](gpointer p) -> gboolean {
    // Get is tested before use because the reference empties once its object is gone.
    if (TkxObject* r = static_cast<TWeakRef<TkxObject>*>(p)->Get()) r->Free();
    return G_SOURCE_REMOVE;
  }, &ref);
  o->FireTriggerAndWait(o, "IsPressed");
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->ChildCount(), 0);
}

}  // namespace
}  // namespace kx::test
