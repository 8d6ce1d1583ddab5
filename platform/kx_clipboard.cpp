#include "kx_clipboard.h"

#include <gtk/gtk.h>

#include "kx_glib_memory.h"
#include "kx_value.h"

namespace kx {

namespace {
GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }
}  // namespace

std::u16string GetClipboardText() {
  TGString text(gtk_clipboard_wait_for_text(Clipboard()));
  return text.get() ? Utf8ToUtf16(text.get()) : std::u16string();
}

void SetClipboardText(const std::u16string& Text) {
  const std::string utf8 = Utf16ToUtf8(Text);
  gtk_clipboard_set_text(Clipboard(), utf8.data(), static_cast<gint>(utf8.size()));
}

bool ClipboardHasText() { return gtk_clipboard_wait_is_text_available(Clipboard()); }

}  // namespace kx
