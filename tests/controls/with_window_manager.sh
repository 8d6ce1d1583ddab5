#!/bin/sh
# Runs a test program on a virtual display of its own with a window manager running:
#   with_window_manager.sh <program> [arguments...]
set -eu
# A server number of its own: several test runs start displays at the same time.
exec xvfb-run -a -n $((1000 + $$ % 8000)) -s "-screen 0 1280x1024x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null" EXIT
  KX_TEST_WINDOW_MANAGER=openbox "$@"
' sh "$@"
