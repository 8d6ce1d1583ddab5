/*
 * Puts a form on the screen as a GtkWindow holding a GtkLayout, its client area, where child
 * controls live. Property setters store a value and pass it on to GTK, while the static handlers
 * in TSignals carry GTK's events back into the form as new bounds, activation, closing and the
 * pointer hold. Close asks, lets a handler choose an action and carries it out, except while
 * ShowModal runs: then it just sets the modal result and ShowModal's own loop takes the same
 * steps. Handlers may free the form at many points, so both paths check that it still exists
 * before touching it again.
 */
#include "kx_forms.h"

#include <gtk/gtk.h>

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_dialogs.h"
#include "kx_menus.h"
#include "kx_resources.h"
#include "kx_timer.h"
#include "kx_exceptions.h"
#include "kx_value.h"

namespace kx {

KX_IMPLEMENT_CLASS(TCustomForm) {
  b.Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false);
  b.Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
  b.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
      .Default(TFormBorderStyle::bsSizeable);
  b.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(TPosition::poDesigned);
  b.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(TFormStyle::fsNormal);
  // MinWidth and MinHeight both end in SetMinSize, each passing the other's stored value, so they
  // can be set in either order.
  b.Property("MinWidth", &TCustomForm::MinWidth, &TCustomForm::SetMinWidth).Default(0);
  b.Property("MinHeight", &TCustomForm::MinHeight, &TCustomForm::SetMinHeight).Default(0);
  b.Property("OnCreate", &TCustomForm::OnCreate, &TCustomForm::OnCreate);
  b.Property("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::OnDestroy);
  b.Property("OnShow", &TCustomForm::OnShow, &TCustomForm::OnShow);
  b.Property("OnHide", &TCustomForm::OnHide, &TCustomForm::OnHide);
  b.Property("OnActivate", &TCustomForm::OnActivate, &TCustomForm::OnActivate);
  b.Property("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate);
  b.Property("OnClose", &TCustomForm::OnClose, &TCustomForm::OnClose);
  b.Property("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery);
}

KX_IMPLEMENT_CLASS(TForm) {}

// Lives on ShowModal's stack, with modalState_ pointing at it while the loop runs. The destructor
// sets Destroyed through that pointer, so the loop can learn that the form is gone without reading
// the form.
struct TCustomForm::TModalState {
  bool Destroyed = false;
};

struct TCustomForm::TSignals {
  // The handlers are connected with a TControl pointer as data, so the way back from gpointer has
  // to pass through TControl too; casting straight to TCustomForm would be wrong if the base were
  // not at the same address.
  static TCustomForm* Of(gpointer Data) {
    return static_cast<TCustomForm*>(static_cast<TControl*>(Data));
  }

  static gboolean Delete(GtkWidget*, GdkEvent*, gpointer Data) {
    TCustomForm* f = Of(Data);
    CallGuarded([f] { f->Close(); });
    // The window is destroyed only with its form, never by the window manager's close.
    return TRUE;
  }

  // Takes the position from the window and keeps the stored size, since ClientAllocate supplies
  // the size. A 320 by 240 form moved to 50, 60 gets the rectangle 50, 60, 370, 300. FALSE lets
  // GTK's own configure handling go on, which it needs to follow a resize.
  static gboolean Configure(GtkWidget* W, GdkEventConfigure*, gpointer Data) {
    TCustomForm* f = Of(Data);
    gint x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(W), &x, &y);
    CallGuarded([f, x, y] { f->UpdateBounds(TRect{x, y, x + f->Width(), y + f->Height()}); });
    return FALSE;
  }

  // The other half of the bounds: the size comes from the client's allocation and the position
  // stays as stored.
  static void ClientAllocate(GtkWidget*, GtkAllocation* A, gpointer Data) {
    TCustomForm* f = Of(Data);
    CallGuarded([f, A] {
      f->UpdateBounds(TRect{f->Left(), f->Top(), f->Left() + A->width, f->Top() + A->height});
    });
  }

  static void ActiveChanged(GObject* W, GParamSpec*, gpointer Data) {
    TCustomForm* f = Of(Data);
    const bool active = gtk_window_is_active(GTK_WINDOW(W));
    CallGuarded([f, active] {
      if (active)
        f->Activate();
      else
        f->Deactivate();
    });
  }

  // X refuses a grab on a window that is not yet viewable, so a form told to hold the pointer
  // before it was shown takes hold here, once it is mapped.
  static gboolean Map(GtkWidget*, GdkEvent*, gpointer Data) {
    TCustomForm* f = Of(Data);
    if (f->deactivatesOnOutsideClick_) f->HoldPointer();
    return FALSE;
  }

  static gboolean Unmap(GtkWidget*, GdkEvent*, gpointer Data) {
    Of(Data)->ReleasePointer();
    return FALSE;
  }

  // While the form holds the pointer, GTK hands it the presses meant for the program's other
  // windows and X the presses anywhere else; one outside the form deactivates it.
  static gboolean ButtonPress(GtkWidget* W, GdkEventButton* E, gpointer Data) {
    TCustomForm* f = Of(Data);
    if (!f->holdsPointer_) return FALSE;
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(W), &x, &y);
    GtkAllocation a;
    gtk_widget_get_allocation(W, &a);
    // Root coordinates are compared because a press caught by the grab may belong to another
    // window. The right and bottom edges are exclusive: with x at 100 and a width of 200, 299 is
    // inside and 300 is outside.
    const bool inside = E->x_root >= x && E->x_root < x + a.width && E->y_root >= y && E->y_root < y + a.height;
    if (inside) return FALSE;
    CallGuarded([f] { f->Deactivate(); });
    return TRUE;
  }

  // Another program or window took the pointer: the form lets go of it, as if clicked outside.
  static gboolean GrabBroken(GtkWidget*, GdkEvent*, gpointer Data) {
    TCustomForm* f = Of(Data);
    if (!f->holdsPointer_) return FALSE;
    // Clears holdsPointer_ before Deactivate, so a second event, such as the one for the keyboard
    // after the one for the pointer, returns early and the form is deactivated once.
    f->ReleasePointer();
    CallGuarded([f] { f->Deactivate(); });
    return FALSE;
  }

  static void ClientRealize(GtkWidget* W, gpointer Data) {
    // A see-through form shows what its controls paint and nothing of GTK's background.
    if (!Of(Data)->translucent_) return;
    // A null pixmap leaves the window without a background for X to paint. The layout has two
    // windows, its own and the inner one its children sit in, and both exist only once it is
    // realized.
    gdk_window_set_back_pixmap(gtk_widget_get_window(W), nullptr, FALSE);
    gdk_window_set_back_pixmap(gtk_layout_get_bin_window(GTK_LAYOUT(W)), nullptr, FALSE);
  }
};

TCustomForm::TCustomForm() : TWinControl(gtk_window_new(GTK_WINDOW_TOPLEVEL), gtk_layout_new(nullptr, nullptr)) {
  GtkWidget* window = Handle();
  GtkWidget* client = ContainerWidget();
  // A form starts hidden. Writing the field directly keeps ApplyVisible, and with it OnHide, from
  // running during construction.
  visible_ = false;
  gtk_container_add(GTK_CONTAINER(window), client);
  gtk_widget_show(client);
  // The destructor finds the client's handlers by this same pointer value, so both places must use
  // the TControl address.
  gpointer data = static_cast<TControl*>(this);
  g_signal_connect(window, "delete-event", G_CALLBACK(TSignals::Delete), data);
  g_signal_connect(window, "configure-event", G_CALLBACK(TSignals::Configure), data);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(TSignals::ActiveChanged), data);
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window, "map-event", G_CALLBACK(TSignals::Map), data);
  g_signal_connect(window, "unmap-event", G_CALLBACK(TSignals::Unmap), data);
  g_signal_connect(window, "button-press-event", G_CALLBACK(TSignals::ButtonPress), data);
  g_signal_connect(window, "grab-broken-event", G_CALLBACK(TSignals::GrabBroken), data);
  g_signal_connect_after(client, "size-allocate", G_CALLBACK(TSignals::ClientAllocate), data);
  g_signal_connect_after(client, "realize", G_CALLBACK(TSignals::ClientRealize), data);
  Application().AddForm(this);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  // The grabs are given up first, while the window still exists to remove them from.
  ReleasePointer();
  if (modalState_) modalState_->Destroyed = true;
  modalState_ = nullptr;
  // A form destroyed without Free still tells its handler, once.
  CallGuarded([this] { OnDestroy(this); });
  OnDestroy.Clear();
  // Owned components go while the window and this part of the form still exist, and after
  // OnDestroy, whose handler may still use them.
  DestroyComponents();
  GtkWidget* client = ContainerWidget();
  // Keeps a late allocation of the client from calling into a form that is being taken apart.
  g_signal_handlers_disconnect_matched(client, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                       static_cast<TControl*>(this));
  BeginDestroy();
  Application().RemoveForm(this);
}

void TCustomForm::BeforeDestruction() {
  inherited::BeforeDestruction();
  CallGuarded([this] { OnDestroy(this); });
  // Cleared after its run so that the destructor, which fires the event again, finds no handler.
  OnDestroy.Clear();
}

void TCustomForm::Initialize() {
  inherited::Initialize();
  // Reading comes before DoCreate so that OnCreate sees the components and property values from
  // the form data.
  ReadComponentResource(this);
  DoCreate();
}

void RegisterPlatformClasses() {
  RegisterClasses<TForm, TPanel, TCustomControl, TTimer, TPopupMenu, TOpenDialog, TSaveDialog,
                  TSelectDirectoryDialog, TFontDialog>();
}

void TCustomForm::SetCaption(const std::u16string& Value) {
  caption_ = Value;
  gtk_window_set_title(GTK_WINDOW(Handle()), Utf16ToUtf8(Value).c_str());
}

// SetBorderStyle and ApplyBounds both rely on this answer: one tells GTK whether the user may
// resize, the other decides whether the client must ask for a fixed size.
bool TCustomForm::Resizable() const {
  return borderStyle_ == TFormBorderStyle::bsSizeable || borderStyle_ == TFormBorderStyle::bsSizeToolWin;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  borderStyle_ = Value;
  GtkWindow* w = GTK_WINDOW(Handle());
  gtk_window_set_decorated(w, Value != TFormBorderStyle::bsNone);
  gtk_window_set_resizable(w, Resizable());
  GdkWindowTypeHint hint = GDK_WINDOW_TYPE_HINT_NORMAL;
  if (Value == TFormBorderStyle::bsDialog) hint = GDK_WINDOW_TYPE_HINT_DIALOG;
  if (Value == TFormBorderStyle::bsToolWindow || Value == TFormBorderStyle::bsSizeToolWin)
    hint = GDK_WINDOW_TYPE_HINT_UTILITY;
  // The type hint is meant to be set before a window is mapped, so a visible form keeps its
  // earlier hint when the style changes.
  if (!gtk_widget_get_mapped(Handle())) gtk_window_set_type_hint(w, hint);
  gtk_window_set_skip_taskbar_hint(w, Value == TFormBorderStyle::bsNone);
  // The client's size request depends on whether the new style is resizable, so it is worked out
  // again.
  ApplyBounds();
}

// Takes effect at once on a shown form; on a hidden one the Map handler takes hold later.
void TCustomForm::SetDeactivatesOnOutsideClick(bool Value) {
  deactivatesOnOutsideClick_ = Value;
  if (!Value)
    ReleasePointer();
  else if (gtk_widget_get_mapped(Handle()))
    HoldPointer();
}

void TCustomForm::HoldPointer() {
  GtkWidget* w = Handle();
  GdkWindow* gw = gtk_widget_get_window(w);
  // A second gtk_grab_add would need a second removal, so a form already holding does nothing;
  // without a GDK window there is nothing to grab with.
  if (holdsPointer_ || !gw) return;
  // GTK's grab catches presses on the program's own windows even when X refuses its grab.
  gtk_grab_add(w);
  // Records the GTK grab, so it is true whatever X answers to the two requests below.
  holdsPointer_ = true;
  const auto mask = GdkEventMask(GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
  gdk_pointer_grab(gw, TRUE, mask, nullptr, nullptr, GDK_CURRENT_TIME);
  gdk_keyboard_grab(gw, TRUE, GDK_CURRENT_TIME);
}

void TCustomForm::ReleasePointer() {
  if (!holdsPointer_) return;
  // The flag is cleared before the grabs are dropped, so a nested call returns at once. Hiding,
  // losing the grab, switching the option off and destruction may all come here in turn.
  holdsPointer_ = false;
  gtk_grab_remove(Handle());
  GdkDisplay* d = gtk_widget_get_display(Handle());
  gdk_display_pointer_ungrab(d, GDK_CURRENT_TIME);
  gdk_display_keyboard_ungrab(d, GDK_CURRENT_TIME);
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  formStyle_ = Value;
  gtk_window_set_keep_above(GTK_WINDOW(Handle()), Value == TFormStyle::fsStayOnTop ||
                                                      Value == TFormStyle::fsSystemStayOnTop);
}

void TCustomForm::SetTranslucent(bool Value) {
  translucent_ = Value;
  GtkWidget* window = Handle();
  if (gtk_widget_get_realized(window)) return;
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkColormap* rgba = gdk_screen_get_rgba_colormap(screen);
  // The RGBA colormap is null on a screen that has none; the window then keeps its colormap but is
  // still marked app-paintable below, which stops GTK from painting its background.
  if (Value && rgba)
    gtk_widget_set_colormap(window, rgba);
  else if (!Value)
    gtk_widget_set_colormap(window, gdk_screen_get_default_colormap(screen));
  gtk_widget_set_app_paintable(window, Value);
  gtk_widget_set_app_paintable(ContainerWidget(), Value);
}

void TCustomForm::SetMinSize(int AMinWidth, int AMinHeight) {
  minWidth_ = std::max(0, AMinWidth);
  minHeight_ = std::max(0, AMinHeight);
  ApplyGeometryHints();
}

void TCustomForm::ApplyGeometryHints() {
  GtkWindow* w = GTK_WINDOW(Handle());
  if (minWidth_ == 0 && minHeight_ == 0) {
    // Empty hints remove a minimum set earlier.
    gtk_window_set_geometry_hints(w, nullptr, nullptr, static_cast<GdkWindowHints>(0));
    return;
  }
  GdkGeometry g{};
  // With one limit set, the other becomes 1: a minimum width of 200 and no minimum height gives
  // 200 by 1.
  g.min_width = std::max(1, minWidth_);
  g.min_height = std::max(1, minHeight_);
  gtk_window_set_geometry_hints(w, nullptr, &g, GDK_HINT_MIN_SIZE);
}

void TCustomForm::ApplyBounds() {
  GtkWindow* w = GTK_WINDOW(Handle());
  // GTK accepts no window size below 1, so an empty form gets a one-pixel window while its own
  // bounds stay as they are.
  const int width = std::max(1, Width());
  const int height = std::max(1, Height());
  gtk_window_move(w, Left(), Top());
  gtk_window_set_default_size(w, width, height);
  gtk_window_resize(w, width, height);
  // A window that is not resizable takes the size its client asks for.
  if (Resizable())
    gtk_widget_set_size_request(ContainerWidget(), -1, -1);
  else
    gtk_widget_set_size_request(ContainerWidget(), width, height);
}

// Centres over the main form when another, visible form is the main one, and otherwise on the
// screen; poOwnerFormCenter also uses the main form. With the main form at 100 and 800 wide, a 320
// wide form goes to 100 + 480 / 2 = 340. The remaining positions leave the bounds alone.
void TCustomForm::ApplyPositionForShow() {
  int left = Left();
  int top = Top();
  GdkScreen* screen = gtk_widget_get_screen(Handle());
  const int sw = gdk_screen_get_width(screen);
  const int sh = gdk_screen_get_height(screen);
  TCustomForm* main = Application().MainForm();
  switch (position_) {
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter:
      if (main && main != this && main->Visible()) {
        left = main->Left() + (main->Width() - Width()) / 2;
        top = main->Top() + (main->Height() - Height()) / 2;
        break;
      }
      [[fallthrough]];
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
      left = (sw - Width()) / 2;
      top = (sh - Height()) / 2;
      break;
    default:
      return;
  }
  SetBounds(left, top, Width(), Height());
}

void TCustomForm::ApplyVisible() {
  if (Visible()) {
    ApplyPositionForShow();
    // Called even when the position did not change, so the window has its place and size before it
    // appears.
    ApplyBounds();
    gtk_widget_show(Handle());
    OnShow(this);
  } else {
    gtk_widget_hide(Handle());
    OnHide(this);
  }
}

GdkWindow* TCustomForm::CursorWindow() const {
  GtkWidget* client = ContainerWidget();
  // Child controls sit in the layout's inner window, which does not exist until the layout is
  // realized; null until then.
  return gtk_widget_get_realized(client) ? gtk_layout_get_bin_window(GTK_LAYOUT(client)) : nullptr;
}

bool TCustomForm::Active() const { return gtk_window_is_active(GTK_WINDOW(Handle())); }

TPoint TCustomForm::ClientOrigin() const { return ClientToScreen(TPoint{0, 0}); }

bool TCustomForm::CloseQuery() {
  // Without a handler the close is allowed.
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  OnClose(this, Action);
}

void TCustomForm::Activate() {
  OnActivate(this);
}

void TCustomForm::Deactivate() {
  OnDeactivate(this);
}

void TCustomForm::Close() {
  // A modal form closes by its modal result; the modal loop runs the close steps.
  if (modalState_) {
    // Written straight to the field, not through the virtual SetModalResult, so an override cannot
    // keep Close from ending the loop's wait.
    modalResult_ = mrCancel;
    return;
  }
  // OnCloseQuery and OnClose may free the form, so the reference is tested after each of them.
  const TWeakRef<TCustomForm> alive(this);
  if (!CloseQuery() || !alive) return;
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  if (!alive || action == TCloseAction::caNone) return;
  // For the main form every action but caNone ends the application; caFree and caMinimize are not
  // carried out as such.
  if (Application().MainForm() == this) {
    Application().Terminate();
    Hide();
    return;
  }
  switch (action) {
    case TCloseAction::caMinimize:
      gtk_window_iconify(GTK_WINDOW(Handle()));
      break;
    case TCloseAction::caFree:
      // Hidden now but freed later, because Close may be running inside one of the form's own
      // signal handlers.
      Hide();
      Release();
      break;
    default:
      Hide();
      break;
  }
}

void TCustomForm::Release() { Application().ReleaseComponent(this); }

void TCustomForm::DoCreate() { OnCreate(this); }

TModalResult TCustomForm::ShowModal() {
  if (Visible() || modalState_) throw EInvalidOperation("Cannot make a visible window modal");
  TModalState state;
  modalState_ = &state;
  modalResult_ = mrNone;
  // Ends the modal state on every way out: a handler that throws leaves the form hidden and able
  // to be shown modally again, and its destructor never sees the finished loop's state.
  struct TModalEnd {
    TCustomForm& Form;
    TModalState& State;
    bool Done = false;
    void Finish() {
      // Set before Hide, so that if Hide throws, the destructor does not run the ending a second
      // time.
      Done = true;
      if (State.Destroyed) return;
      Form.modalState_ = nullptr;
      Form.Hide();
    }
    ~TModalEnd() {
      if (Done) return;
      try {
        Finish();
      } catch (...) {
        // The exception that ends the loop is the one the caller sees.
      }
    }
  } modalEnd{*this, state};

  // The other windows stop taking input while this one is modal. No grab: a grab would also
  // freeze windows that must keep running (popups, the animation of other windows).
  struct TDisabledForms {
    // Weak references, because a form may be freed while the modal loop runs; those are skipped
    // when input is given back.
    std::vector<TWeakRef<TCustomForm>> Forms;
    ~TDisabledForms() {
      for (const TWeakRef<TCustomForm>& form : Forms)
        if (form) gtk_widget_set_sensitive(form->Handle(), form->Enabled());
    }
  } disabled;
  for (TCustomForm* f : Application().Forms()) {
    // Windows that are already insensitive are left out and so not switched on again here. If A
    // shows B modally and B shows C, C's loop disables B alone, and A stays disabled until B's
    // loop ends.
    if (f == this || !f->Visible() || !gtk_widget_get_sensitive(f->Handle())) continue;
    gtk_widget_set_sensitive(f->Handle(), FALSE);
    disabled.Forms.emplace_back(f);
  }
  TCustomForm* main = Application().MainForm();
  if (main && main != this && main->Visible())
    gtk_window_set_transient_for(GTK_WINDOW(Handle()), GTK_WINDOW(main->Handle()));

  Show();
  TCloseAction action = TCloseAction::caHide;
  for (;;) {
    if (state.Destroyed) return mrCancel;
    // Tested on each pass, so a terminating application ends the loop with mrCancel even if nobody
    // set a result.
    if (Application().Terminated()) modalResult_ = mrCancel;
    if (modalResult_ != mrNone) {
      const bool terminating = Application().Terminated();
      // Termination skips CloseQuery and, below, overrides caNone, so a form cannot hold up the
      // end of the application. Otherwise a refusal resets the result to mrNone and the loop goes
      // on waiting.
      if (!terminating && !CloseQuery()) {
        if (state.Destroyed) return mrCancel;
        modalResult_ = mrNone;
        continue;
      }
      if (state.Destroyed) return mrCancel;
      action = TCloseAction::caHide;
      DoClose(action);
      if (state.Destroyed) return mrCancel;
      if (action == TCloseAction::caNone && !terminating) {
        modalResult_ = mrNone;
        continue;
      }
      break;
    }
    Application().HandleMessage();
  }
  // Copied before Finish, since hiding runs OnHide and a handler there could change the modal
  // result.
  const TModalResult result = modalResult_;
  modalEnd.Finish();
  // The form is already hidden, so caHide and caMinimize need nothing more; caFree leaves the
  // freeing to the idle loop.
  if (action == TCloseAction::caFree) Release();
  return result;
}

}  // namespace kx
