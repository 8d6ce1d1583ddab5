#pragma once
// Real drags from another program under the X server: a drag source in a process of its own (as
// a file manager is) and the pointer moved by xdotool from a third process.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kx_gtk_test.h"
#include "kx_tool_run.h"

namespace kx::test {

// A process started with its output read line by line; it is waited for when it goes.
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

// The source process of the drag DragFileTo runs, while it runs; null otherwise. A drop handler
// that waits as a message box would can see through it whether the other program's drag ended.
inline const TChild*& RunningDragSource() {
  static const TChild* source = nullptr;
  return source;
}

// Drags File from a source window (the program DragSource) at the bottom right of the screen,
// where tests put no windows, to the screen point Target and lets go; true once Done holds.
// Raise brings the target's window to the front before each try. A window of a test running
// beside this one may still cover a point of the drag, so a drag that drops nothing is tried
// again. Callers hold the display's "pointer" lock while their window is shown.
inline bool DragFileTo(const std::string& DragSource, const std::string& File, std::pair<int, int> Target,
                       const std::function<void()>& Raise, const std::function<bool()>& Done) {
  if (!HaveTool("xdotool", "xdotool")) return false;
  for (int attempt = 0; attempt < 3 && !Done(); ++attempt) {
    if (Raise) Raise();
    TChild source({DragSource, "1140", "880", File});
    struct TRunning {
      explicit TRunning(const TChild& Source) { RunningDragSource() = &Source; }
      ~TRunning() { RunningDragSource() = nullptr; }
    } running(source);
    EXPECT_TRUE(source.Started());
    EXPECT_EQ(source.ReadLine(), "ready");
    const auto [tx, ty] = Target;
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

}  // namespace kx::test
