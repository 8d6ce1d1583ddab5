// The frame: it borrows another scene's root, a second frame gets a copy of the owning form made
// from the idle loop, and the root goes home when the frame lets go, is freed, or its scene goes.
#include <gtest/gtest.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_frame.h"
#include "kx_gtk_test.h"
#include "kx_headless_scene.h"
#include "kx_resources.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// A form whose scene shows a red panel.
const char kShownForm[] = R"(object ShownForm: TShownForm
  Width = 120
  Height = 80
  object kxScene1: TkxScene
    Align = alClient
    object Panel1: TkxBackground
      Width = 120
      Height = 80
      Fill.Style = kxBrushSolid
      Fill.Color = '#FFFF0000'
    end
  end
end
)";

class TShownForm : public TForm {
  KX_CLASS(TShownForm, TForm)
  TkxScene* kxScene1 = nullptr;
  TkxBackground* Panel1 = nullptr;
};
// The field names match the object names in the form text, which lets loading fill the two
// pointers.
KX_IMPLEMENT_CLASS(TShownForm) {
  b.Field("kxScene1", &TShownForm::kxScene1);
  b.Field("Panel1", &TShownForm::Panel1);
}

class FrameTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    InitializeSceneUnit();
    RegisterPlatformClasses();
    RegisterClasses<TkxScene, TkxBackground, TkxFrame, TShownForm>();
    // The resource carries the form's class name and must be registered before the form is created
    // below. The size leaves out the literal's closing zero byte, which is not part of the text.
    RegisterResource("TShownForm", "FORMDATA", kShownForm, sizeof(kShownForm) - 1);
    Host = CreateUnique<TkxHeadlessScene>();
    Host->SetSize(300, 100);
    Shown = CreateUnique<TShownForm>();
    ASSERT_NE(Shown->kxScene1, nullptr);
  }
  void TearDown() override {
    // The host goes first, and its frames with it, while the shown scene still exists to take its
    // root back. The resource stays until both are gone.
    Host.reset();
    Shown.reset();
    UnRegisterResource("TShownForm", "FORMDATA");
    kx_test::GtkTest::TearDown();
  }
  // The frame is owned by the host and also added to it as an object. Frames are 100 wide, so
  // positions 0 and 150 keep two of them apart in the 300 wide host.
  TkxFrame* MakeFrame(float X) {
    auto* f = Create<TkxFrame>(Host.get());
    f->SetBounds(X, 0, 100, 100);
    Host->AddObject(f);
    return f;
  }
  TkxScene* scene() const { return Shown->kxScene1; }

  TOwnedPtr<TkxHeadlessScene> Host;
  TOwnedPtr<TShownForm> Shown;
};

TEST_F(FrameTest, BorrowsTheRootAndGivesItBackWhenCleared) {
  TkxFrame* frame = MakeFrame(0);
  frame->SetSceneObject(scene());
  ASSERT_EQ(frame->ChildCount(), 1);
  EXPECT_EQ(frame->ChildAt(0), Shown->Panel1);
  // The form text gives the panel no alignment and a width of 120. Borrowing aligns it to the
  // frame, so its width becomes 100.
  EXPECT_EQ(Shown->Panel1->Align(), TkxAlign::kaClient);
  EXPECT_FLOAT_EQ(Shown->Panel1->Width(), 100) << "fills the frame";
  // The root is moved, not shared: while the frame has it, its own scene has none.
  EXPECT_EQ(scene()->RootCount(), 0);
  EXPECT_EQ(scene()->BorrowingFrame(), frame);
  Host->PaintAll();
  EXPECT_EQ(Host->PixelAt(50, 50), 0xFFFF0000u) << "the borrowed root paints inside the frame";
  EXPECT_EQ(Host->PixelAt(150, 50), 0u);

  frame->SetSceneObject(nullptr);
  EXPECT_EQ(frame->ChildCount(), 0);
  EXPECT_EQ(scene()->GetRoot(), Shown->Panel1);
  EXPECT_EQ(scene()->BorrowingFrame(), nullptr);
  Host->PaintAll();
  EXPECT_EQ(Host->PixelAt(50, 50), 0u);
}

TEST_F(FrameTest, TheSceneItLivesInIsIgnoredAndNothingIsBorrowedAtDesignTime) {
  // A frame inside the shown scene itself.
  auto* inner = Create<TkxFrame>(Shown.get());
  inner->SetParent(Shown->Panel1);
  // The frame sits below the panel that is this scene's root. Borrowing it would put the root
  // inside its own descendant, so the assignment is dropped.
  inner->SetSceneObject(scene());
  EXPECT_EQ(inner->SceneObject(), nullptr);
  EXPECT_EQ(scene()->GetRoot(), Shown->Panel1);

  // Design time is set before the frame gets its scene. The frame then remembers the scene but
  // leaves the root where it is.
  Host->SetDesignTime(true);
  TkxFrame* frame = MakeFrame(0);
  frame->SetSceneObject(scene());
  EXPECT_EQ(frame->SceneObject(), scene());
  EXPECT_EQ(frame->ChildCount(), 0);
  EXPECT_EQ(scene()->GetRoot(), Shown->Panel1);
}

TEST_F(FrameTest, ASecondFrameShowsACopyMadeFromTheIdleLoopAndFreesItWithItself) {
  TkxFrame* first = MakeFrame(0);
  first->SetSceneObject(scene());
  TkxFrame* second = MakeFrame(150);
  // The root is already in the first frame, so the second can only note that it needs a copy. It
  // stays empty until the idle loop runs.
  second->SetSceneObject(scene());
  EXPECT_TRUE(second->BorrowPending());
  EXPECT_EQ(second->ChildCount(), 0);
  // Counted before the paint, so that a form created during painting would show up as a
  // difference.
  const std::size_t formsBefore = Application().Forms().size();
  Host->PaintAll();
  EXPECT_EQ(Application().Forms().size(), formsBefore) << "no form is made inside a paint";
  ASSERT_TRUE(kx_test::PumpUntil([&] { return second->CopyForm() != nullptr; }));
  TCustomForm* copy = second->CopyForm();
  EXPECT_NE(copy, Shown.get());
  EXPECT_EQ(copy->ClassInfo().Name(), "TShownForm");
  ASSERT_EQ(second->ChildCount(), 1);
  EXPECT_NE(second->ChildAt(0), Shown->Panel1);
  EXPECT_EQ(second->ChildAt(0)->Owner(), copy);
  // The second frame no longer refers to the scene it was given but to the matching scene in its
  // copy.
  EXPECT_EQ(second->SceneObject()->Owner(), copy);
  Host->PaintAll();
  EXPECT_EQ(Host->PixelAt(200, 50), 0xFFFF0000u);

  // The weak reference is taken before the frame is freed and turns false when the form is
  // destroyed, so it can be tested where the plain pointer could not.
  TWeakRef<TCustomForm> copyAlive(copy);
  second->Free();
  EXPECT_FALSE(copyAlive) << "the copy goes with the frame that made it";
  EXPECT_EQ(first->ChildAt(0), Shown->Panel1) << "the first frame keeps the original";
}

TEST_F(FrameTest, FreeingTheFrameOrTheShownSceneSendsTheRootHome) {
  TkxFrame* frame = MakeFrame(0);
  frame->SetSceneObject(scene());
  frame->Free();
  EXPECT_EQ(scene()->GetRoot(), Shown->Panel1);
  EXPECT_EQ(scene()->BorrowingFrame(), nullptr);

  frame = MakeFrame(0);
  frame->SetSceneObject(scene());
  TWeakRef<TkxBackground> panel(Shown->Panel1);
  // The opposite order to the first half: the shown scene goes while the frame lives on. The frame
  // must give the root back and forget the scene, or it would keep pointers to freed objects.
  Shown.reset();
  EXPECT_FALSE(panel) << "the root went home and was freed with its scene";
  EXPECT_EQ(frame->SceneObject(), nullptr);
  EXPECT_EQ(frame->ChildCount(), 0);
}

TEST_F(FrameTest, AFrameWritesNoChildren) {
  TkxFrame* frame = MakeFrame(0);
  frame->SetSceneObject(scene());
  TStringStream s;
  WriteObjectTree(frame, s);
  // The borrowed panel is a child of the frame at this moment but belongs to another form, so
  // writing it here would duplicate it.
  EXPECT_EQ(s.DataString().find("TkxBackground"), std::string::npos) << s.DataString();
  bool inLayout = false;
  for (const TClassCategoryEntry& e : ClassCategories())
    if (e.Category == "Layout" && e.Class == &TkxFrame::StaticClassInfo()) inLayout = true;
  EXPECT_TRUE(inLayout);
}

}  // namespace
}  // namespace kx::test
