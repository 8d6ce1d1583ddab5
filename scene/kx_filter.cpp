/*
 * Defines the codec class reference and registers TkxFilter without published properties.
 */
#include "kx_filter.h"

#include "kx_class_builder.h"

namespace kx {

const TkxFilterClass* CurrentFilterClass = nullptr;

KX_IMPLEMENT_CLASS(TkxFilter) {}

}  // namespace kx
