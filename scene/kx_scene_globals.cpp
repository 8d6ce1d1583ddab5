// Reset of the scene library's process-wide state.
#include "kx_scene_globals.h"

#include "kx_visualobject.h"

namespace kx {

void ResetSceneGlobals() { ResetAlignedChildrenSeen(); }

}  // namespace kx
