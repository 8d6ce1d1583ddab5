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
#include "kx_temp_folder.h"
#include "kx_tool_run.h"
#include "startup.h"

namespace {

using vellumark::TIconSize;

// A process started with its output read line by line; it is waited for when the test ends.
class TChild {
public:
  explicit TChild(const std::vector<std::string>& Args) {
    std::vector<gchar*> argv;
    for (const auto& a : Args) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    gint out = -1;
    started_ = g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                                        nullptr, &pid_, nullptr, &out, nullptr, nullptr);
    if (!started_) return;
    out_ = g_io_channel_unix_new(out);
    g_io_channel_set_close_on_unref(out_, TRUE);
    g_child_watch_add(pid_, +[](GPid, gint, gpointer Done) { *static_cast<bool*>(Done) = true; }, &ended_);
  }
  ~TChild() {
    if (out_) g_io_channel_unref(out_);
    if (started_ && !ended_) kx_test::PumpUntil([this] { return ended_; });
    if (started_) g_spawn_close_pid(pid_);
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Started() const { return started_; }
  bool Ended() const { return ended_; }
  // The next line the child writes (blocking), without its line end; empty at its end.
  std::string ReadLine() {
    gchar* line = nullptr;
    if (!out_ || g_io_channel_read_line(out_, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) return {};
    std::string s(line);
    g_free(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

private:
  bool started_ = false;
  bool ended_ = false;
  GPid pid_{};
  GIOChannel* out_ = nullptr;
};

class MainWindowDrop : public kx_test::GtkTest {
protected:
  void SetUp() override {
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
  // Drags File from a source window at the bottom right of the screen, where other tests put no
  // windows, to Target and lets go; true once Done holds. A window of a test running beside this
  // one may still cover a point of the drag, so a drag that drops nothing is tried again.
  bool DragTo(const std::string& File, kx::TkxVisualObject* Target, const std::function<bool()>& Done) {
    if (!kx::test::HaveTool("xdotool", "xdotool")) return false;
    for (int attempt = 0; attempt < 3 && !Done(); ++attempt) {
      gdk_window_raise(kx_test::WindowOf(*form));
      TChild source({KX_DRAG_SOURCE, "1140", "880", File});
      EXPECT_TRUE(source.Started());
      EXPECT_EQ(source.ReadLine(), "ready");
      const auto [tx, ty] = ScreenCentre(Target);
      const std::string x = std::to_string(tx), y = std::to_string(ty);
      TChild pointerMoves({"xdotool", "mousemove", "1200", "940", "sleep", "0.2", "mousedown", "1", "sleep", "0.1",
                           "mousemove", "1180", "920", "sleep", "0.1", "mousemove", x, y, "sleep", "0.3",
                           "mousemove", std::to_string(tx + 2), std::to_string(ty + 2), "sleep", "0.5",
                           "mouseup", "1", "sleep", "0.2", "mousemove", "1279", "1023"});
      EXPECT_TRUE(pointerMoves.Started());
      kx_test::PumpUntil([&] { return pointerMoves.Ended(); });
      // The drop may still be on its way once the pointer is let go.
      for (int round = 0; round < 500 && !Done(); ++round) {
        kx_test::Flush();
        g_usleep(4000);
      }
      kx_test::PumpUntil([&] { return source.Ended(); });
    }
    return Done();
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
