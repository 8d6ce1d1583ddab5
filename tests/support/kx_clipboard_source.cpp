// A program of its own that puts a picture on the clipboard, as a paint program does: the bytes
// of FILE offered under the type MIME (such as "image/png"). It prints "ready" once it owns the
// clipboard and quits when another program takes the clipboard (or after half a minute, so that
// it never lingers).
//
//   kx_clipboard_source MIME FILE
#include <gtk/gtk.h>

#include <cstdio>

namespace {

gchar* bytes = nullptr;
gsize size = 0;

void GetData(GtkClipboard*, GtkSelectionData* Sel, guint, gpointer) {
  gtk_selection_data_set(Sel, gtk_selection_data_get_target(Sel), 8, reinterpret_cast<const guchar*>(bytes),
                         gint(size));
}

void Cleared(GtkClipboard*, gpointer) { gtk_main_quit(); }

gboolean Quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MIME FILE\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  if (!g_file_get_contents(argv[2], &bytes, &size, nullptr)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 1;
  }
  const GtkTargetEntry targets[] = {{argv[1], 0, 0}};
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!gtk_clipboard_set_with_data(clipboard, targets, 1, GetData, Cleared, nullptr)) return 1;
  gdk_flush();
  std::printf("ready\n");
  std::fflush(stdout);
  g_timeout_add_seconds(30, Quit, nullptr);
  gtk_main();
  g_free(bytes);
  return 0;
}
