#pragma once
// The clipboard's text (UTF-16 here, UTF-8 on the clipboard) and its picture.
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

std::u16string GetClipboardText();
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

}  // namespace kx
