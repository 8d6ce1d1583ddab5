#include "kx_clipboard.h"

#include <gtk/gtk.h>

#include "kx_glib_memory.h"
#include "kx_value.h"

namespace kx {

namespace {
GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// The picture forms taken from the clipboard, best first. Other programs offer their pictures
// as PNG (and often more); the codec that reads the bytes tells the format by content.
constexpr const char* kPictureTargets[] = {"image/png", "image/jpeg"};

// The first picture form the clipboard offers, or GDK_NONE.
GdkAtom OfferedPictureTarget() {
  GdkAtom* atoms = nullptr;
  gint count = 0;
  // GTK runs the main loop while it waits, so other events may be handled before this returns.
  if (!gtk_clipboard_wait_for_targets(Clipboard(), &atoms, &count) || !atoms) return GDK_NONE;
  TGMemory<GdkAtom> owned(atoms);
  // The wanted forms make the outer loop, so our preference decides and not the order of the
  // offer: a clipboard listing JPEG before PNG still yields PNG.
  for (const char* wanted : kPictureTargets) {
    const GdkAtom target = gdk_atom_intern_static_string(wanted);
    for (gint i = 0; i < count; ++i)
      if (atoms[i] == target) return target;
  }
  return GDK_NONE;
}

}  // namespace

bool ReadClipboardText(std::u16string& Text) {
  // GTK converts what the owner offers to UTF-8 and gives nothing for bytes it cannot read; the
  // check stays for owners whose UTF-8 it passes on as it came.
  TGString text(gtk_clipboard_wait_for_text(Clipboard()));
  if (!text.get() || !g_utf8_validate(text.get(), -1, nullptr)) return false;
  Text = Utf8ToUtf16(text.get());
  return true;
}

std::u16string GetClipboardText() {
  std::u16string text;
  ReadClipboardText(text);
  return text;
}

void SetClipboardText(const std::u16string& Text) {
  const std::string utf8 = Utf16ToUtf8(Text);
  // GTK makes its own copy, so the local buffer may end with this call.
  gtk_clipboard_set_text(Clipboard(), utf8.data(), static_cast<gint>(utf8.size()));
}

bool ClipboardHasText() { return gtk_clipboard_wait_is_text_available(Clipboard()); }

bool ClipboardHasPicture() { return OfferedPictureTarget() != GDK_NONE; }

bool GetClipboardPictureBytes(std::vector<std::uint8_t>& Bytes) {
  const GdkAtom target = OfferedPictureTarget();
  if (target == GDK_NONE) return false;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(Clipboard(), target);
  if (!data) return false;
  struct TFreeSelection {
    GtkSelectionData* Data;
    ~TFreeSelection() { gtk_selection_data_free(Data); }
  } owned{data};
  const gint length = gtk_selection_data_get_length(data);
  if (length <= 0 || gtk_selection_data_get_format(data) != 8) return false;
  const guchar* bytes = gtk_selection_data_get_data(data);
  Bytes.assign(bytes, bytes + length);
  return true;
}

}  // namespace kx
