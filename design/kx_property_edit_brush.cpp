// Edit of the editors that open the brush designer or the brush dialog: the brush, the colour
// and the gradient. Until those windows exist the actions open nothing.
#include "kx_property_editors.h"

namespace kx {

void TkxBrushProperty::Edit() {}

void TkxColorProperty::Edit() {}

void TkxGradientProperty::Edit() {}

}  // namespace kx
