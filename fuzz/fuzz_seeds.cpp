// Writes the seed corpora of the fuzz targets from the system's own writers:
//   fuzz_seeds CORPUS_FOLDER SOURCE_FOLDER
// Each target's seeds go into the folder named after it (see scripts/fuzz.sh).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kx_bitmap.h"
#include "kx_buttons.h"
#include "kx_shape.h"
#include "kx_text.h"
#include "kx_component_stream.h"
#include "kx_filter_gtk.h"
#include "kx_application.h"
#include "kx_forms.h"
#include "kx_object.h"
#include "kx_pathdata.h"
#include "kx_resources.h"
#include "kx_streaming.h"
#include "kx_style_file.h"
#include "kx_style_resources.h"
#include "kx_wide_strings.h"
#include "fuzz_style_folders.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace {

// Root of all seed folders. main sets it once from its first argument before any seed function
// runs, and every Put builds its path from it.
fs::path corpus;

// Makes the target's folder on demand, so a target needs no setup beyond its name. Opening the
// file truncates it: a second run replaces the seeds, and two seeds of one target with the same
// name would leave only the later one.
void Put(const std::string& Target, const std::string& Name, const void* Data, std::size_t Size) {
  fs::create_directories(corpus / Target);
  std::ofstream out(corpus / Target / Name, std::ios::binary);
  out.write(static_cast<const char*>(Data), std::streamsize(Size));
}
// Writes by the string's length, so zero bytes inside the text reach the file. A literal or char
// pointer passed here becomes a string first and ends at its first zero.
void Put(const std::string& Target, const std::string& Name, const std::string& Text) {
  Put(Target, Name, Text.data(), Text.size());
}
// Takes the bytes from the start of the memory and not from the stream's position, so callers need
// no rewind after writing.
void Put(const std::string& Target, const std::string& Name, kx::TMemoryStream& Stream) {
  Put(Target, Name, Stream.Memory(), Stream.Bytes().size());
}

// A small picture with every kind of pixel: opaque, translucent, transparent.
void SamplePicture(kx::TkxBitmap& b) {
  const int W = b.Width(), H = b.Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Alpha climbs from 0 in the left column to 255 in the right one: a width of 5 gives 0, 63,
      // 127, 191, 255. The lower bound of 1 on the divisor lets a picture one pixel wide or high
      // through without a division by zero.
      const std::uint32_t a = std::uint32_t((x * 255) / std::max(1, W - 1));
      // The words are premultiplied, so no channel may exceed alpha: red reaches alpha only in the
      // bottom row, green is half of it and blue a third. In a 5 by 3 picture, x = 2 and y = 1
      // give alpha 127, red 63, green 63, blue 42, the word 0x7F3F3F2A.
      const std::uint32_t r = a * std::uint32_t(y) / std::uint32_t(std::max(1, H - 1)), g = a / 2, bl = a / 3;
      b.Bits()[y * W + x] = (a << 24) | (r << 16) | (g << 8) | bl;
    }
  b.NeedsUpdate = true;
}

std::vector<std::uint8_t> Encoded(kx::TkxBitmap& Bitmap, const char* Format) {
  kx::TkxFilterGtk codec;
  kx::TMemoryStream s;
  // Wrapping the literal in a std::string compares the characters; two char pointers would compare
  // addresses. Only jpg gets a quality option. A failed save is printed and the run goes on with
  // the bytes the stream holds.
  if (!codec.SaveToStream(s, Bitmap, Format, Format == std::string("jpg") ? "quality=90" : ""))
    std::fprintf(stderr, "cannot write %s\n", Format);
  return s.Bytes();
}

void PictureSeeds() {
  kx::TkxBitmap picture(5, 3);
  SamplePicture(picture);
  for (const char* format : {"png", "jpg", "bmp", "tiff"}) {
    const auto bytes = Encoded(picture, format);
    Put("picture", std::string("sample.") + format, bytes.data(), bytes.size());
    // The clipboard takes PNG and JPEG offers.
    if (format == std::string("png") || format == std::string("jpg"))
      Put("clipboard_picture", std::string("sample.") + format, bytes.data(), bytes.size());
  }
  // Every pixel here has full alpha, unlike the sample picture, whose columns run from transparent
  // to opaque.
  kx::TkxBitmap opaque(4, 4);
  opaque.Clear(0xFF336699);
  const auto bmp = Encoded(opaque, "bmp");
  Put("picture", "opaque.bmp", bmp.data(), bmp.size());
  // The codec writes no GIF: the smallest transparent one, written out by hand.
  static const std::uint8_t gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                     0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                     0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                     0x44, 0x01, 0x00, 0x3B};
  Put("picture", "pixel.gif", gif, sizeof gif);
}

// Each text gives three seeds with one number, counted from 1: path2.txt as GetData writes it,
// hand2.txt as typed here, and path2.bin in binary. The typed form is kept so that spellings such
// as relative commands, missing spaces and repeated pairs without a letter stay in the corpus
// whatever the writer makes of them.
void PathSeeds() {
  const char* texts[] = {
      "M 0,1 L 1,1 L 0.5,0 L 0,1 Z ",
      "M0,0 h10 v 10 h-10 z",
      "M 0,0 C 0,10 10,10 10,0 S 20,-10 20,0 s 5,5 10,0",
      "M 10,0 A 10,10 0 1,1 0,10 a 5,3 30 0,0 4,4 Q 1,1 2,2 T 3,3",
      "m 1,1 2,2 l 3,3 4,4 H 7 V 9 c 1,2 3,4 5,6",
  };
  int i = 0;
  for (const char* t : texts) {
    kx::TkxPathData p;
    p.SetData(t);
    ++i;
    Put("pathdata_text", "path" + std::to_string(i) + ".txt", p.GetData());
    Put("pathdata_text", "hand" + std::to_string(i) + ".txt", t);
    kx::TMemoryStream bin;
    p.WritePathData(bin);
    Put("path_binary", "path" + std::to_string(i) + ".bin", bin);
  }
}

void WideStringSeeds() {
  kx::TkxWideStringList list;
  // Covers an empty line, characters outside ASCII, a key=value pair, and two lines that differ
  // only in case.
  for (const char16_t* s : {u"one", u"Two", u"", u"gr\u00FC\u00DFe \u4E2D", u"key=value", u"abc", u"ABC"}) list.Add(s);
  kx::TMemoryStream s;
  list.SaveToStream(s);
  Put("wide_strings", "lines.txt", s);
  kx::TkxWideStringList one;
  one.Add(u"single");
  kx::TMemoryStream s1;
  one.SaveToStream(s1);
  Put("wide_strings", "single.txt", s1);
  // The other byte order's mark, and breaks of every kind.
  const std::u16string text = u"\uFFFEa\rb\r\nc\nd\u2028e\u2029f\x0B" "g\x0Ch";
  std::string bytes;
  // Splits each unit low byte first whatever the machine's own order. The leading U+FFFE thus
  // becomes the bytes FE FF, and the letter a becomes 61 00.
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  Put("wide_strings", "breaks.txt", bytes);
}

// The entries differ in what a reader must decide: percent escapes for a space and for a UTF-8
// letter, a comment, an empty line, the host localhost, another host, and a scheme that is not
// file.
void UriListSeeds() {
  Put("uri_list", "files.txt",
      "file:///tmp/picture%20one.png\r\nfile:///home/user/%C3%BCber.jpg\r\n# a comment\r\n\r\n"
      "file://localhost/var/tmp/b.bmp\r\nhttp://example.com/c.png\r\nfile://otherhost/d.gif\r\n");
  // The only entry has no line break after it, so the list ends in the middle of a line.
  Put("uri_list", "one.txt", "file:///a.png");
}

// The default style's first entries, each as the text and binary forms of a style tree.
void StyleSeeds() {
  // The root is borrowed and not freed here. Without a style only this function stops; main goes
  // on to the other seeds.
  kx::TkxObject* root = kx::LoadDefaultStyleRoot();
  if (!root) {
    std::fprintf(stderr, "no default style\n");
    return;
  }
  // At most entry0 to entry11 are written singly; the whole tree follows below as one binary seed.
  for (int i = 0; i < root->ChildCount() && i < 12; ++i) {
    kx::TStringStream text;
    kx::WriteObjectTree(root->ChildAt(i), text);
    Put("style_text", "entry" + std::to_string(i) + ".txt", text.DataString());
    kx::TMemoryStream bin;
    kx::WriteBinaryObjectTree(root->ChildAt(i), bin);
    Put("scene_binary", "entry" + std::to_string(i) + ".bin", bin);
  }
  // The resource's bytes go out as stored, without passing through the tree writer.
  kx::TResourceData d;
  if (kx::FindResource("default", "KXSTYLE", d))
    Put("style_text", "default.txt", d.Data, d.Size);
  kx::TMemoryStream whole;
  kx::WriteBinaryObjectTree(root, whole);
  Put("scene_binary", "default.bin", whole);
}

void StyleFileSeeds() {
  kx::TkxBitmap small(8, 8);
  SamplePicture(small);
  const auto png = Encoded(small, "png");
  const auto jpg = Encoded(small, "jpg");
  // Kind 0 is written without a Top picture, kinds 1 and 2 with one, so both shapes of record are
  // in the corpus.
  for (std::uint8_t kind : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(2)}) {
    kx::TkxStyleRecord r;
    r.Kind = kind;
    r.Points = {kx::TkxPoint{0.1f, 0.05f}, {0.9f, 0.1f}, {0.95f, 0.9f}, {0.05f, 0.95f}};
    r.OffsetX = 0.1f;
    r.OffsetY = -0.05f;
    r.Angle = 15;
    r.Picture(kx::TkxStyleSlot::Texture) = png;
    r.Picture(kx::TkxStyleSlot::Mask) = png;
    r.Picture(kx::TkxStyleSlot::Style) = jpg;
    if (kind != 0) r.Picture(kx::TkxStyleSlot::Top) = png;
    kx::TMemoryStream s;
    kx::WriteStyleRecord(s, r);
    // to_string promotes the small kind to int, so the name reads kind0.sxsp and does not hold a
    // raw character.
    Put("style_icon", "kind" + std::to_string(kind) + ".sxsp", s);
  }
}

// Styles folders with the names a folder may hold: custom numbers that are none, past int or
// negative, a name that is not UTF-8, folders named like style files, a file that is no style.
void StyleFolderSeeds() {
  kx::TkxBitmap small(8, 8);
  SamplePicture(small);
  const auto png = Encoded(small, "png");
  kx::TkxStyleRecord r;
  r.Kind = 1;
  r.Points = {kx::TkxPoint{0.1f, 0.05f}, {0.9f, 0.1f}, {0.95f, 0.9f}, {0.05f, 0.95f}};
  r.Picture(kx::TkxStyleSlot::Texture) = png;
  r.Picture(kx::TkxStyleSlot::Mask) = png;
  r.Picture(kx::TkxStyleSlot::Top) = png;
  kx::TMemoryStream s;
  kx::WriteStyleRecord(s, r);
  // Built from pointer and length because a binary record may hold zero bytes, at which a plain
  // char pointer would end.
  const std::string style(reinterpret_cast<const char*>(s.Memory()), s.Bytes().size());
  // User chooses the user's folder over the one beside the program. The second field of an entry
  // tells a folder from a file, and a folder carries no bytes.
  auto file = [&](bool User, const std::string& Name, const std::string& Bytes) {
    return kxfuzz::TFolderEntry{User, false, Name, Bytes};
  };
  auto folder = [](bool User, const std::string& Name) { return kxfuzz::TFolderEntry{User, true, Name, ""}; };
  kxfuzz::TStyleFolders names;
  // The number 2147483647 is the largest 32-bit int, so a next number counted up from it would not
  // fit. custom_4 has a fitting name but only a short text inside, and custom_3 is a folder.
  names.Entries = {file(false, "plain.sxsp", style),
                   file(false, "xcustom_1.sxsp", style),
                   folder(false, "x.sxsp"),
                   file(true, "custom_1.sxsp", style),
                   file(true, "custom_.sxsp", style),
                   file(true, "custom_2147483647.sxsp", style),
                   file(true, "custom_-1.sxsp", style),
                   file(true, "custom_\xFF\xFE.sxsp", style),
                   folder(true, "custom_3.sxsp"),
                   file(true, "custom_4.sxsp", "SX_STYLE_FILE_4"),
                   file(true, "notes.txt", "not a style")};
  // The same entries are encoded twice, differing only in PicturesAtOnce, so each setting starts
  // from a full set of names.
  for (const bool atOnce : {false, true}) {
    names.PicturesAtOnce = atOnce;
    Put("style_folders", atOnce ? "names_pictures_at_once.bin" : "names.bin", kxfuzz::EncodeStyleFolders(names));
  }
  // A custom style beside the program, and the user's folder holding only the first free name's
  // neighbours.
  kxfuzz::TStyleFolders gaps;
  // The user's folder has 2 and 5 taken and 1, 3 and 4 free, while 1 is in use beside the program.
  gaps.Entries = {file(false, "custom_1.sxsp", style), file(true, "custom_2.sxsp", style),
                  file(true, "custom_5.sxsp", style)};
  Put("style_folders", "gaps.bin", kxfuzz::EncodeStyleFolders(gaps));
}

// Pictures for the main window's road: a photo-like one larger than the 256-pixel selection, a
// narrow tall one smaller than it, a translucent one and the codec's formats at a few pixels.
void MainWindowPictureSeeds() {
  kx::TkxBitmap photo(320, 200);
  SamplePicture(photo);
  // Makes every seventh pixel opaque. Raising alpha alone keeps each channel at or below it, so
  // the words stay premultiplied. As 320 is no multiple of 7, the opaque pixels shift from row to
  // row and form no columns.
  for (int i = 0; i < 320 * 200; i += 7) photo.Bits()[i] |= 0xFF000000u;
  kx::TkxBitmap tall(40, 250);
  SamplePicture(tall);
  kx::TkxBitmap tiny(5, 3);
  SamplePicture(tiny);
  const struct {
    kx::TkxBitmap* picture;
    const char* format;
    const char* name;
  } seeds[] = {{&photo, "jpg", "photo.jpg"}, {&tall, "png", "tall.png"}, {&tiny, "png", "tiny.png"},
               {&tiny, "bmp", "tiny.bmp"},   {&tiny, "tiff", "tiny.tiff"}};
  for (const auto& seed : seeds) {
    const auto bytes = Encoded(*seed.picture, seed.format);
    Put("main_window_picture", seed.name, bytes.data(), bytes.size());
  }
}

// Trees to paste into a design scene: shapes with a gradient, a rotation and children, and a
// button, as the design menu's Copy writes them.
void PasteSeeds() {
  kx::TOwnedPtr<kx::TkxRectangle> shapes = kx::CreateUnique<kx::TkxRectangle>();
  shapes->SetBounds(10, 5, 50, 40);
  shapes->SetRotateAngle(30);
  shapes->Fill()->SetStyle(kx::TkxBrushStyle::kxBrushGradient);
  // The rectangle is passed as owner, and SetParent then puts the child into its tree, the one
  // written below. Nothing here frees the children by hand.
  auto* text = kx::Create<kx::TkxText>(shapes.get());
  text->SetParent(shapes.get());
  text->SetAlign(kx::TkxAlign::kaClient);
  text->SetText(u"Hello");
  auto* dot = kx::Create<kx::TkxEllipse>(shapes.get());
  dot->SetParent(shapes.get());
  dot->SetBounds(2, 2, 10, 10);
  kx::TOwnedPtr<kx::TkxButton> button = kx::CreateUnique<kx::TkxButton>();
  button->SetBounds(4, 4, 60, 22);
  button->SetText(u"OK");
  // The pairs hold plain pointers; the two owners above keep the objects alive through the loop.
  // The first pair spells out its type, and the second takes it from there.
  for (auto [name, obj] : {std::pair<const char*, kx::TkxObject*>{"shapes.txt", shapes.get()}, {"button.txt", button.get()}}) {
    kx::TStringStream text;
    kx::WriteObjectTree(obj, text);
    Put("design_paste", name, text.DataString());
  }
}

// The program's form data, and the same forms as the writer writes them once read.
void FormSeeds(const fs::path& Source) {
  for (const char* name : {"TfrmMain", "TfrmCustomStyle"}) {
    std::ifstream in(Source / "app" / "forms" / (std::string(name) + ".txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stored before any parsing, so the form's own text is a seed even when reading it throws.
    Put("form_text", std::string(name) + ".txt", text);
    kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
    try {
      kx::TStringStream s(text);
      kx::TMemoryStream bin;
      kx::ObjectTextToBinary(s, bin);
      // The conversion leaves the position behind the last byte written; the reader has to start
      // at the first.
      bin.SetPosition(0);
      kx::TReader reader(bin);
      // The form is a plain TForm, not the class the text names, so a property it cannot take is
      // skipped and does not end the read.
      reader.OnError = [](kx::TReader&, const std::string&, bool& Handled) { Handled = true; };
      reader.ReadRootComponent(form.get());
      kx::TStringStream back;
      kx::WriteComponentText(back, form.get());
      Put("form_text", std::string(name) + "_written.txt", back.DataString());
    } catch (const kx::Exception& e) {
      // One form that fails is reported by name, and the loop goes on with the next.
      std::fprintf(stderr, "%s: %s\n", name, e.what());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_FOLDER SOURCE_FOLDER\n");
    return 2;
  }
  corpus = argv[1];
  // Comes before every seed function: the codec, the default style and the streamable classes they
  // use are registered here. The application is initialized next, before FormSeeds creates its
  // forms.
  vellumark::RunStartupRegistrations();
  kx::Application().Initialize();
  PictureSeeds();
  PathSeeds();
  WideStringSeeds();
  UriListSeeds();
  StyleSeeds();
  StyleFileSeeds();
  FormSeeds(argv[2]);
  PasteSeeds();
  StyleFolderSeeds();
  MainWindowPictureSeeds();
  // Seeds that could not be made are only printed on the way; the exit status stays 0.
  return 0;
}
