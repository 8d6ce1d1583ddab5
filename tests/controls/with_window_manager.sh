#!/bin/sh
# Runs a test program on a virtual display of its own with a window manager running:
#   with_window_manager.sh <program> [arguments...]
set -eu
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null" EXIT
  KX_TEST_WINDOW_MANAGER=openbox "$@"
' sh "$@"
