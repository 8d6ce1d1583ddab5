// Class information of the control and content bases.
#include "kx_control.h"

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxControl) {}

KX_IMPLEMENT_CLASS(TkxContent) {}

}  // namespace kx
