#!/bin/sh
# Runs a test program on a virtual display of its own, with a window manager (openbox) running
# when --window-manager comes first:
#   on_own_display.sh [--window-manager] <program> [arguments...]
# Tests that drive the real pointer and keyboard run this way: on the display the rest of the
# suite shares, another test's window may be mapped over theirs, and their pointer would move
# over other tests' windows. KX_OWN_DISPLAY tells them where they are.
set -eu
wm=
if [ "${1:-}" = "--window-manager" ]; then
  wm=openbox
  shift
fi
# A server number of its own: several test runs start displays at the same time.
export KX_TEST_WINDOW_MANAGER="$wm"
exec xvfb-run -a -n $((1000 + $$ % 8000)) -s "-screen 0 1280x1024x24" sh -c '
  if [ -n "$KX_TEST_WINDOW_MANAGER" ]; then
    "$KX_TEST_WINDOW_MANAGER" >/dev/null 2>&1 &
    manager=$!
    trap "kill $manager 2>/dev/null" EXIT
  else
    unset KX_TEST_WINDOW_MANAGER
  fi
  KX_OWN_DISPLAY=1 "$@"
' sh "$@"
