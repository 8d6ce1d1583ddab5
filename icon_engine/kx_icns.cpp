/*
 * Builds an icon file in memory as a chain of elements, each a four-byte type, a big-endian length
 * that counts its own 8-byte header, and a body. Straight pixels are split into planes for the
 * four small sizes, with colour run-length coded and alpha stored raw, while the largest size goes
 * through OpenJPEG into a growable buffer. Lengths come before the data they measure, so each body
 * is finished before its header is written. The bitmap overloads resample where a fixed size is
 * needed and hand over to the pixel versions.
 */
#include "kx_icns.h"

#include <openjpeg.h>

#include <array>
#include <cstring>
#include <vector>

#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_icns_rle.h"
#include "kx_icon_resample.h"

namespace kx {

namespace {

// What differs between the run-length-coded sizes: the side in pixels and the four-character types
// of the colour and mask elements.
struct IcnsLayout {
  int N;
  const char* ColourType;
  const char* MaskType;
  bool LeadingZero;  // "it32" opens its body with four zero bytes
};

IcnsLayout LayoutOf(TkxIcnsSize Size) {
  switch (Size) {
    case TkxIcnsSize::is16: return {16, "is32", "s8mk", false};
    case TkxIcnsSize::is32: return {32, "il32", "l8mk", false};
    case TkxIcnsSize::is48: return {48, "ih32", "h8mk", false};
    case TkxIcnsSize::is128: return {128, "it32", "t8mk", true};
  }
  // Reached only by a value outside the enumeration, since each named size returns above.
  throw EInvalidOperation("unknown icon size");
}

// Writes exactly four characters, without the terminating zero of the literal.
void WriteType(TStream& Stream, const char* Type) { Stream.WriteBuffer(Type, 4); }

// One channel of the straight pixels, N x N bytes in row order; Shift 16 red, 8 green, 0 blue,
// 24 alpha.
std::vector<std::uint8_t> Plane(const std::vector<std::uint32_t>& Straight, int Shift) {
  // The cast keeps the low 8 bits after the shift: 0x80FF4020 with Shift 8 gives 0x80FF40, stored
  // as 0x40.
  std::vector<std::uint8_t> plane(Straight.size());
  for (std::size_t i = 0; i < Straight.size(); ++i)
    plane[i] = static_cast<std::uint8_t>(Straight[i] >> Shift);
  return plane;
}

std::vector<std::uint32_t> StraightWords(const TkxIconPixels& Pixels) {
  std::vector<std::uint32_t> words(static_cast<std::size_t>(Pixels.Width) * Pixels.Height);
  std::size_t i = 0;
  for (int y = 0; y < Pixels.Height; ++y)
    for (int x = 0; x < Pixels.Width; ++x) words[i++] = Pixels.StraightWord(x, y);
  return words;
}

// ---- OpenJPEG glue

// The encoder's output: a growable buffer with a write position, which the JP2 writer moves back
// to fill in box lengths.
struct Jp2Sink {
  std::vector<std::uint8_t> Bytes;
  std::size_t Pos = 0;

  // Grows the buffer, filling with zeros, and never shrinks it, so moving back to patch a length
  // keeps what was written after it.
  void Reach(std::size_t End) {
    if (End > Bytes.size()) Bytes.resize(End);
  }
};

// Overwrites in place and grows only past the end: with 12 bytes held and Pos 10, writing 4 bytes
// replaces two and extends the buffer to 14.
OPJ_SIZE_T SinkWrite(void* Buffer, OPJ_SIZE_T Count, void* User) {
  auto* sink = static_cast<Jp2Sink*>(User);
  sink->Reach(sink->Pos + Count);
  std::memcpy(sink->Bytes.data() + sink->Pos, Buffer, Count);
  sink->Pos += Count;
  return Count;
}

// Count is relative and may be negative. A move before the start fails with -1 and leaves Pos
// alone; a move past the end fills the gap with zeros.
OPJ_OFF_T SinkSkip(OPJ_OFF_T Count, void* User) {
  auto* sink = static_cast<Jp2Sink*>(User);
  const OPJ_OFF_T target = static_cast<OPJ_OFF_T>(sink->Pos) + Count;
  if (target < 0) return -1;
  sink->Pos = static_cast<std::size_t>(target);
  sink->Reach(sink->Pos);
  return Count;
}

// The absolute counterpart of SinkSkip, which reports success as a boolean instead of the distance
// moved.
OPJ_BOOL SinkSeek(OPJ_OFF_T Target, void* User) {
  auto* sink = static_cast<Jp2Sink*>(User);
  if (Target < 0) return OPJ_FALSE;
  sink->Pos = static_cast<std::size_t>(Target);
  sink->Reach(sink->Pos);
  return OPJ_TRUE;
}

// Keeps the library's messages quiet; failures are noticed through the return values instead.
void DropMessage(const char*, void*) {}

// These deleters let each early return in EncodeJp2Image release whatever OpenJPEG objects exist
// by then.
struct ImageFree {
  void operator()(opj_image_t* p) const { opj_image_destroy(p); }
};
struct CodecFree {
  void operator()(opj_codec_t* p) const { opj_destroy_codec(p); }
};
struct StreamFree {
  void operator()(opj_stream_t* p) const { opj_stream_destroy(p); }
};

}  // namespace

void WriteUInt32BE(TStream& Stream, std::uint32_t Value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(Value >> 24), static_cast<std::uint8_t>(Value >> 16),
                                 static_cast<std::uint8_t>(Value >> 8), static_cast<std::uint8_t>(Value)};
  Stream.WriteBuffer(bytes, 4);
}

std::unique_ptr<TMemoryStream> BuildIcnsRgbElement(const TkxIconPixels& Source, TkxIcnsSize Size) {
  const IcnsLayout layout = LayoutOf(Size);
  RequireIconSize(Source, layout.N);
  const std::vector<std::uint32_t> straight = StraightWords(Source);

  // The planes are coded one after another into the same buffer, so no packet spans two channels.
  // A 16-pixel icon of one colour has 256 equal bytes per plane, coded as runs of 130 and 126: 4
  // bytes each, 12 in all.
  std::vector<std::uint8_t> coded;
  for (int shift : {16, 8, 0}) IcnsRleEncode(Plane(straight, shift), coded);
  const std::vector<std::uint8_t> mask = Plane(straight, 24);

  auto element = std::make_unique<TMemoryStream>();
  WriteType(*element, layout.ColourType);
  // With those 12 coded bytes the length is 20; the four zero bytes, where present, must be
  // counted too.
  WriteUInt32BE(*element, static_cast<std::uint32_t>(8 + (layout.LeadingZero ? 4 : 0) + coded.size()));
  if (layout.LeadingZero) WriteUInt32BE(*element, 0);
  element->WriteBuffer(coded.data(), coded.size());
  WriteType(*element, layout.MaskType);
  // The mask is not compressed, so its length depends on the size alone: 8 + 256 = 264 for 16
  // pixels.
  WriteUInt32BE(*element, static_cast<std::uint32_t>(8 + mask.size()));
  element->WriteBuffer(mask.data(), mask.size());
  return element;
}

// Encodes into a local sink and copies to Stream only after every step has succeeded, which is why
// a failed encoding leaves Stream untouched.
bool EncodeJp2Image(const TkxIconPixels& Pixels, TStream& Stream) {
  if (Pixels.Bits == nullptr || Pixels.Width < 1 || Pixels.Height < 1) return false;
  const auto width = static_cast<OPJ_UINT32>(Pixels.Width);
  const auto height = static_cast<OPJ_UINT32>(Pixels.Height);

  // Red, green, blue and alpha: 8-bit unsigned samples on the full grid.
  std::array<opj_image_cmptparm_t, 4> components{};
  for (auto& c : components) {
    c.dx = 1;
    c.dy = 1;
    c.w = width;
    c.h = height;
    c.x0 = 0;
    c.y0 = 0;
    c.prec = 8;
    c.sgnd = 0;
  }
  std::unique_ptr<opj_image_t, ImageFree> image(
      opj_image_create(4, components.data(), OPJ_CLRSPC_SRGB));
  if (!image) return false;
  image->x0 = 0;
  image->y0 = 0;
  // The far corner is exclusive, so with the origin at zero it equals the width and height.
  image->x1 = width;
  image->y1 = height;
  // The alpha mark makes the JP2 writer declare the channels in a channel-definition box:
  // colours 1 to 3 and opacity for the whole image.
  image->comps[3].alpha = 1;

  // Runs on across rows, because each component holds its samples as one array in row order.
  std::size_t i = 0;
  for (int y = 0; y < Pixels.Height; ++y)
    for (int x = 0; x < Pixels.Width; ++x, ++i) {
      const std::uint32_t w = Pixels.StraightWord(x, y);
      image->comps[0].data[i] = static_cast<OPJ_INT32>((w >> 16) & 0xFF);
      image->comps[1].data[i] = static_cast<OPJ_INT32>((w >> 8) & 0xFF);
      image->comps[2].data[i] = static_cast<OPJ_INT32>(w & 0xFF);
      image->comps[3].data[i] = static_cast<OPJ_INT32>(w >> 24);
    }

  std::unique_ptr<opj_codec_t, CodecFree> codec(opj_create_compress(OPJ_CODEC_JP2));
  if (!codec) return false;
  opj_set_info_handler(codec.get(), DropMessage, nullptr);
  opj_set_warning_handler(codec.get(), DropMessage, nullptr);
  opj_set_error_handler(codec.get(), DropMessage, nullptr);

  // Library defaults (reversible wavelet) with one lossless layer over six resolution levels.
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.cod_format = 1;
  // Six resolutions mean five halvings: a side of 256 goes down to 8.
  parameters.numresolution = 6;
  parameters.tcp_numlayers = 1;
  // Rate 0 asks for no rate limit, which keeps the single layer lossless; cp_disto_alloc makes the
  // encoder allocate by these rates.
  parameters.tcp_rates[0] = 0;
  parameters.cp_disto_alloc = 1;
  if (!opj_setup_encoder(codec.get(), &parameters, image.get())) return false;

  Jp2Sink sink;
  // OPJ_FALSE opens the stream for writing.
  std::unique_ptr<opj_stream_t, StreamFree> output(opj_stream_default_create(OPJ_FALSE));
  if (!output) return false;
  // No free function is given because the sink is a local. It is declared before the stream, so it
  // is destroyed after it.
  opj_stream_set_user_data(output.get(), &sink, nullptr);
  opj_stream_set_write_function(output.get(), SinkWrite);
  opj_stream_set_skip_function(output.get(), SinkSkip);
  opj_stream_set_seek_function(output.get(), SinkSeek);

  // The order is fixed and a failure skips the later steps. Ending the compression completes the
  // file, so its result counts as much as the encoding's.
  const bool encoded = opj_start_compress(codec.get(), image.get(), output.get()) &&
                       opj_encode(codec.get(), output.get()) &&
                       opj_end_compress(codec.get(), output.get());
  if (!encoded || sink.Bytes.empty()) return false;
  Stream.WriteBuffer(sink.Bytes.data(), sink.Bytes.size());
  return true;
}

std::unique_ptr<TMemoryStream> BuildIcnsJp2Element(const TkxIconPixels& Source) {
  // Encoded apart from the element because the header needs the finished length.
  TMemoryStream jp2;
  if (!EncodeJp2Image(Source, jp2))
    throw EWriteError("Unable to encode the 256-pixel icon image as JPEG 2000");
  auto element = std::make_unique<TMemoryStream>();
  WriteType(*element, "ic08");
  WriteUInt32BE(*element, static_cast<std::uint32_t>(8 + jp2.GetSize()));
  jp2.SaveToStream(*element);
  return element;
}

std::unique_ptr<TMemoryStream> BuildIcnsFile(const TkxIconPixels& P16, const TkxIconPixels& P32,
                                             const TkxIconPixels& P48, const TkxIconPixels& P128,
                                             const TkxIconPixels& P256) {
  // Checked here because the JP2 builder takes any size; the other four are checked as their
  // elements are built.
  RequireIconSize(P256, 256);
  const std::unique_ptr<TMemoryStream> elements[] = {
      BuildIcnsRgbElement(P16, TkxIcnsSize::is16),  BuildIcnsRgbElement(P32, TkxIcnsSize::is32),
      BuildIcnsRgbElement(P48, TkxIcnsSize::is48),  BuildIcnsRgbElement(P128, TkxIcnsSize::is128),
      BuildIcnsJp2Element(P256)};
  // Starts at 8 for the file's own type and length, which the total includes.
  std::int64_t total = 8;
  for (const auto& e : elements) total += e->GetSize();
  auto file = std::make_unique<TMemoryStream>();
  WriteType(*file, "icns");
  WriteUInt32BE(*file, static_cast<std::uint32_t>(total));
  for (const auto& e : elements) e->SaveToStream(*file);
  return file;
}

std::unique_ptr<TMemoryStream> BuildIcnsRgbElement(TkxBitmap& Source, TkxIcnsSize Size) {
  // Takes the side from the same table as the pixel overload, so the result meets that overload's
  // size check.
  const auto icon = ResampleIcon(Source, LayoutOf(Size).N);
  return BuildIcnsRgbElement(IconPixelsOf(*icon), Size);
}

// Does not resample: the image keeps the bitmap's own width and height.
bool EncodeJp2Image(TkxBitmap& Bitmap, TStream& Stream) { return EncodeJp2Image(IconPixelsOf(Bitmap), Stream); }

std::unique_ptr<TMemoryStream> BuildIcnsJp2Element(TkxBitmap& Source) {
  const auto icon = ResampleIcon(Source, 256);
  return BuildIcnsJp2Element(IconPixelsOf(*icon));
}

void WriteIcnsFile(TkxBitmap& B16, TkxBitmap& B32, TkxBitmap& B48, TkxBitmap& B128, TkxBitmap& B256,
                   const std::string& FileName) {
  // The resampled bitmaps stay in locals so that they outlive the pixel views passed to the
  // builder.
  const auto i16 = ResampleIcon(B16, 16), i32 = ResampleIcon(B32, 32), i48 = ResampleIcon(B48, 48),
             i128 = ResampleIcon(B128, 128), i256 = ResampleIcon(B256, 256);
  const auto file = BuildIcnsFile(IconPixelsOf(*i16), IconPixelsOf(*i32), IconPixelsOf(*i48), IconPixelsOf(*i128),
                                  IconPixelsOf(*i256));
  // The file is complete in memory by now, so a failed encoding raises before FileName is touched.
  WriteFileAtomically(FileName, file->Memory(), file->Bytes().size());
}

}  // namespace kx
