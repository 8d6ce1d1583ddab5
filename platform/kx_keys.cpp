/*
 * Translates GDK keyboard input into the platform's virtual-key codes and shift states.
 * KeyValueToVirtualKey computes the code by offset for contiguous ranges and falls back to a table
 * scan for the rest. ShiftStateOfModifiers tests the mask bit by bit. Both are pure functions
 * without shared state.
 */
#include "kx_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdk.h>

namespace kx {

namespace {

// Several key values may share one code, because a key's shifted character and its keypad twin
// name the same code: GDK_semicolon and GDK_colon both give VK_OEM_1. The mapping therefore cannot
// be inverted.
struct TKeyMapEntry {
  unsigned KeyValue;
  std::uint16_t Key;
};

// Key values that have no place in a contiguous range below.
constexpr TKeyMapEntry kKeyMap[] = {
    {GDK_BackSpace, VK_BACK},     {GDK_Tab, VK_TAB},          {GDK_ISO_Left_Tab, VK_TAB},
    {GDK_KP_Tab, VK_TAB},         {GDK_Clear, VK_CLEAR},      {GDK_Return, VK_RETURN},
    {GDK_KP_Enter, VK_RETURN},    {GDK_ISO_Enter, VK_RETURN}, {GDK_Shift_L, VK_SHIFT},
    {GDK_Shift_R, VK_SHIFT},      {GDK_Control_L, VK_CONTROL}, {GDK_Control_R, VK_CONTROL},
    {GDK_Alt_L, VK_MENU},         {GDK_Alt_R, VK_MENU},       {GDK_ISO_Level3_Shift, VK_MENU},
    {GDK_Pause, VK_PAUSE},        {GDK_Caps_Lock, VK_CAPITAL}, {GDK_Escape, VK_ESCAPE},
    {GDK_space, VK_SPACE},        {GDK_KP_Space, VK_SPACE},   {GDK_Page_Up, VK_PRIOR},
    {GDK_KP_Page_Up, VK_PRIOR},   {GDK_Page_Down, VK_NEXT},   {GDK_KP_Page_Down, VK_NEXT},
    {GDK_End, VK_END},            {GDK_KP_End, VK_END},       {GDK_Home, VK_HOME},
    {GDK_KP_Home, VK_HOME},       {GDK_Left, VK_LEFT},        {GDK_KP_Left, VK_LEFT},
    {GDK_Up, VK_UP},              {GDK_KP_Up, VK_UP},         {GDK_Right, VK_RIGHT},
    {GDK_KP_Right, VK_RIGHT},     {GDK_Down, VK_DOWN},        {GDK_KP_Down, VK_DOWN},
    {GDK_Print, VK_SNAPSHOT},     {GDK_Insert, VK_INSERT},    {GDK_KP_Insert, VK_INSERT},
    {GDK_Delete, VK_DELETE},      {GDK_KP_Delete, VK_DELETE}, {GDK_Super_L, VK_LWIN},
    {GDK_Super_R, VK_RWIN},       {GDK_Meta_L, VK_LWIN},      {GDK_Meta_R, VK_RWIN},
    {GDK_Menu, VK_APPS},          {GDK_KP_Multiply, VK_MULTIPLY}, {GDK_KP_Add, VK_ADD},
    {GDK_KP_Subtract, VK_SUBTRACT}, {GDK_KP_Decimal, VK_DECIMAL}, {GDK_KP_Divide, VK_DIVIDE},
    {GDK_Num_Lock, VK_NUMLOCK},   {GDK_Scroll_Lock, VK_SCROLL}, {GDK_semicolon, VK_OEM_1},
    {GDK_colon, VK_OEM_1},        {GDK_equal, VK_OEM_PLUS},   {GDK_plus, VK_OEM_PLUS},
    {GDK_comma, VK_OEM_COMMA},    {GDK_less, VK_OEM_COMMA},   {GDK_minus, VK_OEM_MINUS},
    {GDK_underscore, VK_OEM_MINUS}, {GDK_period, VK_OEM_PERIOD}, {GDK_greater, VK_OEM_PERIOD},
    {GDK_slash, VK_OEM_2},        {GDK_question, VK_OEM_2},   {GDK_grave, VK_OEM_3},
    {GDK_asciitilde, VK_OEM_3},   {GDK_bracketleft, VK_OEM_4}, {GDK_braceleft, VK_OEM_4},
    {GDK_backslash, VK_OEM_5},    {GDK_bar, VK_OEM_5},        {GDK_bracketright, VK_OEM_6},
    {GDK_braceright, VK_OEM_6},   {GDK_apostrophe, VK_OEM_7}, {GDK_quotedbl, VK_OEM_7},
};

}  // namespace

std::uint16_t KeyValueToVirtualKey(unsigned KeyValue) {
  // Both letter cases give the upper-case code, so the caller must take case from the shift state:
  // GDK_c and GDK_C both become 'A' + 2 = 67.
  if (KeyValue >= GDK_a && KeyValue <= GDK_z) return static_cast<std::uint16_t>('A' + KeyValue - GDK_a);
  if (KeyValue >= GDK_A && KeyValue <= GDK_Z) return static_cast<std::uint16_t>('A' + KeyValue - GDK_A);
  if (KeyValue >= GDK_0 && KeyValue <= GDK_9) return static_cast<std::uint16_t>('0' + KeyValue - GDK_0);
  // Keypad digits stay distinct from the top-row digits: GDK_KP_7 becomes 96 + 7 = 103, while
  // GDK_7 becomes 55.
  if (KeyValue >= GDK_KP_0 && KeyValue <= GDK_KP_9)
    return static_cast<std::uint16_t>(VK_NUMPAD0 + KeyValue - GDK_KP_0);
  // Relies on both sides numbering the function keys without gaps: GDK_F12 becomes 112 + 11 = 123,
  // which is VK_F12.
  if (KeyValue >= GDK_F1 && KeyValue <= GDK_F24)
    return static_cast<std::uint16_t>(VK_F1 + KeyValue - GDK_F1);
  for (const TKeyMapEntry& e : kKeyMap)
    if (e.KeyValue == KeyValue) return e.Key;
  return 0;
}

TShiftState ShiftStateOfModifiers(unsigned ModifierMask) {
  // The bits are tested independently, so combinations add up: shift with the first button gives
  // ssShift and ssLeft. The ssDouble flag is not set here.
  TShiftState s;
  if (ModifierMask & GDK_SHIFT_MASK) s.Include(TShiftStateFlag::ssShift);
  if (ModifierMask & GDK_CONTROL_MASK) s.Include(TShiftStateFlag::ssCtrl);
  if (ModifierMask & GDK_MOD1_MASK) s.Include(TShiftStateFlag::ssAlt);
  // X servers commonly report the Super key as Mod4, so one of these bits is enough for ssMeta.
  if (ModifierMask & (GDK_SUPER_MASK | GDK_META_MASK | GDK_MOD4_MASK)) s.Include(TShiftStateFlag::ssMeta);
  if (ModifierMask & GDK_BUTTON1_MASK) s.Include(TShiftStateFlag::ssLeft);
  // GDK numbers the middle button 2 and the right button 3.
  if (ModifierMask & GDK_BUTTON2_MASK) s.Include(TShiftStateFlag::ssMiddle);
  if (ModifierMask & GDK_BUTTON3_MASK) s.Include(TShiftStateFlag::ssRight);
  return s;
}

}  // namespace kx
