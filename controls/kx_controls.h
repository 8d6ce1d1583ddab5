#pragma once
// The styled controls of the scene library and the registration of the built-in default style;
// the platform layer comes with them.
#include "kx_platform.h"

#include "kx_angle_button.h"
#include "kx_ani_indicator.h"
#include "kx_buttons.h"
#include "kx_default_style.h"
#include "kx_expander.h"
#include "kx_glyph_buttons.h"
#include "kx_listbox.h"
#include "kx_number_box.h"
#include "kx_popups.h"
#include "kx_popup_box.h"
#include "kx_progress_bar.h"
#include "kx_radio_button.h"
#include "kx_scrollbox.h"
#include "kx_splitter.h"
#include "kx_tabcontrol.h"
#include "kx_text_control.h"
#include "kx_textbox.h"
#include "kx_tracks.h"
#include "kx_window_parts.h"
