// Edit of the bitmap property: the bitmap editor on the property's bitmap, its result written
// back on OK.
#include "kx_dsgn_bmp.h"
#include "kx_property_editors.h"

namespace kx {

void TkxBitmapProperty::Edit() {
  auto* bitmap = dynamic_cast<TkxBitmap*>(GetObjectValue());
  if (bitmap && EditBitmap(*bitmap)) Modified();
}

}  // namespace kx
