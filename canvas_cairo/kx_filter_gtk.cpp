#include "kx_filter_gtk.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "kx_class_builder.h"
#include "kx_numtext.h"
#include "kx_pixel_convert.h"

namespace kx {

namespace {

std::string Lower(std::string S) {
  for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

// The saver type of a format name or file extension (without the dot); none for what the codec
// cannot write ("gif" has no saver in gdk-pixbuf).
std::optional<std::string> SaverType(const std::string& Name) {
  const std::string n = Lower(Name);
  if (n == "jpg" || n == "jpeg") return "jpeg";
  if (n == "bmp") return "bmp";
  if (n == "png") return "png";
  if (n == "tif" || n == "tiff") return "tiff";
  return std::nullopt;
}

std::string Extension(const std::string& FileName) {
  const auto slash = FileName.find_last_of('/');
  const auto dot = FileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return FileName.substr(dot + 1);
}

// The "quality" items of a parameter text of blank-separated name=value items.
std::vector<std::string> QualityValues(const std::string& Params) {
  std::vector<std::string> values;
  std::size_t i = 0;
  while (i < Params.size()) {
    while (i < Params.size() && Params[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < Params.size() && Params[i] != ' ') ++i;
    const std::string item = Params.substr(start, i - start);
    const auto eq = item.find('=');
    if (eq != std::string::npos && Lower(item.substr(0, eq)) == "quality") values.push_back(item.substr(eq + 1));
  }
  return values;
}

bool AcceptableSize(int W, int H) { return W >= 1 && H >= 1 && W <= TkxFilterGtk::MaxSide && H <= TkxFilterGtk::MaxSide; }

struct TUnref {
  void operator()(gpointer P) const { g_object_unref(P); }
};
using TPixbufPtr = std::unique_ptr<GdkPixbuf, TUnref>;

// gdk-pixbuf's TIFF reader hands over translucent pixels already multiplied by their alpha (the
// way its TIFF library returns them); every other reader gives straight colour.
bool ArrivesPremultiplied(GdkPixbufFormat* Format) {
  if (!Format) return false;
  gchar* name = gdk_pixbuf_format_get_name(Format);
  const bool tiff = name && std::string(name) == "tiff";
  g_free(name);
  return tiff;
}

// Copies a decoded image into the bitmap as premultiplied words. The bitmap is resized only
// here, after decoding succeeded, so a failure before leaves it as it was.
bool PixbufToBitmap(GdkPixbuf* Pixbuf, GdkPixbufFormat* Format, TkxBitmap& Bitmap) {
  if (!Pixbuf) return false;
  const int w = gdk_pixbuf_get_width(Pixbuf), h = gdk_pixbuf_get_height(Pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(Pixbuf);
  if (!AcceptableSize(w, h) || gdk_pixbuf_get_bits_per_sample(Pixbuf) != 8 ||
      gdk_pixbuf_get_colorspace(Pixbuf) != GDK_COLORSPACE_RGB || (channels != 3 && channels != 4))
    return false;
  try {
    Bitmap.SetSize(w, h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const guint8* pixels = gdk_pixbuf_read_pixels(Pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(Pixbuf);
  const bool premultiplied = channels == 4 && ArrivesPremultiplied(Format);
  for (int y = 0; y < h; ++y) {
    const guint8* src = pixels + std::size_t(y) * std::size_t(stride);
    TkxColor* dst = Bitmap.Bits() + std::size_t(y) * std::size_t(w);
    if (premultiplied)
      PremultipliedRowToWords(src, dst, std::size_t(w));
    else
      StraightRowToWords(src, channels, dst, std::size_t(w));
  }
  Bitmap.NeedsUpdate = true;
  return true;
}

// Encodes the bitmap as straight RGBA; the bitmap itself is not touched.
bool Encode(TkxBitmap& Bitmap, const std::string& Type, const std::string& Params, gchar** Buffer, gsize* Size) {
  const int w = Bitmap.Width(), h = Bitmap.Height();
  std::vector<guint8> rgba;
  try {
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < h; ++y)
    WordsToStraightRow(Bitmap.Bits() + std::size_t(y) * std::size_t(w), rgba.data() + std::size_t(y) * std::size_t(w) * 4,
                       std::size_t(w));
  TPixbufPtr pixbuf(gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, w, h, w * 4, nullptr, nullptr));
  if (!pixbuf) return false;
  std::vector<std::string> qualities = QualityValues(Params);
  std::vector<char*> keys, values;
  for (std::string& q : qualities) {
    keys.push_back(const_cast<char*>("quality"));
    values.push_back(q.data());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  GError* error = nullptr;
  const gboolean ok = gdk_pixbuf_save_to_bufferv(pixbuf.get(), Buffer, Size, Type.c_str(), keys.data(), values.data(), &error);
  if (error) g_error_free(error);
  if (!ok) {
    g_free(*Buffer);
    *Buffer = nullptr;
  }
  return ok;
}

// The size a picture file declares and the format that reads it, without decoding its pixels.
struct TDeclaredSize {
  GdkPixbufFormat* Format = nullptr;
  int Width = 0;
  int Height = 0;
  bool Known = false;
};

// Records the size and asks for a picture of no size, which ends the decoding there.
void NoteDeclaredSize(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer Data) {
  auto* declared = static_cast<TDeclaredSize*>(Data);
  declared->Width = Width;
  declared->Height = Height;
  declared->Known = true;
  gdk_pixbuf_loader_set_size(Loader, 0, 0);
}

// A loader given the first bytes of a file and closed.
bool ProbePrefix(const std::vector<guint8>& Bytes, TDeclaredSize& Declared) {
  std::unique_ptr<GdkPixbufLoader, TUnref> loader(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(NoteDeclaredSize), &Declared);
  gdk_pixbuf_loader_write(loader.get(), Bytes.data(), Bytes.size(), nullptr);
  gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (Declared.Known) Declared.Format = gdk_pixbuf_loader_get_format(loader.get());
  return Declared.Known && Declared.Format;
}

struct TCloseFile {
  void operator()(std::FILE* F) const { std::fclose(F); }
};

// Headers stand at the start of a file, so a loader is given a short prefix first, then longer
// ones, until one declares the size: what it decodes is at most that prefix. (Given a small file,
// gdk_pixbuf_get_file_info decodes all of it on the way.)
TDeclaredSize ReadDeclaredSize(const std::string& FileName) {
  TDeclaredSize declared;
  std::unique_ptr<std::FILE, TCloseFile> file(std::fopen(FileName.c_str(), "rb"));
  if (!file) return declared;
  std::vector<guint8> prefix;
  for (std::size_t limit : {std::size_t(512), std::size_t(64) << 10, SIZE_MAX}) {
    bool more = true;
    while (more && prefix.size() < limit) {
      const std::size_t was = prefix.size();
      const std::size_t want = std::min<std::size_t>(limit - was, std::size_t(1) << 20);
      prefix.resize(was + want);
      const std::size_t got = std::fread(prefix.data() + was, 1, want, file.get());
      prefix.resize(was + got);
      more = got == want;
    }
    if (prefix.empty()) break;
    if (ProbePrefix(prefix, declared)) return declared;
    declared = TDeclaredSize();
    if (!more) break;
  }
  return declared;
}

}  // namespace

KX_IMPLEMENT_CLASS(TkxFilterGtk) {}

const TkxFilterClass TkxFilterGtk::Class{"TkxFilterGtk",
                                         []() -> std::unique_ptr<TkxFilter> { return std::make_unique<TkxFilterGtk>(); }};

std::string TkxFilterGtk::GetFileTypes() {
  return "*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.png;*.bmp;*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG;*.BMP";
}

TkxPoint TkxFilterGtk::GetImageSize(const std::string& FileName) {
  const TDeclaredSize declared = ReadDeclaredSize(FileName);
  if (!declared.Known) return {0, 0};
  return {float(declared.Width), float(declared.Height)};
}

bool TkxFilterGtk::LoadFromFile(const std::string& FileName, float /*Rotate*/, TkxBitmap& Bitmap) {
  // The header first: a picture larger than cairo can wrap is refused before it is decoded.
  const TDeclaredSize declared = ReadDeclaredSize(FileName);
  if (!declared.Known || !AcceptableSize(declared.Width, declared.Height)) return false;
  TPixbufPtr pixbuf(gdk_pixbuf_new_from_file(FileName.c_str(), nullptr));
  return PixbufToBitmap(pixbuf.get(), declared.Format, Bitmap);
}

bool TkxFilterGtk::LoadThumbnailFromFile(const std::string& FileName, float FitWidth, float FitHeight,
                                         bool /*UseEmbedded*/, TkxBitmap& Bitmap) {
  const TDeclaredSize declared = ReadDeclaredSize(FileName);
  if (!declared.Known || !AcceptableSize(declared.Width, declared.Height)) return false;
  const auto fit = [](float V) { return int(std::clamp<std::int64_t>(Round(V), 1, MaxSide)); };
  TPixbufPtr pixbuf(gdk_pixbuf_new_from_file_at_scale(FileName.c_str(), fit(FitWidth), fit(FitHeight), TRUE, nullptr));
  return PixbufToBitmap(pixbuf.get(), declared.Format, Bitmap);
}

namespace {

// Stops the decoder as soon as the header declares a size cairo cannot wrap: a zero size
// makes the loader fail instead of allocating.
void RefuseHugeSize(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer) {
  if (!AcceptableSize(Width, Height)) gdk_pixbuf_loader_set_size(Loader, 0, 0);
}

}  // namespace

// The decoders gdk-pixbuf uses for files are strict (a truncated image fails); its incremental
// loader accepts a picture that stops half-way. So the stream's bytes go to an anonymous
// in-memory file that is read like any other file; only when no such file can be made does the
// incremental loader decode them.
bool TkxFilterGtk::LoadFromStream(TStream& Stream, TkxBitmap& Bitmap) {
  std::vector<guint8> bytes;
  try {
    const std::int64_t remaining = Stream.Remaining();
    if (remaining <= 0) return false;
    bytes.resize(std::size_t(remaining));
    bytes.resize(Stream.Read(bytes.data(), bytes.size()));
  } catch (const std::exception&) {
    return false;
  }
  if (bytes.empty()) return false;

  const int fd = memfd_create("kx-image", MFD_CLOEXEC);
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd >= 0 && access(path.c_str(), R_OK) == 0) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += std::size_t(n);
    }
    const bool ok = done == bytes.size() && LoadFromFile(path, 0, Bitmap);
    close(fd);
    return ok;
  }
  if (fd >= 0) close(fd);

  std::unique_ptr<GdkPixbufLoader, TUnref> loader(gdk_pixbuf_loader_new());
  GdkPixbufLoader* l = loader.get();
  g_signal_connect(l, "size-prepared", G_CALLBACK(RefuseHugeSize), nullptr);
  const gboolean written = gdk_pixbuf_loader_write(l, bytes.data(), bytes.size(), nullptr);
  const gboolean closed = gdk_pixbuf_loader_close(l, nullptr);
  if (!written || !closed) return false;
  return PixbufToBitmap(gdk_pixbuf_loader_get_pixbuf(l), gdk_pixbuf_loader_get_format(l), Bitmap);
}

bool TkxFilterGtk::SaveToFile(const std::string& FileName, TkxBitmap& Bitmap, const std::string& Params) {
  const auto type = SaverType(Extension(FileName));
  if (!type) return false;
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!Encode(Bitmap, *type, Params, &buffer, &size)) return false;
  // Written to a temporary file beside the target and renamed over it.
  const gboolean ok = g_file_set_contents(FileName.c_str(), buffer, gssize(size), nullptr);
  g_free(buffer);
  return ok;
}

bool TkxFilterGtk::SaveToStream(TStream& Stream, TkxBitmap& Bitmap, const std::string& Format, const std::string& Params) {
  const auto type = SaverType(Format);
  if (!type) return false;
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!Encode(Bitmap, *type, Params, &buffer, &size)) return false;
  bool ok = true;
  try {
    Stream.WriteBuffer(buffer, size);
  } catch (const std::exception&) {
    ok = false;
  }
  g_free(buffer);
  return ok;
}

}  // namespace kx
