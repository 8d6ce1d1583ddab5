// The bitmap editor. The working bitmap is the editor's own copy; the caller's bitmap changes
// only through SaveToBitmap. The preview shows the working bitmap at the track's scale, and the
// crop selection lives in the preview's (scaled) coordinates.
#include "kx_dsgn_bmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kx_application.h"
#include "kx_canvas.h"
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_clipboard.h"
#include "kx_filter.h"
#include "kx_numtext.h"
#include "kx_value.h"

namespace kx {

// Lets a user load, paste, clear, resize and crop a picture in a modal window and writes the
// result back on confirmation. EditBitmap drives a session: it creates the window, fills the
// working bitmap through LoadFromBitmap, runs the modal loop and calls SaveToBitmap on OK. Between
// those calls the handlers replace the working bitmap, and each replacement must also drop the
// reduced drawing copies and resize the preview. Zoom has one source, the track's value, and a
// change of it resizes the preview and the crop frame together. Cropping is deferred: the frame
// only marks an area, and pixels are cut when the result is saved.
void RegisterBitmapEditorForm();

// The strings are the names by which the form data finds components and handlers, so renaming a
// member here means renaming it in the form data too.
KX_IMPLEMENT_CLASS(TkxBitmapEditor) {
  b.Field("kxScene1", &TkxBitmapEditor::kxScene1);
  b.Field("Root1", &TkxBitmapEditor::Root1);
  b.Field("Layout1", &TkxBitmapEditor::Layout1);
  b.Field("Button1", &TkxBitmapEditor::Button1);
  b.Field("btnOk", &TkxBitmapEditor::btnOk);
  b.Field("Button2", &TkxBitmapEditor::Button2);
  b.Field("editControl", &TkxBitmapEditor::editControl);
  b.Field("cropButton", &TkxBitmapEditor::cropButton);
  b.Field("Image1", &TkxBitmapEditor::Image1);
  b.Field("labelScale", &TkxBitmapEditor::labelScale);
  b.Field("trackScale", &TkxBitmapEditor::trackScale);
  b.Field("btnFit", &TkxBitmapEditor::btnFit);
  b.Field("btnOriginal", &TkxBitmapEditor::btnOriginal);
  b.Field("Button3", &TkxBitmapEditor::Button3);
  b.Field("btnResize", &TkxBitmapEditor::btnResize);
  b.Field("btnPaste", &TkxBitmapEditor::btnPaste);
  b.Field("Rectangle1", &TkxBitmapEditor::Rectangle1);
  b.Field("ScrollBox1", &TkxBitmapEditor::ScrollBox1);
  b.Field("Preview", &TkxBitmapEditor::Preview);
  b.Field("resizeLayout", &TkxBitmapEditor::resizeLayout);
  b.Field("GroupBox1", &TkxBitmapEditor::GroupBox1);
  b.Field("newWidth", &TkxBitmapEditor::newWidth);
  b.Field("newHeight", &TkxBitmapEditor::newHeight);
  b.Field("Button4", &TkxBitmapEditor::Button4);
  b.Field("Button5", &TkxBitmapEditor::Button5);
  b.Field("OpenDialog1", &TkxBitmapEditor::OpenDialog1);
  b.Method("FormCreate", &TkxBitmapEditor::FormCreate);
  b.Method("FormDestroy", &TkxBitmapEditor::FormDestroy);
  b.Method("Button1Click", &TkxBitmapEditor::Button1Click);
  b.Method("PreviewPaint", &TkxBitmapEditor::PreviewPaint);
  b.Method("trackScaleChange", &TkxBitmapEditor::trackScaleChange);
  b.Method("trackScaleMouseDown", &TkxBitmapEditor::trackScaleMouseDown);
  b.Method("btnFitClick", &TkxBitmapEditor::btnFitClick);
  b.Method("btnOriginalClick", &TkxBitmapEditor::btnOriginalClick);
  b.Method("cropButtonClick", &TkxBitmapEditor::cropButtonClick);
  b.Method("Button3Click", &TkxBitmapEditor::Button3Click);
  b.Method("btnResizeClick", &TkxBitmapEditor::btnResizeClick);
  b.Method("newWidthChange", &TkxBitmapEditor::newWidthChange);
  b.Method("newHeightChange", &TkxBitmapEditor::newHeightChange);
  b.Method("Button4Click", &TkxBitmapEditor::Button4Click);
  b.Method("Button5Click", &TkxBitmapEditor::Button5Click);
  b.Method("btnPasteClick", &TkxBitmapEditor::btnPasteClick);
}

namespace {

constexpr float kSlideSeconds = 0.3f;

// The reference is weak, so it does not keep the window alive; EditBitmap sets it before the modal
// loop and resets it afterwards.
TWeakRef<TkxBitmapEditor>& OpenWindow() {
  static TWeakRef<TkxBitmapEditor> window;
  return window;
}

TkxRect WholeRect(const TkxBitmap& B) { return RectOf(0, 0, float(B.Width()), float(B.Height())); }

// A filter is created only to be asked for its file types and is freed on return. Without a codec
// class, or when creation yields nothing, the result is an empty string.
std::string CodecFileTypes() {
  if (!CurrentFilterClass || !CurrentFilterClass->Create) return {};
  std::unique_ptr<TkxFilter> filter = CurrentFilterClass->Create();
  return filter ? filter->GetFileTypes() : std::string();
}

}  // namespace

TkxBitmapEditor* OpenBitmapEditor() { return OpenWindow().Get(); }

// SaveToBitmap and trackScaleChange divide by this value, so the track must never reach zero.
float TkxBitmapEditor::Scale() const { return trackScale->Value(); }

// ---- loading and handing back

void TkxBitmapEditor::LoadFromBitmap(const TkxBitmap* Source) {
  // Without a Source the working bitmap keeps its pixels, but the preview is still refreshed.
  if (Source) bitmap_->Assign(*Source);
  reduced_.Reset();
  RefreshPreviewSize();
  // A width of 1 is the blank bitmap made by FormCreate or Button3Click, which leaves nothing to
  // edit. The controls are only enabled here, never disabled.
  if (bitmap_->Width() > 1) {
    editControl->SetEnabled(true);
    btnOk->SetEnabled(true);
  }
}

void TkxBitmapEditor::SaveToBitmap(TkxBitmap* Target) const {
  if (!Target) return;
  const TkxSelection* selection = selection_.Get();
  if (selection && selection->Width() > 0 && selection->Height() > 0) {
    const float s = Scale();
    const float x = selection->Position()->X(), y = selection->Position()->Y();
    // Dividing by the scale turns preview coordinates into bitmap pixels: at scale 0.5 a frame at
    // (10, 5) sized 80 x 40 gives the pixels from (20, 10) to (180, 90), a crop of 160 x 80.
    const TkxRect crop = RectOf(x / s, y / s, (x + selection->Width()) / s, (y + selection->Height()) / s);
    // Only the part of the selection that lies on the bitmap is taken: the frame may be dragged
    // past the preview's edge. Nothing of the bitmap under it keeps the whole bitmap.
    TkxRect onBitmap;
    if (IntersectRect(onBitmap, crop, WholeRect(*bitmap_))) {
      // Position and size are truncated separately, so a span from 10.6 to 20.4 starts at pixel 10
      // and is 9 wide. The min calls keep the row copy inside the bitmap should float rounding
      // make a size too large.
      const int left = int(Trunc(onBitmap.Left)), top = int(Trunc(onBitmap.Top));
      const int w = std::min(int(Trunc(WidthOf(onBitmap))), bitmap_->Width() - left);
      const int h = std::min(int(Trunc(HeightOf(onBitmap))), bitmap_->Height() - top);
      // A frame covering less than one whole pixel either way falls through to the whole-bitmap
      // copy below.
      if (w > 0 && h > 0) {
        TkxBitmap cropped(w, h, 1);
        // Rows are copied one at a time because they lie a full bitmap width apart in the source
        // but only w apart in the crop.
        for (int i = 0; i < h; ++i)
          std::memcpy(cropped.Bits() + std::size_t(i) * std::size_t(w),
                      bitmap_->Bits() + std::size_t(top + i) * std::size_t(bitmap_->Width()) + std::size_t(left),
                      std::size_t(w) * sizeof(TkxColor));
        Target->Assign(cropped);
        return;
      }
    }
  }
  Target->Assign(*bitmap_);
}

// ---- the preview and the scale

void TkxBitmapEditor::RefreshPreviewSize() {
  const float s = Scale();
  Preview->SetBounds(Preview->Position()->X(), Preview->Position()->Y(), float(bitmap_->Width()) * s,
                     float(bitmap_->Height()) * s);
  ScrollBox1->ArrangeChildren();
  Preview->RequestRepaint();
}

void TkxBitmapEditor::BitmapReplaced() {
  // The reduced copies hold pixels of the previous bitmap and would still be painted if they were
  // kept.
  reduced_.Reset();
  Preview->RequestRepaint();
  RefreshPreviewSize();
  editControl->SetEnabled(true);
  btnOk->SetEnabled(true);
}

// Below the bitmap's size, from a copy of the part in view made once per zoom: the best filter
// over every pixel at every paint cost seconds at 48 MP.
void TkxBitmapEditor::PreviewPaint(TObject*, TkxCanvas* Canvas) {
  const float s = Scale();
  const TkxRect shown = RectOf(0, 0, float(bitmap_->Width()) * s, float(bitmap_->Height()) * s);
  // When the reduced drawing declines by returning false, the whole bitmap is drawn straight into
  // the same rectangle.
  if (!reduced_.Draw(*Canvas, *bitmap_, shown, 1, false)) Canvas->DrawBitmap(*bitmap_, WholeRect(*bitmap_), shown, 1, false);
}

void TkxBitmapEditor::trackScaleChange(TObject*) {
  const float s = Scale();
  RefreshPreviewSize();
  if (TkxSelection* selection = selection_.Get()) {
    // The frame's bounds were laid out at the previous scale, so they are divided by it and
    // multiplied by the new one: going from 0.5 to 2, an X of 10 becomes 40 and the frame stays
    // over the same pixels.
    const float was = fittedScale_;
    selection->SetBounds(selection->Position()->X() / was * s, selection->Position()->Y() / was * s,
                         selection->Width() / was * s, selection->Height() / was * s);
  }
  // Stored even when there is no frame, so that one created later is rescaled from the scale it
  // was laid out at.
  fittedScale_ = s;
  labelScale->SetText(u"Scale: " + Utf8ToUtf16(IntToText(Round(double(s) * 100))) + u"%");
}

void TkxBitmapEditor::trackScaleMouseDown(TObject*, TMouseButton, TShiftState Shift, float, float) {
  if (Shift.Contains(TShiftStateFlag::ssDouble)) trackScale->SetValue(1);
}

void TkxBitmapEditor::btnOriginalClick(TObject*) { trackScale->SetValue(1); }

void TkxBitmapEditor::btnFitClick(TObject*) {
  TkxRect r = WholeRect(*bitmap_);
  const float ratio = FitRect(r, ScrollBox1->GetLocalRect());
  // The ratio is inverted to give a scale, so 2 becomes 0.5. A ratio of zero or less leaves the
  // zoom alone and avoids the division.
  if (ratio > 0) trackScale->SetValue(1 / ratio);
}

// ---- crop

void TkxBitmapEditor::RemoveCropSelection() {
  if (TkxSelection* selection = selection_.Get()) selection->Free();
  selection_.Reset();
  Preview->RequestRepaint();
  cropButton->SetText(u"Crop");
}

// Works as a toggle: an existing frame is removed, otherwise one is created.
void TkxBitmapEditor::cropButtonClick(TObject*) {
  if (selection_) {
    RemoveCropSelection();
    return;
  }
  // Fitting comes first because the frame is laid out with the scale read afterwards. A 200 x 100
  // bitmap at scale 0.5 gets a frame at (10, 5) sized 80 x 40, a tenth in from each side.
  btnFitClick(this);
  const float s = Scale();
  const float w = float(bitmap_->Width()), h = float(bitmap_->Height());
  TkxSelection* selection = Create<TkxSelection>(this);
  selection->SetParent(Preview);
  selection->SetBounds(float(Trunc(w * 0.1f * s)), float(Trunc(h * 0.1f * s)), w * 0.8f * s,
                       float(Trunc(h * 0.8f * s)));
  selection_ = selection;
  cropButton->SetText(u"Full");
}

// ---- clear, load, paste

void TkxBitmapEditor::Button3Click(TObject*) {
  editControl->SetEnabled(false);
  btnOk->SetEnabled(true);
  // The frame goes before the scale and the bitmap change, so trackScaleChange has no frame left
  // to rescale.
  if (selection_) RemoveCropSelection();
  trackScale->SetValue(1);
  // One pixel rather than none keeps the aspect ratio divisions in the resize handlers defined.
  bitmap_->SetSize(1, 1);
  bitmap_->Clear(0);
  reduced_.Reset();
  RefreshPreviewSize();
}

void TkxBitmapEditor::Button1Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  std::string reason;
  if (!bitmap_->LoadFromFile(OpenDialog1->FileName, 0, &reason)) {
    std::string text = "Cannot load the picture " + OpenDialog1->FileName + ".";
    if (!reason.empty()) text += "\n" + reason;
    MessageDlg(Utf8ToUtf16(text), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return;
  }
  BitmapReplaced();
}

// The clipboard's bytes come from another program: they are read as a picture file is, through
// the codec's checks (a size past its bound refused before decoding).
void TkxBitmapEditor::btnPasteClick(TObject*) {
  std::vector<std::uint8_t> bytes;
  if (!GetClipboardPictureBytes(bytes)) {
    MessageDlg(u"The clipboard holds no picture that can be pasted.", TMsgDlgType::mtInformation,
               {TMsgDlgBtn::mbOK});
    return;
  }
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  // Writing left the position at the end of the stream, and decoding has to start at the first
  // byte.
  stream.SetPosition(0);
  std::string reason;
  // Decoding into a separate bitmap leaves the working one untouched when the picture cannot be
  // read.
  TkxBitmap pasted;
  if (!pasted.LoadFromStream(stream, &reason)) {
    std::string text = "The clipboard's picture cannot be pasted.";
    if (!reason.empty()) text += "\n" + reason;
    MessageDlg(Utf8ToUtf16(text), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return;
  }
  bitmap_->Assign(pasted);
  BitmapReplaced();
}

// ---- resize

void TkxBitmapEditor::btnResizeClick(TObject*) {
  // Both sides are filled in explicitly, since a value set by code does not make the other side
  // follow.
  newWidth->SetValue(float(bitmap_->Width()));
  newHeight->SetValue(float(bitmap_->Height()));
  resizeLayout->SetVisible(true);
  // The panel starts just above its place, at minus its own height, and slides down to 0.
  resizeLayout->Position()->SetY(-resizeLayout->Height());
  resizeLayout->StartFloatAnimation("Position.Y", 0, kSlideSeconds);
}

// The other side follows at the bitmap's aspect ratio; set by code, it does not answer back.
void TkxBitmapEditor::newWidthChange(TObject*) {
  // The conversion to double avoids integer division: for a 400 x 300 bitmap a width of 200 gives
  // 300 / 400 * 200 = 150.
  newHeight->SetValue(float(Round(double(bitmap_->Height()) / bitmap_->Width() * newWidth->Value())));
}

void TkxBitmapEditor::newHeightChange(TObject*) {
  newWidth->SetValue(float(Round(double(bitmap_->Width()) / bitmap_->Height() * newHeight->Value())));
}

void TkxBitmapEditor::HideResizePanel() {
  // The window may be destroyed while the animation runs, so the weak reference is tested before
  // any member is touched again.
  TWeakRef<TkxBitmapEditor> self(this);
  resizeLayout->RunFloatAnimation("Position.Y", -resizeLayout->Height(), kSlideSeconds);
  if (self && !IsDestroying()) resizeLayout->SetVisible(false);
}

void TkxBitmapEditor::Button4Click(TObject*) {
  // The new size is drawn from the current working bitmap, so repeated resizes build on each
  // other's result and not on the picture first loaded.
  TkxBitmap resized(int(Trunc(newWidth->Value())), int(Trunc(newHeight->Value())), 1);
  if (TkxCanvas* canvas = resized.Canvas())
    canvas->DrawBitmap(*bitmap_, WholeRect(*bitmap_), WholeRect(resized), 1, false);
  LoadFromBitmap(&resized);
  HideResizePanel();
}

void TkxBitmapEditor::Button5Click(TObject*) { HideResizePanel(); }

// ---- the form

void TkxBitmapEditor::FormCreate(TObject*) {
  resizeLayout->SetVisible(false);
  // Painting, scaling and LoadFromBitmap dereference the working bitmap without a check, so it has
  // to exist from here until FormDestroy.
  bitmap_ = std::make_unique<TkxBitmap>(1, 1, 1);
  fittedScale_ = 1;
  OpenDialog1->Filter = "Images|" + CodecFileTypes();
}

void TkxBitmapEditor::FormDestroy(TObject*) { bitmap_.reset(); }

bool EditBitmap(TkxBitmap& Bitmap) {
  TOwnedPtr<TkxBitmapEditor> window = CreateUnique<TkxBitmapEditor>();
  OpenWindow() = window.get();
  window->LoadFromBitmap(&Bitmap);
  const bool confirmed = window->ShowModal() == mrOk;
  // Saving reads the track and the crop frame, so it must happen while the window still exists. On
  // any other modal result the caller's bitmap is not written.
  if (confirmed) window->SaveToBitmap(&Bitmap);
  OpenWindow().Reset();
  return confirmed;
}

void RegisterBitmapEditor() {
  RegisterClasses<TkxBitmapEditor>();
  RegisterBitmapEditorForm();
}

}  // namespace kx
