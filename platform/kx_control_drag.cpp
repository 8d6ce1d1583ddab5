// In-process drag and drop between controls: the one running drag, the control under the
// pointer, and the drag's start, moves, drop and end.
#include "kx_control_drag.h"

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "kx_application.h"
#include "kx_forms.h"

namespace kx {

namespace {
// Source and Target are weak because a handler may free either control in mid-drag. Accepted holds
// the answer of the latest DragOver, and Grabbed tells EndDragRun whether there is a pointer grab
// to release.
struct TControlDragRun {
  TWeakRef<TControl> Source;
  const TControl* SourceAddress = nullptr;  // to recognise the source while it is being freed
  TWeakRef<TControl> Target;
  bool Accepted = false;
  bool Grabbed = false;
};

// An empty optional means that no drag runs. Handlers can end the drag, so callers test it again
// after calling one.
std::optional<TControlDragRun>& DragRun() {
  static std::optional<TControlDragRun> run;
  return run;
}

// The right and bottom edges are outside: with origin 100 and width 50, X from 100 to 149 hits and
// 150 does not, so neighbours never share a point.
bool ContainsScreenPoint(const TControl& C, TPoint P) {
  const TPoint origin = C.ClientToScreen(TPoint{0, 0});
  return P.X >= origin.X && P.Y >= origin.Y && P.X < origin.X + C.Width() && P.Y < origin.Y + C.Height();
}

// The innermost shown control under a screen point, topmost first.
TControl* ControlAtScreen(TPoint P) {
  // The first showing form that contains the point decides, even if no child is hit; forms beneath
  // it are not tried.
  const std::vector<TCustomForm*> forms = Application().Forms();
  for (auto f = forms.rbegin(); f != forms.rend(); ++f) {
    TWinControl* container = *f;
    if (!container->Showing() || !ContainsScreenPoint(*container, P)) continue;
    TControl* found = container;
    for (bool descended = true; descended;) {
      descended = false;
      for (int i = container->ControlCount() - 1; i >= 0; --i) {
        TControl* c = container->Controls(i);
        if (!c->Visible() || !c->Showing() || !ContainsScreenPoint(*c, P)) continue;
        found = c;
        // Only a TWinControl has children to search, so any other control ends the descent.
        if (auto* inner = dynamic_cast<TWinControl*>(c)) {
          container = inner;
          descended = true;
        }
        break;
      }
    }
    return found;
  }
  return nullptr;
}

void EndDragRun(TControl* Target, TPoint Screen) {
  std::optional<TControlDragRun>& run = DragRun();
  if (!run) return;
  // The run is copied and cleared before EndDrag is called, so its handler already sees Dragging()
  // as false and can begin a new drag without losing it here.
  const TControlDragRun ended = *run;
  run.reset();
  if (ended.Grabbed) gdk_display_pointer_ungrab(gdk_display_get_default(), GDK_CURRENT_TIME);
  if (TControl* source = ended.Source.Get()) {
    const TPoint p = Target ? Target->ScreenToClient(Screen) : source->ScreenToClient(Screen);
    source->EndDrag(Target, p.X, p.Y);
  }
}

}  // namespace

namespace drag_detail {

void DragPointerMoved(TPoint Screen) {
  std::optional<TControlDragRun>& run = DragRun();
  if (!run) return;
  TControl* source = run->Source.Get();
  if (!source) {
    EndDragRun(nullptr, Screen);
    return;
  }
  TControl* target = ControlAtScreen(Screen);
  TControl* old = run->Target.Get();
  if (old && old != target) {
    bool accept = false;
    const TPoint p = old->ScreenToClient(Screen);
    // The old target's answer is discarded; its handler may cancel the drag, hence the check that
    // follows.
    old->DragOver(source, p.X, p.Y, TDragState::dsDragLeave, accept);
    if (!DragRun()) return;
  }
  run->Target = target;
  // Acceptance is cleared before asking, so a target freed by its own handler leaves the drop
  // refused.
  run->Accepted = false;
  if (!target) return;
  bool accept = false;
  const TPoint p = target->ScreenToClient(Screen);
  const TWeakRef<TControl> alive(target);
  target->DragOver(source, p.X, p.Y, old == target ? TDragState::dsDragMove : TDragState::dsDragEnter, accept);
  if (DragRun() && alive) DragRun()->Accepted = accept;
}

void DragPointerReleased(TPoint Screen) {
  // A last move brings target and acceptance up to date for the release point. It may also end the
  // run.
  DragPointerMoved(Screen);
  std::optional<TControlDragRun>& run = DragRun();
  if (!run) return;
  TControl* target = run->Accepted ? run->Target.Get() : nullptr;
  TControl* source = run->Source.Get();
  if (target && source) {
    const TWeakRef<TControl> alive(target);
    const TPoint p = target->ScreenToClient(Screen);
    target->DragDrop(source, p.X, p.Y);
    // If the drop handler freed the target, EndDrag gets null and coordinates relative to the
    // source.
    if (!alive) target = nullptr;
  }
  EndDragRun(target, Screen);
}

// A drag of a control being freed ends without it: no EndDrag, the pointer is let go.
void ForgetDragSource(TControl* Control) {
  if (DragRun() && DragRun()->SourceAddress == Control) {
    // With Source emptied, EndDragRun still releases the grab but finds no control to notify.
    DragRun()->Source.Reset();
    TControl::CancelDrag();
  }
}

}  // namespace drag_detail

void TControl::BeginDrag() {
  CancelDrag();
  TControlDragRun run;
  run.Source = this;
  run.SourceAddress = this;
  // The pointer's moves come to the window that took the press, wherever they happen.
  GdkEvent* current = gtk_get_current_event();
  // The event is a copy owned here, so its window is used before gdk_event_free.
  GdkWindow* w = current ? current->any.window : nullptr;
  if (!w && gtk_widget_get_realized(widget_)) w = gtk_widget_get_window(widget_);
  // GDK cannot grab for a window that is not viewable; the drag then starts without a grab.
  if (w && gdk_window_is_viewable(w)) {
    const GdkEventMask mask = static_cast<GdkEventMask>(GDK_POINTER_MOTION_MASK | GDK_BUTTON_RELEASE_MASK);
    run.Grabbed = gdk_pointer_grab(w, FALSE, mask, nullptr, nullptr, gtk_get_current_event_time()) ==
                  GDK_GRAB_SUCCESS;
  }
  if (current) gdk_event_free(current);
  DragRun() = run;
}

bool TControl::Dragging() { return DragRun().has_value(); }

void TControl::CancelDrag() {
  if (DragRun()) EndDragRun(nullptr, MouseCursorPos());
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // An assigned handler starts from true and may refuse; without a handler the drop is refused.
  Accept = static_cast<bool>(OnDragOver);
  OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }

void TControl::EndDrag(TObject* Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }

}  // namespace kx
