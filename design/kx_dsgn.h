#pragma once
// The brush designer: a window whose whole surface is a scene in which a TkxBrush is edited live,
// one tab per brush style. EditObjectBrush opens it modelessly on a brush or on an object's
// brushes; TkxBrushDialog runs it modally on a brush of its own. Built from its linked-in form
// data.
#include <vector>

#include "kx_angle_button.h"
#include "kx_brush.h"
#include "kx_brushobject.h"
#include "kx_buttons.h"
#include "kx_colors.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_image.h"
#include "kx_iscene.h"
#include "kx_layouts.h"
#include "kx_listbox.h"
#include "kx_number_box.h"
#include "kx_popup_box.h"
#include "kx_sets.h"
#include "kx_tabcontrol.h"
#include "kx_text_control.h"
#include "kx_textbox.h"
#include "kx_window.h"

namespace kx {

using TkxBrushStyles = TSet<TkxBrushStyle>;

class TkxBrushDesign : public TForm {
  KX_CLASS(TkxBrushDesign, TForm)
public:
  // Components bound by name from the form data.
  TkxScene* kxDesigner = nullptr;
  TkxBackground* dsgnRoot = nullptr;
  TkxHudWindow* HudWindow1 = nullptr;
  TkxListBox* brushList = nullptr;
  TkxTabControl* brushTabControl = nullptr;
  TkxTabItem* tabNone = nullptr;
  TkxTabItem* tabSolid = nullptr;
  TkxTabItem* tabGradient = nullptr;
  TkxTabItem* tabBitmap = nullptr;
  TkxTabItem* tabRes = nullptr;
  TkxColorQuad* solidQuad = nullptr;
  TkxColorPicker* solidPicker = nullptr;
  TkxColorBox* solidColorRect = nullptr;
  TkxNumberBox* textSolidR = nullptr;
  TkxNumberBox* textSolidG = nullptr;
  TkxNumberBox* textSolidB = nullptr;
  TkxNumberBox* textSolidA = nullptr;
  TkxTextBox* textSolidHex = nullptr;
  TkxGradientEdit* gradEditor = nullptr;
  TkxColorQuad* gradQuad = nullptr;
  TkxColorPicker* gradPicker = nullptr;
  TkxColorBox* gradColorRect = nullptr;
  TkxNumberBox* textGradR = nullptr;
  TkxNumberBox* textGradG = nullptr;
  TkxNumberBox* textGradB = nullptr;
  TkxNumberBox* textGradA = nullptr;
  TkxTextBox* textGradHex = nullptr;
  TkxPopupBox* gradKind = nullptr;
  TkxAngleButton* gradAngle = nullptr;
  TkxLabel* gradAngleLabel = nullptr;
  TkxImage* bitmapImage = nullptr;
  TkxButton* btnSelectBitmap = nullptr;
  TkxPopupBox* tileModeList = nullptr;
  TkxListBox* resList = nullptr;
  TkxLayout* bottomLayout = nullptr;
  TkxLayout* makeResLayout = nullptr;
  TkxButton* btnMakeRes = nullptr;
  TkxButton* btnOK = nullptr;
  TkxButton* btnCancel = nullptr;

  // Handlers.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void brushListChange(TObject* Sender);
  void brushTabControlChange(TObject* Sender);
  void solidQuadChange(TObject* Sender);
  void textSolidRChange(TObject* Sender);
  void textSolidHexChange(TObject* Sender);
  void gradQuadChange(TObject* Sender);
  void textGradRChange(TObject* Sender);
  void textGradHexChange(TObject* Sender);
  void gradEditorChange(TObject* Sender);
  void gradKindChange(TObject* Sender);
  void gradAngleChange(TObject* Sender);
  void btnSelectBitmapClick(TObject* Sender);
  void tileModeListChange(TObject* Sender);
  void resListChange(TObject* Sender);
  void btnMakeResClick(TObject* Sender);
  void btnOKClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);

  // The brush being edited, null when none (or when the component it belongs to is gone).
  TkxBrush* EditedBrush() const;
  // The object whose brushes the list shows, null when none or gone.
  TComponent* EditedObject() const { return editedObject_.Get(); }
  // The scene that supplies and receives named brushes, null when none or gone.
  IkxScene* BrushScene() const;

  // Lists Obj's published brushes and edits the first; null empties the list.
  void FillBrushList(TComponent* Obj);
  // Edits B, which belongs to Owner (the designer lets go of it when Owner is freed); null
  // edits nothing.
  void LoadBrush(TkxBrush* B, TComponent* Owner);
  void FillResourceList();

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // The edited brush's own style tab.
  TkxTabItem* TabOf(TkxBrushStyle Style) const;
  void Watch(TComponent* C);
  void LoadSolidControls(TkxColor C);
  void ShowSolidColor(TkxColor C);
  void ShowGradientColor(TkxColor C);
  TkxColor CurrentStopColor() const;
  void SetCurrentStopColor(TkxColor C);
  void RepaintEditedObject();

  TkxBrush* brush_ = nullptr;
  bool brushOwned_ = false;
  TWeakRef<TComponent> brushOwner_;
  TWeakRef<TComponent> editedObject_;
  bool editedObjectSet_ = false;
  TWeakRef<TComponent> sceneComponent_;
  IkxScene* scene_ = nullptr;
  // The brushes of brushList's items, by item index, and the named brushes of resList's.
  std::vector<TkxBrush*> listBrushes_;
  std::vector<TWeakRef<TkxBrushObject>> listResources_;
  // Set while the designer itself pushes a colour into its pickers, so the quads' changes do
  // not write the HSL round trip of that colour back into the brush.
  bool pushingColor_ = false;
  bool loading_ = false;
};

class TkxBrushDialog : public TComponent {
  KX_CLASS(TkxBrushDialog, TComponent)
  TkxBrushDialog();
  ~TkxBrushDialog() override;

  TkxBrushStyles ShowStyles() const { return showStyles_; }
  void SetShowStyles(TkxBrushStyles Value) { showStyles_ = Value; }
  bool ShowBrushList() const { return showBrushList_; }
  void SetShowBrushList(bool Value) { showBrushList_ = Value; }
  bool ShowMakeResource() const { return showMakeResource_; }
  void SetShowMakeResource(bool Value) { showMakeResource_ = Value; }
  TkxBrush* Brush() const { return brush_.get(); }
  // The component whose brush properties fill the designer's list; null hides the list.
  TComponent* Component() const { return component_.Get(); }
  void SetComponent(TComponent* Value) { component_ = Value; }

  // Edits Brush in place in a modal brush designer; true on OK. Cancel keeps the edits in Brush.
  bool Execute();

private:
  TkxBrushStyles showStyles_;
  bool showBrushList_ = true;
  bool showMakeResource_ = false;
  std::unique_ptr<TkxBrush> brush_;
  TWeakRef<TComponent> component_;
};

// Edits a brush modelessly in the one brush designer: Target null edits nothing; a TkxBrush
// (belonging to Owner) is edited among Owner's brushes; a scene object shows its brushes and
// edits none until one is chosen.
void EditObjectBrush(TPersistent* Target, TComponent* Owner);
// The open modeless brush designer, null when none.
TkxBrushDesign* ActiveBrushDesigner();

// The colour and gradient editors: a brush dialog limited to the solid or the gradient style,
// without the brush list. True on OK, when Color or Gradient has taken the edited value.
bool EditColorText(std::string& Color);
bool EditGradient(TkxGradient& Gradient);

// Registers the designer's form data and the classes; part of the start-up order.
void RegisterBrushDesigner();

}  // namespace kx
