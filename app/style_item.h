#pragma once
// The style list's item: one style's placement, its pictures as hidden image children and its
// 48 x 48 thumbnail; making the items of a list from the styles folder, writing a custom style
// and deleting one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_image.h"
#include "kx_listbox.h"
#include "kx_style_engine.h"
#include "kx_style_record.h"

namespace vellumark {

class TkxStyleItem : public kx::TkxListBoxItem {
  KX_CLASS(TkxStyleItem, kx::TkxListBoxItem)

  std::uint8_t Kind = 0;
  std::array<kx::TkxPoint, 4> Points{};
  float OffsetX = 0;
  float OffsetY = 0;
  float Angle = 0;

  kx::TkxStyleGeometry Geometry() const;
  // The decoration images of the N-pixel path: the "_style" ones for 48, the full-size ones
  // for any other N; null where the style has none. Decodes what they need.
  kx::TkxStylePictures Pictures(int N);
  // The visible thumbnail image ("result"), null before the item is built.
  kx::TkxImage* Result();
  // Recomposes the thumbnail from the 48 x 48 crop of the current picture.
  void ComposeThumbnail(kx::TkxBitmap& Crop48);

  // The item keeps its pictures encoded, as its file holds them. The 48-pixel images are made
  // at the first need and kept; the full-size ones are made at their need and given back by
  // DropFullPictures, to be decoded again when next needed. LoadPictures makes both now.
  void LoadPictures();
  void DropFullPictures();
  bool ThumbnailPicturesLoaded() const { return reducedMade_; }
  bool FullPicturesLoaded() const { return fullMade_; }
  // Takes these encoded pictures as the style's own (its file now holds them) and makes again
  // the images made before. A picture that does not decode counts as absent.
  void SetPictures(kx::TkxEncodedStylePictures Pictures);

  // Marked "custom" with the path of its file; the shipped styles are not.
  bool IsCustom() const { return StringTag == "custom"; }
  // The checksum of its file's bytes as last read or written (StyleFileChecksum): an edit
  // replaces the file only while it still holds them.
  std::string FileChecksum;
  // The placement and the full-size "texture", "mask", "style" and "top" images encoded as
  // PNG, for writing to a style file.
  kx::TkxStyleRecord ToRecord();

private:
  friend TkxStyleItem* CreateStyleItem(kx::TComponent*, kx::TkxObject*, kx::TkxStyleRecord, kx::TkxBitmap*, bool);
  struct TDecoded;
  // Adds the images of what was decoded: the 48-pixel ones when Reduced, the full-size ones
  // when Full, each full-size one after its 48-pixel one and the thumbnail after them all.
  void AddImages(const TDecoded& Decoded, bool Reduced, bool Full);
  // Makes the 48-pixel images when not made yet, and the full-size ones when Full.
  void MakeImages(bool Full);
  void FreeImages(std::array<kx::TWeakRef<kx::TkxImage>, kx::StyleSlotCount>& Images);

  kx::TkxEncodedStylePictures pictures_;
  std::array<kx::TWeakRef<kx::TkxImage>, kx::StyleSlotCount> reduced_, full_;
  bool reducedMade_ = false;
  bool fullMade_ = false;
};

inline constexpr int StyleThumbnailSize = 48;
inline constexpr float StyleItemWidth = 60;

// Makes the item of a record, owned by Owner and put into List (when not null): for each
// picture that decodes, a hidden "<slot>_style" image reduced to 48 x 48 and a hidden "<slot>"
// image at its own size, then the visible "result" thumbnail, composed from Crop48 when given
// (transparent otherwise). A picture that does not decode counts as absent. With DeferPictures
// the images are made at their first need, so that making the item costs next to nothing. The
// item keeps the record's encoded pictures (a record handed over as an rvalue gives them up).
TkxStyleItem* CreateStyleItem(kx::TComponent* Owner, kx::TkxObject* List, kx::TkxStyleRecord Record,
                              kx::TkxBitmap* Crop48 = nullptr, bool DeferPictures = false);

// The items of every style of the folder, shipped ones first, then the custom ones, marked
// "custom" with their file's path. Bad files are skipped; a missing folder gives none.
std::vector<TkxStyleItem*> LoadStyleItems(kx::TComponent* Owner, kx::TkxObject* List, const std::string& Folder,
                                          kx::TkxBitmap* Crop48 = nullptr, bool DeferPictures = false);

// Writes the record as the folder's first free "custom_N.sxsp" and reads the new file back as
// the list's new item, marked "custom". Null when the written file does not read back; raises
// EFCreateError when it cannot be created.
TkxStyleItem* AddCustomStyle(kx::TComponent* Owner, kx::TkxObject* List, const std::string& Folder,
                             const kx::TkxStyleRecord& Record, kx::TkxBitmap* Crop48 = nullptr);

// Erases a custom style's file, then frees the item. Anything else, or a file that cannot be
// erased, leaves the item and the file as they were; returns whether the style was deleted.
// Reason, when given, receives the system's reason why a custom style's file was not erased.
bool DeleteCustomStyle(TkxStyleItem* Item, std::string* Reason = nullptr);

}  // namespace vellumark
