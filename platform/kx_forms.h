#pragma once
// Forms: top-level windows that host controls, with close handling and modal show.
#include <string>

#include "kx_wincontrol.h"
#include "kx_events.h"
#include "kx_modal.h"

namespace kx {

KX_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
KX_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
        poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
KX_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop, fsSplash, fsSystemStayOnTop)
KX_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// A form's bounds are its window's position on the screen and its client size. It owns the
// components created with it as owner and frees them first when it is freed.
class TCustomForm : public TWinControl {
  KX_CLASS(TCustomForm, TWinControl)
  TCustomForm();
  ~TCustomForm() override;
  // Reads the form's linked-in form data (resource named after its class, type "FORMDATA"),
  // when there is one, then runs DoCreate.
  void Initialize() override;
  // OnDestroy runs here, while the whole form (derived classes included) still exists.
  void BeforeDestruction() override;

  std::u16string Caption() const { return caption_; }
  void SetCaption(const std::u16string& Value);

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return position_; }
  // Applied when the form is next shown.
  void SetPosition(TPosition Value) { position_ = Value; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value);
  // See-through: asks the screen for an RGBA colormap. Takes effect only before the window is
  // realized (first shown).
  bool Translucent() const { return translucent_; }
  void SetTranslucent(bool Value);
  // The smallest client size the user can size the window to; 0 means no limit.
  void SetMinSize(int MinWidth, int MinHeight);
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  void SetMinWidth(int Value) { SetMinSize(Value, minHeight_); }
  void SetMinHeight(int Value) { SetMinSize(minWidth_, Value); }

  // Show and hide the window (the control's Visible).
  void Close();
  // Frees the form from the idle loop (for a form freed from its own handler).
  void Release();
  // Runs OnCreate; the form's creation (from form data or in code) calls it once its
  // components exist.
  virtual void DoCreate();
  // Shows the form and handles messages until ModalResult is set (and the close is allowed),
  // the form is destroyed (mrCancel) or the application terminates (mrCancel). The other forms
  // are insensitive meanwhile; no grab is taken. Raises EInvalidOperation for a visible form.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  // Virtual so that a window that is never modal can answer a cancel (Escape) in its own way.
  virtual void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  bool Modal() const { return modalState_ != nullptr; }

  // While set, the shown form holds the pointer and the keyboard the way a drop-down list does:
  // a mouse press outside it, on another window of the program or anywhere else on the screen,
  // with or without a window manager, goes no further and deactivates the form.
  bool DeactivatesOnOutsideClick() const { return deactivatesOnOutsideClick_; }
  void SetDeactivatesOnOutsideClick(bool Value);
  // Whether the form holds the pointer for that now.
  bool HoldsPointer() const { return holdsPointer_; }

  // True while the window has the keyboard focus of the desktop.
  bool Active() const;
  // The screen position of the client area's top-left pixel.
  TPoint ClientOrigin() const;

  TNotifyEvent OnCreate;
  // Runs when the form is freed, before its components are.
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  // The closing steps; overrides call the inherited ones.
  virtual bool CloseQuery();
  virtual void DoClose(TCloseAction& Action);
  // After the form gained or lost the desktop's keyboard focus.
  virtual void Activate();
  virtual void Deactivate();
  void ApplyBounds() override;
  void ApplyVisible() override;
  TPoint ClientSize() const override { return TPoint{Width(), Height()}; }
  GdkWindow* CursorWindow() const override;

private:
  struct TSignals;
  friend struct TSignals;
  struct TModalState;
  void ApplyPositionForShow();
  void ApplyGeometryHints();
  bool Resizable() const;
  void HoldPointer();
  void ReleasePointer();
  std::u16string caption_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TPosition position_ = TPosition::poDesigned;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  bool translucent_ = false;
  int minWidth_ = 0;
  int minHeight_ = 0;
  TModalResult modalResult_ = mrNone;
  TModalState* modalState_ = nullptr;
  bool shownOnce_ = false;
  bool deactivatesOnOutsideClick_ = false;
  bool holdsPointer_ = false;
};

class TForm : public TCustomForm {
  KX_CLASS(TForm, TCustomForm)
};

// Makes the platform's component classes known to component streams (form data).
void RegisterPlatformClasses();

}  // namespace kx
