#pragma once
// TkxMemo: the multi-line text editor. The whole text is one UTF-16 string; beside it a table of
// display-line starts (hard lines ended by CR or CR LF, soft lines cut by wrapping). Lines is a
// view that reads and edits the one string. Edits update the table for the paragraph they touch
// and are recorded on an undo stack.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kx_collections.h"
#include "kx_layouts.h"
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

// 1-based text indexes of the first character of each display line.
using TLinesBegs = std::vector<std::int32_t>;
// The rectangles of a selection, one per display line.
using TSelArea = std::vector<TkxRect>;

// A display line and the number of its characters before the caret.
struct TkxCaretPos {
  std::int32_t Line = 0;
  std::int32_t Pos = 0;
  friend bool operator==(const TkxCaretPos&, const TkxCaretPos&) = default;
};

// One undo record: deleted text (kind 0) or the length of inserted text (kind 1).
struct TEdtAction {
  std::uint8_t Kind = 0;
  bool Paired = false;
  // Deletion: 1-based index of the first deleted character; insertion: 0-based index.
  std::int32_t Position = 0;
  std::u16string DeletedText;
  std::int32_t InsertedLength = 0;
};

class TEdtActionStack : public TStack<std::unique_ptr<TEdtAction>> {
public:
  explicit TEdtActionStack(TkxMemo* Memo) : memo_(Memo) {}
  TkxMemo* Memo() const { return memo_; }
  // Merges a deletion touching the top deletion (Backspace prepends, Delete appends).
  void PushDeletion(std::int32_t Position, const std::u16string& Text);
  // Merges typing that continues where the top insertion stopped.
  void PushInsertion(std::int32_t Position, std::int32_t Length, bool Paired);

private:
  TkxMemo* memo_;
};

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
  const TLinesBegs& LinesBegs() const { return lineBegs_; }
  int LineCount() const { return int(lineBegs_.size()); }
  // 1-based start and length of display line I, line break included.
  void LineBounds(int I, int& Start, int& Length) const;
  std::u16string RawLine(int I) const;
  // The line without its break.
  std::u16string Line(int I) const;
  int CaretToIndex(TkxCaretPos Caret) const;
  TkxCaretPos IndexToCaret(int Index) const;
  TkxRect TextRect();
  float LineHeight();
  float VisibleLines();
  float TopLine();
  float HorizontalOffset();
  float CharWidth(char16_t C);
  float LineWidth(int I);
  int WidestLine();
  int LongestLine() const { return longestLine_; }
  bool WrapActive() const;
  TkxPoint CaretToPoint(TkxCaretPos Caret);
  TkxCaretPos PointToCaret(TkxPoint P);
  // The whole table again from the text.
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
  // What an edit remembers of the lines it touches before the text changes.
  struct TEditSpan {
    int FirstLine;
    int ParagraphLine;
    int ParagraphEnd;
  };

  TkxVisualObject* ContentPart();
  TkxScrollBar* ScrollBarPart(const char* Name, TkxOrientation Orientation);
  TkxScrollBar* VisibleScrollBar(const char* Name, TkxOrientation Orientation);
  TkxCanvas* MeasureCanvas();
  void PrefillWidths(TkxCanvas* Canvas);
  float TextWidth(const std::u16string& S);
  float CachedLineWidth(int I);
  // Wraps Text from 0-based From to To into 1-based starts after From; returns the widest hard
  // line's width (-1 when it ends no hard line) and its line offset from the stretch's first line.
  float WrapStretch(int From, int To, TLinesBegs& Starts, int& Widest);
  TEditSpan SpanOf(int FirstLine, int LastIndex) const;
  void Reline(const TEditSpan& Span, int Delta);
  void ScanLongestLine();
  bool StoreText(const std::u16string& Value, bool Reline);
  // A new text as a whole: the table again, no undo records, no selection.
  void NewTextStored(bool Changed);
  std::u16string ConvertCase(const std::u16string& Value) const;
  void LayoutScrollBars();
  void UpdateScrollBars();
  void ScrollToCaretVertically();
  void ScrollToCaretHorizontally();
  void UpdateCaret(bool Scroll);
  void PaintContent(TkxCanvas* Canvas);
  TkxPoint ToTextArea(float X, float Y);
  void PushUndo(bool Deletion, std::int32_t Position, const std::u16string& Text, std::int32_t Length, bool Paired);
  void LineUpDown(int Direction);
  bool ParagraphEndsAtBreak(int Line) const;

  bool relining_ = true;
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
  TLinesBegs lineBegs_;
  TkxCaretPos anchor_;
  TkxCaretPos selEnd_;
  bool selActive_ = false;
  int savedCaret_ = -1;
  int savedAnchor_ = -1;
  int savedEnd_ = -1;
  std::array<float, 65536> widths_{};
  bool caretShown_ = false;
  int longestLine_ = 0;
  float longestWidth_ = 0;
};

class TkxHudMemo : public TkxMemo {
  KX_CLASS(TkxHudMemo, TkxMemo)
};

}  // namespace kx
