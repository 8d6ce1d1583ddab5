// Edit of the bitmap property: the bitmap editor. Until that window exists it opens nothing.
#include "kx_property_editors.h"

namespace kx {

void TkxBitmapProperty::Edit() {}

}  // namespace kx
