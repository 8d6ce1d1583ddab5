// Design-time editing in a real window with real pointer and keys from xdotool: a drag selects
// and moves an object, the frame with its grips reaches the screen, and a right press opens the
// platform menu that mirrors the scene's menu model, whose entries act. KX_DESIGN_SHOT names a
// PNG file to write the window to after the move.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_display_lock.h"
#include "kx_menus.h"
#include "kx_own_display.h"
#include "kx_scene_editor.h"
#include "kx_scene_window.h"
#include "kx_shapes.h"
#include "kx_tool_run.h"

namespace kx::test {
namespace {

class DesignWindow : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    KX_SKIP_UNLESS_OWN_DISPLAY();
    pointer.emplace("pointer");
    window.emplace(60, 60, 320, 240, u"Design");
    window->Host->SetDesignTime(true);
    box = window->Add<TkxRectangle>(40, 40, 80, 60);
    box->SetName("Box");
    window->Form->Show();
    ASSERT_TRUE(kx_test::PumpUntil([&] { return gdk_window_is_viewable(kx_test::WindowOf(*window->Host)); }));
  }
  void TearDown() override {
    window.reset();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pointer.reset();
    GtkControlsTest::TearDown();
  }
  std::string ScreenX(float X) { return std::to_string(Origin().first + int(X)); }
  std::string ScreenY(float Y) { return std::to_string(Origin().second + int(Y)); }
  std::pair<int, int> Origin() {
    gint ox = 0, oy = 0;
    gdk_window_get_origin(kx_test::WindowOf(*window->Host), &ox, &oy);
    return {ox, oy};
  }
  // Runs each step with the loop running between them, as it does for a person's hand.
  void Steps(const std::vector<std::vector<std::string>>& List) {
    for (const std::vector<std::string>& step : List) {
      Xdotool(step);
      for (int i = 0; i < 20; ++i) kx_test::Flush();
    }
  }
  void Xdotool(std::vector<std::string> Args) {
    Args.insert(Args.begin(), "xdotool");
    const ToolResult r = RunTool(Args);
    EXPECT_EQ(r.ExitStatus, 0) << r.Err;
  }

  std::optional<kx_test::DisplayLock> pointer;
  std::optional<TSceneWindow> window;
  TkxRectangle* box = nullptr;
};

TEST_F(DesignWindow, ADragSelectsAndMovesAndTheFrameShows) {
  if (!HaveTool("xdotool", "xdotool")) return;
  Steps({{"mousemove", ScreenX(60), ScreenY(60)},
         {"mousedown", "1"},
         {"mousemove", ScreenX(80), ScreenY(75)},
         {"mousemove", ScreenX(100), ScreenY(90)},
         {"mouseup", "1"},
         {"mousemove", "1279", "1023"}});
  ASSERT_TRUE(kx_test::PumpUntil([&] { return box->Position()->X() == 80 && window->Host->Editor().DesignDragMode() == TkxDesignDrag::None; }))
      << "at " << box->Position()->X() << ", " << box->Position()->Y();
  EXPECT_EQ(window->Host->GetSelected(), box);
  EXPECT_FLOAT_EQ(box->Position()->Y(), 70);
  for (int i = 0; i < 20; ++i) kx_test::Flush();
  // The rotation grip, a white disc 10 above the middle of the top edge.
  EXPECT_EQ(window->Pixel(120, 60), 0xFFFFFFu);
  EXPECT_EQ(window->Pixel(40, 40), window->Pixel(10, 10)) << "nothing left at the old place";
  window->SaveShotIfAsked("KX_DESIGN_SHOT");
}

TEST_F(DesignWindow, DraggingWithAltHeldPlacesTheBoxIntoAnother) {
  if (!HaveTool("xdotool", "xdotool")) return;
  // ALT goes down only once the drag is under way, as a window manager's ALT-drag binding of its
  // own starts only with ALT held at the press.
  auto* panel = window->Add<TkxRectangle>(160, 100, 140, 120);
  panel->SetName("Panel");
  Steps({{"mousemove", ScreenX(60), ScreenY(60)},
         {"mousedown", "1"},
         {"mousemove", ScreenX(120), ScreenY(100)},
         {"mousemove", ScreenX(190), ScreenY(130)}});
  EXPECT_EQ(window->Host->GetDesignPlaceObject(), panel);
  window->SaveShotIfAsked("KX_DESIGN_PLACE_SHOT");
  Steps({{"keydown", "alt"}, {"mousemove", ScreenX(192), ScreenY(132)}, {"mouseup", "1"}, {"keyup", "alt"},
         {"mousemove", "1279", "1023"}});
  ASSERT_TRUE(kx_test::PumpUntil([&] { return box->Parent() == panel; }));
  // Where the pointer left it on the screen, in the panel's own space.
  EXPECT_FLOAT_EQ(box->Position()->X(), 40 + 132 - 160);
  EXPECT_FLOAT_EQ(box->Position()->Y(), 40 + 72 - 100);
  EXPECT_EQ(window->Host->GetDesignPlaceObject(), nullptr);
}

TEST_F(DesignWindow, TheRightPressMenuDeletesTheSelection) {
  if (!HaveTool("xdotool", "xdotool")) return;
  const TWeakRef<TkxRectangle> alive(box);
  window->Host->Editor().SetDesignSelection(box);
  Xdotool({"mousemove", ScreenX(60), ScreenY(60), "sleep", "0.1", "click", "3"});
  ASSERT_TRUE(kx_test::PumpUntil([&] { return window->Host->DesignPopup() && window->Host->DesignPopup()->IsOpen(); }));
  TPopupMenu* menu = window->Host->DesignPopup();
  std::vector<std::string> captions;
  for (int i = 0; i < menu->Count(); ++i) captions.push_back(menu->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Add object", "Delete object", "Load From File...",
                                                "Hide in Design-time", "Order", "Edit", "Grid"}));
  for (int i = 0; i < 20; ++i) kx_test::Flush();
  // The first Down lights "Add object", the second "Delete object".
  Xdotool({"key", "--delay", "100", "Down", "Down", "Return"});
  EXPECT_TRUE(kx_test::PumpUntil([&] { return !alive; })) << "the box is freed";
  EXPECT_EQ(window->Host->GetSelected(), window->Root);
  Xdotool({"mousemove", "1279", "1023"});
}

}  // namespace
}  // namespace kx::test
