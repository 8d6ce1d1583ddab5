// The memo control. Positions are 0-based text indexes or (line, pos) caret positions over the
// model's display lines. An edit changes the model in place; the caret and the selection go
// through the edit as text indexes, so they keep their places whatever the lines do. The text
// is cut at the text area's width as it is at the moment: a scroll bar that shows or hides, or
// a new size, cuts it again before the next edit.
#include "kx_memo.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_clipboard.h"
#include "kx_cursors.h"
#include "kx_edit_keys.h"
#include "kx_exceptions.h"
#include "kx_iscene.h"
#include "kx_numtext.h"
#include "kx_tracks.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxMemoLines) {}

// The names and defaults here describe the memo to the class registry. A default has to agree with
// the value a new memo really starts with, so a changed starting value must be changed here as
// well.
KX_IMPLEMENT_CLASS(TkxMemo) {
  b.Property("AutoSelect", &TkxMemo::AutoSelect, &TkxMemo::SetAutoSelect).Default(true);
  b.Property("CharCase", &TkxMemo::CharCase, &TkxMemo::SetCharCase).Default(TEditCharCase::ecNormal);
  b.Property("HideSelection", &TkxMemo::HideSelection, &TkxMemo::SetHideSelection).Default(true);
  b.Property("MaxLength", &TkxMemo::MaxLength, &TkxMemo::SetMaxLength).Default(0);
  b.Property("ReadOnly", &TkxMemo::ReadOnly, &TkxMemo::SetReadOnly).Default(false);
  b.Property("OnChange", &TkxMemo::OnChange);
  b.Property("PasswordChar", &TkxMemo::PasswordChar, &TkxMemo::SetPasswordChar).Default(char(0));
  b.Property("TextAlignment", &TkxMemo::TextAlignment, &TkxMemo::SetTextAlignment)
      .Default(TAlignment::taLeftJustify);
  b.Property("ScrollBars", &TkxMemo::ScrollBars, &TkxMemo::SetScrollBars).Default(TScrollStyle::ssNone);
  // Lines is a view of the same text that Text carries, so it is marked as not stored.
  b.Property("Lines", &TkxMemo::Lines, &TkxMemo::SetLines).Stored(false);
  b.Property("WordWrap", &TkxMemo::WordWrap, &TkxMemo::SetWordWrap).Default(false);
  b.Property("Text", &TkxMemo::Text, &TkxMemo::SetText);
  b.Property("Font", &TkxMemo::Font, &TkxMemo::SetFont);
  b.Property("FontFill", &TkxMemo::FontFill, &TkxMemo::SetFontFill);
  // The same cursor that Initialize sets; the two must be changed together.
  b.Property("Cursor", &TkxMemo::Cursor, &TkxMemo::SetCursor).Default(TCursor{-4});
}

KX_IMPLEMENT_CLASS(TkxHudMemo) { b.Hud(); }

namespace {

constexpr char16_t kCR = 13;
constexpr char16_t kLF = 10;
const std::u16string kCRLF = u"\r\n";

// Strict reading order: the line decides, then the position within it. Equal positions give false,
// so for an empty selection SelectionStart and SelectionEnd both name the same place.
bool Before(TkxCaretPos A, TkxCaretPos B) { return A.Line < B.Line || (A.Line == B.Line && A.Pos < B.Pos); }

}  // namespace

// ---- lines view

std::u16string TkxMemoLines::GetString(int Index) const { return memo_ ? memo_->Line(Index) : std::u16string(); }

// A view without a memo reads as an empty list; its Insert and Delete then do nothing.
int TkxMemoLines::GetCount() const { return memo_ ? memo_->LineCount() : 0; }

// The added break follows S when a line comes after it and precedes S at the end, so S is not
// joined to its neighbour. With the lines "a" and "b", Insert(1, "x") puts "x" and a break at {1,
// 0}, while Insert(2, "x") puts a break and "x" at {1, 1}.
void TkxMemoLines::Insert(int Index, const std::u16string& S) {
  if (!memo_) return;
  const int count = memo_->LineCount();
  if (Index < 0 || Index > count) throw EListError("list index error");
  // The edit below is made without an undo record, so older records, which hold text indexes,
  // would point at the wrong places afterwards.
  memo_->undo_->Clear();
  // An empty text has no lines, so the first one goes in without a break.
  if (count == 0)
    memo_->InsertText({0, 0}, S, {});
  else if (Index < count)
    memo_->InsertText({Index, 0}, S + kCRLF, {});
  else
    memo_->InsertText({count - 1, memo_->model_.LineLength(count - 1)}, kCRLF + S, {});
}

void TkxMemoLines::Delete(int Index) {
  if (!memo_) return;
  const int count = memo_->LineCount();
  if (Index < 0 || Index >= count) throw EListError("list index error");
  memo_->undo_->Clear();
  if (Index < count - 1 || Index == 0) {
    memo_->DeleteText({Index, 0}, int(memo_->RawLine(Index).size()), {});
    return;
  }
  // The last line goes with the break that ends the line before it.
  const std::u16string prevRaw = memo_->RawLine(Index - 1), prev = memo_->Line(Index - 1);
  memo_->DeleteText({Index - 1, int(prev.size())},
                    int(prevRaw.size() - prev.size() + memo_->RawLine(Index).size()), {});
}

// A whole list becomes the memo's text at once instead of line by line.
void TkxMemoLines::Assign(const TPersistent* Source) {
  const auto* strings = dynamic_cast<const TkxWideStrings*>(Source);
  if (!memo_ || !strings || strings == this) {
    inherited::Assign(Source);
    return;
  }
  // Breaks go between the strings and not after the last: "a" and "b" give "a", CR LF, "b". An
  // empty list and a list of one empty string both give the empty text.
  std::u16string text;
  for (int i = 0; i < strings->Count(); ++i) {
    if (i > 0) text += kCRLF;
    text += strings->GetString(i);
  }
  memo_->SetText(text);
}

// Split as any list splits a text, then set as one text: one change, not one a line.
void TkxMemoLines::SetAllText(const std::u16string& Text) {
  if (!memo_) {
    inherited::SetAllText(Text);
    return;
  }
  TkxWideStringList lines;
  lines.SetAllText(Text);
  Assign(&lines);
}

void TkxMemoLines::Clear() {
  if (memo_) memo_->SetText(std::u16string());
}

// ---- construction

TkxMemo::TkxMemo()
    : undo_(std::make_unique<TEdtActionStack>(this)),
      lines_(std::make_unique<TkxMemoLines>(this)),
      model_([this](char16_t C) -> std::optional<float> {
        // The model asks for the width of one code unit at a time. No canvas is reported as no
        // value rather than as 0, so an unknown width can be told from a real zero. The captured
        // pointer holds because the model is a member of the memo.
        TkxCanvas* canvas = MeasureCanvas();
        if (!canvas) return std::nullopt;
        return canvas->TextWidthOf(std::u16string(1, C));
      }) {}

TkxMemo::~TkxMemo() = default;

void TkxMemo::Initialize() {
  inherited::Initialize();
  SetCanFocused(true);
  SetCursor(TCursor{-4});
  AutoCapture = true;
  SetWidth(100);
  // The menu is built once and its items are enabled or disabled by UpdatePopupMenu each time it
  // opens.
  menu_ = CreatePopupMenu();
}

// ---- properties

void TkxMemo::SetHideSelection(bool Value) {
  if (hideSelection_ == Value) return;
  hideSelection_ = Value;
  RequestRepaint();
}

void TkxMemo::SetPasswordChar(char Value) {
  if (passwordChar_ == Value) return;
  passwordChar_ = Value;
  RequestRepaint();
  // The caret's x depends on the width of the password cells, so whether it can be seen is checked
  // again. The lines are not cut anew, because the model measures the real characters.
  UpdateCaret(false);
}

void TkxMemo::SetTextAlignment(TAlignment Value) {
  if (textAlignment_ == Value) return;
  // WrapActive reads this field, so it must be set before SyncLayout. Going from left to centred
  // text turns wrapping on and cuts the lines again; going from centred to right keeps the cut,
  // and only the repaint remains.
  textAlignment_ = Value;
  // Aligned text is always wrapped.
  if (SyncLayout()) {
    UpdateScrollBars();
    UpdateCaret(false);
  }
  RequestRepaint();
}

void TkxMemo::SetWordWrap(bool Value) {
  if (wordWrap_ == Value) return;
  wordWrap_ = Value;
  // The lines are cut before the bars are updated, since the bars take their ranges from the line
  // count and the longest line.
  RebuildLines();
  UpdateScrollBars();
  RequestRepaint();
  UpdateCaret(false);
}

void TkxMemo::SetScrollBars(TScrollStyle Value) {
  if (scrollBars_ == Value) return;
  scrollBars_ = Value;
  const bool v = Value == TScrollStyle::ssVertical || Value == TScrollStyle::ssBoth;
  const bool h = Value == TScrollStyle::ssHorizontal || Value == TScrollStyle::ssBoth;
  if (TkxScrollBar* bar = ScrollBarPart("vscrollbar", TkxOrientation::kxVertical)) bar->SetVisible(v);
  if (TkxScrollBar* bar = ScrollBarPart("hscrollbar", TkxOrientation::kxHorizontal)) bar->SetVisible(h);
  LayoutScrollBars();
  // A bar that comes or goes changes the width TextRect leaves for the text, so wrapped lines are
  // cut again only after the bars have their new visibility and bounds.
  SyncLayout();
  UpdateCaret(false);
}

std::u16string TkxMemo::ConvertCase(const std::u16string& Value) const {
  if (charCase_ == TEditCharCase::ecNormal) return Value;
  // Code unit by code unit, so that every position in the text keeps its meaning.
  std::u16string s = Value;
  const bool upper = charCase_ == TEditCharCase::ecUpperCase;
  for (char16_t& c : s) {
    // Half of a surrogate pair is not a character by itself, so characters stored as pairs keep
    // their case.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const gunichar u = upper ? g_unichar_toupper(c) : g_unichar_tolower(c);
    // A result that does not fit in one code unit is dropped and the old unit stays, which keeps
    // the length unchanged. The mapping is one character to one character, so a sharp s is not
    // turned into two letters.
    if (u <= 0xFFFF && !(u >= 0xD800 && u <= 0xDFFF)) c = char16_t(u);
  }
  return s;
}

// The gate for SetText, InsertText and DeleteText. Loading and designing may write to a read-only
// memo. The commands a user gives by key or menu test readOnly_ themselves and are refused before
// they get here.
bool TkxMemo::TextWritable() const { return !readOnly_ || IsLoading() || IsDesigning(); }

// A new text as a whole: the whole table again, and the undo records and the selection, which
// point into the old text, go.
void TkxMemo::SetText(const std::u16string& Value) {
  // Both tests come before anything is changed, so a refused text leaves the old text, the
  // selection and the undo records as they were. AcceptText is given the value before its case is
  // converted.
  if (!TextWritable() || !AcceptText(Value)) return;
  std::u16string stored = ConvertCase(Value);
  // Compared before the model takes the new text. Setting an equal text still clears the undo
  // records and the selection, but does not call Change.
  const bool changed = stored != Text();
  // The caret becomes an index while the old line table still exists, and is cut to the new length
  // afterwards: index 10 in a new text of 4 units becomes 4.
  const int caret = CaretToIndex(caret_);
  undo_->Clear();
  selActive_ = false;
  model_.SetText(std::move(stored), CurrentLayout());
  caret_ = IndexToCaret(std::min(caret, model_.Length()));
  InvalidateEffectCache();
  RequestRepaint();
  UpdateScrollBars();
  if (changed) Change();
}

// This one takes any text. On a false result SetText keeps the old text, and EditText puts back
// what it had replaced.
bool TkxMemo::AcceptText(const std::u16string&) { return true; }

void TkxMemo::Change() { OnChange(this); }

// ---- style parts

TkxVisualObject* TkxMemo::ContentPart() {
  TkxObject* c = FindStylePart("content");
  // Null when the style has no such part or the part is not visual. TextRect and ToTextArea then
  // work in the memo's own coordinates.
  return c ? c->AsVisual() : nullptr;
}

// This finds the bar and also sets it up: a call gives it its orientation and its change handler
// again. Code that only reads or moves a bar looks the part up directly instead. Null when the
// style lacks the bar.
TkxScrollBar* TkxMemo::ScrollBarPart(const char* Name, TkxOrientation Orientation) {
  auto* bar = dynamic_cast<TkxScrollBar*>(FindStylePart(Name));
  if (!bar) return nullptr;
  bar->SetOrientation(Orientation);
  // The handler belongs to the bar, so it holds the memo weakly and does nothing once the memo is
  // gone.
  TWeakRef<TkxMemo> self(this);
  const bool vertical = Orientation == TkxOrientation::kxVertical;
  bar->OnChange = [self, vertical](TObject*) {
    TkxMemo* m = self.Get();
    if (!m) return;
    if (vertical) {
      // The caret is updated without scrolling. Scrolling to it from here would pull the bar back
      // to the caret whenever the user moves the bar away.
      m->UpdateCaret(false);
      m->RequestRepaint();
    } else {
      m->RequestRepaint();
      m->UpdateCaret(false);
    }
  };
  return bar;
}

// In design mode a hidden bar counts as well, so TextRect leaves room for it. TopLine and
// HorizontalOffset look at real visibility only, so such a bar takes room but does not scroll the
// text.
TkxScrollBar* TkxMemo::VisibleScrollBar(const char* Name) {
  auto* bar = dynamic_cast<TkxScrollBar*>(FindStylePart(Name));
  return bar && (bar->Visible() || IsDesignMode()) ? bar : nullptr;
}

void TkxMemo::BindStyleParts() {
  inherited::BindStyleParts();
  if (TkxVisualObject* c = ContentPart()) {
    TWeakRef<TkxMemo> self(this);
    // The text is painted through the content part, so painting works in that part's coordinates,
    // the same ones TextRect returns.
    c->OnPaint = [self](TObject*, TkxCanvas* Canvas, const TkxRect&) {
      if (TkxMemo* m = self.Get()) m->PaintContent(Canvas);
    };
  }
  ScrollBarPart("vscrollbar", TkxOrientation::kxVertical);
  ScrollBarPart("hscrollbar", TkxOrientation::kxHorizontal);
}

// ---- measuring

TkxCanvas* TkxMemo::MeasureCanvas() {
  TkxCanvas* canvas = ObjectCanvas();
  // The font is assigned on every call, because painting and measuring share the canvas and it may
  // hold another font. Without a canvas, TextWidth gives 0 and LineHeight gives 1.
  if (canvas) canvas->Font().Assign(*Font());
  return canvas;
}

float TkxMemo::TextWidth(const std::u16string& S) {
  if (S.empty()) return 0;
  TkxCanvas* canvas = MeasureCanvas();
  return canvas ? canvas->TextWidthOf(S) : 0;
}

float TkxMemo::LineWidth(int I) {
  // An index outside the lines measures 0, which covers the -1 that WidestLine gives for an empty
  // text.
  if (I < 0 || I >= LineCount()) return 0;
  return TextWidth(Line(I));
}

// Measures every line, so its cost grows with the text. Of equally wide lines the first wins. The
// test for best below 0 lets a line of zero width be chosen; only a text without lines gives -1.
int TkxMemo::WidestLine() {
  int best = -1;
  float widest = 0;
  for (int i = 0; i < LineCount(); ++i) {
    const float w = LineWidth(i);
    if (best < 0 || w > widest) {
      best = i;
      widest = w;
    }
  }
  return best;
}

// The cast through unsigned char matters for codes above 127: where char is signed, 0xE9 would
// otherwise widen to 0xFFE9 and another character would be measured. The character only sets the
// cell width; what is drawn in the cell is a dot.
float TkxMemo::PasswordCharWidth() { return TextWidth(std::u16string(1, char16_t(static_cast<unsigned char>(passwordChar_)))); }

bool TkxMemo::WrapActive() const { return wordWrap_ || textAlignment_ != TAlignment::taLeftJustify; }

// The area starts at 0, 0 of the content part when there is one. Each counted bar takes its own
// size and a gap of 2: a content 100 wide with a bar 18 wide leaves a right edge of 80.
TkxRect TkxMemo::TextRect() {
  TkxRect r = GetLocalRect();
  if (TkxVisualObject* c = ContentPart()) r = RectOf(0, 0, c->Width(), c->Height());
  if (TkxScrollBar* v = VisibleScrollBar("vscrollbar")) r.Right -= v->Width() + 2;
  if (TkxScrollBar* h = VisibleScrollBar("hscrollbar")) r.Bottom -= h->Height() + 2;
  return r;
}

// The result is above zero in every case, because VisibleLines and PointToCaret divide by it. The
// sample has a tall letter and one with a descender, so it spans the full line.
float TkxMemo::LineHeight() {
  TkxCanvas* canvas = Scene() ? MeasureCanvas() : nullptr;
  if (!canvas) return 1;
  const float h = canvas->TextHeightOf(u"Pq");
  return h > 0 ? h : 1;
}

float TkxMemo::VisibleLines() {
  const TkxRect r = TextRect();
  return (r.Bottom - r.Top) / LineHeight();
}

float TkxMemo::TopLine() {
  TkxScrollBar* bar = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  return bar && bar->Visible() ? bar->Value() : 0;
}

// Unlike TopLine this is a width, as UpdateScrollBars sets the horizontal range from the longest
// line's width.
float TkxMemo::HorizontalOffset() {
  TkxScrollBar* bar = dynamic_cast<TkxScrollBar*>(FindStylePart("hscrollbar"));
  return bar && bar->Visible() ? bar->Value() : 0;
}

// ---- the cut of the lines

TkxLineLayout TkxMemo::CurrentLayout() {
  TkxLineLayout layout;
  layout.Measure = ObjectCanvas() != nullptr;
  // Wrapping needs measured widths, so without a canvas the lines are cut at the breaks only.
  layout.Wrap = layout.Measure && WrapActive();
  // The width is filled in only for wrapped text. A resize of unwrapped text therefore compares
  // equal in SyncLayout and causes no new cut.
  if (layout.Wrap) {
    const TkxRect area = TextRect();
    layout.Width = area.Right - area.Left;
  }
  return layout;
}

// A caret position is valid only for the cut it was made in. Take the places before the lines
// change and give them to SetPlaces afterwards; as text indexes they survive a new cut.
TkxMemo::TPlaces TkxMemo::Places() const {
  return {CaretToIndex(caret_), CaretToIndex(anchor_), CaretToIndex(selEnd_)};
}

void TkxMemo::SetPlaces(const TPlaces& Places) {
  caret_ = IndexToCaret(Places.Caret);
  anchor_ = IndexToCaret(Places.Anchor);
  selEnd_ = IndexToCaret(Places.End);
}

// Cuts the lines again only when the layout differs, and returns true only then, so callers know
// whether the bars and the caret need another look. If a narrower cut breaks at index 6, a caret
// at {0, 7} becomes {1, 1}.
bool TkxMemo::SyncLayout() {
  const TkxLineLayout layout = CurrentLayout();
  if (layout == model_.Layout()) return false;
  const TPlaces places = Places();
  model_.SetLayout(layout);
  SetPlaces(places);
  return true;
}

void TkxMemo::RebuildLines() {
  const TPlaces places = Places();
  // SetLayout does nothing for an equal layout, yet the lines may still be out of date, as after a
  // font change at the same width. The rebuild is forced in that case.
  if (!model_.SetLayout(CurrentLayout())) model_.Rebuild();
  SetPlaces(places);
}

// ---- caret to point and back

// How far an aligned line moves right in the text area; a left-justified line is not measured.
float TkxMemo::AlignmentShift(const std::u16string& Line, float Avail) {
  if (textAlignment_ == TAlignment::taLeftJustify) return 0;
  const float width = passwordChar_ != 0 ? float(Line.size()) * PasswordCharWidth() : TextWidth(Line);
  if (!(Avail > width)) return 0;
  return textAlignment_ == TAlignment::taRightJustify ? Avail - width : (Avail - width) / 2;
}

TkxPoint TkxMemo::CaretToPoint(TkxCaretPos Caret) {
  const TkxRect area = TextRect();
  TkxPoint p = PointOf(area.Left, (float(Caret.Line) - TopLine()) * LineHeight() + area.Top);
  // A caret on no existing line is placed as on an empty line, so in an empty centred memo it
  // stands in the middle.
  if (!ObjectCanvas() || Caret.Line < 0 || Caret.Line >= LineCount()) {
    p.X += AlignmentShift(std::u16string(), area.Right - area.Left) - HorizontalOffset();
    return p;
  }
  const std::u16string s = Line(Caret.Line);
  if (Caret.Pos >= 1) {
    // A position past the end of the line is taken as its end.
    const std::size_t n = std::min(std::size_t(Caret.Pos), s.size());
    p.X += passwordChar_ != 0 ? float(n) * PasswordCharWidth() : TextWidth(s.substr(0, n));
  }
  p.X += AlignmentShift(s, area.Right - area.Left) - HorizontalOffset();
  return p;
}

// The inverse of CaretToPoint, for points in the text area's coordinates. Points outside are moved
// to the nearest edge first, and an empty text gives {0, 0}.
TkxCaretPos TkxMemo::PointToCaret(TkxPoint P) {
  if (LineCount() == 0) return {};
  const TkxRect area = TextRect();
  // The upper bound is raised to the lower one when the bars leave no room, because std::clamp
  // requires ordered bounds.
  float x = std::clamp(P.X, area.Left, std::max(area.Left, area.Right));
  const float y = std::clamp(P.Y, area.Top, std::max(area.Top, area.Bottom));
  int line = int(Trunc((y - area.Top) / LineHeight() + TopLine()));
  // The bottom edge, or the space below a short text, would give a line past the end; it becomes
  // the last line.
  line = std::clamp(line, 0, LineCount() - 1);
  const std::u16string s = Line(line);
  if (s.empty()) return {line, 0};
  const bool password = passwordChar_ != 0;
  const float pw = password ? PasswordCharWidth() : 0;
  x -= AlignmentShift(s, area.Right - area.Left);
  const float offset = HorizontalOffset();
  x += offset;
  if (password) {
    // Password cells are equally wide, so a division finds the position. It truncates: with cells
    // 10 wide, an x of 19 falls at position 1.
    const int pos = pw > 0 ? int(Trunc((x - area.Left) / pw)) : 0;
    return {line, std::clamp(pos, 0, int(s.size()))};
  }
  // The caret goes to the nearer side of a character, so the boundaries lie in the middle of each
  // one. With characters 10 and 20 wide they lie at 5 and 20, and a click at 12 gives position 1.
  // The loop also stops at the right edge of the view, so a long line is not measured to its end.
  float boundary = area.Left + CharWidth(s[0]) / 2;
  int pos = 0;
  while (x > boundary && pos + 1 <= int(s.size()) && boundary < area.Right + offset) {
    boundary += CharWidth(s[std::size_t(pos)]) / 2;
    if (std::size_t(pos) + 1 < s.size()) boundary += CharWidth(s[std::size_t(pos) + 1]) / 2;
    ++pos;
  }
  return {line, pos};
}

// ---- scroll bars

void TkxMemo::LayoutScrollBars() {
  auto* h = dynamic_cast<TkxScrollBar*>(FindStylePart("hscrollbar"));
  auto* v = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  const bool design = IsDesignMode();
  if (h) {
    // Each bar leaves the shared corner to the other one. In a memo of 100 by 60 with two bars 18
    // thick, the horizontal bar is 78 wide at y 40 and the vertical one 38 high at x 80.
    const float vw = v && (v->Visible() || design) ? v->Width() : 0;
    h->SetBounds(2, Height() - 2 - 18, Width() - 4 - vw, 18);
  }
  if (v) {
    const float hh = h && (h->Visible() || design) ? h->Height() : 0;
    v->SetBounds(Width() - 18 - 2, 2, 18, Height() - 4 - hh);
  }
}

void TkxMemo::UpdateScrollBars() {
  auto* v = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  auto* h = dynamic_cast<TkxScrollBar*>(FindStylePart("hscrollbar"));
  if (!v || !h) return;
  TWeakRef<TkxMemo> self(this);
  // The vertical bar's coming or going changes the width wrapped text is cut at, and with it
  // the line count, so the bars are set again for the new cut. A narrower cut never has fewer
  // lines, so a bar that came stays, one that went stays away, and a second round settles it.
  for (int round = 0; round < 2; ++round) {
    const float visible = VisibleLines();
    const float count = float(LineCount());
    v->SetMax(count);
    v->SetViewportSize(LineCount() == 0 ? 0 : visible);
    // After lines were removed the view may lie past the end, so it is moved back until the last
    // line is at the bottom. Moving the bar runs its handler, hence the check that the memo still
    // exists.
    if (TopLine() + visible > count) v->SetValue(count - visible);
    if (!self) return;
    // The bar shows unless there is room for one line more than the text has: 10 lines need a bar
    // at 10.5 visible lines and none at 11. An empty text has equal ends and shows none.
    v->SetVisible(v->Max() - v->Min() + 1 > visible && v->Max() != v->Min());
    if (WrapActive()) {
      // Wrapped lines are cut to the area, so there is nothing to scroll sideways.
      h->SetVisible(false);
    } else {
      const TkxRect area = TextRect();
      const float width = area.Right - area.Left;
      h->SetMin(0);
      // The extra 5 leaves room behind the last character for the caret, which is painted 2 wide.
      h->SetMax(LineWidth(LongestLine()) + 5);
      h->SetViewportSize(width);
      h->SetVisible(h->Max() - h->Min() + 1 > width && h->Max() != h->Min());
    }
    LayoutScrollBars();
    // For unwrapped text the layout stays equal and the first round is the only one.
    if (!self || !SyncLayout()) return;
  }
}

void TkxMemo::ScrollToCaretVertically() {
  auto* bar = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  if (!bar) return;
  const float visible = VisibleLines();
  if (TopLine() > float(caret_.Line)) bar->SetValue(float(caret_.Line));
  if (float(caret_.Line) > TopLine() + visible - 1) bar->SetValue(float(caret_.Line) - visible + 1);
}

void TkxMemo::ScrollToCaretHorizontally() {
  if (LineCount() == 0 || !ObjectCanvas()) return;
  const TkxRect area = TextRect();
  const float x = Round(CaretToPoint(caret_).X);
  // A caret already in view leaves the horizontal scroll as it is, so moving within the visible
  // text does not shift it.
  if (x >= area.Left && x <= area.Right) return;
  const std::u16string s = Line(caret_.Line);
  const int pos = std::min(caret_.Pos, int(s.size()));
  int& first = firstVisibleColumn_;
  const float width = area.Right - area.Left;
  const bool password = passwordChar_ != 0;
  // The first visible column counts from 1. When the caret is before it, the view goes back so
  // that the character left of the caret shows: position 3 with first column 8 makes the first
  // column 3.
  if (pos + 1 <= first) {
    first = std::max(pos, 1);
  } else {
    // The width of the characters from column From up to the caret. With characters 10 wide, an
    // area 50 wide, the caret at 12 and a search starting at column 1, column 8 is the first that
    // fits. The bar then goes to the width of the 7 characters before it, 70, and the caret stands
    // at the right edge.
    auto span = [&](int From) {
      const int n = pos - From + 1;
      if (n <= 0) return 0.0f;
      return password ? float(n) * PasswordCharWidth() : TextWidth(s.substr(std::size_t(From - 1), std::size_t(n)));
    };
    // The smallest column from which the characters up to the caret fit; their width only
    // shrinks as the column rises, so it is found by halving rather than one column at a time.
    int lo = first, hi = std::max(first, int(s.size()));
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (span(mid) > width)
        lo = mid + 1;
      else
        hi = mid;
    }
    first = lo;
  }
  RequestRepaint();
  if (auto* bar = dynamic_cast<TkxScrollBar*>(FindStylePart("hscrollbar")))
    bar->SetValue(TextWidth(s.substr(0, std::size_t(std::clamp(first - 1, 0, int(s.size()))))));
}

// Without Scroll the view stays put and only the caret's visibility is decided again. Moving a bar
// runs its change handler, so the memo is checked for after each scroll.
void TkxMemo::UpdateCaret(bool Scroll) {
  TWeakRef<TkxMemo> self(this);
  if (Scroll) {
    ScrollToCaretVertically();
    if (!self) return;
    ScrollToCaretHorizontally();
    if (!self) return;
  }
  if (IsFocused()) RequestRepaint();
  const TkxRect area = TextRect();
  const TkxPoint p = CaretToPoint(caret_);
  // The caret counts as visible only when the full height of its line is inside the area; on a
  // line cut by an edge it is hidden.
  if (p.X >= area.Left && p.X <= area.Right && p.Y >= area.Top && p.Y + LineHeight() <= area.Bottom)
    ShowCaret();
  else
    HideCaret();
}

void TkxMemo::ShowCaret() {
  if (IsFocused()) caretShown_ = true;
}

void TkxMemo::HideCaret() { caretShown_ = false; }

// ---- arrangement and font

void TkxMemo::ArrangeChildren() {
  inherited::ArrangeChildren();
  // The bars get their bounds before the lines are cut, because TextRect takes their sizes off the
  // text's width. UpdateScrollBars comes after the cut, as it needs the new line count.
  LayoutScrollBars();
  // A new width cuts wrapped text again; the caret and the selection keep their places in it.
  if (SyncLayout()) SetCaret(caret_);
  UpdateScrollBars();
  ScrollToCaretHorizontally();
}

void TkxMemo::FontChanged() {
  inherited::FontChanged();
  if (IsLoading()) return;
  // The model must drop the widths of the old font first, or the rebuild would cut the lines by
  // them.
  model_.ForgetWidths();
  RebuildLines();
  if (IsFocused()) ShowCaret();
  UpdateCaret(false);
  UpdateScrollBars();
}

// ---- caret and selection

void TkxMemo::SetCaret(TkxCaretPos Value) {
  const int line = std::clamp(Value.Line, 0, std::max(0, LineCount() - 1));
  const int length = model_.LineLength(line);
  caret_ = {line, Value.Pos < 0 ? 0 : std::min(Value.Pos, length)};
  UpdateCaret(true);
}

// Moves N units within the text, stepping over a whole break. In "a", CR LF, "b", one step right
// from 1 lands between CR and LF and goes on to 3; one step left from 3 goes back to 1.
int TkxMemo::AdvanceIndex(int From, int N) const {
  const std::u16string& t = Text();
  const int length = int(t.size());
  int i = std::clamp(From + N, 0, length);
  // A CR LF pair is never split.
  if (i > 0 && i < length && t[std::size_t(i) - 1] == kCR && t[std::size_t(i)] == kLF) i += N < 0 ? -1 : 1;
  return i;
}

TkxCaretPos TkxMemo::Advance(TkxCaretPos From, int N) const { return IndexToCaret(AdvanceIndex(CaretToIndex(From), N)); }

// The anchor stays where the selection began and selEnd_ follows the caret, so selEnd_ may come
// before the anchor. Code that needs the text in order uses these two methods, not the fields.
TkxCaretPos TkxMemo::SelectionStart() const { return Before(selEnd_, anchor_) ? selEnd_ : anchor_; }

TkxCaretPos TkxMemo::SelectionEnd() const { return Before(selEnd_, anchor_) ? anchor_ : selEnd_; }

// Counted in text indexes, so a CR LF break adds 2 to the length.
int TkxMemo::SelLength() const {
  if (!selActive_) return 0;
  return CaretToIndex(SelectionEnd()) - CaretToIndex(SelectionStart());
}

std::u16string TkxMemo::SelText() const {
  if (!selActive_) return std::u16string();
  return Text().substr(std::size_t(CaretToIndex(SelectionStart())), std::size_t(SelLength()));
}

// The first call only starts an empty selection at To; later calls move its end and leave the
// anchor.
void TkxMemo::ExtendSelection(TkxCaretPos To) {
  if (selActive_) {
    selEnd_ = To;
  } else {
    anchor_ = selEnd_ = To;
    selActive_ = true;
  }
}

void TkxMemo::SelectAll() {
  const int last = std::max(0, LineCount() - 1);
  int start, length;
  LineBounds(last, start, length);
  // The selection runs backwards, from the end as anchor to the start, while the caret goes to the
  // end. SetCaret also scrolls there, which MouseDown has to reverse.
  anchor_ = {last, length};
  selEnd_ = {0, 0};
  selActive_ = true;
  SetCaret({last, model_.LineLength(last)});
  RequestRepaint();
}

// Skips the spaces left of the caret, then the word before them: in "ab  cd" position 6 goes to 4,
// and 4 goes to 0. Only the space separates words, so punctuation belongs to them. At the start of
// a line it goes to the end of the line before.
TkxCaretPos TkxMemo::WordLeft(TkxCaretPos From) const {
  if (From.Pos >= 1) {
    const std::u16string s = Line(From.Line);
    int p = std::min(From.Pos, int(s.size()));
    while (p > 0 && s[std::size_t(p) - 1] == u' ') --p;
    while (p > 0 && s[std::size_t(p) - 1] != u' ') --p;
    return {From.Line, p};
  }
  if (From.Line <= 0) return From;
  return {From.Line - 1, int(Line(From.Line - 1).size())};
}

// Skips the rest of the word and then the spaces after it: in "ab  cd" position 0 goes to 4. At
// the end of a line it goes to the start of the next, and on the last line it stays.
TkxCaretPos TkxMemo::WordRight(TkxCaretPos From) const {
  const std::u16string s = Line(From.Line);
  const int length = int(s.size());
  if (From.Pos >= length) return From.Line + 1 < LineCount() ? TkxCaretPos{From.Line + 1, 0} : From;
  int p = From.Pos;
  while (p < length && s[std::size_t(p)] != u' ') ++p;
  bool space = false;
  while (p < length && s[std::size_t(p)] == u' ') {
    ++p;
    space = true;
  }
  if (p >= length) return {From.Line, space ? length - 1 : length};
  return {From.Line, p};
}

void TkxMemo::SelectWord() {
  anchor_ = WordLeft(caret_);
  selEnd_ = WordRight(caret_);
  selActive_ = true;
  RequestRepaint();
}

// ---- editing

std::optional<std::u16string> TkxMemo::EditText(int Index, int Count, std::u16string_view S) {
  // Index must lie within the text, since substr throws past the end. The removed part is kept
  // both for the undo record and for putting it back.
  std::u16string removed = Text().substr(std::size_t(Index), std::size_t(Count));
  model_.Replace(Index, Count, S);
  TWeakRef<TkxMemo> self(this);
  // The check sees the whole text as it would be after the edit, so the edit is made first and
  // taken back on refusal.
  const bool accepted = AcceptText(Text());
  // The check may have freed the memo. No value means either that or a refusal, so callers must
  // test before they touch any member.
  if (!self) return std::nullopt;
  if (accepted) return removed;
  // The inserted text is replaced by what stood there, which restores the old text. The callers
  // have not moved the caret or the selection yet.
  model_.Replace(Index, int(S.size()), removed);
  return std::nullopt;
}

// The common end of every edit. The bars are updated before the caret is scrolled into view,
// because scrolling needs their new ranges.
void TkxMemo::TextEdited(bool ScrollToCaret) {
  TWeakRef<TkxMemo> self(this);
  InvalidateEffectCache();
  RequestRepaint();
  UpdateScrollBars();
  if (!self) return;
  if (ScrollToCaret)
    SetCaret(caret_);
  else
    UpdateCaret(false);
}

void TkxMemo::InsertText(TkxCaretPos At, const std::u16string& S, TInsertFlags Flags) {
  if (!TextWritable()) return;
  std::u16string s = ConvertCase(S);
  // Below 1 there is no limit. Otherwise only what still fits is inserted: with a limit of 10 and
  // 8 units present, 5 new ones are cut to 2. If nothing is left, no record is made and no change
  // is reported.
  if (maxLength_ >= 1) s.resize(std::size_t(std::clamp(maxLength_ - model_.Length(), 0, int(s.size()))));
  if (s.empty()) return;
  const std::u16string& text = Text();
  // At belongs to the present cut, so it must become an index before SyncLayout can cut the lines
  // again.
  int index = CaretToIndex(At);
  // Nothing goes between the CR and the LF of a break.
  if (index > 0 && index < int(text.size()) && text[std::size_t(index) - 1] == kCR && text[std::size_t(index)] == kLF)
    --index;
  // The edit changes the model's lines in place, so they must first match the area's present
  // width.
  SyncLayout();
  const TPlaces was = Places();
  TWeakRef<TkxMemo> self(this);
  if (!EditText(index, 0, s) || !self) return;
  const int n = int(s.size());
  // Recorded only after the edit was accepted, so a refused insertion leaves nothing to undo.
  if (Flags.Record) undo_->PushInsertion(index, n, Flags.Paired);
  // A place exactly at the insertion point stays before the new text: for 3 units inserted at 5,
  // index 5 stays and 6 becomes 9.
  auto moved = [&](int I) { return I > index ? I + n : I; };
  if (Flags.Select) {
    anchor_ = IndexToCaret(index);
    selEnd_ = Advance(anchor_, n);
    selActive_ = true;
    caret_ = selEnd_;
  } else {
    anchor_ = IndexToCaret(moved(was.Anchor));
    selEnd_ = IndexToCaret(moved(was.End));
    // Typed text goes in at the caret, so advancing by its length puts the caret behind it. While
    // loading, the caret is moved like the ends of the selection.
    caret_ = IndexToCaret(IsLoading() ? moved(was.Caret) : AdvanceIndex(was.Caret, n));
  }
  TextEdited(!IsLoading());
  // The change is reported last, when text, caret and bars agree, as the handler may read or edit
  // the memo, or free it.
  if (self) Change();
}

void TkxMemo::DeleteText(TkxCaretPos At, int Count, TDeleteFlags Flags) {
  const std::u16string& text = Text();
  const int length = int(text.size());
  int first = CaretToIndex(At);
  int n = std::min(Count, length - first);
  if (n < 1) {
    // With nothing to delete the call still drops the selection and places the caret where asked.
    if (Flags.PlaceCaret) {
      selActive_ = false;
      SetCaret(At);
    }
    return;
  }
  // The text is checked for writing only once there is something to delete.
  if (!TextWritable()) return;
  // Line breaks are never split.
  if (text[std::size_t(first + n - 1)] == kCR && first + n < length && text[std::size_t(first + n)] == kLF) ++n;
  // Both ends are widened to whole breaks. In "a", CR LF, "b", deleting one unit at index 1 or at
  // index 2 removes the same two units. This is why the Delete key can ask for a single unit at
  // the end of a line.
  if (text[std::size_t(first)] == kLF && first > 0 && text[std::size_t(first) - 1] == kCR) {
    ++n;
    --first;
  }
  SyncLayout();
  const TPlaces was = Places();
  // Read before the edit, while the selection still fits the text. A deletion made while text is
  // selected drops the selection and puts the caret where the deletion began.
  const bool placeCaret = Flags.PlaceCaret || (selActive_ && SelLength() > 0);
  TWeakRef<TkxMemo> self(this);
  const std::optional<std::u16string> deleted = EditText(first, n, {});
  if (!deleted || !self) return;
  // Deletions are recorded with a position counted from 1 and insertions with one counted from 0;
  // Undo subtracts 1 for deletions only.
  if (Flags.Record) undo_->PushDeletion(first + 1, *deleted);
  if (placeCaret) {
    selActive_ = false;
    caret_ = IndexToCaret(first);
  } else {
    // Places inside the deleted part fall together at its start: for 3 units deleted at 4, index 2
    // stays, 5 becomes 4 and 9 becomes 6.
    auto moved = [&](int I) { return I < first ? I : std::max(first, I - n); };
    caret_ = IndexToCaret(moved(was.Caret));
    anchor_ = IndexToCaret(moved(was.Anchor));
    selEnd_ = IndexToCaret(moved(was.End));
  }
  TextEdited(placeCaret);
  if (self) Change();
}

void TkxMemo::DeleteSelection() {
  if (readOnly_) return;
  DeleteText(SelectionStart(), SelLength(), {.PlaceCaret = true, .Record = true});
}

void TkxMemo::CopyToClipboard() {
  // Text shown as password dots must not be readable through the clipboard.
  if (passwordChar_ != 0) return;
  const std::u16string s = SelText();
  if (!s.empty()) SetClipboardText(s);
}

void TkxMemo::CutToClipboard() {
  if (readOnly_) return;
  CopyToClipboard();
  DeleteSelection();
}

void TkxMemo::PasteFromClipboard() {
  if (readOnly_) return;
  const std::u16string s = GetClipboardText();
  if (SelLength() > 0) {
    const TkxCaretPos start = SelectionStart();
    DeleteText(start, SelLength(), {.PlaceCaret = true, .Record = true});
    // Pairing ties the insertion to the deletion just recorded, so one Undo reverses both. The
    // pasted text is left selected.
    InsertText(start, s, {.Select = true, .Record = true, .Paired = true});
  } else {
    InsertText(caret_, s, {.Select = true, .Record = true});
  }
}

void TkxMemo::Undo() {
  TWeakRef<TkxMemo> self(this);
  // A paired record is undone together with the one before it. Typing "x" over "abc" records a
  // deletion and a paired insertion; undoing removes "x", goes on, and puts "abc" back. These
  // edits pass no Record flag, so undoing adds no records. Each one reports a change, hence the
  // check on the memo.
  while (self && !undo_->Empty()) {
    const std::unique_ptr<TEdtAction> a = undo_->Pop();
    // Text put back is selected, except for a single line break.
    if (a->Kind == 0)
      InsertText(IndexToCaret(a->Position - 1), a->DeletedText, {.Select = a->DeletedText != kCRLF});
    else
      DeleteText(IndexToCaret(a->Position), a->InsertedLength, {.PlaceCaret = true});
    if (!a->Paired) break;
  }
}

// ---- keys

void TkxMemo::LineUpDown(int Direction) {
  if (LineCount() == 0) return;
  const int line = std::clamp(caret_.Line + Direction, 0, LineCount() - 1);
  // The x of the caret is kept and looked up in the other line, so the caret moves straight up or
  // down even where characters differ in width.
  const TkxPoint from = CaretToPoint(caret_);
  const TkxPoint to = CaretToPoint({line, 0});
  // The point is taken back to memo coordinates of the text area's line.
  TkxCaretPos c = PointToCaret(PointOf(Round(from.X), Round(to.Y)));
  // PointToCaret moves points into the visible area, so for a line scrolled out of view it would
  // name one at the edge. The wanted line is set here; SetCaret then limits the position to its
  // length.
  c.Line = line;
  SetCaret(c);
}

void TkxMemo::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  TWeakRef<TkxMemo> self(this);
  inherited::KeyDown(Key, KeyChar, Shift);
  if (!self) return;
  // Kept from before the key acts: it becomes the anchor if Shift starts a selection.
  const TkxCaretPos old = caret_;
  const bool ctrl = Shift.Contains(TShiftStateFlag::ssCtrl);
  const bool shift = Shift.Contains(TShiftStateFlag::ssShift);
  // Typing or Enter over a selection replaces it in one undo step.
  auto replaceSelection = [this](const std::u16string& S) {
    // Read before the deletion, which clears the selection. The insertion is paired only when a
    // deletion preceded it; otherwise Undo would also reverse an unrelated earlier edit.
    const bool deleted = SelLength() > 0;
    if (deleted) DeleteText(SelectionStart(), SelLength(), {.PlaceCaret = true, .Record = true});
    InsertText(caret_, S, {.Record = true, .Paired = deleted});
  };
  if (Key == VK_RETURN) {
    if (!readOnly_) replaceSelection(kCRLF);
    // Both the key and its character are used up, or the character part below would insert a
    // second break.
    Key = 0;
    if (KeyChar == 13) KeyChar = 0;
  }
  if (!self) return;
  switch (Key) {
    case VK_BACK:
    case VK_DELETE:
      if (readOnly_) break;
      if (SelLength() > 0) {
        if (shift)
          CutToClipboard();
        else
          DeleteSelection();
      } else if (Key == VK_BACK) {
        // Advance steps over a whole break, so Backspace at the start of a line removes both of
        // its units and joins the lines. At the start of the text the place does not move and
        // nothing is deleted.
        const TkxCaretPos at = Advance(caret_, -1);
        if (!(at == caret_)) DeleteText(at, CaretToIndex(caret_) - CaretToIndex(at), {.PlaceCaret = true, .Record = true});
      } else {
        DeleteText(caret_, 1, {.PlaceCaret = true, .Record = true});
      }
      break;
    case VK_END:
      if (ctrl) {
        const int last = std::max(0, LineCount() - 1);
        SetCaret({last, model_.LineLength(last)});
      } else {
        SetCaret({caret_.Line, model_.LineLength(caret_.Line)});
      }
      break;
    case VK_HOME: SetCaret(ctrl ? TkxCaretPos{0, 0} : TkxCaretPos{caret_.Line, 0}); break;
    case VK_LEFT:
      if (ctrl)
        SetCaret(WordLeft(caret_));
      else
        MoveCaret(-1);
      break;
    case VK_UP: LineUpDown(-1); break;
    case VK_RIGHT:
      if (ctrl)
        SetCaret(WordRight(caret_));
      else
        MoveCaret(1);
      break;
    case VK_DOWN: LineUpDown(1); break;
    case VK_INSERT:
      if (ctrl)
        CopyToClipboard();
      else if (shift)
        PasteFromClipboard();
      break;
    default: break;
  }
  if (!self) return;
  switch (CtrlEditCommand(Shift, KeyChar)) {
    case TkxEditCommand::Copy: CopyToClipboard(); KeyChar = 0; break;
    case TkxEditCommand::Paste: PasteFromClipboard(); KeyChar = 0; break;
    case TkxEditCommand::Cut: CutToClipboard(); KeyChar = 0; break;
    case TkxEditCommand::Undo: KeyChar = 0; break;
    case TkxEditCommand::None: break;
  }
  if (!self) return;
  // Codes below 32 are control characters and are not typed, except 13, which inserts a break.
  if ((KeyChar >= 32 || KeyChar == 13) && !readOnly_) {
    replaceSelection(KeyChar == 13 ? kCRLF : std::u16string(1, KeyChar));
    KeyChar = 0;
  }
  if (!self) return;
  // The virtual key codes from Page Up to Down are consecutive and include End, Home and the
  // arrows, but not Insert and Delete. With Shift these keys extend the selection; without it they
  // drop it.
  if (Key >= VK_PRIOR && Key <= VK_DOWN) {
    if (shift) {
      if (!selActive_) {
        anchor_ = selEnd_ = old;
        selActive_ = true;
      }
      selEnd_ = caret_;
    } else {
      selActive_ = false;
    }
    RequestRepaint();
  }
  UpdateCaret(true);
}

// ---- mouse and focus

TkxPoint TkxMemo::ToTextArea(float X, float Y) {
  // Mouse events come in the memo's coordinates, while TextRect, PointToCaret and painting use
  // those of the content part.
  TkxVisualObject* c = ContentPart();
  return c ? c->AbsoluteToLocal(LocalToAbsolute(PointOf(X, Y))) : PointOf(X, Y);
}

void TkxMemo::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxMemo> self(this);
  // The place is taken as the user saw it: a press that brings the focus selects everything,
  // which scrolls to the end, and the view then goes back to where it was.
  const TkxPoint p = ToTextArea(X, Y);
  const TkxCaretPos pressed = PointToCaret(p);
  auto* vbar = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  auto* hbar = dynamic_cast<TkxScrollBar*>(FindStylePart("hscrollbar"));
  const float top = vbar ? vbar->Value() : 0, left = hbar ? hbar->Value() : 0;
  const bool focused = IsFocused();
  // The inherited press may bring the focus, and EnterFocus then moves the caret and may select
  // everything. The pressed place and both scroll values therefore had to be read above.
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  if (!focused && IsFocused()) {
    // Moving one bar runs its handler, which may free either bar or the memo.
    TWeakRef<TkxScrollBar> v(vbar), h(hbar);
    if (v) v->SetValue(top);
    if (h && self) h->SetValue(left);
    if (!self) return;
  }
  if (Button != TMouseButton::mbLeft) return;
  if (!PointInRect(p, TextRect())) return;
  if (Shift.Contains(TShiftStateFlag::ssDouble)) {
    // SelectWord works from the caret, which the press before the double click has placed.
    SelectWord();
    return;
  }
  mouseSelecting_ = true;
  SetCaret(pressed);
  if (!self) return;
  // An empty selection starts here, so the first move extends it from the pressed place. MouseUp
  // drops it again if it is still empty.
  anchor_ = selEnd_ = caret_;
  selActive_ = true;
  RequestRepaint();
}

void TkxMemo::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
  TWeakRef<TkxMemo> self(this);
  inherited::MouseMove(Shift, X, Y, Dx, Dy);
  if (!self) return;
  lastMouse_ = PointOf(X, Y);
  if (!mouseSelecting_) return;
  // A point dragged outside the area is moved to its edge by PointToCaret, so the selection
  // follows the mouse within the visible text.
  SetCaret(PointToCaret(ToTextArea(X, Y)));
  if (!self) return;
  ExtendSelection(caret_);
  RequestRepaint();
}

void TkxMemo::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWeakRef<TkxMemo> self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  mouseSelecting_ = false;
  if (selActive_ && SelLength() == 0) selActive_ = false;
}

void TkxMemo::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TWeakRef<TkxMemo> self(this);
  inherited::MouseWheel(Shift, WheelDelta, Handled);
  if (!self) return;
  auto* bar = dynamic_cast<TkxScrollBar*>(FindStylePart("vscrollbar"));
  // The bar counts lines, so a usual wheel step of 120 moves 4 lines; turning the wheel away from
  // the user scrolls up.
  if (bar && bar->Visible()) bar->SetValue(bar->Value() - float(WheelDelta) / 30);
}

void TkxMemo::ContextMenu(const TkxPoint& P) {
  TWeakRef<TkxMemo> self(this);
  inherited::ContextMenu(P);
  if (!self || IsDesignMode() || !menu_) return;
  UpdatePopupMenu();
  menu_->PopupComponent = this;
  menu_->Popup(int(Round(P.X)), int(Round(P.Y)));
}

void TkxMemo::EnterFocus() {
  TWeakRef<TkxMemo> self(this);
  inherited::EnterFocus();
  if (!self) return;
  ShowCaret();
  // The caret starts at the beginning unless AutoSelect moves it to the end. When a mouse press
  // brought the focus, MouseDown sets its own place afterwards.
  caret_ = {0, 0};
  if (autoSelect_) SelectAll();
}

void TkxMemo::KillFocus() {
  TWeakRef<TkxMemo> self(this);
  inherited::KillFocus();
  // The caret, and the selection when HideSelection is on, are painted only with the focus, so
  // losing it needs a repaint.
  if (self) RequestRepaint();
}

// ---- context menu

TPopupMenu* TkxMemo::CreatePopupMenu() {
  TPopupMenu* menu = Create<TPopupMenu>(this);
  // The captions also serve as keys: UpdatePopupMenu finds the items by them, so a caption must be
  // changed in both places.
  const std::pair<const char*, void (TkxMemo::*)()> items[] = {
      {"Undo", &TkxMemo::Undo},        {"Cut", &TkxMemo::CutToClipboard},       {"Copy", &TkxMemo::CopyToClipboard},
      {"Paste", &TkxMemo::PasteFromClipboard}, {"Delete", &TkxMemo::DeleteSelection}, {"Select All", &TkxMemo::SelectAll}};
  TWeakRef<TkxMemo> self(this);
  for (const auto& [caption, action] : items)
    menu->Add(caption, [self, action = action](TObject*) {
      if (TkxMemo* m = self.Get()) (m->*action)();
    });
  return menu;
}

void TkxMemo::UpdatePopupMenu() {
  if (!menu_) return;
  const std::u16string sel = SelText();
  const bool selected = !sel.empty(), password = passwordChar_ != 0;
  auto enable = [this](const std::string& Caption, bool Enabled) {
    for (int i = 0; i < menu_->Count(); ++i)
      if (menu_->Items(i)->Caption() == Caption) menu_->Items(i)->SetEnabled(Enabled);
  };
  enable("Undo", !undo_->Empty() && !readOnly_);
  enable("Cut", selected && !password && !readOnly_);
  enable("Copy", selected && !password);
  enable("Paste", !readOnly_ && ClipboardHasText() && !GetClipboardText().empty());
  enable("Delete", selected && !readOnly_);
  // Disabled when the whole text is already selected, and for an empty text, where both strings
  // are empty.
  enable("Select All", sel != Text());
}

// ---- painting

TSelArea TkxMemo::SelectionRects() {
  TSelArea rects;
  if (!selActive_) return rects;
  const TkxCaretPos s = SelectionStart(), e = SelectionEnd();
  const float top = TopLine(), visible = VisibleLines(), lh = LineHeight();
  int from = s.Line, to = e.Line;
  const bool startCut = top > float(s.Line);
  if (startCut) from = int(Round(top));
  const bool endCut = top + visible - 1 < float(e.Line);
  if (endCut) to = std::max(from, int(Round(top + visible - 1)));
  for (int l = from; l <= to && l < LineCount(); ++l) {
    const TkxPoint a = CaretToPoint({l, 0}), b = CaretToPoint({l, model_.LineLength(l)});
    rects.push_back(RectOf(a.X, a.Y, b.X, a.Y + lh));
  }
  // The ends are trimmed below through front and back, which need at least one rectangle.
  if (rects.empty()) return rects;
  // The first and last lines are trimmed to the selection only if the view did not cut them off;
  // otherwise the rectangle belongs to a middle line, selected in full.
  if (!startCut) rects.front().Left = CaretToPoint(s).X;
  if (!endCut) rects.back().Right = CaretToPoint(e).X;
  return rects;
}

void TkxMemo::DrawLines(TkxCanvas* Canvas) {
  Canvas->Font().Assign(*Font());
  if (LineCount() == 0) return;
  const float top = TopLine();
  const TkxRect area = TextRect();
  const int first = std::max(0, int(Trunc(top)));
  // The line cut by the bottom edge is drawn too; the clip cuts it.
  const int last = std::min(LineCount() - 1, int(std::ceil(top + VisibleLines() - 1)));
  const float opacity = GetAbsoluteOpacity();
  const TkxRect clip = GetLocalRect();
  const float lh = LineHeight();
  for (int l = first; l <= last; ++l) {
    const TkxPoint p = CaretToPoint({l, 0});
    if (passwordChar_ == 0) {
      // The rectangle reaches beyond the text area so that it does not limit a long line;
      // PaintContent has already clipped the canvas to the area.
      const TkxRect r = RectOf(p.X, p.Y, std::max(1000.0f, area.Right), std::max(1000.0f, p.Y + lh));
      Canvas->FillText(r, clip, Line(l), false, opacity, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignNear);
    } else {
      const float pw = PasswordCharWidth();
      const int n = int(Line(l).size());
      for (int i = 0; i < n; ++i) {
        TkxRect cell = RectOf(p.X + float(i) * pw, p.Y, p.X + float(i + 1) * pw, p.Y + lh);
        // A cell outside the area becomes empty and DrawPasswordChar skips it.
        IntersectRect(cell, cell, area);
        DrawPasswordChar(Canvas, cell, false);
      }
    }
  }
}

void TkxMemo::DrawSelectedText(TkxCanvas* Canvas) {
  if (!selActive_) return;
  const TkxCaretPos s = SelectionStart(), e = SelectionEnd();
  const TkxRect area = TextRect();
  const float lh = LineHeight();
  const float opacity = GetAbsoluteOpacity();
  Canvas->Font().Assign(*Font());
  for (int l = std::max(s.Line, int(Trunc(TopLine()))); l <= e.Line && l < LineCount(); ++l) {
    const std::u16string line = Line(l);
    // The first line starts at the selection's start and the last stops at its end; lines between
    // are taken whole. Lines with nothing selected are skipped.
    const int a = l == s.Line ? s.Pos : 0, b = l == e.Line ? std::min(e.Pos, int(line.size())) : int(line.size());
    if (b <= a) continue;
    const TkxPoint p = CaretToPoint({l, a});
    if (passwordChar_ == 0) {
      Canvas->FillText(RectOf(p.X, p.Y, std::max(1000.0f, area.Right), p.Y + lh), GetLocalRect(),
                       line.substr(std::size_t(a), std::size_t(b - a)), false, opacity, TkxTextAlign::kxTextAlignNear,
                       TkxTextAlign::kxTextAlignNear);
    } else {
      const float pw = PasswordCharWidth();
      for (int i = 0; i < b - a; ++i) {
        TkxRect cell = RectOf(p.X + float(i) * pw, p.Y, p.X + float(i + 1) * pw, p.Y + lh);
        IntersectRect(cell, cell, area);
        DrawPasswordChar(Canvas, cell, true);
      }
    }
  }
}

// A dot in the middle of the cell, in the fill the painter set (the font's colour).
void TkxMemo::DrawPasswordChar(TkxCanvas* Canvas, const TkxRect& Cell, bool) {
  Canvas->Font().Assign(*Font());
  // The dot takes 0.6 of the cell's smaller side: in a cell 10 by 20 it is 6 across and starts 2
  // from the left and 7 from the top.
  const float side = std::min(Cell.Right - Cell.Left, Cell.Bottom - Cell.Top) * 0.6f;
  if (side <= 0) return;
  const float x = (Cell.Left + Cell.Right - side) / 2, y = (Cell.Top + Cell.Bottom - side) / 2;
  Canvas->FillEllipse(RectOf(x, y, x + side, y + side), GetAbsoluteOpacity());
}

void TkxMemo::PaintContent(TkxCanvas* Canvas) {
  if (!Canvas) return;
  // Declared before the clip and the fill are changed, so that it holds the state the canvas came
  // with.
  TkxCanvasSaveState state(*Canvas);
  const TkxRect area = TextRect();
  Canvas->IntersectClipRect(area);
  Canvas->Fill().Assign(*FontFill());
  DrawLines(Canvas);
  const float opacity = GetAbsoluteOpacity();
  if (IsFocused() || !hideSelection_) {
    TkxBrush selection(TkxBrushStyle::kxBrushSolid, 0x802A8ADFu);
    Canvas->Fill().Assign(selection);
    // The selection is painted over the text already drawn, and the caret after both. Each
    // rectangle is cut to the area because a scrolled line can begin or end outside it.
    for (TkxRect r : SelectionRects()) {
      IntersectRect(r, r, area);
      Canvas->FillRect(r, 2, 2, AllCorners(), opacity);
    }
  }
  if (IsFocused()) {
    // The fill still holds the selection's brush, so the font's fill is set again for the caret.
    Canvas->Fill().Assign(*FontFill());
    const TkxPoint p = CaretToPoint(caret_);
    Canvas->FillRect(RectOf(p.X, p.Y, p.X + 2, p.Y + Font()->Size() + 2), 0, 0, AllCorners(), opacity);
  }
}

}  // namespace kx
