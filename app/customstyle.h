#pragma once
// TfrmCustomStyle, the dialog that builds a new custom style or edits the selected one: four picture slots on tabs, the
// trash that resets a slot, the four points of the perspective quad and a 256-pixel preview of
// the style on the main window's picture. Built from its linked-in form data.
#include <array>
#include <string>

#include "customstyle_slots.h"
#include "kx_buttons.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_geometry.h"
#include "kx_image.h"
#include "kx_layouts.h"
#include "kx_selection.h"
#include "kx_style_record.h"
#include "kx_tabcontrol.h"
#include "kx_visualobject.h"
#include "style_item.h"

namespace vellumark {

class TfrmCustomStyle : public kx::TForm {
  KX_CLASS(TfrmCustomStyle, kx::TForm)
public:
  // Components bound by name from the form data.
  kx::TkxScene* kxScene1 = nullptr;
  kx::TkxTabControl* TabControl1 = nullptr;
  kx::TkxImage* imageTexture = nullptr;
  kx::TkxImage* imageMask = nullptr;
  kx::TkxImage* imageBack = nullptr;
  kx::TkxImage* imageTop = nullptr;
  kx::TkxImage* resultImage = nullptr;
  kx::TkxLayout* DistortLayout = nullptr;
  kx::TkxSelectionPoint* spTopLeft = nullptr;
  kx::TkxSelectionPoint* spTopRight = nullptr;
  kx::TkxSelectionPoint* spBottomLeft = nullptr;
  kx::TkxSelectionPoint* spBottomRight = nullptr;
  kx::TkxImage* Trash = nullptr;
  kx::TkxButton* Button1 = nullptr;
  kx::TkxButton* Button2 = nullptr;

  // Handlers.
  void FormCreate(kx::TObject* Sender);
  void FormDestroy(kx::TObject* Sender);
  void imageTextureDragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);
  void DropTarget1DragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);
  void DropTarget2DragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);
  void DropTarget3DragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);
  void imageBackDragOver(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point, bool& Accept);
  void Button1Click(kx::TObject* Sender);
  void Button2Click(kx::TObject* Sender);
  void Root1Paint(kx::TObject* Sender, kx::TkxCanvas* Canvas, const kx::TkxRect& Rect);
  void spTopLeftTrack(kx::TObject* Sender);
  void spTopRightChange(kx::TObject* Sender);
  void TrashDragOver(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point, bool& Accept);
  void TrashDragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);

  // The style being built: placement kind and the quad's corners (top-left, top-right,
  // bottom-right, bottom-left).
  std::uint8_t Kind() const { return kind_; }
  const std::array<kx::TkxPoint, 4>& Points() const { return points_; }
  kx::TkxImage* Slot(TCustomSlot Slot) const;
  // Where OK writes the new style (the user's styles folder unless set), and the
  // file it wrote (empty until then).
  std::string StyleFolder;
  const std::string& WrittenFile() const { return writtenFile_; }

private:
  void DropOnSlot(TCustomSlot Slot, const kx::TkxDragObject& Data);
  // False, after telling the user, when the style's file was replaced since it was read.
  bool EditStyle(TkxStyleItem& Item, kx::TkxStyleRecord& Record);
  void Recompose();

  std::uint8_t kind_ = 0;
  std::array<kx::TkxPoint, 4> points_{};
  float offsetX_ = 0;
  float offsetY_ = 0;
  float angle_ = 0;
  std::string writtenFile_;
};

}  // namespace vellumark
