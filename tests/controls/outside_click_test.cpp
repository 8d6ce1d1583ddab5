// The open list of a combo box closes when the user clicks anywhere outside it: on the box's own
// window, on the box itself or elsewhere on the screen, with real pointer presses. They run on a
// display of their own (tests/support/on_own_display.sh), once without a window manager and once
// with one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_layouts.h"
#include "kx_own_display.h"
#include "kx_tool_run.h"

// From gdk/gdkx.h, whose X11 macros clash with ordinary names.
extern "C" const char* gdk_x11_screen_get_window_manager_name(GdkScreen* Screen);

namespace kx::test {
namespace {

class OutsideClick : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    KX_SKIP_UNLESS_OWN_DISPLAY();
    // After GTK's start, which takes the same lock once.
    pointer.emplace("pointer");
    if (std::getenv("KX_TEST_WINDOW_MANAGER")) {
      // The window manager started beside this program announces itself on the root window.
      GdkScreen* screen = gdk_screen_get_default();
      EXPECT_TRUE(kx_test::PumpUntil(
          [&] { return std::string(gdk_x11_screen_get_window_manager_name(screen)) != "unknown"; }))
          << "no window manager is running";
    }
    form = CreateUnique<TForm>();
    form->SetBounds(60, 60, 320, 240);
    auto* host = Create<TkxScene>(form.get());
    host->SetParent(form.get());
    host->SetAlign(TAlign::alClient);
    sceneHost = host;
    auto* root = Create<TkxBackground>(form.get());
    root->SetBounds(0, 0, 320, 240);
    host->AddObject(root);
    combo = Create<TkxComboBox>(form.get());
    combo->SetParent(root);
    combo->SetBounds(20, 20, 120, 23);
    for (int i = 0; i < 3; ++i) {
      auto* item = Create<TkxListBoxItem>(form.get());
      item->SetHeight(19);
      item->SetParent(combo);
    }
    combo->SetItemIndex(0);
    form->Show();
    ASSERT_TRUE(kx_test::PumpUntil([&] { return gdk_window_is_viewable(kx_test::WindowOf(*host)); }));
    // GDK calls a shown window viewable at once; a window manager maps it later, where it places
    // it, and gives it the focus. Until then the list would open where the box is not yet.
    if (std::getenv("KX_TEST_WINDOW_MANAGER")) {
      ASSERT_TRUE(kx_test::PumpUntil([&] { return form->Active(); }));
    }
  }
  void TearDown() override {
    form.reset();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pointer.reset();
    GtkControlsTest::TearDown();
  }
  // The screen point of a point of the box's scene.
  std::pair<int, int> OnScreen(float X, float Y) {
    gint ox = 0, oy = 0;
    gdk_window_get_origin(kx_test::WindowOf(*sceneHost), &ox, &oy);
    return {ox + int(X), oy + int(Y)};
  }
  void ClickAt(std::pair<int, int> P) {
    const ToolResult r = RunTool({"xdotool", "mousemove", std::to_string(P.first), std::to_string(P.second),
                                  "sleep", "0.1", "click", "1", "sleep", "0.1", "mousemove", "1279", "1023"});
    EXPECT_EQ(r.ExitStatus, 0) << r.Err;
  }
  bool Open() {
    combo->DropDown();
    return kx_test::PumpUntil([&] {
      TkxPopupForm* f = combo->Popup()->Form();
      return f && f->HoldsPointer();
    });
  }

  // Real presses move the real pointer: no other test's menu or drag may run meanwhile.
  std::optional<kx_test::DisplayLock> pointer;
  TOwnedPtr<TForm> form;
  TkxScene* sceneHost = nullptr;
  TkxComboBox* combo = nullptr;
};

TEST_F(OutsideClick, AnyPressOutsideTheOpenListClosesIt) {
  if (!HaveTool("xdotool", "xdotool")) return;
  struct {
    const char* name;
    std::pair<int, int> at;
  } const cases[] = {
      {"on the box's window", OnScreen(260, 200)},
      {"on the box itself", OnScreen(40, 30)},
      {"elsewhere on the screen", {1200, 900}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open());
    ClickAt(c.at);
    EXPECT_TRUE(kx_test::PumpUntil([&] { return !combo->Popup()->IsOpen(); }));
    // The press that closed the list goes no further: the box does not open it again.
    for (int i = 0; i < 50; ++i) kx_test::Flush();
    EXPECT_FALSE(combo->Popup()->IsOpen());
    EXPECT_EQ(combo->ItemIndex(), 0);
  }
}

TEST_F(OutsideClick, APressInsideTheOpenListPicksAnItem) {
  if (!HaveTool("xdotool", "xdotool")) return;
  ASSERT_TRUE(Open());
  // The list opens under the box: its third item is two rows and a half below the box's bottom.
  ClickAt(OnScreen(60, 20 + 23 + 19 * 2 + 9));
  EXPECT_TRUE(kx_test::PumpUntil([&] { return !combo->Popup()->IsOpen(); }));
  EXPECT_EQ(combo->ItemIndex(), 2);
}

}  // namespace
}  // namespace kx::test
