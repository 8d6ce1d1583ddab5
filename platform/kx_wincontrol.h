#pragma once
// Controls placed on forms: the control base, the container base that lays out its children by
// their alignment, and the windowed custom control whose paint and input a subclass overrides.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_cursors.h"
#include "kx_events.h"
#include "kx_intrect.h"
#include "kx_keys.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDrawable GdkWindow;
typedef struct _cairo cairo_t;

namespace kx {

KX_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
KX_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)

class TControl;
// Drag events. Sender is the control the event is for; Source the control being dragged.
using TDragOverEvent = TEvent<TObject* /*Sender*/, TObject* /*Source*/, int /*X*/, int /*Y*/,
                              TDragState /*State*/, bool& /*Accept*/>;
using TDragDropEvent = TEvent<TObject* /*Sender*/, TObject* /*Source*/, int /*X*/, int /*Y*/>;
// Target is the control that took the drop, null when the drag was not dropped.
using TEndDragEvent = TEvent<TObject* /*Sender*/, TObject* /*Target*/, int /*X*/, int /*Y*/>;

class TWinControl;
class TCustomForm;

// A control is a component: its owner frees it; its parent only places it. A control freed
// leaves its parent; a parent freed lets its children go (they keep their widgets).
class TControl : public TComponent {
  KX_CLASS(TControl, TComponent)
  ~TControl() override;

  // The control's GTK widget; lives as long as the control.
  GtkWidget* Handle() const { return widget_; }
  // True once the native window exists (the widget is realized).
  bool HandleAllocated() const;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* Value);
  // The form the control sits on, itself for a form; null when none.
  TCustomForm* ParentForm();

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Right - bounds_.Left; }
  int Height() const { return bounds_.Bottom - bounds_.Top; }
  TRect BoundsRect() const { return bounds_; }
  TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
  // Position in the parent's client area (for a form: on the screen) and size in pixels.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);

  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);

  // Client pixels of this control to screen pixels and back.
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  // Asks for a repaint of everything, or of a rect in client pixels.
  void Invalidate();
  void InvalidateRect(const TRect& R);

  // True while the widget is mapped (shown on the screen with all its parents).
  bool Showing() const;

  // In-process drag and drop. BeginDrag starts dragging this control at once: from then on the
  // pointer's moves go to the control under it (DragOver, with the position in that control's
  // client pixels) and the release drops on the last control that accepted (DragDrop); then
  // EndDrag runs on this control. Only one drag runs at a time.
  void BeginDrag();
  static bool Dragging();
  // Ends the running drag without a drop.
  static void CancelDrag();
  // Accept starts as true when OnDragOver is assigned, else false; the handler may change it.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void EndDrag(TObject* Target, int X, int Y);
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // Streaming: a control is read inside its parent.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

protected:
  // Takes ownership of Widget (a new, floating widget).
  explicit TControl(GtkWidget* Widget);
  // Runs after the bounds changed, with the new values stored.
  virtual void BoundsChanged() {}
  // Runs once the native window exists.
  virtual void HandleCreated() {}
  // After the widget was mapped or unmapped.
  virtual void ShowingChanged() {}
  // Places the widget by the stored bounds; a form moves and sizes its window instead.
  virtual void ApplyBounds();
  // Shows or hides the widget by the stored Visible; a form shows or hides its window.
  virtual void ApplyVisible();
  // Sets the stored bounds from what GTK allocated, then BoundsChanged when they differ.
  void UpdateBounds(const TRect& R);
  // The GDK window whose cursor the control sets; null before realization.
  virtual GdkWindow* CursorWindow() const;
  void ApplyCursor();
  // Marks the start of destruction: GTK's signals no longer reach the control.
  void BeginDestroy();

private:
  friend class TWinControl;
  friend class TCustomForm;
  GtkWidget* widget_;
  TWinControl* parent_ = nullptr;
  TRect bounds_{};
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TCursor cursor_ = crDefault;
  bool destroying_ = false;
};

// A control that holds other controls and lays them out by their alignment: top, bottom, left
// and right ones in that order (each in insertion order) take their strips of the client area,
// the client-aligned ones get what remains.
class TWinControl : public TControl {
  KX_CLASS(TWinControl, TControl)
  ~TWinControl() override;
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const { return controls_.at(static_cast<std::size_t>(Index)); }
  // Lays the children out again.
  void AlignControls();
  // The widget that holds the children's widgets (a GtkLayout).
  GtkWidget* ContainerWidget() const { return container_; }
  // Streaming: the owned components without parent (when this is the root), then the child
  // controls that Root owns.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
  // Widget is the control's own widget; Container (inside it; null: Widget itself) holds the
  // children.
  TWinControl(GtkWidget* Widget, GtkWidget* Container);
  // The client size available to aligned children.
  virtual TPoint ClientSize() const { return TPoint{Width(), Height()}; }

private:
  friend class TControl;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void PlaceChild(TControl* Control);
  std::vector<TControl*> controls_;
  GtkWidget* container_;
  bool aligning_ = false;
};

// A plain container control: it lays out its child controls by their alignment inside its
// bounds and draws nothing of its own but the theme's background.
class TPanel : public TWinControl {
  KX_CLASS(TPanel, TWinControl)
  TPanel();
  ~TPanel() override;
};

// The windowed custom control: a widget with its own window that draws itself and receives
// the pointer and the keys. Tab reaches the control; GTK's focus chain never sees keys.
class TCustomControl : public TControl {
  KX_CLASS(TCustomControl, TControl)
  TCustomControl();
  ~TCustomControl() override;

  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();
  bool TabStop = false;
  // Hints: while on, the pointer resting on the control asks HintAt for a tooltip.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value);

  // Pointer capture: while on, every pointer event goes to this control.
  void SetMouseCapture(bool Value);
  bool MouseCapture() const { return captured_; }

  // The GDK window the control paints on; null before realization.
  GdkWindow* PaintWindow() const;

protected:
  // Cr draws on the control's window, clipped to the exposed region; Area bounds that region.
  virtual void Paint(cairo_t* Cr, const TRect& Area);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // After the MouseDown of a double click (whose Shift holds ssDouble).
  virtual void DblClick() {}
  // WheelDelta is +120 per notch away from the user, -120 towards; true when handled.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Key is a virtual-key code; setting it to 0 marks the key handled (no character follows).
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  // The typed character as UTF-8; the default hands each UTF-16 unit to KeyPress.
  virtual void UTF8KeyPress(std::string& UTF8Key);
  virtual void KeyPress(char16_t& Key);
  virtual void DoEnter() {}
  virtual void DoExit() {}
  // After the size changed.
  virtual void Resize() {}
  // The hint for a client point: its text and the rect (client pixels) it holds for; false or an
  // empty text shows none.
  virtual bool HintAt(TPoint P, std::u16string& Text, TRect& Rect);
  void BoundsChanged() override;

private:
  struct TSignals;
  friend struct TSignals;
  bool captured_ = false;
  TShiftState keyShift_;
  bool showHint_ = false;
  int resizedWidth_ = -1;
  int resizedHeight_ = -1;
};

// The pointer's position in screen pixels.
TPoint MouseCursorPos();

// Replaces everything a paint context covers (within its clip) by full transparency.
void ClearToTransparent(cairo_t* Cr);

}  // namespace kx
