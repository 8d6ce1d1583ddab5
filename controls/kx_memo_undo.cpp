/*
 * Records edits for undo: a push first tries to extend the top record and adds a new one only when
 * the edit doesn't touch it.
 */
#include "kx_memo_undo.h"

namespace kx {

void TEdtActionStack::PushDeletion(std::int32_t Position, const std::u16string& Text) {
  if (Text.empty()) return;
  if (!Empty()) {
    TEdtAction& top = *Peek();
    if (top.Kind == 0) {
      // Backspace: "d" deleted at 4 under a top record "e" at 5 gives 4 + 1 == 5, so it becomes
      // "de" at 4.
      if (Position + std::int32_t(Text.size()) == top.Position) {
        top.DeletedText.insert(0, Text);
        top.Position = Position;
        return;
      }
      if (Position == top.Position) {
        top.DeletedText += Text;
        return;
      }
    }
  }
  auto a = std::make_unique<TEdtAction>();
  a->Kind = 0;
  a->Position = Position;
  a->DeletedText = Text;
  Push(std::move(a));
}

void TEdtActionStack::PushInsertion(std::int32_t Position, std::int32_t Length, bool Paired) {
  if (Length <= 0) return;
  if (!Empty()) {
    TEdtAction& top = *Peek();
    // A top insertion at 3 of length 2 absorbs one at 5.
    if (top.Kind == 1 && Position == top.Position + top.InsertedLength) {
      top.InsertedLength += Length;
      return;
    }
  }
  auto a = std::make_unique<TEdtAction>();
  a->Kind = 1;
  a->Paired = Paired;
  a->Position = Position;
  a->InsertedLength = Length;
  Push(std::move(a));
}

}  // namespace kx
