// A drag source in a process of its own, as a file manager is: a window at (X, Y) whose whole
// area offers the given files as a "text/uri-list" drag. It prints "ready" once its window is on
// the screen and quits when the drag ends (or after half a minute, so that it never lingers).
//
//   kx_drag_source X Y FILE...
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<gchar*> uris;

void DataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* Sel, guint, guint, gpointer) {
  gtk_selection_data_set_uris(Sel, uris.data());
}

gboolean Mapped(GtkWidget*, GdkEvent*, gpointer) {
  gdk_flush();
  std::printf("ready\n");
  std::fflush(stdout);
  return FALSE;
}

gboolean Quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y FILE...\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  for (int i = 3; i < argc; ++i) {
    gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
    if (uri) uris.push_back(uri);
  }
  uris.push_back(nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  static const GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(DataGet), nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) {
                     g_timeout_add(200, Quit, nullptr);
                   }),
                   nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(Mapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_timeout_add_seconds(30, Quit, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  for (gchar* u : uris) g_free(u);
  return 0;
}
