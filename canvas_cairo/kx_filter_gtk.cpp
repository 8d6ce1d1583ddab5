#include "kx_filter_gtk.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "kx_class_builder.h"
#include "kx_decoded_copy.h"
#include "kx_files.h"
#include "kx_glib_memory.h"
#include "kx_numtext.h"
#include "kx_pixel_convert.h"
#include "kx_png_encoder.h"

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

// The items of a parameter text of blank-separated name=value items, names in lower case; items
// without "=" are left out.
std::vector<std::pair<std::string, std::string>> ParamItems(const std::string& Params) {
  std::vector<std::pair<std::string, std::string>> items;
  std::size_t i = 0;
  while (i < Params.size()) {
    while (i < Params.size() && Params[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < Params.size() && Params[i] != ' ') ++i;
    const std::string item = Params.substr(start, i - start);
    if (const auto eq = item.find('='); eq != std::string::npos)
      items.emplace_back(Lower(item.substr(0, eq)), item.substr(eq + 1));
  }
  return items;
}

// The saver options of a parameter text: "quality", and for PNG the zlib level "compression";
// other names are left out.
std::vector<std::pair<std::string, std::string>> SaverOptions(const std::string& Params, const std::string& Type) {
  std::vector<std::pair<std::string, std::string>> options;
  for (auto& [name, value] : ParamItems(Params))
    if (name == "quality" || (name == "compression" && Type == "png")) options.emplace_back(name, value);
  return options;
}

// The value of the item Name (in lower case) of a parameter text, the last one when named twice;
// nothing when absent.
std::optional<std::string> ParamValue(const std::string& Params, const std::string& Name) {
  std::optional<std::string> value;
  for (auto& [name, text] : ParamItems(Params))
    if (name == Name) value = text;
  return value;
}

// A PNG with the row filter named by the item "filter" goes through libpng itself; the zlib level
// is the item "compression", else zlib's default. Nothing when the parameters name no filter.
std::optional<bool> EncodeFilteredPng(TkxBitmap& Bitmap, const std::string& Params, gchar** Buffer, gsize* Size) {
  const auto filterName = ParamValue(Params, "filter");
  const auto filter = filterName ? PngRowFilterNamed(Lower(*filterName)) : std::nullopt;
  if (!filter) return std::nullopt;
  int level = 6;
  if (const auto compression = ParamValue(Params, "compression")) {
    std::int64_t parsed = 0;
    if (!TryTextToInt(*compression, parsed) || parsed < 0 || parsed > 9) return false;
    level = int(parsed);
  }
  std::vector<std::uint8_t> png;
  try {
    if (!EncodePng(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), level, *filter, png)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  *Buffer = static_cast<gchar*>(g_memdup2(png.data(), png.size()));
  *Size = png.size();
  return *Buffer != nullptr;
}

using TPixbufPtr = TGObjectRef<GdkPixbuf>;

// Encodes the bitmap as straight RGBA; the bitmap itself is not touched.
bool Encode(TkxBitmap& Bitmap, const std::string& Type, const std::string& Params, gchar** Buffer, gsize* Size) {
  if (Type == "png")
    if (const auto filtered = EncodeFilteredPng(Bitmap, Params, Buffer, Size)) return *filtered;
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
  std::vector<std::pair<std::string, std::string>> options = SaverOptions(Params, Type);
  std::vector<char*> keys, values;
  for (auto& [name, value] : options) {
    keys.push_back(name.data());
    values.push_back(value.data());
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

// How much of a file may be read to learn its picture's size.
constexpr std::size_t ProbeBytes = std::size_t(4) << 20;

// The formats the codec reads, told apart by the first bytes of a file: what the file masks of
// GetFileTypes offer, and nothing else gdk-pixbuf may know.
std::optional<std::string> ListedFormatOf(const std::vector<guint8>& Head) {
  auto starts = [&](std::initializer_list<guint8> Magic) {
    return Head.size() >= Magic.size() && std::equal(Magic.begin(), Magic.end(), Head.begin());
  };
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return "png";
  if (starts({0xFF, 0xD8, 0xFF})) return "jpeg";
  if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'})) return "gif";
  if (starts({'B', 'M'})) return "bmp";
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return "tiff";
  return std::nullopt;
}

// The size a picture file declares, without decoding its pixels.
struct TDeclaredSize {
  int Width = 0;
  int Height = 0;
  bool Known = false;
};

// A BMP's size stands in its header. gdk-pixbuf's BMP reader allocates for the declared size
// before it reports it, so the size is read here and checked before that reader sees the file.
// It also allocates for the info header's stated length and for the stated number of palette
// colours before it looks at them, so a length that no BMP header has, a palette or pixel data
// said to reach beyond the end of the file, leaves the size unknown and the file unread.
TDeclaredSize BmpHeaderSize(const std::vector<guint8>& Head, std::uint64_t FileSize) {
  TDeclaredSize d;
  auto u16 = [&](std::size_t At) { return std::uint32_t(Head[At]) | std::uint32_t(Head[At + 1]) << 8; };
  auto u32 = [&](std::size_t At) { return u16(At) | u16(At + 2) << 16; };
  if (Head.size() < 18) return d;
  const std::uint32_t info = u32(14);
  static constexpr std::uint32_t kInfoLengths[] = {12, 16, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kInfoLengths), std::end(kInfoLengths), info) == std::end(kInfoLengths)) return d;
  if (u32(10) > FileSize) return d;
  if (info >= 40 && Head.size() >= 50 && std::uint64_t(u32(46)) * 4 > FileSize) return d;
  std::int64_t w = 0, h = 0;
  if (info == 12 && Head.size() >= 26) {
    w = u16(18);
    h = u16(20);
  } else if (info >= 40 && Head.size() >= 26) {
    w = std::int32_t(u32(18));
    h = std::int32_t(u32(22));
  } else {
    return d;
  }
  // A negative height marks rows stored top first.
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0) return d;
  d.Width = int(std::min<std::int64_t>(w, INT32_MAX));
  d.Height = int(std::min<std::int64_t>(h, INT32_MAX));
  d.Known = true;
  return d;
}

// A PNG's size stands in its first chunk, which must be IHDR; gdk-pixbuf's loader reports it only
// once pixel data follows.
TDeclaredSize PngHeaderSize(const std::vector<guint8>& Head) {
  TDeclaredSize d;
  if (Head.size() < 24 || !std::equal(Head.begin() + 12, Head.begin() + 16, "IHDR")) return d;
  auto be32 = [&](std::size_t At) {
    return std::uint32_t(Head[At]) << 24 | std::uint32_t(Head[At + 1]) << 16 | std::uint32_t(Head[At + 2]) << 8 |
           std::uint32_t(Head[At + 3]);
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0) return d;
  d.Width = int(std::min<std::uint32_t>(w, INT32_MAX));
  d.Height = int(std::min<std::uint32_t>(h, INT32_MAX));
  d.Known = true;
  return d;
}

// A TIFF's size stands in its first directory, which writers often put after the pixels: the
// header says where, and only the directory is read.
TDeclaredSize TiffDirectorySize(const TRegularFile& File, const std::vector<guint8>& Head) {
  TDeclaredSize d;
  if (Head.size() < 8) return d;
  const bool little = Head[0] == 'I';
  auto u16 = [little](const guint8* P) {
    return little ? std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 : std::uint32_t(P[0]) << 8 | std::uint32_t(P[1]);
  };
  auto u32 = [&](const guint8* P) { return little ? u16(P) | u16(P + 2) << 16 : u16(P) << 16 | u16(P + 2); };
  const std::uint32_t at = u32(Head.data() + 4);
  const auto count = File.ReadRange(at, 2);
  if (!count || count->size() < 2) return d;
  const std::uint32_t entries = u16(count->data());
  const auto dir = File.ReadRange(std::uint64_t(at) + 2, std::size_t(entries) * 12);
  if (!dir) return d;
  std::int64_t w = 0, h = 0;
  for (std::size_t i = 0; i + 12 <= dir->size(); i += 12) {
    const guint8* e = dir->data() + i;
    const std::uint32_t tag = u16(e), type = u16(e + 2);
    // A SHORT value stands in the first two bytes of the value field, a LONG fills it.
    const std::int64_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
    if (tag == 256) w = value;
    if (tag == 257) h = value;
  }
  if (w <= 0 || h <= 0) return d;
  d.Width = int(std::min<std::int64_t>(w, INT32_MAX));
  d.Height = int(std::min<std::int64_t>(h, INT32_MAX));
  d.Known = true;
  return d;
}

// Records the size and asks for a picture of no size, which ends the decoding there.
void NoteDeclaredSize(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer Data) {
  auto* declared = static_cast<TDeclaredSize*>(Data);
  declared->Width = Width;
  declared->Height = Height;
  declared->Known = true;
  gdk_pixbuf_loader_set_size(Loader, 0, 0);
}

// The first bytes of a file go to a loader of its format in steps until it declares its size:
// what it decodes is at most the bounded prefix, however large the file.
TDeclaredSize ProbeDeclaredSize(const TRegularFile& File, const std::string& Type, const std::vector<guint8>& Head) {
  TDeclaredSize declared;
  if (Type == "bmp") return BmpHeaderSize(Head, File.Size());
  if (Type == "png") return PngHeaderSize(Head);
  if (Type == "tiff") return TiffDirectorySize(File, Head);
  TGObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(Type.c_str(), nullptr));
  if (!loader) return declared;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(NoteDeclaredSize), &declared);
  std::size_t fed = 0;
  for (std::size_t limit : {std::size_t(512), std::size_t(64) << 10, ProbeBytes}) {
    const auto prefix = File.ReadPrefix(limit);
    if (!prefix || prefix->size() <= fed) break;
    if (!gdk_pixbuf_loader_write(loader.get(), prefix->data() + fed, prefix->size() - fed, nullptr)) break;
    fed = prefix->size();
    if (declared.Known) break;
  }
  gdk_pixbuf_loader_close(loader.get(), nullptr);
  return declared;
}

// How a message names the picture: "the picture "NAME"", or "the picture" for one read from a
// stream, which has no name the user knows.
std::string ThePicture(const std::string& Name) { return Name.empty() ? "the picture" : "the picture \"" + Name + "\""; }
std::string Capitalised(std::string Text) {
  if (!Text.empty()) Text[0] = char(std::toupper(static_cast<unsigned char>(Text[0])));
  return Text;
}

std::string SizeText(std::int64_t W, std::int64_t H) {
  return std::to_string(W) + " x " + std::to_string(H) + " pixels";
}

std::string NoMemoryText(const std::string& Name, std::int64_t W, std::int64_t H) {
  return "Not enough memory to open " + ThePicture(Name) + " (" + SizeText(W, H) + ").";
}

// Why a declared size cannot be opened; empty when it can.
std::string SizeRefusal(const std::string& Name, std::int64_t W, std::int64_t H) {
  if (W * H > TkxFilterGtk::MaxPixels)
    return Capitalised(ThePicture(Name)) + " is " + SizeText(W, H) + ", more than the 1 GiB of pixels (" +
           std::to_string(TkxFilterGtk::MaxPixels) + " pixels) that can be opened.";
  if (W > TkxFilterGtk::MaxSide || H > TkxFilterGtk::MaxSide)
    return Capitalised(ThePicture(Name)) + " is " + SizeText(W, H) + ", more than the " +
           std::to_string(TkxFilterGtk::MaxSide) + " pixels a side that can be shown.";
  return {};
}

// gdk-pixbuf's reason, without the name of the file it opened: its whole-file reader puts
// "Failed to load image "NAME": " in front, and the name opened is the descriptor's
// ("/proc/self/fd/N") or a stream's anonymous file, never one the user knows.
std::string PixbufReason(const GError* Error, const std::string& Opened) {
  std::string text = Error && Error->message ? Error->message : "";
  TGString shown(g_filename_display_name(Opened.c_str()));
  for (const std::string& name : {std::string(shown.get() ? shown.get() : ""), Opened}) {
    if (name.empty()) continue;
    const std::size_t at = text.find(name);
    if (at == std::string::npos) continue;
    const std::size_t colon = text.find(": ", at + name.size());
    text = colon == std::string::npos ? std::string() : text.substr(colon + 2);
  }
  return text;
}

// gdk-pixbuf's words for a decoding failure, memory named as such.
std::string DecodeFailure(const std::string& Name, const std::string& Opened, GError* Error,
                          const TDeclaredSize& Declared) {
  std::string text;
  if (Error && Error->domain == GDK_PIXBUF_ERROR && Error->code == GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY) {
    text = NoMemoryText(Name, Declared.Width, Declared.Height);
  } else {
    const std::string reason = PixbufReason(Error, Opened);
    text = "Cannot read " + ThePicture(Name) + (reason.empty() ? "." : ": " + reason + (reason.back() == '.' ? "" : "."));
  }
  if (Error) g_error_free(Error);
  return text;
}

// The checks every load makes before anything is decoded: a regular file, in a listed format,
// whose size is declared in its first bytes and can be held. Name is what messages call it.
// Returns the reason for a refusal, empty when the file may be decoded.
std::string CheckFile(const TRegularFile& File, const std::string& Name, std::string& Type, TDeclaredSize& Declared) {
  if (!File.IsOpen()) return "Cannot open " + ThePicture(Name) + ": " + File.Reason() + ".";
  const auto head = File.ReadPrefix(64);
  if (!head) return "Cannot read " + ThePicture(Name) + ".";
  const auto type = ListedFormatOf(*head);
  if (!type) return Capitalised(ThePicture(Name)) + " is not a PNG, JPEG, GIF, BMP or TIFF picture.";
  Type = *type;
  Declared = ProbeDeclaredSize(File, Type, *head);
  if (!Declared.Known || Declared.Width < 1 || Declared.Height < 1)
    return "Cannot read " + ThePicture(Name) + ": its size is not given in its first " +
           std::to_string(ProbeBytes >> 20) + " MiB.";
  return SizeRefusal(Name, Declared.Width, Declared.Height);
}

// Copies the decoded picture into the bitmap, shown the way its file asks (a photo's camera
// orientation). Returns the reason for a failure, empty on success.
std::string TakeDecoded(TPixbufPtr Pixbuf, const std::string& Type, const std::string& Name, TkxBitmap& Bitmap) {
  const int orientation = OrientationOf(Pixbuf.get());
  int w = gdk_pixbuf_get_width(Pixbuf.get()), h = gdk_pixbuf_get_height(Pixbuf.get());
  if (orientation >= 5) std::swap(w, h);
  if (std::string refusal = SizeRefusal(Name, w, h); !refusal.empty()) return refusal;
  switch (CopyDecoded(Pixbuf.get(), Type == "tiff", orientation, Bitmap)) {
    case TCopyResult::Copied: return {};
    case TCopyResult::NoMemory: return NoMemoryText(Name, w, h);
    case TCopyResult::Unusable: break;
  }
  return "Cannot read " + ThePicture(Name) + ": its pixels are in a form this program does not use.";
}

// Checks the file at Path, decodes it through the descriptor that was checked with Decode
// (gdk-pixbuf's whole-file readers, which unlike its incremental loader fail on a picture cut
// short, and never loop on a malformed JPEG scan) and takes the result. Messages call the
// picture Name. Returns the reason for a failure, empty on success.
template <typename TDecode>
std::string LoadCheckedFile(const std::string& Path, const std::string& Name, TkxBitmap& Bitmap, TDecode Decode) {
  const TRegularFile file(Path);
  std::string type;
  TDeclaredSize declared;
  if (std::string refusal = CheckFile(file, Name, type, declared); !refusal.empty()) return refusal;
  GError* error = nullptr;
  const std::string opened = file.ReopenName();
  TPixbufPtr decoded(Decode(opened.c_str(), &error));
  if (!decoded) return DecodeFailure(Name, opened, error, declared);
  if (error) g_error_free(error);
  return TakeDecoded(std::move(decoded), type, Name, Bitmap);
}

std::string LoadWholeFile(const std::string& Path, const std::string& Name, TkxBitmap& Bitmap) {
  return LoadCheckedFile(Path, Name, Bitmap,
                         [](const char* Opened, GError** Error) { return gdk_pixbuf_new_from_file(Opened, Error); });
}

// Bytes as a file that the whole-file readers open: an anonymous in-memory file named through
// its descriptor, else a temporary file, removed with this object.
class TBytesAsFile {
public:
  explicit TBytesAsFile(const std::vector<guint8>& Bytes) {
    fd_ = memfd_create("kx-image", MFD_CLOEXEC);
    if (fd_ >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      if (access(path_.c_str(), R_OK) != 0) {
        close(fd_);
        fd_ = -1;
      }
    }
    if (fd_ < 0) {
      gchar* name = nullptr;
      fd_ = g_file_open_tmp("kx-image-XXXXXX", &name, nullptr);
      TGString owned(name);
      if (fd_ < 0) return;
      path_ = owned.get();
      temporary_ = true;
    }
    std::size_t done = 0;
    while (done < Bytes.size()) {
      const ssize_t n = write(fd_, Bytes.data() + done, Bytes.size() - done);
      if (n <= 0) break;
      done += std::size_t(n);
    }
    written_ = done == Bytes.size();
  }
  ~TBytesAsFile() {
    if (temporary_) unlink(path_.c_str());
    if (fd_ >= 0) close(fd_);
  }
  TBytesAsFile(const TBytesAsFile&) = delete;
  TBytesAsFile& operator=(const TBytesAsFile&) = delete;

  bool Written() const { return fd_ >= 0 && written_; }
  const std::string& Path() const { return path_; }

private:
  int fd_ = -1;
  std::string path_;
  bool temporary_ = false;
  bool written_ = false;
};

}  // namespace

KX_IMPLEMENT_CLASS(TkxFilterGtk) {}

const TkxFilterClass TkxFilterGtk::Class{"TkxFilterGtk",
                                         []() -> std::unique_ptr<TkxFilter> { return std::make_unique<TkxFilterGtk>(); }};

std::string TkxFilterGtk::GetFileTypes() {
  return "*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.png;*.bmp;*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG;*.BMP";
}

TkxPoint TkxFilterGtk::GetImageSize(const std::string& FileName) {
  const TRegularFile file(FileName);
  std::string type;
  TDeclaredSize declared;
  if (std::string refusal = CheckFile(file, FileName, type, declared); !refusal.empty()) {
    Fail(std::move(refusal));
    return {0, 0};
  }
  return {float(declared.Width), float(declared.Height)};
}

bool TkxFilterGtk::LoadFromFile(const std::string& FileName, float /*Rotate*/, TkxBitmap& Bitmap) {
  std::string failure = LoadWholeFile(FileName, FileName, Bitmap);
  return failure.empty() || Fail(std::move(failure));
}

bool TkxFilterGtk::LoadThumbnailFromFile(const std::string& FileName, float FitWidth, float FitHeight,
                                         bool /*UseEmbedded*/, TkxBitmap& Bitmap) {
  const auto fit = [](float V) { return int(std::clamp<std::int64_t>(Round(V), 1, MaxSide)); };
  const int w = fit(FitWidth), h = fit(FitHeight);
  std::string failure = LoadCheckedFile(FileName, FileName, Bitmap, [w, h](const char* Opened, GError** Error) {
    return gdk_pixbuf_new_from_file_at_scale(Opened, w, h, TRUE, Error);
  });
  return failure.empty() || Fail(std::move(failure));
}

// The stream's bytes are read as a picture file is, through the same checks (the size declared
// in the header refused before decoding) and gdk-pixbuf's whole-file readers: its incremental
// loader accepts a picture that stops half-way, decodes a PNG at full size whatever size it is
// asked for, and loops inside libjpeg on some malformed JPEG scans.
bool TkxFilterGtk::LoadFromStream(TStream& Stream, TkxBitmap& Bitmap) {
  std::vector<guint8> bytes;
  try {
    const std::int64_t remaining = Stream.Remaining();
    if (remaining <= 0) return false;
    bytes.resize(std::size_t(remaining));
    bytes.resize(Stream.Read(bytes.data(), bytes.size()));
  } catch (const std::bad_alloc&) {
    return Fail("Not enough memory to read a picture from a stream.");
  } catch (const std::exception&) {
    return false;
  }
  if (bytes.empty()) return false;
  const TBytesAsFile file(bytes);
  if (!file.Written()) return Fail("The picture cannot be read: no temporary file can hold it.");
  std::string failure = LoadWholeFile(file.Path(), {}, Bitmap);
  return failure.empty() || Fail(std::move(failure));
}

bool TkxFilterGtk::SaveToFile(const std::string& FileName, TkxBitmap& Bitmap, const std::string& Params) {
  const auto type = SaverType(Extension(FileName));
  if (!type) return Fail("Pictures are not written as \"" + Extension(FileName) + "\" files.");
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!Encode(Bitmap, *type, Params, &buffer, &size)) return Fail("The picture cannot be encoded as " + *type + ".");
  // Written to a temporary file beside the target and renamed over it, keeping the old file's
  // permission bits.
  try {
    WriteFileAtomically(FileName, buffer, size);
  } catch (const std::exception& e) {
    g_free(buffer);
    return Fail(e.what());
  }
  g_free(buffer);
  return true;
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
