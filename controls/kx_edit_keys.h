#pragma once
// The keys the text editors share: modifier checks and the Ctrl+letter clipboard commands.
#include "kx_keys.h"

namespace kx {

// Whether Flag is the only one of Shift, Alt and Ctrl held.
inline bool ShiftIsExactly(TShiftState Shift, TShiftStateFlag Flag) {
  TShiftState keys;
  for (TShiftStateFlag f : {TShiftStateFlag::ssShift, TShiftStateFlag::ssAlt, TShiftStateFlag::ssCtrl})
    if (Shift.Contains(f)) keys.Include(f);
  return keys == TShiftState{Flag};
}

enum class TkxEditCommand { None, Copy, Paste, Cut, Undo };

// The command of a character typed with Ctrl alone held: C, V, X or Z in either case, or its
// control code.
inline TkxEditCommand CtrlEditCommand(TShiftState Shift, char16_t KeyChar) {
  if (KeyChar == 0 || !ShiftIsExactly(Shift, TShiftStateFlag::ssCtrl)) return TkxEditCommand::None;
  auto is = [KeyChar](char Letter) {
    return KeyChar == char16_t(Letter) || KeyChar == char16_t(Letter - 'A' + 'a') || KeyChar == char16_t(Letter - 'A' + 1);
  };
  if (is('C')) return TkxEditCommand::Copy;
  if (is('V')) return TkxEditCommand::Paste;
  if (is('X')) return TkxEditCommand::Cut;
  if (is('Z')) return TkxEditCommand::Undo;
  return TkxEditCommand::None;
}

}  // namespace kx
