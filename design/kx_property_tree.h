#pragma once
// TkxInspector: a tree view listing the published properties of one component, one row per
// property (nested rows for the properties of owned objects), with one value editor at a time
// over the selected row: a text box, a choice box or an "Edit..." button.
#include <memory>
#include <string>
#include <vector>

#include "kx_buttons.h"
#include "kx_component.h"
#include "kx_control.h"
#include "kx_popup_box.h"
#include "kx_rtti.h"
#include "kx_shape.h"
#include "kx_string_list.h"
#include "kx_text_control.h"
#include "kx_textbox.h"
#include "kx_treeview.h"

namespace kx {

class TkxInspector : public TkxTreeView {
  KX_CLASS(TkxInspector, TkxTreeView)
  TkxInspector();
  ~TkxInspector() override;
  void Initialize() override;

  // A weak reference: it reads null, and the rows go, once the component is destroyed.
  TComponent* SelectedObject() const { return selectedObject_.Get(); }
  void SetSelectedObject(TComponent* Value);
  // Names of properties that get no row; read at the next rebuild.
  TStringList* DisabledProperties() const { return disabledProperties_.get(); }
  void SetDisabledProperties(const TStringList* Value);

  void RebuildRows();
  // Places the fitting editor over the selected row's value.
  void ShowValueEditor();
  // Reads every row's value again (the object was changed from elsewhere); a text being typed
  // is kept.
  void RefreshValues();

  TkxRectangle* Divider() const { return divider_; }
  TkxButton* EditButton() const { return editButton_; }
  TkxTextBox* TextEditor() const { return textEditor_; }
  TkxPopupBox* ChoiceEditor() const { return choiceEditor_; }
  // The visible editor, or null.
  TkxControl* ActiveEditor() const;

  // The row of a property by its dotted path from the selected object ("Font.Size"), or null.
  TkxTreeViewItem* RowByPath(const std::string& Path) const;
  // The label that shows a row's value, or null.
  TkxLabel* ValueLabel(const TkxTreeViewItem* Row) const;

  void SetSelected(TkxTreeViewItem* Item) override;
  void ArrangeChildren() override;
  void ArrangeItems() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  struct TRow {
    TWeakRef<TkxTreeViewItem> Item;
    TObject* Instance = nullptr;
    const TPropInfo* Prop = nullptr;
    TWeakRef<TkxLabel> Label;
    std::string Path;
  };
  const TRow* RowOf(const TkxTreeViewItem* Item) const;
  void AddRows(TkxObject* Parent, TObject* Instance, const std::string& Prefix,
               std::vector<const TObject*>& Path);
  void PlaceLabels();
  void PlaceEditor();
  void ValueChanged(TObject* Sender);
  // Writes the text editor's text to the selected row when it differs from what it was given.
  void CommitPendingText();
  void WriteText(const TRow& Row, const std::u16string& Text);
  void WriteChoice(const TRow& Row, int Index);
  void EditObjectValue(const TRow& Row);
  void RefreshLabel(const TRow& Row);

  // Unwatches every component that rows read from.
  void ForgetWatched();

  TWeakRef<TComponent> selectedObject_;
  // Compared with what goes (the weak reference reads null by then).
  const TComponent* selectedRaw_ = nullptr;
  // The selected object and the components nested rows read from, told to us when they go.
  std::vector<TComponent*> watched_;
  std::unique_ptr<TStringList> disabledProperties_;
  TkxRectangle* divider_ = nullptr;
  TkxButton* editButton_ = nullptr;
  TkxTextBox* textEditor_ = nullptr;
  TkxPopupBox* choiceEditor_ = nullptr;
  std::vector<TRow> rows_;
  bool arrangingRows_ = false;
  // The text the text editor was given for its row.
  std::u16string editorText_;
};

// The text a row shows for a property's value.
std::u16string PropertyValueText(const TObject* Instance, const TPropInfo& Prop);

// Registers TkxInspector for streaming and under the category "Design".
void RegisterInspectorClasses();

}  // namespace kx
