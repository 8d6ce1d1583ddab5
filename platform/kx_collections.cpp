/*
 * Holds ordered, owned items and keeps their links back to the collection in step with the list.
 * Insertion goes through one method, which creates the item from the class information. An item
 * leaves the list and loses its link before it is destroyed. Positions are searched for when
 * needed, so moving an item renumbers nothing.
 */
#include "kx_collections.h"

#include <algorithm>

#include "kx_class_builder.h"

namespace kx {

KX_IMPLEMENT_CLASS(TCollectionItem) {}
KX_IMPLEMENT_CLASS(TCollection) {}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) return static_cast<int>(i);
  return -1;
}

void TCollectionItem::SetIndex(int Value) {
  // A detached item has index -1, and the call then does nothing.
  const int cur = Index();
  if (cur >= 0) collection_->Move(cur, Value);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

std::string TCollectionItem::GetNamePath() const {
  if (!collection_) return ClassName();
  return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TCollection::TCollection(const TClassInfo& ItemClass) : itemClass_(&ItemClass) {}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::GetItem(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[static_cast<std::size_t>(Index)].get();
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int Index) {
  std::unique_ptr<TPersistent> p = itemClass_->CreatePersistent();
  auto* item = dynamic_cast<TCollectionItem*>(p.get());
  if (!item) throw EInvalidOperation("Cannot create an item of class " + itemClass_->Name());
  // Ownership is given up after the cast has succeeded; on the throw above, p still destroys the
  // object.
  p.release();
  std::unique_ptr<TCollectionItem> owned(item);
  item->collection_ = this;
  // Out-of-range positions are clamped: 99 in a list of 3 appends at 3.
  Index = std::clamp(Index, 0, Count());
  items_.insert(items_.begin() + Index, std::move(owned));
  return item;
}

void TCollection::Delete(int Index) {
  GetItem(Index);  // range check
  std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<std::size_t>(Index)]);
  items_.erase(items_.begin() + Index);
  item->collection_ = nullptr;
}

void TCollection::Clear() {
  std::vector<std::unique_ptr<TCollectionItem>> old;
  old.swap(items_);
  for (auto& item : old) item->collection_ = nullptr;
}

void TCollection::Move(int CurIndex, int NewIndex) {
  GetItem(CurIndex);
  // The check above proves the list is not empty, so the upper bound is at least 0.
  NewIndex = std::clamp(NewIndex, 0, Count() - 1);
  if (NewIndex == CurIndex) return;
  std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<std::size_t>(CurIndex)]);
  items_.erase(items_.begin() + CurIndex);
  // NewIndex is the final position: Move(0, 2) turns A B C D into B C A D.
  items_.insert(items_.begin() + NewIndex, std::move(item));
}

void TCollection::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TCollection*>(Source)) {
    // Clearing first would destroy the items about to be copied.
    if (src == this) return;
    Clear();
    for (const auto& item : src->items_) Add()->Assign(item.get());
    return;
  }
  TPersistent::Assign(Source);
}

std::string TCollection::GetNamePath() const {
  if (!ownerObject_) return ClassName();
  return ownerObject_->GetNamePath();
}

}  // namespace kx
