#pragma once
// TkxTextBox: the single-line text editor. It draws its text, selection and caret into the
// "content" part of its style, edits from keys and the mouse, and talks to the clipboard.
#include <cstdint>
#include <string>

#include "kx_menus.h"
#include "kx_text_control.h"

namespace kx {

class TkxCanvas;

class TkxTextBox : public TkxTextControl {
  KX_CLASS(TkxTextBox, TkxTextControl)
  void Initialize() override;

  // Fired on Enter and when the focus leaves, when the text changed since the focus came.
  TNotifyEvent OnChange;
  // Fired after every edit made from the keyboard.
  TNotifyEvent OnTyping;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool Password() const { return password_; }
  void SetPassword(bool Value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int Value) { maxLength_ = Value < 0 ? 0 : Value; }
  // Set by a subclass that paints the caret itself.
  bool CaretHidden = false;

  int CaretPosition() const { return caretPosition_; }
  void SetCaretPosition(int Value);
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::u16string SelText() const;
  int FirstVisible() const { return firstVisible_; }
  void SelectAll();

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void DeleteSelection();
  void InsertText(const std::u16string& S);

  // The context menu, its items enabled for the current state.
  TPopupMenu* ContextMenuItems();
  void UpdateContextMenu();

  // The character index under X (box coordinates) and the caret's x for an index (content
  // coordinates).
  int IndexAtX(float X);
  float CaretX(int Index);

  virtual void Change();
  void SetText(const std::u16string& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void ContextMenu(const TkxPoint& P) override;
  void EnterFocus() override;
  void KillFocus() override;
  void BindStyleParts() override;

protected:
  // The flag that makes Change fire OnChange.
  void SetModified(bool Value) { modified_ = Value; }

private:
  TkxVisualObject* ContentPart();
  float ContentLeft();
  float ContentWidth();
  TkxCanvas* MeasureCanvas();
  float Measure(const std::u16string& S);
  float AWidth();
  // Width of the characters from the first visible one up to (not including) Index.
  float VisibleWidth(int Index);
  float AlignOffset();
  // How many characters from From a content Width wide shows: the shortest run at least that
  // wide, found by doubling, or the rest of the text.
  int ShownCount(int From, float Width);
  // Whether the text from the From-th character (1-based) to its end fits the content.
  bool RestFits(int From);
  void ScrollToCaret();
  void ExtendSelection(int OldCaret);
  void PaintContent(TkxCanvas* Canvas, const TkxRect& R);
  int PreviousWordStart(int From) const;
  int NextWordStart(int From) const;
  int Length() const { return int(Text().size()); }
  int Clamp(int Index) const;

  bool readOnly_ = false;
  int selEnd_ = 0;
  int selLength_ = 0;
  int caretPosition_ = 0;
  int maxLength_ = 0;
  int firstVisible_ = 1;
  bool mouseSelecting_ = false;
  bool modified_ = false;
  bool password_ = false;
  TPopupMenu* menu_ = nullptr;
};

class TkxHudTextBox : public TkxTextBox {
  KX_CLASS(TkxHudTextBox, TkxTextBox)
};

}  // namespace kx
