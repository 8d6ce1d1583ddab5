#pragma once
// TkxBitmapEditor: the modal window that edits one bitmap: load a picture, zoom the preview,
// crop to a selected rectangle, resize, clear, paste the clipboard's picture, and hand the
// result back. Built from its linked-in form data. Callers create it, LoadFromBitmap, show it
// modally and on OK SaveToBitmap into their bitmap (EditBitmap does all of that).
#include <memory>

#include "kx_bitmap.h"
#include "kx_buttons.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_dialogs.h"
#include "kx_forms.h"
#include "kx_image.h"
#include "kx_keys.h"
#include "kx_layouts.h"
#include "kx_number_box.h"
#include "kx_paint_box.h"
#include "kx_reduced_drawing.h"
#include "kx_scrollbox.h"
#include "kx_selection.h"
#include "kx_text_control.h"
#include "kx_tracks.h"

namespace kx {

class TkxBitmapEditor : public TForm {
  KX_CLASS(TkxBitmapEditor, TForm)
public:
  // Components bound by name from the form data.
  TkxScene* kxScene1 = nullptr;
  TkxBackground* Root1 = nullptr;
  TkxLayout* Layout1 = nullptr;
  TkxButton* Button1 = nullptr;
  TkxButton* btnOk = nullptr;
  TkxButton* Button2 = nullptr;
  TkxLayout* editControl = nullptr;
  TkxButton* cropButton = nullptr;
  TkxImage* Image1 = nullptr;
  TkxLabel* labelScale = nullptr;
  TkxTrack* trackScale = nullptr;
  TkxButton* btnFit = nullptr;
  TkxButton* btnOriginal = nullptr;
  TkxButton* Button3 = nullptr;
  TkxButton* btnResize = nullptr;
  TkxButton* btnPaste = nullptr;
  TkxPanel* Rectangle1 = nullptr;
  TkxScrollBox* ScrollBox1 = nullptr;
  TkxPaintBox* Preview = nullptr;
  TkxBackground* resizeLayout = nullptr;
  TkxGroupBox* GroupBox1 = nullptr;
  TkxNumberBox* newWidth = nullptr;
  TkxNumberBox* newHeight = nullptr;
  TkxButton* Button4 = nullptr;
  TkxButton* Button5 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;

  // The working bitmap takes Source's pixels (when given) and the controls follow its size.
  void LoadFromBitmap(const TkxBitmap* Source);
  // Target takes the crop of the working bitmap under the crop selection, or the whole working
  // bitmap without one. Nothing happens without Target.
  void SaveToBitmap(TkxBitmap* Target) const;

  const TkxBitmap& WorkingBitmap() const { return *bitmap_; }
  // The crop selection (a child of Preview), or null.
  TkxSelection* CropSelection() const { return selection_.Get(); }
  float Scale() const;

  // Handlers.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void Button1Click(TObject* Sender);
  void PreviewPaint(TObject* Sender, TkxCanvas* Canvas);
  void trackScaleChange(TObject* Sender);
  void trackScaleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
  void btnFitClick(TObject* Sender);
  void btnOriginalClick(TObject* Sender);
  void cropButtonClick(TObject* Sender);
  void Button3Click(TObject* Sender);
  void btnResizeClick(TObject* Sender);
  void newWidthChange(TObject* Sender);
  void newHeightChange(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void btnPasteClick(TObject* Sender);

private:
  // The preview's size and the scroll box follow the working bitmap and the scale.
  void RefreshPreviewSize();
  // After the working bitmap changed as a whole: the preview and the edit controls follow.
  void BitmapReplaced();
  void RemoveCropSelection();
  void HideResizePanel();

  std::unique_ptr<TkxBitmap> bitmap_;
  // The preview shown below the bitmap's size is drawn from copies of the part in view.
  TkxReducedDrawing reduced_{0};
  TWeakRef<TkxSelection> selection_;
  float fittedScale_ = 1;
};

// Edits Bitmap in a bitmap editor shown modally; on OK the bitmap takes the result. True when
// confirmed.
bool EditBitmap(TkxBitmap& Bitmap);

// The bitmap editor while EditBitmap shows it, else null.
TkxBitmapEditor* OpenBitmapEditor();

// Registers the editor's class and its linked-in form data; part of the start-up order.
void RegisterBitmapEditor();

}  // namespace kx
