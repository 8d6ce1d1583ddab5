#pragma once
// The clipboard's text (UTF-16 here, UTF-8 on the clipboard) and its picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

// The clipboard's text; empty when it holds none.
std::u16string GetClipboardText();
// The clipboard's text; false, with Text unchanged, when it holds none: nothing on it, a
// picture alone, or bytes offered as text that are not UTF-8.
bool ReadClipboardText(std::u16string& Text);
void SetClipboardText(const std::u16string& Text);
bool ClipboardHasText();

// A picture as the scene's bitmaps hold one: premultiplied BGRA words, top row first, stride
// Width x 4.
struct TClipboardPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// The most pixels a picture taken from the clipboard may have (1 GiB of words).
constexpr long long kMaxClipboardPicturePixels = 268435456;

// Whether the clipboard offers a picture in a form that GetClipboardPicture reads.
bool ClipboardHasPicture();
// The clipboard's picture (offered as PNG or JPEG). False, with Picture unchanged, when there
// is none, it does not decode, or it has more than kMaxClipboardPicturePixels pixels.
bool GetClipboardPicture(TClipboardPicture& Picture);
// The decoding step of GetClipboardPicture: Bytes as offered under MimeType ("image/png" or
// "image/jpeg"). False, with Picture unchanged, for another type, bytes that do not decode, or a
// picture of more than MaxPixels pixels.
bool DecodeClipboardPicture(const std::string& MimeType, const std::uint8_t* Bytes, std::size_t Size,
                            TClipboardPicture& Picture, long long MaxPixels = kMaxClipboardPicturePixels);

}  // namespace kx
