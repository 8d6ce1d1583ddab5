// Fuzzes the styles folders as the main window reads them (under a virtual X server): the
// entries of the folder beside the program and of the user's own made from the input (names
// such as "custom_.sxsp", "custom_2147483647.sxsp", names that are not UTF-8, folders named like
// style files), listed with the pictures deferred or decoded at once, the thumbnails composed
// over a picture, then the first custom styles edited, a new one created and every custom one
// deleted.
#include <glib.h>

#include <string>
#include <vector>

#include "customstyle.h"
#include "frm_main.h"
#include "fuzz_startup.h"
#include "fuzz_style_folders.h"
#include "kx_application.h"
#include "kx_dialog_hook.h"
#include "kx_files.h"
#include "kx_temp_folder.h"
#include "picture_files.h"
#include "style_item.h"

namespace {

// The user's data folder ($XDG_DATA_HOME) and the picture the thumbnails show; removed at exit.
kx::test::TempFolder* home = nullptr;

std::vector<kx::TWeakRef<vellumark::TkxStyleItem>> CustomItems(kx::TkxListBox& List) {
  std::vector<kx::TWeakRef<vellumark::TkxStyleItem>> items;
  for (int i = 0; i < List.Count(); ++i)
    if (auto* item = dynamic_cast<vellumark::TkxStyleItem*>(List.ItemByIndex(i)); item && item->IsCustom())
      items.emplace_back(item);
  return items;
}

void Select(kx::TkxListBox& List, kx::TkxListBoxItem* Item) {
  for (int i = 0; i < List.Count(); ++i)
    if (List.ItemByIndex(i) == Item) List.SetItemIndex(i);
}

// OK in the custom style dialog: edits the selected custom style, or creates a new one.
void PressOk() {
  kx::TOwnedPtr<vellumark::TfrmCustomStyle> dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  dialog->Button1Click(dialog->Button1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static kx::test::TempFolder folder;
  home = &folder;
  // Before GLib is first asked for the user's data folder, which it keeps.
  g_setenv("XDG_DATA_HOME", folder.Path().c_str(), TRUE);
  kxfuzz::StartOnce();
  kx::Application().Initialize();
  kx::TkxBitmap picture(64, 48);
  for (int i = 0; i < 64 * 48; ++i) picture.Bits()[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
  picture.NeedsUpdate = true;
  kxfuzz::Check(picture.SaveToFile(folder.File("picture.png")));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const kxfuzz::TStyleFolders folders = kxfuzz::DecodeStyleFolders(Data, Size);
  const std::string shipped = home->File("shipped"), user = vellumark::CustomStyleFolder();
  for (const std::string& f : {shipped, user}) {
    kx::test::TempFolder::RemoveTree(f);
    g_mkdir_with_parents(f.c_str(), 0755);
  }
  kx::TDialogTestHook hook;  // answers every question with its first button
  kx::TOwnedPtr<vellumark::TfrmMain> form = kx::CreateUnique<vellumark::TfrmMain>();
  vellumark::frmMain = form.get();
  kx::TkxHorzListBox& list = *form->listStyle;
  kxfuzz::MakeEntries(folders, shipped, user);
  if (folders.PicturesAtOnce) {
    for (const std::string& f : {shipped, user}) vellumark::LoadStyleItems(form.get(), &list, f, nullptr, false);
    list.ArrangeItems();
  } else {
    form->LoadStyleList({shipped, user});
  }
  kxfuzz::Check(form->LoadPicture(home->File("picture.png")));
  form->Thumbnails().Finish();
  for (int i = 0; i < list.Count(); ++i) {
    auto* item = dynamic_cast<vellumark::TkxStyleItem*>(list.ItemByIndex(i));
    kxfuzz::Check(item && item->Result() && item->Result()->Bitmap()->Width() == vellumark::StyleThumbnailSize);
  }

  // The first custom styles edited: each file replaced, or, changed meanwhile, kept as a new style.
  const auto custom = CustomItems(list);
  for (std::size_t i = 0; i < custom.size() && i < 3; ++i) {
    if (!custom[i]) continue;
    Select(list, custom[i].Get());
    PressOk();
  }
  // A new style: the first free custom_N.sxsp, read back as the last item.
  list.SetItemIndex(-1);
  const int before = list.Count();
  PressOk();
  kxfuzz::Check(list.Count() == before + 1);
  auto* added = dynamic_cast<vellumark::TkxStyleItem*>(list.ItemByIndex(before));
  kxfuzz::Check(added && added->IsCustom() && kx::IsRegularFile(added->BindingName()));
  // Every custom style deleted: its file goes with it, or the user is told why not.
  for (const auto& item : CustomItems(list)) {
    if (!item) continue;
    const std::string file = item->BindingName();
    const std::size_t told = hook.Messages().size();
    Select(list, item.Get());
    form->btnDeleteStyleClick(nullptr);
    kxfuzz::Check(item ? hook.Messages().size() == told + 2 : !kx::PathExists(file));
  }
  vellumark::frmMain = nullptr;
  return 0;
}
