#pragma once
// Collections of persistent items (gradient stops, key frames) and a stack.
#include <memory>
#include <string>
#include <vector>

#include "kx_exceptions.h"
#include "kx_persistent.h"

namespace kx {

class TCollection;

class TCollectionItem : public TPersistent {
  KX_CLASS(TCollectionItem, TPersistent)
  TCollectionItem() = default;
  TCollection* Collection() const { return collection_; }
  int Index() const;
  // Moves the item within its collection (clamped to the valid range).
  void SetIndex(int Value);
  std::string GetNamePath() const override;

protected:
  TPersistent* GetOwner() const override;

private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
};

// Items of one class, owned, in order. Items are created through the item class's information.
class TCollection : public TPersistent {
  KX_CLASS(TCollection, TPersistent)
  explicit TCollection(const TClassInfo& ItemClass);
  ~TCollection() override;

  const TClassInfo& ItemClass() const { return *itemClass_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (N)" for an index out of range.
  TCollectionItem* GetItem(int Index) const;
  template <typename T> T* ItemAs(int Index) const { return static_cast<T*>(GetItem(Index)); }
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void Move(int CurIndex, int NewIndex);
  // From another collection: its items are copied one by one with their Assign.
  void Assign(const TPersistent* Source) override;

  // The object whose property this collection is (for name paths).
  void SetOwnerObject(TPersistent* Owner) { ownerObject_ = Owner; }
  std::string GetNamePath() const override;

protected:
  TPersistent* GetOwner() const override { return ownerObject_; }

private:
  friend class TCollectionItem;
  const TClassInfo* itemClass_;
  TPersistent* ownerObject_ = nullptr;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
};

// A last-in, first-out stack of values.
template <typename T> class TStack {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Push(T Item) { items_.push_back(std::move(Item)); }
  // Pop and Peek raise EListError on an empty stack.
  T Pop() {
    if (items_.empty()) throw EListError("Stack is empty");
    T v = std::move(items_.back());
    items_.pop_back();
    return v;
  }
  T& Peek() {
    if (items_.empty()) throw EListError("Stack is empty");
    return items_.back();
  }
  void Clear() { items_.clear(); }

private:
  std::vector<T> items_;
};

}  // namespace kx
