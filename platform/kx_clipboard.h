#pragma once
// The clipboard's text. UTF-16 here, UTF-8 on the clipboard.
#include <string>

namespace kx {

std::u16string GetClipboardText();
void SetClipboardText(const std::u16string& Text);
bool ClipboardHasText();

}  // namespace kx
