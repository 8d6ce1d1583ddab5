// The main window's handlers.
#include "frm_main.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <optional>

#include <filesystem>

#include "customstyle.h"
#include "folder_icon.h"
#include "form_data.h"
#include "icon_saving.h"
#include "kx_class_builder.h"
#include "kx_file_drop.h"
#include "kx_files.h"
#include "kx_filter.h"
#include "kx_flag_guard.h"
#include "kx_tracks.h"
#include "kx_update_block.h"
#include "kx_value.h"
#include "manual.h"
#include "picture_files.h"
#include "picture_turn.h"
#include "view_scale.h"

namespace vellumark {

// Starts null. The custom style dialog reaches the style list, the picture and the 256-pixel
// selection through this pointer.
TfrmMain* frmMain = nullptr;

KX_IMPLEMENT_CLASS(TfrmMain) {
  b.Field("kxScene1", &TfrmMain::kxScene1);
  b.Field("kxResources1", &TfrmMain::kxResources1);
  b.Field("kxResources2", &TfrmMain::kxResources2);
  b.Field("ProcessLayout", &TfrmMain::ProcessLayout);
  b.Field("layoutControls", &TfrmMain::layoutControls);
  b.Field("popupFormat", &TfrmMain::popupFormat);
  b.Field("labelScale", &TfrmMain::labelScale);
  b.Field("scrollSource", &TfrmMain::scrollSource);
  b.Field("imageSource", &TfrmMain::imageSource);
  b.Field("selectionSource", &TfrmMain::selectionSource);
  b.Field("listStyle", &TfrmMain::listStyle);
  b.Field("btnAddStyle", &TfrmMain::btnAddStyle);
  b.Field("btnDeleteStyle", &TfrmMain::btnDeleteStyle);
  b.Field("labelVersion", &TfrmMain::labelVersion);
  b.Field("layoutAbout", &TfrmMain::layoutAbout);
  b.Field("iconCurrentRect", &TfrmMain::iconCurrentRect);
  b.Field("OpenDialog", &TfrmMain::OpenDialog);
  b.Field("icnsSave", &TfrmMain::icnsSave);
  b.Field("icoSave", &TfrmMain::icoSave);
  b.Field("pngSave", &TfrmMain::pngSave);
  b.Method("FormCreate", &TfrmMain::FormCreate);
  b.Method("FormDestroy", &TfrmMain::FormDestroy);
  b.Method("btnLoadClick", &TfrmMain::btnLoadClick);
  b.Method("btnFitClick", &TfrmMain::btnFitClick);
  b.Method("btnOriginalClick", &TfrmMain::btnOriginalClick);
  b.Method("btnZoomOutClick", &TfrmMain::btnZoomOutClick);
  b.Method("btnZoomInClick", &TfrmMain::btnZoomInClick);
  b.Method("labelScaleChange", &TfrmMain::labelScaleChange);
  b.Method("btnFlipVertClick", &TfrmMain::btnFlipVertClick);
  b.Method("btnFlipHorzClick", &TfrmMain::btnFlipHorzClick);
  b.Method("btnRotateRightClick", &TfrmMain::btnRotateRightClick);
  b.Method("btnRotateLeftClick", &TfrmMain::btnRotateLeftClick);
  b.Method("btnAboutClick", &TfrmMain::btnAboutClick);
  b.Method("btnOkAboutClick", &TfrmMain::btnOkAboutClick);
  b.Method("scrollSourceDragOver", &TfrmMain::scrollSourceDragOver);
  b.Method("scrollSourceDragDrop", &TfrmMain::scrollSourceDragDrop);
  b.Method("BitmapButton1Click", &TfrmMain::BitmapButton1Click);
  b.Method("Label2Click", &TfrmMain::Label2Click);
  b.Method("Label5MouseUp", &TfrmMain::Label5MouseUp);
  b.Method("selectionSourceChange", &TfrmMain::selectionSourceChange);
  b.Method("selectionSourceTrack", &TfrmMain::selectionSourceTrack);
  b.Method("listStyleChange", &TfrmMain::listStyleChange);
  b.Method("image64MouseUp", &TfrmMain::image64MouseUp);
  b.Method("checkAllSizesChange", &TfrmMain::checkAllSizesChange);
  b.Method("btnAddStyleClick", &TfrmMain::btnAddStyleClick);
  b.Method("btnDeleteStyleClick", &TfrmMain::btnDeleteStyleClick);
  b.Method("btnSaveClick", &TfrmMain::btnSaveClick);
  b.Method("image256DragOver", &TfrmMain::image256DragOver);
  b.Method("image256DragDrop", &TfrmMain::image256DragDrop);
}

namespace {

// The drag record's file names as 8-bit paths.
std::vector<std::string> Utf8Files(const kx::TkxDragObject& Data) {
  std::vector<std::string> out;
  for (const std::u16string& f : Data.Files) out.push_back(kx::Utf16ToUtf8(f));
  return out;
}

}  // namespace

TfrmMain::~TfrmMain() = default;

void TfrmMain::DoCreate() {
  // The style containers take their linked-in texts before the window's own creation handler.
  // The skin (kxResources1, the scene's style) comes last: loading it re-styles the scene, and
  // the size labels' "container" must be there by then, or they fall back to the label style.
  for (kx::TkxResources* r : {kxResources2, kxResources1}) {
    if (!r) continue;
    const std::string text = SkinText(r->Name());
    // SkinText returns an empty string when no resource has the component's name; the container
    // then keeps what it already holds.
    if (text.empty()) continue;
    kx::TStringList lines;
    lines.SetText(text);
    r->SetResource(&lines);
  }
  // Must come before the inherited call: loading the startup picture in FormCreate leads to code
  // that reads these arrays.
  FindSizeComponents();
  // The creation handler fits the picture into the view: lay the window out at its size first.
  AlignControls();
  if (kxScene1) kxScene1->AlignRootObject();
  inherited::DoCreate();
}

// Fills three arrays that share the TIconSize value as index. A component that is absent or of
// another class leaves a null entry, which the loops over these arrays test for.
void TfrmMain::FindSizeComponents() {
  for (int i = 0; i < IconSizeCount; ++i) {
    const TIconSizeNames& n = NamesOf(static_cast<TIconSize>(i));
    labels_[i] = dynamic_cast<kx::TkxLabel*>(FindComponent(n.Label));
    previews_[i] = dynamic_cast<kx::TkxImage*>(FindComponent(n.Preview));
    checks_[i] = dynamic_cast<kx::TkxCheckBox*>(FindComponent(n.Check));
  }
}

void TfrmMain::FormCreate(kx::TObject*) {
  labelVersion->SetText(u"Version 1.40");
  // A large picture is drawn from a copy reduced to about the view's size.
  imageSource->SetDrawReduced(true);
  popupFormat->SetItemIndex(1);
  // Makes the first Recompose ask for all previews instead of just those of the size being edited.
  refreshAll_ = true;
  scale_ = 1;
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  // GLib can return null for the pictures folder or name one that does not exist; the home folder
  // is used in both cases.
  dialogFolder_ = pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir();
  // The shipped folder goes first because LoadStyleList names the first folder in its notice when
  // no style is found.
  LoadStyleList({StyleFolderOf(ExecutableDir()), CustomStyleFolder()});
  // Files dragged from other programs reach the view and the 256-px preview in the drag
  // record's file list.
  kx::AcceptDroppedFiles(kxScene1);
  const std::string picture = StartupPictureOf(ExecutableDir());
  // Without a startup picture the controls stay disabled until a later LoadPicture succeeds, since
  // ResetSourceView enables them again.
  if (!kx::IsRegularFile(picture) || !LoadPicture(picture)) {
    layoutControls->SetEnabled(false);
    ProcessLayout->SetEnabled(false);
  }
}

void TfrmMain::FormDestroy(kx::TObject*) {}

bool TfrmMain::LoadPicture(const std::string& FileName) {
  // Decoded straight into the view's bitmap, with no second copy of the pixels: the codec
  // leaves the bitmap as it was when it fails.
  std::string reason;
  if (!imageSource->Bitmap()->LoadFromFile(FileName, 0, &reason)) {
    if (reason.empty()) reason = "Cannot read the picture \"" + FileName + "\".";
    kx::MessageDlg(kx::Utf8ToUtf16(reason), kx::TMsgDlgType::mtError, {kx::TMsgDlgBtn::mbOK});
    return false;
  }
  // Set only after a successful decode. The rotate buttons take an empty name to mean that no
  // picture has been loaded.
  fileName_ = FileName;
  // FloatTag adds up the quarter turns in degrees, so a new picture starts again from 0.
  imageSource->FloatTag = 0;
  ResetSourceView();
  return true;
}

// The folder is taken over only if it exists; otherwise the previous one is kept. GLib allocates
// the directory name, so it is freed here.
void TfrmMain::RememberDialogFolder(const std::string& File) {
  gchar* folder = g_path_get_dirname(File.c_str());
  if (g_file_test(folder, G_FILE_TEST_IS_DIR)) dialogFolder_ = folder;
  g_free(folder);
}

// Shared by the open and save dialogs so that they all start in the folder used last. A save
// dialog keeps the file name that btnSaveClick put in it. Cancelling leaves dialogFolder_
// unchanged.
bool TfrmMain::ExecuteInDialogFolder(kx::TOpenDialog& Dialog) {
  Dialog.InitialDir = dialogFolder_;
  // An open dialog would select its last file, in that file's folder, over InitialDir.
  if (Dialog.Kind() == kx::TFileDialogKind::fdOpen) Dialog.FileName.clear();
  if (!Dialog.Execute()) return false;
  RememberDialogFolder(Dialog.FileName);
  return true;
}

void TfrmMain::btnLoadClick(kx::TObject*) {
  OpenDialog->Filter = PictureFilter(CodecMasks());
  // The folder is remembered as soon as the dialog is accepted, even if the picture then fails to
  // load. A dropped file has its folder remembered only after a successful load.
  if (ExecuteInDialogFolder(*OpenDialog)) LoadPicture(OpenDialog->FileName);
}

kx::TkxRect TfrmMain::SelectionInView() const {
  const float x = selectionSource->Position()->X(), y = selectionSource->Position()->Y();
  return kx::RectOf(x, y, x + selectionSource->Width(), y + selectionSource->Height());
}

// The two widths give the scale: with a 1000-pixel picture shown 500 wide, x = 100 in the view is
// x = 200 in the picture. Heights are not passed, so the view must keep the picture's proportions.
kx::TkxRect TfrmMain::SelectionInPicture() const {
  return ViewToPicture(SelectionInView(), imageSource->Width(), float(imageSource->Bitmap()->Width()));
}

void TfrmMain::SetSelectionFromPicture(const kx::TkxRect& R) {
  const kx::TkxRect v = PictureToView(R, imageSource->Width(), float(imageSource->Bitmap()->Width()));
  selectionSource->SetBounds(v.Left, v.Top, v.Right - v.Left, v.Bottom - v.Top);
  trackedSelection_.reset();
}

void TfrmMain::ResetSourceView() {
  btnFitClick(this);
  if (listStyle->Count() > 0 && !listStyle->Selected()) listStyle->SetItemIndex(0);
  selectionSource->SetHideSelection(false);
  const kx::TkxRect r = DefaultSelection(imageSource->Width(), imageSource->Height(),
                                         float(imageSource->Bitmap()->Width()));
  selectionSource->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  trackedSelection_.reset();
  const kx::TkxRect p = SelectionInPicture();
  selections_.fill(p);
  for (kx::TkxLabel* l : labels_)
    if (l) l->StringTag = kx::RectToText(p);
  // Every preview shows the new picture, whichever size is being edited.
  refreshAll_ = true;
  selectionSourceChange(this);
  layoutControls->SetEnabled(true);
  ProcessLayout->SetEnabled(true);
}

void TfrmMain::btnFitClick(kx::TObject*) {
  const kx::TkxBitmap* b = imageSource->Bitmap();
  scale_ = BestFitScale(float(b->Width()), float(b->Height()), scrollSource->GetLocalRect());
  ApplyScale();
  // Has to follow ApplyScale, which ends up in ShowScale and writes the percentage. At a scale of
  // exactly 1 that percentage is left showing.
  if (scale_ != 1) labelScale->SetText(u"Best Fit");
}

void TfrmMain::btnOriginalClick(kx::TObject*) {
  scale_ = 1;
  ApplyScale();
}

void TfrmMain::btnZoomInClick(kx::TObject*) {
  scale_ = ZoomedIn(scale_);
  ApplyScale();
}

void TfrmMain::btnZoomOutClick(kx::TObject*) {
  scale_ = ZoomedOut(scale_);
  ApplyScale();
}

void TfrmMain::labelScaleChange(kx::TObject*) {
  // ShowScale changes the index itself; without this test that change would come back here and
  // apply the scale again.
  if (showingScale_) return;
  const int i = labelScale->ItemIndex();
  // The index is -1 when the current scale has no entry in the list.
  if (i < 0 || i >= labelScale->Items()->Count()) return;
  // An entry that does not parse as a percentage leaves the scale as it is.
  if (const auto s = ScaleOfPercentText((*labelScale->Items())[i])) {
    scale_ = *s;
    ApplyScale();
  }
}

// Resizes the view to scale_ and then puts back what depends on its size: the selection, the scale
// text and the scroll positions. The zoom handlers set scale_ first and then call this.
void TfrmMain::ApplyScale() {
  // The selection is kept in picture pixels, so it covers the same region at the new scale.
  const kx::TkxRect picture = SelectionInPicture();
  const kx::TkxBitmap* b = imageSource->Bitmap();
  const TViewPlacement p = PlaceScaledView(float(b->Width()), float(b->Height()), scale_, scrollSource->Width(),
                                           scrollSource->Height());
  imageSource->SetAlign(p.Centred ? kx::TkxAlign::kaCenter : kx::TkxAlign::kaNone);
  imageSource->SetBounds(p.Bounds.Left, p.Bounds.Top, p.Bounds.Right - p.Bounds.Left, p.Bounds.Bottom - p.Bounds.Top);
  // Lays the scroll box out for the new size before the visibility of its scroll bars is tested
  // below.
  scrollSource->ArrangeChildren();
  SetSelectionFromPicture(picture);
  ShowScale();
  const kx::TkxRect v = SelectionInView();
  // Scrolls so that the selection is centred, using its rectangle at the new scale. A bar that is
  // hidden or absent is left alone.
  if (kx::TkxScrollBar* h = scrollSource->HScrollBar(); h && h->Visible())
    h->SetValue(CentringScrollValue(v.Left, v.Right - v.Left, scrollSource->Width()));
  if (kx::TkxScrollBar* vs = scrollSource->VScrollBar(); vs && vs->Visible())
    vs->SetValue(CentringScrollValue(v.Top, v.Bottom - v.Top, scrollSource->Height()));
}

void TfrmMain::ShowScale() {
  // The list checks the entry of the current scale, none when it has no such entry, so that
  // picking any entry is a change that applies.
  const std::u16string text = ScaleText(scale_);
  int index = -1;
  for (int i = 0; i < labelScale->Items()->Count(); ++i)
    if ((*labelScale->Items())[i] == text) index = i;
  {
    // The inner block limits the guard to the index change, so later picks by the user are handled
    // again.
    const kx::TkxFlagGuard guard(showingScale_, true);
    labelScale->SetItemIndex(index);
  }
  // Written even when index is -1, so a zoom step or a fit that matches no entry still shows its
  // percentage.
  labelScale->SetText(text);
}

void TfrmMain::btnFlipVertClick(kx::TObject*) {
  imageSource->Bitmap()->FlipHorizontal();
  imageSource->RequestRepaint();
  // The selection stays where it is while the pixels under it change, so the crops have to be
  // composed again. The picture keeps its size, which is why the view is not reset as it is after
  // a turn.
  selectionSourceChange(this);
}

void TfrmMain::btnFlipHorzClick(kx::TObject*) {
  imageSource->Bitmap()->FlipVertical();
  imageSource->RequestRepaint();
  selectionSourceChange(this);
}

// The picture is turned in memory: reloading its file (which the codec does not turn) would undo
// the flips and turn nothing.
void TfrmMain::btnRotateRightClick(kx::TObject*) {
  if (fileName_.empty()) return;
  TurnPicture(*imageSource->Bitmap(), TQuarterTurn::Right);
  imageSource->FloatTag += 90;
  // A quarter turn swaps width and height: 800 x 600 becomes 600 x 800. The old fit and selections
  // no longer apply, so both are computed afresh.
  ResetSourceView();
}

void TfrmMain::btnRotateLeftClick(kx::TObject*) {
  if (fileName_.empty()) return;
  TurnPicture(*imageSource->Bitmap(), TQuarterTurn::Left);
  imageSource->FloatTag -= 90;
  ResetSourceView();
}

// When the window is not modal, a cancel result closes the About panel if that is open and is
// otherwise dropped. Other results, and any result while modal, go to the inherited method.
void TfrmMain::SetModalResult(kx::TModalResult Value) {
  if (Value == kx::mrCancel && !Modal()) {
    if (layoutAbout && layoutAbout->Visible()) btnOkAboutClick(this);
    return;
  }
  inherited::SetModalResult(Value);
}

void TfrmMain::btnAboutClick(kx::TObject*) { layoutAbout->SetVisible(true); }
void TfrmMain::btnOkAboutClick(kx::TObject*) { layoutAbout->SetVisible(false); }
void TfrmMain::BitmapButton1Click(kx::TObject*) {
  // OpenManual reports failure through its text; an empty string means there is nothing to tell
  // the user.
  const std::string problem = OpenManual(ManualOf(ExecutableDir()));
  if (!problem.empty()) kx::MessageDlg(kx::Utf8ToUtf16(problem), kx::TMsgDlgType::mtError, {kx::TMsgDlgBtn::mbOK});
}
void TfrmMain::Label2Click(kx::TObject*) {}
void TfrmMain::Label5MouseUp(kx::TObject*, kx::TMouseButton, kx::TShiftState, float, float) {}

void TfrmMain::scrollSourceDragOver(kx::TObject*, const kx::TkxDragObject& Data, const kx::TkxPoint&, bool& Accept) {
  Accept = AcceptsPictureDrop(Utf8Files(Data), CodecMasks());
}

void TfrmMain::scrollSourceDragDrop(kx::TObject*, const kx::TkxDragObject& Data, const kx::TkxPoint&) {
  const auto files = Utf8Files(Data);
  // Only the first dropped file is loaded; further ones are ignored.
  if (!files.empty() && LoadPicture(files.front())) RememberDialogFolder(files.front());
}

// Keeps the selection in two places, the array that Recompose reads and the label's StringTag as
// text. Both must be updated together.
void TfrmMain::StoreSelectionText(TIconSize Size) {
  const kx::TkxRect p = SelectionInPicture();
  selections_[static_cast<std::size_t>(Size)] = p;
  if (kx::TkxLabel* l = labels_[static_cast<std::size_t>(Size)]) l->StringTag = kx::RectToText(p);
}

void TfrmMain::KeepSelectionOverPicture() {
  // Before the drag's first step the frame stood where the edited size's selection is kept.
  const kx::TkxRect before =
      trackedSelection_ ? *trackedSelection_
                        : PictureToView(selections_[static_cast<std::size_t>(editing_)], imageSource->Width(),
                                        float(imageSource->Bitmap()->Width()));
  const kx::TkxRect now = SelectionInView();
  const kx::TkxRect kept = KeptOverPicture(now, before, imageSource->Width(), imageSource->Height());
  if (kept != now) selectionSource->SetBounds(kept.Left, kept.Top, kept.Right - kept.Left, kept.Bottom - kept.Top);
  trackedSelection_ = kept;
}

void TfrmMain::selectionSourceTrack(kx::TObject*) { KeepSelectionOverPicture(); }

void TfrmMain::selectionSourceChange(kx::TObject* Sender) {
  // Only a move or a resize of the frame itself changes a size's selection: the size being
  // edited takes it ("All Sizes": every size). The other callers recompose what they changed.
  if (Sender == selectionSource) {
    KeepSelectionOverPicture();
    trackedSelection_.reset();
    if (editing_ == TIconSize::AllSizes)
      for (int i = 0; i < IconSizeCount; ++i) StoreSelectionText(static_cast<TIconSize>(i));
    else
      StoreSelectionText(editing_);
  }
  Recompose();
}

// The vector is spelled out to pick the other overload; a braced string alone would match this one
// too and call it again.
void TfrmMain::LoadStyleList(const std::string& Folder) { LoadStyleList(std::vector<std::string>{Folder}); }

void TfrmMain::LoadStyleList(const std::vector<std::string>& Folders) {
  {
    // The list is arranged once, not at every item added.
    kx::TkxUpdateBlock update(*listStyle);
    // The pictures of a style are decoded when its thumbnail is first composed.
    for (const std::string& folder : Folders) LoadStyleItems(this, listStyle, folder, nullptr, true);
  }
  listStyle->ArrangeItems();
  styleNotice_.clear();
  if (listStyle->Count() > 0 || Folders.empty()) return;
  const std::string& Folder = Folders.front();  // the shipped styles' folder
  std::string why;
  GError* error = nullptr;
  if (!kx::PathExists(Folder)) {
    why = "it does not exist";
  } else if (!kx::IsFolder(Folder)) {
    why = "it is not a folder";
  } else if (GDir* dir = g_dir_open(Folder.c_str(), 0, &error)) {
    g_dir_close(dir);
    why = "it holds no style file that can be read";
  } else {
    why = error && error->message ? error->message : "it cannot be read";
    g_clear_error(&error);
  }
  styleNotice_ = "No usable style was found in the styles folder \"" + Folder + "\" (" + why +
                 "). The previews and saved icons show the plain pictures.";
}

TkxStyleItem* TfrmMain::SelectedStyle() const { return dynamic_cast<TkxStyleItem*>(listStyle->Selected()); }

void TfrmMain::Recompose() {
  // Without a style (an empty style list) the previews show the plain crops, as unchecked sizes do.
  TkxStyleItem* selected = SelectedStyle();
  const bool custom = selected && selected->IsCustom();
  btnAddStyle->SetText(custom ? u"Edit..." : u"Create...");
  btnDeleteStyle->SetVisible(custom);
  kx::TkxBitmap& picture = *imageSource->Bitmap();
  // The thumbnails show the selection being edited.
  kx::BuildStyleCrop(thumbCrop_, picture, SelectionInPicture(), float(picture.Width()), 48);
  thumbnails_.Recompose(*listStyle, thumbCrop_);
  TSizeChecks checks{};
  for (int i = 0; i < IconSizeCount; ++i) checks[i] = checks_[i] && checks_[i]->IsChecked();
  TPreviewBitmaps bitmaps{};
  for (int i = 1; i < IconSizeCount; ++i) bitmaps[i] = previews_[i] ? previews_[i]->Bitmap() : nullptr;
  // Only the selected style keeps its full-size pictures decoded; the others keep theirs encoded.
  if (TkxStyleItem* previous = decodedStyle_.Get(); previous && previous != selected) previous->DropFullPictures();
  decodedStyle_ = selected;
  std::optional<TPreviewStyle> style;
  if (selected) style = TPreviewStyle{selected->Geometry(), selected->Pictures(256)};
  composer_.Compose(picture, selections_, checks, style ? &*style : nullptr, PreviewsToRedraw(editing_, refreshAll_),
                    bitmaps);
  for (int i = 1; i < IconSizeCount; ++i)
    if (previews_[i]) previews_[i]->RequestRepaint();
  refreshAll_ = false;
}

// A style applies to more than the size being edited, so all previews are requested. The custom
// style dialog also calls this directly after an edit, when the style's pictures change but the
// list index does not.
void TfrmMain::listStyleChange(kx::TObject*) {
  refreshAll_ = true;
  Recompose();
}

void TfrmMain::image64MouseUp(kx::TObject* Sender, kx::TMouseButton, kx::TShiftState, float, float) {
  auto* image = dynamic_cast<kx::TkxImage*>(Sender);
  if (!image) return;
  for (int i = 0; i < IconSizeCount; ++i) {
    if (previews_[i] != image) continue;
    const auto size = static_cast<TIconSize>(i);
    if (size == editing_) return;
    // The size left keeps the selection stored at its last move: leaving "All Sizes" unmoved
    // overwrites no size's own selection.
    if (kx::TkxLabel* l = labels_[i]) {
      iconCurrentRect->SetParent(l);
      l->RequestRepaint();
    }
    editing_ = size;
    SetSelectionFromPicture(selections_[i]);
    Recompose();
    return;
  }
}

void TfrmMain::checkAllSizesChange(kx::TObject* Sender) {
  // Ticking boxes in the loop below can raise this event again; the flag stops the nested calls.
  if (updatingChecks_) return;
  TSizeChecks states{};
  TIconSize changed = TIconSize::AllSizes;
  for (int i = 0; i < IconSizeCount; ++i) {
    states[i] = checks_[i] && checks_[i]->IsChecked();
    if (checks_[i] == Sender) changed = static_cast<TIconSize>(i);
  }
  // The states are read after the click, so states[changed] is already the box's new value.
  // ApplyCheck works out from it what all the boxes should show, and only then are they written.
  const TSizeChecks next = ApplyCheck(states, changed, states[static_cast<std::size_t>(changed)]);
  {
    const kx::TkxFlagGuard guard(updatingChecks_, true);
    for (int i = 0; i < IconSizeCount; ++i)
      if (checks_[i]) checks_[i]->SetIsChecked(next[i]);
  }
  refreshAll_ = true;
  Recompose();
}

void TfrmMain::btnAddStyleClick(kx::TObject*) {
  // The dialog itself writes a new style, adds it to the list and selects it, or updates the
  // edited one.
  kx::TOwnedPtr<TfrmCustomStyle> dialog = kx::CreateUnique<TfrmCustomStyle>();
  dialog->ShowModal();
}

void TfrmMain::btnDeleteStyleClick(kx::TObject*) {
  TkxStyleItem* selected = SelectedStyle();
  if (!selected || !selected->IsCustom()) return;
  if (kx::MessageDlg(u"Delete the selected custom style?", kx::TMsgDlgType::mtConfirmation,
                     {kx::TMsgDlgBtn::mbYes, kx::TMsgDlgBtn::mbNo}) != kx::mrYes)
    return;
  const int index = listStyle->ItemIndex();
  // A file that cannot be erased leaves the style in the list, and the user is told why.
  if (std::string reason; !DeleteCustomStyle(selected, &reason)) {
    kx::MessageDlg(kx::Utf8ToUtf16(reason), kx::TMsgDlgType::mtError, {kx::TMsgDlgBtn::mbOK});
    return;
  }
  listStyle->ArrangeItems();
  // A neighbour takes the selection: the next style, else the one before.
  const int count = listStyle->Count();
  listStyle->SetItemIndex(count == 0 ? -1 : std::min(index, count - 1));
  refreshAll_ = true;
  Recompose();
}

void TfrmMain::btnSaveClick(kx::TObject*) {
  // The suggested names are set again on each save, replacing the name chosen last time.
  icnsSave->FileName = "myicon.icns";
  icoSave->FileName = "myicon.ico";
  pngSave->FileName = "myicon.png";
  auto bitmap = [this](TIconSize s) { return previews_[static_cast<std::size_t>(s)]->Bitmap(); };
  // Points at the bitmaps of the previews themselves, so what is saved is what they currently
  // show.
  const TIconPreviews p{bitmap(TIconSize::Size16), bitmap(TIconSize::Size32), bitmap(TIconSize::Size48),
                        bitmap(TIconSize::Size64), bitmap(TIconSize::Size128), bitmap(TIconSize::Size256)};
  const std::optional<TSaveFormat> format = SaveFormatAt(popupFormat->ItemIndex());
  // A format index that stands for no format ends the save without a dialog.
  if (!format) return;
  switch (*format) {
    case TSaveFormat::MacIcon:
      if (ExecuteInDialogFolder(*icnsSave)) SaveIconFileReporting(TSaveFormat::MacIcon, p, icnsSave->FileName);
      break;
    case TSaveFormat::WindowsIcon:
      if (ExecuteInDialogFolder(*icoSave)) SaveIconFileReporting(TSaveFormat::WindowsIcon, p, icoSave->FileName);
      break;
    case TSaveFormat::PngImage:
      if (ExecuteInDialogFolder(*pngSave)) SaveIconFileReporting(TSaveFormat::PngImage, p, pngSave->FileName);
      break;
    case TSaveFormat::FolderIcon: {
      kx::TSelectDirectoryDialog dialog;
      dialog.Title = "Choose the Folder for the Icon";
      // The folder chosen is remembered as it is, not its parent.
      dialog.InitialDir = dialogFolder_;
      if (dialog.Execute()) {
        // The folder is remembered before the icon is set, so it is kept even when SetFolderIcon
        // fails.
        if (kx::IsFolder(dialog.FileName)) dialogFolder_ = dialog.FileName;
        const auto out = SetFolderIcon(dialog.FileName, *p.P256);
        if (out.Result != TFolderIconResult::Set)
          kx::MessageDlg(kx::Utf8ToUtf16(out.Message), kx::TMsgDlgType::mtWarning, {kx::TMsgDlgBtn::mbOK});
      }
      break;
    }
    default:
      break;
  }
}

void TfrmMain::image256DragOver(kx::TObject*, const kx::TkxDragObject& Data, const kx::TkxPoint&, bool& Accept) {
  // Any file is accepted while dragging; whether it is a folder is tested on the drop.
  Accept = !Data.Files.empty();
}

void TfrmMain::image256DragDrop(kx::TObject*, const kx::TkxDragObject& Data, const kx::TkxPoint&) {
  // Each dropped folder gets the 256-pixel preview as its icon. Ordinary files come back as
  // NotAFolder and are passed over silently, so a mixed drop still works. One folder's failure
  // shows a message and does not stop the rest.
  for (const std::string& f : Utf8Files(Data)) {
    const auto out = SetFolderIcon(f, *previews_[static_cast<std::size_t>(TIconSize::Size256)]->Bitmap());
    if (out.Result == TFolderIconResult::NoMetadata || out.Result == TFolderIconResult::NotSaved)
      kx::MessageDlg(kx::Utf8ToUtf16(out.Message), kx::TMsgDlgType::mtWarning, {kx::TMsgDlgBtn::mbOK});
  }
}

}  // namespace vellumark
