// The property inspector. Rows are rebuilt whenever the selected object changes; one editor at a
// time covers the selected row's value label. Values are read and written through the class
// information of the row's instance, and a value a setter refuses leaves the property and its
// label as they were: the refusal is shown to the user and never leaves the editor.
#include "kx_property_tree.h"

#include <algorithm>

#include "kx_application.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_flag_guard.h"
#include "kx_font.h"
#include "kx_numtext.h"
#include "kx_property_editors.h"
#include "kx_scene_update_lock.h"
#include "kx_streaming.h"
#include "kx_update_block.h"

namespace kx {

KX_IMPLEMENT_CLASS(TkxInspector) {
  b.Property("SelectedObject", &TkxInspector::SelectedObject, &TkxInspector::SetSelectedObject);
  b.Property("DisabledProperties", &TkxInspector::DisabledProperties, &TkxInspector::SetDisabledProperties);
}

namespace {

// The value column starts at 120 + 2 + 2 = 124: divider position, divider width, then the gap
// before a label.
constexpr float kDividerX = 120;
constexpr float kDividerWidth = 2;
constexpr float kLabelGap = 2;

bool IsStringKind(TPropKind K) { return K == TPropKind::pkString || K == TPropKind::pkWString; }

// The names of an enumeration's or a Boolean's values, lowest first.
std::vector<std::u16string> ChoiceNames(const TPropInfo& Prop) {
  if (Prop.Kind() == TPropKind::pkBoolean) return {u"False", u"True"};
  std::vector<std::u16string> names;
  // The position in the list is the ordinal, which PropertyValueText and the choice editor rely
  // on; without enumeration information the list is empty.
  if (const TEnumInfo* info = Prop.EnumInfo())
    for (int i = 0; i < info->Count(); ++i) names.push_back(Utf8ToUtf16(info->Name(i)));
  return names;
}

// What a value label shows of a value: its first line, and no more characters than a row can
// show. A label lays out all it holds at every paint (a memo's million characters took half a
// second a paint), and a text of several lines would show its middle ones.
std::u16string LabelText(std::u16string Value) {
  constexpr std::size_t kMaxLabelChars = 1000;
  // With no line break the search gives npos, so the minimum is the limit. "ab\ncd" gives 2 and
  // shows "ab"; a single line of 1000 characters or fewer is left whole.
  std::size_t end = std::min(Value.find_first_of(u"\r\n"), kMaxLabelChars);
  if (end < Value.size()) {
    // A character of two code units is not cut in half.
    if (end > 0 && Value[end - 1] >= 0xD800 && Value[end - 1] <= 0xDBFF) --end;
    Value.resize(end);
  }
  return Value;
}

}  // namespace

// Gives the full text of a value: the text editor takes it as it is, while labels pass it through
// LabelText first. It runs the property's getter, so it can raise.
std::u16string PropertyValueText(const TObject* Instance, const TPropInfo& Prop) {
  switch (Prop.Kind()) {
    case TPropKind::pkInteger: return Utf8ToUtf16(IntToText(Prop.GetOrd(Instance)));
    case TPropKind::pkEnumeration:
    case TPropKind::pkBoolean: {
      const std::vector<std::u16string> names = ChoiceNames(Prop);
      const std::int64_t v = Prop.GetOrd(Instance);
      // An ordinal outside the names, such as 5 among three, gives empty text instead of reading
      // past the list.
      return v >= 0 && v < std::int64_t(names.size()) ? names[std::size_t(v)] : std::u16string();
    }
    case TPropKind::pkFloat: {
      const double v = Prop.GetFloat(Instance);
      // A single is formatted as a float, because widened to double 0.1f is about 0.10000000149
      // and the extra digits could show.
      return Utf8ToUtf16(Prop.IsSingle() ? FloatToText(float(v)) : FloatToText(v));
    }
    case TPropKind::pkWString: return Prop.GetWStr(Instance);
    case TPropKind::pkClass:
    case TPropKind::pkComponent:
    case TPropKind::pkCollection: {
      const TObject* value = Prop.GetObject(Instance);
      // An object is represented by its class name alone, and a null one by empty text.
      return value ? Utf8ToUtf16(value->ClassName()) : std::u16string();
    }
    case TPropKind::pkMethod: return {};
    default: return Utf8ToUtf16(GetPropText(Instance, Prop));
  }
}

TkxInspector::TkxInspector() : disabledProperties_(std::make_unique<TStringList>()) {}

TkxInspector::~TkxInspector() = default;

void TkxInspector::Initialize() {
  inherited::Initialize();
  // The handlers hold a weak reference, so a change reported after the inspector is gone does
  // nothing.
  TWeakRef<TkxInspector> self(this);
  auto changed = [self](TObject* Sender) {
    if (TkxInspector* inspector = self.Get()) inspector->ValueChanged(Sender);
  };

  divider_ = Create<TkxRectangle>(this);
  divider_->SetStored(false);
  divider_->SetLocked(true);
  divider_->SetResourceName("inspectordivider");
  // The qualified call bypasses any AddObject override further down. Divider and editors are
  // placed in the inspector's own coordinates, which is why PlaceEditor adds the position of
  // Content.
  TkxControl::AddObject(divider_);
  divider_->SetBounds(kDividerX, 0, kDividerWidth, Height());

  editButton_ = Create<TkxButton>(this);
  editButton_->SetResourceName("inspectorEditor");
  editButton_->SetResource("inspectorbuttonstyle");
  // All three editors are created once, start hidden and are reused for every row; ShowValueEditor
  // decides which one is visible.
  editButton_->SetVisible(false);
  editButton_->SetStored(false);
  editButton_->OnClick = changed;
  TkxControl::AddObject(editButton_);

  textEditor_ = Create<TkxTextBox>(this);
  textEditor_->SetResourceName("inspectorEditor");
  textEditor_->Padding()->SetRect(RectOf(0, 0, 0, 0));
  textEditor_->SetResource("inspectoreditstyle");
  textEditor_->SetStored(false);
  textEditor_->SetVisible(false);
  textEditor_->OnChange = changed;
  TkxControl::AddObject(textEditor_);

  choiceEditor_ = Create<TkxPopupBox>(this);
  choiceEditor_->SetResourceName("inspectorEditor");
  choiceEditor_->SetResource("inspectorpopupboxstyle");
  choiceEditor_->SetStored(false);
  choiceEditor_->SetTextAlign(TkxTextAlign::kxTextAlignNear);
  choiceEditor_->SetVisible(false);
  choiceEditor_->OnChange = changed;
  TkxControl::AddObject(choiceEditor_);

  SetClipChildren(true);
}

// Rows come first, since ShowValueEditor looks up the selected item in them. The raw pointer is
// kept beside the reference so that Notification can compare addresses; selecting the same
// component again does nothing.
void TkxInspector::SetSelectedObject(TComponent* Value) {
  if (Value == SelectedObject()) return;
  selectedObject_ = Value;
  selectedRaw_ = Value;
  RebuildRows();
  ShowValueEditor();
}

void TkxInspector::ForgetWatched() {
  for (TComponent* c : watched_) c->RemoveFreeNotification(this);
  watched_.clear();
}

// Rows already listed stay as they are; the names are consulted in AddRows, so a new list shows
// its effect at the next rebuild.
void TkxInspector::SetDisabledProperties(const TStringList* Value) { disabledProperties_->Assign(Value); }

void TkxInspector::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Only components that AddRows registered matter here. The entry is taken off the list before
  // RebuildRows, whose ForgetWatched would otherwise call into the component that is going away.
  const auto it = std::find(watched_.begin(), watched_.end(), AComponent);
  if (it == watched_.end()) return;
  // No row may outlive what it reads from.
  watched_.erase(it);
  if (IsDestroying()) return;
  if (AComponent == selectedRaw_) {
    selectedObject_.Reset();
    selectedRaw_ = nullptr;
  }
  // If a nested component went, the selection stays and its rows are listed again. If the selected
  // one went, the selection is null by now, so the list ends up empty and no editor shows.
  RebuildRows();
  ShowValueEditor();
}

// Visibility is the only record of which editor is in use. ShowValueEditor hides all three before
// it shows one, so the order of these tests does not matter.
TkxControl* TkxInspector::ActiveEditor() const {
  if (choiceEditor_ && choiceEditor_->Visible()) return choiceEditor_;
  if (textEditor_ && textEditor_->Visible()) return textEditor_;
  if (editButton_ && editButton_->Visible()) return editButton_;
  return nullptr;
}

// The result points into rows_ and is valid only until the next RebuildRows. Callers that go on to
// run setters or dialogs copy the row first.
const TkxInspector::TRow* TkxInspector::RowOf(const TkxTreeViewItem* Item) const {
  if (!Item) return nullptr;
  for (const TRow& row : rows_)
    if (row.Item.Get() == Item) return &row;
  return nullptr;
}

// Path is the dotted way down from the selected object, as AddRows builds it; null when no row has
// it.
TkxTreeViewItem* TkxInspector::RowByPath(const std::string& Path) const {
  for (const TRow& row : rows_)
    if (SameName(row.Path, Path)) return row.Item.Get();
  return nullptr;
}

TkxLabel* TkxInspector::ValueLabel(const TkxTreeViewItem* Row) const {
  const TRow* row = RowOf(Row);
  return row ? row->Label.Get() : nullptr;
}

// Throws away every row and lists the selected object afresh. It does not choose an editor, so
// callers follow it with ShowValueEditor.
void TkxInspector::RebuildRows() {
  TWeakRef<TkxInspector> self(this);
  {
    TkxSceneUpdateLock lock(Scene());
    // While this is set, ShowValueEditor, CommitPendingText and ValueChanged return at once, so
    // nothing acts on a half-built list.
    TkxFlagGuard arranging(arrangingRows_, true);
    {
      // This block has its own scope because ArrangeChildren skips its work while updating;
      // PlaceLabels must run after the block has ended.
      TkxUpdateBlock update(*this);
      for (TkxControl* editor : {static_cast<TkxControl*>(editButton_), static_cast<TkxControl*>(textEditor_),
                                 static_cast<TkxControl*>(choiceEditor_)})
        if (editor) editor->ObjectTag = nullptr;
      // The links go before the items: whatever Clear calls back into finds no row that names an
      // item being removed.
      rows_.clear();
      ForgetWatched();
      Clear();
      if (TComponent* selected = SelectedObject()) {
        std::vector<const TObject*> path;
        AddRows(this, selected, "", path);
      }
    }
    PlaceLabels();
  }
  if (self) RequestRepaint();
}

// Adds one row per property of Instance and descends into object values. Path holds the instances
// open between the selected object and this one. With A referring to B and B back to A, the second
// A is stopped, while an object reached through two sibling properties is listed under both.
void TkxInspector::AddRows(TkxObject* Parent, TObject* Instance, const std::string& Prefix,
                           std::vector<const TObject*>& Path) {
  if (!Instance) return;
  // An object that refers back to one on the way down gets no rows again.
  if (std::find(Path.begin(), Path.end(), Instance) != Path.end()) return;
  Path.push_back(Instance);
  // Told when it goes, so that no row outlives what it shows.
  if (auto* component = dynamic_cast<TComponent*>(Instance); component && component != this) {
    watched_.push_back(component);
    component->FreeNotification(this);
  }
  for (const TPropInfo* prop : Instance->ClassInfo().Properties()) {
    if (prop->Kind() == TPropKind::pkMethod) continue;
    // The bare property name is compared, so a disabled name is left out at every depth.
    if (disabledProperties_->IndexOf(prop->Name()) >= 0) continue;
    auto* item = Create<TkxTreeViewItem>(this);
    item->SetLocked(true);
    item->SetStored(false);
    item->SetText(Utf8ToUtf16(prop->Name()));
    item->ObjectTag = Instance;
    item->StringTag = prop->Name();
    item->SetParent(Parent);

    auto* label = Create<TkxLabel>(this);
    label->SetResourceName("inspectorEditor");
    label->SetLocked(true);
    label->SetStored(false);
    label->SetTextAlign(TkxTextAlign::kxTextAlignNear);
    label->SetWordWrap(false);
    // Only shows the value: presses and the wheel reach the inspector through it.
    label->SetHitTest(false);
    label->SetParent(item);

    TRow row;
    row.Item = item;
    row.Instance = Instance;
    row.Prop = prop;
    row.Label = label;
    // With the prefix "Font." and a property "Size" the path is "Font.Size"; the recursive call
    // below gets its prefix by adding a dot to this.
    row.Path = Prefix + prop->Name();
    // The row is recorded before its value is read, so it exists even if the getter raises. The
    // recursion uses the local row, since adding nested rows may reallocate rows_.
    rows_.push_back(row);
    // A getter that raises leaves its row empty; the other rows are still listed.
    try {
      label->SetText(LabelText(PropertyValueText(Instance, *prop)));
      if (IsObjectKind(prop->Kind()))
        if (TObject* value = prop->GetObject(Instance)) {
          // Nested rows start collapsed. A value that is itself a TkxObject shows its class name
          // but gets no rows of its own, which keeps the listing out of the object tree.
          item->SetIsExpanded(false);
          if (!dynamic_cast<TkxObject*>(value)) AddRows(item, value, row.Path + ".", Path);
        }
    } catch (const std::exception&) {
      label->SetText(u"");
    }
  }
  // Taken off again so that only ancestors block a repeat, not objects already listed elsewhere.
  Path.pop_back();
}

void TkxInspector::PlaceLabels() {
  if (!Content()) return;
  const float x = divider_ ? divider_->Position()->X() + divider_->Width() + kLabelGap : kDividerX;
  for (const TRow& row : rows_) {
    TkxTreeViewItem* item = row.Item.Get();
    TkxLabel* label = row.Label.Get();
    if (!item || !label) continue;
    // Every value lines up right of the divider, however deep its row is nested.
    const float offset = AbsoluteToLocal(item->LocalToAbsolute(PointOf(0, 0))).X;
    // Label bounds are relative to the item, so the item's own offset is taken off: for a row
    // starting at 20, 124 - 20 = 104. An inspector narrower than the value column gives width 0,
    // not a negative one.
    label->SetBounds(x - offset, 0, std::max(0.0f, Width() - x), ItemHeight() + 2);
  }
}

// Puts the editor that suits the selected property over its value label, or none when nothing
// suitable is selected. Every call first undoes the previous one, so it can be repeated freely.
void TkxInspector::ShowValueEditor() {
  if (arrangingRows_) return;
  TWeakRef<TkxInspector> self(this);
  TkxControl* shown = nullptr;
  {
    TkxSceneUpdateLock lock(Scene());
    // Filling an editor can fire its OnChange. With the flag set ValueChanged ignores that, so
    // merely showing a value never writes it back to the property.
    TkxFlagGuard arranging(arrangingRows_, true);
    for (TkxControl* editor : {static_cast<TkxControl*>(editButton_), static_cast<TkxControl*>(textEditor_),
                               static_cast<TkxControl*>(choiceEditor_)}) {
      if (!editor) continue;
      // The label it covered shows again.
      for (const TRow& row : rows_)
        if (row.Label.Get() && editor->ObjectTag == row.Label.Get()) row.Label->SetVisible(true);
      editor->ObjectTag = nullptr;
      editor->SetVisible(false);
    }
    const TRow* row = RowOf(Selected());
    if (row && row->Item.Get() && SelectedObject()) {
      const TPropInfo& prop = *row->Prop;
      const TPropKind kind = prop.Kind();
      if (IsObjectKind(kind)) {
        editButton_->SetText(u"Edit...");
        shown = editButton_;
      } else if (kind == TPropKind::pkEnumeration || kind == TPropKind::pkBoolean) {
        choiceEditor_->Items()->Clear();
        // Cleared first, so an ordinal without a name leaves nothing chosen instead of the
        // previous row's choice.
        choiceEditor_->SetItemIndex(-1);
        for (const std::u16string& name : ChoiceNames(prop)) choiceEditor_->Items()->Add(name);
        const std::int64_t v = prop.GetOrd(row->Instance);
        if (v >= 0 && v < choiceEditor_->Items()->Count()) choiceEditor_->SetItemIndex(int(v));
        shown = choiceEditor_;
      } else if (kind != TPropKind::pkMethod) {
        // Remembers what the editor was given. CommitPendingText and RefreshValues compare against
        // it to tell whether the user has typed anything.
        editorText_ = PropertyValueText(row->Instance, prop);
        textEditor_->SetText(editorText_);
        if (IsStringKind(kind)) textEditor_->SelectAll();
        shown = textEditor_;
      }
      if (shown) {
        shown->SetVisible(true);
        shown->SetLocked(true);
        shown->SetStored(false);
        if (TkxLabel* label = row->Label.Get()) {
          // The tag links the editor to the label it covers; the next call uses it to find that
          // label and show it again.
          shown->ObjectTag = label;
          label->SetVisible(false);
        }
        // Must follow SetVisible, because PlaceEditor finds its editor through ActiveEditor, which
        // goes by visibility.
        PlaceEditor();
        if (TkxTreeViewSelection* h = Highlight(); h && Content())
          h->SetWidth(std::max(0.0f, divider_->Position()->X() - h->Position()->X() - Content()->Position()->X()));
      }
    }
  }
  if (!self) return;
  // Focus moves only after the lock and the flag are released, so events it causes are handled
  // normally. Those may destroy the inspector, hence the second check of self.
  if (shown) shown->SetFocus();
  if (self) RequestRepaint();
}

// With the divider at 120, width 2, and Content at 1, the editor starts at 123 and takes the
// remaining width less a visible scroll bar. Its height on the page follows the selection
// highlight, so that must be in place first.
void TkxInspector::PlaceEditor() {
  TkxControl* editor = ActiveEditor();
  if (!editor || !Selected() || !Content() || !divider_) return;
  const float x = divider_->Position()->X() + divider_->Width() + Content()->Position()->X();
  float w = Width() - divider_->Position()->X() - divider_->Width() - Content()->Position()->X();
  if (ScrollBar() && ScrollBar()->Visible()) w -= ScrollBar()->Width();
  const float y = Content()->Position()->Y() + (Highlight() ? Highlight()->Position()->Y() : 0);
  editor->SetBounds(x, y, std::max(0.0f, w), ItemHeight());
}

void TkxInspector::ArrangeChildren() {
  inherited::ArrangeChildren();
  // A layout in the middle of an update would place labels against rows that are still changing.
  if (Updating()) return;
  if (divider_) divider_->SetBounds(kDividerX, 0, kDividerWidth, Height());
  if (TkxTreeViewSelection* h = Highlight(); h && divider_)
    h->SetWidth(std::max(0.0f, divider_->Position()->X() - h->Position()->X()));
  PlaceLabels();
  PlaceEditor();
}

void TkxInspector::ArrangeItems() {
  inherited::ArrangeItems();
  // Laying out the items can move the selected row, so the editor is moved along with it.
  PlaceEditor();
}

// The order matters: the pending text is written while Selected() still names the old row, and the
// editor is chosen only once the new item is selected.
void TkxInspector::SetSelected(TkxTreeViewItem* Item) {
  if (Item == Selected()) return;
  // What was typed into the old row is kept before the editor moves on.
  CommitPendingText();
  TWeakRef<TkxInspector> self(this);
  inherited::SetSelected(Item);
  if (self) ShowValueEditor();
}

void TkxInspector::CommitPendingText() {
  if (arrangingRows_ || !textEditor_ || !textEditor_->Visible()) return;
  const TRow* row = RowOf(Selected());
  // Text equal to what the editor was given is not written, so moving through rows runs no
  // setters.
  if (!row || !SelectedObject() || textEditor_->Text() == editorText_) return;
  // A copy, because the setter may cause the rows to be rebuilt and leave the pointer dangling.
  const TRow copy = *row;
  WriteText(copy, textEditor_->Text());
}

void TkxInspector::RefreshLabel(const TRow& Row) {
  TkxLabel* label = Row.Label.Get();
  if (!label) return;
  try {
    label->SetText(LabelText(PropertyValueText(Row.Instance, *Row.Prop)));
  } catch (const std::exception&) {
    label->SetText(u"");
  }
}

void TkxInspector::RefreshValues() {
  if (!SelectedObject()) return;
  // Runs over a copy, so a change to rows_ during the reads cannot upset the loop.
  for (const TRow& row : std::vector<TRow>(rows_)) RefreshLabel(row);
  // The editor shows the new value unless the user has typed into it.
  if (const TRow* row = RowOf(Selected()); row && textEditor_->Visible() && textEditor_->Text() == editorText_) {
    // Keeps the SetText below from being taken for the user's typing and written back.
    TkxFlagGuard arranging(arrangingRows_, true);
    try {
      editorText_ = PropertyValueText(row->Instance, *row->Prop);
    } catch (const std::exception&) {
      return;
    }
    textEditor_->SetText(editorText_);
  }
}

// The setter can run arbitrary code, including code that frees the inspector, so self is checked
// after it on both paths. A refusal restores the old text before the error is shown.
void TkxInspector::WriteText(const TRow& Row, const std::u16string& Text) {
  TWeakRef<TkxInspector> self(this);
  try {
    SetPropValue(Row.Instance, *Row.Prop, TValue(Text));
  } catch (...) {
    // The property keeps its value; the editor and the label show it again.
    if (!self) return;
    if (SelectedObject()) {
      editorText_ = PropertyValueText(Row.Instance, *Row.Prop);
      if (textEditor_->Visible() && RowOf(Selected()) && RowOf(Selected())->Item.Get() == Row.Item.Get()) {
        TkxFlagGuard arranging(arrangingRows_, true);
        textEditor_->SetText(editorText_);
      }
    }
    Application().HandleException(std::current_exception());
    return;
  }
  if (!self || !SelectedObject()) return;
  // Marks the text as written, so CommitPendingText does not write it a second time. The label is
  // read back from the property: if a setter limits 500 to 100, the label shows 100.
  editorText_ = Text;
  RefreshLabel(Row);
}

void TkxInspector::WriteChoice(const TRow& Row, int Index) {
  TWeakRef<TkxInspector> self(this);
  try {
    // The list position is the value itself: for a Boolean 0 is False and 1 is True, for an
    // enumeration it is the ordinal.
    SetPropValue(Row.Instance, *Row.Prop, Row.Prop->Kind() == TPropKind::pkBoolean ? TValue(Index != 0) : TValue(Index));
  } catch (...) {
    if (!self) return;
    if (SelectedObject()) {
      // Without the flag, putting the old choice back would arrive in ValueChanged as a new
      // choice.
      TkxFlagGuard arranging(arrangingRows_, true);
      const std::int64_t v = Row.Prop->GetOrd(Row.Instance);
      if (v >= 0 && v < choiceEditor_->Items()->Count()) choiceEditor_->SetItemIndex(int(v));
    }
    Application().HandleException(std::current_exception());
    return;
  }
  if (self && SelectedObject()) RefreshLabel(Row);
}

// Picks the editor by the value's actual class. A null value, or one of a class not tested here,
// does nothing.
void TkxInspector::EditObjectValue(const TRow& Row) {
  TObject* value = Row.Prop->GetObject(Row.Instance);
  if (!value) return;
  if (auto* font = dynamic_cast<TkxFont*>(value)) {
    EditFontWithDialog(*font);
    if (auto* visual = dynamic_cast<TkxVisualObject*>(SelectedObject())) visual->RequestRepaint();
  } else if (auto* path = dynamic_cast<TkxPathData*>(value)) {
    EditPathData(*path, SelectedObject());
  } else if (auto* bitmap = dynamic_cast<TkxBitmap*>(value)) {
    if (EditBitmap(*bitmap))
      if (auto* visual = dynamic_cast<TkxVisualObject*>(SelectedObject())) visual->RequestRepaint();
  } else if (auto* brush = dynamic_cast<TkxBrush*>(value)) {
    // The brush designer is modeless: it edits the brush in place while it stays open.
    EditObjectBrush(brush, SelectedObject());
  }
}

// The one handler behind all three editors. Sender tells them apart, and the visibility test drops
// events from an editor that is not in use.
void TkxInspector::ValueChanged(TObject* Sender) {
  if (arrangingRows_ || !SelectedObject()) return;
  const TRow* found = RowOf(Selected());
  if (!found) return;
  // The handlers below may rebuild the rows.
  const TRow row = *found;
  TWeakRef<TkxInspector> self(this);
  if (Sender == editButton_ && editButton_->Visible()) {
    // Whatever an editor raises is shown here and goes no further, and the values are refreshed
    // even then, since the object may have been changed before the failure.
    try {
      EditObjectValue(row);
    } catch (...) {
      Application().HandleException(std::current_exception());
    }
    // An editor changes the object as a whole: every row may show something new.
    if (self) RefreshValues();
  } else if (Sender == textEditor_ && textEditor_->Visible()) {
    WriteText(row, textEditor_->Text());
  } else if (Sender == choiceEditor_ && choiceEditor_->Visible()) {
    WriteChoice(row, choiceEditor_->ItemIndex());
  }
}

void RegisterInspectorClasses() {
  RegisterClasses<TkxInspector>();
  RegisterObjectCategory("Design", {&TkxInspector::StaticClassInfo()});
}

}  // namespace kx
