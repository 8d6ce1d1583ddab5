// GTK drag and drop of "text/uri-list" onto a control. GTK hands the data over only on
// request, so the first motion of a drag asks for it and answers once it arrives; GTK also
// sends a leave before the drop, so the drop first moves to its point again. The drag is
// finished with the other program before the control's DragDrop runs, from the idle loop: a
// handler that shows a message box would otherwise keep that program's drag waiting.
#include "kx_file_drop.h"

#include <gtk/gtk.h>

#include <memory>

#include "kx_application.h"
#include "kx_wincontrol.h"
#include "kx_glib_memory.h"
#include "kx_value.h"

namespace kx {


std::vector<std::u16string> FilesFromUriList(std::string_view UriList) {
  std::vector<std::u16string> files;
  const std::string text(UriList);
  gchar** uris = g_uri_list_extract_uris(text.c_str());
  for (gchar** u = uris; u && *u; ++u) {
    // Only local files: a URI of another scheme has no file name, and one naming another
    // host is not a file of this machine.
    gchar* host = nullptr;
    TGString name(g_filename_from_uri(*u, &host, nullptr));
    TGString hostName(host);
    if (!name.get() || !*name.get()) continue;
    if (host && *host && g_ascii_strcasecmp(host, "localhost") != 0 && g_ascii_strcasecmp(host, g_get_host_name()) != 0)
      continue;
    TGString utf8(g_filename_to_utf8(name.get(), -1, nullptr, nullptr, nullptr));
    if (!utf8.get()) continue;
    files.push_back(Utf8ToUtf16(utf8.get()));
  }
  g_strfreev(uris);
  return files;
}

namespace {

constexpr const char* kStateKey = "kx-dropped-files";
constexpr guint kUriListInfo = 1;

// What the drop site knows about the running drag.
struct TDropState {
  TDroppedFiles source;
  GdkDragContext* context = nullptr;  // the drag whose files are in source
  bool haveFiles = false;
  bool dropPending = false;
  int x = 0, y = 0;
};

TDropState* StateOf(GtkWidget* W) { return static_cast<TDropState*>(g_object_get_data(G_OBJECT(W), kStateKey)); }

bool Offer(TControl* C, TDropState& S, TDragState State) {
  bool accept = false;
  C->DragOver(&S.source, S.x, S.y, State, accept);
  return accept;
}

// Tells the other program whether the files are taken and ends its drag, then hands them to
// the control's DragDrop from the idle loop, once GTK's drop signal has returned.
void FinishDrop(GdkDragContext* Ctx, guint Time, TControl* C, TDropState& S) {
  bool accept = false;
  CallGuarded([&] { accept = Offer(C, S, TDragState::dsDragMove); });
  gtk_drag_finish(Ctx, accept, FALSE, Time);
  gdk_flush();
  S.context = nullptr;
  S.haveFiles = false;
  if (!accept) return;
  Application().QueueIdle([control = TWeakRef<TControl>(C), files = S.source.Files, x = S.x, y = S.y] {
    TControl* c = control.Get();
    if (!c) return;
    TDroppedFiles dropped;
    dropped.Files = files;
    c->DragDrop(&dropped, x, y);
  });
}

gboolean Motion(GtkWidget* W, GdkDragContext* Ctx, gint X, gint Y, guint Time, gpointer Data) {
  TDropState* s = StateOf(W);
  if (!s) return FALSE;
  s->x = X;
  s->y = Y;
  if (s->context != Ctx || !s->haveFiles) {
    s->context = Ctx;
    s->haveFiles = false;
    s->dropPending = false;
    gtk_drag_get_data(W, Ctx, gdk_atom_intern_static_string("text/uri-list"), Time);
    return TRUE;
  }
  bool accept = false;
  CallGuarded([&] { accept = Offer(static_cast<TControl*>(Data), *s, TDragState::dsDragMove); });
  gdk_drag_status(Ctx, accept ? GDK_ACTION_COPY : GdkDragAction(0), Time);
  return TRUE;
}

void Leave(GtkWidget* W, GdkDragContext*, guint, gpointer Data) {
  TDropState* s = StateOf(W);
  if (!s || !s->haveFiles) return;
  CallGuarded([&] { (void)Offer(static_cast<TControl*>(Data), *s, TDragState::dsDragLeave); });
}

gboolean DropSignal(GtkWidget* W, GdkDragContext* Ctx, gint X, gint Y, guint Time, gpointer Data) {
  TDropState* s = StateOf(W);
  if (!s) return FALSE;
  s->x = X;
  s->y = Y;
  if (s->context == Ctx && s->haveFiles) {
    FinishDrop(Ctx, Time, static_cast<TControl*>(Data), *s);
    return TRUE;
  }
  s->context = Ctx;
  s->dropPending = true;
  gtk_drag_get_data(W, Ctx, gdk_atom_intern_static_string("text/uri-list"), Time);
  return TRUE;
}

void Received(GtkWidget* W, GdkDragContext* Ctx, gint, gint, GtkSelectionData* Sel, guint, guint Time,
              gpointer Data) {
  TDropState* s = StateOf(W);
  if (!s || s->context != Ctx) return;
  s->source.Files.clear();
  if (gtk_selection_data_get_length(Sel) > 0) {
    const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(Sel));
    s->source.Files = FilesFromUriList(std::string_view(bytes, std::size_t(gtk_selection_data_get_length(Sel))));
  }
  s->haveFiles = true;
  auto* c = static_cast<TControl*>(Data);
  if (s->dropPending) {
    s->dropPending = false;
    FinishDrop(Ctx, Time, c, *s);
    return;
  }
  bool accept = false;
  CallGuarded([&] { accept = Offer(c, *s, TDragState::dsDragEnter); });
  gdk_drag_status(Ctx, accept ? GDK_ACTION_COPY : GdkDragAction(0), Time);
}

}  // namespace

void AcceptDroppedFiles(TControl* Control) {
  GtkWidget* w = Control->Handle();
  if (StateOf(w)) return;
  g_object_set_data_full(G_OBJECT(w), kStateKey, new TDropState,
                         +[](gpointer P) { delete static_cast<TDropState*>(P); });
  static const GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, kUriListInfo}};
  // No default handling: motion answers by itself once the files are known.
  gtk_drag_dest_set(w, GtkDestDefaults(0), targets, 1, GDK_ACTION_COPY);
  gpointer data = Control;
  g_signal_connect(w, "drag-motion", G_CALLBACK(Motion), data);
  g_signal_connect(w, "drag-leave", G_CALLBACK(Leave), data);
  g_signal_connect(w, "drag-drop", G_CALLBACK(DropSignal), data);
  g_signal_connect(w, "drag-data-received", G_CALLBACK(Received), data);
}

}  // namespace kx
