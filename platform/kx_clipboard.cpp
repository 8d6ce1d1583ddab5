#include "kx_clipboard.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "kx_glib_memory.h"
#include "kx_value.h"

namespace kx {

namespace {
GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// The picture forms taken from the clipboard, best first. Other programs offer their pictures
// as PNG (and often more); the bytes come from outside, so only decoders that are also the
// picture files' are used.
constexpr const char* kPictureTargets[] = {"image/png", "image/jpeg"};

// The first picture form the clipboard offers, or GDK_NONE.
GdkAtom OfferedPictureTarget() {
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (!gtk_clipboard_wait_for_targets(Clipboard(), &atoms, &count) || !atoms) return GDK_NONE;
  TGMemory<GdkAtom> owned(atoms);
  for (const char* wanted : kPictureTargets) {
    const GdkAtom target = gdk_atom_intern_static_string(wanted);
    for (gint i = 0; i < count; ++i)
      if (atoms[i] == target) return target;
  }
  return GDK_NONE;
}

struct TSizeProbe {
  long long MaxPixels = 0;
  bool TooLarge = false;
};

// Before the decoder allocates: a picture with too many pixels is shrunk to one pixel (the
// loader's own way of not allocating it) and refused afterwards.
void SizePrepared(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer Data) {
  auto* probe = static_cast<TSizeProbe*>(Data);
  if (Width <= 0 || Height <= 0 || (long long)Width * Height > probe->MaxPixels) {
    probe->TooLarge = true;
    gdk_pixbuf_loader_set_size(Loader, 1, 1);
  }
}

TGObjectRef<GdkPixbuf> DecodePicture(const char* MimeType, const guchar* Bytes, gsize Size, long long MaxPixels) {
  TGObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_mime_type(MimeType, nullptr));
  if (!loader) return nullptr;
  TSizeProbe probe;
  probe.MaxPixels = MaxPixels;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(SizePrepared), &probe);
  const bool written = gdk_pixbuf_loader_write(loader.get(), Bytes, Size, nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed || probe.TooLarge) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return nullptr;
  g_object_ref(pixbuf);
  return TGObjectRef<GdkPixbuf>(pixbuf);
}

// Straight RGB(A) bytes to premultiplied BGRA words, rounding to nearest as the codec does.
bool PixbufToPicture(GdkPixbuf* Pixbuf, TClipboardPicture& Picture) {
  const int channels = gdk_pixbuf_get_n_channels(Pixbuf);
  if (gdk_pixbuf_get_colorspace(Pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(Pixbuf) != 8 ||
      (channels != 3 && channels != 4))
    return false;
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(Pixbuf);
  const guchar* bytes = gdk_pixbuf_read_pixels(Pixbuf);
  TClipboardPicture result;
  result.Width = w;
  result.Height = h;
  result.Pixels.resize(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    const guchar* s = bytes + std::size_t(y) * std::size_t(stride);
    std::uint32_t* d = result.Pixels.data() + std::size_t(y) * std::size_t(w);
    for (int x = 0; x < w; ++x, s += channels) {
      const unsigned a = channels == 4 ? s[3] : 255u;
      auto pre = [a](unsigned C) { return (C * a + 127) / 255; };
      d[x] = (a << 24) | (pre(s[0]) << 16) | (pre(s[1]) << 8) | pre(s[2]);
    }
  }
  Picture = std::move(result);
  return true;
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
  gtk_clipboard_set_text(Clipboard(), utf8.data(), static_cast<gint>(utf8.size()));
}

bool ClipboardHasText() { return gtk_clipboard_wait_is_text_available(Clipboard()); }

bool ClipboardHasPicture() { return OfferedPictureTarget() != GDK_NONE; }

bool DecodeClipboardPicture(const std::string& MimeType, const std::uint8_t* Bytes, std::size_t Size,
                            TClipboardPicture& Picture, long long MaxPixels) {
  bool known = false;
  for (const char* type : kPictureTargets) known = known || MimeType == type;
  if (!known || !Bytes || Size == 0) return false;
  TGObjectRef<GdkPixbuf> pixbuf = DecodePicture(MimeType.c_str(), Bytes, Size, MaxPixels);
  return pixbuf && PixbufToPicture(pixbuf.get(), Picture);
}

bool GetClipboardPicture(TClipboardPicture& Picture) {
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
  TGMemory<gchar> mime(gdk_atom_name(target));
  return DecodeClipboardPicture(mime.get(), gtk_selection_data_get_data(data), std::size_t(length), Picture);
}

}  // namespace kx
