// Edit of the resources' style text: the style designer. Until that window exists it opens
// nothing.
#include "kx_property_editors.h"

namespace kx {

void TkxResourceProperty::Edit() {}

}  // namespace kx
