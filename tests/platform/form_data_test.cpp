// A form built from its linked-in text form data: properties, owned components, fields and
// handlers bound by name, OnCreate after loading, and a handler's exception shown by the loop.
#include <gtest/gtest.h>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_exceptions.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_timer.h"

namespace kxtest {
void RegisterTestResources();
}

namespace {

// Its fields and handlers are connected by name through the registrations below, and Calls keeps
// the order in which the handlers ran.
class TSampleForm : public kx::TForm {
  KX_CLASS(TSampleForm, kx::TForm)
  kx::TTimer* Timer1 = nullptr;
  kx::TCustomControl* Panel1 = nullptr;
  std::vector<std::string> Calls;

  void FormCreate(kx::TObject* Sender) {
    // "bound" requires both fields to be set and the panel to have its parent, so it shows that
    // OnCreate runs after loading is complete.
    Calls.push_back(std::string("create ") + (Sender == this ? "self" : "?") + " " +
                    (Timer1 && Panel1 && Panel1->Parent() == this ? "bound" : "unbound"));
  }
  void FormClose(kx::TObject*, kx::TCloseAction& Action) {
    Calls.push_back("close");
    // Hiding keeps the form object, which the test still inspects after the close.
    Action = kx::TCloseAction::caHide;
  }
  void Timer1Timer(kx::TObject* Sender) {
    Calls.push_back(std::string("tick ") + (Sender == Timer1 ? "Timer1" : "?"));
    // The create entry is the first, so the first tick makes two and throws before the timer is
    // stopped. The second tick makes three, passes this line, stops the timer and closes the form.
    if (Calls.size() == 2) throw kx::EConvertError("'12x' is not a valid integer value");
    Timer1->SetEnabled(false);
    Close();
  }
};

// These strings are what the form data is matched against, so renaming one here alone breaks the
// binding.
KX_IMPLEMENT_CLASS(TSampleForm) {
  b.Method("FormCreate", &TSampleForm::FormCreate);
  b.Method("FormClose", &TSampleForm::FormClose);
  b.Method("Timer1Timer", &TSampleForm::Timer1Timer);
  b.Field("Timer1", &TSampleForm::Timer1);
  b.Field("Panel1", &TSampleForm::Panel1);
}

class FormDataTest : public kx_test::GtkTest {
protected:
  // Classes and form data must be registered before a form is made, because its constructor
  // already loads them.
  void SetUp() override {
    kx::RegisterPlatformClasses();
    kx::RegisterClasses<TSampleForm>();
    kxtest::RegisterTestResources();
  }
};

TEST_F(FormDataTest, BuildsTheFormBindsItsHandlersAndShowsAHandlersException) {
  kx::TOwnedPtr<TSampleForm> form = kx::CreateUnique<TSampleForm>();
  EXPECT_EQ(form->Name(), "SampleForm");
  EXPECT_EQ(form->Caption(), u"Sample form");
  // The corners 40,50 and 280,210 give 240 by 160, the size the panel is expected to fill below.
  EXPECT_EQ(form->BoundsRect(), (kx::TRect{40, 50, 280, 210}));
  EXPECT_EQ(form->BorderStyle(), kx::TFormBorderStyle::bsDialog);
  ASSERT_NE(form->Timer1, nullptr);
  ASSERT_NE(form->Panel1, nullptr);
  EXPECT_EQ(form->Timer1->Owner(), form.get());
  EXPECT_EQ(form->Panel1->Owner(), form.get());
  EXPECT_EQ(form->Timer1->Interval(), 5u);
  EXPECT_EQ(form->Calls, std::vector<std::string>{"create self bound"});

  form->Show();
  ASSERT_TRUE(kx_test::PumpUntil([&] { return !form->Visible(); }));
  // Two ticks show that the exception ended only its own handler call and left the timer running.
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"create self bound", "tick Timer1", "tick Timer1", "close"}));
  EXPECT_EQ(Dialogs.Messages(), std::vector<std::u16string>{u"'12x' is not a valid integer value"});
  EXPECT_EQ(form->Panel1->BoundsRect(), (kx::TRect{0, 0, 240, 160}));
}

TEST_F(FormDataTest, AFormWithoutFormDataIsCreatedEmpty) {
  // Could only turn true if OnCreate ran after the constructor had returned.
  bool created = false;
  kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
  form->OnCreate = [&](kx::TObject*) { created = true; };
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_FALSE(created);  // OnCreate ran before it was assigned
  EXPECT_FALSE(form->Visible());
}

}  // namespace
