// The custom style dialog's handlers.
#include "customstyle.h"

#include <glib.h>

#include "frm_main.h"
#include "kx_class_builder.h"
#include "kx_file_drop.h"
#include "kx_filter.h"
#include "kx_style_engine.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"
#include "kx_value.h"
#include "picture_files.h"
#include "style_item.h"

namespace vellumark {

using namespace kx;

KX_IMPLEMENT_CLASS(TfrmCustomStyle) {
  b.Field("kxScene1", &TfrmCustomStyle::kxScene1);
  b.Field("TabControl1", &TfrmCustomStyle::TabControl1);
  b.Field("imageTexture", &TfrmCustomStyle::imageTexture);
  b.Field("imageMask", &TfrmCustomStyle::imageMask);
  b.Field("imageBack", &TfrmCustomStyle::imageBack);
  b.Field("imageTop", &TfrmCustomStyle::imageTop);
  b.Field("resultImage", &TfrmCustomStyle::resultImage);
  b.Field("DistortLayout", &TfrmCustomStyle::DistortLayout);
  b.Field("spTopLeft", &TfrmCustomStyle::spTopLeft);
  b.Field("spTopRight", &TfrmCustomStyle::spTopRight);
  b.Field("spBottomLeft", &TfrmCustomStyle::spBottomLeft);
  b.Field("spBottomRight", &TfrmCustomStyle::spBottomRight);
  b.Field("Trash", &TfrmCustomStyle::Trash);
  b.Field("Button1", &TfrmCustomStyle::Button1);
  b.Field("Button2", &TfrmCustomStyle::Button2);
  b.Method("FormCreate", &TfrmCustomStyle::FormCreate);
  b.Method("FormDestroy", &TfrmCustomStyle::FormDestroy);
  b.Method("imageTextureDragDrop", &TfrmCustomStyle::imageTextureDragDrop);
  b.Method("DropTarget1DragDrop", &TfrmCustomStyle::DropTarget1DragDrop);
  b.Method("DropTarget2DragDrop", &TfrmCustomStyle::DropTarget2DragDrop);
  b.Method("DropTarget3DragDrop", &TfrmCustomStyle::DropTarget3DragDrop);
  b.Method("imageBackDragOver", &TfrmCustomStyle::imageBackDragOver);
  b.Method("Button1Click", &TfrmCustomStyle::Button1Click);
  b.Method("Button2Click", &TfrmCustomStyle::Button2Click);
  b.Method("Root1Paint", &TfrmCustomStyle::Root1Paint);
  b.Method("spTopLeftTrack", &TfrmCustomStyle::spTopLeftTrack);
  b.Method("spTopRightChange", &TfrmCustomStyle::spTopRightChange);
  b.Method("TrashDragOver", &TfrmCustomStyle::TrashDragOver);
  b.Method("TrashDragDrop", &TfrmCustomStyle::TrashDragDrop);
}

namespace {

constexpr int kSlotSize = 256;
constexpr TkxColor kQuadColor = 0xFF1072C5u;

TkxPoint PositionOf(const TkxSelectionPoint* P) { return PointOf(P->Position()->X(), P->Position()->Y()); }

// The custom style selected in the main window's list, null when the selection is none or a
// shipped style.
TkxStyleItem* SelectedCustomStyle() {
  if (!frmMain || !frmMain->listStyle) return nullptr;
  auto* item = dynamic_cast<TkxStyleItem*>(frmMain->listStyle->Selected());
  return item && item->IsCustom() ? item : nullptr;
}

// An item's hidden image of the given name ("texture", "mask_style", ...), null when it has none.
TkxImage* ItemImage(TkxStyleItem* Item, const std::string& Name) {
  Item->LoadPictures();
  return dynamic_cast<TkxImage*>(Item->FindStylePart(Name));
}

}  // namespace

TkxImage* TfrmCustomStyle::Slot(TCustomSlot S) const {
  switch (S) {
    case TCustomSlot::Texture: return imageTexture;
    case TCustomSlot::Mask: return imageMask;
    case TCustomSlot::Back: return imageBack;
    case TCustomSlot::Top: return imageTop;
  }
  return nullptr;
}

void TfrmCustomStyle::FormCreate(TObject*) {
  if (frmMain && frmMain->kxResources1) kxScene1->SetStyle(frmMain->kxResources1);
  TabControl1->SetItemIndex(0);
  if (StyleFolder.empty()) StyleFolder = CustomStyleFolder();
  // The slots start as a style that changes nothing: neutral texture, a mask that keeps the
  // whole crop, no background and no front.
  for (int i = 0; i < CustomSlotCount; ++i) {
    TkxBitmap* b = Slot(TCustomSlot(i))->Bitmap();
    b->SetSize(kSlotSize, kSlotSize);
    b->Clear(TrashColor(TCustomSlot(i)));
  }
  // Editing a custom style starts from its own pictures and placement.
  if (TkxStyleItem* item = SelectedCustomStyle()) {
    for (int i = 0; i < CustomSlotCount; ++i)
      if (TkxImage* image = ItemImage(item, StyleSlotName(StyleSlotOf(TCustomSlot(i)))))
        Slot(TCustomSlot(i))->Bitmap()->Assign(*image->Bitmap());
    kind_ = item->Kind;
    points_ = item->Points;
    offsetX_ = item->OffsetX;
    offsetY_ = item->OffsetY;
    angle_ = item->Angle;
    if (StyleKindOf(kind_) == TkxStyleKind::Perspective) {
      TkxSelectionPoint* const order[4] = {spTopLeft, spTopRight, spBottomRight, spBottomLeft};
      for (int i = 0; i < 4; ++i) order[i]->Position()->SetPoint(PointOfCorner(points_[i]));
    }
  }
  // Files dropped from other programs reach the slots in the drag record's file list.
  AcceptDroppedFiles(kxScene1);
  Recompose();
}

void TfrmCustomStyle::FormDestroy(TObject*) {}

void TfrmCustomStyle::Recompose() {
  TkxBitmap* dest = resultImage->Bitmap();
  if (!frmMain || !frmMain->imageSource) {
    dest->SetSize(kSlotSize, kSlotSize);
    dest->Clear(0);
    resultImage->RequestRepaint();
    return;
  }
  TkxBitmap& picture = *frmMain->imageSource->Bitmap();
  TkxBitmap crop;
  // The 256-pixel selection is kept in picture pixels: a view as wide as the picture.
  BuildStyleCrop(crop, picture, frmMain->SizeSelection(TIconSize::Size256), float(picture.Width()), kSlotSize);
  TkxStyleGeometry geometry;
  geometry.Kind = kind_;
  geometry.Points = points_;
  geometry.OffsetX = offsetX_;
  geometry.OffsetY = offsetY_;
  geometry.Angle = angle_;
  const TkxStylePictures pictures{imageTexture->Bitmap(), imageMask->Bitmap(), imageBack->Bitmap(),
                                  imageTop->Bitmap()};
  ComposeStyledIcon(*dest, crop, geometry, pictures, kSlotSize, TkxTextureShift::FromBlueBase);
  resultImage->RequestRepaint();
}

void TfrmCustomStyle::DropOnSlot(TCustomSlot S, const TkxDragObject& Data) {
  if (Data.Files.empty()) return;
  TkxBitmap picture;
  // A file the codec cannot read leaves the picture 1 x 1 transparent: the slot shows only its
  // background.
  if (!picture.LoadFromFile(Utf16ToUtf8(Data.Files.front()), 0)) {
    picture.SetSize(1, 1);
    picture.Clear(0);
  }
  TkxImage* slot = Slot(S);
  PlacePictureInSlot(*slot->Bitmap(), picture, SlotBackground(S));
  slot->RequestRepaint();
  Recompose();
}

void TfrmCustomStyle::imageTextureDragDrop(TObject*, const TkxDragObject& Data, const TkxPoint&) {
  DropOnSlot(TCustomSlot::Texture, Data);
}
void TfrmCustomStyle::DropTarget1DragDrop(TObject*, const TkxDragObject& Data, const TkxPoint&) {
  DropOnSlot(TCustomSlot::Mask, Data);
}
void TfrmCustomStyle::DropTarget2DragDrop(TObject*, const TkxDragObject& Data, const TkxPoint&) {
  DropOnSlot(TCustomSlot::Back, Data);
}
void TfrmCustomStyle::DropTarget3DragDrop(TObject*, const TkxDragObject& Data, const TkxPoint&) {
  DropOnSlot(TCustomSlot::Top, Data);
}

void TfrmCustomStyle::imageBackDragOver(TObject*, const TkxDragObject& Data, const TkxPoint&, bool& Accept) {
  std::vector<std::string> files;
  for (const std::u16string& f : Data.Files) files.push_back(Utf16ToUtf8(f));
  Accept = AcceptsPictureDrop(files, CodecMasks());
}

void TfrmCustomStyle::Root1Paint(TObject*, TkxCanvas* Canvas, const TkxRect&) {
  if (!Canvas) return;
  Canvas->StrokeThickness = 1;
  Canvas->SetStrokeDash(TkxStrokeDash::kxDashDash);
  Canvas->Stroke().SetStyle(TkxBrushStyle::kxBrushSolid);
  Canvas->Stroke().SetSolidColor(kQuadColor);
  const float left = DistortLayout->Position()->X();
  auto at = [left](const TkxSelectionPoint* P) {
    return PointOf(left + P->Position()->X() + 0.5f, P->Position()->Y() + 0.5f);
  };
  const TkxPoint quad[4] = {at(spTopLeft), at(spTopRight), at(spBottomRight), at(spBottomLeft)};
  for (int i = 0; i < 4; ++i) Canvas->DrawLine(quad[i], quad[(i + 1) % 4], 1);
}

void TfrmCustomStyle::spTopLeftTrack(TObject*) { DistortLayout->RequestRepaint(); }

void TfrmCustomStyle::spTopRightChange(TObject*) {
  points_ = {CornerOfPoint(PositionOf(spTopLeft)), CornerOfPoint(PositionOf(spTopRight)),
             CornerOfPoint(PositionOf(spBottomRight)), CornerOfPoint(PositionOf(spBottomLeft))};
  kind_ = static_cast<std::uint8_t>(TkxStyleKind::Perspective);
  Recompose();
}

void TfrmCustomStyle::TrashDragOver(TObject*, const TkxDragObject& Data, const TkxPoint&, bool& Accept) {
  Accept = dynamic_cast<TkxImage*>(Data.Source) != nullptr;
}

void TfrmCustomStyle::TrashDragDrop(TObject*, const TkxDragObject& Data, const TkxPoint&) {
  auto* image = dynamic_cast<TkxImage*>(Data.Source);
  if (!image) return;
  TkxColor color = 0;
  for (int i = 0; i < CustomSlotCount; ++i)
    if (Slot(TCustomSlot(i)) == image) color = TrashColor(TCustomSlot(i));
  image->Bitmap()->Clear(color);
  image->RequestRepaint();
  Recompose();
}

void TfrmCustomStyle::Button1Click(TObject*) {
  const std::array<TkxBitmap*, CustomSlotCount> slots{imageTexture->Bitmap(), imageMask->Bitmap(),
                                                      imageBack->Bitmap(), imageTop->Bitmap()};
  TkxStyleRecord record = CustomStyleRecord(slots, kind_, points_);
  // The user's styles folder is made on the first write.
  if (StyleFolder == CustomStyleFolder()) g_mkdir_with_parents(StyleFolder.c_str(), 0755);
  TkxStyleItem* edited = SelectedCustomStyle();
  if (edited && EditStyle(*edited, record)) {
    SetModalResult(mrOk);
    return;
  }
  // A new style, or an edit whose file another instance replaced meanwhile: both are kept.
  if (frmMain && frmMain->listStyle) {
    // Raises EFCreateError when the file cannot be made; the dialog then stays open.
    TkxStyleItem* added = AddCustomStyle(frmMain, frmMain->listStyle, StyleFolder, record);
    if (!added) throw EReadError("The new style file cannot be read back");
    writtenFile_ = added->BindingName();
    frmMain->listStyle->ArrangeItems();
    // Selecting the new style recomposes the main window through the list's change event; an
    // index that already named the new last place fires none, so recompose directly.
    const int last = frmMain->listStyle->Count() - 1;
    if (frmMain->listStyle->ItemIndex() == last)
      frmMain->listStyleChange(frmMain->listStyle);
    else
      frmMain->listStyle->SetItemIndex(last);
  } else {
    writtenFile_ = CreateCustomStyleFile(StyleFolder, record);
  }
  SetModalResult(mrOk);
}

bool TfrmCustomStyle::EditStyle(TkxStyleItem& Item, TkxStyleRecord& Record) {
  // The style keeps its own offsets and angle, and gains no slot it did not have.
  Record.OffsetX = Item.OffsetX;
  Record.OffsetY = Item.OffsetY;
  Record.Angle = Item.Angle;
  for (int i = 0; i < CustomSlotCount; ++i)
    if (!ItemImage(&Item, StyleSlotName(StyleSlotOf(TCustomSlot(i))))) Record.Picture(StyleSlotOf(TCustomSlot(i))).reset();
  // The file is replaced whole first, so a failure leaves the style and its file as they were;
  // a file changed since it was read (another running instance) is not replaced.
  std::string checksum;
  if (!ReplaceUnchangedStyleFile(Item.BindingName(), Item.FileChecksum, Record, checksum)) {
    MessageDlg(Utf8ToUtf16("The style file \"" + Item.BindingName() +
                           "\" was changed or removed by another program since it was read, so it is kept as it "
                           "is. The edited style is saved as a new style."),
               TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
    return false;
  }
  Item.FileChecksum = checksum;
  writtenFile_ = Item.BindingName();
  // The item's pictures, of both sizes, become the ones its file now holds.
  Item.SetPictures(Record.Pictures);
  Item.Kind = kind_;
  Item.Points = points_;
  // Recomposes the previews and every thumbnail, the edited one with its new pictures.
  frmMain->listStyleChange(frmMain->listStyle);
  return true;
}

void TfrmCustomStyle::Button2Click(TObject*) { SetModalResult(mrCancel); }

}  // namespace vellumark
