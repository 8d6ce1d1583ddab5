#pragma once
// TkxStyleDesigner: the modal window that edits the style tree of a TkxResources component: the
// tree's objects on the left, one style at a time in a design-time scene in the middle, the
// inspector on the right, and a bar for loading, saving and applying. Built from its linked-in
// form data. EditResources opens it; while it is open its own design hook,
// TkxStyleIDEDesigner, stands in ActiveDesigner.
#include <string>
#include <unordered_map>
#include <vector>

#include "kx_buttons.h"
#include "kx_component.h"
#include "kx_custom_scene.h"
#include "kx_designer.h"
#include "kx_dialogs.h"
#include "kx_dsgn.h"
#include "kx_expander.h"
#include "kx_forms.h"
#include "kx_keys.h"
#include "kx_layouts.h"
#include "kx_property_tree.h"
#include "kx_shape.h"
#include "kx_string_list.h"
#include "kx_style_resources.h"
#include "kx_treeview.h"

namespace kx {

class TkxStyleDesigner : public TForm {
  KX_CLASS(TkxStyleDesigner, TForm)
public:
  ~TkxStyleDesigner() override;
  void Initialize() override;

  // Components bound by name from the form data.
  TkxScene* kxScene1 = nullptr;
  TkxLayout* Root1 = nullptr;
  TkxExpander* Expander1 = nullptr;
  TkxTreeView* ObjectsTree = nullptr;
  TkxScene* kxScene2 = nullptr;
  TkxLayout* Root2 = nullptr;
  TkxExpander* Expander2 = nullptr;
  TkxInspector* Inspector = nullptr;
  TkxScene* DesignScene = nullptr;
  TkxScene* kxScene3 = nullptr;
  TkxLayout* Root4 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TkxButton* Button1 = nullptr;
  TkxButton* Button2 = nullptr;
  TkxButton* Button3 = nullptr;
  TkxButton* btnClear = nullptr;
  TkxButton* btnLoadDefault = nullptr;
  TkxButton* btnBack = nullptr;
  TkxRectangle* rectBack = nullptr;
  TkxBrushDialog* kxBrushDialog1 = nullptr;

  // Replaces the edited tree with the one in the object text of Lines and chooses its first
  // style; false, with everything left as it was, when the text is empty or does not read.
  bool LoadStyleText(const TStringList& Lines);
  // The edited tree as object text; Lines stays as it was when there is no tree.
  void SaveStyleText(TStringList& Lines);
  // Lists the edited tree's objects again; every style is hidden until it is chosen.
  void FillObjectsTree();

  // The edited tree's root, or null.
  TkxObject* EditedRoot() const;
  // The tree item that stands for Obj, or null; the object an item stands for, or null.
  TkxTreeViewItem* ItemOf(const TkxObject* Obj) const;
  TkxObject* ObjectOf(const TkxTreeViewItem* Item) const;
  // The style that holds Obj (the child of the root that Obj is or lies in), or null.
  TkxObject* StyleOf(TkxObject* Obj) const;

  // Handlers.
  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void btnClearClick(TObject* Sender);
  void btnLoadDefaultClick(TObject* Sender);
  void btnBackClick(TObject* Sender);
  void ObjectsTreeChange(TObject* Sender);
  void ObjectsTreeKeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);

private:
  class TObjectWatch;
  void ClearSelections();
  // Empties the object tree and forgets every link to the edited objects.
  void ClearObjectsTree();
  // Frees the edited root and puts NewRoot in its place, then lists it.
  void ReplaceRoot(TkxObject* NewRoot);
  void AddToTree(TkxObject* Obj, TkxTreeViewItem* ParentItem, TkxObject* Root);
  // An object was destroyed: an edited one takes its item along, an item its links.
  void ObjectGone(TkxObject* Obj);

  // Tree items and the objects they stand for, both ways.
  std::unordered_map<const TkxObject*, TWeakRef<TkxTreeViewItem>> itemOf_;
  std::unordered_map<const TkxObject*, TkxObject*> objectOf_;
  TOwnedPtr<TObjectWatch> watch_;
};

// The design hook of the open style designer: selections in its scene reach its tree and
// inspector, and inserted objects stay unnamed.
class TkxStyleIDEDesigner : public TkxDesigner {
public:
  void SelectInDesigner(TComponent* Root, TkxObject* Obj, const std::vector<TkxObject*>& Others) override;
  void NotifyModified(TComponent* Root) override;
  std::string MakeUniqueName(TComponent* Root, const std::string& ClassName) override;
  bool IsDesignSelected(TComponent* Root, TkxObject* Obj) override;
};

// Opens the style designer on Resources and, when the user applies, writes the edited tree back
// into its Resource text and returns true. Nothing happens without a component.
bool EditResources(TkxResources* Resources);
// The style designer while EditResources runs, else null.
TkxStyleDesigner* OpenStyleDesigner();

// Registers the designer's classes and its linked-in form data.
void RegisterStyleDesignerClasses();

}  // namespace kx
