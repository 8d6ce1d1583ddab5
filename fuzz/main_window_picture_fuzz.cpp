// Fuzzes a decoded picture taken down the main window's main road (under a virtual X server):
// loaded from its file, turned a quarter both ways, the default selection and two sizes' own
// dragged by amounts the input gives, the six previews composed in each shipped style and in
// none (one size unchecked), the thumbnails, a drop on each slot of the custom style dialog, and
// the three saves, which must all succeed.
#include <glib.h>

#include <fstream>
#include <string>

#include "customstyle.h"
#include "frm_main.h"
#include "fuzz_pictures.h"
#include "fuzz_startup.h"
#include "kx_application.h"
#include "kx_dialog_hook.h"
#include "kx_selection_drag.h"
#include "kx_temp_folder.h"

namespace {

using vellumark::TIconSize;

// Decoding, turning and composing costs grow with the pixels; larger pictures are left out.
constexpr double kLargestFuzzedPixels = 1 << 18;

kx::test::TempFolder* folder = nullptr;
kx::TDialogTestHook* hook = nullptr;
vellumark::TfrmMain* form = nullptr;

void Edit(TIconSize Size) { form->image64MouseUp(form->Preview(Size), kx::TMouseButton::mbLeft, {}, 0, 0); }

void CheckPreviews() {
  for (TIconSize s : vellumark::PixelSizes) {
    const kx::TkxBitmap& b = *form->Preview(s)->Bitmap();
    kxfuzz::Check(b.Width() == vellumark::NamesOf(s).Pixels && b.Height() == b.Width());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static kx::test::TempFolder temp;  // the picture, the saved icons and the user's data folder
  folder = &temp;
  g_setenv("XDG_DATA_HOME", temp.Path().c_str(), TRUE);
  kxfuzz::StartOnce();
  kx::Application().Initialize();
  static kx::TDialogTestHook answers;  // a question gets its first button, a file dialog its queued answer
  hook = &answers;
  static kx::TOwnedPtr<vellumark::TfrmMain> window = kx::CreateUnique<vellumark::TfrmMain>();
  form = window.get();
  vellumark::frmMain = form;
  form->LoadStyleList(std::string(KX_SHIPPED_STYLES));
  kxfuzz::Check(form->StyleCount() > 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::string file = folder->File("picture");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
  kx::TkxFilterGtk codec;
  if (kxfuzz::LargeButAllowed(codec, file, kLargestFuzzedPixels)) return 0;
  hook->Requests.clear();
  hook->Answers.clear();
  // Every input starts from the same window state.
  Edit(TIconSize::AllSizes);
  form->SizeCheck(TIconSize::AllSizes)->SetIsChecked(true);
  form->listStyle->SetItemIndex(0);
  if (!form->LoadPicture(file)) return 0;

  form->btnRotateRightClick(nullptr);
  form->btnRotateLeftClick(nullptr);
  auto amount = [&](std::size_t I, int Scale) { return float((int(Data[I % Size]) - 128) * Scale); };
  kx::TkxSelection& frame = *form->selectionSource;
  kx::test::DragSelectionBy(frame, amount(0, 1), amount(1, 1));
  Edit(TIconSize::Size16);
  kx::test::DragSelectionBy(frame, amount(2, 4), amount(3, 4));
  Edit(TIconSize::Size128);
  kx::test::DragSelectionBy(frame, amount(4, 32), amount(5, 32));
  Edit(TIconSize::AllSizes);
  form->SizeCheck(TIconSize::Size64)->SetIsChecked(false);
  for (int i = 0; i < form->StyleCount(); ++i) {
    form->listStyle->SetItemIndex(i);
    CheckPreviews();
  }
  form->listStyle->SetItemIndex(-1);  // no style: the plain crops
  CheckPreviews();
  form->Thumbnails().Finish();
  form->listStyle->SetItemIndex(0);

  {
    kx::TOwnedPtr<vellumark::TfrmCustomStyle> dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
    kx::TkxDragObject drop;
    drop.Files.push_back(kx::Utf8ToUtf16(file));
    dialog->imageTextureDragDrop(dialog->imageTexture, drop, kx::TkxPoint{});
    dialog->DropTarget1DragDrop(dialog->imageMask, drop, kx::TkxPoint{});
    dialog->DropTarget2DragDrop(dialog->imageBack, drop, kx::TkxPoint{});
    dialog->DropTarget3DragDrop(dialog->imageTop, drop, kx::TkxPoint{});
    for (kx::TkxImage* slot : {dialog->imageTexture, dialog->imageMask, dialog->imageBack, dialog->imageTop})
      kxfuzz::Check(slot->Bitmap()->Width() == 256 && slot->Bitmap()->Height() == 256);
  }

  const struct {
    int format;
    const char* name;
  } saves[] = {{0, "icon.icns"}, {1, "icon.ico"}, {2, "icon.png"}};
  for (const auto& s : saves) {
    form->popupFormat->SetItemIndex(s.format);
    hook->AnswerFile(folder->File(s.name));
    form->btnSaveClick(nullptr);
  }
  kxfuzz::Check(hook->Messages().empty());
  kx::TkxBitmap back;
  kxfuzz::Check(back.LoadFromFile(folder->File("icon.png")) && back.Width() == 256);
  for (const auto& s : saves) kxfuzz::Check(g_unlink(folder->File(s.name).c_str()) == 0);
  return 0;
}
