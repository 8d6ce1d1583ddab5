/*
 * Builds style items for a list, from a folder scan or a new custom style file, and lets a custom
 * one be deleted with its file. An item keeps its pictures encoded and decodes them on demand into
 * hidden child images, a full-size set and one reduced for the thumbnail. Composing looks these
 * images up by name and draws into the child named "result". Two flags record which sets have been
 * made, so dropping or replacing pictures must keep flags, images and encoded bytes in step.
 */
#include "style_item.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "kx_class_builder.h"
#include "kx_style_file.h"
#include "kx_style_folder.h"

namespace vellumark {

using namespace kx;

KX_IMPLEMENT_CLASS(TkxStyleItem) {}

namespace {

// The slots that carry images on an item, in the file's slot order.
constexpr TkxStyleSlot ItemSlots[] = {TkxStyleSlot::Texture, TkxStyleSlot::Mask, TkxStyleSlot::Style,
                                      TkxStyleSlot::Top, TkxStyleSlot::Shadow};
// Shadow is left out, so ToRecord never fills that slot even when the item holds a shadow picture.
constexpr TkxStyleSlot WrittenSlots[] = {TkxStyleSlot::Texture, TkxStyleSlot::Mask, TkxStyleSlot::Style,
                                         TkxStyleSlot::Top};

// Pictures builds the same names from literals with the "_style" ending, so a change here has to
// be made there too.
std::string ReducedName(TkxStyleSlot Slot) { return std::string(StyleSlotName(Slot)) + "_style"; }

// Gives null both for a missing part and for a part that is not an image, which is how an absent
// slot reaches the composer.
TkxBitmap* ImageBitmap(TkxObject* Item, const std::string& Name) {
  auto* image = dynamic_cast<TkxImage*>(Item->FindStylePart(Name));
  return image ? image->Bitmap() : nullptr;
}

// The image shares the item's owner but is parented to the item. It stays invisible because it
// only holds pixels for composing.
TkxImage* AddHiddenImage(TkxStyleItem* Item, const std::string& Name, const TkxBitmap& Bitmap) {
  auto* image = Create<TkxImage>(Item->Owner());
  image->SetResourceName(Name);
  image->SetBitmap(&Bitmap);
  image->SetVisible(false);
  image->SetParent(Item);
  return image;
}

}  // namespace

// Each slot's picture decoded, and reduced to the thumbnail size when asked; null where the
// slot has none or its picture does not decode.
struct TkxStyleItem::TDecoded {
  std::array<std::unique_ptr<TkxBitmap>, StyleSlotCount> Full, Reduced;

  // The full picture is decoded even when only the reduced one is wanted, since the reduction is
  // made from it.
  TDecoded(const TkxEncodedStylePictures& Pictures, bool Reduce) {
    for (TkxStyleSlot slot : ItemSlots) {
      const int i = static_cast<int>(slot);
      if (!Pictures[i]) continue;
      Full[i] = DecodeStylePicture(*Pictures[i]);
      if (Full[i] && Reduce) Reduced[i] = ReduceStylePicture(*Full[i], StyleThumbnailSize);
    }
  }
};

TkxStyleGeometry TkxStyleItem::Geometry() const { return {Kind, Points, OffsetX, OffsetY, Angle}; }

// Only N equal to StyleThumbnailSize picks the reduced set; any other N gives the full one. The
// bitmaps belong to the child images, so the pointers must not be kept across DropFullPictures or
// SetPictures.
TkxStylePictures TkxStyleItem::Pictures(int N) {
  const bool reduced = N == StyleThumbnailSize;
  MakeImages(!reduced);
  const std::string suffix = reduced ? "_style" : "";
  return {ImageBitmap(this, std::string("texture") + suffix), ImageBitmap(this, std::string("mask") + suffix),
          ImageBitmap(this, std::string("style") + suffix), ImageBitmap(this, std::string("top") + suffix)};
}

TkxImage* TkxStyleItem::Result() { return dynamic_cast<TkxImage*>(FindStylePart("result")); }

void TkxStyleItem::ComposeThumbnail(TkxBitmap& Crop48) {
  TkxImage* result = Result();
  if (!result) return;
  ComposeStyledIcon(*result->Bitmap(), Crop48, Geometry(), Pictures(StyleThumbnailSize), StyleThumbnailSize,
                    TkxTextureShift::FromGreen);
  result->RequestRepaint();
}

void TkxStyleItem::LoadPictures() { MakeImages(true); }

void TkxStyleItem::MakeImages(bool Full) {
  // Each set is made once. After a thumbnail has been composed, a call with Full true gives reduce
  // = false and full = true, so the bytes are decoded again for the full set alone.
  const bool reduce = !reducedMade_, full = Full && !fullMade_;
  if (!reduce && !full) return;
  // Everything is decoded before an image is added, so a failure leaves the item as it was.
  const TDecoded decoded(pictures_, reduce);
  AddImages(decoded, reduce, full);
}

void TkxStyleItem::AddImages(const TDecoded& Decoded, bool Reduced, bool Full) {
  for (TkxStyleSlot slot : ItemSlots) {
    const int i = static_cast<int>(slot);
    if (!Decoded.Full[i]) {
      // A picture that does not decode counts as absent from its first decoding on.
      if (Reduced) pictures_[i].reset();
      continue;
    }
    if (Reduced) reduced_[i] = AddHiddenImage(this, ReducedName(slot), *Decoded.Reduced[i]);
    if (Full) {
      TkxImage* image = AddHiddenImage(this, StyleSlotName(slot), *Decoded.Full[i]);
      // Keeps a full picture next to its reduced one among the children, even when it is made much
      // later.
      if (TkxImage* small = reduced_[i].Get()) MoveChild(image, ChildIndex(small) + 1);
      full_[i] = image;
    }
  }
  // Or-ed, so a pass that makes one set does not clear the other's flag. The flag is set even if
  // no slot gave a picture, which stops an empty item from being decoded again at each call.
  reducedMade_ = reducedMade_ || Reduced;
  fullMade_ = fullMade_ || Full;
  // New images are appended after the result, so it is moved back to the end. While
  // CreateStyleItem makes its first images there is no result yet.
  if (TkxImage* result = Result()) MoveChild(result, ChildCount());
}

void TkxStyleItem::FreeImages(std::array<TWeakRef<TkxImage>, StyleSlotCount>& Images) {
  for (TWeakRef<TkxImage>& image : Images) {
    // The references are weak: an image already destroyed elsewhere reads as null and is skipped.
    if (TkxImage* i = image.Get()) i->Free();
    image.Reset();
  }
}

// The encoded bytes and the reduced set stay, so thumbnails still compose and the full set is
// decoded again when next asked for.
void TkxStyleItem::DropFullPictures() {
  FreeImages(full_);
  fullMade_ = false;
}

void TkxStyleItem::SetPictures(TkxEncodedStylePictures Pictures) {
  const bool reduced = reducedMade_, full = fullMade_;
  if (!reduced && !full) {
    pictures_ = std::move(Pictures);
    return;
  }
  // Decoded before the old images are freed, so an exception here leaves the item with its former
  // pictures. The thumbnail already drawn stays until ComposeThumbnail runs again.
  const TDecoded decoded(Pictures, reduced);
  FreeImages(reduced_);
  FreeImages(full_);
  reducedMade_ = fullMade_ = false;
  pictures_ = std::move(Pictures);
  AddImages(decoded, reduced, full);
}

// Encodes the full-size pictures as PNG, making that set first if needed; it remains on the item
// afterwards. A slot without a picture is skipped.
TkxStyleRecord TkxStyleItem::ToRecord() {
  TkxStyleRecord record;
  record.Kind = Kind;
  record.Points = Points;
  record.OffsetX = OffsetX;
  record.OffsetY = OffsetY;
  record.Angle = Angle;
  LoadPictures();
  for (TkxStyleSlot slot : WrittenSlots) {
    TkxBitmap* bitmap = ImageBitmap(this, StyleSlotName(slot));
    if (!bitmap) continue;
    TMemoryStream png;
    if (!bitmap->SaveToStream(png, "png")) throw EWriteError(std::string("Cannot encode the style image ") + StyleSlotName(slot));
    record.Picture(slot) = png.Bytes();
  }
  return record;
}

TkxStyleItem* CreateStyleItem(TComponent* Owner, TkxObject* List, TkxStyleRecord Record, TkxBitmap* Crop48,
                              bool DeferPictures) {
  // The pictures are decoded before anything is made, so a failure leaves nothing behind.
  std::optional<TkxStyleItem::TDecoded> decoded;
  if (!DeferPictures) decoded.emplace(Record.Pictures, true);

  auto* item = Create<TkxStyleItem>(Owner);
  item->Kind = Record.Kind;
  item->Points = Record.Points;
  item->OffsetX = Record.OffsetX;
  item->OffsetY = Record.OffsetY;
  item->Angle = Record.Angle;
  item->SetWidth(StyleItemWidth);
  item->pictures_ = std::move(Record.Pictures);
  // Has to follow the move into pictures_, because AddImages clears the entries there that did not
  // decode.
  if (decoded) item->AddImages(*decoded, true, true);

  auto* result = Create<TkxImage>(Owner);
  result->SetResourceName("result");
  result->Padding()->SetRect(TkxRect{4, 4, 4, 4});
  result->SetHitTest(false);
  result->SetAlign(TkxAlign::kaClient);
  result->SetWrapMode(TkxImageWrap::kxImageOriginal);
  result->Bitmap()->SetSize(StyleThumbnailSize, StyleThumbnailSize);
  result->Bitmap()->Clear(0);
  result->SetParent(item);
  if (List) item->SetParent(List);
  // Comes last because ComposeThumbnail finds the result among the item's parts and does nothing
  // without it.
  if (Crop48) item->ComposeThumbnail(*Crop48);
  return item;
}

std::vector<TkxStyleItem*> LoadStyleItems(TComponent* Owner, TkxObject* List, const std::string& Folder,
                                          TkxBitmap* Crop48, bool DeferPictures) {
  std::vector<TkxStyleItem*> items;
  for (auto& entry : ScanStyleFolder(Folder)) {
    TkxStyleItem* item = CreateStyleItem(Owner, List, std::move(entry.Record), Crop48, DeferPictures);
    if (entry.Custom) {
      item->StringTag = "custom";
      // DeleteCustomStyle later takes the path to remove from this binding name.
      item->SetBindingName(entry.FileName);
      item->FileChecksum = entry.Checksum;
    }
    items.push_back(item);
  }
  return items;
}

// Returns null when the file just written cannot be loaded back.
TkxStyleItem* AddCustomStyle(TComponent* Owner, TkxObject* List, const std::string& Folder,
                             const TkxStyleRecord& Record, TkxBitmap* Crop48) {
  const std::string fileName = CreateCustomStyleFile(Folder, Record);
  // The item is the style as the new file holds it.
  std::string checksum;
  auto written = LoadStyleRecordFile(fileName, &checksum);
  if (!written) return nullptr;
  TkxStyleItem* item = CreateStyleItem(Owner, List, std::move(*written), Crop48);
  item->StringTag = "custom";
  item->SetBindingName(fileName);
  item->FileChecksum = checksum;
  return item;
}

bool DeleteCustomStyle(TkxStyleItem* Item, std::string* Reason) {
  // Returns false without touching Reason; only failures on the file itself are explained.
  if (!Item || !Item->IsCustom()) return false;
  const std::string& file = Item->BindingName();
  auto fail = [&](const std::string& Why) {
    if (Reason) *Reason = "The style file \"" + file + "\" cannot be deleted: " + Why + ".";
    return false;
  };
  struct stat info {};
  // lstat does not follow links, so a symbolic link is refused as not regular instead of being
  // removed.
  if (::lstat(file.c_str(), &info) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
  if (::unlink(file.c_str()) != 0) return fail(std::strerror(errno));
  // Freed only once the file is gone, so a failed deletion leaves the item in the list.
  Item->Free();
  return true;
}

}  // namespace vellumark
