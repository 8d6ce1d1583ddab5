#pragma once
// Helpers for tests of windows under a virtual X server: start-up, pumping GTK until a
// condition holds, and synthetic pointer, key, crossing and focus events.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "kx_application.h"
#include "kx_wincontrol.h"
#include "kx_dialog_hook.h"
#include "kx_display_lock.h"

namespace kx_test {

// Starts GTK once and moves the real pointer out of the way of test windows, so that no real
// crossing events mix with the synthetic ones. Only the first test process on the display moves
// it: a move is a real motion event for whichever test window holds a grab at that moment. The
// look and the move happen under the pointer lock, so of the processes starting together only the
// first moves it, before any process has begun a test, and none moves it while a test that opens
// a menu holds that lock.
inline void StartGtk() {
  kx::Application().Initialize();
  static bool checked = false;
  if (checked) return;
  checked = true;
  DisplayLock pointer("pointer");
  GdkDisplay* d = gdk_display_get_default();
  GdkScreen* s = gdk_display_get_default_screen(d);
  const gint x = gdk_screen_get_width(s) - 1, y = gdk_screen_get_height(s) - 1;
  gint px = 0, py = 0;
  gdk_display_get_pointer(d, nullptr, &px, &py, nullptr);
  if (px == x && py == y) return;
  gdk_display_warp_pointer(d, s, x, y);
  gdk_display_sync(d);
}

// Sends what is queued to the X server, handles what came back and paints what is invalid.
inline void Flush() {
  gdk_flush();
  kx::Application().ProcessMessages();
  gdk_window_process_all_updates();
  kx::Application().ProcessMessages();
}

// Flushes until Done holds. The bound of rounds only guards against a hang when the condition
// never comes true; it measures nothing.
inline bool PumpUntil(const std::function<bool()>& Done) {
  for (int round = 0; round < 5000; ++round) {
    Flush();
    if (Done()) return true;
    g_usleep(2000);
  }
  return Done();
}

// The window of a control's widget (its own GDK window).
inline GdkWindow* WindowOf(const kx::TControl& C) { return gtk_widget_get_window(C.Handle()); }

// The colour of a control's window pixel as the X server holds it (0x00RRGGBB), or 0xFFFFFFFF
// when the pixel cannot be read.
inline guint32 WindowPixel(const kx::TControl& C, int X, int Y) {
  GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, WindowOf(C), nullptr, X, Y, 0, 0, 1, 1);
  if (!pb) return 0xFFFFFFFF;
  const guchar* p = gdk_pixbuf_get_pixels(pb);
  const guint32 c = (guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2];
  g_object_unref(pb);
  return c;
}

// Saves W x H pixels of a control's window as a PNG file.
inline bool SaveWindowShot(const kx::TControl& C, int W, int H, const char* File) {
  GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, WindowOf(C), nullptr, 0, 0, 0, 0, W, H);
  if (!pb) return false;
  const bool saved = gdk_pixbuf_save(pb, File, "png", nullptr, nullptr);
  g_object_unref(pb);
  return saved;
}

inline void PutEvent(GdkEvent* E) {
  gdk_event_put(E);
  gdk_event_free(E);
}

inline GdkEvent* ButtonEvent(GdkEventType Type, GdkWindow* W, double X, double Y, guint Button,
                             guint State) {
  GdkEvent* e = gdk_event_new(Type);
  e->button.window = GDK_WINDOW(g_object_ref(W));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = X;
  e->button.y = Y;
  e->button.button = Button;
  e->button.state = State;
  e->button.device = gdk_display_get_core_pointer(gdk_drawable_get_display(W));
  gint ox = 0, oy = 0;
  gdk_window_get_origin(W, &ox, &oy);
  e->button.x_root = ox + X;
  e->button.y_root = oy + Y;
  return e;
}

inline void SendButton(GdkEventType Type, const kx::TControl& C, double X, double Y, guint Button,
                       guint State = 0) {
  PutEvent(ButtonEvent(Type, WindowOf(C), X, Y, Button, State));
  Flush();
}

inline void SendMotion(const kx::TControl& C, double X, double Y, guint State = 0) {
  GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
  e->motion.window = GDK_WINDOW(g_object_ref(WindowOf(C)));
  e->motion.send_event = TRUE;
  e->motion.time = GDK_CURRENT_TIME;
  e->motion.x = X;
  e->motion.y = Y;
  e->motion.state = State;
  e->motion.device = gdk_display_get_core_pointer(gdk_display_get_default());
  gint ox = 0, oy = 0;
  gdk_window_get_origin(WindowOf(C), &ox, &oy);
  e->motion.x_root = ox + X;
  e->motion.y_root = oy + Y;
  PutEvent(e);
  Flush();
}

inline void SendScroll(const kx::TControl& C, double X, double Y, GdkScrollDirection Direction,
                       guint State = 0) {
  GdkEvent* e = gdk_event_new(GDK_SCROLL);
  e->scroll.window = GDK_WINDOW(g_object_ref(WindowOf(C)));
  e->scroll.send_event = TRUE;
  e->scroll.time = GDK_CURRENT_TIME;
  e->scroll.x = X;
  e->scroll.y = Y;
  e->scroll.direction = Direction;
  e->scroll.state = State;
  e->scroll.device = gdk_display_get_core_pointer(gdk_display_get_default());
  PutEvent(e);
  Flush();
}

inline void SendCrossing(GdkEventType Type, const kx::TControl& C, double X, double Y) {
  GdkEvent* e = gdk_event_new(Type);
  e->crossing.window = GDK_WINDOW(g_object_ref(WindowOf(C)));
  e->crossing.send_event = TRUE;
  e->crossing.time = GDK_CURRENT_TIME;
  e->crossing.x = X;
  e->crossing.y = Y;
  e->crossing.mode = GDK_CROSSING_NORMAL;
  e->crossing.detail = GDK_NOTIFY_ANCESTOR;
  PutEvent(e);
  Flush();
}

// A key event goes to the toplevel window, which hands it to its focus widget as GTK does.
inline void SendKey(GdkEventType Type, const kx::TControl& Toplevel, guint KeyValue, guint State = 0) {
  GdkEvent* e = gdk_event_new(Type);
  e->key.window = GDK_WINDOW(g_object_ref(WindowOf(Toplevel)));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.keyval = KeyValue;
  e->key.state = State;
  e->key.string = g_strdup("");
  PutEvent(e);
  Flush();
}

inline void SendFocus(const kx::TControl& Toplevel, bool In) {
  GdkEvent* e = gdk_event_new(GDK_FOCUS_CHANGE);
  e->focus_change.window = GDK_WINDOW(g_object_ref(WindowOf(Toplevel)));
  e->focus_change.send_event = TRUE;
  e->focus_change.in = In ? 1 : 0;
  PutEvent(e);
  Flush();
}

// Every test of windows starts GTK and answers dialogs through the hook.
class GtkTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { StartGtk(); }
  void TearDown() override { Flush(); }
  kx::TDialogTestHook Dialogs;
};

}  // namespace kx_test
