#pragma once
// The clipboard's text (UTF-16 here, UTF-8 on the clipboard) and its picture.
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

// Whether the clipboard offers a picture as PNG or JPEG.
bool ClipboardHasPicture();
// The bytes of the clipboard's picture as another program offered them (PNG, else JPEG), not
// decoded: they come from outside, so callers read them through the image codec as they would a
// picture file. False, with Bytes unchanged, when there is no such offer or it is empty.
bool GetClipboardPictureBytes(std::vector<std::uint8_t>& Bytes);

}  // namespace kx
