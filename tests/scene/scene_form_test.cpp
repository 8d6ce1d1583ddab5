// A form built from text form data holding a scene: its objects keep their names, fields and
// handlers are bound by name, a click reaches its handler, and a handler's exception is shown
// while the loop goes on.
#include <gtest/gtest.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_exceptions.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_resources.h"

namespace kx::test {
namespace {

// The names here must match the strings bound in KX_IMPLEMENT_CLASS below, or the fields stay
// null. Root1 has no field and is found through GetRoot. The button covers (20,20) to (80,50) of
// the scene.
const char kClickForm[] = R"(object ClickForm: TClickForm
  Left = 1000
  Top = 600
  Width = 200
  Height = 120
  Caption = 'Click'
  object kxScene1: TkxScene
    Align = alClient
    object Root1: TkxBackground
      object btnOk: TkxVisualObject
        Position.Point = '(20,20)'
        Width = 60
        Height = 30
        OnClick = btnOkClick
      end
    end
  end
end
)";

class TClickForm : public TForm {
  KX_CLASS(TClickForm, TForm)
  TkxScene* kxScene1 = nullptr;
  TkxVisualObject* btnOk = nullptr;
  int clicks = 0;
  // Only the first click throws, so the second one can show that events are still delivered after
  // the exception.
  void btnOkClick(TObject* Sender) {
    ++clicks;
    EXPECT_EQ(Sender, btnOk);
    if (clicks == 1) throw EConvertError("'twelve' is not a valid integer value");
  }
};
KX_IMPLEMENT_CLASS(TClickForm) {
  b.Method("btnOkClick", &TClickForm::btnOkClick);
  b.Field("kxScene1", &TClickForm::kxScene1);
  b.Field("btnOk", &TClickForm::btnOk);
}

class SceneFormTest : public kx_test::GtkTest {
protected:
  void SetUp() override {
    InitializeCanvasCairo();
    RegisterPlatformClasses();
    RegisterClasses<TkxScene, TkxBackground, TkxVisualObject, TClickForm>();
    // The size leaves out the terminating null of the array, which is not part of the form text.
    // Registration must come before the form is created, since that is when the text is read.
    RegisterResource("TClickForm", "FORMDATA", kClickForm, sizeof(kClickForm) - 1);
  }
  void TearDown() override {
    UnRegisterResource("TClickForm", "FORMDATA");
    kx_test::GtkTest::TearDown();
  }
};

TEST_F(SceneFormTest, AClickReachesItsHandlerAndAnExceptionIsShownWhileTheLoopGoesOn) {
  TOwnedPtr<TClickForm> form = CreateUnique<TClickForm>();
  ASSERT_NE(form->kxScene1, nullptr);
  ASSERT_NE(form->btnOk, nullptr);
  EXPECT_EQ(form->btnOk->Owner(), form.get());
  ASSERT_NE(form->kxScene1->GetRoot(), nullptr);
  EXPECT_EQ(form->kxScene1->GetRoot()->Name(), "Root1");
  EXPECT_EQ(form->btnOk->Parent(), form->kxScene1->GetRoot());
  EXPECT_EQ(form->btnOk->Scene(), form->kxScene1);

  form->Show();
  // The scene gets its width of 200 from its alignment, so wait for the layout before sending
  // clicks.
  ASSERT_TRUE(kx_test::PumpUntil([&] { return form->kxScene1->Showing() && form->kxScene1->Width() == 200; }));
  for (int click = 1; click <= 2; ++click) {
    // (30,30) lies inside the button, while (150,90) further down lies outside it.
    kx_test::SendButton(GDK_BUTTON_PRESS, *form->kxScene1, 30, 30, 1);
    kx_test::SendButton(GDK_BUTTON_RELEASE, *form->kxScene1, 30, 30, 1, GDK_BUTTON1_MASK);
    EXPECT_EQ(form->clicks, click);
  }
  // Two clicks but one message, as only the first click threw.
  EXPECT_EQ(Dialogs.Messages(), std::vector<std::u16string>{u"'twelve' is not a valid integer value"});
  // A press beside the object reaches no handler.
  kx_test::SendButton(GDK_BUTTON_PRESS, *form->kxScene1, 150, 90, 1);
  kx_test::SendButton(GDK_BUTTON_RELEASE, *form->kxScene1, 150, 90, 1, GDK_BUTTON1_MASK);
  EXPECT_EQ(form->clicks, 2);
}

}  // namespace
}  // namespace kx::test
