// Edit of the editors that open the path designer: the path data and, as a list editor, the
// wide-string list. Until that window exists the actions open nothing.
#include "kx_property_editors.h"

namespace kx {

void TkxPathDataProperty::Edit() {}

void TkxWideStringsProperty::Edit() {}

}  // namespace kx
