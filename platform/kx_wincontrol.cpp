/*
 * Wraps GTK widgets as a tree of controls with bounds, alignment, cursor, painting and input.
 * Bounds travel both ways: SetBounds pushes them through the parent's PlaceChild to the widget,
 * and the size-allocate signal brings GTK's rectangle back through UpdateBounds; on either path a
 * container realigns its children. User input enters through the static callbacks of TSignals,
 * which translate GDK events into virtual calls such as MouseDown and KeyDown inside CallGuarded.
 * The callbacks hold a plain TControl pointer, so BeginDestroy has to disconnect them before the
 * object comes apart.
 */
#include "kx_wincontrol.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_control_drag.h"
#include "kx_flag_guard.h"
#include "kx_forms.h"
#include "kx_value.h"

namespace kx {

namespace {

// Data must have been stored as a TControl pointer, which is why the connecting code casts to that
// type first. A void pointer made from a derived type could not be cast back this way reliably.
TControl* ControlOf(gpointer Data) { return static_cast<TControl*>(Data); }

// Values without a case get the ordinary arrow. crDefault does not come this far, since
// ApplyCursor handles it by setting no cursor at all.
GdkCursorType CursorTypeOf(TCursor Cursor) {
  switch (Cursor) {
    case crNone: return GDK_BLANK_CURSOR;
    case crCross: return GDK_CROSSHAIR;
    case crIBeam: return GDK_XTERM;
    case crSizeNESW: return GDK_BOTTOM_LEFT_CORNER;
    case crSizeNS: return GDK_SB_V_DOUBLE_ARROW;
    case crSizeNWSE: return GDK_BOTTOM_RIGHT_CORNER;
    case crSizeWE: return GDK_SB_H_DOUBLE_ARROW;
    case crUpArrow: return GDK_CENTER_PTR;
    case crHourGlass:
    case crSQLWait: return GDK_WATCH;
    case crAppStart: return GDK_WATCH;
    case crDrag: return GDK_DOTBOX;
    case crNoDrop:
    case crNo: return GDK_X_CURSOR;
    case crHSplit: return GDK_SB_H_DOUBLE_ARROW;
    case crVSplit: return GDK_SB_V_DOUBLE_ARROW;
    case crMultiDrag:
    case crSizeAll: return GDK_FLEUR;
    case crHelp: return GDK_QUESTION_ARROW;
    case crHandPoint: return GDK_HAND2;
    default: return GDK_LEFT_PTR;
  }
}

// Rounds down rather than toward zero: -0.5 becomes -1, so a point just left of or above the
// window stays outside it instead of landing on pixel 0.
int PixelOf(double V) { return static_cast<int>(std::floor(V)); }

}  // namespace


// ---- TControl ----

KX_IMPLEMENT_CLASS(TControl) {
  b.Property("Left", &TControl::Left, &TControl::SetLeft).Default(0);
  b.Property("Top", &TControl::Top, &TControl::SetTop).Default(0);
  b.Property("Width", &TControl::Width, &TControl::SetWidth);
  b.Property("Height", &TControl::Height, &TControl::SetHeight);
  b.Property("Align", &TControl::Align, &TControl::SetAlign).Default(TAlign::alNone);
  b.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  b.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  b.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  b.Property("OnDragOver", &TControl::OnDragOver, &TControl::OnDragOver);
  b.Property("OnDragDrop", &TControl::OnDragDrop, &TControl::OnDragDrop);
  b.Property("OnEndDrag", &TControl::OnEndDrag, &TControl::OnEndDrag);
}

KX_IMPLEMENT_CLASS(TWinControl) {}

KX_IMPLEMENT_CLASS(TPanel) {}

KX_IMPLEMENT_CLASS(TCustomControl) {
  b.Property("TabStop", &TCustomControl::TabStop, &TCustomControl::TabStop).Default(false);
  b.Property("ShowHint", &TCustomControl::ShowHint, &TCustomControl::SetShowHint).Default(false);
}

TControl::TControl(GtkWidget* Widget) : widget_(Widget) {
  // Takes over the floating reference. The control's own reference keeps the widget alive when
  // RemoveControl takes it out of a container; the destructor releases it.
  g_object_ref_sink(widget_);
  // The widget has its GdkWindow by the time this runs. A cursor chosen earlier could not be
  // applied without a window, so it is applied here.
  g_signal_connect_after(widget_, "realize", G_CALLBACK(+[](GtkWidget*, gpointer Data) {
                           TControl* c = ControlOf(Data);
                           CallGuarded([c] {
                             c->ApplyCursor();
                             c->HandleCreated();
                           });
                         }),
                         static_cast<TControl*>(this));
  // One callback serves both map and unmap; ShowingChanged can ask Showing() which of the two
  // happened. The plus sign turns the lambda into the plain function pointer that G_CALLBACK
  // needs.
  auto showing = +[](GtkWidget*, gpointer Data) {
    TControl* c = ControlOf(Data);
    CallGuarded([c] { c->ShowingChanged(); });
  };
  g_signal_connect_after(widget_, "map", G_CALLBACK(showing), static_cast<TControl*>(this));
  g_signal_connect_after(widget_, "unmap", G_CALLBACK(showing), static_cast<TControl*>(this));
  // A top-level window is left out because its allocation starts at 0,0 wherever it stands on the
  // screen, and copying that would overwrite Left and Top.
  if (!GTK_IS_WINDOW(widget_))
    g_signal_connect_after(widget_, "size-allocate",
                           G_CALLBACK(+[](GtkWidget*, GtkAllocation* A, gpointer Data) {
                             TControl* c = ControlOf(Data);
                             CallGuarded([c, A] {
                               c->UpdateBounds(TRect{A->x, A->y, A->x + A->width, A->y + A->height});
                             });
                           }),
                           static_cast<TControl*>(this));
}

TControl::~TControl() {
  // Comes first so that the signals sent while the widget is torn down no longer reach this
  // object.
  BeginDestroy();
  if (parent_) parent_->RemoveControl(this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

void TControl::BeginDestroy() {
  // Derived destructors call this while their own part still exists; the later calls from the base
  // destructors then return here.
  if (destroying_) return;
  destroying_ = true;
  drag_detail::ForgetDragSource(this);
  // Handlers are found by their data pointer, so it must be the same TControl pointer that was
  // passed when connecting. A handler connected with other data would stay connected.
  g_signal_handlers_disconnect_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                       static_cast<TControl*>(this));
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a TWinControl, or a null one, leaves the present parent in place.
  if (auto* container = dynamic_cast<TWinControl*>(Value)) SetParent(container);
}

bool TControl::Showing() const { return gtk_widget_get_mapped(widget_); }

bool TControl::HandleAllocated() const { return gtk_widget_get_realized(widget_); }

void TControl::SetParent(TWinControl* Value) {
  if (Value == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
  if (Value) Value->InsertControl(this);
}

TCustomForm* TControl::ParentForm() {
  // The walk starts at the control itself, so a form without a parent returns itself. The result
  // is null when the topmost control is not a form.
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TCustomForm*>(c);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes become zero: SetBounds(10, 10, -5, 20) stores the rectangle 10, 10, 10, 30.
  const TRect r{ALeft, ATop, ALeft + std::max(0, AWidth), ATop + std::max(0, AHeight)};
  // Besides saving work, this stops the recursion between SetBounds and AlignControls once the
  // layout has settled.
  if (r == bounds_) return;
  bounds_ = r;
  ApplyBounds();
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->AlignControls();
  // An aligned control does not keep a freely chosen place: the parent lays its children out
  // again. When the call comes from the parent's own AlignControls, its aligning_ flag makes this
  // a no-op.
  if (parent_ && align_ != TAlign::alNone) parent_->AlignControls();
  BoundsChanged();
}

// GTK has already placed the widget here, so the rectangle is only recorded and not pushed back
// with ApplyBounds. The parent is not asked to realign either.
void TControl::UpdateBounds(const TRect& R) {
  if (R == bounds_) return;
  bounds_ = R;
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->AlignControls();
  BoundsChanged();
}

void TControl::ApplyBounds() {
  if (parent_) parent_->PlaceChild(this);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == align_) return;
  align_ = Value;
  if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  ApplyVisible();
  // A hidden control gives up its strip and a shown one claims it again, so the siblings must be
  // laid out anew. Unaligned controls take no part in that.
  if (parent_ && align_ != TAlign::alNone) parent_->AlignControls();
}

void TControl::ApplyVisible() {
  if (visible_)
    gtk_widget_show(widget_);
  else
    gtk_widget_hide(widget_);
}

void TControl::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  gtk_widget_set_sensitive(widget_, Value);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  cursor_ = Value;
  ApplyCursor();
}

GdkWindow* TControl::CursorWindow() const {
  // A widget without a window of its own draws in an ancestor's window; setting a cursor there
  // would change it for the ancestor too, so null is returned.
  return gtk_widget_get_has_window(widget_) ? gtk_widget_get_window(widget_) : nullptr;
}

void TControl::ApplyCursor() {
  GdkWindow* w = CursorWindow();
  if (!w) return;
  if (cursor_ == crDefault) {
    // With a null cursor the window shows the cursor of its parent window.
    gdk_window_set_cursor(w, nullptr);
    return;
  }
  GdkCursor* c = gdk_cursor_new_for_display(gdk_drawable_get_display(w), CursorTypeOf(cursor_));
  gdk_window_set_cursor(w, c);
  // The window keeps what it needs of the cursor, so the reference from gdk_cursor_new_for_display
  // is given back.
  gdk_cursor_unref(c);
}

TPoint TControl::ClientToScreen(TPoint P) const {
  GdkWindow* w = gtk_widget_get_window(widget_);
  // Before realization there is no screen origin to ask for, so the stored positions are added up
  // through the parents. Point 0,0 of a child at 10,5 in an unrealized top control at 100,50 gives
  // 110,55.
  if (!w || !gtk_widget_get_realized(widget_)) {
    const TPoint inParent{P.X + Left(), P.Y + Top()};
    return parent_ ? parent_->ClientToScreen(inParent) : inParent;
  }
  gint x = 0, y = 0;
  gdk_window_get_origin(w, &x, &y);
  // The window belongs to an ancestor in this case, so the widget's offset within it is added.
  // With a window origin of 200,100 and an allocation at 30,40, point 0,0 becomes 230,140.
  if (!gtk_widget_get_has_window(widget_)) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget_, &a);
    x += a.x;
    y += a.y;
  }
  return TPoint{P.X + x, P.Y + y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  // The mapping is a pure shift, so the screen position of point 0,0 is enough to reverse it.
  const TPoint origin = ClientToScreen(TPoint{0, 0});
  return TPoint{P.X - origin.X, P.Y - origin.Y};
}

void TControl::Invalidate() {
  if (gtk_widget_get_realized(widget_)) gtk_widget_queue_draw(widget_);
}

void TControl::InvalidateRect(const TRect& R) {
  if (!gtk_widget_get_realized(widget_)) return;
  GdkRectangle r{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
  if (r.width <= 0 || r.height <= 0) return;
  if (gtk_widget_get_has_window(widget_)) {
    gdk_window_invalidate_rect(gtk_widget_get_window(widget_), &r, TRUE);
  } else {
    // R is relative to the control, but the area is drawn in an ancestor's window, so it is
    // shifted by the allocation.
    GtkAllocation a;
    gtk_widget_get_allocation(widget_, &a);
    gtk_widget_queue_draw_area(widget_, r.x + a.x, r.y + a.y, r.width, r.height);
  }
}

// ---- TWinControl ----

TWinControl::TWinControl(GtkWidget* Widget, GtkWidget* Container)
    : TControl(Widget), container_(Container ? Container : Widget) {}

TWinControl::~TWinControl() {
  // The children are not owned here: they leave the container and keep their widgets.
  BeginDestroy();
  // Walks a copy, because each SetParent(nullptr) erases an entry from controls_ through
  // RemoveControl. The destroying_ flag, already set, keeps those removals from realigning the
  // rest.
  for (TControl* c : std::vector<TControl*>(controls_)) c->SetParent(nullptr);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  // Only children owned by Root are reported; the others are passed over. The copy keeps the loop
  // valid if Proc changes controls_.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (c->Owner() == Root) Proc(c);
}

// Called from SetParent after the old parent has let go, since gtk_layout_put needs a widget
// without a parent. container_ must be a GtkLayout. The parent link is set before placing and
// aligning because the child's SetBounds reaches PlaceChild through it.
void TWinControl::InsertControl(TControl* Control) {
  controls_.push_back(Control);
  Control->parent_ = this;
  gtk_layout_put(GTK_LAYOUT(container_), Control->widget_, Control->Left(), Control->Top());
  // gtk_layout_put sets only the position; this also applies the size, before the widget is shown.
  PlaceChild(Control);
  if (Control->visible_) gtk_widget_show(Control->widget_);
  AlignControls();
}

void TWinControl::RemoveControl(TControl* Control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), Control), controls_.end());
  Control->parent_ = nullptr;
  // The widget may already be outside the container, and GTK accepts removal only from the actual
  // parent.
  if (gtk_widget_get_parent(Control->widget_) == container_)
    gtk_container_remove(GTK_CONTAINER(container_), Control->widget_);
  if (!destroying_) AlignControls();
}

void TWinControl::PlaceChild(TControl* Control) {
  GtkWidget* w = Control->widget_;
  if (gtk_widget_get_parent(w) != container_) return;
  gint x = 0, y = 0;
  gtk_container_child_get(GTK_CONTAINER(container_), w, "x", &x, "y", &y, nullptr);
  // Position and size are sent only when they differ. Each such call makes GTK lay out again,
  // which comes back as size-allocate, so needless calls would cause needless rounds.
  if (x != Control->Left() || y != Control->Top())
    gtk_layout_move(GTK_LAYOUT(container_), w, Control->Left(), Control->Top());
  // GTK reports -1 for a size that was never requested, so the first placement differs from any
  // real size and is applied.
  gint rw = -1, rh = -1;
  gtk_widget_get_size_request(w, &rw, &rh);
  if (rw != Control->Width() || rh != Control->Height())
    gtk_widget_set_size_request(w, Control->Width(), Control->Height());
}

void TWinControl::AlignControls() {
  // Each SetBounds below calls the parent's AlignControls again; the flag turns those nested calls
  // away.
  if (aligning_ || destroying_) return;
  const TkxFlagGuard guard(aligning_, true);
  const TPoint size = ClientSize();
  TRect r{0, 0, size.X, size.Y};
  // Bounds handlers may add or remove children during the layout, so the loops run over a copy.
  const std::vector<TControl*> controls(controls_);
  // The pass order decides who gets the corners: top and bottom span the full width, left and
  // right share the height between them, and client takes the rest. In 300 by 200, a top control
  // of height 40 gets 0,0,300,40, a left one of width 50 gets 0,40,50,160, and the client gets
  // 50,40,250,160.
  for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : controls) {
      if (c->align_ != pass || !c->visible_) continue;
      const int w = std::max(0, r.Right - r.Left);
      const int h = std::max(0, r.Bottom - r.Top);
      switch (pass) {
        case TAlign::alTop:
          c->SetBounds(r.Left, r.Top, w, c->Height());
          // The clamp keeps the free rectangle from turning inside out. Two top controls of height
          // 30 in a height of 50 start at 0 and 30, and r.Top stops at 50 instead of 60.
          r.Top = std::min(r.Bottom, r.Top + c->Height());
          break;
        case TAlign::alBottom:
          // Bottom controls stack upward, so the first one in the list lies lowest.
          c->SetBounds(r.Left, r.Bottom - c->Height(), w, c->Height());
          r.Bottom = std::max(r.Top, r.Bottom - c->Height());
          break;
        case TAlign::alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), h);
          r.Left = std::min(r.Right, r.Left + c->Width());
          break;
        case TAlign::alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), h);
          r.Right = std::max(r.Left, r.Right - c->Width());
          break;
        default:
          // The free rectangle is not reduced here, so several client controls receive the same
          // area and overlap.
          c->SetBounds(r.Left, r.Top, w, h);
          break;
      }
    }
  }
}

// ---- TPanel ----

namespace {
GtkWidget* NewPanelWidget() {
  GtkWidget* w = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(w, 0, 0);
  return w;
}
}  // namespace

// With a null container the layout widget itself holds the children.
TPanel::TPanel() : TWinControl(NewPanelWidget(), nullptr) {
  SetBounds(0, 0, 185, 41);
}

// Disconnects the signals while the TPanel part still exists; the base destructors would do it
// only afterwards.
TPanel::~TPanel() { BeginDestroy(); }

// ---- TCustomControl ----

struct TCustomControl::TSignals {
  static TCustomControl* Of(gpointer Data) { return static_cast<TCustomControl*>(ControlOf(Data)); }

  // X uses the numbers 4 to 7 for wheel movement, so the extra buttons start at 8. For an unlisted
  // button the callers return FALSE and leave the event to GTK.
  static std::optional<TMouseButton> ButtonOf(guint Button) {
    switch (Button) {
      case 1: return TMouseButton::mbLeft;
      case 2: return TMouseButton::mbMiddle;
      case 3: return TMouseButton::mbRight;
      case 8: return TMouseButton::mbExtra1;
      case 9: return TMouseButton::mbExtra2;
      default: return std::nullopt;
    }
  }
  static TShiftStateFlag FlagOf(TMouseButton B) {
    switch (B) {
      case TMouseButton::mbRight: return TShiftStateFlag::ssRight;
      case TMouseButton::mbMiddle: return TShiftStateFlag::ssMiddle;
      default: return TShiftStateFlag::ssLeft;
    }
  }

  static gboolean Expose(GtkWidget* W, GdkEventExpose* E, gpointer Data) {
    // Exposures of other windows are left to GTK's own handling.
    if (E->window != gtk_widget_get_window(W)) return FALSE;
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] {
      // The smart pointer destroys the cairo context even when Paint throws.
      std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(gdk_cairo_create(E->window), cairo_destroy);
      // Drawing is clipped to the exact damaged region, while Paint receives its bounding box,
      // which can be larger.
      gdk_cairo_region(cr.get(), E->region);
      cairo_clip(cr.get());
      c->Paint(cr.get(), TRect{E->area.x, E->area.y, E->area.x + E->area.width,
                               E->area.y + E->area.height});
    });
    return TRUE;
  }

  static gboolean ButtonPress(GtkWidget*, GdkEventButton* E, gpointer Data) {
    TCustomControl* c = Of(Data);
    const auto button = ButtonOf(E->button);
    if (!button) return FALSE;
    // GDK reports a double click as press, release, press, 2BUTTON_PRESS, release. The queue is
    // therefore checked for a 2BUTTON_PRESS that belongs to this press.
    if (E->type == GDK_BUTTON_PRESS) {
      // The second press of a double click arrives as the double click alone, as the click
      // logic of the controls above expects (press, release, double-click press, release).
      GdkEvent* next = gdk_event_peek();
      const bool doubleFollows = next && next->type == GDK_2BUTTON_PRESS &&
                                 next->button.window == E->window && next->button.button == E->button;
      // gdk_event_peek returns a copy that the caller must free.
      if (next) gdk_event_free(next);
      if (doubleFollows) return TRUE;
    } else if (E->type != GDK_2BUTTON_PRESS) {
      // The extra event for a triple click is swallowed; its ordinary press has already been
      // delivered.
      return TRUE;
    }
    CallGuarded([c, E, button] {
      TShiftState shift = ShiftStateOfModifiers(E->state);
      // The event state describes the moment before the press, so the button itself is added by
      // hand.
      shift.Include(FlagOf(*button));
      const bool isDouble = E->type == GDK_2BUTTON_PRESS;
      if (isDouble) shift.Include(TShiftStateFlag::ssDouble);
      // MouseDown may destroy the control, and DblClick must not be called on it then.
      const TWeakRef<TCustomControl> alive(c);
      c->MouseDown(*button, shift, PixelOf(E->x), PixelOf(E->y));
      if (isDouble && alive) c->DblClick();
    });
    return TRUE;
  }

  static gboolean ButtonRelease(GtkWidget*, GdkEventButton* E, gpointer Data) {
    if (TControl::Dragging()) {
      // During a drag the pointer may be over another control, so screen coordinates are passed on
      // instead of this widget's own.
      CallGuarded([E] { drag_detail::DragPointerReleased(TPoint{PixelOf(E->x_root), PixelOf(E->y_root)}); });
      return TRUE;
    }
    TCustomControl* c = Of(Data);
    const auto button = ButtonOf(E->button);
    if (!button) return FALSE;
    CallGuarded([c, E, button] {
      TShiftState shift = ShiftStateOfModifiers(E->state);
      // On release the state still contains the button being let go, so it is taken out.
      shift.Exclude(FlagOf(*button));
      c->MouseUp(*button, shift, PixelOf(E->x), PixelOf(E->y));
    });
    return TRUE;
  }

  static gboolean Motion(GtkWidget*, GdkEventMotion* E, gpointer Data) {
    if (TControl::Dragging()) {
      CallGuarded([E] { drag_detail::DragPointerMoved(TPoint{PixelOf(E->x_root), PixelOf(E->y_root)}); });
      return TRUE;
    }
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] { c->MouseMove(ShiftStateOfModifiers(E->state), PixelOf(E->x), PixelOf(E->y)); });
    return TRUE;
  }

  static gboolean Scroll(GtkWidget*, GdkEventScroll* E, gpointer Data) {
    int delta = 0;
    if (E->direction == GDK_SCROLL_UP) delta = 120;
    if (E->direction == GDK_SCROLL_DOWN) delta = -120;
    // Horizontal scrolling leaves delta at 0. Returning FALSE here, or when DoMouseWheel declines,
    // lets GTK offer the event to the parent widget.
    if (delta == 0) return FALSE;
    TCustomControl* c = Of(Data);
    bool handled = false;
    CallGuarded([&] {
      handled = c->DoMouseWheel(ShiftStateOfModifiers(E->state), delta,
                                TPoint{PixelOf(E->x), PixelOf(E->y)});
    });
    return handled ? TRUE : FALSE;
  }

  // Returns the character a key types, or 0 for none. Delete types nothing although KeyDown still
  // sees it, and a key that maps to 0x7F is treated likewise.
  static gunichar CharacterOf(const GdkEventKey* E) {
    switch (E->keyval) {
      case GDK_BackSpace: return 8;
      case GDK_Tab:
      case GDK_ISO_Left_Tab:
      case GDK_KP_Tab: return 9;
      case GDK_Return:
      case GDK_KP_Enter:
      case GDK_ISO_Enter: return 13;
      case GDK_Escape: return 27;
      case GDK_Delete:
      case GDK_KP_Delete: return 0;
      default: break;
    }
    gunichar ch = gdk_keyval_to_unicode(E->keyval);
    if (ch == 0x7F) return 0;
    // Ctrl with a letter types its control character, as terminals and the controls expect.
    if ((E->state & GDK_CONTROL_MASK) && !(E->state & GDK_MOD1_MASK) &&
        ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
      ch &= 0x1F;
    // With Ctrl held, 'c' (0x63) and 'C' (0x43) both become 3. With Alt held as well, the letter
    // is left as it is.
    return ch;
  }

  static gboolean KeyPressEvent(GtkWidget*, GdkEventKey* E, gpointer Data) {
    // Escape during a drag is used up here: it cancels the drag and KeyDown does not see it.
    if (TControl::Dragging() && E->keyval == GDK_Escape) {
      CallGuarded([] { TControl::CancelDrag(); });
      return TRUE;
    }
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] {
      const TWeakRef<TCustomControl> alive(c);
      std::uint16_t key = KeyValueToVirtualKey(E->keyval);
      const TShiftState shift = ShiftStateOfModifiers(E->state);
      c->keyShift_ = shift;
      if (key != 0) {
        c->KeyDown(key, shift);
        // KeyDown gets the key by reference: a handler that sets it to 0 has consumed it, and no
        // character follows. It may also have destroyed the control, hence the weak reference.
        if (!alive || key == 0) return;
      }
      const gunichar ch = CharacterOf(E);
      if (ch == 0) return;
      char buf[8] = {};
      const gint n = g_unichar_to_utf8(ch, buf);
      // g_unichar_to_utf8 writes no terminator, so the string is built from the returned length.
      std::string utf8(buf, static_cast<std::size_t>(n));
      c->UTF8KeyPress(utf8);
    });
    // Every key stays with the control: Tab and the arrows never move GTK's focus.
    return TRUE;
  }

  static gboolean KeyReleaseEvent(GtkWidget*, GdkEventKey* E, gpointer Data) {
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] {
      std::uint16_t key = KeyValueToVirtualKey(E->keyval);
      if (key != 0) c->KeyUp(key, ShiftStateOfModifiers(E->state));
    });
    return TRUE;
  }

  static gboolean Crossing(GtkWidget*, GdkEventCrossing* E, gpointer Data) {
    // The pointer has only passed between the control and a child window, so it has not really
    // entered or left.
    if (E->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    // A grab taken while the pointer is elsewhere reports an enter that no pointer made.
    if (E->type == GDK_ENTER_NOTIFY && E->mode == GDK_CROSSING_GRAB) return FALSE;
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] {
      if (E->type == GDK_ENTER_NOTIFY)
        c->MouseEnter();
      else
        c->MouseLeave();
    });
    return FALSE;
  }

  static gboolean Focus(GtkWidget*, GdkEventFocus* E, gpointer Data) {
    TCustomControl* c = Of(Data);
    CallGuarded([c, E] {
      if (E->in)
        c->DoEnter();
      else
        c->DoExit();
    });
    // FALSE lets GTK's own focus handling run as well.
    return FALSE;
  }

  static gboolean GrabBroken(GtkWidget*, GdkEvent*, gpointer Data) {
    // The grab is already gone, so only the flag is cleared; no ungrab must follow.
    Of(Data)->captured_ = false;
    return FALSE;
  }

  // Runs before GTK destroys the window, so a grab does not outlive it.
  static void Unrealize(GtkWidget*, gpointer Data) { Of(Data)->SetMouseCapture(false); }

  // The control paints every pixel itself: its window is never cleared to a background first.
  static void Realize(GtkWidget* W, gpointer) { gdk_window_set_back_pixmap(gtk_widget_get_window(W), nullptr, FALSE); }

  static gboolean QueryTooltip(GtkWidget*, gint X, gint Y, gboolean, GtkTooltip* Tip, gpointer Data) {
    TCustomControl* c = Of(Data);
    bool shown = false;
    CallGuarded([&] {
      std::u16string text;
      TRect r{};
      if (!c->HintAt(TPoint{X, Y}, text, r) || text.empty()) return;
      gtk_tooltip_set_text(Tip, Utf16ToUtf8(text).c_str());
      GdkRectangle area{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
      // The tip belongs to this area, and GTK asks again when the pointer leaves it. With an empty
      // rectangle no area is set.
      if (area.width > 0 && area.height > 0) gtk_tooltip_set_tip_area(Tip, &area);
      shown = true;
    });
    return shown ? TRUE : FALSE;
  }
};

TCustomControl::TCustomControl() : TControl(gtk_drawing_area_new()) {
  GtkWidget* w = Handle();
  // A drawing area neither takes the focus nor receives input events by default, so both are
  // switched on.
  gtk_widget_set_can_focus(w, TRUE);
  gtk_widget_add_events(w, GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                               GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                               GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                               GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  gpointer data = static_cast<TControl*>(this);
  g_signal_connect(w, "expose-event", G_CALLBACK(TSignals::Expose), data);
  g_signal_connect(w, "button-press-event", G_CALLBACK(TSignals::ButtonPress), data);
  g_signal_connect(w, "button-release-event", G_CALLBACK(TSignals::ButtonRelease), data);
  g_signal_connect(w, "motion-notify-event", G_CALLBACK(TSignals::Motion), data);
  g_signal_connect(w, "scroll-event", G_CALLBACK(TSignals::Scroll), data);
  g_signal_connect(w, "key-press-event", G_CALLBACK(TSignals::KeyPressEvent), data);
  g_signal_connect(w, "key-release-event", G_CALLBACK(TSignals::KeyReleaseEvent), data);
  g_signal_connect(w, "enter-notify-event", G_CALLBACK(TSignals::Crossing), data);
  g_signal_connect(w, "leave-notify-event", G_CALLBACK(TSignals::Crossing), data);
  g_signal_connect(w, "focus-in-event", G_CALLBACK(TSignals::Focus), data);
  g_signal_connect(w, "focus-out-event", G_CALLBACK(TSignals::Focus), data);
  g_signal_connect(w, "grab-broken-event", G_CALLBACK(TSignals::GrabBroken), data);
  g_signal_connect(w, "unrealize", G_CALLBACK(TSignals::Unrealize), data);
  // Connected to run after GTK's own handler, because the window must exist before its background
  // can be removed.
  g_signal_connect_after(w, "realize", G_CALLBACK(TSignals::Realize), data);
  g_signal_connect(w, "query-tooltip", G_CALLBACK(TSignals::QueryTooltip), data);
  // The object is still only a TCustomControl here, so overrides in derived classes are not
  // reached. Without a parent the size is just stored; InsertControl passes it to the widget
  // later.
  SetBounds(0, 0, 100, 100);
}

TCustomControl::~TCustomControl() {
  // Must come before BeginDestroy, which disconnects the Unrealize handler that would otherwise
  // release the grab.
  SetMouseCapture(false);
  BeginDestroy();
}

bool TCustomControl::CanFocus() const {
  GtkWidget* w = Handle();
  // Sensitivity takes the ancestors into account, but visibility tests only the widget's own flag.
  return gtk_widget_get_can_focus(w) && gtk_widget_is_sensitive(w) && gtk_widget_get_visible(w);
}

bool TCustomControl::Focused() const { return gtk_widget_is_focus(Handle()); }

void TCustomControl::SetFocus() { gtk_widget_grab_focus(Handle()); }

GdkWindow* TCustomControl::PaintWindow() const {
  return gtk_widget_get_realized(Handle()) ? gtk_widget_get_window(Handle()) : nullptr;
}

void TCustomControl::SetMouseCapture(bool Value) {
  if (Value) {
    GdkWindow* w = PaintWindow();
    // GDK cannot grab the pointer for a window that is not viewable, so the request is dropped and
    // captured_ stays as it was.
    if (!w || !gdk_window_is_viewable(w)) return;
    const GdkEventMask mask = static_cast<GdkEventMask>(
        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    // FALSE for owner events sends pointer events to this window wherever the pointer is, so
    // coordinates may be negative or beyond its size. captured_ records whether the grab was
    // actually granted.
    captured_ = gdk_pointer_grab(w, FALSE, mask, nullptr, nullptr, gtk_get_current_event_time()) ==
                GDK_GRAB_SUCCESS;
  } else if (captured_) {
    captured_ = false;
    gdk_display_pointer_ungrab(gtk_widget_get_display(Handle()), GDK_CURRENT_TIME);
  }
}

void TCustomControl::SetShowHint(bool Value) {
  showHint_ = Value;
  gtk_widget_set_has_tooltip(Handle(), Value);
}

bool TCustomControl::HintAt(TPoint, std::u16string&, TRect&) { return false; }

void TCustomControl::Paint(cairo_t*, const TRect&) {}
void TCustomControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TCustomControl::MouseMove(TShiftState, int, int) {}
void TCustomControl::MouseUp(TMouseButton, TShiftState, int, int) {}
bool TCustomControl::DoMouseWheel(TShiftState, int, TPoint) { return false; }
void TCustomControl::KeyDown(std::uint16_t&, TShiftState) {}
void TCustomControl::KeyUp(std::uint16_t&, TShiftState) {}
void TCustomControl::KeyPress(char16_t&) {}

void TCustomControl::UTF8KeyPress(std::string& UTF8Key) {
  // A character beyond U+FFFF arrives as two calls, one per surrogate: U+1F600 comes as D83D and
  // then DE00. What KeyPress writes to its argument is not carried back to UTF8Key.
  for (char16_t unit : Utf8ToUtf16(UTF8Key)) KeyPress(unit);
}

void TCustomControl::BoundsChanged() {
  // A pure move does not call Resize. The new size is stored before the call, so bounds set again
  // inside Resize do not repeat it unless the size changes.
  if (Width() == resizedWidth_ && Height() == resizedHeight_) return;
  resizedWidth_ = Width();
  resizedHeight_ = Height();
  Resize();
}

TPoint MouseCursorPos() {
  gint x = 0, y = 0;
  gdk_display_get_pointer(gdk_display_get_default(), nullptr, &x, &y, nullptr);
  return TPoint{x, y};
}

void ClearToTransparent(cairo_t* Cr) {
  if (!Cr) return;
  cairo_save(Cr);
  // The default operator would blend a fully transparent colour and change nothing; SOURCE
  // replaces the pixels instead. Save and restore keep the caller's operator and colour, and an
  // active clip still limits the area.
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(Cr, 0, 0, 0, 0);
  cairo_paint(Cr);
  cairo_restore(Cr);
}

}  // namespace kx
