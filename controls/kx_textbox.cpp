// The text box. The selection is kept as its caret-side end and a signed length (anchor minus
// caret side); every index is clamped to the text before it is used.
#include "kx_textbox.h"

#include <algorithm>
#include <cstdlib>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_clipboard.h"
#include "kx_cursors.h"
#include "kx_edit_keys.h"
#include "kx_numtext.h"

namespace kx {

// The defaults for Cursor and TextAlign repeat what Initialize sets; the base class starts with
// centred text, so both places must change together.
KX_IMPLEMENT_CLASS(TkxTextBox) {
  b.Property("Cursor", &TkxTextBox::Cursor, &TkxTextBox::SetCursor).Default(TCursor{-4});
  b.Property("Font", &TkxTextBox::Font, &TkxTextBox::SetFont);
  b.Property("FontFill", &TkxTextBox::FontFill, &TkxTextBox::SetFontFill);
  b.Property("Password", &TkxTextBox::Password, &TkxTextBox::SetPassword).Default(false);
  b.Property("Text", &TkxTextBox::Text, &TkxTextBox::SetText);
  b.Property("TextAlign", &TkxTextBox::TextAlign, &TkxTextBox::SetTextAlign).Default(TkxTextAlign::kxTextAlignNear);
  b.Property("ReadOnly", &TkxTextBox::ReadOnly, &TkxTextBox::SetReadOnly).Default(false);
  b.Property("OnChange", &TkxTextBox::OnChange);
  b.Property("OnTyping", &TkxTextBox::OnTyping);
}

KX_IMPLEMENT_CLASS(TkxHudTextBox) { b.Hud(); }

void TkxTextBox::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
  SetCursor(TCursor{-4});
  SetTextAlign(TkxTextAlign::kxTextAlignNear);
  AutoCapture = true;
  SetWidth(100);
  SetHeight(21);
  menu_ = Create<TPopupMenu>(this);
  // The order matters: UpdateContextMenu addresses these items by position, 0 for Cut to 4 for
  // Select All.
  const std::pair<const char*, void (TkxTextBox::*)()> items[] = {
      {"Cut", &TkxTextBox::CutToClipboard},       {"Copy", &TkxTextBox::CopyToClipboard},
      {"Paste", &TkxTextBox::PasteFromClipboard}, {"Delete", &TkxTextBox::DeleteSelection},
      {"Select All", &TkxTextBox::SelectAll}};
  // The menu handlers hold a weak reference, so a click that arrives after the box is gone does
  // nothing.
  TWeakRef<TkxTextBox> self(this);
  for (const auto& [caption, action] : items)
    menu_->Add(caption, [self, action = action](TObject*) {
      if (TkxTextBox* box = self.Get()) (box->*action)();
    });
}

int TkxTextBox::Clamp(int Index) const { return std::clamp(Index, 0, Length()); }

namespace {

// Doubles a run of characters, from 32, until Reaches says it is wide enough or it would hold
// Available characters or more; the count it ended with (at most Available). What is measured
// then grows with what shows, not with the text.
template <typename F> int GrowRun(int Available, F Reaches) {
  for (std::int64_t n = 32;; n *= 2) {
    if (n >= Available) return std::max(Available, 0);
    if (Reaches(int(n))) return int(n);
  }
}

}  // namespace

void TkxTextBox::SetPassword(bool Value) {
  if (password_ == Value) return;
  password_ = Value;
  RequestRepaint();
}

void TkxTextBox::SetText(const std::u16string& Value) {
  if (Value == Text()) return;
  inherited::SetText(Value);
  modified_ = true;
  caretPosition_ = Clamp(caretPosition_);
  selEnd_ = Clamp(selEnd_);
  if (selEnd_ + selLength_ < 0 || selEnd_ + selLength_ > Length()) selLength_ = 0;
  firstVisible_ = std::clamp(firstVisible_, 1, std::max(1, Length()));
  // A shorter text brings the view back: no room is left empty after the text while some of it
  // is hidden before (the inspector's one editor goes from a long value to a short one).
  while (firstVisible_ > 1 && RestFits(firstVisible_ - 1)) --firstVisible_;
}

// ---- selection

int TkxTextBox::SelStart() const {
  // Returns the left end whichever way the selection was made: selEnd_ 5 with selLength_ -3 gives
  // 2. Without a selection it is the caret.
  if (selLength_ > 0) return Clamp(selEnd_);
  if (selLength_ < 0) return Clamp(selEnd_ + selLength_);
  return Clamp(caretPosition_);
}

// Capped here because SetSelLength stores its value unchecked.
int TkxTextBox::SelLength() const {
  const int start = SelStart();
  return std::min(std::abs(selLength_), Length() - start);
}

std::u16string TkxTextBox::SelText() const { return Text().substr(std::size_t(SelStart()), std::size_t(SelLength())); }

void TkxTextBox::SetCaretPosition(int Value) {
  caretPosition_ = Clamp(Value);
  ScrollToCaret();
  // Without a selection the caret-side end travels with the caret, so a later selection starts
  // from the right place.
  if (selLength_ == 0) selEnd_ = caretPosition_;
  RequestRepaint();
}

// Drops the selection when the start changes, so set the start before the length.
void TkxTextBox::SetSelStart(int Value) {
  if (Value == selEnd_) return;
  selLength_ = 0;
  selEnd_ = Clamp(Value);
  SetCaretPosition(Value);
  RequestRepaint();
}

void TkxTextBox::SetSelLength(int Value) {
  if (Value == selLength_) return;
  selLength_ = Value;
  RequestRepaint();
}

void TkxTextBox::SelectAll() {
  SetCaretPosition(Length());
  // Set after the caret move, because SetCaretPosition moves selEnd_ to the caret when nothing is
  // selected.
  selEnd_ = 0;
  selLength_ = Length();
  RequestRepaint();
}

// ---- editing

void TkxTextBox::CopyToClipboard() {
  const std::u16string s = SelText();
  if (!s.empty()) SetClipboardText(s);
}

void TkxTextBox::DeleteSelection() {
  if (readOnly_) return;
  const int start = SelStart();
  std::u16string t = Text();
  t.erase(std::size_t(start), std::size_t(SelLength()));
  // The selection is collapsed before SetText, so its range checks see a plain caret, and before
  // SetCaretPosition, which then keeps selEnd_ level with the caret.
  selLength_ = 0;
  caretPosition_ = start;
  selEnd_ = start;
  SetText(t);
  SetCaretPosition(start);
}

// In a read-only box this still copies; DeleteSelection then returns without a change.
void TkxTextBox::CutToClipboard() {
  CopyToClipboard();
  DeleteSelection();
}

void TkxTextBox::PasteFromClipboard() {
  if (readOnly_) return;
  InsertText(GetClipboardText());
}

// Replaces the selection with S, or inserts at the caret when there is none. The result is built
// first and refused as a whole if too long, never shortened: with maxLength_ 5, putting "xyz" over
// the "b" of "abcd" gives "axyzcd", 6 characters, so the text stays. A maxLength_ of 0 means no
// limit. The selection collapses either way.
void TkxTextBox::InsertText(const std::u16string& S) {
  if (readOnly_) return;
  const int start = SelStart();
  std::u16string t = Text();
  t.erase(std::size_t(start), std::size_t(SelLength()));
  t.insert(std::size_t(start), S);
  const bool fits = maxLength_ == 0 || int(t.size()) <= maxLength_;
  selLength_ = 0;
  if (fits) {
    SetText(t);
    selEnd_ = start + int(S.size());
    SetCaretPosition(start + int(S.size()));
  }
}

TPopupMenu* TkxTextBox::ContextMenuItems() { return menu_; }

void TkxTextBox::UpdateContextMenu() {
  const bool selected = !SelText().empty();
  menu_->Items(0)->SetEnabled(selected && !readOnly_);
  menu_->Items(1)->SetEnabled(selected);
  menu_->Items(2)->SetEnabled(!readOnly_ && ClipboardHasText());
  menu_->Items(3)->SetEnabled(selected && !readOnly_);
  // Disabled when the whole text is already selected, and also for an empty text, where both
  // strings are empty.
  menu_->Items(4)->SetEnabled(SelText() != Text());
}

void TkxTextBox::ContextMenu(const TkxPoint& P) {
  inherited::ContextMenu(P);
  if (IsDesignMode()) return;
  UpdateContextMenu();
  menu_->PopupComponent = this;
  menu_->Popup(int(Round(P.X)), int(Round(P.Y)));
}

// Leaves modified_ set, so each further Enter fires again until EnterFocus clears the flag.
void TkxTextBox::Change() {
  if (modified_) OnChange(this);
}

void TkxTextBox::EnterFocus() {
  inherited::EnterFocus();
  SelectAll();
  modified_ = false;
}

void TkxTextBox::KillFocus() {
  // Handlers run by the inherited call may free the box, so it is checked before Change touches
  // it.
  TWeakRef<TkxTextBox> self(this);
  inherited::KillFocus();
  if (self) Change();
}

// ---- measuring

TkxVisualObject* TkxTextBox::ContentPart() {
  TkxObject* c = FindStylePart("content");
  return dynamic_cast<TkxContent*>(c);
}

float TkxTextBox::ContentLeft() {
  TkxVisualObject* c = ContentPart();
  if (!c) return 0;
  return AbsoluteToLocal(c->LocalToAbsolute(PointOf(0, 0))).X;
}

float TkxTextBox::ContentWidth() {
  TkxVisualObject* c = ContentPart();
  return c ? c->Width() : Width();
}

// Applies the box's font on each call, since measuring depends on it. The result may be null, and
// Measure then reports a width of 0.
TkxCanvas* TkxTextBox::MeasureCanvas() {
  TkxCanvas* canvas = ObjectCanvas();
  if (canvas) canvas->Font().Assign(*Font());
  return canvas;
}

float TkxTextBox::Measure(const std::u16string& S) {
  if (S.empty()) return 0;
  TkxCanvas* canvas = MeasureCanvas();
  if (!canvas) return 0;
  // The rectangle is far wider than the box so that its width does not limit the measured line.
  TkxRect r = RectOf(0, 0, 10000, std::max(1.0f, Height()));
  canvas->MeasureText(r, r, S, false, TextAlign(), TkxTextAlign::kxTextAlignCenter);
  return r.Right - r.Left;
}

float TkxTextBox::AWidth() { return Measure(u"a"); }

// Index is a 0-based position between characters, while firstVisible_ counts characters from 1.
// With firstVisible_ 3 and Index 5 it measures characters 3 to 5. Positions at or before the left
// edge, or past the text, give 0.
float TkxTextBox::VisibleWidth(int Index) {
  const int from = firstVisible_ - 1;
  if (Index > Length() || Index <= from) return 0;
  if (password_) return float(Index - from) * AWidth();
  return Measure(Text().substr(std::size_t(from), std::size_t(Index - from)));
}

int TkxTextBox::ShownCount(int From, float Width) {
  return GrowRun(Length() - From, [&](int N) { return Measure(Text().substr(std::size_t(From), std::size_t(N))) >= Width; });
}

bool TkxTextBox::RestFits(int From) {
  const int from = From - 1;
  const float cw = ContentWidth();
  if (password_) return true;
  return ShownCount(from, cw) == Length() - from && Measure(Text().substr(std::size_t(from))) <= cw;
}

float TkxTextBox::AlignOffset() {
  if (TextAlign() == TkxTextAlign::kxTextAlignNear) return 0;
  const float cw = ContentWidth();
  // Only a text narrower than the content is offset; a prefix as wide as the content says so
  // without measuring the rest.
  if (!password_ && ShownCount(0, cw) < Length()) return 0;
  const float w = password_ ? float(Length()) * AWidth() : Measure(Text());
  if (w >= cw) return 0;
  switch (TextAlign()) {
    case TkxTextAlign::kxTextAlignCenter: return (cw - w) / 2;
    case TkxTextAlign::kxTextAlignFar: return cw - w;
    default: return 0;
  }
}

int TkxTextBox::IndexAtX(float X) {
  float x = X - ContentLeft() - AlignOffset();
  if (Text().empty()) return firstVisible_ - 1;
  if (password_) {
    const float a = AWidth();
    // Guards the division below when no width could be measured.
    if (a <= 0) return 0;
    return Clamp(firstVisible_ - 1 + int(Trunc(x / a)));
  }
  // Walks right from the first visible character and rounds to the nearer edge. With characters 10
  // wide and no scrolling, x 17 lies past the middle of the second one and gives 2, while x 13
  // gives 1. An x left of the text gives the first visible position, one past its end gives
  // Length().
  int i = firstVisible_ - 1;
  while (x > VisibleWidth(i) && i < Length()) {
    const float start = VisibleWidth(i), end = VisibleWidth(i + 1);
    if (x >= (start + end) / 2 && x < end) return i + 1;
    if (x < end) return i;
    ++i;
  }
  return i;
}

float TkxTextBox::CaretX(int Index) {
  float x;
  if (password_)
    x = float(std::min(Index, Length()) - firstVisible_ + 1) * AWidth();
  else
    x = VisibleWidth(Index);
  return x + AlignOffset();
}

void TkxTextBox::ScrollToCaret() {
  const int c = caretPosition_;
  int& f = firstVisible_;
  const float cw = ContentWidth();
  // Width of the characters f .. c (1-based, inclusive).
  auto span = [this, c](int From) {
    if (password_) return c >= From ? AWidth() : 0.0f;
    if (c < From) return 0.0f;
    return Measure(Text().substr(std::size_t(From - 1), std::size_t(c - From + 1)));
  };
  if (c + 1 <= f) {
    f = std::max(c, 1);
  } else {
    // Only characters just before the caret can show: the walk starts where a run of them that
    // ends at the caret first gets wider than the content, not at the old first character.
    if (!password_ && c >= f) {
      const int run = GrowRun(c - f + 1, [&](int N) { return span(c - N + 1) > cw; });
      f = c - run + 1;
    }
    while (span(f) > cw && Length() > f) {
      int step = 1;
      for (int s : {500, 100, 50, 10})
        if (f + s <= c && span(f + s) > cw) {
          step = s;
          break;
        }
      f += step;
    }
  }
  RequestRepaint();
}

// ---- input

void TkxTextBox::ExtendSelection(int OldCaret) {
  // Keeps the anchor, selEnd_ + selLength_, fixed while the caret side moves. Call it after
  // SetCaretPosition, which has already moved selEnd_ if nothing was selected; hence the reset to
  // OldCaret. Going from 3 to 5 gives selLength_ -2 and selEnd_ 5, so the anchor stays at 3.
  if (selLength_ == 0) selEnd_ = OldCaret;
  selLength_ -= caretPosition_ - selEnd_;
  selEnd_ = caretPosition_;
  RequestRepaint();
}

// Skips spaces to the left, then the word before them. In "one two", 7 leads to 4, and 4 leads to
// 0.
int TkxTextBox::PreviousWordStart(int From) const {
  const std::u16string& t = Text();
  int i = Clamp(From);
  bool word = false;
  while (i > 0) {
    if (t[std::size_t(i - 1)] == u' ') {
      if (word) break;
    } else {
      word = true;
    }
    --i;
  }
  return i;
}

// Passes a word and the spaces after it, stopping at the next word: in "one two", 0 leads to 4.
// With no further word the extra step reaches the end, so 4 leads to 7.
int TkxTextBox::NextWordStart(int From) const {
  const std::u16string& t = Text();
  int i = Clamp(From);
  bool word = false, space = false;
  while (i + 2 <= Length()) {
    if (t[std::size_t(i)] == u' ') {
      if (word) space = true;
    } else {
      word = true;
      if (space) break;
    }
    ++i;
  }
  if (!space) ++i;
  return Clamp(i);
}

void TkxTextBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  // The inherited call and the OnTyping and OnChange handlers may free the box, so self is tested
  // again after them before members are used.
  TWeakRef<TkxTextBox> self(this);
  inherited::KeyDown(Key, KeyChar, Shift);
  if (!self) return;
  // The caret before any move; ExtendSelection needs it as the anchor of a new selection.
  const int c = caretPosition_;
  const bool ctrl = Shift.Contains(TShiftStateFlag::ssCtrl);
  bool moved = false;
  switch (Key) {
    case VK_RETURN: Change(); break;
    case VK_END:
      SetCaretPosition(Length());
      moved = true;
      break;
    case VK_HOME:
      SetCaretPosition(0);
      moved = true;
      break;
    case VK_LEFT:
      // At position 0 this passes -1, which SetCaretPosition clamps.
      SetCaretPosition(ctrl ? PreviousWordStart(c) : c - 1);
      moved = true;
      break;
    case VK_RIGHT:
      SetCaretPosition(ctrl ? NextWordStart(c) : c + 1);
      moved = true;
      break;
    case VK_INSERT:
      if (ShiftIsExactly(Shift, TShiftStateFlag::ssCtrl)) {
        CopyToClipboard();
      } else if (ShiftIsExactly(Shift, TShiftStateFlag::ssShift)) {
        PasteFromClipboard();
        if (self) OnTyping(this);
      }
      break;
    case VK_BACK:
    case VK_DELETE:
      if (readOnly_) break;
      if (SelLength() > 0) {
        if (ShiftIsExactly(Shift, TShiftStateFlag::ssShift))
          CutToClipboard();
        else
          DeleteSelection();
      } else {
        std::u16string t = Text();
        int caret = c;
        if (Key == VK_DELETE) {
          if (c < Length()) t.erase(std::size_t(c), 1);
        } else if (c > 0) {
          t.erase(std::size_t(c - 1), 1);
          caret = c - 1;
        }
        SetText(t);
        selLength_ = 0;
        SetCaretPosition(caret);
      }
      if (self) OnTyping(this);
      break;
    default: break;
  }
  if (!self) return;
  // KeyChar is zeroed for a handled command so that the insertion further down does not also type
  // it.
  switch (CtrlEditCommand(Shift, KeyChar)) {
    case TkxEditCommand::Copy: CopyToClipboard(); KeyChar = 0; break;
    case TkxEditCommand::Paste:
      PasteFromClipboard();
      KeyChar = 0;
      if (self) OnTyping(this);
      break;
    case TkxEditCommand::Cut: CutToClipboard(); KeyChar = 0; break;
    case TkxEditCommand::Undo: KeyChar = 0; break;
    case TkxEditCommand::None: break;
  }
  if (!self) return;
  if (moved) {
    if (Shift.Contains(TShiftStateFlag::ssShift))
      ExtendSelection(c);
    else
      selLength_ = 0;
    RequestRepaint();
  }
  // Codes below 32 are control characters, such as those of Enter and Backspace, and are not
  // typed.
  if (KeyChar >= 32 && !readOnly_) {
    InsertText(std::u16string(1, KeyChar));
    if (self) OnTyping(this);
  }
  // After a plain move has cleared selLength_, this brings selEnd_ back to the caret.
  if (self) SetCaretPosition(caretPosition_);
}

void TkxTextBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTextBox> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != TMouseButton::mbLeft) return;
  mouseSelecting_ = true;
  // Cleared before the caret is placed, so selEnd_ follows it and becomes the anchor of a drag.
  selLength_ = 0;
  SetCaretPosition(IndexAtX(X));
}

void TkxTextBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxTextBox> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self || !mouseSelecting_) return;
  int index = IndexAtX(X);
  // Past the right edge the caret goes one position further, and SetCaretPosition scrolls it into
  // view.
  if (X > ContentLeft() + ContentWidth()) index = Clamp(index + 1);
  const int old = caretPosition_;
  SetCaretPosition(index);
  ExtendSelection(old);
}

void TkxTextBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxTextBox> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self) mouseSelecting_ = false;
}

// ---- painting

void TkxTextBox::BindStyleParts() {
  inherited::BindStyleParts();
  if (TkxVisualObject* c = ContentPart()) {
    // The handler sits on the style part, so it holds the box weakly and paints nothing once the
    // box is gone.
    TWeakRef<TkxTextBox> self(this);
    c->OnPaint = [self](TObject*, TkxCanvas* Canvas, const TkxRect& R) {
      if (TkxTextBox* box = self.Get()) box->PaintContent(Canvas, R);
    };
  }
}

void TkxTextBox::PaintContent(TkxCanvas* Canvas, const TkxRect& R) {
  if (!Canvas) return;
  Canvas->Font().Assign(*Font());
  Canvas->Fill().Assign(*FontFill());
  const float opacity = GetAbsoluteOpacity();
  const float h = R.Bottom - R.Top;
  if (password_) {
    const float side = AWidth() - 1;
    float x = R.Left;
    for (std::size_t i = 0; i < Text().size() && side > 0 && x < R.Right; ++i) {
      Canvas->FillEllipse(RectOf(x, R.Top + (h - side) / 2, x + side, R.Top + (h + side) / 2), opacity);
      x += side + 1;
    }
  } else if (Length() >= firstVisible_) {
    // Only what the content can show is laid out, a text wider than the content from its
    // first visible character at the left, where the caret's place is measured from.
    const int from = firstVisible_ - 1;
    const TkxTextAlign align = AlignOffset() > 0 ? TextAlign() : TkxTextAlign::kxTextAlignNear;
    Canvas->FillText(R, R, Text().substr(std::size_t(from), std::size_t(ShownCount(from, R.Right - R.Left))), false,
                     opacity, align, TkxTextAlign::kxTextAlignCenter);
  }
  if (!IsFocused()) return;
  if (SelLength() > 0) {
    TkxBrush selection(TkxBrushStyle::kxBrushSolid, 0x802A8ADFu);
    Canvas->Fill().Assign(selection);
    const float x1 = R.Left + CaretX(SelStart()), x2 = R.Left + CaretX(SelStart() + SelLength()) + 1;
    Canvas->FillRect(RectOf(x1, R.Top, x2, R.Bottom), 2, 2, AllCorners(), opacity);
  } else if (!CaretHidden) {
    TkxBrush caret(TkxBrushStyle::kxBrushSolid, FontFill()->SolidColor());
    Canvas->Fill().Assign(caret);
    const float x = R.Left + CaretX(caretPosition_);
    Canvas->FillRect(RectOf(x, R.Top + 1, x + 2, R.Bottom - 1), 0, 0, AllCorners(), opacity);
  }
}

}  // namespace kx
