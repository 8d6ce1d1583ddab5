#include "kx_filter.h"

namespace kx {

const TkxFilterClass* CurrentFilterClass = nullptr;

}  // namespace kx
