#pragma once
// A growable list of pointers to T, used for the children of scene objects. The list owns its
// items only when FreeAndClear is used.
#include <vector>

#include "kx_exceptions.h"

namespace kx {

template <typename T>
class TkxObjectList {
public:
  static constexpr int GrowthStep = 16;

  TkxObjectList() = default;
  TkxObjectList(const TkxObjectList&) = delete;
  TkxObjectList& operator=(const TkxObjectList&) = delete;
  virtual ~TkxObjectList() = default;  // the items are not freed

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }

  int Add(T* Item) {
    if (Count() == capacity_) SetCapacity(capacity_ + GrowthStep);
    items_.push_back(Item);
    return Count() - 1;
  }

  void Insert(int Index, T* Item) {
    if (Index < 0 || Index > Count()) IndexError();
    if (Count() == capacity_) SetCapacity(capacity_ + GrowthStep);
    items_.insert(items_.begin() + Index, Item);
  }

  // Removes the entry; the item is not freed.
  void Delete(int Index) {
    CheckIndex(Index);
    items_.erase(items_.begin() + Index);
  }

  T* GetItem(int Index) const {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)];
  }
  T* operator[](int Index) const { return GetItem(Index); }

  int IndexOf(const T* Item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == Item) return static_cast<int>(i);
    return -1;
  }

  int Remove(const T* Item) {
    const int i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
  }

  void SetCapacity(int N) {
    if (N < 0) N = 0;
    if (N == capacity_) return;
    if (Count() > N) items_.resize(static_cast<std::size_t>(N));
    if (N < capacity_)
      items_.shrink_to_fit();
    else
      items_.reserve(static_cast<std::size_t>(N));
    capacity_ = N;
  }

  // New slots are null.
  void SetCount(int N) {
    if (N < 0) N = 0;
    if (N > capacity_) SetCapacity(N);
    items_.resize(static_cast<std::size_t>(N), nullptr);
  }

  virtual void Clear() {
    SetCount(0);
    SetCapacity(0);
  }

  // Frees the items from the last to the first. Freeing one may remove others from the list, so
  // indexes no longer below Count are skipped; each slot is emptied before its item is freed so
  // that an item is never freed twice.
  void FreeItems() {
    for (int i = Count() - 1; i >= 0; --i) {
      if (i >= Count()) continue;
      T* item = items_[static_cast<std::size_t>(i)];
      items_[static_cast<std::size_t>(i)] = nullptr;
      delete item;
    }
  }

  virtual void FreeAndClear() {
    FreeItems();
    Clear();
  }

  [[noreturn]] virtual void IndexError() const { throw EListError("List index error"); }
  virtual void ItemHook(T* /*Item*/) {}

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError();
  }

  std::vector<T*> items_;
  int capacity_ = 0;
};

}  // namespace kx
