// Edit of the resources' style text: the style designer on the resources component.
#include "kx_dsgn_styles.h"
#include "kx_property_editors.h"

namespace kx {

void TkxResourceProperty::Edit() {
  if (EditResources(dynamic_cast<TkxResources*>(GetComponent(0)))) Modified();
}

}  // namespace kx
