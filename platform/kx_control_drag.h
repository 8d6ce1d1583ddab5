#pragma once
// The control's drag run as the GTK signal handlers drive it; not for use above the platform.
#include "kx_wincontrol.h"

namespace kx::drag_detail {

// The pointer moved to / was released at a screen point while a drag runs.
void DragPointerMoved(TPoint Screen);
void DragPointerReleased(TPoint Screen);
// Ends a drag whose source is being freed.
void ForgetDragSource(TControl* Control);

}  // namespace kx::drag_detail
