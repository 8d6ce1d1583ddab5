// Files dragged from another program onto the main window: a real drag under the X server, from
// a drag source in a process of its own, with the pointer moved by xdotool.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "folder_icon.h"
#include "frm_main.h"
#include "kx_gtk_test.h"
#include "kx_own_display.h"
#include "kx_real_drag.h"
#include "kx_temp_folder.h"
#include "kx_tool_run.h"
#include "startup.h"

namespace {

using vellumark::TIconSize;

class MainWindowDrop : public kx_test::GtkTest {
protected:
  void SetUp() override {
    KX_SKIP_UNLESS_OWN_DISPLAY();
    vellumark::RunStartupRegistrations();
    form = kx::CreateUnique<vellumark::TfrmMain>();
    form->SetBounds(300, 100, 923, 761);
    // The shipped styles, so that the previews hold an icon.
    form->LoadStyleList(std::string(std::getenv("KX_TEST_DATA")) + "/../../styles/");
    // A first picture enables the work area, whose controls are the drop sites.
    ASSERT_TRUE(form->LoadPicture(Picture("first.png", 300, 200)));
    form->Show();
    ASSERT_TRUE(kx_test::PumpUntil([this] { return kx_test::WindowOf(*form->kxScene1) &&
                                                   gdk_window_is_viewable(kx_test::WindowOf(*form->kxScene1)); }));
  }
  void TearDown() override {
    form.reset();
    kx_test::GtkTest::TearDown();
  }
  std::string Picture(const std::string& Name, int W, int H) {
    kx::TkxBitmap b;
    b.SetSize(W, H);
    b.Clear(0xFF2080C0);
    const std::string file = dir.File(Name);
    EXPECT_TRUE(b.SaveToFile(file));
    return file;
  }
  // The screen point at the centre of a scene object of the main window.
  std::pair<int, int> ScreenCentre(kx::TkxVisualObject* Object) {
    const kx::TkxRect r = Object->GetAbsoluteRect();
    gint ox = 0, oy = 0;
    gdk_window_get_origin(kx_test::WindowOf(*form->kxScene1), &ox, &oy);
    return {ox + int((r.Left + r.Right) / 2), oy + int((r.Top + r.Bottom) / 2)};
  }
  // Drags File from another process to Target and lets go; true once Done holds.
  bool DragTo(const std::string& File, kx::TkxVisualObject* Target, const std::function<bool()>& Done) {
    return kx::test::DragFileTo(
        KX_DRAG_SOURCE, File, ScreenCentre(Target), [this] { gdk_window_raise(kx_test::WindowOf(*form)); }, Done);
  }

  // The drags move the real pointer, and the window must not be covered by another test's
  // window at the same place: the lock is held while the window is shown.
  kx_test::DisplayLock pointer{"pointer"};
  kx::test::TempFolder dir;
  kx::TOwnedPtr<vellumark::TfrmMain> form;
};

TEST_F(MainWindowDrop, APictureDroppedOnTheViewIsLoaded) {
  const std::string second = Picture("second.png", 120, 90);
  EXPECT_TRUE(DragTo(second, form->scrollSource, [&] { return form->FileName() == second; }));
  EXPECT_EQ(form->imageSource->Bitmap()->Width(), 120);
  EXPECT_EQ(form->imageSource->Bitmap()->Height(), 90);
}

TEST_F(MainWindowDrop, AFolderDroppedOnThe256PreviewGetsTheIcon) {
  const std::string folder = dir.File("folder");
  ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
  const std::string icon = folder + "/" + vellumark::FolderIconFileName;
  EXPECT_TRUE(DragTo(folder, form->Preview(TIconSize::Size256),
                     [&] { return g_file_test(icon.c_str(), G_FILE_TEST_IS_REGULAR); }));
  kx::TkxBitmap saved;
  ASSERT_TRUE(saved.LoadFromFile(icon));
  EXPECT_EQ(saved.Width(), 256);
  EXPECT_EQ(form->FileName(), dir.File("first.png")) << "the picture stays";
}

}  // namespace
