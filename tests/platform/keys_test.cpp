/*
 * Checks two table-driven mappings: GDK key values to virtual-key codes, and GDK modifier masks to
 * sets of shift-state flags. Both functions are called with plain numbers, so the tests open no
 * window and run no loop.
 */
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "kx_keys.h"

namespace {

using kx::TShiftState;
using F = kx::TShiftStateFlag;

// Several key values share one code: GDK_a and GDK_A both give 'A', and both Tab values give 9.
// Keypad digits stay apart from the main row, so GDK_KP_0 is 96 while GDK_0 is '0'. A key without
// a code gives 0.
TEST(KeyValueToVirtualKey, MapsTheKeysControlsTest) {
  struct Case {
    unsigned KeyValue;
    std::uint16_t Key;
  };
  const Case cases[] = {
      {GDK_Tab, 9},         {GDK_ISO_Left_Tab, 9}, {GDK_Return, 13},    {GDK_KP_Enter, 13},
      {GDK_Escape, 27},     {GDK_BackSpace, 8},    {GDK_space, 32},     {GDK_Page_Up, 33},
      {GDK_Page_Down, 34},  {GDK_End, 35},         {GDK_Home, 36},      {GDK_Left, 37},
      {GDK_Up, 38},         {GDK_Right, 39},       {GDK_Down, 40},      {GDK_KP_Left, 37},
      {GDK_KP_Down, 40},    {GDK_Insert, 45},      {GDK_Delete, 46},    {GDK_KP_Delete, 46},
      {GDK_Menu, 93},       {GDK_a, 'A'},          {GDK_A, 'A'},        {GDK_z, 'Z'},
      {GDK_c, 0x43},        {GDK_v, 0x56},         {GDK_x, 0x58},       {GDK_Z, 0x5A},
      {GDK_0, '0'},         {GDK_9, '9'},          {GDK_KP_0, 96},      {GDK_KP_9, 105},
      {GDK_F1, 112},        {GDK_F2, 113},         {GDK_F12, 123},      {GDK_Shift_L, 16},
      {GDK_Control_R, 17},  {GDK_Alt_L, 18},       {GDK_KP_Add, 107},   {GDK_minus, 189},
      {GDK_eacute, 0},      {GDK_EuroSign, 0},     {0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kx::KeyValueToVirtualKey(c.KeyValue), c.Key) << "key value " << std::hex << c.KeyValue;
}

// Combined bits give the union of their flags, while bits with no counterpart are dropped. Super
// and Mod4 both map to ssMeta.
TEST(ShiftStateOfModifiers, MapsModifiersAndButtons) {
  struct Case {
    unsigned Mask;
    TShiftState Shift;
  };
  const Case cases[] = {
      {0, {}},
      {GDK_SHIFT_MASK, {F::ssShift}},
      {GDK_CONTROL_MASK, {F::ssCtrl}},
      {GDK_MOD1_MASK, {F::ssAlt}},
      {GDK_SUPER_MASK, {F::ssMeta}},
      {GDK_MOD4_MASK, {F::ssMeta}},
      {GDK_BUTTON1_MASK, {F::ssLeft}},
      {GDK_BUTTON2_MASK, {F::ssMiddle}},
      {GDK_BUTTON3_MASK, {F::ssRight}},
      {GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_BUTTON1_MASK, {F::ssShift, F::ssCtrl, F::ssLeft}},
      {GDK_LOCK_MASK | GDK_MOD2_MASK, {}},  // caps lock and num lock are no shift state
  };
  for (const Case& c : cases)
    EXPECT_EQ(kx::ShiftStateOfModifiers(c.Mask).Bits(), c.Shift.Bits()) << "mask " << std::hex << c.Mask;
}

}  // namespace
