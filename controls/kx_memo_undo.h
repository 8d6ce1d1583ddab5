#pragma once
// The memo's undo records: deleted text or the length of inserted text, newest on top. Typing
// that continues where it stopped and deletions that touch merge into one record.
#include <cstdint>
#include <memory>
#include <string>

#include "kx_collections.h"

namespace kx {

class TkxMemo;

struct TEdtAction {
  // 0: text was deleted; 1: text was inserted.
  std::uint8_t Kind = 0;
  // Undoing this record also undoes the one below it.
  bool Paired = false;
  // Deletion: 1-based index of the first deleted character; insertion: 0-based index.
  std::int32_t Position = 0;
  std::u16string DeletedText;
  std::int32_t InsertedLength = 0;
};

class TEdtActionStack : public TStack<std::unique_ptr<TEdtAction>> {
public:
  explicit TEdtActionStack(TkxMemo* Memo) : memo_(Memo) {}
  TkxMemo* Memo() const { return memo_; }
  // Merges a deletion touching the top deletion (Backspace prepends, Delete appends).
  void PushDeletion(std::int32_t Position, const std::u16string& Text);
  // Merges typing that continues where the top insertion stopped.
  void PushInsertion(std::int32_t Position, std::int32_t Length, bool Paired);

private:
  TkxMemo* memo_;
};

}  // namespace kx
