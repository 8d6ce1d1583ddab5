// Edit of the editors that open the path designer: the path data and, as a list editor, the
// wide-string list.
#include "kx_dsgn_path.h"
#include "kx_property_editors.h"

namespace kx {

void TkxPathDataProperty::Edit() {
  auto* data = dynamic_cast<TkxPathData*>(GetObjectValue());
  if (data && EditPathData(*data, dynamic_cast<TComponent*>(GetComponent(0)))) Modified();
}

void TkxWideStringsProperty::Edit() {
  auto* list = dynamic_cast<TkxWideStrings*>(GetObjectValue());
  if (list && EditWideStrings(*list, dynamic_cast<TComponent*>(GetComponent(0)))) Modified();
}

}  // namespace kx
