#pragma once
// TkxMemo: the multi-line text editor, over its text model (text and display lines) and its undo
// stack. It adds the caret and the selection, keys and mouse, the clipboard and context menu,
// the scroll bars and painting. Lines is a view that reads and edits the one text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kx_layouts.h"
#include "kx_memo_text.h"
#include "kx_memo_undo.h"
#include "kx_menus.h"
#include "kx_text_control.h"
#include "kx_wide_strings.h"

namespace kx {

class TkxCanvas;
class TkxMemo;
class TkxScrollBar;

KX_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
KX_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
KX_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)

// The rectangles of a selection, one per display line.
using TSelArea = std::vector<TkxRect>;

// The memo's lines as a string list; every operation reads or edits the memo's text.
class TkxMemoLines : public TkxWideStrings {
  KX_CLASS(TkxMemoLines, TkxWideStrings)
  explicit TkxMemoLines(TkxMemo* Memo = nullptr) : memo_(Memo) {}

  std::u16string GetString(int Index) const override;
  int GetCount() const override;
  void Insert(int Index, const std::u16string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Assign(const TPersistent* Source) override;
  void SetAllText(const std::u16string& Text) override;

private:
  TkxMemo* memo_;
};

class TkxMemo : public TkxTextControl {
  KX_CLASS(TkxMemo, TkxTextControl)
  TkxMemo();
  ~TkxMemo() override;
  void Initialize() override;

  TNotifyEvent OnChange;

  // ---- properties
  const std::u16string& Text() const override { return model_.Text(); }
  void SetText(const std::u16string& Value) override;
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool Value) { autoSelect_ = Value; }
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase Value) { charCase_ = Value; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int Value) { maxLength_ = Value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char Value);
  TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TAlignment Value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  TkxWideStrings* Lines() const { return lines_.get(); }
  void SetLines(const TkxWideStrings* Value) { lines_->Assign(Value); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);

  // ---- lines and positions
  const TkxMemoText& TextModel() const { return model_; }
  const TLinesBegs& LinesBegs() const { return model_.Starts(); }
  int LineCount() const { return model_.LineCount(); }
  // 1-based start and length of display line I, line break included.
  void LineBounds(int I, int& Start, int& Length) const { model_.LineBounds(I, Start, Length); }
  std::u16string RawLine(int I) const { return model_.RawLine(I); }
  // The line without its break.
  std::u16string Line(int I) const { return model_.Line(I); }
  int CaretToIndex(TkxCaretPos Caret) const { return model_.CaretToIndex(Caret); }
  TkxCaretPos IndexToCaret(int Index) const { return model_.IndexToCaret(Index); }
  TkxRect TextRect();
  float LineHeight();
  float VisibleLines();
  float TopLine();
  float HorizontalOffset();
  float CharWidth(char16_t C) { return model_.CharWidth(C); }
  float LineWidth(int I);
  int WidestLine();
  int LongestLine() const { return model_.LongestLine(); }
  bool WrapActive() const;
  TkxPoint CaretToPoint(TkxCaretPos Caret);
  TkxCaretPos PointToCaret(TkxPoint P);
  // The whole table again from the text, cut for the text area as it is now.
  void RebuildLines();

  // ---- caret and selection
  TkxCaretPos Caret() const { return caret_; }
  void SetCaret(TkxCaretPos Value);
  TkxCaretPos Advance(TkxCaretPos From, int N) const;
  void MoveCaret(int N) { SetCaret(Advance(caret_, N)); }
  bool SelectionActive() const { return selActive_; }
  TkxCaretPos SelectionStart() const;
  TkxCaretPos SelectionEnd() const;
  int SelLength() const;
  std::u16string SelText() const;
  void ExtendSelection(TkxCaretPos To);
  void SelectAll();
  void SelectWord();
  TkxCaretPos WordLeft(TkxCaretPos From) const;
  TkxCaretPos WordRight(TkxCaretPos From) const;
  bool CaretShown() const { return caretShown_; }

  // ---- editing
  struct TInsertFlags {
    bool Select = false;
    bool Record = false;
    bool Paired = false;
  };
  struct TDeleteFlags {
    bool PlaceCaret = false;
    bool Record = false;
  };
  void InsertText(TkxCaretPos At, const std::u16string& S, TInsertFlags Flags);
  void DeleteText(TkxCaretPos At, int Count, TDeleteFlags Flags);
  void DeleteSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  const TEdtActionStack& UndoStack() const { return *undo_; }
  // The veto on every new text.
  virtual bool AcceptText(const std::u16string& Value);
  virtual void Change();

  // ---- context menu
  virtual TPopupMenu* CreatePopupMenu();
  virtual void UpdatePopupMenu();
  TPopupMenu* PopupMenuItems() const { return menu_; }

  // ---- painting
  virtual float PasswordCharWidth();
  virtual TSelArea SelectionRects();
  virtual void DrawLines(TkxCanvas* Canvas);
  virtual void DrawSelectedText(TkxCanvas* Canvas);
  virtual void DrawPasswordChar(TkxCanvas* Canvas, const TkxRect& Cell, bool Selected);
  virtual void ShowCaret();
  virtual void HideCaret();

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void ContextMenu(const TkxPoint& P) override;
  void EnterFocus() override;
  void KillFocus() override;
  void ArrangeChildren() override;
  void FontChanged() override;
  void BindStyleParts() override;

private:
  friend class TkxMemoLines;
  // The caret, the anchor and the end of the selection as text indexes, which survive a new cut.
  struct TPlaces {
    int Caret;
    int Anchor;
    int End;
  };

  TkxVisualObject* ContentPart();
  TkxScrollBar* ScrollBarPart(const char* Name, TkxOrientation Orientation);
  TkxScrollBar* VisibleScrollBar(const char* Name);
  TkxCanvas* MeasureCanvas();
  float TextWidth(const std::u16string& S);
  float AlignmentShift(const std::u16string& Line, float Avail);
  TkxLineLayout CurrentLayout();
  TPlaces Places() const;
  void SetPlaces(const TPlaces& Places);
  // Cuts the text again when the text area's width or wrapping changed; answers whether it did.
  bool SyncLayout();
  bool TextWritable() const;
  // Replaces Count characters at Index by S in place and gives back what it removed, unless
  // AcceptText refuses the result (then nothing changed).
  std::optional<std::u16string> EditText(int Index, int Count, std::u16string_view S);
  // After an edit: repaint, the scroll bars, and the caret shown (scrolled into view or not).
  void TextEdited(bool ScrollToCaret);
  int AdvanceIndex(int From, int N) const;
  std::u16string ConvertCase(const std::u16string& Value) const;
  void LayoutScrollBars();
  void UpdateScrollBars();
  void ScrollToCaretVertically();
  void ScrollToCaretHorizontally();
  void UpdateCaret(bool Scroll);
  void PaintContent(TkxCanvas* Canvas);
  TkxPoint ToTextArea(float X, float Y);
  void LineUpDown(int Direction);

  bool mouseSelecting_ = false;
  TkxPoint lastMouse_{};
  TkxCaretPos caret_;
  int firstVisibleColumn_ = 1;
  TPopupMenu* menu_ = nullptr;
  bool autoSelect_ = true;
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
  bool hideSelection_ = true;
  int maxLength_ = 0;
  bool readOnly_ = false;
  char passwordChar_ = 0;
  TAlignment textAlignment_ = TAlignment::taLeftJustify;
  std::unique_ptr<TEdtActionStack> undo_;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  std::unique_ptr<TkxMemoLines> lines_;
  bool wordWrap_ = false;
  TkxMemoText model_;
  TkxCaretPos anchor_;
  TkxCaretPos selEnd_;
  bool selActive_ = false;
  bool caretShown_ = false;
};

class TkxHudMemo : public TkxMemo {
  KX_CLASS(TkxHudMemo, TkxMemo)
};

}  // namespace kx
