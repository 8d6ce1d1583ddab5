#pragma once
// Mouse buttons, shift states and the virtual-key codes that key events carry.
#include <cstdint>
#include <initializer_list>

namespace kx {

enum class TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssMeta };

// The modifier keys and mouse buttons held during an event, plus the double-click mark.
class TShiftState {
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateFlag> Flags) {
    for (TShiftStateFlag f : Flags) bits_ |= Bit(f);
  }
  constexpr bool Contains(TShiftStateFlag F) const { return (bits_ & Bit(F)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TShiftState& Include(TShiftStateFlag F) {
    bits_ |= Bit(F);
    return *this;
  }
  constexpr TShiftState& Exclude(TShiftStateFlag F) {
    bits_ &= static_cast<std::uint16_t>(~Bit(F));
    return *this;
  }
  constexpr std::uint16_t Bits() const { return bits_; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
  static constexpr std::uint16_t Bit(TShiftStateFlag F) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(F));
  }
  std::uint16_t bits_ = 0;
};

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' = 65, '0' = 48).
enum : std::uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
  VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
  VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_SNAPSHOT = 44, VK_INSERT = 45, VK_DELETE = 46, VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93,
  VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
  VK_DIVIDE = 111, VK_F1 = 112, VK_F12 = 123, VK_F24 = 135, VK_NUMLOCK = 144, VK_SCROLL = 145,
  VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188, VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190,
  VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219, VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222
};

// The virtual-key code of a GDK key value; 0 for keys without one.
std::uint16_t KeyValueToVirtualKey(unsigned KeyValue);
// The shift state of a GDK modifier mask (keys and buttons).
TShiftState ShiftStateOfModifiers(unsigned ModifierMask);

}  // namespace kx
