#pragma once
// Copying a picture gdk-pixbuf decoded into a bitmap, shown the way the file's camera orientation
// asks, without ever holding the decoded picture and the bitmap both whole.
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace kx {

class TkxBitmap;

enum class TCopyResult { Copied, NoMemory, Unusable };

// The camera orientation a file gives its picture (the Exif values 1 to 8 that gdk-pixbuf hands
// on as the option "orientation"); 1 when it gives none.
int OrientationOf(GdkPixbuf* Pixbuf);

// Copies a decoded picture into the bitmap as premultiplied words, mirrored and turned as
// Orientation (1 to 8) asks while it is copied, each pixel where gdk-pixbuf's own turn puts it.
// The bitmap is resized only here, after the picture was found usable, so a failure before leaves
// it as it was. ArrivesPremultiplied: the four-channel pixels are multiplied by their alpha
// already (gdk-pixbuf's TIFF reader hands them over so).
//
// When the caller holds the only reference to Pixbuf, its pages go back to the kernel as they are
// copied, and a quarter turn rearranges the pixels not yet copied: Pixbuf is of no use afterwards.
TCopyResult CopyDecoded(GdkPixbuf* Pixbuf, bool ArrivesPremultiplied, int Orientation, TkxBitmap& Bitmap);

}  // namespace kx
