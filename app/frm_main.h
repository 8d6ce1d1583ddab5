#pragma once
// TfrmMain, the main window: the picture view with its selection, the size previews, the style
// list, the view commands and saving. Built from its linked-in form data.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "icon_sizes.h"
#include "kx_bitmap.h"
#include "kx_buttons.h"
#include "kx_control.h"
#include "kx_custom_scene.h"
#include "kx_dialogs.h"
#include "kx_forms.h"
#include "kx_geometry.h"
#include "kx_image.h"
#include "kx_keys.h"
#include "kx_listbox.h"
#include "kx_modal.h"
#include "kx_popup_box.h"
#include "kx_scrollbox.h"
#include "kx_selection.h"
#include "kx_shape.h"
#include "kx_style_resources.h"
#include "kx_text_control.h"
#include "preview_composer.h"
#include "style_item.h"
#include "style_thumbnails.h"

namespace vellumark {

class TfrmMain : public kx::TForm {
  KX_CLASS(TfrmMain, kx::TForm)
public:
  ~TfrmMain() override;
  void DoCreate() override;
  // Escape asks the window for a cancel: the main window, never modal, closes the about overlay.
  void SetModalResult(kx::TModalResult Value) override;

  // Components bound by name from the form data.
  kx::TkxScene* kxScene1 = nullptr;
  kx::TkxResources* kxResources1 = nullptr;
  kx::TkxResources* kxResources2 = nullptr;
  kx::TkxControl* ProcessLayout = nullptr;
  kx::TkxControl* layoutControls = nullptr;
  kx::TkxPopupBox* popupFormat = nullptr;
  kx::TkxPopupBox* labelScale = nullptr;
  kx::TkxScrollBox* scrollSource = nullptr;
  kx::TkxImage* imageSource = nullptr;
  kx::TkxSelection* selectionSource = nullptr;
  kx::TkxHorzListBox* listStyle = nullptr;
  kx::TkxButton* btnAddStyle = nullptr;
  kx::TkxButton* btnDeleteStyle = nullptr;
  kx::TkxLabel* labelVersion = nullptr;
  kx::TkxRectangle* layoutAbout = nullptr;
  kx::TkxRectangle* iconCurrentRect = nullptr;
  kx::TOpenDialog* OpenDialog = nullptr;
  kx::TSaveDialog* icnsSave = nullptr;
  kx::TSaveDialog* icoSave = nullptr;
  kx::TSaveDialog* pngSave = nullptr;

  // Handlers.
  void FormCreate(kx::TObject* Sender);
  void FormDestroy(kx::TObject* Sender);
  void btnLoadClick(kx::TObject* Sender);
  void btnFitClick(kx::TObject* Sender);
  void btnOriginalClick(kx::TObject* Sender);
  void btnZoomOutClick(kx::TObject* Sender);
  void btnZoomInClick(kx::TObject* Sender);
  void labelScaleChange(kx::TObject* Sender);
  void btnFlipVertClick(kx::TObject* Sender);
  void btnFlipHorzClick(kx::TObject* Sender);
  void btnRotateRightClick(kx::TObject* Sender);
  void btnRotateLeftClick(kx::TObject* Sender);
  void btnAboutClick(kx::TObject* Sender);
  void btnOkAboutClick(kx::TObject* Sender);
  void scrollSourceDragOver(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point, bool& Accept);
  void scrollSourceDragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);
  void BitmapButton1Click(kx::TObject* Sender);
  void Label2Click(kx::TObject* Sender);
  void Label5MouseUp(kx::TObject* Sender, kx::TMouseButton Button, kx::TShiftState Shift, float X, float Y);
  void selectionSourceChange(kx::TObject* Sender);
  void selectionSourceTrack(kx::TObject* Sender);
  void listStyleChange(kx::TObject* Sender);
  void image64MouseUp(kx::TObject* Sender, kx::TMouseButton Button, kx::TShiftState Shift, float X, float Y);
  void checkAllSizesChange(kx::TObject* Sender);
  void btnAddStyleClick(kx::TObject* Sender);
  void btnDeleteStyleClick(kx::TObject* Sender);
  void btnSaveClick(kx::TObject* Sender);
  void image256DragOver(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point, bool& Accept);
  void image256DragDrop(kx::TObject* Sender, const kx::TkxDragObject& Data, const kx::TkxPoint& Point);

  // State the tests read.
  float ViewScale() const { return scale_; }
  TIconSize Editing() const { return editing_; }
  const std::string& FileName() const { return fileName_; }
  kx::TkxLabel* SizeLabel(TIconSize Size) const { return labels_[static_cast<std::size_t>(Size)]; }
  kx::TkxImage* Preview(TIconSize Size) const { return previews_[static_cast<std::size_t>(Size)]; }
  kx::TkxCheckBox* SizeCheck(TIconSize Size) const { return checks_[static_cast<std::size_t>(Size)]; }
  // The selection of a size in picture pixels.
  kx::TkxRect SizeSelection(TIconSize Size) const { return selections_[static_cast<std::size_t>(Size)]; }
  // The folder the file dialogs open in: that of the last picture opened or file saved, else the
  // user's pictures folder (or home).
  const std::string& DialogFolder() const { return dialogFolder_; }
  // Loads a picture: on failure the previous picture and the window stay as they were, and the
  // user is told. True when loaded.
  bool LoadPicture(const std::string& FileName);

  void ResetSourceView();
  void ApplyScale();
  // Fills the style list from the style files of the folders in order (at creation: the styles
  // folder beside the program, then the user's own styles folder). When they gave no usable
  // style, StyleNotice tells the user which folder (the first), once, at start-up; empty otherwise.
  void LoadStyleList(const std::string& Folder);
  void LoadStyleList(const std::vector<std::string>& Folders);
  const std::string& StyleNotice() const { return styleNotice_; }
  int StyleCount() const { return listStyle->Count(); }
  // The thumbnails not yet composed after the last change, composed from the idle loop.
  TStyleThumbnails& Thumbnails() { return thumbnails_; }

private:
  void FindSizeComponents();
  kx::TkxRect SelectionInView() const;
  kx::TkxRect SelectionInPicture() const;
  void SetSelectionFromPicture(const kx::TkxRect& R);
  // Brings the frame the user is dragging back so that part of it stays over the picture.
  void KeepSelectionOverPicture();
  void Recompose();
  void StoreSelectionText(TIconSize Size);
  void RememberDialogFolder(const std::string& File);
  // The scale's text on the zoom list, and its entry checked.
  void ShowScale();
  // Shows Dialog in the dialog folder; true when confirmed, the chosen name's folder then kept.
  bool ExecuteInDialogFolder(kx::TOpenDialog& Dialog);

  TkxStyleItem* SelectedStyle() const;

  kx::TkxBitmap thumbCrop_;
  TStyleThumbnails thumbnails_;
  kx::TWeakRef<TkxStyleItem> decodedStyle_;
  std::array<kx::TkxLabel*, IconSizeCount> labels_{};
  std::array<kx::TkxImage*, IconSizeCount> previews_{};
  std::array<kx::TkxCheckBox*, IconSizeCount> checks_{};
  TSizeSelections selections_{};
  TPreviewComposer composer_;
  TIconSize editing_ = TIconSize::AllSizes;
  // Where the frame stood after the last step of the drag in progress, in view units.
  std::optional<kx::TkxRect> trackedSelection_;
  bool updatingChecks_ = false;
  bool showingScale_ = false;
  bool refreshAll_ = true;
  std::string fileName_;
  std::string styleNotice_;
  std::string dialogFolder_;
  float scale_ = 1;
};

// The main window, created by the entry; null before and after.
extern TfrmMain* frmMain;

}  // namespace vellumark
